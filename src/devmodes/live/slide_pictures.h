#pragma once

#include <QString>

// The day slide frozen in phases, written as pictures and compared pixel by pixel.
namespace SlidePictures {

// How much two pictures of the folder differ, as "12.34% of pixels differ": every second row and
// column is visited, and a pixel differs when its red, green and blue move by more than 0.06 in
// all (alpha aside). "can't compare" when either is unreadable or their pixel sizes differ.
QString diff(const QString& folder, const QString& first, const QString& second);

} // namespace SlidePictures

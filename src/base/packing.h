#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Bytes kept in memory for a long while and read now and then, deflated: what Kelvoy keeps of
// its files between writes repeats the same texts event after event (organizers, attendees, an
// invitation's link and notes), so it takes a fraction of the memory for a few milliseconds of
// work at each use.
namespace Packing {

// The bytes deflated quickly rather than tightly; nothing stays empty.
QByteArray deflated(QByteArrayView bytes);
// What `deflated` was given; empty when the bytes are not its output.
QByteArray inflated(const QByteArray& packed);

} // namespace Packing

#pragma once

#include <QString>

// "--render-qa": the screen gallery. Draws Kelvoy's views over one hostile sample day (today at
// 10:07) into numbered pictures in the folder, made with its parents, and prints "Rendered QA to "
// with the folder's absolute path. A picture that cannot be drawn or written is skipped silently.
namespace RenderQA {

void run(const QString& dir);

} // namespace RenderQA

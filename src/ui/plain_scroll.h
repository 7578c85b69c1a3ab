#pragma once

class QScrollArea;
class QWidget;

// A scroll area with no frame and no ground of its own around `content`, which it stretches to
// its width and, where there is room, its height: the content looks as it would alone, on the
// window's paper, and scrolls up and down where the room is shorter than it.
[[nodiscard]] QScrollArea* plainScroll(QWidget* content, QWidget* parent = nullptr);

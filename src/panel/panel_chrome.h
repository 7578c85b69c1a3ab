#pragma once

#include "core/palette.h"

#include <QWidget>

// A page's card: the paper colour under the whole page, the page cut to a rounded rectangle of
// radius 22 with continuous corners, and a one-point hairline inside that edge. The chrome is a
// layer over the page's children that clears what lies outside the card and draws the
// hairline, so the children are cut too; it lets every click through and follows the page's
// size.
class PanelChrome final : public QWidget {
    Q_OBJECT
public:
    // Gives `content` its card when `on`; without it the content stays as it is.
    static void apply(QWidget& content, const Palette& pal, bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelChrome(QWidget& content, const Palette& pal);

    Palette pal_;
};

/*
 * Lays both widgets out in one column that gives spare height to the page; auto-fill makes the
 * view paint its palette's window colour behind them.
 */
#include "devmodes/live/paper_stack.h"

#include "core/palette.h"
#include "ui/colors.h"

#include <QVBoxLayout>
#include <QWidget>

void stackOnPaper(QWidget& view, QWidget* bar, QWidget* page, Date now)
{
    auto* column = new QVBoxLayout(&view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(page, 1);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, qColor(Palette::at(now).paper));
    view.setPalette(palette);
    view.setAutoFillBackground(true);
}

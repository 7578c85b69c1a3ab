/*
 * Stacks a title and an optional legend in a vertical layout, with the palette's colours taken
 * once, at construction.
 */
#include "ui/page_heading.h"

#include "ui/colors.h"
#include "ui/settings_label.h"

#include <QVBoxLayout>

PageHeading::PageHeading(const QString& title, const std::optional<QString>& legend, const Palette& pal,
                         QWidget* parent)
    : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 24);
    stack->setSpacing(4);
    stack->addWidget(settingsLabel(title, TextStyle::serif(22), qColor(pal.ink), false, this));
    // Without a legend the layout holds one row, so the 4-point spacing adds no height.
    if (legend)
        stack->addWidget(settingsLabel(*legend, TextStyle::system(12), qColor(pal.quiet), true, this));
}

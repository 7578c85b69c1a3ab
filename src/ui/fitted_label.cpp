/*
 * Keeps the full text apart from the shown one and cuts it anew from the full text at each resize,
 * so a label that widens gets its letters back.
 */
#include "ui/fitted_label.h"

#include "ui/settings_label.h"
#include "ui/text_fit.h"

#include <cmath>

FittedLabel::FittedLabel(QString text, const TextStyle& style, QColor color, QWidget* parent)
    : QLabel(parent), full_(std::move(text)), style_(style)
{
    styleLabel(*this, style_, color, false);
    setText(full_);
}

QSize FittedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    // Rounded up to whole points, since a width short by a fraction could cut a text that should
    // fit.
    const int width = int(std::ceil(TextFit::roundedWidth(style_, full_))) + margins.left() + margins.right();
    return {width, QLabel::sizeHint().height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth(), QLabel::minimumSizeHint().height()};
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void FittedLabel::refit()
{
    setText(TextFit::elided(full_, style_, contentsRect().width(), Qt::ElideRight));
}

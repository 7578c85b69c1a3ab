/*
 * Gives a label its font, colour and wrapping, for an existing label or a new one owned by
 * `parent`.
 */
#include "ui/settings_label.h"

void styleLabel(QLabel& label, const TextStyle& style, QColor color, bool wraps)
{
    label.setFont(style.font());
    label.setWordWrap(wraps);
    // By default a QLabel would show text that looks like markup as rich text.
    label.setTextFormat(Qt::PlainText);
    QPalette colors = label.palette();
    colors.setColor(QPalette::WindowText, color);
    label.setPalette(colors);
}

QLabel* settingsLabel(const QString& text, const TextStyle& style, QColor color, bool wraps, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    styleLabel(*label, style, color, wraps);
    return label;
}

/*
 * Builds the whole row in the constructor: a local helper makes each button, lets the given style
 * dress it and ties its click to `pick` with a value separate from the label, as with "No" and
 * "declined".
 */
#include "panel/answer_row.h"

#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"

#include <QHBoxLayout>

AnswerRow::AnswerRow(const Sky::Phase& phase, const Palette& pal, std::function<void(const QString&)> pick,
                     QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Holds the widget at the layout's size hint, so the buttons aren't stretched apart.
    row->setSizeConstraint(QLayout::SetFixedSize);
    const auto add = [&](const QString& label, const QString& value, auto style) {
        auto* button = new PillButton(TextStyle::system(12), QMarginsF(), this);
        style.apply(*button);
        button->setLabel(label);
        // Both are captured as copies, because the helper's arguments are gone by the time of a
        // click.
        connect(button, &QAbstractButton::clicked, this, [pick, value] { pick(value); });
        row->addWidget(button, 0, Qt::AlignVCenter);
    };
    const LineButton quiet { qColor(pal.ink), true, qColor(pal.hair) };
    add(QStringLiteral("Going"), QStringLiteral("accepted"), FillButton { qColor(phase), true, inkOn(phase) });
    add(QStringLiteral("Maybe"), QStringLiteral("tentative"), quiet);
    add(QStringLiteral("No"), QStringLiteral("declined"), quiet);
}

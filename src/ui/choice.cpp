/*
 * Lays out one capsule per option and styles each from the bound text. Clicks and outside changes
 * both end in sync(), which reads the binding again, so the capsules show what is stored and not
 * merely what was clicked.
 */
#include "ui/choice.h"

#include "ui/colors.h"
#include "ui/pill_button.h"

#include <QHBoxLayout>

namespace {

constexpr int capsuleHeight = 24;
// No padding above or below, since the height is fixed.
const QMarginsF capsulePadding(12, 0, 12, 0);

} // namespace

Choice::Choice(QList<Option> options, Binding<QString> selection, const Palette& pal, QWidget* parent)
    : QWidget(parent)
    , options_(std::move(options))
    , selection_(std::move(selection))
    , pal_(pal)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Keeps the row at its layout's natural size, also when a label's weight changes with the
    // selection.
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (const Option& option : options_) {
        auto* capsule = new PillButton(TextStyle::system(12), capsulePadding, this);
        capsule->setLabel(option.label);
        capsule->setPressLook(PillButton::PressLook::none);
        capsule->setFixedHeight(capsuleHeight);
        connect(capsule, &QAbstractButton::clicked, this, [this, tag = option.tag] {
            selection_.set(tag);
            sync();
        });
        row->addWidget(capsule, 0, Qt::AlignVCenter);
        capsules_.append(capsule);
    }
    sync();
}

// Text that matches no tag leaves every capsule clear. Capsules and options share their order, so
// one index serves both.
void Choice::sync()
{
    const QString selected = selection_.get();
    for (qsizetype i = 0; i < capsules_.size(); ++i)
        style(*capsules_[i], options_[i].tag == selected);
}

void Choice::style(PillButton& capsule, bool selected) const
{
    capsule.setTextStyle(TextStyle::system(12, selected ? QFont::Medium : QFont::Normal), capsulePadding);
    const QColor ink = qColor(pal_.ink);
    capsule.setColors(selected ? ink : QColor(Qt::transparent), selected ? qColor(pal_.paper) : ink);
    capsule.setBorder(selected ? QColor(Qt::transparent) : qColor(pal_.ink.withAlpha(0.16)), 1);
}

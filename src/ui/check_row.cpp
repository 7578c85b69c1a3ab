/*
 * Joins a check box to a bound flag: a user's toggle is written through the binding, and sync()
 * brings the box back to the bound value. The row keeps no copy of the flag, so a change made
 * elsewhere shows only after sync() is called.
 */
#include "ui/check_row.h"

#include "ui/colors.h"
#include "ui/settings_label.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

// The explanation starts where the label's text does, after the box.
constexpr int explanationIndent = 20;

} // namespace

CheckRow::CheckRow(const QString& label, const std::optional<QString>& explanation, Binding<bool> isOn,
                   const Palette& pal, QWidget* parent)
    : QWidget(parent)
    , isOn_(std::move(isOn))
    , box_(new QCheckBox(label, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    box_->setFont(TextStyle::system(13).font());
    QPalette colors = box_->palette();
    colors.setColor(QPalette::WindowText, qColor(pal.ink));
    box_->setPalette(colors);
    stack->addWidget(box_);
    if (explanation) {
        QLabel* words = settingsLabel(*explanation, TextStyle::system(12), qColor(pal.quiet), true, this);
        words->setContentsMargins(explanationIndent, 0, 0, 0);
        stack->addWidget(words);
    }
    sync();
    connect(box_, &QCheckBox::toggled, this, [this](bool on) { isOn_.set(on); });
}

void CheckRow::sync()
{
    // Setting the box emits toggled when its state changes; unblocked, that would write the value
    // just read back into the binding.
    const QSignalBlocker quiet(box_);
    box_->setChecked(isOn_.get());
}

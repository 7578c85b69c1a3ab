/*
 * Lays out a label, a control and an optional explanation by hand, without a Qt layout. fitsWide
 * decides between one line and a stack, lineHeight turns that choice into a height, and both
 * heightForWidth and place build on them, so the height reported to the parent's layout matches
 * where the children are put.
 */
#include "ui/setting_row.h"

#include "ui/colors.h"
#include "ui/settings_label.h"

#include <algorithm>

namespace {

// Side by side the label and the control sit 16 points from a spacer of at least 8 points.
constexpr int wideGap = 16 + 8 + 16;
constexpr int stackedGap = 8;
constexpr int explanationGap = 4;

} // namespace

SettingRow::SettingRow(const QString& label, const std::optional<QString>& explanation, const Palette& pal,
                       QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , label_(settingsLabel(label, TextStyle::system(13, QFont::Medium), qColor(pal.ink), false, this))
    , trailing_(trailing)
{
    trailing_->setParent(this);
    if (explanation)
        explanation_ = settingsLabel(*explanation, TextStyle::system(12), qColor(pal.quiet), true, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without this flag a parent layout would not ask for heightForWidth, and the row could not
    // grow when it stacks or its explanation wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool SettingRow::fitsWide(int width) const
{
    // A label of 100 and a control of 60 need 200 with the gap: they share a line at 200 and stack
    // at 199.
    return label_->sizeHint().width() + wideGap + trailing_->sizeHint().width() <= width;
}

int SettingRow::lineHeight(int width) const
{
    const int label = label_->sizeHint().height();
    const int control = trailing_->sizeHint().height();
    return fitsWide(width) ? std::max(label, control) : label + stackedGap + control;
}

int SettingRow::heightForWidth(int width) const
{
    const int line = lineHeight(width);
    return explanation_ ? line + explanationGap + explanation_->heightForWidth(width) : line;
}

QSize SettingRow::sizeHint() const
{
    // This is the narrowest width at which fitsWide holds. The explanation has no say in it,
    // because it wraps to whatever width the row gets.
    const int width = label_->sizeHint().width() + wideGap + trailing_->sizeHint().width();
    return { width, heightForWidth(width) };
}

QSize SettingRow::minimumSizeHint() const
{
    // The wider of the two is always less than both plus the gap, so the height here is that of
    // the stacked form.
    const int width = std::max(label_->sizeHint().width(), trailing_->sizeHint().width());
    return { width, heightForWidth(width) };
}

void SettingRow::resizeEvent(QResizeEvent*)
{
    place();
}

void SettingRow::place()
{
    const int w = width();
    const QSize label = label_->sizeHint();
    const QSize control = trailing_->sizeHint();
    const int line = lineHeight(w);
    if (fitsWide(w)) {
        // The shorter of the two is centred on the line, whose height is that of the taller.
        label_->setGeometry(0, (line - label.height()) / 2, label.width(), label.height());
        trailing_->setGeometry(w - control.width(), (line - control.height()) / 2, control.width(), control.height());
    } else {
        label_->setGeometry(0, 0, label.width(), label.height());
        trailing_->setGeometry(0, label.height() + stackedGap, control.width(), control.height());
    }
    if (explanation_)
        explanation_->setGeometry(0, line + explanationGap, w, explanation_->heightForWidth(w));
}

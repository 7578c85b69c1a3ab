#include "settings/settings_view.h"

#include "base/defaults.h"
#include "settings/about_page.h"
#include "settings/calendars_page.h"
#include "settings/heads_up_page.h"
#include "settings/keys_page.h"
#include "settings/menu_bar_page.h"
#include "settings/week_settings_page.h"
#include "store/store.h"
#include "ui/colors.h"
#include "ui/plain_scroll.h"
#include "ui/text_style.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One page in the rail: a 3-point capsule in ink beside the title while selected, the whole
// 28-point row taking clicks.
class RailItem final : public QAbstractButton {
public:
    RailItem(SettingsPage page, bool selected, const Palette& pal) : selected_(selected), pal_(pal)
    {
        setText(SettingsPages::railTitle(page));
        setAccessibleName(text());
        setFixedHeight(28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (selected_) {
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(0, (height() - 16) / 2.0, 3, 16), 1.5, 1.5);
            painter.fillPath(capsule, qColor(pal_.ink));
        }
        const TextStyle style = TextStyle::system(13, selected_ ? QFont::Medium : QFont::Normal);
        painter.setPen(qColor(selected_ ? pal_.ink : pal_.quiet));
        style.draw(painter, {11, (height() - style.height()) / 2 + style.ascent()}, text());
    }

private:
    bool selected_;
    Palette pal_;
};

// Every page scrolls when it is taller than the window, as on a short or scaled screen: its
// least height would otherwise hold the window taller than the screen, its end out of reach.
// The page keeps its margins inside the scroll area, so they scroll with it.
QWidget* scrolling(QWidget* page)
{
    page->setContentsMargins(32, 24, 32, 24);
    // The page's height follows from its width alone. Its least height would take every wrapped
    // text at its narrowest, many lines taller than at the width it has, and scroll a page that
    // fits.
    page->setSizePolicy(page->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    return plainScroll(page);
}

} // namespace

SettingsView::SettingsView(Parts parts, QWidget* parent)
    : QWidget(parent), parts_(std::move(parts)), pal_(Palette::at(parts_.store.now(), parts_.defaults)),
      row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    connect(&parts_.store, &Store::nowChanged, this, &SettingsView::restyle);
    showStoredPage();
}

void SettingsView::showStoredPage()
{
    const auto stored = SettingsPages::fromRaw(parts_.defaults.string(SettingsPages::key).value_or(QString()));
    page_ = stored.value_or(SettingsPage::calendars);
    build();
}

void SettingsView::restyle()
{
    const Palette pal = Palette::at(parts_.store.now(), parts_.defaults);
    if (pal == pal_)
        return;
    pal_ = pal;
    build();
}

void SettingsView::choose(SettingsPage page)
{
    page_ = page;
    parts_.defaults.setValue(SettingsPages::key, SettingsPages::rawValue(page));
    build();
}

void SettingsView::build()
{
    for (QWidget* old : {rail_, divider_, column_}) {
        // The rail item that was clicked is still running its handler, so it goes later.
        if (old) {
            row_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    rail_ = makeRail();
    divider_ = new QWidget;
    divider_->setFixedWidth(1);
    divider_->setAutoFillBackground(true);
    QPalette hair = divider_->palette();
    hair.setColor(QPalette::Window, qColor(pal_.hair));
    divider_->setPalette(hair);
    column_ = makePage();
    row_->addWidget(rail_);
    row_->addWidget(divider_);
    row_->addWidget(column_, 1);
}

QWidget* SettingsView::makeRail()
{
    auto* rail = new QWidget;
    rail->setFixedWidth(180);
    auto* stack = new QVBoxLayout(rail);
    stack->setContentsMargins(12, 16, 12, 16);
    stack->setSpacing(2);
    for (SettingsPage page : SettingsPages::all()) {
        auto* item = new RailItem(page, page == page_, pal_);
        connect(item, &QAbstractButton::clicked, this, [this, page] { choose(page); });
        if (page == SettingsPage::about)
            stack->addStretch(1);
        stack->addWidget(item);
    }
    return rail;
}

QWidget* SettingsView::makePage()
{
    switch (page_) {
    case SettingsPage::calendars:
        return scrolling(new CalendarsPage(parts_.store, parts_.connections, parts_.defaults, pal_));
    case SettingsPage::week:
        return scrolling(new WeekSettingsPage(parts_.store, pal_, parts_.defaults, parts_.hub));
    case SettingsPage::headsUp:
        return scrolling(
            new HeadsUpPage({parts_.store, parts_.travel, parts_.location, parts_.defaults, parts_.hub}, pal_));
    case SettingsPage::menuBar:
        return scrolling(new MenuBarPage(pal_, parts_.iconHidden(), parts_.defaults, parts_.hub, parts_.loginItem));
    case SettingsPage::keys:
        return scrolling(new KeysPage(pal_));
    case SettingsPage::about:
        return scrolling(new AboutPage(parts_.store, pal_, parts_.updater, parts_.hub));
    }
    return nullptr;
}

/*
 * Builds, places, resizes and tears down the day-page window that hangs from the tray. An opening
 * runs from showPanel through place to the page host, which calls back here for pages, page
 * heights and window resizes. Page moves travel both ways through the pager: its callbacks drive
 * the host, and the host reports the page it reached. Closing goes through hidePanel, which clears
 * the shared pointers at once but leaves the window to a later turn of the event loop, so
 * callbacks have to cope with null pointers. An unseen page can be painted ahead of the first
 * opening.
 */
#include "panel/today_panel.h"

#include "core/ink.h"
#include "core/memory.h"
#include "core/palette.h"
#include "panel/pager_model.h"
#include "panel/panel_card.h"
#include "panel/panel_page.h"
#include "panel/slide_host.h"
#include "platform/x11/escape_press.h"
#include "platform/x11/outside_click.h"
#include "store/store.h"
#include "ui/capture.h"
#include "ui/colors.h"
#include "ui/floating_panel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal gap = 6;
constexpr qreal margin = 8;
constexpr qreal fallbackRight = 12;
constexpr qreal fallbackTop = 8;
// Page heights can be fractional while the window's is whole: a page of 500.4 gives a window of
// 500, and the 0.4 left over must not count as a change.
constexpr qreal tolerance = 0.5;
constexpr double settleAfter = 1.5;

void fill(QWidget& outer, QWidget& inner)
{
    auto* layout = new QVBoxLayout(&outer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&inner);
}

} // namespace

TodayPanel::TodayPanel(Store& store, Travel& travel, Tray tray, std::function<PanelActions()> actions,
                       bool refreshOnOpen, QObject* parent)
    : QObject(parent)
    , store_(store)
    , travel_(travel)
    , tray_(std::move(tray))
    , actions_(std::move(actions))
    , refreshOnOpen_(refreshOnOpen)
{
}

TodayPanel::~TodayPanel()
{
    // The host builds pages on later turns through this object, so its windows go now: the
    // open one and any closed one still waiting for the event loop to delete it.
    hidePanel();
    // Entries the event loop has already deleted read as null here, and deleting null does
    // nothing.
    for (const QPointer<FloatingPanel>& panel : std::as_const(closing_))
        delete panel.data();
}

std::optional<TodayPanel::Place> TodayPanel::place(const std::optional<QRect>& button, bool showing,
                                                   const QList<ScreenInfo>& screens,
                                                   const std::optional<ScreenInfo>& main, qreal height)
{
    if (!showing || !button) {
        if (!main)
            return std::nullopt;
        const QRectF area = main->available;
        // On an available area 1920 wide starting at 0,0 this gives x = 1920 - 360 - 12 = 1548 and
        // y = 8.
        return Place{{area.right() - width - fallbackRight, area.top() + fallbackTop}, false};
    }
    // A tray that gives only the click point gives it as a one-pixel frame, whose middle is that point.
    const QPointF point((button->left() + button->right()) / 2.0, (button->top() + button->bottom()) / 2.0);
    const auto hit = std::find_if(screens.begin(), screens.end(), [&point](const ScreenInfo& s) { return s.frame.contains(point); });
    // A point on none of the screens falls back to the main one.
    const std::optional<ScreenInfo> screen = hit != screens.end() ? std::optional<ScreenInfo>(*hit) : main;
    if (!screen)
        return std::nullopt;
    const QRectF area = screen->available;
    // Centred on the point, then kept inside the margins: on an area from 0 to 1920, a click at x
    // = 1900 asks for 1720 and gets 1552. The right limit is applied last, so it wins on an area
    // too narrow for both margins.
    const qreal x = std::min(std::max(point.x() - width / 2.0, area.left() + margin), area.right() - width - margin);
    // Trays sit at the top or the bottom: the panel hangs from the top or stands on the bottom.
    if (point.y() < screen->frame.center().y())
        return Place{{x, area.top() + gap}, false};
    // The origin is the top left corner, so the height comes off too: with the area's bottom at
    // 1040 and a height of 500, y is 534.
    return Place{{x, area.bottom() - gap - height}, true};
}

void TodayPanel::showPanel()
{
    hidePanel();
    // Today is page 0. Its height sizes the window and also goes to place, which needs it for a
    // tray at the bottom.
    const qreal height = PanelPage::pageHeight(store_, 0);
    panel_ = new FloatingPanel(QSizeF(width, height), false);
    panel_->setAttribute(Qt::WA_DeleteOnClose);
    panel_->setLevel(level);
    panel_->setHasShadow(false);
    // The pager and the actions are set before the host exists, because makePage hands both to the
    // pages it builds.
    pager_ = std::make_unique<PagerModel>();
    bound_ = actions_();
    frame_ = new PanelCard(panel_);
    card_ = new SlideHost([this](int k) { return makePage(k); }, frame_);
    fill(*panel_, *frame_);
    fill(*frame_, *card_);
    card_->canGo = [](int k) { return k >= firstPage && k <= lastPage; };
    card_->heightFor = [this](int k) { return PanelPage::pageHeight(store_, k); };
    card_->resizeWindow = [this](qreal h, double seconds, const std::optional<QEasingCurve>& curve) {
        setPanelHeight(h, seconds, curve);
    };
    // The pager learns the new page first; then a window still off that page's height is set to it
    // without animation.
    card_->didChange = [this](int k) {
        pager_->setPage(k);
        const qreal h = PanelPage::pageHeight(store_, k);
        if (panel_ && std::abs(panel_->height() - h) > tolerance)
            setFrameHeight(h);
    };
    pager_->slide = [this](int step) { card_->go(card_->index() + step); };
    pager_->goTo = [this](int k) { card_->go(k); };
    styleCard();
    // Placed and coloured before it comes to the front, so it doesn't appear in one spot or look
    // and then change.
    if (const std::optional<Place> where = place(tray_.buttonFrame(), tray_.isShowing(), ScreenInfo::all(), ScreenInfo::main(), height)) {
        panel_->move(where->origin.toPoint());
        keepsBottom_ = where->keepsBottom;
    }
    panel_->orderFrontRegardless();
    tray_.highlight(true);
    // Closed on a later turn: the watcher that reports the press goes with the panel.
    outsideClick_ = std::make_unique<OutsideClick>([this] { QMetaObject::invokeMethod(this, &TodayPanel::hidePanel, Qt::QueuedConnection); });
    escape_ = std::make_unique<EscapePress>([this] { QMetaObject::invokeMethod(this, &TodayPanel::hidePanel, Qt::QueuedConnection); });
    if (refreshOnOpen_)
        store_.refresh();
}

void TodayPanel::warm()
{
    if (isShown())
        return;
    // The pager is declared before the page that refers to it, so it is destroyed after it. The
    // page gets empty actions and a resize callback that does nothing, as no host stands behind
    // it.
    PagerModel pager;
    PanelPage page(store_, travel_, 0, pager, {}, [](qreal) {});
    // Rounded up, so a fractional height doesn't lose its last row of pixels.
    page.resize(width, int(std::ceil(PanelPage::pageHeight(store_, 0))));
    const QScreen* screen = QGuiApplication::primaryScreen();
    Capture::image(page, screen ? screen->devicePixelRatio() : 1);
}

void TodayPanel::warmAfterFirstRead()
{
    if (store_.hasRead()) {
        QMetaObject::invokeMethod(this, &TodayPanel::warm, Qt::QueuedConnection);
        return;
    }
    // The connection drops itself after its first signal, so later ones don't paint again.
    connect(&store_, &Store::hasReadChanged, this, &TodayPanel::warm,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

QWidget* TodayPanel::makePage(int k)
{
    // The host pointer is null while the host is being constructed and again after hidePanel, when
    // pages of a closed window may still be alive.
    return new PanelPage(store_, travel_, k, *pager_, bound_, [this](qreal) {
        if (card_)
            card_->refit();
    });
}

// Works with nothing open as well, as showPanel and the destructor rely on. The tray's highlight
// is called even then, so what that callback uses must outlive this object.
void TodayPanel::hidePanel()
{
    closing_.removeIf([](const QPointer<FloatingPanel>& panel) { return panel.isNull(); });
    if (panel_) {
        Memory::settle(std::nullopt, settleAfter);
        panel_->hide();
        // Later: the press that closes it may still be on its way through it.
        panel_->deleteLater();
        closing_.append(panel_);
    }
    panel_ = nullptr;
    card_ = nullptr;
    frame_ = nullptr;
    look_.forget();
    tray_.highlight(false);
    outsideClick_.reset();
    escape_.reset();
}

void TodayPanel::setPanelHeight(qreal height, double seconds, const std::optional<QEasingCurve>& curve)
{
    if (!panel_ || std::abs(panel_->height() - height) <= tolerance)
        return;
    // Two animations running together would both set the height. The new one starts from wherever
    // the old one left the window.
    if (resizing_)
        resizing_->stop();
    if (seconds <= 0) {
        setFrameHeight(height);
        return;
    }
    auto* animation = new QVariantAnimation(panel_);
    // Cast because the animation interpolates only between values of one type, and the end value
    // is a qreal.
    animation->setStartValue(qreal(panel_->height()));
    animation->setEndValue(height);
    animation->setDuration(int(std::lround(seconds * 1000)));
    animation->setEasingCurve(curve.value_or(QEasingCurve::Linear));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setFrameHeight(value.toReal()); });
    // The animation deletes itself when it stops, which clears this guarded pointer.
    resizing_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The anchored edge stays: the top for a tray at the top, the bottom for one at the bottom.
void TodayPanel::setFrameHeight(qreal height)
{
    const QRect old = panel_->geometry();
    const int h = int(std::lround(height));
    // QRect's bottom is the last row inside, hence the 1: a window at top 534 and 500 high has
    // bottom 1033, so growing to 600 moves the top to 434 and the lower edge stays at 1034.
    const int top = keepsBottom_ ? old.bottom() + 1 - h : old.top();
    panel_->setGeometry(old.x(), top, old.width(), h);
}

void TodayPanel::styleCard()
{
    if (!frame_)
        return;
    // Day or night follows the store's clock.
    const Palette pal = Palette::at(store_.now());
    QColor border = pal.isNight ? white(0.12) : qColor(Ink::ink);
    if (!pal.isNight)
        border.setAlphaF(0.1f);
    frame_->setColors(pal.isNight ? qColor(Ink::nightPaper) : QColor(Qt::white), border);
    // The pages hold the look they were drawn in until the store next changes.
    if (look_.turned(pal.isNight)) {
        // Only pages already built need this.
        for (PanelPage* page : card_->builtViews<PanelPage>())
            page->restyle();
    }
}

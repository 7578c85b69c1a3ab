#include "panel/slide_host.h"

#include "base/landing_curve.h"
#include "panel/scroll_intake.h"

#include <QEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal decideAfter = 1.5;   // points a step must move before the direction is fixed
constexpr qreal sidewaysRatio = 1.4; // how much more sideways than vertical a sideways step is
constexpr qreal rubberBand = 0.22;   // how far the pages follow the fingers where no page exists
constexpr qreal turnShare = 0.18;    // share of the width a drag must pass to turn
constexpr qreal flickDistance = 20;
constexpr qreal flickStep = 6;
constexpr double turnSeconds = 0.36;
constexpr double shortestTurn = 0.2;
constexpr double springSeconds = 0.26;
constexpr double refitSeconds = 0.2;

// The strip reaches one page to each side of the host, where neighbours and turning pages lie.
constexpr int stripPages = 3;

} // namespace

const QEasingCurve& SlideHost::landing()
{
    return landingCurve();
}

SlideHost::SlideHost(std::function<QWidget*(int)> make, QWidget* parent)
    : QWidget(parent)
    , make_(std::move(make))
    , strip_(new QWidget(this))
    , slide_(new QVariantAnimation(this))
    , intake_(new ScrollIntake([this](const Scroll& step) { return track(step); }, this))
{
    slide_->setObjectName(QStringLiteral("slide"));
    slide_->setEasingCurve(landing());
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& x) { setTranslation(x.toReal()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        if (auto done = std::exchange(slideDone_, {}))
            done();
    });
    layoutPages();
    page(0);
}

SlideHost::~SlideHost() = default;

QList<int> SlideHost::builtPages() const
{
    QList<int> built;
    for (const auto& [k, view] : pages_)
        built.append(k);
    return built;
}

QWidget* SlideHost::pageView(int k) const
{
    const auto found = pages_.find(k);
    return found == pages_.end() ? nullptr : found->second;
}

qreal SlideHost::pageHeight(int k) const
{
    return heightFor ? heightFor(k) : height();
}

// A page rests at its distance from the current page; the page a turn brings in lies right
// beside it, however far away its number is.
void SlideHost::place(int k, QWidget* view)
{
    const int w = width();
    const int step = turning_ == k ? (k > index_ ? 1 : -1) : k - index_;
    view->setGeometry(w * (step + 1), 0, w, int(std::lround(pageHeight(k))));
}

void SlideHost::layoutPages()
{
    strip_->setGeometry(int(std::lround(shown_)) - width(), 0, width() * stripPages, height());
    for (const auto& [k, view] : pages_)
        place(k, view);
}

QWidget* SlideHost::page(int k)
{
    if (QWidget* built = pageView(k))
        return built;
    QWidget* view = make_(k);
    view->setParent(strip_);
    pages_[k] = view;
    place(k, view);
    view->show();
    if (k == index_ && !turning_) {
        // The current page shows before its neighbours are built.
        unpainted_ = view;
        view->installEventFilter(this);
    }
    return view;
}

void SlideHost::setTranslation(qreal x)
{
    shown_ = x;
    strip_->move(int(std::lround(x)) - width(), 0);
}

void SlideHost::resizeEvent(QResizeEvent*)
{
    layoutPages();
}

void SlideHost::animate(qreal to, double seconds, std::function<void()> done)
{
    slide_->stop();
    slideDone_ = std::move(done);
    slide_->setStartValue(offset_);
    slide_->setEndValue(to);
    slide_->setDuration(int(std::lround(seconds * 1000)));
    // The model value is final at once; the animation only shows the way there.
    offset_ = to;
    slide_->start();
}

void SlideHost::springBack()
{
    if (heightFor)
        resizeWindow(heightFor(index_), springSeconds, landing());
    animate(0, springSeconds, {});
}

void SlideHost::go(int k)
{
    if (busy_ || k == index_)
        return;
    if (!canGo(k)) {
        springBack();
        return;
    }
    busy_ = true;
    turning_ = k;
    place(k, page(k));
    const int dir = index_ < k ? 1 : -1;
    const qreal target = -qreal(width()) * dir;
    const double seconds =
        std::clamp(std::abs(target - offset_) / std::max(1, width()) * turnSeconds, shortestTurn, turnSeconds);
    if (heightFor)
        resizeWindow(heightFor(k), seconds, landing());
    animate(target, seconds, [this, k] { land(k); });
}

void SlideHost::land(int k)
{
    index_ = k;
    turning_.reset();
    dropFarFrom(k);
    offset_ = 0;
    setTranslation(0);
    layoutPages();
    busy_ = false;
    didChange(k);
    scheduleNeighbors();
}

void SlideHost::reset(int k)
{
    if (busy_ || tracking_)
        return;
    slide_->stop();
    slideDone_ = {};
    for (const auto& [built, view] : pages_)
        delete view;
    pages_.clear();
    index_ = k;
    offset_ = 0;
    setTranslation(0);
    page(k);
    didChange(k);
    scheduleNeighbors();
}

void SlideHost::refit()
{
    if (busy_ || tracking_)
        return;
    layoutPages();
    if (heightFor)
        resizeWindow(heightFor(index_), refitSeconds, landing());
}

void SlideHost::dropFarFrom(int k)
{
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (std::abs(it->first - k) >= 2) {
            delete it->second;
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

void SlideHost::dropNeighbors()
{
    if (busy_ || tracking_)
        return;
    for (auto it = pages_.begin(); it != pages_.end();) {
        if (it->first != index_) {
            delete it->second;
            it = pages_.erase(it);
        } else {
            ++it;
        }
    }
}

void SlideHost::prepareNeighbors()
{
    if (busy_)
        return;
    if ((neighborsOnlyWhileKey && !isActiveWindow()) || slides()) {
        dropNeighbors();
        return;
    }
    for (const int k : { index_ - 1, index_ + 1 }) {
        if (canGo(k))
            page(k);
    }
    dropFarFrom(index_);
}

void SlideHost::scheduleNeighbors()
{
    // A later turn of the event loop, and after the current page's first paint, so that page
    // shows before its neighbours are built.
    if (unpainted_ && unpainted_ == pageView(index_))
        return;
    QTimer::singleShot(0, this, [this] { prepareNeighbors(); });
}

bool SlideHost::track(const Scroll& step)
{
    if (step.notches != 0)
        return turnBy(step);
    if (step.momentum)
        return sideways_;
    if (step.began) {
        if (!step.inside || busy_)
            return false;
        total_ = 0;
        lastDelta_ = 0;
        decided_ = false;
        sideways_ = false;
        tracking_ = true;
    }
    if (!tracking_)
        return false;
    if (!decided_ && std::abs(step.dx) + std::abs(step.dy) > decideAfter) {
        decided_ = true;
        sideways_ = std::abs(step.dx) > sidewaysRatio * std::abs(step.dy);
    }
    if (!sideways_) {
        if (step.ended)
            tracking_ = false;
        return false;
    }
    total_ += step.dx;
    if (step.dx != 0)
        lastDelta_ = step.dx;
    if (slides()) {
        if (step.ended) {
            tracking_ = false;
            slidEnd(lastDelta_);
        } else {
            slid(total_);
        }
        return true;
    }
    return step.ended ? release() : drag();
}

// A mouse turns a page (or steps the owner's content) per notch, unless fingers are at work.
bool SlideHost::turnBy(const Scroll& step)
{
    if (!step.inside || tracking_)
        return false;
    if (slides())
        slidSteps(step.notches);
    else
        go(index_ + step.notches);
    return true;
}

// Fingers moving left bring the next page.
bool SlideHost::release()
{
    tracking_ = false;
    const int target = total_ < 0 ? index_ + 1 : index_ - 1;
    const bool far = std::abs(total_) > turnShare * width();
    const bool flick = std::abs(total_) > flickDistance && std::abs(lastDelta_) > flickStep
                       && (lastDelta_ < 0) == (total_ < 0);
    if ((far || flick) && canGo(target)) {
        go(target);
        return true;
    }
    springBack();
    return true;
}

bool SlideHost::drag()
{
    const int target = total_ < 0 ? index_ + 1 : index_ - 1;
    slide_->stop();
    slideDone_ = {};
    if (!canGo(target)) {
        offset_ = total_ * rubberBand;
        setTranslation(offset_);
        return true;
    }
    page(target);
    const qreal w = width();
    offset_ = std::clamp(total_, -w, w);
    setTranslation(offset_);
    if (heightFor) {
        const qreal f = std::clamp(std::abs(offset_) / std::max<qreal>(1, w), 0.0, 1.0);
        const qreal h0 = heightFor(index_);
        const qreal h1 = heightFor(target);
        resizeWindow(h0 + (h1 - h0) * f, 0, std::nullopt);
    }
    return true;
}

bool SlideHost::event(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        watchWindow();
    return QWidget::event(event);
}

// Follows the window the host is in: its wheel events come to the intake before any view sees
// them, and with `neighborsOnlyWhileKey` its activation builds and drops the neighbours.
void SlideHost::watchWindow()
{
    if (keyWatched_)
        keyWatched_->removeEventFilter(this);
    if (wheelWatched_)
        wheelWatched_->removeEventFilter(this);
    keyWatched_ = window();
    wheelWatched_ = window()->windowHandle();
    if (neighborsOnlyWhileKey)
        keyWatched_->installEventFilter(this);
    if (wheelWatched_)
        wheelWatched_->installEventFilter(this);
    scheduleNeighbors();
}

bool SlideHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == unpainted_ && event->type() == QEvent::Paint) {
        unpainted_->removeEventFilter(this);
        unpainted_ = nullptr;
        scheduleNeighbors();
    }
    if (watched == keyWatched_ && event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] { prepareNeighbors(); });
    if (watched == keyWatched_ && event->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, [this] { dropNeighbors(); });
    if (watched == wheelWatched_ && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint inHost = mapFrom(window(), wheel->position().toPoint());
        return intake_->take(*wheel, rect().contains(inHost));
    }
    return QWidget::eventFilter(watched, event);
}

#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QVariantAnimation;
class ScrollIntake;

// Pages side by side that turn under two fingers on a touchpad or at the owner's asking. Pages
// are built on demand from `make` by page number; only the current page and its two neighbours
// are kept. A sideways drag moves the pages with the fingers (a rubber band where `canGo`
// refuses), a release turns the page or springs back, and a turn slides on the `landing` curve.
// The pages lie on a strip that the slide moves, so no page is laid out again while it slides.
// Callbacks are public members the owner sets after construction.
class SlideHost final : public QWidget {
    Q_OBJECT
public:
    // One scroll step as the intake hands it to `track`.
    struct Scroll {
        bool began = false;
        bool ended = false; // ended or cancelled
        bool momentum = false;
        bool momentumEnded = false;
        bool inside = false; // the pointer lies inside the host
        qreal dx = 0;        // the fingers' horizontal step, negative to the left
        qreal dy = 0;
        // A mouse wheel's whole notches sideways, toward the next page when positive; a step
        // with notches is no part of a gesture.
        int notches = 0;
    };
    using Resize = std::function<void(qreal height, double seconds, const std::optional<QEasingCurve>& curve)>;

    // The curve of every animated move.
    static const QEasingCurve& landing();

    // Builds page 0 at once, before any callback is set.
    explicit SlideHost(std::function<QWidget*(int)> make, QWidget* parent = nullptr);
    ~SlideHost() override;

    std::function<bool(int)> canGo = [](int) { return true; };
    std::function<void(int)> didChange = [](int) {};
    // Build neighbours only while the host's window is active.
    bool neighborsOnlyWhileKey = false;
    // The owner's height for a page; without it a page is as high as the host.
    std::function<qreal(int)> heightFor;
    // Asks the owner to give its window this height over this time on this curve (0 and no
    // curve: at once). Named so as not to hide QWidget::resize.
    Resize resizeWindow = [](qreal, double, const std::optional<QEasingCurve>&) {};
    // True while the owner moves the content itself: drags go to `slid` (the gesture's
    // distance so far) and `slidEnd` (its last non-zero step) instead of paging.
    std::function<bool()> slides = [] { return false; };
    std::function<void(qreal)> slid = [](qreal) {};
    std::function<void(qreal)> slidEnd = [](qreal) {};
    // While the owner moves the content itself, a mouse wheel's notches go here instead of
    // turning pages: one step each, toward the next when positive.
    std::function<void(int)> slidSteps = [](int) {};

    // Turns to page k, animated.
    void go(int k);
    // Jumps to page k without animation.
    void reset(int k);
    // Reads the current page's height again after its content changed.
    void refit();
    // Feeds one step into the gesture; true when the step was used and must reach no other view.
    bool track(const Scroll& step);

    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] qreal offset() const { return offset_; }
    // Where the pages show now, which differs from `offset` while a move animates.
    [[nodiscard]] qreal shownOffset() const { return shown_; }
    [[nodiscard]] bool isBusy() const { return busy_; }
    [[nodiscard]] bool isTracking() const { return tracking_; }
    // The built pages' numbers, in order.
    [[nodiscard]] QList<int> builtPages() const;
    // A built page's view; none when it is not built.
    [[nodiscard]] QWidget* pageView(int k) const;
    // The built pages' views of one kind, in page order.
    template <typename Page>
    [[nodiscard]] QList<Page*> builtViews() const
    {
        QList<Page*> views;
        for (const auto& [k, view] : pages_) {
            if (auto* page = qobject_cast<Page*>(view))
                views.append(page);
        }
        return views;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* page(int k);
    [[nodiscard]] qreal pageHeight(int k) const;
    void place(int k, QWidget* view);
    void layoutPages();
    void setTranslation(qreal x);
    void animate(qreal to, double seconds, std::function<void()> done);
    void springBack();
    void land(int k);
    void dropFarFrom(int k);
    void dropNeighbors();
    void prepareNeighbors();
    void scheduleNeighbors();
    void watchWindow();
    bool release();
    bool turnBy(const Scroll& step);
    bool drag();

    std::function<QWidget*(int)> make_;
    QWidget* strip_;
    QVariantAnimation* slide_;
    ScrollIntake* intake_;
    std::function<void()> slideDone_;
    std::map<int, QWidget*> pages_;
    QPointer<QWidget> unpainted_; // the current page until its first paint
    QPointer<QWidget> keyWatched_;
    QPointer<QObject> wheelWatched_;
    int index_ = 0;
    std::optional<int> turning_; // the page a turn brings in, beside the current one
    qreal offset_ = 0;
    qreal shown_ = 0;
    qreal total_ = 0;
    qreal lastDelta_ = 0;
    bool tracking_ = false;
    bool decided_ = false;
    bool sideways_ = false;
    bool busy_ = false;
};

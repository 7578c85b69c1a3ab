/*
 * Plays scripted touchpad gestures at page hosts and scripted drags at a day slide, then reports
 * whether callbacks, page numbers and landings match fixed numbers. The event loop runs for a set
 * time after a movement, because results are read only once the animations have had time to
 * finish. A sliding host hands its travel to callbacks first, then a second host turns pages
 * itself; the landings need no window. Cases share a host or a slide and start from where the one
 * before ended, so their order counts.
 */
#include "devmodes/checks/swipe_check.h"

#include "devmodes/checks/check_report.h"
#include "panel/slide_host.h"
#include "week/day_slide.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>

namespace SwipeCheck {
namespace {

constexpr QSize windowSize{1120, 700};

// Lets the host's and the slide's animations and deferred work run for a while.
void wait(double seconds)
{
    // A blocking sleep would also stop the timers behind the animations, so a nested event loop
    // turns until the single-shot timer quits it. Seconds become whole milliseconds: 0.8 gives
    // 800.
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// The shortest decimal form, with ".0" on whole numbers: -120.0, 0.0.
QString number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString list(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts.append(number(value));
    return u'[' + texts.join(QStringLiteral(", ")) + u']';
}

// One gesture: a first step, n - 1 more, then the lift, with no coasting after it.
void gesture(SlideHost& host, int steps, qreal dx, qreal dy)
{
    // The travel adds up to steps times one step: 10 steps of -12 make -120. The lift sets no
    // distance, which is why the host cases expect -12 as the last movement.
    host.track({.began = true, .inside = true, .dx = dx, .dy = dy});
    for (int step = 1; step < steps; ++step)
        host.track({.inside = true, .dx = dx, .dy = dy});
    host.track({.ended = true, .inside = true});
}

// A host filling the window whose pages are plain white views.
std::unique_ptr<SlideHost> host(QWidget& window, bool sliding)
{
    // Both the unique_ptr and the parent window own the host, so it has to be destroyed before the
    // window. The host cases keep to this by declaring the window first.
    auto made = std::make_unique<SlideHost>(
        [](int) {
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            page->setPalette(QPalette(Qt::black, Qt::white));
            return page;
        },
        &window);
    made->slides = [sliding] { return sliding; };
    made->setGeometry(QRect(QPoint(), windowSize));
    // The second host joins a window that is already on screen, and Qt keeps such a child hidden
    // until it is shown itself.
    made->show();
    return made;
}

// A borderless window far off screen that takes no clicks and no focus.
std::unique_ptr<QWidget> window()
{
    auto made = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    made->setAttribute(Qt::WA_ShowWithoutActivating);
    made->setGeometry(QRect(QPoint(-9000, 0), windowSize));
    return made;
}

// The days the slide settles on after a drag and a last step; 0 when it springs back.
int land(DaySlide& slide, double drag, double flick)
{
    // Zero stands both for no commit and for a commit of 0 days. The callback is set before the
    // release, and the commit has to come within the 0.8 seconds, since the result is read right
    // after.
    int result = 0;
    slide.commit = [&result](int days) { result = days; };
    slide.follow(drag);
    slide.release(flick);
    wait(0.8);
    return result;
}

void hostCases(CheckReport& report)
{
    const auto shown = window();
    auto first = host(*shown, true);
    shown->show();
    QList<double> travels;
    QList<double> ends;
    first->slid = [&travels](qreal travel) { travels.append(travel); };
    first->slidEnd = [&ends](qreal last) { ends.append(last); };

    gesture(*first, 10, -12, 0);
    wait(0.1);
    const double last = travels.isEmpty() ? 0 : travels.last();
    report.expect("the slide follows the fingers (last travel " + number(last) + ")",
                  !travels.isEmpty() && last == -120);
    report.expect("letting go hands over the last movement (" + list(ends) + ")", ends == QList<double>{-12});
    report.expect("the coasting flick isn't handed over again (" + QString::number(travels.size()) + " moves)",
                  travels.size() == 10);
    report.expect("no page turned (index " + QString::number(first->index()) + ")", first->index() == 0);
    travels.clear();
    ends.clear();

    // The gesture drifts 20 points sideways against 240 down, so a little sideways travel must not
    // start a slide.
    gesture(*first, 20, 1, 12);
    wait(0.1);
    report.expect(QStringLiteral("up and down is left to the grid"), travels.isEmpty() && ends.isEmpty());

    first.reset();
    const auto second = host(*shown, false);
    gesture(*second, 10, -30, 0);
    wait(0.1);
    wait(0.9);
    report.expect("panel: a long swipe turns one page (index " + QString::number(second->index()) + ")",
                  second->index() == 1);
    // A pull of only 15 points. It starts on page 1, where the long swipe ended, so an index of 1
    // here means that the page stayed.
    gesture(*second, 5, -3, 0);
    wait(0.1);
    wait(0.9);
    report.expect("panel: a small pull springs back (index " + QString::number(second->index()) + ")",
                  second->index() == 1);
    shown->hide();
}

void landingCases(CheckReport& report)
{
    DaySlide slide;
    slide.edges.clear();
    // Edges lie 160 points apart, and dragging left, a negative number, moves on in days. For slow
    // drags the nearest edge fits: 100 / 160 = 0.625 gives 1, 60 / 160 = 0.375 gives 0, and 250 /
    // 160 = 1.56 gives 2 back. A drag of 40 is a quarter of a day, so there the last step of -14
    // has to carry it.
    for (int k = -7; k <= 13; ++k)
        slide.edges[k] = 160.0 * k;
    report.expect(QStringLiteral("a slow drag of 100 lands one day on"), land(slide, -100, -2) == 1);
    report.expect(QStringLiteral("a slow drag of 60 springs back"), land(slide, -60, -1) == 0);
    report.expect(QStringLiteral("400 points lands three days on"), land(slide, -400, -3) == 3);
    report.expect(QStringLiteral("a short flick lands a day on"), land(slide, -40, -14) == 1);
    report.expect(QStringLiteral("a hard flick lands at most a week on"), land(slide, -300, -90) == 7);
    report.expect(QStringLiteral("a drag back of 250 lands two days back"), land(slide, 250, 4) == -2);
    const double x = slide.offset().x();
    report.expect("after landing the days sit still again (x " + number(x) + ", reach "
                      + QString::number(slide.reach()) + ")",
                  x == 0 && slide.reach() == 0);
}

} // namespace

bool run(CheckReport& report)
{
    hostCases(report);
    landingCases(report);
    return report.passed();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CheckReport report;
    return run(report) ? 0 : 1;
}

} // namespace SwipeCheck

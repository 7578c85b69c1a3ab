// "--film-slide": the week window's own page host and pages off screen, fed scripted two-finger
// swipes step by step and filmed frame by frame while the drag, the landing and the settled page
// play out on the real clock.
#include "devmodes/live/frame_writer.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/pictures/snapshots.h"
#include "panel/slide_host.h"
#include "reading/travel.h"
#include "store/store.h"
#include "platform/motion/reduce_motion.h"
#include "week/live_week_columns.h"
#include "week/page_binding.h"
#include "week/week_model.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>

namespace {

constexpr int landingFrames = 24;
constexpr int jumpFrames = 12;

// The event loop turned in place for a while, so animations and queued work advance.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString dayText(Date date)
{
    return QLocale::system().toString(date.toQDateTime().toLocalTime().date(), QStringLiteral("ddd, MMM d"));
}

struct Film {
    WeekModel& model;
    SlideHost& host;
    FrameWriter& frames;

    void swipe(const QString& label, qreal dx, int moves) const
    {
        Snapshots::say(label + QStringLiteral(": page starts ") + dayText(model.start()));
        frames.take(host, label + QStringLiteral("-rest"));
        host.track({true, false, false, false, true, dx, 0});
        runFor(16);
        for (int step = 1; step < moves; ++step) {
            host.track({false, false, false, false, true, dx, 0});
            runFor(16);
            if (step % 2 == 0)
                frames.take(host, label + QStringLiteral("-drag"));
        }
        host.track({false, true, false, false, true, 0, 0});
        settle(label, landingFrames, QStringLiteral("-land"));
        Snapshots::say(label + QStringLiteral(": landed on ") + dayText(model.start()) + QStringLiteral(", drift ")
                       + QString::number(model.drift()));
    }

    void settle(const QString& label, int count, const QString& suffix) const
    {
        for (int i = 0; i < count; ++i) {
            runFor(33);
            frames.take(host, label + suffix);
        }
        runFor(1000);
        frames.take(host, label + QStringLiteral("-after"));
    }
};

} // namespace

namespace Snapshots {

QCoro::Task<> filmSlide(QString path)
{
    const QDir into = folder(path);
    // The film exists to show the landing, which reduced motion would skip.
    ReduceMotion::pin(false);
    Store& store = Store::shared();
    co_await store.refresh();
    WeekModel model(Defaults::standard());
    SlideHost host([&](int index) { return new LiveWeekColumns(store, Travel::shared(), model, index, {}); });
    bindPages(host, model);
    host.setWindowFlag(Qt::FramelessWindowHint);
    host.setAttribute(Qt::WA_TransparentForMouseEvents);
    host.setAttribute(Qt::WA_ShowWithoutActivating);
    host.setGeometry(-9000, 0, 1240, 760);
    host.show();
    FrameWriter frames(into);
    // A landing's frames come faster than they are encoded; their pixels are made while the
    // pages settle, off the film's clock.
    frames.prepare(host, landingFrames);
    runFor(1500);
    const Film film{model, host, frames};
    film.swipe(QStringLiteral("a-one-day"), -9, 20);
    film.swipe(QStringLiteral("b-flick"), -34, 8);
    film.swipe(QStringLiteral("c-back"), 12, 24);
    model.forward();
    film.settle(QStringLiteral("d-next-week"), jumpFrames, QString());
    say(QStringLiteral("d-next-week: page starts ") + dayText(model.start()));
    host.hide();
    frames.finish();
    say(QStringLiteral("Filmed %1 frames to ").arg(frames.count()) + into.absolutePath());
}

} // namespace Snapshots

#include "devmodes/pictures/shoot_run.h"

#include "base/defaults.h"
#include "devmodes/pictures/snapshots.h"
#include "shell/shoot.h"
#include "ui/unseen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A press or release of the left button at a point of the window's content, stamped now.
void sendClickHalf(QWidget& window, QEvent::Type type, QPointF local)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, window.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(quint64(QDeadlineTimer::current().deadline()));
    // The window hands the event to the widget under the point, as it would a real click.
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

QString number(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

ShootRun::ShootRun(Windows windows, Defaults& defaults, QObject* parent)
    : QObject(parent), windows_(std::move(windows)), defaults_(defaults)
{
}

void ShootRun::start()
{
    windows_.showWeek();
    QWidget* week = windows_.week();
    if (week && Shoot::size)
        week->resize(Shoot::size->toSize());
    windows_.showPanel();
    QWidget* panel = windows_.panel();
    if (panel)
        Unseen::show(*panel);
    for (QWidget* window : {week, panel}) {
        if (window)
            window->update();
    }
    QTimer::singleShot(firstPicturesMs, this, &ShootRun::pictures);
}

void ShootRun::pictures()
{
    QWidget* week = windows_.week();
    if (week && qEnvironmentVariableIsSet("KELVOY_CLICKTEST"))
        clickTest(*week);
    Shoot::png(windows_.week(), QStringLiteral("week"));
    Shoot::png(windows_.panel(), QStringLiteral("panel"));
    shootSettings(SettingsPages::all());
}

QPointF ShootRun::clickPoint(QSizeF content)
{
    return {content.width() * 1017 / 1240, content.height() - 20};
}

QString ShootRun::pointText(QPointF point)
{
    return QStringLiteral("(%1, %2)").arg(number(point.x()), number(point.y()));
}

// The click comes 20 points below the top edge, in the toolbar, straight to the window rather
// than through the display server, which would not deliver it to a window off screen.
void ShootRun::clickTest(QWidget& week)
{
    Unseen::takeMouse(week, true);
    const QPointF point = clickPoint(week.size());
    const QPointF local(point.x(), week.height() - point.y());
    sendClickHalf(week, QEvent::MouseButtonPress, local);
    sendClickHalf(week, QEvent::MouseButtonRelease, local);
    const bool opened = windows_.commandOpen();
    Snapshots::say(QStringLiteral("clicktest at %1: command %2")
                       .arg(pointText(point), opened ? QStringLiteral("opened") : QStringLiteral("did not open")));
    windows_.closeCommand();
    Unseen::takeMouse(week, false);
}

void ShootRun::shootSettings(QList<SettingsPage> pages)
{
    if (pages.isEmpty()) {
        QCoreApplication::exit(Snapshots::status());
        return;
    }
    defaults_.setValue(SettingsPages::key, SettingsPages::rawValue(pages.first()));
    settings_ = windows_.reopenSettings();
    tryShot(std::move(pages), 0);
}

// A page is pictured once it has drawn something, else tried again a little later, up to the
// last attempt; then the run goes on without it.
void ShootRun::tryShot(QList<SettingsPage> pages, int attempt)
{
    QTimer::singleShot(settleMs, this, [this, pages = std::move(pages), attempt]() mutable {
        if (settings_)
            settings_->repaint();
        const QString name = QStringLiteral("settings-") + SettingsPages::rawValue(pages.first());
        if (Shoot::png(settings_, name) || attempt + 1 >= attempts) {
            pages.removeFirst();
            shootSettings(std::move(pages));
        } else {
            tryShot(std::move(pages), attempt + 1);
        }
    });
}

// The widget program on an X server beside Kelvoy: a click on its Join pill reaches Kelvoy, which
// opens the call. The desktop's opener is a stand-in on PATH that notes each link it is given
// and hands "kelvoy" links to Kelvoy, as the x-scheme-handler/kelvoy entry would.
#include "support/desktop_session.h"
#include "widget/shared/widget_face.h"
#include "widget/shared/widget_links.h"
#include "widget/shared/widget_size.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace DesktopSession;

// An xdg-open that writes each link to `log` and passes Kelvoy's own links to `kelvoy`.
void writeOpener(const QString& folder, const QString& log, const QString& kelvoy)
{
    const QString path = QDir(folder).filePath(QStringLiteral("xdg-open"));
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n"
                 "case \"$1\" in kelvoy:*) exec '" + kelvoy.toUtf8() + "' \"$1\";; esac\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The snapshot Kelvoy wrote into the data folder.
std::optional<WidgetSnapshot> written(const QString& data)
{
    QFile file(data + QStringLiteral("/Kelvoy/shared/widget.json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return WidgetSnapshot::fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

// The widget window's place on the screen, as xdotool finds it by its title.
std::optional<QPoint> widgetOrigin()
{
    const QString id = output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--name"), QStringLiteral("Kelvoy Widget")})
                           .section(QLatin1Char('\n'), 0, 0);
    if (id.isEmpty())
        return std::nullopt;
    QPoint origin;
    const QString shell = output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            origin.setX(line.mid(2).toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            origin.setY(line.mid(2).toInt());
    }
    return origin;
}

TEST(WidgetDesktop, ClickingTheJoinPillHandsTheJoinLinkToKelvoyWhichOpensTheCall)
{
    QTemporaryDir home;
    QProcessEnvironment environment;
    ASSERT_NO_FATAL_FAILURE(ranBefore(home, R"({"launchedBefore": true, "chime": false})", environment, 600));
    const QString bin = home.filePath(QStringLiteral("bin"));
    const QString log = home.filePath(QStringLiteral("opened.txt"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_NO_FATAL_FAILURE(writeOpener(bin, log, qEnvironmentVariable("KELVOY_PROGRAM")));
    environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));

    QProcess kelvoy;
    kelvoy.setProcessEnvironment(environment);
    kelvoy.start(qEnvironmentVariable("KELVOY_PROGRAM"), {QStringLiteral("--background")});
    const QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    std::optional<WidgetSnapshot> snap;
    ASSERT_TRUE(waitFor([&] { return (snap = written(data)) && !snap->items.isEmpty(); }, 20000));

    QProcess widget;
    widget.setProcessEnvironment(environment);
    widget.start(qEnvironmentVariable("KELVOY_WIDGET_PROGRAM"), {QStringLiteral("--size"), QStringLiteral("medium")});
    std::optional<QPoint> origin;
    ASSERT_TRUE(waitFor([&] { return (origin = widgetOrigin()).has_value(); }, 10000));

    // Where the window draws the pill: the face laid out as the program lays it out now.
    WidgetFace face;
    face.snap = snap;
    face.now = Date::now();
    face.size = WidgetSize::medium;
    const WidgetDrawing body = face.body();
    const WidgetDrawing::Mark* pill = body.find(QStringLiteral("capsule"));
    ASSERT_TRUE(pill);
    const QPoint at = *origin + (pill->bounds.center() + QPointF(WidgetSizes::padding, WidgetSizes::padding)).toPoint();
    QTest::qWait(500);
    QProcess click;
    ASSERT_EQ(runServing(click, QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                            QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}), 0);

    ASSERT_TRUE(waitFor([&] { return linesOf(log).size() >= 2; }, 10000)) << linesOf(log).join(' ').toStdString();
    const QStringList opened = linesOf(log);
    EXPECT_EQ(QUrl(opened[0]), QUrl(WidgetLinks::join(snap->items.first().id)));
    EXPECT_EQ(opened.mid(1), QStringList({QStringLiteral("https://meet.google.com/abc-defg-hij")}));

    widget.terminate();
    EXPECT_TRUE(widget.waitForFinished(5000));
    kelvoy.terminate();
    EXPECT_TRUE(kelvoy.waitForFinished(5000));
}

} // namespace

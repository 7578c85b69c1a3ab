#pragma once

// Helpers for the desktop suites, which drive Kelvoy's programs on an X server of their own.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace DesktopSession {

// Turns the event loop until `done`, for at most `ms`. Each look counts once: a look that found
// what it waited for is not taken back by a later one, which may fail for a passing reason (an
// xdotool search fails outright when any window goes while it looks).
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Runs a program to its end while this process keeps serving its own event loop; its exit
// code, or -1 when it crashed or did not end within ten seconds.
inline int runServing(QProcess& process, const QString& program, const QStringList& arguments)
{
    process.start(program, arguments);
    if (!waitFor([&] { return process.state() == QProcess::NotRunning; }, 10000)) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The output of a short command; empty when it fails.
inline QString output(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A calendar folder holding one video call, "Design sync" with a Meet link, that starts
// `seconds` from the real clock.
inline void writeCallIn(const QString& calendarRoot, int seconds)
{
    const QString folder = QDir(calendarRoot).filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(seconds);
    const auto stamp = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toUtf8(); };
    QFile file(QDir(folder).filePath(QStringLiteral("sync.ics")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kelvoy tests//EN\r\nBEGIN:VEVENT\r\n"
               "UID:design-sync@kelvoy.test\r\nDTSTAMP:" + stamp(start) + "\r\n"
               "DTSTART:" + stamp(start) + "\r\nDTEND:" + stamp(start.addSecs(1800)) + "\r\n"
               "SUMMARY:Design sync\r\nURL:https://meet.google.com/abc-defg-hij\r\n"
               "END:VEVENT\r\nEND:VCALENDAR\r\n");
}

// A home for a Kelvoy that ran before, with these settings and a calendar folder holding that
// call `callIn` seconds away; `environment` points Kelvoy at it.
inline void ranBefore(const QTemporaryDir& home, const QByteArray& settings, QProcessEnvironment& environment,
                      int callIn = 120)
{
    const QString config = home.filePath(QStringLiteral("config"));
    const QString data = home.filePath(QStringLiteral("data"));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    for (const QString& folder : {config, data, runtime}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Kelvoy")));
    QFile defaults(config + QStringLiteral("/Kelvoy/defaults.json"));
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write(settings);
    defaults.close();
    writeCallIn(data + QStringLiteral("/Kelvoy/calendars"), callIn);

    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
}

} // namespace DesktopSession

/*
 * Gives each test its own SystemCalendar over a temporary root, with the settings file kept in a
 * second temporary folder. The constructor stores the root path before it builds the adapter, and
 * put() creates whatever folders a test's file needs. grant() blocks until the adapter's access
 * request has finished.
 */
#pragma once

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "sources/system_calendar.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The system-calendar adapter over a calendar root in a temporary folder.
class SystemFixture : public ::testing::Test {
protected:
    SystemFixture() : defaults_(settingsDir_.filePath(QStringLiteral("defaults.json")))
    {
        defaults_.setValue(QStringLiteral("calendarRoot"), rootDir_.filePath(QStringLiteral("calendars")));
        system_ = std::make_unique<SystemCalendar>(defaults_);
    }

    [[nodiscard]] QString root() const { return rootDir_.filePath(QStringLiteral("calendars")); }

    bool grant() { return QCoro::waitFor(system_->requestAccess()); }

    // An .ics file around the given lines, or any other file as it is.
    void put(const QString& relativePath, const QByteArray& text) const
    {
        const QString path = root() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (path.endsWith(".ics"))
            file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n" + text + "END:VCALENDAR\n");
        else
            file.write(text);
    }

    [[nodiscard]] static DayCalendar berlin() { return DayCalendar(QTimeZone("Europe/Berlin")); }

    // Order matters here: defaults_ is built from a path in settingsDir_, and system_, declared
    // last, is destroyed before the settings and folders it works on.
    QTemporaryDir settingsDir_;
    QTemporaryDir rootDir_;
    Defaults defaults_;
    std::unique_ptr<SystemCalendar> system_;
};

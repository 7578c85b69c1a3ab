/*
 * Sets up a CalendarStore on a calendar root in a temporary folder, with its settings in a second
 * one, for the store tests to build on. Tests lay out .ics files with put() and calendarText(),
 * then work through store_. The root folder is not made here: it comes into being with the first
 * file put under it.
 */
#pragma once

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "platform/calendarstore/calendar_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// GoogleTest finds this overload by its name and prints events with it when a comparison fails. An
// unset field shows as "-".
inline void PrintTo(const VdirEvent& event, std::ostream* out)
{
    *out << event.title.value_or("(none)").toStdString() << " " << event.startDate.toIsoString().toStdString()
         << "–" << event.endDate.toIsoString().toStdString() << (event.isAllDay ? " all-day" : "")
         << " zone " << (event.timeZone ? event.timeZone->id().toStdString() : "-")
         << " uid " << event.uid.value_or("-").toStdString()
         << " id " << event.fileId.value_or("-").toStdString()
         << " at " << (event.occurrenceDate ? event.occurrenceDate->toIsoString().toStdString() : "-")
         << " loc " << event.location.value_or("-").toStdString() << " notes " << event.notes.value_or("-").toStdString()
         << " url " << event.url.value_or("-").toStdString() << " rules " << event.recurrenceRules.size()
         << " cal " << event.calendar.calendarPath.toStdString();
}

// A calendar root in a temporary folder, with a store aimed at it.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture()
        : defaults_(settingsDir_.filePath(QStringLiteral("defaults.json")))
    {
        // Set before the store is made, so the store starts with this root.
        defaults_.setValue(QStringLiteral("calendarRoot"), rootDir_.filePath(QStringLiteral("calendars")));
        store_ = std::make_unique<CalendarStore>(defaults_);
    }

    [[nodiscard]] QString root() const { return rootDir_.filePath(QStringLiteral("calendars")); }

    // Writes a file under the root, making its folders.
    void put(const QString& relativePath, const QByteArray& text) const
    {
        const QString path = root() + u'/' + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed ASSERT leaves only put(), not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // An iCalendar file around the given VEVENT (and VTIMEZONE) lines, with LF line ends.
    static QByteArray calendarText(const QByteArray& body)
    {
        return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\n" + body + "END:VCALENDAR\n";
    }

    [[nodiscard]] static DayCalendar berlin() { return DayCalendar(QTimeZone("Europe/Berlin")); }

    // The order matters: the settings need their folder when they are built, and the store is
    // destroyed first, before its settings and both folders.
    QTemporaryDir settingsDir_;
    QTemporaryDir rootDir_;
    Defaults defaults_;
    std::unique_ptr<CalendarStore> store_;
};

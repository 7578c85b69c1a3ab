/*
 * Writes single events and series through the adapter and its store, edits some of them, then
 * reads March 2026 back twice: in process, and by running the khal program on the folder just
 * written. Both readings become sets of text lines in one shape, which are subtracted from each
 * other in both directions. The edits have to come before either reading. khal runs with a
 * temporary home, so a user's own configuration plays no part.
 */
#include "system_fixture.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>

// What Kelvoy writes through the system-calendar adapter reads the same in khal, the calendar
// program that shares the vdir layout: every occurrence with its start, end and title.
namespace {

class KhalComparisonTest : public SystemFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without khal
        // reports a failure instead of passing unnoticed.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("khal")).isEmpty())
            << "khal is one of the test packages (scripts/install-deps)";
        ASSERT_TRUE(grant());
    }

    // Both readings build their lines here, so two lines differ just where the data does. The
    // title comes last because it may itself hold a '|'.
    [[nodiscard]] static QString line(Date start, Date end, const QString& title)
    {
        return start.toIsoString() + u'|' + end.toIsoString() + u'|' + title;
    }

    // The window's occurrences as Kelvoy reads them.
    [[nodiscard]] QSet<QString> kelvoy() const
    {
        QSet<QString> found;
        for (const CalEvent& event : system_->events(windowStart(), windowEnd()))
            found.insert(line(event->start, event->end, event->title));
        return found;
    }

    // The window's occurrences as khal lists them, in a temporary configuration that pins
    // both of its zones to the test's own.
    [[nodiscard]] QSet<QString> khal() const
    {
        QFile config(khalDir_.filePath(QStringLiteral("config")));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        // The date and time formats have to agree with the pattern berlinWall() parses, or khal's
        // times come back invalid.
        config.write("[calendars]\n[[kelvoy]]\npath = " + QFile::encodeName(calendarFolder())
                     + "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                       "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                       "longdatetimeformat = %Y-%m-%d %H:%M\nlocal_timezone = Europe/Berlin\n"
                       "default_timezone = Europe/Berlin\n[sqlite]\npath = "
                     + QFile::encodeName(khalDir_.filePath(QStringLiteral("khal.db"))) + "\n");
        // Closing flushes the buffered text to disk before khal opens the file.
        config.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), khalDir_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), khalDir_.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), khalDir_.path());
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // a locale every machine has
        environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        process.setProcessEnvironment(environment);
        // No event in the test falls on 1 April, so it does not matter whether khal counts the end
        // day in.
        process.start(QStringLiteral("khal"),
                      {QStringLiteral("-c"), config.fileName(), QStringLiteral("list"), QStringLiteral("--day-format"),
                       QString(), QStringLiteral("--format"), QStringLiteral("{start-long}|{end-long}|{title}"),
                       QStringLiteral("2026-03-01"), QStringLiteral("2026-04-01")});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QSet<QString> found;
        // khal repeats an event on every day it touches: the set keeps each once.
        for (const QString& text : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
            // A title with a '|' gives more than three parts, which mid(2) joins again. The empty
            // text after the last line break gives one part and is skipped.
            const QStringList parts = text.split(u'|');
            if (parts.size() < 3)
                continue;
            found.insert(line(berlinWall(parts[0]), berlinWall(parts[1]), parts.mid(2).join(u'|')));
        }
        return found;
    }

    // Takes just the clock fields from the parsed value and builds the date anew in Berlin, so the
    // zone Qt parsed it in does not matter.
    [[nodiscard]] static Date berlinWall(const QString& text)
    {
        const QDateTime wall = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
        return berlin().date(wall.date().year(), wall.date().month(), wall.date().day(), wall.time().hour(),
                             wall.time().minute());
    }

    [[nodiscard]] QString calendarFolder() const { return *system_->store().calendarFolder(calendar().calendarPath); }
    [[nodiscard]] VdirCalendar calendar() const { return *system_->store().calendarForNewEvents(); }
    [[nodiscard]] static Date windowStart() { return berlin().date(2026, 3, 1); }
    [[nodiscard]] static Date windowEnd() { return berlin().date(2026, 4, 1); }

    // Reads the calendar afresh, so index counts the occurrences that still carry this title at
    // the time of the call. A miss records a failure and returns an empty event, as ASSERT cannot
    // be used in a function that returns a value.
    [[nodiscard]] CalEvent titled(const QString& title, int index = 0) const
    {
        int seen = 0;
        for (const CalEvent& event : system_->events(windowStart(), windowEnd())) {
            if (event->title == title && seen++ == index)
                return event;
        }
        ADD_FAILURE() << "no " << title.toStdString();
        return {};
    }

    void addSeries(const QString& title, Date start, double length, RecurrenceRule rule, std::optional<QTimeZone> zone)
    {
        VdirEvent series;
        series.title = title;
        series.startDate = start;
        series.endDate = start + length;
        series.timeZone = std::move(zone);
        series.recurrenceRules = {std::move(rule)};
        series.calendar = calendar();
        system_->store().save(series, CalendarStore::Span::ThisEvent);
    }

    QTemporaryDir khalDir_;
};

// The end holds a last date and a count: {nullopt, 20} stops after 20 occurrences, {date, 0} at
// the date, and {nullopt, 0} does not stop.
RecurrenceRule ruleOf(RecurrenceRule::Frequency frequency, int interval, RecurrenceRule::End end)
{
    RecurrenceRule rule;
    rule.frequency = frequency;
    rule.interval = interval;
    rule.recurrenceEnd = end;
    return rule;
}

TEST_F(KhalComparisonTest, OccurrencesWrittenByKelvoyReadTheSameInKhal)
{
    using Frequency = RecurrenceRule::Frequency;
    system_->add(QStringLiteral("Dentist"), berlin().date(2026, 3, 3, 8, 30), berlin().date(2026, 3, 3, 9, 15),
                QStringLiteral("Main Street 4"));
    addSeries(QStringLiteral("Standup"), berlin().date(2026, 3, 2, 9, 45), 900,
              ruleOf(Frequency::Daily, 1, {std::nullopt, 20}), std::nullopt);
    addSeries(QStringLiteral("New York sync"), berlin().date(2026, 3, 4, 16), 3600,
              ruleOf(Frequency::Weekly, 1, {berlin().date(2026, 3, 26), 0}), QTimeZone("America/New_York"));
    addSeries(QStringLiteral("Payday"), berlin().date(2026, 1, 25, 12), 1800,
              ruleOf(Frequency::Monthly, 1, {std::nullopt, 0}), QTimeZone("Europe/Berlin"));

    // One occurrence moved, one removed, and a series changed from its middle on.
    const CalEvent third = titled(QStringLiteral("Standup"), 2);
    // The new title takes 4 March out of the "Standup" count. Index 5 below is therefore 8 March
    // and, once that is removed, index 8 is 12 March.
    system_->update(third, QStringLiteral("Standup, late"), third->start + 5400, third->end + 5400, false);
    system_->remove(titled(QStringLiteral("Standup"), 5), false);
    const CalEvent tenth = titled(QStringLiteral("Standup"), 8);
    system_->update(tenth, QStringLiteral("Standup, new room"), tenth->start + 900, tenth->end + 1800, true);
    // The syncs fall on 4, 11, 18 and 25 March. Removing from the third on leaves two, on either
    // side of New York's clock change on 8 March: 16:00 and then 15:00 in Berlin.
    system_->remove(titled(QStringLiteral("New York sync"), 2), true);

    const QSet<QString> ours = kelvoy();
    // Without this count, two empty readings would agree. The 19 are the 20 standups less the
    // removed one.
    EXPECT_EQ(ours.size(), 1 + 19 + 2 + 1) << "dentist, the standups, two syncs, one payday";
    const QSet<QString> theirs = khal();
    EXPECT_EQ(QSet(ours).subtract(theirs), QSet<QString>()) << "only Kelvoy shows these";
    EXPECT_EQ(QSet(theirs).subtract(ours), QSet<QString>()) << "only khal shows these";
}

} // namespace

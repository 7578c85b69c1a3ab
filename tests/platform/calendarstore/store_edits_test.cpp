#include "store_fixture.h"

#include "platform/calendarstore/store_error.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

using Span = CalendarStore::Span;

class StoreEditsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store_->requestAccess());
        calendar_ = *store_->defaultCalendarForNewEvents();
    }

    [[nodiscard]] QString folder() const { return root() + "/" + calendar_.calendarIdentifier; }
    [[nodiscard]] QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    [[nodiscard]] std::vector<StoreEvent> march() const
    {
        return store_->events(berlin().date(2026, 3, 1), berlin().date(2026, 4, 1));
    }

    [[nodiscard]] StoreEvent hourAt9(const QString& title) const
    {
        StoreEvent event;
        event.title = title;
        event.startDate = berlin().date(2026, 3, 3, 9);
        event.endDate = event.startDate + 3600;
        event.calendar = calendar_;
        return event;
    }

    StoreCalendar calendar_;
};

TEST_F(StoreEditsTest, ANewEventReadsBackAsItWasWritten)
{
    StoreEvent timed;
    timed.title = "Review";
    timed.startDate = berlin().date(2026, 3, 3, 9, 30);
    timed.endDate = berlin().date(2026, 3, 3, 10, 15);
    timed.location = "Room 4, second floor; east";
    timed.notes = "Bring the numbers\nand the slides";
    timed.url = "https://example.com/review?id=1";
    timed.timeZone = QTimeZone("America/New_York");
    timed.externalIdentifier = "odd/uid with spaces";
    timed.calendar = calendar_;
    StoreEvent day;
    day.title = QString();
    day.isAllDay = true;
    day.startDate = berlin().date(2026, 3, 5);
    day.endDate = berlin().date(2026, 3, 7);
    day.calendar = calendar_;

    store_->save(timed, Span::ThisEvent);
    store_->save(day, Span::ThisEvent);

    const QRegularExpression uuidName("^[0-9A-F-]{36}\\.ics$");
    ASSERT_EQ(files().size(), 2);
    for (const QString& name : files())
        EXPECT_TRUE(uuidName.match(name).hasMatch()) << name.toStdString();
    const auto events = march();
    ASSERT_EQ(events.size(), 2u);
    const auto& readTimed = events[0].startDate == timed.startDate ? events[0] : events[1];
    const auto& readDay = events[0].startDate == timed.startDate ? events[1] : events[0];
    EXPECT_EQ(readTimed, timed);
    EXPECT_EQ(readDay, day);
}

TEST_F(StoreEditsTest, ChangesKeepWhatKelvoyDoesNotEdit)
{
    put(calendar_.calendarIdentifier + "/other.ics", calendarText(
        "BEGIN:VEVENT\nUID:kept\nDTSTART;TZID=Europe/Berlin:20260303T100000\nDURATION:PT1H\nSUMMARY:Old\n"
        "CATEGORIES:Work\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\nDESCRIPTION:x\nEND:VALARM\nEND:VEVENT\n"));
    auto event = march().at(0);
    event.title = "New";
    event.endDate = event.endDate + 1800;
    store_->save(event, Span::ThisEvent);

    QFile file(folder() + "/other.ics");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("CATEGORIES:Work"));
    EXPECT_TRUE(text.contains("BEGIN:VALARM"));
    EXPECT_TRUE(text.contains("SUMMARY:New"));
    const auto again = march();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].endDate - again[0].startDate, 5400.0);
    EXPECT_EQ(files(), QStringList({"other.ics"})) << "no temporary file is left";
}

TEST_F(StoreEditsTest, RemovingTheLastEventOfAFileRemovesTheFile)
{
    StoreEvent event = hourAt9("Gone soon");
    store_->save(event, Span::ThisEvent);
    ASSERT_EQ(files().size(), 1);

    store_->remove(march().at(0), Span::FutureEvents);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(march().empty());
    EXPECT_THROW(store_->remove(event, Span::ThisEvent), CalendarStoreError);
}

TEST_F(StoreEditsTest, AChangeFromTheFirstOccurrenceOnChangesTheWholeSeries)
{
    put(calendar_.calendarIdentifier + "/s.ics", calendarText(
        "BEGIN:VEVENT\nUID:s\nDTSTART;VALUE=DATE:20260302\nSUMMARY:Bins\nRRULE:FREQ=WEEKLY;COUNT=3\n"
        "EXDATE;VALUE=DATE:20260309\nEND:VEVENT\n"));
    auto first = march().at(0);
    first.title = "Recycling";
    first.startDate = berlin().date(2026, 3, 3);
    first.endDate = berlin().date(2026, 3, 4);
    store_->save(first, Span::FutureEvents);

    QStringList seen;
    for (const auto& event : march())
        seen.append(event.title.value_or("") + " " + QString::number(berlin().components(event.startDate).day));
    EXPECT_EQ(seen, QStringList({"Recycling 3", "Recycling 17"})) << "the removed day moves along";
    EXPECT_EQ(files().size(), 1) << "no second series";

    // One day of a day series changed on its own.
    auto third = march().at(1);
    third.title = "Glass";
    store_->save(third, Span::ThisEvent);
    seen.clear();
    for (const auto& event : march())
        seen.append(event.title.value_or(""));
    EXPECT_EQ(seen, QStringList({"Recycling", "Glass"}));

    // Looked up by UID over all dates: the series as written and its changed occurrence.
    const auto items = store_->calendarItems("s");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "Recycling");
    EXPECT_EQ(items[0].startDate, berlin().date(2026, 3, 3));
    EXPECT_EQ(items[1].title, "Glass");
    EXPECT_TRUE(store_->calendarItems("s-other").empty());
}

TEST_F(StoreEditsTest, WritesAndOutsideChangesAreAnnounced)
{
    QSignalSpy changed(store_.get(), &CalendarStore::changed);
    StoreEvent event = hourAt9("Ping");
    store_->save(event, Span::ThisEvent);
    ASSERT_TRUE(changed.wait(2000));

    // Another program rewrites the file in place, keeping its size: the next read sees it.
    const QString path = folder() + "/" + event.eventIdentifier->section('/', -1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray text = file.readAll();
    text.replace("SUMMARY:Ping", "SUMMARY:Pong");
    file.seek(0);
    file.write(text);
    file.close();
    EXPECT_EQ(march().at(0).title, "Pong");

    // A calendar folder that appears is watched as well.
    changed.clear();
    put("local/Second/x.ics", calendarText(""));
    ASSERT_TRUE(changed.wait(2000));
    changed.clear();
    put("local/Second/y.ics", calendarText(""));
    EXPECT_TRUE(changed.wait(2000));
}

} // namespace

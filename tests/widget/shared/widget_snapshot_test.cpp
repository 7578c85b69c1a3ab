/*
 * Writes snapshots to the widget's file and reads them back, looking at the raw JSON in between.
 * The tests share the one path from WidgetSnapshot::filePath(), so each writes its own content
 * before it reads and none relies on what another left there.
 */
#include "widget/shared/widget_snapshot.h"
#include "support/file_modes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Sets the optional values too, so the round trip covers them. The fractions .25 and .5 are exact
// in binary, which lets the dates be compared for equality.
WidgetSnapshot::Item fullItem()
{
    WidgetSnapshot::Item item;
    item.id = "g:me@example.com:abc";
    item.title = "Standup (Zoom)";
    item.start = Date::fromUnix(1'773'043'200.25);
    item.end = item.start + 1800;
    item.service = "Zoom";
    item.isCall = true;
    item.place = "Main Street 1";
    item.leaveBy = item.start - 900.5;
    item.shape = 8;
    item.others = 3;
    item.head = "Standup";
    item.usual = true;
    item.ground = false;
    return item;
}

// Only what an item needs; the optional values stay unset and must be missing from the file.
WidgetSnapshot::Item bareItem()
{
    WidgetSnapshot::Item item;
    item.id = "a:1";
    item.title = "Dentist";
    item.start = Date(800'000'000);
    item.end = Date(800'003'600);
    return item;
}

QJsonObject writtenFile()
{
    // Returns a value, so it cannot use ASSERT. If the file does not open, the result is an empty
    // object and the caller's checks fail.
    QFile file(WidgetSnapshot::filePath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Goes around write() to give load() content that write() would not produce. The file is closed on
// return, so the bytes are there before load() runs.
void writeRaw(const QByteArray& bytes)
{
    QFile file(WidgetSnapshot::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(WidgetSnapshotTest, WritesPrivatelyAndReadsBackWithUnixDates)
{
    WidgetSnapshot snapshot;
    snapshot.written = Date::fromUnix(1'773'000'000.75);
    snapshot.items = {fullItem(), bareItem()};
    snapshot.allDay = QStringList{"Holiday", "Birthday"};
    snapshot.latitude = 52.52;
    snapshot.longitude = 13.405;
    snapshot.write();

    EXPECT_EQ(fileMode(WidgetSnapshot::filePath()), privateFileMode);
    const QJsonObject json = writtenFile();
    // Dates are stored as seconds of Unix time with their fraction.
    EXPECT_EQ(json.value("written").toDouble(), 1'773'000'000.75);
    const QJsonObject first = json.value("items").toArray().at(0).toObject();
    EXPECT_EQ(first.value("start").toDouble(), 1'773'043'200.25);
    EXPECT_EQ(first.value("leaveBy").toDouble(), 1'773'043'200.25 - 900.5);

    const auto read = WidgetSnapshot::load();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->written, snapshot.written);
    EXPECT_EQ(read->items, snapshot.items);
    EXPECT_EQ(read->allDay, snapshot.allDay);
    EXPECT_EQ(read->latitude, 52.52);
    EXPECT_EQ(read->longitude, 13.405);
}

TEST(WidgetSnapshotTest, AbsentValuesLeaveTheirKeysOut)
{
    WidgetSnapshot snapshot;
    snapshot.items = {bareItem()};
    snapshot.write();

    const QJsonObject json = writtenFile();
    // keys() is sorted by name, so the expected lists are in alphabetical order.
    EXPECT_EQ(json.keys(), QStringList({"items", "written"}));
    // Values that are zero or false, such as others and isCall, are still written. Only unset
    // optionals are left out.
    EXPECT_EQ(json.value("items").toArray().at(0).toObject().keys(),
              QStringList({"end", "id", "isCall", "others", "shape", "start", "title"}));

    // Without items the list is written as an empty array, because a reader requires the key.
    WidgetSnapshot empty;
    empty.write();
    EXPECT_EQ(writtenFile().value("items"), QJsonArray());
    EXPECT_FALSE(writtenFile().contains("allDay"));
}

TEST(WidgetSnapshotTest, ReadingIsStrictAboutRequiredKeysAndTypes)
{
    // The inside of an item without braces and without isCall, so that a case can add or omit that
    // key.
    const QByteArray item = R"("id":"a:1","title":"T","start":1.5,"end":2,"shape":1,"others":0)";
    struct Case {
        const char* name;
        QByteArray file;
        bool reads;
    };
    // Unknown keys are ignored and null counts as absent for an optional. A required key that is
    // missing, or a value of the wrong type, makes the whole file unreadable, not just the item:
    // "others" at 0.5 is refused because it must be a whole number.
    const Case cases[] = {
        {"no head, usual or ground", "{\"written\":0,\"items\":[{" + item + ",\"isCall\":false}]}", true},
        {"unknown keys and null optionals", "{\"written\":0,\"x\":1,\"allDay\":null,\"items\":[{" + item
                                                + ",\"isCall\":true,\"place\":null,\"new\":[]}]}", true},
        {"item without isCall", "{\"written\":0,\"items\":[{" + item + "}]}", false},
        {"item without others", R"({"written":0,"items":[{"id":"a","title":"T","start":1,"end":2,"shape":1,"isCall":false}]})", false},
        {"shape as text", R"({"written":0,"items":[{"id":"a","title":"T","start":1,"end":2,"shape":"1","others":0,"isCall":false}]})", false},
        {"others with a fraction", R"({"written":0,"items":[{"id":"a","title":"T","start":1,"end":2,"shape":1,"others":0.5,"isCall":false}]})", false},
        {"no written", R"({"items":[]})", false},
        {"items not a list", R"({"written":0,"items":{}})", false},
        {"all-day titles not texts", R"({"written":0,"items":[],"allDay":[1]})", false},
        {"latitude as text", R"({"written":0,"items":[],"latitude":"52"})", false},
        {"malformed", R"({"written":0,"items":[)", false},
        {"a list", R"([])", false},
    };
    for (const Case& c : cases) {
        writeRaw(c.file);
        EXPECT_EQ(WidgetSnapshot::load().has_value(), c.reads) << c.name;
    }
    // With no file at all, load() gives an empty result, the same as for a malformed one.
    QFile::remove(WidgetSnapshot::filePath());
    EXPECT_FALSE(WidgetSnapshot::load());
}

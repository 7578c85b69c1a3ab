#include "core/cal_event.h"
#include "core/cal_info.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

namespace {

CalEvent plainEvent()
{
    CalEvent event;
    event.id = QStringLiteral("a:X:1");
    event.title = QStringLiteral("Standup");
    event.start = Date(100);
    event.end = Date(1900.5);
    event.source = CalEvent::Source::system;
    event.calendarID = QStringLiteral("a:work");
    event.calendarName = QStringLiteral("Work");
    return event;
}

CalEvent fullEvent()
{
    CalEvent event = plainEvent();
    event.location = QStringLiteral("Room 4");
    event.notes = QStringLiteral("<b>notes</b>");
    event.url = QStringLiteral("https://example.com");
    event.source = CalEvent::Source::google;
    event.account = QStringLiteral("me@example.com");
    event.people = {{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), false, QStringLiteral("accepted")},
                    {std::nullopt, QStringLiteral("me@example.com"), true, std::nullopt}};
    event.organizerSelf = true;
    event.myResponse = QStringLiteral("tentative");
    event.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    event.dialIn = QStringLiteral("+1 555 0100");
    event.webLink = QStringLiteral("https://calendar.google.com/event?eid=1");
    event.iCalUID = QStringLiteral("uid-1");
    event.googleEventID = QStringLiteral("g1");
    event.isReminder = true;
    event.repeats = false;
    return event;
}

QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(CalEventJson, EmptyOptionalsAreLeftOutAndRoundTrip)
{
    const CalEvent event = plainEvent();
    const QJsonObject json = event.toJson();
    for (const char* key : {"location", "notes", "url", "account", "myResponse", "conferenceURL", "dialIn",
                            "webLink", "iCalUID", "googleEventID", "repeats"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    EXPECT_EQ(json.value(QStringLiteral("source")).toString(), QStringLiteral("apple"));
    EXPECT_EQ(json.value(QStringLiteral("end")).toDouble(), 1900.5);

    const QByteArray text = QJsonDocument(json).toJson();
    EXPECT_EQ(CalEvent::fromJson(QJsonDocument::fromJson(text).object()), event);
}

TEST(CalEventJson, FullEventRoundTripsThroughText)
{
    const CalEvent event = fullEvent();
    const QByteArray text = QJsonDocument(CalEvent::toJson({event, plainEvent()})).toJson(QJsonDocument::Compact);
    const auto back = CalEvent::listFromJson(QJsonDocument::fromJson(text).array());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, (QList<CalEvent>{event, plainEvent()}));
}

TEST(CalEventJson, DatesAreSecondsSince2001)
{
    CalEvent event = plainEvent();
    event.start = Date::fromUnix(978307200);
    event.end = Date::fromUnix(978307201);
    const QByteArray text = QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(text.contains("\"start\":0")) << text.constData();
    EXPECT_TRUE(text.contains("\"end\":1")) << text.constData();
}

TEST(CalEventJson, StrictDecodingFailsTheRecord)
{
    const QJsonObject good = fullEvent().toJson();
    struct Case {
        const char* name;
        QString key;
        QJsonValue value; // undefined removes the key
        bool decodes;
    };
    const QList<Case> cases{
        {"missing isReminder", QStringLiteral("isReminder"), QJsonValue::Undefined, false},
        {"missing people", QStringLiteral("people"), QJsonValue::Undefined, false},
        {"missing title", QStringLiteral("title"), QJsonValue::Undefined, false},
        {"null required string", QStringLiteral("id"), QJsonValue::Null, false},
        {"myResponse null", QStringLiteral("myResponse"), QJsonValue::Null, true},
        {"myResponse number", QStringLiteral("myResponse"), 3, false},
        {"location as number", QStringLiteral("location"), 12, false},
        {"repeats as number", QStringLiteral("repeats"), 1, false},
        {"isAllDay as number", QStringLiteral("isAllDay"), 0, false},
        {"start as text", QStringLiteral("start"), QStringLiteral("2024-01-01T00:00:00Z"), false},
        {"unknown source", QStringLiteral("source"), QStringLiteral("exchange"), false},
        {"source case differs", QStringLiteral("source"), QStringLiteral("Google"), false},
        {"people not an array", QStringLiteral("people"), QJsonObject(), false},
        {"person without isSelf", QStringLiteral("people"), QJsonArray{QJsonObject{{"name", "A"}}}, false},
        {"unknown key", QStringLiteral("colour"), QStringLiteral("red"), true},
    };
    for (const Case& c : cases) {
        QJsonObject json = good;
        if (c.value.isUndefined())
            json.remove(c.key);
        else
            json.insert(c.key, c.value);
        EXPECT_EQ(CalEvent::fromJson(json).has_value(), c.decodes) << c.name;
    }
    EXPECT_FALSE(CalEvent::fromJson(QJsonArray{}).has_value());
}

TEST(CalEventJson, OneBadEventFailsTheWholeList)
{
    QJsonObject bad = plainEvent().toJson();
    bad.remove(QStringLiteral("isReminder"));
    EXPECT_FALSE(CalEvent::listFromJson(QJsonArray{plainEvent().toJson(), bad}).has_value());
    EXPECT_FALSE(CalEvent::listFromJson(QJsonObject{}).has_value());
    EXPECT_EQ(CalEvent::listFromJson(QJsonArray{}), QList<CalEvent>{});
}

TEST(CalInfoJson, RoundTripAndShapeRange)
{
    const CalInfo calendar{QStringLiteral("g:team"), QStringLiteral("Team"), QStringLiteral("me@example.com"),
                           CalEvent::Source::google, CalendarShape::hollowSquare};
    const QJsonObject json = calendar.toJson();
    EXPECT_EQ(json.value(QStringLiteral("shape")).toInteger(), 5);
    EXPECT_EQ(CalInfo::fromJson(json), calendar);

    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":9})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":1.5})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple"})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":null,"source":"apple","shape":0})")));
    EXPECT_TRUE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":8})")));
    EXPECT_FALSE(CalInfo::listFromJson(QJsonArray{json, parsed(R"({"id":"a:x"})")}).has_value());
}

TEST(CalEventValue, EqualityAndHashCoverEveryField)
{
    const CalEvent a = fullEvent();
    CalEvent b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    b.repeats = std::nullopt; // absent against false
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));

    b = a;
    b.people[0].response = QStringLiteral("declined");
    EXPECT_NE(a, b);
    EXPECT_EQ(QSet<CalEvent>({a, b, a}).size(), 2);
}

TEST(CalEventValue, OthersLeavesTheUserOut)
{
    CalEvent event = plainEvent();
    event.people = {{QStringLiteral("Me"), std::nullopt, true, std::nullopt}};
    EXPECT_TRUE(event.others().isEmpty());
    event = fullEvent();
    ASSERT_EQ(event.others().size(), 1);
    EXPECT_EQ(event.others().first().name, QStringLiteral("Ann Lee"));
}

TEST(CalEventPerson, FirstName)
{
    struct Case {
        std::optional<QString> name;
        std::optional<QString> email;
        QString first;
    };
    const QList<Case> cases{
        {QStringLiteral("Mary Ann Smith"), QStringLiteral("m@x.com"), QStringLiteral("Mary")},
        {std::nullopt, QStringLiteral("jane.DOE@example.com"), QStringLiteral("Jane.doe")},
        {std::nullopt, QStringLiteral("john smith@example.com"), QStringLiteral("John Smith")},
        {std::nullopt, std::nullopt, QStringLiteral("Someone")},
        {QStringLiteral("   "), QStringLiteral("a@b.c"), QStringLiteral("   ")},
        {QString(), QStringLiteral("a@b.c"), QString()},
        {QStringLiteral("@"), std::nullopt, QString()},
        {QStringLiteral("  Bob  "), std::nullopt, QStringLiteral("Bob")},
    };
    for (const Case& c : cases) {
        const CalEvent::Person person{c.name, c.email, false, std::nullopt};
        EXPECT_EQ(person.first(), c.first) << c.name.value_or("(none)").toStdString();
    }
}

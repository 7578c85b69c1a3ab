/*
 * Checks that events and calendars survive the trip to JSON and back, that malformed records are
 * refused, and that CalEvent behaves as a value. Two builders supply the events, one with its
 * optional fields unset and one with them filled, and the tests change a single field at a time.
 * Events share their fields until edit() is called on one, so equality and hashing must go by
 * content and not by address.
 */
#include "core/cal_event.h"
#include "core/cal_info.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>

namespace {

// The optional fields stay unset, and the end has half a second so that a loss of fractions in the
// JSON would show.
CalEvent plainEvent()
{
    CalEvent::Data event;
    event.id = QStringLiteral("a:X:1");
    event.title = QStringLiteral("Standup");
    event.start = Date(100);
    event.end = Date(1900.5);
    event.source = CalEvent::Source::system;
    event.calendarID = QStringLiteral("a:work");
    event.calendarName = QStringLiteral("Work");
    return CalEvent(std::move(event));
}

// Builds on the plain event, so id, title and times are the same in both.
CalEvent fullEvent()
{
    CalEvent event = plainEvent();
    CalEvent::Data& data = event.edit();
    data.location = QStringLiteral("Room 4");
    data.notes = QStringLiteral("<b>notes</b>");
    data.url = QStringLiteral("https://example.com");
    data.source = CalEvent::Source::google;
    data.account = QStringLiteral("me@example.com");
    // One guest with a name and one entry for the user without a name, so both forms of a person
    // pass through the JSON.
    data.people = {{QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"), false, QStringLiteral("accepted")},
                   {std::nullopt, QStringLiteral("me@example.com"), true, std::nullopt}};
    data.organizerSelf = true;
    data.myResponse = QStringLiteral("tentative");
    data.conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    data.dialIn = QStringLiteral("+1 555 0100");
    data.webLink = QStringLiteral("https://calendar.google.com/event?eid=1");
    data.iCalUID = QStringLiteral("uid-1");
    data.googleEventID = QStringLiteral("g1");
    data.isReminder = true;
    // Set to false on purpose: a stored false must stay distinct from no value at all.
    data.repeats = false;
    return event;
}

// The text must be a valid JSON object. Malformed text gives an empty object, which would then be
// refused for the wrong reason.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(CalEventJson, EmptyOptionalsAreLeftOutAndRoundTrip)
{
    const CalEvent event = plainEvent();
    const QJsonObject json = event.toJson();
    // An unset field has no key at all, not a key with null.
    for (const char* key : {"location", "notes", "url", "account", "myResponse", "conferenceURL", "dialIn",
                            "webLink", "iCalUID", "googleEventID", "repeats"})
        EXPECT_FALSE(json.contains(QLatin1String(key))) << key;
    // The stored word for the system source is "apple", not the name of the enumerator.
    EXPECT_EQ(json.value(QStringLiteral("source")).toString(), QStringLiteral("apple"));
    EXPECT_EQ(json.value(QStringLiteral("end")).toDouble(), 1900.5);

    const QByteArray text = QJsonDocument(json).toJson();
    // Goes through text and not just the object, so the number format is covered too. A failed
    // decode gives an empty optional, which isn't equal to the event.
    EXPECT_EQ(CalEvent::fromJson(QJsonDocument::fromJson(text).object()), event);
}

TEST(CalEventJson, FullEventRoundTripsThroughText)
{
    const CalEvent event = fullEvent();
    const QByteArray text = QJsonDocument(CalEvent::toJson({event, plainEvent()})).toJson(QJsonDocument::Compact);
    const auto back = CalEvent::listFromJson(QJsonDocument::fromJson(text).array());
    ASSERT_TRUE(back.has_value());
    // The list must keep its order, and the plain event must not pick up values from the full one
    // before it.
    EXPECT_EQ(*back, (QList<CalEvent>{event, plainEvent()}));
}

TEST(CalEventJson, DatesAreSecondsSince2001)
{
    CalEvent event = plainEvent();
    // 978307200 is the Unix time of 1 January 2001, 00:00 UTC, so it must be written as 0 and the
    // next second as 1.
    event.edit().start = Date::fromUnix(978307200);
    event.edit().end = Date::fromUnix(978307201);
    // The compact form matters: the indented one puts a blank after the colon and the searches
    // below would miss.
    const QByteArray text = QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(text.contains("\"start\":0")) << text.constData();
    EXPECT_TRUE(text.contains("\"end\":1")) << text.constData();
}

TEST(CalEventJson, StrictDecodingFailsTheRecord)
{
    // Each case starts from this record, which decodes, so a refusal can only come from the one
    // key that was changed.
    const QJsonObject good = fullEvent().toJson();
    struct Case {
        const char* name;
        QString key;
        QJsonValue value; // undefined removes the key
        bool decodes;
    };
    // Types aren't converted: 0 and 1 are no booleans, and a date in text form is no number. Null
    // counts as absent for an optional field such as myResponse but fails a required one such as
    // id. A person is held to the same rules, so one without isSelf fails the whole event. Unknown
    // keys are ignored.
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
    // Lacks one required key and is otherwise good. The good event before it must not be returned
    // alone.
    QJsonObject bad = plainEvent().toJson();
    bad.remove(QStringLiteral("isReminder"));
    EXPECT_FALSE(CalEvent::listFromJson(QJsonArray{plainEvent().toJson(), bad}).has_value());
    EXPECT_FALSE(CalEvent::listFromJson(QJsonObject{}).has_value());
    // An empty array is a valid list with nothing in it, which callers can tell from a failed
    // decode.
    EXPECT_EQ(CalEvent::listFromJson(QJsonArray{}), QList<CalEvent>{});
}

TEST(CalInfoJson, RoundTripAndShapeRange)
{
    const CalInfo calendar{QStringLiteral("g:team"), QStringLiteral("Team"), QStringLiteral("me@example.com"),
                           CalEvent::Source::google, CalendarShape::hollowSquare};
    const QJsonObject json = calendar.toJson();
    // The shape is stored as its number, so renumbering the shapes would change the meaning of
    // saved calendars.
    EXPECT_EQ(json.value(QStringLiteral("shape")).toInteger(), 5);
    EXPECT_EQ(CalInfo::fromJson(json), calendar);

    // Shapes run from 0 to 8: 9 is past the end, 1.5 isn't whole, and a missing shape gets no
    // default. The record with shape 8 further down differs from the first only in that number and
    // decodes.
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":9})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":1.5})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple"})")));
    EXPECT_FALSE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":null,"source":"apple","shape":0})")));
    EXPECT_TRUE(CalInfo::fromJson(parsed(R"({"id":"a:x","name":"N","account":"A","source":"apple","shape":8})")));
    // As with events, one incomplete calendar refuses the list.
    EXPECT_FALSE(CalInfo::listFromJson(QJsonArray{json, parsed(R"({"id":"a:x"})")}).has_value());
}

TEST(CalEventValue, EqualityAndHashCoverEveryField)
{
    const CalEvent a = fullEvent();
    CalEvent b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    b.edit().repeats = std::nullopt; // absent against false
    EXPECT_NE(a, b);
    // Hashes may collide in general; this pair shows that the field takes part in the hash.
    EXPECT_NE(qHash(a), qHash(b));

    b = a;
    // Changes a value inside a list element, so comparing only the number of people or their names
    // would miss it.
    b.edit().people[0].response = QStringLiteral("declined");
    EXPECT_NE(a, b);
    // The repeated event is stored once and the edited one beside it, which needs hash and
    // equality to agree.
    EXPECT_EQ(QSet<CalEvent>({a, b, a}).size(), 2);
}

TEST(CalEventValue, CopiesShareTheirFieldsUntilOneIsEdited)
{
    const CalEvent original = plainEvent();
    CalEvent copy = original;
    // Equal addresses mean shared fields. The copy isn't const, so this also shows that reading
    // through it doesn't detach it.
    EXPECT_EQ(copy.operator->(), original.operator->()) << "reading a copy that may change must not part it";

    // edit() gives the copy fields of its own before the write, and the original keeps its title.
    copy.edit().title = QStringLiteral("Retro");
    EXPECT_NE(copy.operator->(), original.operator->());
    EXPECT_EQ(original->title, QStringLiteral("Standup"));
    EXPECT_EQ(copy->title, QStringLiteral("Retro"));
    EXPECT_EQ(copy->calendarName, original->calendarName);

    CalEvent blank;
    EXPECT_EQ(blank.operator->(), CalEvent().operator->()) << "blank events share one set of fields";
    // Has to detach first. A write into the fields shared by blank events would give each of them
    // the id "b".
    blank.edit().id = QStringLiteral("b");
    EXPECT_EQ(CalEvent()->id, QString());
}

TEST(CalEventValue, EventsBuiltApartCompareByTheirFields)
{
    EXPECT_EQ(plainEvent(), plainEvent());
    // Both temporaries live until the end of the statement, so their addresses can be compared.
    EXPECT_NE(plainEvent().operator->(), plainEvent().operator->());
    EXPECT_EQ(CalEvent(), CalEvent(CalEvent::Data()));
    EXPECT_EQ(qHash(plainEvent()), qHash(plainEvent()));

    CalEvent moved = plainEvent();
    moved.edit().start = Date(101);
    EXPECT_NE(moved, plainEvent());
    CalEvent elsewhere = plainEvent();
    elsewhere.edit().calendarName = QStringLiteral("Home");
    EXPECT_NE(elsewhere, plainEvent());
}

TEST(CalEventValue, OthersLeavesTheUserOut)
{
    CalEvent event = plainEvent();
    // The only person is the user, so there are no others although the list isn't empty.
    event.edit().people = {{QStringLiteral("Me"), std::nullopt, true, std::nullopt}};
    EXPECT_TRUE(event.others().isEmpty());
    event = fullEvent();
    // Must hold before first() is called, since that needs a list with an element.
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
    // A name that is present wins over the address even when it is blank or empty. Its first word
    // is taken, except that a name of only blanks comes back as it is. From an address the part
    // before "@" is used with each word capitalised, and only a blank parts words: "jane.DOE"
    // becomes "Jane.doe". With neither, the answer is "Someone".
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

// The gallery's hostile sample day: long titles, places and names, fifteen attendees, an
// unanswered invitation and calls in two services.
#include "devmodes/gallery/gallery.h"

#include "devmodes/checks/sample_event.h"

namespace {

const QString meeting = QStringLiteral("https://meet.google.com/abc-defg-hij");
const QString call = QStringLiteral("https://zoom.us/j/123456789");
const QString review = QStringLiteral("Quarterly business review with the leadership team and partners");
const QString moscone = QStringLiteral("Moscone Center West, 800 Howard Street, San Francisco, CA 94103");

// The long attendee, numbered attendees 1 to `numbered`, then the user with `answer`.
QList<CalEvent::Person> attendees(int numbered, const QString& answer)
{
    // The list is always two longer than `numbered`: 13 gives the fifteen attendees of q1, and 0
    // would still give the long name and the user.
    const QString accepted = QStringLiteral("accepted");
    QList<CalEvent::Person> people{{QStringLiteral("Maximiliana Octavia Vandersteen-Hollis"), std::nullopt, false, accepted}};
    for (int n = 1; n <= numbered; ++n)
        people.append({QStringLiteral("Person %1").arg(n), std::nullopt, false, accepted});
    people.append({QStringLiteral("Me"), Gallery::account, true, answer});
    return people;
}

CalEvent sample(int number, const QString& title, Date start, Date end, const QString& cal)
{
    // Any calendar id but "work" gets the family name, while the account stays the user's for
    // both. The number becomes the id, such as "q4", by which the widget pictures find the event
    // that has a time to leave.
    const QString name = cal == QLatin1String("work") ? Gallery::account : QStringLiteral("Family and friends shared");
    CalEvent event = sampleEvent(QStringLiteral("q%1").arg(number), title, start, end, cal, name);
    event.edit().account = Gallery::account;
    return event;
}

// With its attendees and the user's answer.
CalEvent invited(CalEvent event, int numbered, const QString& answer)
{
    // The answer goes into the user's attendee entry and into the event's own response. The two
    // have to agree, since the gallery picks its action by the response alone.
    event.edit().people = attendees(numbered, answer);
    event.edit().myResponse = answer;
    return event;
}

CalEvent withCall(CalEvent event, const QString& link)
{
    // The link is stored twice because it is read in two places: the widget items tell a call by
    // the conference field alone. Event in, event out lets this wrap the other helpers.
    event.edit().url = link;
    event.edit().conferenceURL = link;
    return event;
}

} // namespace

QList<CalEvent> Gallery::sampleEvents() const
{
    const QString work = QStringLiteral("work");
    const QString accepted = QStringLiteral("accepted");
    // Runs from 9:30 to 10:30 and so is under way at 10:07. It has a call and a place at once,
    // which tests that the call comes first.
    CalEvent q1 = withCall(invited(sample(1, review, at(0, 9, 30), at(0, 10, 30), work), 13, accepted), meeting);
    q1.edit().location = moscone;
    CalEvent q3 = sample(3, QStringLiteral("Dentist appointment for Rosalinde"), at(0, 13, 0), at(0, 14, 0),
                         QStringLiteral("family"));
    q3.edit().location = QStringLiteral("41 Quillow Ave, San Jose, CA 95112");
    CalEvent q4 = sample(4, QStringLiteral("Pick up the dry cleaning on the way home from the office"),
                         at(0, 17, 0), at(0, 17, 30), work);
    // A place without a call, so this event can stand for one to travel to.
    q4.edit().location = moscone;
    // The screens pick events by position: the first four are today's, the fifth is the first of
    // tomorrow. A new event in between would shift the panel, the trip lists and the islands.
    return {
        q1,
        invited(sample(2, QStringLiteral("Design critique: onboarding, settings and the new week view"), at(0, 11, 0),
                       at(0, 12, 0), work),
                2, QStringLiteral("needsAction")),
        q3,
        q4,
        withCall(invited(sample(5, review, at(1, 9, 0), at(1, 10, 0), work), 5, accepted), call),
        sample(6, QStringLiteral("Lunch"), at(1, 12, 0), at(1, 13, 0), work),
    };
}

#pragma once

#include "store_fixture.h"

#include "sources/signed_in_google.h"

#include "sources/system_calendar.h"
#include "sources/google_oauth.h"
#include "sources/google_session.h"

#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>

// A store whose system calendar is a real calendar folder in a temporary directory, and whose
// Google accounts are real request clients talking HTTP to a fake Google on 127.0.0.1.
class EditFixture : public StoreFixture {
protected:
    QTemporaryDir calendarsDir;
    SignedInGoogle world{defaults};
    FakeGoogle& google = world.google;
    QNetworkAccessManager network;
    std::unique_ptr<GoogleOAuth> oauth;
    std::unique_ptr<SystemCalendar> system;

    void SetUp() override
    {
        StoreFixture::SetUp();
        defaults.setValue(QStringLiteral("calendarRoot"), root());
        system = std::make_unique<SystemCalendar>(defaults);
        ASSERT_TRUE(QCoro::waitFor(system->requestAccess())); // one local calendar, "Calendar"
        sources.system = system.get();
        oauth = std::make_unique<GoogleOAuth>(world.accounts, defaults, network, [](const QUrl&) {},
                                              [this] { return clock; });
        sources.oauth = oauth.get();
    }
    // The store goes first: its reads still running use the calendar folder and accounts above.
    void TearDown() override { store.reset(); }

    [[nodiscard]] QString root() const { return calendarsDir.filePath(QStringLiteral("calendars")); }

    // Stores Google accounts, in this order, with tokens the fake Google takes.
    void signIn(const QStringList& addresses)
    {
        for (const QString& address : addresses)
            sources.addAccount(address)->tokens = GoogleTokens{google.accessToken, google.refreshToken,
                                                               clock + 3000, address};
    }

    // An .ics file in the local calendar holding the given VEVENT lines.
    void put(const QString& name, const QByteArray& lines) const
    {
        QFile file(root() + QStringLiteral("/local/Calendar/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//Test//EN\nBEGIN:VEVENT\n" + lines
                   + "END:VEVENT\nEND:VCALENDAR\n");
    }

    // "Sync" on Thursday 12 March, 10:00 to 11:00: someone else's meeting with the user as a guest.
    void putSomeoneElsesMeeting()
    {
        put("sync.ics", "UID:sync-1\nSUMMARY:Sync\nDTSTART;TZID=Europe/Berlin:" + stamp(12, 10)
                            + "\nDTEND;TZID=Europe/Berlin:" + stamp(12, 11)
                            + "\nORGANIZER:mailto:boss@example.com\nATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\n"
                              "ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\n");
        defaults.setStringList(QStringLiteral("ownAddresses"), {QStringLiteral("me@example.com")});
        system = std::make_unique<SystemCalendar>(defaults);
        sources.system = system.get();
    }

    // A Berlin wall time in March 2026 in iCalendar form.
    static QByteArray stamp(int day, int hour, int minute = 0)
    {
        return QString::asprintf("202603%02dT%02d%02d00", day, hour, minute).toLatin1();
    }

    // Everything ready: the store made and a first pass run.
    Store& ready()
    {
        make();
        pass();
        return *store;
    }

    [[nodiscard]] CalEvent stored(const QString& title) const
    {
        for (const CalEvent& e : store->events()) {
            if (e->title == title)
                return e;
        }
        ADD_FAILURE() << "no event " << title.toStdString();
        return {};
    }

    [[nodiscard]] QList<Date> startsOf(const QString& title) const
    {
        QList<Date> starts;
        for (const CalEvent& e : store->events()) {
            if (e->title == title)
                starts.append(e->start);
        }
        return starts;
    }

    // An event of a Google account as Google lists it: its event id is Google's own.
    static CalEvent fromGoogle(const QString& eventID, const QString& title, Date start, const QString& calendar,
                               const QString& account)
    {
        CalEvent e = googleEvent("g:" + account + ":" + eventID, title, start, calendar, account);
        e.edit().googleEventID = eventID;
        return e;
    }

    static QJsonObject bodyOf(const FakeGoogle::Request& request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
};

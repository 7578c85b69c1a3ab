/*
 * Drives the calendars settings page by clicking its widgets and checks the texts, the store and
 * the saved defaults that result. A test lays out calendar folders or sets up the Google side
 * first, then builds the page over the fixture's store, connections and defaults, shows it, and
 * looks widgets up by text or accessible name. What a click starts may end later, so most results
 * are awaited with waitFor, while what must change within the click itself is checked straight
 * after it. Pages built in one test share the same store and defaults, which is how one page can
 * prove what another saved.
 */
#include "live_fixture.h"

#include "settings/calendars_page.h"
#include "ui/window_palette.h"
#include "support/artifacts.h"
#include "support/contrast.h"
#include "ui/colors.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace {

class CalendarsPageTest : public LiveFixture {
protected:
    // Builds a page without showing it. The lookups below skip invisible widgets, so a test calls
    // show() before using them. The fixed size and the filled background in the palette's colours
    // give the kept pictures the same frame from run to run.
    std::unique_ptr<CalendarsPage> page(const Palette& pal = Palette::day)
    {
        auto made = std::make_unique<CalendarsPage>(*store, connections, defaults, pal);
        made->resize(580, 560);
        made->setPalette(windowPalette(pal));
        made->setAutoFillBackground(true);
        return made;
    }

    // A calendar folder `account/calendar` with one event per start, or none.
    void put(const QString& account, const QString& calendar, const QList<Date>& starts = {}) const
    {
        // The two folder levels under root() are the account and the calendar; put("work", "Zeta")
        // fills root()/work/Zeta. The names go into the path as they are, so they must be valid
        // folder names.
        const QString path = root() + QLatin1Char('/') + account + QLatin1Char('/') + calendar;
        QDir().mkpath(path);
        PrivateFiles::write(path + QStringLiteral("/displayname"), calendar.toUtf8());
        // Numbers the events from 1 within a call, so Zeta's three starts become Zeta1, Zeta2 and
        // Zeta3, each with a file of its own. A second call for the same calendar would begin at 1
        // again and reuse those names.
        int n = 0;
        for (Date start : starts) {
            // The trailing Z in the stamp means UTC, hence the conversion first; without it a
            // local time would be written as if it were UTC and the event would shift by the
            // zone's offset.
            const QString stamp = start.toQDateTime().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            const QString uid = calendar + QString::number(++n);
            // The uid serves as file name, UID and summary alike, and %2 fills both DTSTART and
            // DTEND, so these events have no length.
            PrivateFiles::write(path + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                                QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Test//EN\nBEGIN:VEVENT\nUID:%1\n"
                                               "DTSTAMP:20260301T000000Z\nDTSTART:%2\nDTEND:%2\nSUMMARY:%1\n"
                                               "END:VEVENT\nEND:VCALENDAR\n")
                                    .arg(uid, stamp)
                                    .toUtf8());
        }
    }

    // The condition can't come true, so the wait runs to its limit of 100. It is for moments with
    // no single result to wait for, such as before a picture.
    void settle() { waitFor([] { return false; }, 100); }

    // Returns the first visible match or null, and the tests use null as proof that a button is
    // absent. The text must match exactly, so "Add a Google account" does not find "Add another
    // Google account".
    static PillButton* button(QWidget& view, const QString& text)
    {
        for (PillButton* found : view.findChildren<PillButton*>()) {
            if (found->text() == text && found->isVisible())
                return found;
        }
        return nullptr;
    }
    static QLabel* label(QWidget& view, const QString& text)
    {
        for (QLabel* found : view.findChildren<QLabel*>()) {
            if (found->text() == text && found->isVisible())
                return found;
        }
        return nullptr;
    }
    // Goes by the accessible name, which is the calendar's or group's name, and not by the box's
    // text.
    static QCheckBox* box(QWidget& view, const QString& name)
    {
        for (QCheckBox* found : view.findChildren<QCheckBox*>()) {
            if (found->accessibleName() == name && found->isVisible())
                return found;
        }
        return nullptr;
    }
    // Each account can carry a button of the same name, so this yields the first in child order.
    // In the folding test that is the one of "work".
    static PlainButton* plain(QWidget& view, const QString& name)
    {
        for (PlainButton* found : view.findChildren<PlainButton*>()) {
            if (found->accessibleName() == name && found->isVisible())
                return found;
        }
        return nullptr;
    }
};

// A path under the home folder is shortened to ~, others are shown whole. A folder that is still
// missing gets the same text as a readable one, since access can still make it; the three denied
// rows each give their own reason.
TEST(CalendarConnections, TheFolderRowSaysWhereKelvoyReadsOrWhyItCannot)
{
    using Access = StoreSources::SystemAccess;
    using Problem = CalendarStore::AccessProblem;
    const QString home = QDir::homePath();
    const struct {
        const char* name;
        CalendarConnections::Folder folder;
        QString explanation;
    } rows[] = {
        {"not made yet", {Access::notDetermined, home + "/cal", Problem::Missing},
         "Google, Nextcloud and any CalDAV account synced into ~/cal."},
        {"read", {Access::full, "/srv/cal", Problem::None}, "Google, Nextcloud and any CalDAV account synced into /srv/cal."},
        {"unreadable", {Access::denied, home + "/cal", Problem::Unreadable}, "~/cal can't be read by Kelvoy."},
        {"a file", {Access::denied, "/srv/cal", Problem::NotAFolder}, "/srv/cal is not a folder."},
        {"a system folder", {Access::denied, "/proc", Problem::SystemFolder}, "/proc is outside your files."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CalendarConnections::explanation(row.folder), row.explanation);
    }
}

TEST_F(CalendarsPageTest, AllowingAccessMakesTheFolderAndListsItsCalendar)
{
    // Nothing has been put under root() yet, so the page starts in its empty state.
    auto shown = page();
    shown->show();
    EXPECT_NE(label(*shown, "Nothing here yet. Allow access to the calendar folder or add a Google account."), nullptr);
    EXPECT_NE(button(*shown, "Add a Google account"), nullptr);
    keepPicture(*shown, "settings", "calendars-first-day");
    button(*shown, "Allow access")->click();
    // Both conditions have to hold in the same poll, because the checks after it look at the
    // status and the calendar row without waiting again.
    ASSERT_TRUE(waitFor([&] { return label(*shown, "Allowed") != nullptr && box(*shown, "Calendar") != nullptr; }));
    EXPECT_TRUE(QFileInfo(root() + "/local/Calendar").isDir());
    EXPECT_NE(label(*shown, "Nothing this month"), nullptr);
    EXPECT_NE(label(*shown, "1 of 1 shown"), nullptr);
    EXPECT_EQ(button(*shown, "Allow access"), nullptr);
    // Allowing access made the folder itself, so there was no need to show the user a place to
    // grant it.
    EXPECT_EQ(accessPlacesShown, 0);
}

TEST_F(CalendarsPageTest, AFolderKelvoyCannotReadIsExplainedAndShownFromAbove)
{
    // Puts an empty plain file where the folder should be. The temporary QFile closes at the end
    // of the statement and leaves the file behind, so the page meets a path that exists but is not
    // a folder.
    ASSERT_TRUE(QFile(root()).open(QIODevice::WriteOnly));
    auto shown = page(Palette::night);
    shown->show();
    const QString plainFile = root() + " is not a folder.";
    EXPECT_NE(label(*shown, plainFile), nullptr);
    button(*shown, "Show Folder")->click();
    ASSERT_TRUE(waitFor([&] { return accessPlacesShown == 1; }));
}

TEST_F(CalendarsPageTest, ChoosingAnotherFolderReadsItsCalendars)
{
    const QString other = folder.filePath("synced");
    QDir().mkpath(other + "/work/Team");
    PrivateFiles::write(other + "/work/Team/displayname", "Team");
    auto shown = page();
    shown->show();
    // The click has to return with the dialog still open, as the dialog is looked up among the
    // page's children right after it.
    button(*shown, "Choose folder…")->click();
    auto* dialog = shown->findChild<QFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Emitting the signal stands for the user's pick, so the test does not depend on how the
    // dialog lists files. The page must act on the path carried by the signal, not on the dialog's
    // own selection.
    Q_EMIT dialog->fileSelected(other);
    dialog->close();
    ASSERT_TRUE(waitFor([&] { return box(*shown, "Team") != nullptr; }));
    EXPECT_EQ(defaults.string("calendarRoot"), other);
    EXPECT_NE(label(*shown, "Allowed"), nullptr);
    EXPECT_NE(label(*shown, "Google, Nextcloud and any CalDAV account synced into " + other + "."), nullptr);
}

TEST_F(CalendarsPageTest, GroupsShowAndHideTheirCalendarsAndStayFolded)
{
    const Date soon = clock + 3600;
    // The counts 3, 1 and 0 run against the alphabet for Zeta and Alpha, so an order by name would
    // not pass for one by number of events.
    put("work", "Zeta", {soon, soon + 7200, soon + 9000});
    put("work", "Alpha", {soon});
    put("work", "Beta");
    put("home", "Family", {soon});
    put("home", "US Holidays", {soon, soon + 100, soon + 200, soon + 300, soon + 400});
    store->setSystemAccess(true);
    // Blocks until the store has read the folders, so the page is built over a complete list.
    QCoro::waitFor(store->refresh());
    auto shown = page();
    shown->show();
    settle();
    keepPicture(*shown, "settings", "calendars-day");
    auto night = page(Palette::night);
    night->show();
    settle();
    keepPicture(*night, "settings", "calendars-night");
    // The night page listens to the same store; dropping it leaves a single page to react to the
    // clicks below.
    night.reset();

    QStringList order;
    for (QCheckBox* found : shown->findChildren<QCheckBox*>())
        order.append(found->accessibleName());
    // Zeta with three events comes before Alpha with one and Beta with none. US Holidays has the
    // most, five, yet stands last under its own heading. The extra parentheses keep the macro from
    // splitting the list at its commas.
    EXPECT_EQ(order, (QStringList {"work", "Zeta", "Alpha", "Beta", "home", "Family", "Holidays, birthdays and copies",
                                   "US Holidays"}));
    EXPECT_NE(label(*shown, "Shown only as all-day items, never as the next event."), nullptr);

    // Family is the only calendar counted for "home", as US Holidays belongs to the other group;
    // hiding it gives 0 of 1 and clears the group's box completely.
    box(*shown, "Family")->click();
    ASSERT_TRUE(waitFor([&] { return label(*shown, "0 of 1 shown") != nullptr; }));
    EXPECT_EQ(box(*shown, "home")->checkState(), Qt::Unchecked);
    box(*shown, "Zeta")->click();
    ASSERT_TRUE(waitFor([&] { return label(*shown, "2 of 3 shown") != nullptr; }));
    EXPECT_EQ(box(*shown, "work")->checkState(), Qt::PartiallyChecked);
    // A click on a partly ticked group shows all of its calendars instead of hiding the rest.
    box(*shown, "work")->click();
    ASSERT_TRUE(waitFor([&] { return label(*shown, "3 of 3 shown") != nullptr; }));
    // Family is the one left hidden: ticking "work" brought back Zeta but did not reach into the
    // other account.
    EXPECT_EQ(store->hidden().size(), 1);

    plain(*shown, "Hide its calendars")->click();
    ASSERT_TRUE(waitFor([&] { return box(*shown, "Zeta") == nullptr; }));
    EXPECT_EQ(defaults.stringList("collapsedAccounts"), QStringList {"work"});
    // A second page over the same defaults has to start folded, which shows that the state comes
    // from the saved list and not from the first page.
    auto again = page();
    again->show();
    EXPECT_EQ(box(*again, "Zeta"), nullptr);
    EXPECT_NE(plain(*again, "Show its calendars"), nullptr);
}

TEST_F(CalendarsPageTest, EverySwatchShowsOnTheNightPaper)
{
    // One calendar in the "Default" ink, one handed out a colour, one with no events (a dot).
    const Date soon = clock + 3600;
    put("work", "Busy", {soon, soon + 7200});
    put("work", "Quiet", {soon});
    put("work", "Empty");
    store->setSystemAccess(true);
    QCoro::waitFor(store->refresh());
    // The id is "a:" followed by the path below root(), account/calendar, as put() laid it out.
    store->setShape("a:work/Busy", CalendarShape::plain);
    auto night = page(Palette::night);
    night->show();
    settle();
    // Counting the swatches keeps the test from passing when the name prefix matches nothing and
    // the loop checks no colour at all.
    int faces = 0;
    for (QToolButton* face : night->findChildren<QToolButton*>()) {
        if (!face->accessibleName().startsWith(QStringLiteral("Title color for ")))
            continue;
        SCOPED_TRACE(face->accessibleName().toStdString());
        ++faces;
        // Drawn at twice the size for sharper pixels: an image 24 pixels wide is sampled at 12,
        // well inside the shape and away from its blended edges.
        const QImage drawn = face->icon().pixmap(QSize(12, 12), 2).toImage();
        const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
        EXPECT_GE(contrast(middle, qColor(Palette::night.paper)), 3);
    }
    EXPECT_EQ(faces, 3);
    keepPicture(*night, "settings", "calendars-swatches-night");
}

TEST_F(CalendarsPageTest, AddingSigningInAgainAndRemovingAGoogleAccount)
{
    auto shown = page();
    shown->show();
    button(*shown, "Add a Google account")->click();
    // The page must count as connecting as soon as the click returns, with its button disabled, so
    // that a second click can't start another sign-in.
    EXPECT_TRUE(shown->connecting());
    EXPECT_NE(button(*shown, "Show Calendar Folder"), nullptr);
    EXPECT_FALSE(button(*shown, "Waiting for Google in your browser…")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return label(*shown, "Connected ada@example.com.") != nullptr; }, 10000));
    EXPECT_EQ(store->googleAccounts(), QStringList {"ada@example.com"});
    EXPECT_NE(button(*shown, "Add another Google account"), nullptr);

    store->setNeedsSignIn({"ada@example.com"});
    ASSERT_TRUE(waitFor([&] { return button(*shown, "Sign in again") != nullptr; }));
    EXPECT_NE(label(*shown, "Google stopped accepting this sign-in. Its events are from the last time it worked."),
              nullptr);
    keepPicture(*shown, "settings", "calendars-google-day");
    button(*shown, "Sign in again")->click();
    // Both parts are needed: the button could be gone while the sign-in is still running, and the
    // store is checked right afterwards.
    ASSERT_TRUE(waitFor([&] { return !shown->connecting() && button(*shown, "Sign in again") == nullptr; }, 10000));
    EXPECT_TRUE(store->needsSignIn().isEmpty());
    // Renewing an account that is already listed does not announce it as newly connected.
    EXPECT_EQ(label(*shown, "Connected ada@example.com."), nullptr);

    // Opens the question, presses the option whose text equals `choice` and lets the page act on
    // it. A failed ASSERT in here leaves only the lambda, not the test.
    const auto answer = [&](const QString& choice) {
        button(*shown, "Remove")->click();
        auto* box = shown->findChild<QMessageBox*>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Remove ada@example.com?");
        // The loop goes on reading the other options after the click, so the box and its buttons
        // have to outlive the click.
        for (QAbstractButton* option : box->buttons()) {
            if (option->text() == choice)
                option->click();
        }
        // Gives the answered box time to go away; otherwise the next call's findChild could return
        // the old box instead of the new one.
        settle();
    };
    answer("Keep");
    EXPECT_EQ(store->googleAccounts(), QStringList {"ada@example.com"});
    answer("Remove");
    // The account has to disappear from the store and, as the next line checks, from the stored
    // accounts too.
    ASSERT_TRUE(waitFor([&] { return store->googleAccounts().isEmpty(); }));
    EXPECT_TRUE(accounts.emails().isEmpty());
}

TEST_F(CalendarsPageTest, AFailedSignInSaysWhyAndOffersTheCalendarFolder)
{
    // Makes the consent step answer with OAuth's code for a refusal, so the sign-in ends without
    // an account.
    google.consentError = "access_denied";
    auto shown = page();
    shown->show();
    button(*shown, "Add a Google account")->click();
    const QString refused = "Google didn't finish the sign-in. You can sync your Google calendar into your calendar "
                            "folder instead.";
    ASSERT_TRUE(waitFor([&] { return label(*shown, refused) != nullptr; }, 10000));
    EXPECT_NE(button(*shown, "Show Calendar Folder"), nullptr);
    EXPECT_TRUE(button(*shown, "Add a Google account")->isEnabled());
    keepPicture(*shown, "settings", "calendars-refused-night");
    google.consentError.clear();
    button(*shown, "Add a Google account")->click();
    // The old message has to go with the click itself, before the new attempt has an outcome,
    // hence no wait here.
    EXPECT_EQ(label(*shown, refused), nullptr);
    // Lets the second attempt end while the page still exists.
    ASSERT_TRUE(waitFor([&] { return !shown->connecting(); }, 10000));
}

} // namespace

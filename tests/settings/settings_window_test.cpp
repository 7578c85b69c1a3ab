/*
 * Runs the settings window as a whole, over the fixture's store and settings. Each window test
 * builds a window from parts(), presents it and moves through the pages by clicking the rail, then
 * looks at the stored page, the geometry or the fields. The checks on geometry need a window that
 * is exposed and laid out, so they wait for that first. The first test needs no window and covers
 * the names under which pages are stored.
 */
#include "page_fixture.h"

#include "platform/updater/updater.h"
#include "platform/keychain/memory_keychain.h"
#include "settings/calendar_connections.h"
#include "settings/settings_window.h"
#include "sources/google_accounts.h"
#include "sources/google_oauth.h"
#include "settings/week_settings_page.h"
#include "shell/login_item.h"
#include "support/artifacts.h"
#include "support/drawn_texts.h"
#include "ui/window_frame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

class Settings : public PageFixture {
protected:
    // Comes before the updater and the sign-in, which are both constructed with it.
    QNetworkAccessManager network;
    Updater updater{true, defaults, network, "1.2", [](const QString&) {}};
    LoginItem loginItem{dir.filePath("autostart/kelvoy.desktop"), "/usr/bin/kelvoy"};

    MemoryKeychain keychain;
    GoogleAccounts accounts{keychain};
    GoogleOAuth oauth{accounts, defaults, network, [](const QUrl&) {}};
    // Filled by parts(). As the last data member it is destroyed first, while the store, accounts
    // and sign-in it was built on still exist.
    std::unique_ptr<CalendarConnections> connections;

    // Each call replaces the connections made by the call before, so use one window at a time: the
    // loop over frames below ends a window's scope before it asks for parts again.
    SettingsView::Parts parts()
    {
        // The last part is the request for calendar access; here it is a coroutine that ends at
        // once, so no test asks for anything.
        connections = std::make_unique<CalendarConnections>(CalendarConnections::Parts {
            *store, sources, accounts, oauth, defaults, []() -> QCoro::Task<> { co_return; }});
        return {*store, travel, location, defaults, hub, updater, loginItem, *connections};
    }

    // A page may hold a button with the same name, so the height of 28 picks out the rail's item.
    // The height is set by the layout, which is why the tests present the window before they call
    // this.
    static QAbstractButton* railItem(QWidget& view, const QString& title)
    {
        for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == title && button->height() == 28)
                return button;
        }
        return nullptr;
    }

    // These are the titles shown, not the stored values: "Alerts" is stored as headsUp and "Tray
    // and task bar" as menuBar.
    static constexpr const char* railTitles[] = {"Calendars", "Week", "Alerts", "Tray and task bar", "Keys", "About"};

    // The scroll area that holds the page shown beside the rail.
    static QScrollArea* shownPage(QWidget& window)
    {
        // Searching direct children leaves out any scroll area nested inside a page. Ask again
        // after each click on the rail, as the page shown has changed.
        return window.findChild<SettingsView*>()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

TEST_F(Settings, PagesHaveTheirStoredRawValues)
{
    // Reading is exact: "Calendars" fails for its capital, and "alerts" fails because it is the
    // title's word and not the stored one.
    const struct {
        const char* raw;
        std::optional<SettingsPage> page;
    } rows[] = {
        {"calendars", SettingsPage::calendars}, {"week", SettingsPage::week},   {"headsUp", SettingsPage::headsUp},
        {"menuBar", SettingsPage::menuBar},     {"keys", SettingsPage::keys},   {"about", SettingsPage::about},
        {"Calendars", std::nullopt},            {"", std::nullopt},             {"alerts", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(SettingsPages::fromRaw(row.raw), row.page);
        if (row.page) {
            EXPECT_EQ(SettingsPages::rawValue(*row.page), row.raw);
        }
    }
}

TEST_F(Settings, OpensOnTheStoredPageEveryTimeItIsShown)
{
    const struct {
        const char* name;
        std::optional<QString> stored;
        SettingsPage page;
    } rows[] = {
        {"absent", std::nullopt, SettingsPage::calendars},
        {"wrong case", "Calendars", SettingsPage::calendars},
        {"about", "about", SettingsPage::about},
        {"week", "week", SettingsPage::week},
    };
    // One window serves all rows, so the stored page has to be read at each present() and not just
    // when the window is built.
    SettingsWindow window(parts());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.stored)
            defaults.setValue("settingsPage", *row.stored);
        else
            defaults.remove("settingsPage");
        window.present();
        EXPECT_EQ(window.view().page(), row.page);
    }
    // The last row left the window on the week page, so that page must exist by now.
    EXPECT_NE(window.findChild<WeekSettingsPage*>(), nullptr);
    EXPECT_GE(window.minimumWidth(), 660);
    window.hide();
}

TEST_F(Settings, TheRailStoresTheChosenPageAndClosingOnlyHides)
{
    SettingsWindow window(parts());
    int closes = 0;
    window.onClose = [&] { ++closes; };
    window.present();
    QCoreApplication::processEvents();
    keepPicture(window, "settings", "window-calendars");
    railItem(window, "Tray and task bar")->click();
    EXPECT_EQ(defaults.string("settingsPage"), "menuBar");
    railItem(window, "Alerts")->click();
    EXPECT_EQ(defaults.string("settingsPage"), "headsUp");
    railItem(window, "Week")->click();
    QCoreApplication::processEvents();
    keepPicture(window, "settings", "window-week");
    // The window lives on the stack, so closing it must hide it and not delete it.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(closes, 1);
    // Closing leaves the window's frame stored as an array, under the name that the next test
    // passes to WindowFrame::save.
    EXPECT_TRUE(defaults.value("KelvoySettings").isArray());
    EXPECT_TRUE(posted.isEmpty());
}

// Run on screens of their own too: small ones, and scaled ones (see the build's screen tests).
TEST_F(Settings, TheWindowAndItsFrameFitItsScreen)
{
    // The available area leaves out panels and docks, so a frame that fits it is not covered by
    // them.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        // A kept frame from 200,100 with 900 x 700 reaches to 1100 across and 800 down. On a
        // screen of 1024 x 768 it must therefore be moved or shrunk.
        std::optional<QRect> kept;
    } rows[] = {
        {"first frame", std::nullopt},
        {"kept on a larger screen, partly off this one", QRect(200, 100, 900, 700)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Saved before the window is built, so it stands for a frame left by an earlier run.
        if (row.kept)
            WindowFrame::save(defaults, "KelvoySettings", *row.kept);
        SettingsWindow window(parts());
        window.present();
        // Before the window is exposed, the frame may still lack the borders the window manager
        // adds.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << ',' << frame.y() << ' ' << frame.width() << 'x'
                                          << frame.height() << " on " << area.width() << 'x' << area.height();
        // Fitting may take height away but not add any: 700 is the limit for the kept frame, 560
        // for a first one.
        EXPECT_LE(window.height(), row.kept ? row.kept->height() : 560);
        // expandedTo takes the larger value on each side. For an area of 800 x 600, a minimum of
        // 660 x 500 changes nothing, while 660 x 700 gives 800 x 700 and fails.
        EXPECT_EQ(area.size().expandedTo(window.minimumSize()), area.size()) << "the minimum fits the screen";
        if (!row.kept)
            keepPicture(window, "settings", QStringLiteral("window-on-%1x%2").arg(area.width()).arg(area.height()));
        window.hide();
    }
}

// Run on screens of their own too: every page starts 32 points clear of the rail and cuts no
// text at its edges, and its last line, like the rail's last item, can be brought into the
// window, a page taller than the window scrolling to it and no other page scrolling.
TEST_F(Settings, EveryPageEndsInViewInAWindowThatMustFitItsScreen)
{
    SettingsWindow window(parts());
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* title : railTitles) {
        SCOPED_TRACE(title);
        QAbstractButton* item = railItem(window, QString::fromLatin1(title));
        ASSERT_TRUE(item);
        EXPECT_TRUE(window.rect().contains(QRect(item->mapTo(&window, QPoint()), item->size())))
            << "the rail's item shows";
        item->click();
        // Turns the event loop so that the new page is laid out before it is measured.
        QTest::qWait(50);
        auto* scroll = shownPage(window);
        ASSERT_TRUE(scroll);
        QLabel* lowest = nullptr;
        for (QLabel* label : scroll->widget()->findChildren<QLabel*>()) {
            // Labels hidden on purpose, such as a message about a failure, have no place on the
            // page yet and would spoil the search for the lowest one.
            if (!label->isVisibleTo(&window))
                continue;
            EXPECT_GE(label->mapTo(scroll, QPoint()).x(), 32) << label->text().toStdString();
            // Compares bottom edges, not tops: a label at 400 that is 40 high ends at 440 and lies
            // lower than one at 410 that is 16 high.
            if (!lowest || label->mapTo(scroll, QPoint(0, label->height())).y() >
                               lowest->mapTo(scroll, QPoint(0, lowest->height())).y())
                lowest = label;
        }
        ASSERT_TRUE(lowest);
        // A page that needs 700 at this width, in an area 520 high, must show the bar; one that
        // needs 500 must not.
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(),
                  scroll->widget()->heightForWidth(scroll->width()) > scroll->height())
            << "a page scrolls when, and only when, the window is too short for it";
        const DrawnTexts drawn(*scroll->widget());
        // ADD_FAILURE lets the test go on, so one run names every cut text on every page.
        for (const DrawnTexts::Text& text : drawn.overflowing())
            ADD_FAILURE() << "cut: " << text.text.toStdString();
        scroll->ensureWidgetVisible(lowest);
        // Mapped after the scrolling, since that moves the label within the window.
        const QRect shown(lowest->mapTo(&window, QPoint()), lowest->size());
        EXPECT_TRUE(window.rect().contains(shown)) << lowest->text().toStdString() << " at " << shown.y() << '+'
                                                   << shown.height() << " in " << window.height();
    }
}

// A wheel meant to scroll a page turns none of its fields as it passes over them: each leaves the
// wheel to the page until the user chooses it.
TEST_F(Settings, NoFieldTurnsWithAWheelMeantForItsPage)
{
    SettingsWindow window(parts());
    window.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Counted so that the test can't pass by finding no fields at all.
    int fields = 0;
    for (const char* title : railTitles) {
        railItem(window, QString::fromLatin1(title))->click();
        QTest::qWait(10);
        QList<QWidget*> turnable;
        // QTimeEdit derives from QAbstractSpinBox, so times are found here along with number
        // steppers.
        for (QAbstractSpinBox* box : shownPage(window)->findChildren<QAbstractSpinBox*>())
            turnable.append(box);
        for (QComboBox* menu : shownPage(window)->findChildren<QComboBox*>())
            turnable.append(menu);
        for (QWidget* field : turnable) {
            SCOPED_TRACE(field->metaObject()->className());
            ++fields;
            // A spin box's text, a menu's current item.
            const auto shown = [field] {
                // QComboBox has no "text" property, so the value comes back invalid and the
                // current item is read instead.
                const QVariant text = field->property("text");
                return text.isValid() ? text.toString() : field->property("currentText").toString();
            };
            const QString before = shown();
            const QPointF at = QPointF(field->rect().center());
            // Both directions are tried because a field at one end of its range would stay still
            // one way in any case.
            for (const int notches : {-1, 1}) {
                QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(field, &wheel);
                // Qt passes an ignored wheel event on to the parent widget, and that is how the
                // page gets to scroll.
                EXPECT_FALSE(wheel.isAccepted()) << "left to the page";
            }
            EXPECT_EQ(shown(), before);
            // WheelFocus is several bits, among them those of StrongFocus, so the whole mask is
            // compared. A field that takes focus by Tab and click passes, as the wheel's own bit
            // is missing.
            EXPECT_NE(field->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << "a passing wheel chooses no field";
        }
    }
    EXPECT_GE(fields, 7) << "the Week page's menu and times, the Alerts page's steppers";
}

} // namespace


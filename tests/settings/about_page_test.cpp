/*
 * Builds the About page with a real Updater and checks its texts, its controls, the notices it
 * posts and the file it asks the desktop to open. Whether a feed address is stored decides what
 * the page says and which controls can be used. Each test therefore writes its settings first,
 * then builds the updater and the page, and looks for labels and buttons by their text or name.
 * Several tests also keep a picture of the page in day or night colours.
 */
#include "page_fixture.h"

#include "platform/updater/updater.h"
#include "settings/about_page.h"
#include "support/artifacts.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QStandardPaths>

namespace {

// Takes the files the desktop is asked to open.
class FileOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // The desktop services call this by its name through Qt's meta-object system, so the name must
    // match the one given to setUrlHandler and the method must stay invokable.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
};

class About : public PageFixture {
protected:
    QNetworkAccessManager network;

    // Made on request and not as a member, so a test can store the feed address before the updater
    // exists.
    std::unique_ptr<Updater> updater()
    {
        return std::make_unique<Updater>(true, defaults, network, "1.2", [](const QString&) {});
    }
    // Clicks each plain button with this accessible name and stays silent if there is none. Check
    // the effect afterwards, since a renamed button would not fail here.
    static void press(QWidget& page, const QString& name)
    {
        for (PlainButton* button : page.findChildren<PlainButton*>()) {
            if (button->accessibleName() == name)
                button->click();
        }
    }
    // Compares the whole text of a label, so a changed word or full stop counts as missing.
    static bool shows(QWidget& page, const QString& text)
    {
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->text() == text)
                return true;
        }
        return false;
    }
};

TEST_F(About, WithoutAFeedUpdatesComeWithThePackage)
{
    auto updates = updater();
    AboutPage page(*store, Palette::day, *updates, hub);
    page.resize(560, 420);
    EXPECT_TRUE(shows(page, "Updates come with the package Kelvoy was installed from."));
    EXPECT_FALSE(page.findChild<QCheckBox*>()->isEnabled());
    EXPECT_FALSE(page.findChild<PillButton*>()->isEnabled());
    EXPECT_EQ(page.findChild<PillButton*>()->text(), "Check now");
    keepPicture(page, "settings", "about-day");
}

TEST_F(About, NamesTheFeedsHostAndPostsShowWelcomeOnEveryPress)
{
    defaults.setValue("updateFeedURL", "https://releases.example.org/kelvoy/feed.xml");
    auto updates = updater();
    AboutPage page(*store, Palette::night, *updates, hub);
    page.resize(560, 420);
    // Only the host of the stored feed address may appear, without scheme or path.
    EXPECT_TRUE(shows(page, "Checks releases.example.org once a day. No personal data is sent, and Kelvoy only "
                            "opens the release page."));
    EXPECT_EQ(page.findChild<QCheckBox*>()->isEnabled(), true);
    press(page, "Open the welcome window");
    press(page, "Open the welcome window");
    EXPECT_EQ(posted, (QStringList {"KelvoyShowWelcome", "KelvoyShowWelcome"}));
    keepPicture(page, "settings", "about-night");
}

TEST_F(About, SaysWhenTheFeedWasLastChecked)
{
    defaults.setValue("updateFeedURL", "https://releases.example.org/kelvoy/feed.xml");
    auto updates = updater();
    AboutPage before(*store, Palette::day, *updates, hub);
    // This page is built before the date is stored, so it must show no such line. A second page is
    // built afterwards to pick the date up.
    for (QLabel* label : before.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().startsWith("Last checked")) << "none before the first check";
    const Date checked = calendar.date(2026, 3, 9, 14, 5);
    defaults.setValue("lastUpdateCheck", checked.secondsSinceReference());
    EXPECT_EQ(AboutPage::lastChecked(checked), "Last checked Mar 9, 2026, 2:05 PM");
    AboutPage after(*store, Palette::day, *updates, hub);
    after.resize(560, 420);
    EXPECT_TRUE(shows(after, AboutPage::lastChecked(checked)));
    keepPicture(after, "settings", "about-day-checked");
}

// The acknowledgements are installed among the data files as "kelvoy/NOTICE"; the button opens
// them with the desktop's own program, and does nothing where none was installed.
TEST_F(About, AcknowledgementsOpensTheInstalledNoticeAndNothingWithoutOne)
{
    FileOpener opener;
    // Diverts file links to the opener, so no program starts on the machine running the test. The
    // handler applies to the whole process and points at a local object, so it has to be unset
    // before the test returns.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    auto updates = updater();
    AboutPage page(*store, Palette::day, *updates, hub);
    press(page, "Acknowledgements");
    EXPECT_TRUE(opener.opened.isEmpty());

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_TRUE(QDir().mkpath(data + "/kelvoy"));
    QFile notice(data + "/kelvoy/NOTICE");
    ASSERT_TRUE(notice.open(QIODevice::WriteOnly));
    notice.write("Kelvoy acknowledgements\n");
    notice.close();
    // The same page is pressed again, which shows that the notice is looked for at each press and
    // not once when the page is built.
    press(page, "Acknowledgements");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(notice.fileName())});
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The first half of the test relies on there being no notice, so a file left behind would
    // break the next run.
    notice.remove();
}

} // namespace

#include "about_page_test.moc"

/*
 * Drives the keys page and the menu bar page as built widgets and checks what a click leaves
 * behind. The tests find a widget by its exact text or by its place among the page's check boxes,
 * click it, and then compare the stored keys, the names collected from the hub and the state of
 * the login item. The login tests use a plain item, one whose path can't be written and one that
 * waits for approval.
 */
#include "page_fixture.h"

#include "settings/keys_page.h"
#include "settings/menu_bar_page.h"
#include "shell/login_item.h"
#include "support/artifacts.h"
#include "support/fake_desktop.h"
#include "ui/block_title.h"
#include "ui/pill_button.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Finds hidden labels too, and compares the whole text, so a changed word gives nullptr.
QWidget* labelled(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

TEST(KeysPage, ListsTheKeysWithTheBlockTitleBetweenTheGroups)
{
    KeysPage page(Palette::day);
    page.resize(560, 520);
    page.show();
    EXPECT_EQ(KeysPage::weekKeys()[1].keys, "Ctrl+←  Ctrl+→") << "paired keys keep two blanks";
    // The label's parent is its row, and the gaps below are measured between rows, not between
    // texts.
    QWidget* lastGlobal = labelled(page, "Ctrl+Alt+W")->parentWidget();
    QWidget* title = page.findChild<BlockTitle*>();
    QWidget* firstWeek = labelled(page, "Ctrl+K")->parentWidget();
    EXPECT_EQ(lastGlobal->height(), 28);
    // QRect's bottom() is the last row of pixels inside, hence the extra 1: a row at y 100, 28
    // high, has bottom 127, and a title at 152 leaves 152 - 127 - 1 = 24.
    EXPECT_EQ(title->y() - lastGlobal->geometry().bottom() - 1, 24);
    EXPECT_EQ(firstWeek->y() - title->geometry().bottom() - 1, 8);
    keepPicture(page, "settings", "keys-day");
}

class MenuBar : public PageFixture {
protected:
    // Stands before loginItem, whose path is taken from it during construction.
    QTemporaryDir autostart;
    LoginItem loginItem{autostart.filePath("kelvoy.desktop"), "/usr/bin/kelvoy"};
};

TEST_F(MenuBar, WordsPostPrefsChangedAndTheTaskBarSwitchOnlyWritesItsKey)
{
    MenuBarPage page(Palette::day, false, defaults, hub, loginItem);
    page.resize(560, 420);
    keepPicture(page, "settings", "menu-bar-day");
    EXPECT_EQ(labelled(page, "Right now no tray shows the icon (GNOME needs its AppIndicator extension). "
                             "Ctrl+Alt+P opens the panel from anywhere."),
              nullptr);
    EXPECT_TRUE(posted.isEmpty());

    for (PillButton* capsule : page.findChildren<PillButton*>()) {
        if (capsule->text() == "Icon only")
            capsule->click();
    }
    EXPECT_EQ(defaults.string("menuWords"), "never");
    EXPECT_EQ(posted, QStringList {"KelvoyPrefsChanged"});

    // Boxes come in child order: 0 is the task bar switch, 1 the login switch. A box added before
    // them shifts both.
    page.findChildren<QCheckBox*>()[0]->click();
    EXPECT_EQ(defaults.boolean("showInDock"), false);
    // Still the one notice from the capsule, as posted is not emptied in between.
    EXPECT_EQ(posted.size(), 1);
}

TEST_F(MenuBar, LoginSwitchWritesTheAutostartEntryAndShowsAFailure)
{
    MenuBarPage page(Palette::night, true, defaults, hub, loginItem);
    page.resize(560, 420);
    QCheckBox* login = page.findChildren<QCheckBox*>()[1];
    EXPECT_FALSE(login->isChecked());
    login->click();
    EXPECT_TRUE(loginItem.isRegistered());
    login->click();
    EXPECT_FALSE(loginItem.isRegistered());

    // Nothing can make a folder under /proc, not even root, so registering fails for whoever runs
    // the test.
    const LoginItem blocked {"/proc/no-such/kelvoy.desktop", "/usr/bin/kelvoy"};
    MenuBarPage failing(Palette::night, true, defaults, hub, blocked);
    failing.resize(560, 420);
    failing.findChildren<QCheckBox*>()[1]->click();
    // The page is not shown, so isVisible() would be false for each child; isHidden() asks for the
    // label's own state.
    EXPECT_FALSE(labelled(failing, MenuBarPage::loginFailed)->isHidden());
    keepPicture(failing, "settings", "menu-bar-night-failed");
    EXPECT_TRUE(posted.isEmpty());
}

// A desktop that wants the user to approve every new autostart entry.
class ApprovalLoginItem final : public LoginItem {
public:
    using LoginItem::LoginItem;
    // An entry that exists is reported as waiting, and no path here answers that it is enabled.
    [[nodiscard]] Status status() const override
    {
        return isRegistered() ? Status::requiresApproval : Status::notRegistered;
    }
};

TEST_F(MenuBar, AnEntryWaitingForApprovalKeepsTheSwitchOnAndShowsWhereToApprove)
{
    FakeDesktop desktop;
    const ApprovalLoginItem asking {dir.filePath("asking/kelvoy.desktop"), "/usr/bin/kelvoy"};
    MenuBarPage page(Palette::day, false, defaults, hub, asking);
    page.resize(560, 420);
    page.show();
    QWidget* waiting = labelled(page, "Waiting for approval from your desktop.");
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->isVisible());
    QCheckBox* login = page.findChildren<QCheckBox*>()[1];
    login->click();
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(waiting->isVisible());
    for (PillButton* button : page.findChildren<PillButton*>()) {
        if (button->text() == "Show Autostart Folder")
            button->click();
    }
    // The button opens the folder that holds the entry, not the entry itself.
    EXPECT_EQ(desktop.opened, QList<QUrl> {QUrl::fromLocalFile(dir.filePath("asking"))});
    keepPicture(page, "settings", "menu-bar-day-approval");

    MenuBarPage again(Palette::day, false, defaults, hub, asking);
    EXPECT_FALSE(again.findChildren<QCheckBox*>()[1]->isChecked()) << "read again, the entry is not enabled yet";
}

} // namespace

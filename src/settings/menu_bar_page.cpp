/*
 * Lays out three settings and writes each change through at once. Every control works on a cached
 * member (`words_`, `dock_`, `login_`) through a getter and setter pair; the setter updates the
 * member first and then the stored setting or the login item. The login item has two extra lines
 * under its box, an error and an approval notice, which are built once and then only shown or
 * hidden. The callbacks hold references to the defaults, hub and login item, so these must outlive
 * the page.
 */
#include "settings/menu_bar_page.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/ink.h"
#include "core/prefs.h"
#include "platform/desktop/desktop_opener.h"
#include "settings/page_buttons.h"
#include "shell/login_item.h"
#include "ui/check_row.h"
#include "ui/choice.h"
#include "ui/colors.h"
#include "ui/page_heading.h"
#include "ui/pill_button.h"
#include "ui/setting_row.h"
#include "ui/settings_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString menuWordsKey = QStringLiteral("menuWords");
// Used for writing only; the starting value comes through `Prefs::showInDock`, which has to mean
// the same setting.
const QString showInDockKey = QStringLiteral("showInDock");

// The heading gets a legend only while the icon is hidden. The answer is fixed when the page is
// built, so a tray that appears later doesn't remove the text.
std::optional<QString> legend(bool iconHidden)
{
    if (!iconHidden)
        return std::nullopt;
    return QStringLiteral("Right now no tray shows the icon (GNOME needs its AppIndicator extension). "
                          "Ctrl+Alt+P opens the panel from anywhere.");
}

} // namespace

// With nothing stored, the words start as "hour", the countdown. The login box starts ticked only
// for `enabled`: an item in `requiresApproval` opens unticked, with the approval row shown below.
MenuBarPage::MenuBarPage(const Palette& pal, bool iconHidden, Defaults& defaults, NoticeHub& hub,
                         const LoginItem& loginItem, QWidget* parent)
    : QWidget(parent), pal_(pal), defaults_(defaults), hub_(hub), loginItem_(loginItem),
      words_(defaults.string(menuWordsKey).value_or(QStringLiteral("hour"))), dock_(Prefs::showInDock(defaults)),
      login_(loginItem.status() == LoginItem::Status::enabled)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageHeading(QStringLiteral("Tray and task bar"), legend(iconHidden), pal));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(20);
    rows->addWidget(new SettingRow(QStringLiteral("Next to the icon"),
                                   QStringLiteral("A countdown appears when an event starts within the hour. Shorter "
                                                  "text is less likely to be hidden on a full tray."),
                                   pal, words()));
    rows->addWidget(new CheckRow(
        QStringLiteral("Keep Kelvoy in the task bar"),
        QStringLiteral("Off, open it with Ctrl+Alt+W for the week or Ctrl+Alt+P for the panel. Takes effect when "
                       "you close Settings."),
        {[this] { return dock_; },
         [this](const bool& on) {
             // Only stored, with no notice posted, as the row's text says it takes effect on
             // closing Settings.
             dock_ = on;
             defaults_.setValue(showInDockKey, on);
         }},
        pal));
    auto* login = new QVBoxLayout;
    login->setSpacing(8);
    login->addWidget(new CheckRow(QStringLiteral("Open Kelvoy when you log in"), std::nullopt,
                                  {[this] { return login_; }, [this](const bool& on) { changeLogin(on); }}, pal));
    loginError_ = settingsLabel(QString::fromUtf8(loginFailed), TextStyle::system(12), qColor(Ink::warm), true, this);
    loginError_->setContentsMargins(20, 0, 0, 0);
    // Hidden until a change fails; `changeLogin()` shows it, and hides it again after the next
    // change that succeeds.
    loginError_->hide();
    // `changeLogin()` uses `approval_` and `loginError_` without a null check, so both must be set
    // before the box can be clicked.
    login->addWidget(approval_ = approvalRow());
    login->addWidget(loginError_);
    rows->addLayout(login);
    layout->addLayout(rows);
    layout->addStretch(1);
}

QWidget* MenuBarPage::approvalRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(settingsLabel(QStringLiteral("Waiting for approval from your desktop."), TextStyle::system(12),
                                    qColor(pal_.quiet), false, row));
    PillButton* open = smallLineButton(QStringLiteral("Show Autostart Folder"), pal_, row);
    // The folder is asked for at the click, not when the button is made.
    connect(open, &PillButton::clicked, this, [this] { DesktopOpener::openFolder(loginItem_.folder()); });
    layout->addWidget(open);
    layout->addStretch(1);
    // The row already has this page as its parent; showing a widget without one would open it as a
    // separate window.
    row->setVisible(loginItem_.status() == LoginItem::Status::requiresApproval);
    return row;
}

QWidget* MenuBarPage::words()
{
    // The second string of each option is the tag that is stored, so changing it would leave saved
    // choices without a match; the first is only shown.
    const QList<Choice::Option> options {
        {QStringLiteral("Countdown"), QStringLiteral("hour")},
        {QStringLiteral("Countdown and title"), QStringLiteral("always")},
        {QStringLiteral("Icon only"), QStringLiteral("never")},
    };
    return new Choice(options,
                      {[this] { return words_; },
                       [this](const QString& tag) {
                           // The setting is written before the notice goes out, so a listener that
                           // reads it on the notice finds the new tag. Choosing "Icon only" stores
                           // "never" and then posts.
                           words_ = tag;
                           defaults_.setValue(menuWordsKey, tag);
                           hub_.post(Prefs::changed);
                       }},
                      pal_);
}

void MenuBarPage::changeLogin(bool on)
{
    // The box keeps the user's choice even when the entry could not be written.
    login_ = on;
    // If registering fails, the box stays ticked with the error below it. The status is then asked
    // separately, since the result says only whether the change was made, not whether it awaits
    // approval.
    const bool done = on ? loginItem_.registerItem() : loginItem_.unregisterItem();
    loginError_->setVisible(!done);
    approval_->setVisible(loginItem_.status() == LoginItem::Status::requiresApproval);
}

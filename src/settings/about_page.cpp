/*
 * Builds the About page from top to bottom once, then keeps only its update controls current. The
 * updater's signals all lead to one method that reads the updater's whole state again and sets the
 * switch, button and last-check line from it, so no signal needs to carry a value. User actions go
 * the other way, to the updater, its controller or the notice hub. The update controls must exist
 * before that method first runs.
 */
#include "settings/about_page.h"

#include "base/formats.h"
#include "base/log.h"
#include "base/notice_hub.h"
#include "core/prefs.h"
#include "platform/updater/updater.h"
#include "settings/page_buttons.h"
#include "settings/page_layout.h"
#include "store/store.h"
#include "ui/colors.h"
#include "ui/logo_mark.h"
#include "ui/logo_mark_view.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"
#include "ui/setting_row.h"
#include "ui/settings_label.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

void openAcknowledgements()
{
    // The notices ship as a data file; without one the button does nothing.
    const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("kelvoy/NOTICE"));
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// The palette is copied, but the updater and hub are held by reference and must outlive the page.
// The store is used only while building.
AboutPage::AboutPage(const Store& store, const Palette& pal, Updater& updater, NoticeHub& hub, QWidget* parent)
    : QWidget(parent), pal_(pal), updater_(updater), hub_(hub)
{
    QBoxLayout* layout = tight(new QVBoxLayout(this), 0);
    layout->addWidget(titleRow(store));
    auto* version = settingsLabel(QStringLiteral("Version ") + QCoreApplication::applicationVersion(),
                                  TextStyle::system(12), qColor(pal.quiet), false, this);
    version->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(version);
    layout->addSpacing(24);
    layout->addWidget(updateBlock());
    layout->addSpacing(24);
    layout->addWidget(privacyBlock());
    layout->addStretch(1);
    // Connected after updateBlock has made the widgets, because showUpdater uses their pointers
    // without a null test.
    connect(&updater, &Updater::canCheckChanged, this, &AboutPage::showUpdater);
    connect(&updater, &Updater::automaticChanged, this, &AboutPage::showUpdater);
    connect(&updater, &Updater::waitingUpdateChanged, this, &AboutPage::showUpdater);
}

QWidget* AboutPage::titleRow(const Store& store)
{
    auto* row = new QWidget;
    QBoxLayout* layout = tight(new QHBoxLayout(row), 12);
    // The stripe is worked out from the store's time at the moment the page is built.
    layout->addWidget(new LogoMarkView(LogoMark::stripe(store.now()), {30, 26}));
    layout->addWidget(settingsLabel(QStringLiteral("Kelvoy"), TextStyle::serif(26, QFont::Light), qColor(pal_.ink),
                                    false, row));
    layout->addStretch(1);
    return row;
}

QString AboutPage::updateExplanation(const QUrl& feed)
{
    // An empty feed also disables the switch and button in showUpdater, so the text explains why
    // they cannot be used.
    if (feed.isEmpty())
        return QStringLiteral("Updates come with the package Kelvoy was installed from.");
    // Only the host is shown, not the full feed address.
    return QStringLiteral("Checks ") + feed.host() +
           QStringLiteral(" once a day. No personal data is sent, and Kelvoy only opens the release page.");
}

QString AboutPage::lastChecked(Date at)
{
    // In an ICU skeleton, j asks for the locale's preferred hour form, so the 12 or 24 hour clock
    // is not fixed here.
    return QStringLiteral("Last checked ") + Formats::current().formatSkeleton(at, QStringLiteral("yMMMdjmm"));
}

QWidget* AboutPage::updateBlock()
{
    auto* block = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(block), 16);
    automatic_ = new QCheckBox;
    automatic_->setAccessibleName(QStringLiteral("Look for new versions"));
    // Set before the connection below, so showing the stored choice does not write it back through
    // setAutomatic.
    automatic_->setChecked(updater_.automatic());
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) { updater_.setAutomatic(on); });
    layout->addWidget(new SettingRow(QStringLiteral("Look for new versions"),
                                     updateExplanation(updater_.controller().feed()), pal_, automatic_));
    // The button and the label below start empty; showUpdater fills them before the block is
    // returned.
    check_ = smallLineButton({}, pal_, block);
    connect(check_, &PillButton::clicked, this, [this] {
        Log::write(QStringLiteral("update check requested"));
        updater_.controller().checkForUpdates();
    });
    lastCheck_ = settingsLabel({}, TextStyle::system(12), qColor(pal_.quiet), false, block);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(check_);
    row->addWidget(lastCheck_);
    row->addStretch(1);
    layout->addLayout(row);
    showUpdater();
    return block;
}

void AboutPage::showUpdater()
{
    const bool hasFeed = !updater_.controller().feed().isEmpty();
    // setChecked emits toggled when the value changes, which would send the updater's own state
    // back to it as if the user had clicked. The blocker lasts until the method returns.
    const QSignalBlocker quiet(automatic_);
    automatic_->setChecked(updater_.automatic());
    automatic_->setEnabled(hasFeed);
    const auto& waiting = updater_.waitingUpdate();
    // A waiting update supplies the version for the label, so a waiting "2.1" reads "Update to
    // 2.1".
    check_->setLabel(waiting ? QStringLiteral("Update to ") + *waiting : QStringLiteral("Check now"));
    // Both are needed: a feed to ask, and an updater that can check at this moment.
    check_->setEnabled(hasFeed && updater_.canCheck());
    const std::optional<Date> last = updater_.controller().lastCheck();
    // Before the first check there is no date, so the line is hidden and its text emptied.
    lastCheck_->setVisible(last.has_value());
    lastCheck_->setText(last ? lastChecked(*last) : QString());
}

QWidget* AboutPage::privacyBlock()
{
    auto* block = new QWidget;
    QBoxLayout* layout = tight(new QVBoxLayout(block), 4);
    for (const QString& line : {QStringLiteral("We never see your calendar."),
                                QStringLiteral("Made with Qt, ICU, libical and the sky's eight colours.")})
        layout->addWidget(settingsLabel(line, TextStyle::system(12), qColor(pal_.quiet), true, block));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->setContentsMargins(0, 2, 0, 0);
    // The action's type is left open so that both a plain function and a capturing lambda fit.
    // Passing the page as context ends the connection when the page is destroyed.
    const auto button = [&](const QString& text, auto action) {
        auto* plain = new PlainButton({{text, TextStyle::system(12, QFont::Medium), qColor(pal_.ink)}}, block);
        plain->setAccessibleName(text);
        connect(plain, &PlainButton::clicked, this, action);
        buttons->addWidget(plain);
    };
    button(QStringLiteral("Acknowledgements"), &openAcknowledgements);
    // Posting a notice keeps the page from having to know the welcome window or who opens it.
    button(QStringLiteral("Open the welcome window"), [this] { hub_.post(Prefs::showWelcome); });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return block;
}

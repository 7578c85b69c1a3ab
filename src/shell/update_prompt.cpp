/*
 * Shows the result of an update check as a modal message box. `show` picks the box by outcome: an
 * update gets two buttons and may open the release page, while the other two outcomes only inform.
 */
#include "shell/update_prompt.h"

#include "platform/desktop/desktop_opener.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace UpdatePrompt {

namespace {

void offer(const Release& release)
{
    QMessageBox box;
    box.setText(QStringLiteral("Kelvoy %1 is available.").arg(release.version));
    box.setInformativeText(QStringLiteral("You have version %1. Its release page tells what is new and how to get it.")
                               .arg(QCoreApplication::applicationVersion()));
    QPushButton* open = box.addButton(QStringLiteral("Open Release Page"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Not Now"), QMessageBox::RejectRole);
    box.setDefaultButton(open);
    // exec() returns once the box is closed, so clickedButton() has an answer only after it.
    // Closing the box with Escape counts as the reject button, and the page then stays unopened.
    box.exec();
    if (box.clickedButton() == open)
        DesktopOpener::openLink(release.page);
}

// With no button added, the box gets the standard OK button.
void tell(const QString& text, const QString& more)
{
    QMessageBox box;
    box.setText(text);
    box.setInformativeText(more);
    box.exec();
}

} // namespace

void show(const UpdateController::Outcome& outcome)
{
    using Kind = UpdateController::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::update:
        offer(outcome.release);
        break;
    case Kind::upToDate:
        tell(QStringLiteral("You're up to date."),
             QStringLiteral("Kelvoy %1 is the newest version.").arg(QCoreApplication::applicationVersion()));
        break;
    case Kind::failed:
        tell(QStringLiteral("Couldn't check for updates."), QStringLiteral("Try again later."));
        break;
    }
}

} // namespace UpdatePrompt

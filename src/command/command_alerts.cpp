/*
 * Turns the command bar's questions into alerts and their answers into values. The base class
 * words the series question and the failure message and sends both through the virtual ask, so an
 * implementation supplies only the showing; the message box version blocks until the box closes.
 */
#include "command/command_alerts.h"

#include "command/series_question.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

std::optional<bool> CommandAlerts::series(const CalEvent& event, bool deleting)
{
    // Without a question the answer is false, which callers must keep apart from none, a cancelled
    // question.
    if (!SeriesQuestion::asks(event))
        return false;
    const SeriesQuestion::Wording wording = SeriesQuestion::wording(event, deleting);
    return SeriesQuestion::answer(ask({wording.message, wording.informative, wording.buttons}));
}

void CommandAlerts::failed(const QString& message)
{
    ask({QStringLiteral("Couldn't make the change."), message, {QStringLiteral("OK")}});
}

std::optional<int> MessageBoxAlerts::ask(const Alert& alert)
{
    QMessageBox box;
    box.setText(alert.message);
    box.setInformativeText(alert.informative);
    QList<QPushButton*> buttons;
    for (const QString& title : alert.buttons)
        buttons.append(box.addButton(title, QMessageBox::ActionRole));
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    // Escape answers nothing rather than pressing one of the named buttons.
    QPushButton* none = box.addButton(QString(), QMessageBox::RejectRole);
    // Hidden but still part of the box, because an escape button has to be one of its buttons.
    none->hide();
    box.setEscapeButton(none);
    box.exec();
    // The hidden button is not in the list, so Escape gives -1 here and becomes none.
    const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (index < 0)
        return std::nullopt;
    return static_cast<int>(index);
}

void MessageBoxAlerts::beep()
{
    QApplication::beep();
}

void MessageBoxAlerts::activate()
{
    // The first visible window is enough; with none visible nothing happens.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->activateWindow();
            return;
        }
    }
}

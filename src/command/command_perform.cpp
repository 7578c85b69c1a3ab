/*
 * Carries confirmed commands to the store as coroutines that outlive the bar's closing. Adding has
 * its own path, since a failure there offers another try with the same text; the other intents go
 * through carryOut, which gives back a failure message or nothing. The window may be destroyed
 * while the store works, so both entry points hold a guarded pointer and check it before they show
 * an alert or refresh the host.
 */
#include "command/command_window.h"

#include "command/command_alerts.h"
#include "command/move_telling_guests.h"
#include "store/store.h"

#include <QPointer>

// What the bar's confirmations carry out, after the bar has closed.

QCoro::Task<> CommandWindow::add(Phrase phrase, std::optional<Date> at, std::optional<Date> until)
{
    if (!phrase.start)
        co_return;
    const Date end = *phrase.start + phrase.minutes * 60.0;
    close();
    QPointer<CommandWindow> self(this);
    // Carried out of the handler, so the modal alert runs after the catch block has ended.
    std::exception_ptr failure;
    try {
        co_await store_.add(phrase.title, *phrase.start, end, phrase.place);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    alerts_.activate();
    const std::optional<int> button = alerts_.ask({QStringLiteral("Couldn't add “") + phrase.title + QStringLiteral("”."),
                                                   Store::sentence(failure),
                                                   {QStringLiteral("Try Again"), QStringLiteral("Cancel")}});
    // Checked again because the modal alert runs an event loop in which the window may go. Button
    // 0 is Try Again; Escape gives none and ends here like Cancel. The bar reopens with the
    // original slot and the raw text, so nothing has to be typed again.
    if (button == 0 && self)
        showCommand(at, until, phrase.raw);
}

QCoro::Task<> CommandWindow::perform(Intent intent)
{
    // The intent was taken by value, so it lives in this coroutine while carryOut works through a
    // reference to it.
    close();
    QPointer<CommandWindow> self(this);
    const std::optional<QString> message = co_await carryOut(intent);
    if (!self)
        co_return;
    // No message means done or called off by the user; the host is refreshed in either case, and
    // after a failure too.
    if (message)
        alerts_.failed(*message);
    host_.refresh();
}

QCoro::Task<std::optional<QString>> CommandWindow::carryOut(const Intent& intent)
{
    // The end moves along to keep the length: a 10:00 to 11:00 event moved to 14:00 ends at 15:00.
    if (const auto* move = intent.as<Intent::Move>())
        co_return co_await moveTellingGuests(store_, alerts_, move->event, move->to,
                                             move->to + (move->event->end - move->event->start), std::nullopt,
                                             std::nullopt);
    // The start stays and only the end changes, counted from the start rather than added to the
    // old end.
    if (const auto* resize = intent.as<Intent::Resize>())
        co_return co_await moveTellingGuests(store_, alerts_, resize->event, resize->event->start,
                                             resize->event->start + resize->minutes * 60.0, std::nullopt,
                                             std::nullopt);
    if (const auto* pushed = intent.as<Intent::Push>())
        co_return co_await push(*pushed);
    if (const auto* cancelled = intent.as<Intent::Cancel>())
        co_return co_await cancel(cancelled->event);
    if (const auto* rename = intent.as<Intent::Rename>()) {
        // Asked before the store is touched, so a cancelled question changes nothing and is not
        // reported as a failure.
        const std::optional<bool> future = alerts_.series(rename->event, false);
        if (!future)
            co_return std::nullopt;
        co_return co_await store_.update(rename->event, rename->to, rename->event->start, rename->event->end, false,
                                         *future);
    }
    co_return std::nullopt;
}

// Someone else's meeting is declined rather than deleted; a hand-off of that answer to the
// desktop's calendar program is no failure.
QCoro::Task<std::optional<QString>> CommandWindow::cancel(const CalEvent& event)
{
    // Both conditions are needed: an event with no other people, or one the user organizes, goes
    // on to removal and its series question.
    if (!event.others().isEmpty() && !event->organizerSelf) {
        const Store::AnswerResult result = co_await store_.answer(event, QStringLiteral("declined"));
        if (result.kind == Store::AnswerResult::Kind::failed)
            co_return result.message;
        co_return std::nullopt;
    }
    const std::optional<bool> future = alerts_.series(event, true);
    if (!future)
        co_return std::nullopt;
    co_return co_await store_.remove(event, *future);
}

// Events that cannot move are skipped; the first refused move stops the rest.
QCoro::Task<std::optional<QString>> CommandWindow::push(const Intent::Push& push)
{
    for (const Intent::PushEntry& entry : push.moves) {
        // Asked as each entry's turn comes, after the earlier moves have finished.
        if (store_.moveBlocker(entry.event))
            continue;
        const std::optional<QString> message = co_await moveTellingGuests(
            store_, alerts_, entry.event, entry.to, entry.to + (entry.event->end - entry.event->start), std::nullopt,
            false);
        // Moves already made stay made; only the entries after this one are left alone.
        if (message)
            co_return message;
    }
    co_return std::nullopt;
}

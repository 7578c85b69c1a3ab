/*
 * Turns the current reading into a list of lines holding texts, colours and click actions but no
 * positions, which `layOut` adds afterwards. An intent is shown if there is one, otherwise the
 * phrase by its kind. The looks carry meaning beyond drawing: an `add` or `confirm` line makes
 * `placeButtons` show the matching button, so leaving the line out takes the button away. Nothing
 * is changed here, and the actions run only when a line is clicked.
 */
#include "command/command_view.h"

#include "base/formats.h"
#include "command/command_styles.h"
#include "core/ink.h"
#include "core/titles.h"
#include "core/time_text.h"
#include "ui/colors.h"

// What the result area shows for the current reading: the lines below the rule, top to bottom.

namespace {

QString dayAndNumber(Date date)
{
    return Formats::current().day(date, Formats::DayFields::fullWeekdayDay);
}

} // namespace

QList<CommandView::Line> CommandView::result() const
{
    if (intent_)
        return intentResult(*intent_);
    switch (understood_.kind) {
    case Phrase::Kind::event:
        return eventResult();
    case Phrase::Kind::join:
        return joinResult();
    case Phrase::Kind::share:
        // The row is highlighted and carries the same callback that Return reaches through
        // `submit`, so a click and the key have one effect.
        return {{Line::Look::row, QStringLiteral("Copy my free time"), QStringLiteral("next three workdays"), {}, {},
                 true, callbacks_.onShare}};
    case Phrase::Kind::empty:
        return fields_.preset ? presetHint() : suggestions();
    }
    return {};
}

QList<CommandView::Line> CommandView::eventResult() const
{
    const Phrase& phrase = understood_;
    // Dates count in seconds, so the length in minutes is multiplied by 60: 45 minutes ends the
    // range 2700 seconds after the start. Without a start only the day can be shown.
    const QString when = phrase.start ? dayAndNumber(*phrase.start) + QStringLiteral(", ")
            + TimeText::range(*phrase.start, *phrase.start + phrase.minutes * 60.0)
                                      : dayAndNumber(phrase.day);
    QList<Line> lines{
        {Line::Look::fact, QStringLiteral("When"), when,
         phrase.start ? QString::number(phrase.minutes) + QStringLiteral(" min") : QStringLiteral("Add a time, like 3pm")},
        {Line::Look::fact, QStringLiteral("Where"), phrase.place.value_or(QStringLiteral("No location")),
         phrase.place ? QStringLiteral("Leave-by time shown") : QStringLiteral("Add one with \"at\"")},
        {Line::Look::fact, QStringLiteral("What"), phrase.title,
         phrase.who ? QStringLiteral("with ") + *phrase.who : QStringLiteral("No guests")},
    };
    // Stands between the facts and the add line, which is still added after it: an overlap warns
    // but doesn't stop the event from being added.
    if (clash_)
        lines.append({Line::Look::box, QStringLiteral("Overlaps ") + clash_->hit->title + QStringLiteral(" at ")
                                           + TimeText::full(clash_->hit->start) + u'.'});
    lines.append({Line::Look::add, QStringLiteral("Add"), QStringLiteral("Return to add · Esc to close")});
    return lines;
}

QList<CommandView::Line> CommandView::joinResult() const
{
    const std::optional<CalEvent> call = CommandBar::nextCall(fields_.events, fields_.now);
    // `submit` does nothing for a join without a call, so the line has no action either.
    if (!call)
        return {{Line::Look::heading, QStringLiteral("No more calls today."), {}, {}, qColor(pal_.quiet)}};
    const QString detail = (*call)->start <= fields_.now ? QStringLiteral("happening now")
                                                      : QStringLiteral("at ") + TimeText::full((*call)->start);
    // The event is copied into the action, because `call` is gone by the time the row is clicked.
    return {{Line::Look::row, QStringLiteral("Join ") + (*call)->title, detail, {}, {}, true,
             [this, event = *call] { callbacks_.onJoin(event); }}};
}

QList<CommandView::Line> CommandView::suggestions() const
{
    QList<Line> lines;
    const std::optional<CalEvent> call = CommandBar::nextCall(fields_.events, fields_.now);
    // The same limit as in `submit` for an empty text, so Return does what the first row offers:
    // join when a call is near, copy the free time otherwise. A call 590 seconds away is offered,
    // one exactly 600 away isn't.
    if (call && (*call)->start - fields_.now < callSoon) {
        const QString detail = (*call)->start <= fields_.now ? QStringLiteral("happening now")
                                                          : QStringLiteral("starting soon");
        lines.append({Line::Look::row, QStringLiteral("Join ") + (*call)->title, detail, {}, {}, true,
                      [this, event = *call] { callbacks_.onJoin(event); }});
    }
    lines.append({Line::Look::row, QStringLiteral("Copy my free time"), QStringLiteral("the next three workdays"), {},
                  {}, false, callbacks_.onShare});
    lines.append({Line::Look::detail, QStringLiteral("Examples: dinner with maya sat 7pm · when is the 10k · "
                                                     "move gym to 8 · cancel lunch")});
    return lines;
}

QList<CommandView::Line> CommandView::presetHint() const
{
    const Date start = fields_.preset ? fields_.preset->start : fields_.now;
    // A preset without an end is shown as one hour, 3600 seconds: a start at 9:00 gives 9:00 to
    // 10:00.
    const Date end = fields_.preset && fields_.preset->end ? *fields_.preset->end : start + 3600;
    const QString slot = Formats::current().formatSkeleton(start, QStringLiteral("EEEEdMMMM")) + QStringLiteral(", ")
        + TimeText::range(start, end);
    // The slot is highlighted but has no action, so a click on it does nothing; the event still
    // needs a typed title.
    return {{Line::Look::row, slot, {}, {}, {}, true},
            {Line::Look::detail, QStringLiteral("Type a title and press Return. Add a location with \"at\".")}};
}

CommandView::Line CommandView::piecesLine(QList<Piece> pieces, std::function<void()> action)
{
    // The constructor takes no pieces, so they are set afterwards. The title and detail stay empty
    // because `paintPieces` reads only the runs.
    Line line(Line::Look::pieces, {}, {}, {}, {}, false, std::move(action));
    line.pieces = std::move(pieces);
    return line;
}

QList<CommandView::Line> CommandView::findResult(const Intent::Find& find) const
{
    const QColor quiet = qColor(pal_.quiet);
    // Without an answer neither line takes clicks, in step with `apply`, which opens nothing then.
    if (!find.answer)
        return {{Line::Look::heading, IntentPreview::noMatch(find.query), {}, {}, quiet},
                {Line::Look::detail, IntentPreview::findHint(false)}};
    // The card opens the same event as Return, through the same callback.
    QList<Line> lines{{Line::Look::card, IntentPreview::answerTitle(*find.answer, fields_.now),
                       IntentPreview::answerStatus(*find.answer, find.looksBack, fields_.now), {}, {}, true,
                       [this, event = *find.answer] { callbacks_.onOpen(event); }}};
    const TextStyle when = CommandStyles::detail().tabular();
    for (const CalEvent& event : find.more) {
        // The date has no gap before it and a column of 150, and the title a gap of 12, so titles
        // start 162 in from the row's text edge and line up whatever the date's length, as long as
        // it fits its column.
        QList<Piece> pieces{{IntentPreview::when(event->start, fields_.now, true), when, quiet, 0, 150},
                            {Titles::clean(event->title).head, TextStyle::system(13), qColor(pal_.ink), 12}};
        // Only the start is compared, so an event still running is marked as past too. The mark is
        // a trailing run, which keeps its full width while a long title is cut before it.
        if (event->start < fields_.now)
            pieces.append({QStringLiteral("past"), TextStyle::system(11), quiet, 12, 0, true});
        lines.append(piecesLine(pieces, [this, event] { callbacks_.onOpen(event); }));
    }
    lines.append({Line::Look::detail, IntentPreview::findHint(true)});
    return lines;
}

QList<CommandView::Line> CommandView::changeResult(const IntentPreview::Change& change) const
{
    const QColor quiet = qColor(pal_.quiet);
    const TextStyle times = TextStyle::system(13).tabular();
    // A new day goes before the new times only when the change carries one: "Friday" and "8:00"
    // would give "Friday, 8:00". Otherwise the times stand alone after the arrow.
    const QString after = (change.newDay ? *change.newDay + QStringLiteral(", ") : QString()) + change.after;
    QList<Line> lines{
        {Line::Look::heading, change.title},
        piecesLine({{change.day + QStringLiteral(", ") + change.before, times, quiet, 0},
                    {QStringLiteral("→"), TextStyle::system(13), quiet},
                    {after, TextStyle::system(13, QFont::DemiBold).tabular(), qColor(phase_.accent(pal_))}}),
    };
    // A note on a blocked change is warm. The empty `QColor` otherwise makes `paintLine` use its
    // quiet default.
    if (change.note)
        lines.append({Line::Look::detail, *change.note, {}, {}, change.blocked ? qColor(Ink::warm) : QColor()});
    // A blocked change has no confirm line and so no button. Return still reaches `apply`, which
    // asks the blocker itself and beeps.
    if (!change.blocked)
        lines.append({Line::Look::confirm, change.button, IntentPreview::confirmHint()});
    return lines;
}

QList<CommandView::Line> CommandView::pushResult(const Intent& intent, const Intent::Push& push) const
{
    const IntentPreview::Push preview = IntentPreview::push(push, callbacks_.blocker);
    const QColor quiet = qColor(pal_.quiet);
    const TextStyle times = CommandStyles::detail().tabular();
    QList<Line> lines{{Line::Look::heading, preview.heading}};
    for (const IntentPreview::PushRow& row : preview.rows) {
        // A blocked row keeps the plain, quiet style for its new time and its title, so the events
        // that would really move stand out in bold and accent.
        const TextStyle to = row.blocked ? times : TextStyle::system(12, QFont::DemiBold).tabular();
        lines.append(piecesLine({{row.from, times, quiet, 0},
                                 {QStringLiteral("→"), CommandStyles::detail(), quiet},
                                 {row.to, to, row.blocked ? quiet : qColor(phase_.accent(pal_))},
                                 {row.title, TextStyle::system(13), row.blocked ? quiet : qColor(pal_.ink), 16}}));
    }
    if (preview.more)
        lines.append({Line::Look::detail, *preview.more});
    // Tests the whole push rather than its rows: with two of three events blocked the button
    // stays, and it goes only when none can move.
    if (!refused(intent))
        lines.append({Line::Look::confirm, QStringLiteral("Move all"), IntentPreview::confirmHint()});
    return lines;
}

QList<CommandView::Line> CommandView::renameResult(const Intent& intent, const Intent::Rename& rename) const
{
    const IntentPreview::Rename preview = IntentPreview::rename(rename, fields_.now);
    const QColor quiet = qColor(pal_.quiet);
    QList<Line> lines{piecesLine({{preview.from, CommandStyles::row(), quiet, 0},
                                  {QStringLiteral("→"), TextStyle::system(13), quiet},
                                  {preview.to, CommandStyles::row(), qColor(pal_.ink)}}),
                      {Line::Look::detail, preview.detail}};
    // The rename preview isn't given the blocker, so the refusal is asked for here. The button's
    // label is the intent's own, which `heading` shows in capitals.
    if (!refused(intent))
        lines.append({Line::Look::confirm, intent.label(), IntentPreview::confirmHint()});
    return lines;
}

QList<CommandView::Line> CommandView::intentResult(const Intent& intent) const
{
    // Move and resize both come down to an `IntentPreview::Change` and share one layout. Push and
    // rename also need the intent itself, to test the refusal and, for a rename, to label the
    // button.
    if (const auto* find = intent.as<Intent::Find>())
        return findResult(*find);
    if (const auto* move = intent.as<Intent::Move>())
        return changeResult(IntentPreview::change(*move, fields_.now, callbacks_.blocker));
    if (const auto* resize = intent.as<Intent::Resize>())
        return changeResult(IntentPreview::change(*resize, fields_.now, callbacks_.blocker));
    if (const auto* push = intent.as<Intent::Push>())
        return pushResult(intent, *push);
    // A cancel gets its confirm line without asking the blocker, matching `refused`, which lets it
    // through.
    if (const auto* cancel = intent.as<Intent::Cancel>()) {
        const IntentPreview::Cancel preview = IntentPreview::cancel(cancel->event, fields_.now);
        return {{Line::Look::heading, preview.heading}, {Line::Look::detail, preview.detail},
                {Line::Look::confirm, preview.button, IntentPreview::confirmHint()}};
    }
    if (const auto* rename = intent.as<Intent::Rename>())
        return renameResult(intent, *rename);
    // Reached when none of the tests above matches, as for `Intent::Missing`. There is no confirm
    // line, since `apply` only beeps for it.
    return {{Line::Look::heading, IntentPreview::missingHeading(), {}, {}, qColor(pal_.quiet)},
            {Line::Look::detail, IntentPreview::missingHint()}};
}

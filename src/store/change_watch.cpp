/*
 * Compares freshly read events with the index of the last look and turns the differences into open
 * reports. A pass copies the state with `last`, works on that copy alone in `look`, and lets
 * `notice` ask about vanished meetings before it stores the new index. The user's own edits are
 * noted beforehand, so that their keys reach the comparison. The index and reports go to disk
 * through the saver and come back through `read` and then `adopt`.
 */
#include "store/change_watch.h"

#include "base/folders.h"
#include "base/private_files.h"
#include "core/json_reader.h"
#include "base/log.h"
#include "store/changes.h"
#include "store/event_keys.h"

#include <QJsonDocument>

namespace {

// Reports the calendars now contradict: a cancelled meeting stands again at its old minute, or
// a moved one no longer stands at its new place in a calendar that was read.
bool contradicted(const Change& change, const QSet<QString>& standing, const QSet<QString>& calendars, Date end)
{
    // Finding the meeting at its old minute is proof enough, whichever calendar it stands in.
    if (change.kind == Change::Kind::cancelled)
        return standing.contains(EventKeys::titleMinute(change.title, change.oldStart));
    // Absence proves something only where the look could have seen the meeting: its new start must
    // lie before the window's end and its calendar must have been read. Otherwise the report is
    // kept.
    return change.start < end && calendars.contains(change.calendarID)
        && !standing.contains(EventKeys::titleMinute(change.title, change.start));
}

} // namespace

QJsonObject ChangeWatch::File::toJson() const
{
    QJsonObject index;
    for (auto it = seen.begin(); it != seen.end(); ++it)
        index.insert(it.key(), it.value().toJson());
    QJsonObject object{{QStringLiteral("seen"), index}, {QStringLiteral("changes"), writeJsonList(changes)}};
    if (end)
        object.insert(QStringLiteral("end"), JsonWriter::date(*end));
    return object;
}

std::optional<ChangeWatch::File> ChangeWatch::File::fromJson(const QJsonValue& value, const QList<CalEvent>& shown)
{
    JsonReader reader(value);
    const QJsonObject index = reader.object(QStringLiteral("seen"));
    const QJsonArray changes = reader.array(QStringLiteral("changes"));
    File watch;
    watch.end = reader.optionalDate(QStringLiteral("end"));
    if (!reader.ok())
        return std::nullopt;
    // The pointers lead into `shown`, which must stay unchanged while the entries are read.
    QHash<QString, const CalEvent*> shownByID;
    shownByID.reserve(shown.size());
    for (const CalEvent& event : shown)
        shownByID.insert(event->id, &event);
    // Each entry shares as soon as it is read: the copies it lets go of are taken again by the
    // next, rather than left as holes among entries kept for as long as the process runs.
    watch.seen.reserve(index.size());
    for (auto it = index.begin(); it != index.end(); ++it) {
        QString id = it.key();
        const CalEvent* event = shownByID.value(id);
        auto seen = Seen::fromJson(it.value(), event);
        // One unreadable entry refuses the whole file, as one unreadable report does below.
        if (!seen)
            return std::nullopt;
        // The text is equal, but taking the event's own string lets the index key share its buffer
        // and frees the parsed copy.
        if (event)
            id = (*event)->id;
        watch.seen.insert(id, std::move(*seen));
    }
    auto changeList = readJsonList<Change>(changes);
    if (!changeList)
        return std::nullopt;
    watch.changes = std::move(*changeList);
    return watch;
}

QString ChangeWatch::path()
{
    return Folders::appSupport() + QStringLiteral("/changes.json");
}

std::optional<ChangeWatch::File> ChangeWatch::read(const std::function<QList<CalEvent>()>& shown)
{
    // Without a document `shown` is not called at all.
    const auto document = PrivateFiles::readJson(path());
    // An array is no change file: it reads as an empty object, which fails whole.
    return document ? File::fromJson(document->object(), shown()) : std::nullopt;
}

QList<Change> ChangeWatch::adopt(File file, Date now)
{
    seen_ = std::move(file.seen);
    // A file without an end counts as one whose window had no limit.
    seenEnd_ = file.end.value_or(Date::distantFuture());
    ++revision_;
    QList<Change> open;
    for (const Change& change : file.changes) {
        if (change.isOpen(now))
            open.append(change);
    }
    return open;
}

ChangeWatch::File ChangeWatch::file(const QList<Change>& changes) const
{
    return {seen_, changes, seenEnd_};
}

QByteArray ChangeWatch::File::encode(const QList<QByteArray>& seenForms) const
{
    // Holds the same members as `toJson`, so a member added to one belongs in the other too.
    QJsonObject rest{{QStringLiteral("changes"), writeJsonList(changes)}};
    if (end)
        rest.insert(QStringLiteral("end"), JsonWriter::date(*end));
    return JsonWriter::withJoined(rest, QStringLiteral("seen"), seenForms, true);
}

void ChangeWatch::Saver::save(const File& file)
{
    QList<Entry> entries;
    entries.reserve(file.seen.size());
    for (auto it = file.seen.cbegin(); it != file.seen.cend(); ++it)
        entries.append({it.key(), it.value()});
    const QList<QByteArray> forms = forms_.of(entries, [](const Entry& entry) {
        // A one-member object less its braces: the member as the index holds it.
        const QByteArray member
            = QJsonDocument(QJsonObject{{entry.id, entry.seen.toJson()}}).toJson(QJsonDocument::Compact);
        // The compact form has no line break at its end, so cutting one byte from each side is
        // exact: the 10 bytes of {"a:1":{}} leave the 8 of "a:1":{}.
        return member.sliced(1, member.size() - 2);
    });
    file_.write(path(), file.encode(forms));
}

void ChangeWatch::own(const CalEvent& event, Date now)
{
    ++revision_;
    // Expired edits are swept out here, since `mine` is const and can only pass over them.
    for (auto it = ownEdits_.begin(); it != ownEdits_.end();)
        it = now - it.value() >= 600 ? ownEdits_.erase(it) : std::next(it);
    // One edit is filed under up to three keys with the same time, so it can be matched by any of
    // them. Another edit of the same event overwrites the times and starts its 600 s anew.
    ownEdits_.insert(event->id, now);
    ownEdits_.insert(EventKeys::titleCalendar(event->title, event->calendarID), now);
    if (event->iCalUID)
        ownEdits_.insert(*event->iCalUID, now);
}

QSet<QString> ChangeWatch::mine(Date now) const
{
    QSet<QString> keys;
    for (auto it = ownEdits_.begin(); it != ownEdits_.end(); ++it) {
        // The limit matches the sweep in `own`: a key counts at 599 s and no longer at 600 s.
        if (now - it.value() < 600)
            keys.insert(it.key());
    }
    return keys;
}

ChangeWatch::Last ChangeWatch::last(Date now) const
{
    return {seen_, seenEnd_, mine(now)};
}

ChangeWatch::Look ChangeWatch::look(const Last& last, const QList<CalEvent>& events, QSet<QString> calendars,
                                    Date end, Date now, bool holdsReports)
{
    // Braced members are evaluated from left to right, so the comparison has used `calendars`
    // before it is moved into the look.
    Look look{Changes::diff(last.seen, events, now, last.mine, calendars, last.end), Changes::seen(events, now), {},
              std::move(calendars), end, now};
    // Only held reports are checked against what stands; usually there are none.
    if (holdsReports) {
        // The key is built as in `contradicted`, from title and start; the two must stay alike or
        // no held report would match.
        for (const CalEvent& event : events)
            look.standing.insert(EventKeys::titleMinute(event->title, event->start));
    }
    return look;
}

QCoro::Task<QList<Change>> ChangeWatch::notice(QList<Change> held, Look look, Confirm confirm)
{
    const Date now = look.now;
    // The look was taken by value and lives in the coroutine, so this reference stays good across
    // the awaits below.
    const Changes::Diff& diff = look.diff;
    QList<Change> found = diff.changes;
    QList<Change> cancellations;
    // Suspects are asked about one after another, and an unknown verdict adds no report. The index
    // stays the old one during these waits.
    for (const auto& [id, seen] : diff.suspects) {
        const Verdict verdict = co_await confirm(seen);
        if (verdict.kind == Verdict::Kind::moved)
            found.append({Change::Kind::moved, seen.title(), seen.calendarID(), id, verdict.movedTo, seen.start(), 1, now});
        else if (verdict.kind == Verdict::Kind::cancelled)
            cancellations.append({Change::Kind::cancelled, seen.title(), seen.calendarID(), id, seen.start(), seen.start(), 1, now});
    }
    // Cancellations were gathered apart so that those of one series can be folded into one report
    // with a count; confirmed moves went in singly.
    found += Changes::fold(cancellations);

    QList<Change> list;
    for (const Change& change : std::as_const(held)) {
        if (change.isOpen(now) && !contradicted(change, look.standing, look.calendars, look.end))
            list.append(change);
    }
    for (const Change& report : std::as_const(found)) {
        const QString key = EventKeys::titleCalendar(report.title, report.calendarID);
        // The list already holds the new reports added before this one, so they are replaced too:
        // of two new reports with the same title and calendar, only the later stays.
        list.removeIf([&](const Change& kept) {
            return kept.eventID == report.eventID || EventKeys::titleCalendar(kept.title, kept.calendarID) == key;
        });
        list.append(report);
    }
    if (!found.isEmpty()) {
        const auto moves = std::count_if(found.begin(), found.end(),
                                         [](const Change& c) { return c.kind == Change::Kind::moved; });
        Log::write(QStringLiteral("changes: %1 moved, %2 cancelled").arg(moves).arg(found.size() - moves));
    }
    // The index changes only after the last verdict. The revision goes up even when nothing was
    // found, which tells work begun from an earlier `last` that its copy is outdated.
    seen_ = std::move(look.seen);
    seenEnd_ = look.end;
    ++revision_;
    co_return list;
}

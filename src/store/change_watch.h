#pragma once

#include "base/date.h"
#include "base/saved_file.h"
#include "core/cal_event.h"
#include "core/kept_forms.h"
#include "store/change.h"
#include "store/changes.h"
#include "store/seen.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The change watch: the index of the meetings others may move or cancel as last seen, the user's
// own recent edits (not reported back), and the change file "changes.json" that carries both
// the index and the open reports across restarts.
class ChangeWatch final {
public:
    // The change file: the watch index, the open reports, the index's window end.
    struct File {
        SeenIndex seen;
        QList<Change> changes;
        std::optional<Date> end;
        [[nodiscard]] QJsonObject toJson() const;
        // An entry of the index that still tells what its event in `shown` shows is read as that
        // event's data, and any other takes the texts it has in common with its event, so that
        // beside those events the index costs little more than its keys.
        static std::optional<File> fromJson(const QJsonValue& value, const QList<CalEvent>& shown = {});
        // The file's bytes, given the encoded form of each entry of `seen` (its id and what was
        // seen of it, as one member of the index), in any order.
        [[nodiscard]] QByteArray encode(const QList<QByteArray>& seenForms) const;
    };

    // Writes the change file whole. Most of the index is as it was at the last save: each entry
    // keeps its encoded form while it stays equal, since encoding thousands of entries anew
    // costs more than the rest of a pass.
    class Saver final {
    public:
        void save(const File& file);

    private:
        struct Entry {
            QString id;
            Seen seen;
            bool operator==(const Entry&) const = default;
        };

        KeptForms<Entry> forms_;
        SavedFile file_{QStringLiteral("change file")};
    };

    // What a vanished meeting's own source says of it.
    struct Verdict {
        enum class Kind { moved, cancelled, unknown };
        Kind kind = Kind::unknown;
        Date movedTo; // for `moved`
        bool operator==(const Verdict&) const = default;
    };
    using Confirm = std::function<QCoro::Task<Verdict>(Seen)>;

    // What the last look saw, for a look elsewhere: the index, its window end and the keys of
    // the user's own recent edits at `now`.
    struct Last {
        SeenIndex seen;
        Date end;
        QSet<QString> mine;
    };
    // One look at freshly read events, worked out off the store's thread: what moved or
    // vanished since `last`, the index of the events, and what stands where (only when there
    // are held reports to check against it).
    struct Look {
        Changes::Diff diff;
        SeenIndex seen;
        QSet<QString> standing;
        QSet<QString> calendars;
        Date end;
        Date now;
    };

    // "changes.json" in the application's own folder.
    static QString path();

    // The change file on disk, or none when it is missing or unreadable. Its index shares texts
    // with the events `shown` gives, as `File::fromJson` says; `shown` is called once the file is
    // parsed, so those events may still be in the making while it is.
    static std::optional<File> read(const std::function<QList<CalEvent>()>& shown);
    // Takes the index of a change file read before; the reports in it still open at `now`.
    QList<Change> adopt(File file, Date now);
    // The change file with the index and the reports given.
    [[nodiscard]] File file(const QList<Change>& changes) const;

    // Whether the index holds no meeting: nothing was looked at yet.
    [[nodiscard]] bool isEmpty() const { return seen_.isEmpty(); }

    // Remembers an event the user is about to move or delete for 600 s.
    void own(const CalEvent& event, Date now);
    // The keys of the user's own edits younger than 600 s.
    [[nodiscard]] QSet<QString> mine(Date now) const;

    [[nodiscard]] Last last(Date now) const;
    // Goes up with every change of the index or of the user's edits, so that work done from a
    // copy of `last` can tell whether it still holds.
    [[nodiscard]] quint64 revision() const { return revision_; }
    // Compares `events`, read from `calendars` up to `end`, with the last look.
    static Look look(const Last& last, const QList<CalEvent>& events, QSet<QString> calendars, Date end, Date now,
                     bool holdsReports);
    // Asks `confirm` about the meetings the look found vanished, and returns the open reports:
    // the `held` ones the calendars do not contradict, with the new ones in place of older
    // reports of the same meeting. The index then holds the look's events.
    QCoro::Task<QList<Change>> notice(QList<Change> held, Look look, Confirm confirm);

private:
    SeenIndex seen_;
    Date seenEnd_ = Date::distantFuture();
    QHash<QString, Date> ownEdits_;
    quint64 revision_ = 0;
};

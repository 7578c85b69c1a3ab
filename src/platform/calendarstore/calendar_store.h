#pragma once

#include "base/date.h"
#include "platform/calendarstore/store_calendar.h"
#include "platform/calendarstore/store_event.h"

#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class Defaults;

namespace VdirLayout {
struct Listed;
struct Tree;
} // namespace VdirLayout

// The desktop's calendars: a vdir tree of .ics files (the layout vdirsyncer and khal keep), so
// Kelvoy shares them with those tools and with every CalDAV account they sync. The root is the
// setting "calendarRoot", else $XDG_DATA_HOME/Kelvoy/calendars.
//
// Reads are safe from any thread and come from the process-wide occurrence cache where files
// did not change; writes replace whole files atomically, so a reader never sees half of one.
// `changed` is raised on the store's thread after each write and after changes by others. A root
// that is missing or cannot be read is watched through the nearest folder above it, so it is
// read as soon as it appears or is mended.
class CalendarStore final : public QObject {
    Q_OBJECT
public:
    enum class RootAccess { NoRoot = 0, Restricted = 1, Unreadable = 2, Readable = 3 };
    enum class Span { ThisEvent = 0, FutureEvents = 1 };
    // Why the root cannot be read; a missing root is not determined yet, the others are denied.
    enum class AccessProblem { None, Missing, NotAFolder, Unreadable, SystemFolder };

    // The setting that names the root.
    static inline const QString rootKey = QStringLiteral("calendarRoot");

    explicit CalendarStore(Defaults& defaults, QObject* parent = nullptr);
    ~CalendarStore() override;

    // Addresses that also count as the user's (the signed-in Google accounts), besides the
    // setting "ownAddresses" and $EMAIL.
    void setMoreOwnAddresses(std::function<QStringList()> addresses);

    [[nodiscard]] QString root() const;
    // No root yet: not determined; a root that can be read: full access; else denied.
    [[nodiscard]] RootAccess rootAccess() const;
    [[nodiscard]] AccessProblem accessProblem() const;
    // Why a root at this path could not be read, or none.
    [[nodiscard]] static AccessProblem accessProblem(const QString& root);
    // Makes a missing root with one local account holding one calendar, "Calendar".
    bool requestAccess();

    [[nodiscard]] std::vector<VdirAccount> sources() const;
    [[nodiscard]] std::vector<VdirCalendar> calendars() const;
    [[nodiscard]] std::optional<VdirCalendar> calendar(const QString& calendarPath) const;
    // The folder that holds a calendar's files, for showing it in the desktop's file manager.
    [[nodiscard]] std::optional<QString> calendarFolder(const QString& calendarPath) const;
    // The first calendar that can be written, a local one before a synced one.
    [[nodiscard]] std::optional<VdirCalendar> calendarForNewEvents() const;

    // Every occurrence that overlaps the window, over all calendars or the ones named, in
    // calendar and file order. Empty without full access.
    [[nodiscard]] std::vector<VdirEvent> events(Date start, Date end,
                                                 const std::optional<QStringList>& calendarPaths = std::nullopt) const;
    // The events as written (a series at its first occurrence) that carry the UID, over every
    // calendar and date.
    [[nodiscard]] std::vector<VdirEvent> eventsWithUid(const QString& uid) const;

    // Writes a new event (no event identifier yet: into `event.calendar`) or a change of one
    // read before. With the future span an occurrence and every later one change; a series
    // split there continues as a new series, whose identifiers `event` then carries.
    // Throws CalendarStoreError.
    void save(VdirEvent& event, Span span);
    void remove(const VdirEvent& event, Span span);

    // A new, empty calendar in an account. Throws CalendarStoreError.
    VdirCalendar makeCalendar(const QString& title, const VdirAccount& source);
    void removeCalendar(const QString& calendarPath);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] VdirLayout::Tree tree() const;
    [[nodiscard]] std::optional<VdirLayout::Listed> listed(const QString& calendarPath) const;
    [[nodiscard]] QStringList ownAddresses() const;
    void requireAccess() const;
    [[nodiscard]] VdirLayout::Listed writableCalendar(const QString& calendarPath) const;
    [[nodiscard]] std::pair<VdirLayout::Listed, QString> fileOf(const VdirEvent& event) const;
    void create(VdirEvent& event);
    // Watches the folders there are now; true when the root itself came, went or was replaced.
    bool rewatch();
    void tell();
    void announce();

    Defaults& defaults_;
    std::function<QStringList()> moreOwnAddresses_;
    QFileSystemWatcher watcher_;
    QTimer announcer_;
    QMutex writing_;
    // The root's state at the last look, and the last problem logged, so each is logged once.
    AccessProblem problem_ = AccessProblem::None;
    QString told_;
    // The root folder's device and inode at the last look; none while nothing is there.
    std::optional<std::pair<quint64, quint64>> rootIdentity_;
};

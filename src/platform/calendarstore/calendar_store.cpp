#include "platform/calendarstore/calendar_store.h"

#include "base/defaults.h"
#include "base/file_watch.h"
#include "base/log.h"
#include "base/private_files.h"
#include "base/side_by_side.h"
#include "base/system_zone.h"
#include "platform/calendarstore/ics_reader.h"
#include "platform/calendarstore/ics_writer.h"
#include "platform/calendarstore/occurrence_cache.h"
#include "platform/calendarstore/store_error.h"
#include "platform/calendarstore/vdir_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Files put in place by one thread at a time: enough that handing them over costs little.
constexpr qsizetype filesPerPart = 64;

// The settings the calendar store reads itself, below the layer of Kelvoy's other settings.
const QString ownAddressesKey = QStringLiteral("ownAddresses");

const QString noAccess = QStringLiteral("Kelvoy has no access to the calendars.");
const QString noCalendar = QStringLiteral("That calendar doesn't exist.");
const QString readOnly = QStringLiteral("That calendar is read-only.");
const QString missing = QStringLiteral("That event is no longer in the calendar.");
const QString notWritten = QStringLiteral("The calendar file couldn't be written.");

QString freshUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// A file name from an event identifier: a plain .ics name, never a path.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/')
        && name.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive);
}

QString addressOf(const QString& url)
{
    QString address = url.trimmed();
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    return address.toLower();
}

// Whether a calendar address ("mailto:…", any case) is one of the user's; runs for every
// attendee of every read, so it compares in place.
bool isOwn(const QString& url, const QStringList& own)
{
    return std::any_of(own.begin(), own.end(), [&](const QString& address) {
        if (!url.endsWith(address, Qt::CaseInsensitive))
            return false;
        const qsizetype prefix = url.size() - address.size();
        return prefix == 0 || (prefix == 7 && url.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive));
    });
}

// Marks the user among the people of events. The occurrences of a series share one list of
// attendees with the cache; the marked list is made once per list and shared the same way.
class OwnMarks final {
public:
    explicit OwnMarks(QStringList own) : own_(std::move(own)) {}

    void mark(VdirEvent& event)
    {
        if (event.organizer && event.organizer->isCurrentUser != isOwn(event.organizer->url, own_))
            event.organizer->isCurrentUser = !event.organizer->isCurrentUser;
        if (event.attendees.isEmpty())
            return;
        auto found = marked_.constFind(event.attendees.constData());
        if (found == marked_.constEnd())
            found = marked_.insert(event.attendees.constData(), {event.attendees, marked(event.attendees)});
        event.attendees = found->second;
    }

private:
    [[nodiscard]] QList<VdirParticipant> marked(QList<VdirParticipant> attendees) const
    {
        const bool changes = std::any_of(attendees.cbegin(), attendees.cend(), [&](const auto& attendee) {
            return attendee.isCurrentUser != isOwn(attendee.url, own_);
        });
        if (!changes)
            return attendees;
        for (VdirParticipant& attendee : attendees)
            attendee.isCurrentUser = isOwn(attendee.url, own_);
        return attendees;
    }

    QStringList own_;
    // Each list is held as well, so its address names it for as long as the marks live.
    QHash<const VdirParticipant*, std::pair<QList<VdirParticipant>, QList<VdirParticipant>>> marked_;
};

QString whyDenied(CalendarStore::AccessProblem problem)
{
    using Problem = CalendarStore::AccessProblem;
    switch (problem) {
    case Problem::None:
        break;
    case Problem::Missing:
        return QStringLiteral("is missing");
    case Problem::NotAFolder:
        return QStringLiteral("is not a folder");
    case Problem::Unreadable:
        return QStringLiteral("cannot be read");
    case Problem::SystemFolder:
        return QStringLiteral("is a system folder");
    }
    return {};
}

// What a path names on disk, followed through links; none when nothing is there.
std::optional<std::pair<quint64, quint64>> identityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>(info.st_dev, info.st_ino);
}

// The folder beside the root, where a rename or removal of the root itself shows.
QString besideRoot(const QString& root)
{
    return FileWatch::nearestFolder(QFileInfo(root).absolutePath());
}

void writeFile(const QString& path, const QByteArray& text)
{
    if (!PrivateFiles::write(path, text))
        throw CalendarStoreError(notWritten);
}

} // namespace

CalendarStore::CalendarStore(Defaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults)
{
    // One change often touches several files and folders: tell it once.
    announcer_.setSingleShot(true);
    announcer_.setInterval(50);
    connect(&announcer_, &QTimer::timeout, this, &CalendarStore::changed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        // While the root cannot be read, changes beside it tell nothing new unless they mend it.
        const AccessProblem before = problem_;
        const bool wasReadable = before == AccessProblem::None;
        const bool rootMoved = rewatch();
        // Beside the root, where Kelvoy may keep files of its own, only the root's coming, going
        // and mending is news.
        if (folder == besideRoot(root()) && !rootMoved && problem_ == before)
            return;
        if (wasReadable || problem_ == AccessProblem::None)
            announce();
    });
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        if (key == rootKey) {
            rewatch();
            announce();
        }
    });
    // A file left out of a read for taking too long shows as soon as it has been read.
    OccurrenceCache::shared().whenLate(this, [this] { announce(); });
    rewatch();
}

CalendarStore::~CalendarStore()
{
    OccurrenceCache::shared().forget(this);
}

void CalendarStore::setMoreOwnAddresses(std::function<QStringList()> addresses)
{
    moreOwnAddresses_ = std::move(addresses);
}

QString CalendarStore::root() const
{
    if (auto chosen = defaults_.string(rootKey); chosen && !chosen->isEmpty())
        return QDir::cleanPath(*chosen);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Kelvoy/calendars");
}

CalendarStore::RootAccess CalendarStore::rootAccess() const
{
    switch (accessProblem()) {
    case AccessProblem::None:
        return RootAccess::Readable;
    case AccessProblem::Missing:
        return RootAccess::NoRoot;
    case AccessProblem::NotAFolder:
    case AccessProblem::Unreadable:
    case AccessProblem::SystemFolder:
        break;
    }
    return RootAccess::Unreadable;
}

CalendarStore::AccessProblem CalendarStore::accessProblem() const
{
    return accessProblem(root());
}

CalendarStore::AccessProblem CalendarStore::accessProblem(const QString& root)
{
    const QFileInfo folder(root);
    if (!folder.exists())
        return AccessProblem::Missing;
    if (VdirLayout::isSystemFolder(folder.canonicalFilePath()))
        return AccessProblem::SystemFolder;
    if (!folder.isDir())
        return AccessProblem::NotAFolder;
    if (access(QFile::encodeName(folder.filePath()).constData(), R_OK | X_OK) != 0)
        return AccessProblem::Unreadable;
    return AccessProblem::None;
}

bool CalendarStore::requestAccess()
{
    if (rootAccess() != RootAccess::NoRoot)
        return rootAccess() == RootAccess::Readable;
    const QString account = root() + QStringLiteral("/local");
    const bool made = PrivateFiles::ensureFolder(account + QStringLiteral("/Calendar"))
        && PrivateFiles::write(account + u'/' + VdirLayout::localMarker, {})
        && PrivateFiles::write(account + QStringLiteral("/displayname"), (VdirLayout::localTitle + u'\n').toUtf8());
    rewatch();
    announce();
    return made && rootAccess() == RootAccess::Readable;
}

VdirLayout::Tree CalendarStore::tree() const
{
    if (rootAccess() != RootAccess::Readable)
        return {};
    return VdirLayout::scan(root());
}

std::vector<VdirAccount> CalendarStore::sources() const
{
    std::vector<VdirAccount> found;
    for (const auto& listed : tree().sources)
        found.push_back(listed.source);
    return found;
}

std::vector<VdirCalendar> CalendarStore::calendars() const
{
    std::vector<VdirCalendar> found;
    for (const auto& listed : tree().calendars)
        found.push_back(listed.calendar);
    return found;
}

std::optional<VdirLayout::Listed> CalendarStore::listed(const QString& calendarPath) const
{
    // Identifiers come from events and settings: they only ever name a calendar found here.
    for (auto& candidate : tree().calendars) {
        if (candidate.calendar.calendarPath == calendarPath)
            return candidate;
    }
    return std::nullopt;
}

std::optional<VdirCalendar> CalendarStore::calendar(const QString& calendarPath) const
{
    if (auto found = listed(calendarPath))
        return found->calendar;
    return std::nullopt;
}

std::optional<QString> CalendarStore::calendarFolder(const QString& calendarPath) const
{
    if (auto found = listed(calendarPath))
        return found->folder;
    return std::nullopt;
}

std::optional<VdirCalendar> CalendarStore::calendarForNewEvents() const
{
    std::optional<VdirCalendar> synced;
    for (const auto& candidate : tree().calendars) {
        if (!candidate.calendar.writable)
            continue;
        if (candidate.calendar.source.type == VdirAccount::Type::Local)
            return candidate.calendar;
        if (!synced)
            synced = candidate.calendar;
    }
    return synced;
}

QStringList CalendarStore::ownAddresses() const
{
    QStringList addresses = defaults_.stringList(ownAddressesKey).value_or(QStringList());
    if (const QString email = qEnvironmentVariable("EMAIL"); !email.isEmpty())
        addresses.append(email);
    if (moreOwnAddresses_)
        addresses += moreOwnAddresses_();
    return addresses;
}

std::vector<VdirEvent> CalendarStore::events(Date start, Date end, const std::optional<QStringList>& calendarPaths) const
{
    QStringList own;
    for (const QString& address : ownAddresses()) {
        if (!addressOf(address).isEmpty())
            own.append(addressOf(address));
    }
    const QTimeZone local = SystemZone::current();
    const auto calendars = tree().calendars;
    std::vector<std::pair<const VdirLayout::Listed*, std::vector<OccurrenceCache::File>>> read;
    for (const auto& listed : calendars) {
        if (!calendarPaths || calendarPaths->contains(listed.calendar.calendarPath))
            read.emplace_back(&listed, std::vector<OccurrenceCache::File>());
    }
    // Calendars side by side: their files share the reading threads, and what each calendar does
    // between its reads (listing its folder, looking at its files, keeping what was read) goes
    // on beside the others' reads.
    SideBySide::run(qsizetype(read.size()), 1, [&](qsizetype first, qsizetype last) {
        for (qsizetype index = first; index < last; ++index) {
            auto& [listed, files] = read[size_t(index)];
            files = OccurrenceCache::shared().folder(listed->folder, start, end, local);
        }
    });
    const auto shown = [start, end](const OccurrenceCache::Contents& contents, const VdirEvent& occurrence) {
        return contents->repeats || IcsReader::overlaps(occurrence.startDate, occurrence.endDate, start, end);
    };
    // Each file's place in the answer, so that thousands of events are put in place side by side.
    struct Placed {
        const VdirLayout::Listed* listed;
        OccurrenceCache::File* file;
        size_t at;
    };
    std::vector<Placed> placed;
    size_t count = 0;
    for (auto& [listed, files] : read) {
        for (auto& file : files) {
            placed.push_back(Placed{listed, &file, count});
            const auto& occurrences = file.contents->occurrences();
            count += size_t(std::count_if(occurrences.begin(), occurrences.end(),
                                          [&](const VdirEvent& occurrence) { return shown(file.contents, occurrence); }));
        }
    }
    std::vector<VdirEvent> found(count);
    SideBySide::run(qsizetype(placed.size()), filesPerPart, [&](qsizetype first, qsizetype last) {
        OwnMarks marks(own);
        for (qsizetype index = first; index < last; ++index) {
            const Placed& place = placed[size_t(index)];
            const QString fileId = place.listed->calendar.calendarPath + u'/' + place.file->name;
            size_t at = place.at;
            for (const VdirEvent& occurrence : place.file->contents->occurrences()) {
                if (!shown(place.file->contents, occurrence))
                    continue;
                VdirEvent& event = found[at++] = occurrence;
                event.calendar = place.listed->calendar;
                event.fileId = fileId;
                marks.mark(event);
            }
            // Let go of here, beside the others, rather than all at the end on one thread.
            place.file->contents.reset();
        }
    });
    return found;
}

std::vector<VdirEvent> CalendarStore::eventsWithUid(const QString& uid) const
{
    std::vector<VdirEvent> found;
    const QTimeZone local = SystemZone::current();
    const Date now = Date::now();
    for (const auto& listed : tree().calendars) {
        for (const auto& file : OccurrenceCache::shared().folder(listed.folder, now, now, local)) {
            const auto& contents = file.contents;
            const QString& name = file.name;
            for (const VdirEvent& item : contents->items) {
                if (item.uid != uid)
                    continue;
                VdirEvent& event = found.emplace_back(item);
                event.calendar = listed.calendar;
                event.fileId = listed.calendar.calendarPath + u'/' + name;
            }
        }
    }
    return found;
}

void CalendarStore::requireAccess() const
{
    if (rootAccess() != RootAccess::Readable)
        throw CalendarStoreError(noAccess);
}

VdirLayout::Listed CalendarStore::writableCalendar(const QString& calendarPath) const
{
    const auto found = listed(calendarPath);
    if (!found)
        throw CalendarStoreError(noCalendar);
    if (!found->calendar.writable)
        throw CalendarStoreError(readOnly);
    return *found;
}

std::pair<VdirLayout::Listed, QString> CalendarStore::fileOf(const VdirEvent& event) const
{
    const QString& identifier = *event.fileId;
    const qsizetype slash = identifier.lastIndexOf(u'/');
    const QString name = identifier.mid(slash + 1);
    if (slash <= 0 || !isPlainFileName(name))
        throw CalendarStoreError(missing);
    VdirLayout::Listed calendar = writableCalendar(identifier.left(slash));
    const QString path = calendar.folder + u'/' + name;
    if (!QFileInfo::exists(path))
        throw CalendarStoreError(missing);
    return {std::move(calendar), path};
}

void CalendarStore::create(VdirEvent& event)
{
    const VdirLayout::Listed calendar = writableCalendar(event.calendar.calendarPath);
    // UIDs may hold anything, "/" included: file names are always fresh UUIDs.
    const QString name = freshUuid() + QStringLiteral(".ics");
    const QString uid = event.uid.value_or(freshUuid());
    writeFile(calendar.folder + u'/' + name, IcsWriter::create(event, uid, SystemZone::current()));
    event.calendar = calendar.calendar;
    event.uid = uid;
    event.fileId = calendar.calendar.calendarPath + u'/' + name;
    event.occurrenceDate = event.startDate;
}

void CalendarStore::save(VdirEvent& event, Span span)
{
    requireAccess();
    QMutexLocker locker(&writing_);
    if (!event.fileId) {
        create(event);
        announce();
        return;
    }
    const auto [calendar, path] = fileOf(event);
    const auto text = PrivateFiles::read(path);
    if (!text)
        throw CalendarStoreError(missing);
    const QString newUid = freshUuid();
    const auto outcome = IcsWriter::save(*text, event, span == Span::FutureEvents,
                                         SystemZone::current(), newUid);
    const QString name = freshUuid() + QStringLiteral(".ics");
    const QString newPath = calendar.folder + u'/' + name;
    if (outcome.newSeries)
        writeFile(newPath, *outcome.newSeries);
    if (!(outcome.file ? PrivateFiles::write(path, *outcome.file) : QFile::remove(path))) {
        // The new half of a split series beside the old one uncut would show its events twice.
        if (outcome.newSeries)
            QFile::remove(newPath);
        throw CalendarStoreError(notWritten);
    }
    if (outcome.newSeries) {
        event.uid = outcome.newUid;
        event.fileId = calendar.calendar.calendarPath + u'/' + name;
    }
    if (span == Span::FutureEvents || !event.hasRecurrenceRules())
        event.occurrenceDate = event.startDate;
    announce();
}

void CalendarStore::remove(const VdirEvent& event, Span span)
{
    requireAccess();
    QMutexLocker locker(&writing_);
    if (!event.fileId)
        throw CalendarStoreError(missing);
    const auto [calendar, path] = fileOf(event);
    const auto text = PrivateFiles::read(path);
    if (!text)
        throw CalendarStoreError(missing);
    const auto outcome = IcsWriter::remove(*text, event, span == Span::FutureEvents, SystemZone::current());
    if (outcome.file)
        writeFile(path, *outcome.file);
    else if (!QFile::remove(path))
        throw CalendarStoreError(notWritten);
    announce();
}

VdirCalendar CalendarStore::makeCalendar(const QString& title, const VdirAccount& source)
{
    requireAccess();
    const auto found = tree();
    const auto account = std::find_if(found.sources.begin(), found.sources.end(), [&](const auto& listed) {
        return listed.source.accountFolder == source.accountFolder;
    });
    if (account == found.sources.end())
        throw CalendarStoreError(noCalendar);
    // A calendar folder holds no subfolders, so a new one under the root itself is a calendar too.
    const QString name = freshUuid();
    const QString folder = account->folder + u'/' + name;
    if (!PrivateFiles::ensureFolder(folder) || !PrivateFiles::write(folder + QStringLiteral("/displayname"), title.toUtf8()))
        throw CalendarStoreError(notWritten);
    rewatch();
    announce();
    const QString identifier = source.accountFolder.isEmpty() ? name : source.accountFolder + u'/' + name;
    const auto made = calendar(identifier);
    if (!made)
        throw CalendarStoreError(notWritten);
    return *made;
}

void CalendarStore::removeCalendar(const QString& calendarPath)
{
    requireAccess();
    const auto found = listed(calendarPath);
    if (!found)
        throw CalendarStoreError(noCalendar);
    if (!QDir(found->folder).removeRecursively())
        throw CalendarStoreError(notWritten);
    rewatch();
    announce();
}

bool CalendarStore::rewatch()
{
    // Folders come and go (a sync adds a calendar): watch exactly the ones there are now, and
    // the folder beside the root, where the root is made, mended, renamed or removed.
    problem_ = accessProblem();
    tell();
    const QString beside = besideRoot(root());
    QStringList wanted{beside};
    if (problem_ == AccessProblem::None)
        wanted += VdirLayout::scan(root()).folders;
    // A watch follows its folder when it is renamed: the folders of a root moved away or
    // replaced are watched afresh wherever their paths now lead. The folder beside stays
    // watched throughout, so nothing made there meanwhile goes untold.
    const auto identity = identityOf(root());
    const bool rootMoved = std::exchange(rootIdentity_, identity) != identity;
    if (rootMoved) {
        for (const QString& folder : watcher_.directories()) {
            if (folder != beside)
                watcher_.removePath(folder);
        }
    }
    const QStringList watched = watcher_.directories();
    for (const QString& folder : watched) {
        if (!wanted.contains(folder))
            watcher_.removePath(folder);
    }
    for (const QString& folder : wanted) {
        if (!watched.contains(folder))
            watcher_.addPath(folder);
    }
    return rootMoved;
}

void CalendarStore::tell()
{
    const QString line = problem_ == AccessProblem::None
        ? QString()
        : QStringLiteral("calendar folder %1 %2").arg(root(), whyDenied(problem_));
    if (std::exchange(told_, line) != line && !line.isEmpty())
        Log::write(line);
}

void CalendarStore::announce()
{
    // Writes may come from any thread; the signal always leaves from the store's own.
    QMetaObject::invokeMethod(&announcer_, qOverload<>(&QTimer::start));
}

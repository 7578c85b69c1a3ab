/*
 * Turns a directory tree of .ics files into accounts and calendars, looking at most two levels
 * below the root. The scan lists the root, peeks into each child to decide whether it is a
 * calendar or an account, and takes an account's subfolders as calendars without listing them.
 * Titles and colors come from small text files beside the events. Nothing is kept between calls,
 * so each one reads the disk again.
 */
#include "platform/calendarstore/vdir_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <strings.h>

#include <cstring>

namespace VdirLayout {
namespace {

struct Entries {
    QStringList folders;
    bool hasEvents = false;
};

bool isEventFile(const char* name)
{
    // The length test keeps the suffix pointer from starting before the name; "A.ICS" has length 5
    // and is compared from index 1, ignoring case.
    const size_t length = strlen(name);
    return length >= 4 && strcasecmp(name + length - 4, ".ics") == 0;
}

// How far a folder is read: whole, or only until it shows to hold events, which is all a scan
// needs to know of a calendar's folder.
enum class Reach { whole, firstEvent };

// readdir rather than QDir: a calendar may hold thousands of files, and this runs on every read.
// A name is made a text only where it is kept or a link has to be followed.
Entries entriesOf(const QString& folder, QStringList* eventFiles = nullptr, Reach reach = Reach::whole)
{
    Entries found;
    // A folder that cannot be opened gives the same result as an empty one.
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing about its target,
        // so only these two cases pay for a QFileInfo.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            const QFileInfo info(folder + u'/' + QFile::decodeName(name));
            isFolder = info.isDir() && !(info.isSymLink() && isSystemFolder(info.canonicalFilePath()));
        }
        if (isFolder) {
            found.folders.append(QFile::decodeName(name));
        } else if (isEventFile(name)) {
            found.hasEvents = true;
            // Stopping here can leave the folder list incomplete, so a caller using firstEvent
            // must test hasEvents before relying on it.
            if (reach == Reach::firstEvent)
                break;
            if (eventFiles)
                eventFiles->append(QFile::decodeName(name));
        }
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the order of accounts and calendars the same from
    // scan to scan.
    found.folders.sort();
    return found;
}

VdirAccount sourceOf(const QString& folder, const QString& identifier, const QString& untitled)
{
    QString title = metadata(folder, QStringLiteral("displayname"));
    if (title.isEmpty())
        title = untitled;
    const bool local = QFileInfo::exists(folder + u'/' + localMarker);
    return VdirAccount{identifier, title, local ? VdirAccount::Type::Local : VdirAccount::Type::CalDAV};
}

Listed calendarOf(const QString& folder, const QString& identifier, const VdirAccount& source)
{
    QString title = metadata(folder, QStringLiteral("displayname"));
    if (title.isEmpty())
        title = QFileInfo(folder).fileName();
    const QString color = metadata(folder, QStringLiteral("color"));
    VdirCalendar calendar{identifier, title, source,
                           color.isEmpty() ? std::nullopt : std::optional(color),
                           QFileInfo(folder).isWritable()};
    return Listed{calendar, folder};
}

} // namespace

Tree scan(const QString& root)
{
    Tree tree;
    tree.folders.append(root);
    const VdirAccount rootSource = sourceOf(root, QString(), localTitle);
    bool rootHasCalendars = false;
    // Accounts wait here because the root's own source goes first in the list, and whether it
    // belongs there is known only after the loop.
    std::vector<std::pair<ListedSource, std::vector<Listed>>> accounts;
    for (const QString& name : entriesOf(root).folders) {
        const QString folder = root + u'/' + name;
        const Entries inside = entriesOf(folder, nullptr, Reach::firstEvent);
        tree.folders.append(folder);
        // Events decide first: a folder with a.ics and a subfolder "old" is a calendar, and "old"
        // is not listed. A folder with neither events nor subfolders also counts as a calendar, so
        // a new, empty one shows up.
        if (inside.hasEvents || inside.folders.isEmpty()) {
            rootHasCalendars = true;
            tree.calendars.push_back(calendarOf(folder, name, rootSource));
            continue;
        }
        const VdirAccount source = sourceOf(folder, name, name);
        std::vector<Listed> calendars;
        for (const QString& child : inside.folders) {
            tree.folders.append(folder + u'/' + child);
            calendars.push_back(calendarOf(folder + u'/' + child, name + u'/' + child, source));
        }
        accounts.emplace_back(ListedSource{source, folder}, std::move(calendars));
    }
    if (rootHasCalendars)
        tree.sources.push_back(ListedSource{rootSource, root});
    for (auto& [source, calendars] : accounts) {
        tree.sources.push_back(source);
        for (Listed& listed : calendars)
            tree.calendars.push_back(std::move(listed));
    }
    return tree;
}

bool isSystemFolder(const QString& canonicalPath)
{
    if (canonicalPath == QLatin1String("/"))
        return true;
    for (const QString& pseudo : {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev")}) {
        // The added slash makes "/dev/shm" match but not "/devel".
        if (canonicalPath == pseudo || canonicalPath.startsWith(pseudo + u'/'))
            return true;
    }
    return false;
}

QStringList eventFiles(const QString& folder)
{
    QStringList files;
    entriesOf(folder, &files);
    files.sort();
    return files;
}

QString metadata(const QString& folder, const QString& name)
{
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 4096 bytes are read, however large the file is.
    return QString::fromUtf8(file.read(4096)).trimmed();
}

} // namespace VdirLayout

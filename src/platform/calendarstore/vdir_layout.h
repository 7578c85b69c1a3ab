#pragma once

#include "platform/calendarstore/store_calendar.h"

#include <QString>
#include <QStringList>

#include <vector>

// The accounts and calendars of a vdir tree, as vdirsyncer and khal keep it: a folder of .ics
// files is a calendar; a folder of calendar folders is an account; calendars directly under the
// root belong to the root's account, which takes the name the first run gives its local account
// unless the root has a name of its own. Hidden entries are never looked at, nor links into the
// system's own folders.
namespace VdirLayout {

// The file that marks an account as Kelvoy's own (local); any other account is synced.
inline const QString localMarker = QStringLiteral(".kelvoy-local");
// The name of the account the first run makes.
inline const QString localTitle = QStringLiteral("On This Computer");

struct Listed {
    VdirCalendar calendar;
    QString folder; // absolute
};

struct ListedSource {
    VdirAccount source;
    QString folder; // absolute
};

struct Tree {
    std::vector<ListedSource> sources;
    std::vector<Listed> calendars;
    QStringList folders; // the root, the accounts and the calendars: what to watch
};

Tree scan(const QString& root);

// Whether a resolved path is the file system's root or lies in a kernel's pseudo file system
// (/proc, /sys, /dev): never a calendar root, never listed, even through a link.
bool isSystemFolder(const QString& canonicalPath);

// The .ics files of a calendar folder, by name.
QStringList eventFiles(const QString& folder);

// The text of a `displayname` or `color` file, trimmed; empty when there is none.
QString metadata(const QString& folder, const QString& name);

} // namespace VdirLayout

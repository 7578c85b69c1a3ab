#pragma once

#include <QByteArray>
#include <QStringList>

#include <libical/ical.h>

// Bounds on what libical is given of one calendar file, checked before it sees the file: past
// them its time or memory grows out of all proportion with the file, and one file would hold up
// every other. What is over a bound is left out, and said once in the file's problems.
namespace IcsBounds {

// libical's parser copies the rest of a content line once for each of the line's parameters:
// a line whose parameters times its length pass this is left out.
inline constexpr qint64 maxParameterCopies = 32 * 1024 * 1024;
// Content lines read from one file; the events after them are left out whole. libical holds a
// few hundred bytes for each line it parses.
inline constexpr int maxLines = 200000;
// The changes of offset that the rules of the zones a file defines for itself may make up to
// the last year libical expands a zone to. libical works out every one of them before it
// converts a single time, so a zone that changes every minute would never be done.
inline constexpr int maxOnsets = 5000;

// The text without the lines over the bounds.
QByteArray tamed(QByteArray text, QStringList& problems);

// Rules of the file's own zones that change offset more often than daily, or past the bound on
// changes, are dropped before any time is converted: each such observance holds from its first
// onset on. Zones the system knows by the same name are left alone, since their system
// definitions are the ones used.
void tameZones(icalcomponent* calendar, QStringList& problems);

} // namespace IcsBounds

#pragma once

#include "core/cal_event.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// A link found in an event: a call of a known service, or a plain web link.
struct MeetingLink {
    QUrl url;
    QString service; // the call service's name, else the web link's host, else "Link"
    bool isCall = false;
    bool operator==(const MeetingLink&) const = default;
};

// Finds an event's video-call link and opens it, in the call service's own application when
// one is installed. Results are remembered per event id until that event changes.
namespace JoinEngine {

struct Service {
    QString name;
    QRegularExpression expression;
};

// Whether some application opens a scheme's links.
using AppCheck = std::function<bool(const QString& scheme)>;

// The call services' rules, in the order that decides between them; rules that fail to
// compile are left out.
const QList<Service>& compiled();

// The event's link: a call in its call field, link, location or notes (in that order), else a
// plain web link in its link or location. Remembered per event id, no link included.
std::optional<MeetingLink> link(const CalEvent& event);
// Forgets every remembered link.
void clearCache();
// Forgets the links remembered for these event ids; the store calls it for the events a refresh
// changed or dropped.
void forget(const QSet<QString>& ids);

// The address that opens the call in its own application (or, for Google Meet, in the given
// account), in preference to the web link; none when there is none or no application opens it.
std::optional<QUrl> nativeURL(const MeetingLink& link, const std::optional<QString>& account,
                              const AppCheck& hasApplication = {});
// Opens the native address when there is one, else the web link.
void open(const MeetingLink& link, const std::optional<QString>& account);

// Mark-up to plain text: anchors give their targets, line breaks become line feeds.
QString stripHTML(const QString& text);
// Undoes "&amp;" and the mail and search redirect wrappers around a link.
QString unwrap(const QString& text);
// The call link of the first service rule that matches anywhere in the text.
std::optional<MeetingLink> bestCall(const QString& text);

} // namespace JoinEngine

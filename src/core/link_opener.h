#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Opens links that come from event data (call links, dial-ins, web links) in other programs.
// Only web, phone and the call applications' own schemes are ever opened: a "file:" or unknown
// scheme written into an invitation is refused.
namespace LinkOpener {

using Handler = std::function<void(const QUrl&)>;

// http, https, tel, sip, and the call applications' schemes the call-link rules produce.
bool isAllowed(const QUrl& url);
// Hands an allowed link to the desktop; false (and nothing opened) for any other.
bool open(const QUrl& url);
// Replaces how links are handed to the desktop (the default runs "xdg-open" with the link as
// its only argument); an empty handler restores the default.
void setHandler(Handler handler);

// The desktop's default application for a scheme (its .desktop id), asked of
// "xdg-mime query default x-scheme-handler/<scheme>" with fixed arguments; none when there is
// none or the question cannot be asked.
std::optional<QString> defaultApplication(const QString& scheme);
inline bool hasApplication(const QString& scheme) { return defaultApplication(scheme).has_value(); }

} // namespace LinkOpener

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The one road from Kelvoy to the desktop's other programs. Links that come from event data
// (call links, dial-ins, web links) open only with the schemes the link rules produce, and the
// "kelvoy:" links Kelvoy makes itself; a "file:" or unknown scheme written into an invitation
// is refused. Kelvoy's own folders go through `openFolder`, which takes a local path only.
namespace DesktopOpener {

// Where checked links go: the desktop (xdg-open, with the link as its only argument) unless a
// test has installed its own.
class Hand {
public:
    virtual ~Hand() = default;
    virtual void open(const QUrl& url) = 0;
};

// http, https, tel, sip, the call applications' schemes the call-link rules produce, and kelvoy.
bool isAllowed(const QUrl& url);
// Hands an allowed link to the desktop; false (and nothing opened) for any other.
bool openLink(const QUrl& url);
// Shows an existing local folder, named by its absolute path, in the file manager; false (and
// nothing opened) for anything else.
bool openFolder(const QString& path);
// Sends every opening to `hand` from now on; none gives them back to the desktop.
void install(Hand* hand);

// The desktop's default application for a scheme (its .desktop id), asked of
// "xdg-mime query default x-scheme-handler/<scheme>" with fixed arguments; none when there is
// none or the question cannot be asked.
std::optional<QString> defaultApplication(const QString& scheme);
inline bool hasApplication(const QString& scheme) { return defaultApplication(scheme).has_value(); }

} // namespace DesktopOpener

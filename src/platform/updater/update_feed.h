#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One release announced by the update feed: its display version and the page that tells about
// it. Kelvoy only points the user at the page; it never downloads or runs anything itself.
struct Release {
    QString version;
    QUrl page;
    bool operator==(const Release&) const = default;
};

namespace UpdateFeed {

// The newest release of an RSS release feed: the item with the highest version. An item's
// version is its "shortVersionString" (element or enclosure attribute, as release feeds write
// it), else the first dotted number in its title. Items without a version, and pages that are
// not http(s), are skipped; nothing when no item remains or the text is not a feed.
std::optional<Release> newest(const QByteArray& rss);

// Whether `version` is later than `running`, compared number by number ("1.10" > "1.9").
bool isNewer(const QString& version, const QString& running);

} // namespace UpdateFeed

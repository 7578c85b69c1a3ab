/*
 * Reads the RSS text as a stream, collecting one item at a time and keeping the best release so
 * far. newest() finds the items, readItem() gathers their fields, and releaseOf() turns them into
 * a Release or rejects them.
 */
#include "platform/updater/update_feed.h"

#include <QRegularExpression>
#include <QVersionNumber>
#include <QXmlStreamReader>

namespace UpdateFeed {

namespace {

struct Item {
    QString title;
    QString shortVersion;
    QString link;
};

QString versionOf(const Item& item)
{
    if (!item.shortVersion.isEmpty())
        return item.shortVersion;
    // At least one dot is required: "Kelvoy 2 (1.4.2)" gives "1.4.2", as the lone 2 does not
    // match. No match gives an empty text, which releaseOf() rejects.
    static const QRegularExpression dotted(QStringLiteral("\\d+(?:\\.\\d+)+"));
    return dotted.match(item.title).captured();
}

std::optional<Release> releaseOf(const Item& item)
{
    const QString version = versionOf(item);
    const QUrl page(item.link, QUrl::StrictMode);
    const bool web = page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http");
    if (version.isEmpty() || !page.isValid() || !web || page.host().isEmpty())
        return std::nullopt;
    return Release{version, page};
}

// Each branch must read its element through to the end tag. Otherwise the loop in readItem() would
// meet that tag, take it for the end of the item and lose the remaining children.
void readItemChild(QXmlStreamReader& xml, Item& item)
{
    const auto name = xml.name();
    if (name == QLatin1String("enclosure")) {
        // Attributes are looked up with their prefix, while xml.name() leaves it out, so a
        // prefixed shortVersionString element matches below. If an item has both, the later one
        // wins.
        const auto attribute = xml.attributes().value(QLatin1String("sparkle:shortVersionString"));
        if (!attribute.isEmpty())
            item.shortVersion = attribute.toString().trimmed();
        xml.skipCurrentElement();
    } else if (name == QLatin1String("title")) {
        item.title = xml.readElementText().trimmed();
    } else if (name == QLatin1String("link")) {
        item.link = xml.readElementText().trimmed();
    } else if (name == QLatin1String("shortVersionString")) {
        item.shortVersion = xml.readElementText().trimmed();
    } else {
        xml.skipCurrentElement();
    }
}

Item readItem(QXmlStreamReader& xml)
{
    Item item;
    while (xml.readNextStartElement())
        readItemChild(xml, item);
    return item;
}

} // namespace

std::optional<Release> newest(const QByteArray& rss)
{
    QXmlStreamReader xml(rss);
    std::optional<Release> best;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("item"))
            continue;
        const auto release = releaseOf(readItem(xml));
        // Strictly newer, so of two items with equal versions the first stays.
        if (release && (!best || isNewer(release->version, best->version)))
            best = release;
    }
    // A feed that breaks off or is malformed yields nothing, even if good items came before the
    // error.
    if (xml.hasError())
        return std::nullopt;
    return best;
}

bool isNewer(const QString& version, const QString& running)
{
    return QVersionNumber::fromString(version) > QVersionNumber::fromString(running);
}

} // namespace UpdateFeed

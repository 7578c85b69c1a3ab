/*
 * Sorts the system's time zones into region submenus and reports each pick through a callback. The
 * region table is built on first use and shared by all menus, while a submenu's items are made
 * when it opens. A pick does not touch the button's text; the owner decides and calls setZone.
 */
#include "settings/zone_menu.h"

#include <QMenu>

#include <algorithm>

namespace {

// Both the order of the submenus and the filter: a zone whose first piece is not listed, such as
// "Antarctica/Troll", is not offered.
const QStringList regionOrder {
    QStringLiteral("America"), QStringLiteral("Europe"),  QStringLiteral("Asia"),     QStringLiteral("Africa"),
    QStringLiteral("Australia"), QStringLiteral("Pacific"), QStringLiteral("Atlantic"), QStringLiteral("Indian"),
};

QStringList pieces(const QString& id)
{
    return id.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

ZoneMenu::ZoneMenu(std::optional<QTimeZone> zone, Pick pick, QWidget* parent)
    : QPushButton(parent), pick_(std::move(pick))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("None"), this, [this] { pick_(std::nullopt); });
    menu->addSeparator();
    // The handler keeps a reference to the region, which is valid only because the table is a
    // static that is never changed.
    for (const Region& region : regions()) {
        QMenu* submenu = menu->addMenu(region.name);
        // Several hundred texts with abbreviations are worked out only for the region opened.
        connect(submenu, &QMenu::aboutToShow, this, [this, submenu, &region] { fill(*submenu, region); });
    }
    setMenu(menu);
    setZone(zone);
}

void ZoneMenu::setZone(const std::optional<QTimeZone>& zone)
{
    setText(zone ? itemText(QString::fromUtf8(zone->id()), QDateTime::currentDateTimeUtc()) : QStringLiteral("None"));
}

// Runs at every opening and starts from an empty menu, so items do not pile up and abbreviations
// follow daylight saving. One moment serves all items.
void ZoneMenu::fill(QMenu& submenu, const Region& region)
{
    submenu.clear();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& id : region.ids) {
        submenu.addAction(itemText(id, now), this, [this, id] {
            const QTimeZone zone(id.toUtf8());
            pick_(zone.isValid() ? std::optional(zone) : std::nullopt);
        });
    }
}

const QList<ZoneMenu::Region>& ZoneMenu::regions()
{
    static const QList<Region> table = [] {
        QStringList ids;
        for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
            ids.append(QString::fromUtf8(id));
        return regions(ids);
    }();
    return table;
}

// "America/Argentina/Buenos_Aires" goes under America by its first piece, while "UTC" has no "/"
// and is dropped. Regions without zones are left out. The stable sort keeps the given order for
// equal labels, as with "America/Louisville" and "America/Kentucky/Louisville".
QList<ZoneMenu::Region> ZoneMenu::regions(const QStringList& systemIDs)
{
    QList<Region> table;
    for (const QString& name : regionOrder) {
        QStringList ids;
        for (const QString& id : systemIDs) {
            if (id.contains(QLatin1Char('/')) && pieces(id).value(0) == name)
                ids.append(id);
        }
        if (ids.isEmpty())
            continue;
        // Plain character order, so "Port of Spain" comes before "Port-au-Prince".
        std::stable_sort(ids.begin(), ids.end(),
                         [](const QString& a, const QString& b) { return cityLabel(a) < cityLabel(b); });
        table.append({name, ids});
    }
    return table;
}

QString ZoneMenu::cityLabel(const QString& id)
{
    const QStringList parts = pieces(id);
    // An identifier without pieces, empty or only slashes, serves as its own label.
    QString label = parts.isEmpty() ? id : parts.last();
    return label.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString ZoneMenu::itemText(const QString& id, const QDateTime& at)
{
    const QTimeZone zone(id.toUtf8());
    const QString abbreviation = zone.isValid() ? zone.abbreviation(at) : QString();
    return cityLabel(id) + QStringLiteral("  ") + abbreviation;
}

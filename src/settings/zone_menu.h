#pragma once

#include <QDateTime>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <optional>

// A pop-up button showing one time zone (or "None") whose menu offers "None" and the system's
// zones grouped into submenus by world region. It stores nothing: every pick goes to its owner.
// A push button keeps room for its menu's arrow beside the text, where a tool button would draw
// the arrow over the text's last letter.
class ZoneMenu final : public QPushButton {
    Q_OBJECT
public:
    struct Region {
        QString name;
        QStringList ids;
    };
    using Pick = std::function<void(const std::optional<QTimeZone>&)>;

    ZoneMenu(std::optional<QTimeZone> zone, Pick pick, QWidget* parent = nullptr);

    // The regions in their fixed order, each with its zones sorted by city label; built once per
    // process from the identifiers that hold a "/".
    static const QList<Region>& regions();
    // The table for a given list of identifiers, in the system's order.
    static QList<Region> regions(const QStringList& systemIDs);
    // The last piece of the identifier with "_" turned into blanks: "Buenos Aires".
    static QString cityLabel(const QString& id);
    // The city label, two blanks and the zone's abbreviation at `at` (nothing after the blanks
    // when there is none).
    static QString itemText(const QString& id, const QDateTime& at);

    // Shows another zone, as after a pick the owner kept.
    void setZone(const std::optional<QTimeZone>& zone);

private:
    void fill(QMenu& submenu, const Region& region);

    Pick pick_;
};

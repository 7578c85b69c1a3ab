#pragma once

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The small gazetteer behind trips: known cities with the forms of their names and their zones,
// airport codes, and two patterns that recognise a United States or Canadian address. Built
// once, on first use, and only read afterwards, so it is safe from any thread.
namespace PlaceLookup {

// A known place: a display name ("Kuala Lumpur", "Montréal") and its time zone.
struct Place {
    QString name;
    QTimeZone zone;
    bool operator==(const Place& other) const { return name == other.name && zone == other.zone; }
};

struct City {
    QStringList aliases; // lower case, searched for in this order
    QString name;
    QString zone;
};

struct Airport {
    QString name;
    QString zone;
};

// Row order decides which city wins when a text names several.
const QList<City>& cities();
// Keyed by the upper-case three-letter code.
const QMap<QString, Airport>& airports();

// The first known place named in the texts (absent ones skipped): any city alias occurring
// anywhere in the lower-cased text wins over an airport code, which must stand as a word of
// three capitals. Rows whose zone the system does not know are skipped.
std::optional<Place> place(const QList<std::optional<QString>>& texts);

// A ZIP code or the country's name; none when the pattern could not be made.
const QRegularExpression* usAddress();
// A Canadian postal code or "Canada"; none when the pattern could not be made.
const QRegularExpression* caAddress();

} // namespace PlaceLookup

/*
 * Finds a known place in free texts by searching city aliases first and airport codes second. The
 * texts are joined into one string, which is scanned row by row for cities and, if that fails,
 * word by word for codes. The airport table is built from the city table, so a code takes its zone
 * from the row with the same name. Zones stay identifier strings in both tables and become
 * QTimeZone objects only on a match, when one the system does not know is passed over. The tables
 * and address patterns are function statics, made at the first call.
 */
#include "core/place_lookup.h"

namespace {

// A row whose only alias is its name in lower case, in "<region>/<name>" with blanks as "_".
PlaceLookup::City plain(const QString& region, const QString& name)
{
    QString zoneName = name;
    // Zone identifiers need underscores while the alias must keep its blank to match typed text:
    // "Los Angeles" gives the alias "los angeles" and the zone "America/Los_Angeles".
    zoneName.replace(QLatin1Char(' '), QLatin1Char('_'));
    return {{name.toLower()}, name, region + QLatin1Char('/') + zoneName};
}

// Gives none for an identifier the system has no data for, so an invalid QTimeZone never ends up
// in a Place.
std::optional<QTimeZone> knownZone(const QString& identifier)
{
    QTimeZone zone(identifier.toUtf8());
    if (!zone.isValid())
        return std::nullopt;
    return zone;
}

std::optional<QRegularExpression> compiled(const QString& pattern)
{
    // The Unicode option makes \b treat accented letters as word characters; without it the
    // boundary before the É of "États-Unis" would not be found after a blank. Ignoring case lets
    // [A-Z] accept small letters too.
    QRegularExpression expression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return std::nullopt;
    return expression;
}

std::optional<PlaceLookup::Place> cityIn(const QString& lowered)
{
    // The table's order decides, not the position in the text: "osaka to tokyo" gives Tokyo,
    // because its row comes before Osaka's.
    for (const PlaceLookup::City& city : PlaceLookup::cities()) {
        for (const QString& alias : city.aliases) {
            if (!lowered.contains(alias))
                continue;
            if (const auto zone = knownZone(city.zone))
                return PlaceLookup::Place{city.name, *zone};
            // The row's other aliases lead to the same zone and would fail the same way, but later
            // rows may still match.
            break; // an unknown zone skips the whole row
        }
    }
    return std::nullopt;
}

// Words are runs of letters of any script; everything else separates them.
QStringList words(const QString& text)
{
    // Digits and punctuation both end a word: "KUL-SIN 12" gives "KUL" and "SIN", and "T1KUL"
    // gives "T" and "KUL".
    QStringList result;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            result.append(word);
            word.clear();
        }
    }
    // A word that runs to the end of the text has no separator after it, so it is added here.
    if (!word.isEmpty())
        result.append(word);
    return result;
}

std::optional<PlaceLookup::Place> airportIn(const QString& text)
{
    for (const QString& word : words(text)) {
        // "LAX" passes and "Lax" does not, which keeps ordinary short words from being read as
        // codes.
        if (word.size() != 3 || word.toUpper() != word)
            continue;
        const auto airport = PlaceLookup::airports().find(word);
        // Keeps looking, since a capitalised word such as "THE" may stand before the real code.
        if (airport == PlaceLookup::airports().end())
            continue;
        if (const auto zone = knownZone(airport->zone))
            return PlaceLookup::Place{airport->name, *zone};
    }
    return std::nullopt;
}

} // namespace

namespace PlaceLookup {

const QList<City>& cities()
{
    // Aliases must be lower case, because the text is lowered before the search. Names must be
    // spelled exactly as in the airport code list, which finds its rows by them.
    static const QList<City> rows{
        {{"kuala lumpur", "bangsar", "persiaran ampang"}, "Kuala Lumpur", "Asia/Kuala_Lumpur"},
        {{"hong kong", "kowloon", "tsim sha tsui"}, "Hong Kong", "Asia/Hong_Kong"},
        plain("Asia", "Singapore"),
        plain("Asia", "Tokyo"),
        {{"osaka", "kyoto"}, "Osaka", "Asia/Tokyo"},
        plain("Asia", "Seoul"),
        plain("Asia", "Bangkok"),
        plain("Asia", "Jakarta"),
        plain("Asia", "Manila"),
        plain("Asia", "Dhaka"),
        plain("Asia", "Karachi"),
        {{"lahore"}, "Lahore", "Asia/Karachi"},
        {{"delhi"}, "Delhi", "Asia/Kolkata"},
        {{"mumbai"}, "Mumbai", "Asia/Kolkata"},
        {{"bangalore", "bengaluru"}, "Bengaluru", "Asia/Kolkata"},
        plain("Asia", "Dubai"),
        {{"abu dhabi"}, "Abu Dhabi", "Asia/Dubai"},
        {{"doha"}, "Doha", "Asia/Qatar"},
        {{"mecca", "makkah"}, "Makkah", "Asia/Riyadh"},
        {{"medina", "madinah"}, "Madinah", "Asia/Riyadh"},
        plain("Asia", "Riyadh"),
        {{"jeddah"}, "Jeddah", "Asia/Riyadh"},
        plain("Europe", "Istanbul"),
        plain("Africa", "Cairo"),
        plain("Africa", "Casablanca"),
        {{"marrakech", "marrakesh"}, "Marrakesh", "Africa/Casablanca"},
        plain("Europe", "London"),
        plain("Europe", "Paris"),
        plain("Europe", "Berlin"),
        plain("Europe", "Madrid"),
        {{"barcelona"}, "Barcelona", "Europe/Madrid"},
        plain("Europe", "Rome"),
        plain("Europe", "Amsterdam"),
        plain("Europe", "Lisbon"),
        plain("Australia", "Sydney"),
        plain("Australia", "Melbourne"),
        {{"new york", "brooklyn", "manhattan"}, "New York", "America/New_York"},
        {{"boston"}, "Boston", "America/New_York"},
        plain("America", "Toronto"),
        {{"montreal", QStringLiteral("montréal")}, QStringLiteral("Montréal"), "America/Toronto"},
        plain("America", "Chicago"),
        {{"austin"}, "Austin", "America/Chicago"},
        plain("America", "Denver"),
        {{"mexico city", QStringLiteral("ciudad de méxico")}, "Mexico City", "America/Mexico_City"},
        plain("Pacific", "Honolulu"),
        plain("America", "Vancouver"),
        {{"seattle"}, "Seattle", "America/Los_Angeles"},
        {{"san francisco"}, "San Francisco", "America/Los_Angeles"},
        plain("America", "Los Angeles"),
    };
    return rows;
}

const QMap<QString, Airport>& airports()
{
    static const QMap<QString, Airport> table = [] {
        // Each code names a city of the table and takes its zone; two cities it lacks come whole.
        const QList<std::pair<QString, QString>> codes{
            {"KUL", "Kuala Lumpur"}, {"HKG", "Hong Kong"}, {"SIN", "Singapore"}, {"NRT", "Tokyo"},
            {"HND", "Tokyo"}, {"ICN", "Seoul"}, {"BKK", "Bangkok"}, {"CGK", "Jakarta"},
            {"MNL", "Manila"}, {"DAC", "Dhaka"}, {"KHI", "Karachi"}, {"LHE", "Lahore"},
            {"DEL", "Delhi"}, {"BOM", "Mumbai"}, {"DXB", "Dubai"}, {"DOH", "Doha"},
            {"JED", "Jeddah"}, {"MED", "Madinah"}, {"RUH", "Riyadh"}, {"IST", "Istanbul"},
            {"CAI", "Cairo"}, {"LHR", "London"}, {"LGW", "London"}, {"CDG", "Paris"},
            {"AMS", "Amsterdam"}, {"MAD", "Madrid"}, {"FCO", "Rome"}, {"SYD", "Sydney"},
            {"JFK", "New York"}, {"EWR", "New York"}, {"BOS", "Boston"}, {"YYZ", "Toronto"},
            {"ORD", "Chicago"}, {"DEN", "Denver"}, {"SFO", "San Francisco"}, {"LAX", "Los Angeles"},
            {"SEA", "Seattle"}, {"YVR", "Vancouver"}, {"HNL", "Honolulu"},
        };
        // These two have no row among the cities, so they carry their own name and zone.
        QMap<QString, Airport> built{
            {"FRA", {"Frankfurt", "Europe/Berlin"}},
            {"SJC", {"San Jose", "America/Los_Angeles"}},
        };
        for (const auto& [code, name] : codes) {
            for (const City& city : cities()) {
                // The comparison is exact: "KUL" finds the row named "Kuala Lumpur" and takes
                // "Asia/Kuala_Lumpur". A code whose name has no row is left out without notice, so
                // renaming a city means changing its codes as well.
                if (city.name == name)
                    built.insert(code, {name, city.zone});
            }
        }
        return built;
    }();
    return table;
}

std::optional<Place> place(const QList<std::optional<QString>>& texts)
{
    QStringList present;
    for (const auto& text : texts) {
        if (text)
            present.append(*text);
    }
    // The blank keeps neighbouring texts apart: "KUL" and "SIN" joined without it would be the
    // single word "KULSIN" and match no code.
    const QString joined = present.join(QLatin1Char(' '));
    // Only the city search gets the lowered text; airport codes are recognised by their capitals
    // and need the original.
    if (auto city = cityIn(joined.toLower()))
        return city;
    return airportIn(joined);
}

const QRegularExpression* usAddress()
{
    // The boundaries demand a free-standing number: "12345" and "12345-6789" match, "123456" does
    // not.
    static const auto expression = compiled(QStringLiteral(
        "\\b\\d{5}(-\\d{4})?\\b|\\b(United States|USA|États-Unis|Estados Unidos)\\b"));
    // Points into the static, so the pointer stays valid between calls and the caller must not
    // delete it.
    return expression ? &*expression : nullptr;
}

const QRegularExpression* caAddress()
{
    // The blank in the middle is optional: "A1B 2C3" and "a1b2c3" both match.
    static const auto expression =
        compiled(QStringLiteral("\\b[A-Z]\\d[A-Z] ?\\d[A-Z]\\d\\b|\\bCanada\\b"));
    return expression ? &*expression : nullptr;
}

} // namespace PlaceLookup

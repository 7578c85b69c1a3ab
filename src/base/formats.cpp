/*
 * Turns dates, zones and calendar symbols into text of one locale through ICU. A skeleton first
 * becomes the locale's pattern; the pattern and a zone then pick a kept formatter, which writes
 * the date. Instances come from a process-wide registry keyed by the cleaned locale name, and each
 * has its own cache of patterns and formatters behind a mutex. Overloads without a zone use the
 * system's current one.
 */
#include "base/formats.h"

#include "base/system_zone.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <map>
#include <optional>

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    // Both libraries hold UTF-16, so the units are copied without conversion; the length counts
    // units, not characters.
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString icuName(QString posix)
{
    // "de_DE.UTF-8@euro" → "de_DE"
    posix = posix.section(u'.', 0, 0).section(u'@', 0, 0);
    // "C.UTF-8" has already been cut to "C" here, so it falls back to US English too.
    if (posix.isEmpty() || posix == u"C" || posix == u"POSIX")
        return QStringLiteral("en_US");
    return posix;
}

icu::DateFormatSymbols::DtWidthType symbolWidth(Formats::Width width)
{
    switch (width) {
    case Formats::Width::Wide:
        return icu::DateFormatSymbols::WIDE;
    case Formats::Width::Abbreviated:
        return icu::DateFormatSymbols::ABBREVIATED;
    case Formats::Width::Narrow:
        return icu::DateFormatSymbols::NARROW;
    }
    // Reached only for a value outside the enum.
    return icu::DateFormatSymbols::WIDE;
}

// Where a pattern's first run of the letter starts, outside quoted text; -1 when it has none.
qsizetype fieldAt(const QString& pattern, QChar letter)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A doubled quote, which stands for a literal one, flips the state twice and so leaves it
        // unchanged.
        if (pattern[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && pattern[i] == letter)
            return i;
    }
    return -1;
}

// `from` must be a found index, never the -1 of fieldAt; inOrderOf checks this before it calls.
qsizetype runLength(const QString& pattern, qsizetype from)
{
    qsizetype end = from;
    while (end < pattern.size() && pattern[end] == pattern[from])
        ++end;
    return end - from;
}

// The pattern with its weekday and day fields in the order `reference` has them. CLDR's English
// writes the weekday and day alone day first ("5 Thu"), against its own "Thu, Oct 5".
QString inOrderOf(const QString& pattern, const QString& reference)
{
    const qsizetype weekday = fieldAt(pattern, u'E');
    const qsizetype day = fieldAt(pattern, u'd');
    const qsizetype referenceWeekday = fieldAt(reference, u'E');
    const qsizetype referenceDay = fieldAt(reference, u'd');
    // Without both fields on both sides there is no order to compare, so the pattern stays as it
    // is.
    if (weekday < 0 || day < 0 || referenceWeekday < 0 || referenceDay < 0)
        return pattern;
    if ((weekday < day) == (referenceWeekday < referenceDay))
        return pattern;
    // Swaps the two runs and leaves the text around and between them in place. For "d EEE" against
    // "EEE, MMM d", the day is at 0 with length 1 and the weekday at 2 with length 3. The pieces
    // joined are "", "EEE", " ", "d" and "", which gives "EEE d".
    const qsizetype first = std::min(weekday, day);
    const qsizetype second = std::max(weekday, day);
    const qsizetype firstLength = runLength(pattern, first);
    const qsizetype secondLength = runLength(pattern, second);
    return pattern.left(first) + pattern.mid(second, secondLength)
        + pattern.mid(first + firstLength, second - first - firstLength) + pattern.mid(first, firstLength)
        + pattern.mid(second + secondLength);
}

QString daySkeleton(Formats::DayFields fields)
{
    switch (fields) {
    case Formats::DayFields::weekdayDay:
        return QStringLiteral("EEEd");
    case Formats::DayFields::weekdayMonthDay:
        return QStringLiteral("EEEMMMd");
    case Formats::DayFields::fullWeekdayDay:
        return QStringLiteral("EEEEd");
    }
    return QStringLiteral("EEEd");
}

// One mutex guards both the override name and the registry of instances. As a local static it is
// built on first use, whatever the order in which other statics are set up.
QMutex& registryMutex()
{
    static QMutex mutex;
    return mutex;
}

QString& overrideName()
{
    static QString name;
    return name;
}

} // namespace

// The mutex guards the generator, patterns, shortTime and formatters, which change as they are
// used. The locale and symbols are set in the constructor and only read afterwards, so they are
// used without it.
struct Formats::Cache {
    QMutex mutex;
    icu::Locale locale;
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    std::unique_ptr<icu::DateFormatSymbols> symbols;
    QHash<QString, QString> patterns;
    std::optional<QString> shortTime; // the locale's short time pattern, asked once
    std::map<std::pair<QString, QByteArray>, std::unique_ptr<icu::SimpleDateFormat>> formatters;

    // The caller must hold the mutex, both here and while it uses the result: the map may grow,
    // and the formatter returned still belongs to the cache. Null means ICU refused the pattern;
    // that outcome is not kept, so the next call tries again.
    icu::SimpleDateFormat* formatter(const QString& pattern, const QTimeZone& zone)
    {
        auto key = std::make_pair(pattern, zone.id());
        auto found = formatters.find(key);
        if (found != formatters.end())
            return found->second.get();
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), locale, status);
        if (U_FAILURE(status))
            return nullptr;
        // The formatter takes ownership of the zone, so the raw pointer is not deleted here.
        made->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone.id()))));
        return formatters.emplace(key, std::move(made)).first->second.get();
    }
};

Formats::Formats(QString name) : name_(std::move(name)), cache_(std::make_unique<Cache>())
{
    cache_->locale = icu::Locale(name_.toUtf8().constData());
    UErrorCode status = U_ZERO_ERROR;
    cache_->generator.reset(icu::DateTimePatternGenerator::createInstance(cache_->locale, status));
    // Without a generator, patternFor returns the skeleton itself as the pattern.
    if (U_FAILURE(status))
        cache_->generator.reset();
    // ICU calls do nothing when handed a status that already failed, so an error from the
    // generator must not reach the symbols.
    status = U_ZERO_ERROR;
    cache_->symbols = std::make_unique<icu::DateFormatSymbols>(cache_->locale, status);
}

// Defined here because unique_ptr needs the complete Cache type to delete it.
Formats::~Formats() = default;

QString Formats::environmentLocaleName()
{
    // The first variable with a value wins: LC_ALL=de_DE.UTF-8 with LANG=en_US.UTF-8 gives
    // "de_DE".
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return icuName(value);
    }
    return icuName({});
}

void Formats::setCurrentLocaleName(const QString& name)
{
    QMutexLocker lock(&registryMutex());
    // An empty name is stored as it is, since icuName would turn it into "en_US" and the reset
    // would become an override.
    overrideName() = name.isEmpty() ? QString() : icuName(name);
}

const Formats& Formats::current()
{
    QString name;
    {
        // The lock ends with this block because forLocale takes the same mutex, which is not
        // recursive; holding it longer would deadlock.
        QMutexLocker lock(&registryMutex());
        name = overrideName();
    }
    if (name.isEmpty()) {
        // The environment is read once, so later changes to its variables have no effect.
        static const QString environment = environmentLocaleName();
        name = environment;
    }
    return forLocale(name);
}

const Formats& Formats::forLocale(const QString& name)
{
    // Formats live for the process: callers keep references, and there are only a few locales.
    static QHash<QString, Formats*> registry;
    QMutexLocker lock(&registryMutex());
    // A missing key is inserted as null and filled below. Keys are cleaned names, so "de_DE" and
    // "de_DE.UTF-8" share one instance. The table holds pointers, so its growth never moves an
    // instance that callers refer to.
    Formats*& entry = registry[icuName(name)];
    if (!entry)
        entry = new Formats(icuName(name));
    return *entry;
}

QLocale Formats::qlocale() const
{
    return QLocale(name_);
}

// Takes the cache mutex itself and lets it go on return, so it must not be called with that mutex
// held. The formatting methods call it first and lock again afterwards.
QString Formats::patternFor(const QString& skeleton) const
{
    QMutexLocker lock(&cache_->mutex);
    auto found = cache_->patterns.constFind(skeleton);
    if (found != cache_->patterns.constEnd())
        return *found;
    QString pattern = skeleton;
    if (cache_->generator) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString best = cache_->generator->getBestPattern(toIcu(skeleton), status);
        if (U_SUCCESS(status))
            pattern = fromIcu(best);
    }
    // A skeleton standing in after a failure is kept as well, so ICU is asked once per skeleton.
    cache_->patterns.insert(skeleton, pattern);
    return pattern;
}

QString Formats::shortTimePattern() const
{
    // Making a time format costs far more than the clocks and rows that ask for its pattern.
    QMutexLocker lock(&cache_->mutex);
    if (cache_->shortTime)
        return *cache_->shortTime;
    std::unique_ptr<icu::DateFormat> style(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, cache_->locale));
    icu::UnicodeString pattern;
    // The factory returns the base class, and only SimpleDateFormat can give its pattern; for
    // anything else the text stays empty and is kept so.
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(style.get()))
        simple->toPattern(pattern);
    cache_->shortTime = fromIcu(pattern);
    return *cache_->shortTime;
}

QString Formats::amSymbol() const
{
    int32_t count = 0;
    const icu::UnicodeString* strings = cache_->symbols->getAmPmStrings(count);
    // ICU lists the morning symbol first and the afternoon one second; the English text stands in
    // when an entry is missing.
    return count > 0 ? fromIcu(strings[0]) : QStringLiteral("AM");
}

QString Formats::pmSymbol() const
{
    int32_t count = 0;
    const icu::UnicodeString* strings = cache_->symbols->getAmPmStrings(count);
    return count > 1 ? fromIcu(strings[1]) : QStringLiteral("PM");
}

QStringList Formats::weekdayNames(Width width) const
{
    int32_t count = 0;
    const auto icuWidth = symbolWidth(width);
    const icu::UnicodeString* names =
        cache_->symbols->getWeekdays(count, icu::DateFormatSymbols::FORMAT, icuWidth);
    QStringList result;
    for (int32_t i = 1; i < count; ++i) // ICU leaves index 0 empty; 1 is Sunday
        result.append(fromIcu(names[i]));
    return result;
}

QStringList Formats::monthNames(Width width) const
{
    int32_t count = 0;
    const auto icuWidth = symbolWidth(width);
    const icu::UnicodeString* names =
        cache_->symbols->getMonths(count, icu::DateFormatSymbols::FORMAT, icuWidth);
    QStringList result;
    // Holds the list to twelve names even if ICU's array is longer.
    for (int32_t i = 0; i < count && i < 12; ++i)
        result.append(fromIcu(names[i]));
    return result;
}

QString Formats::format(Date date, const QString& pattern, const QTimeZone& zone) const
{
    QMutexLocker lock(&cache_->mutex);
    icu::SimpleDateFormat* formatter = cache_->formatter(pattern, zone);
    if (!formatter)
        return {};
    icu::UnicodeString out;
    // ICU counts milliseconds since 1970, so 2 seconds become 2000. The lock is still held because
    // formatting changes the formatter's own calendar.
    formatter->format(UDate(date.unix() * 1000.0), out);
    return fromIcu(out);
}

QString Formats::format(Date date, const QString& pattern) const
{
    return format(date, pattern, SystemZone::current());
}

QString Formats::formatSkeleton(Date date, const QString& skeleton, const QTimeZone& zone) const
{
    return format(date, patternFor(skeleton), zone);
}

QString Formats::formatSkeleton(Date date, const QString& skeleton) const
{
    return format(date, patternFor(skeleton), SystemZone::current());
}

QString Formats::day(Date date, DayFields fields, const QTimeZone& zone) const
{
    // The pattern with a month sets the order. For weekdayMonthDay both skeletons are the same, so
    // nothing is swapped.
    const QString pattern = inOrderOf(patternFor(daySkeleton(fields)), patternFor(QStringLiteral("EEEMMMd")));
    return format(date, pattern, zone);
}

QString Formats::day(Date date, DayFields fields) const
{
    return day(date, fields, SystemZone::current());
}

QString Formats::zoneName(const QTimeZone& zone) const
{
    const QString id = QString::fromUtf8(zone.id());
    const std::unique_ptr<icu::TimeZone> icuZone(icu::TimeZone::createTimeZone(toIcu(id)));
    // For an identifier ICU does not know, createTimeZone returns its unknown zone rather than
    // null, and the identifier is given back instead of that zone's name.
    if (id.isEmpty() || *icuZone == icu::TimeZone::getUnknown())
        return id;
    icu::UnicodeString name;
    icuZone->getDisplayName(false, icu::TimeZone::LONG_GENERIC, cache_->locale, name);
    return name.isEmpty() ? id : fromIcu(name);
}

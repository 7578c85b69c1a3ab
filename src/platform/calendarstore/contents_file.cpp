/*
 * Turns the converted contents of calendar folders into one checksummed byte array and back.
 * Writer and Reader are the two halves of an encoding that carries no field names or types, so
 * Reader has to take fields in exactly the order Writer puts them. Encoding nests: contents become
 * byte arrays inside records, records follow the head of their part, and join puts the parts
 * behind a header and a checksum. Reading first checks those two and notes where the records lie;
 * contents are decoded from these places later. A failed read marks the Reader and yields zeros
 * until the public method ends with nothing.
 */
#include "platform/calendarstore/contents_file.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace ContentsFile {
namespace {

const QByteArray magic = QByteArrayLiteral("KVCF");
constexpr auto checksum = QCryptographicHash::Md5;
// The length of an MD5 digest in bytes. It has to change together with the algorithm above, as
// parts() finds the start of the payload by it.
constexpr qsizetype checksumSize = 16;

// An occurrence that is one of its file's items at other times is written as the item's index
// and its times: decoded, it shares the item's texts and lists as a parsed one does.
bool sameBesidesTimes(VdirEvent occurrence, const VdirEvent& item)
{
    // These three fields are the ones Writer::occurrence stores beside the index. A field evened
    // out here but not stored there would come back with the item's value instead of the
    // occurrence's own.
    occurrence.startDate = item.startDate;
    occurrence.endDate = item.endDate;
    occurrence.occurrenceDate = item.occurrenceDate;
    return occurrence == item;
}

size_t textHash(const std::optional<QString>& text)
{
    // An absent text needs some fixed value; a present text that happens to hash to 1 costs one
    // more full comparison and cannot cause a wrong match.
    return text ? qHash(*text) : 1;
}

// What an occurrence shares with the item it repeats, cheap to work out: items that differ
// here differ, so an occurrence is compared in full only with the few items of its hash.
size_t hashBesidesTimes(const VdirEvent& event)
{
    // None of the three times may go in here, or an occurrence at another time would miss its
    // item. Fields left out, such as the notes, are still compared by sameBesidesTimes.
    return qHashMulti(0, textHash(event.uid), textHash(event.title), textHash(event.location), event.isAllDay,
                      event.filePosition.value_or(-1), event.attendees.size());
}

// The items of one file by that hash, each list in file order, so a file's occurrences find
// their items in the time of their number, and the first of equal items is the one found.
class ItemIndex final {
public:
    // Keeps a reference to the items, so the list must outlive the index and stay unchanged while
    // it is used.
    explicit ItemIndex(const std::vector<VdirEvent>& items) : items_(items)
    {
        // Going up through the items keeps each list ascending: if items 0 and 2 are equal, an
        // occurrence that repeats them gets index 0.
        for (size_t i = 0; i < items.size(); ++i)
            byHash_[hashBesidesTimes(items[i])].push_back(qint32(i));
    }

    // The index of the item the occurrence repeats, or -1.
    [[nodiscard]] qint32 of(const VdirEvent& occurrence) const
    {
        const auto found = byHash_.constFind(hashBesidesTimes(occurrence));
        if (found == byHash_.constEnd())
            return -1;
        // Equal hashes do not prove equal events, so each candidate is compared in full before its
        // index is given out.
        for (const qint32 index : *found) {
            if (sameBesidesTimes(occurrence, items_[size_t(index)]))
                return index;
        }
        return -1;
    }

private:
    const std::vector<VdirEvent>& items_;
    QHash<size_t, QList<qint32>> byHash_;
};

// Appends values as Reader reads them: numbers little-endian, a bool in one byte, byte arrays
// after their size (all ones for a null one). Straight into the bytes, as the first read of a
// folder encodes every file.
class Appender final {
public:
    explicit Appender(QByteArray* bytes) : bytes_(bytes) {}

    // Writes a value in the width of its own type, so callers cast to a fixed-size type where the
    // width could vary. A quint32 of 5 becomes the bytes 05 00 00 00.
    template<typename T>
        requires std::is_arithmetic_v<T>
    Appender& operator<<(T value)
    {
        using Bits = std::conditional_t<std::is_same_v<T, bool>, quint8,
                                        std::conditional_t<std::is_same_v<T, double>, quint64, T>>;
        Bits bits{};
        // A double goes out as its bit pattern in a quint64, so a date comes back exactly as it
        // was. contentsAt relies on that when it compares the ends of a window for equality.
        if constexpr (std::is_same_v<T, bool>)
            bits = value ? 1 : 0;
        else
            bits = std::bit_cast<Bits>(value);
        bits = qToLittleEndian(bits);
        bytes_->append(reinterpret_cast<const char*>(&bits), sizeof bits);
        return *this;
    }

    // The size takes four bytes: "ab" becomes 02 00 00 00 61 62. A null array is the marker alone,
    // since appending it adds no bytes.
    Appender& operator<<(const QByteArray& value)
    {
        constexpr quint32 null = 0xffffffff;
        *this << (value.isNull() ? null : quint32(value.size()));
        bytes_->append(value);
        return *this;
    }

private:
    QByteArray* bytes_;
};

class Writer final {
public:
    explicit Writer(QByteArray* bytes) : stream_(bytes) {}

    // The path "/c" with the zone "UTC" takes 6 + 7 bytes and the count 4, so the first record
    // starts at place 17 of the part. Neither the part nor a record stores its own total size.
    void head(const QString& path, const QByteArray& zone, qsizetype records)
    {
        text(path);
        stream_ << zone;
        count(records);
    }

    // For the name "a.ics" the text takes 9 bytes and the stamp 24, so the fixed contents start 33
    // bytes into the record. With no contents at all, the null marker and a zero count bring the
    // record to 41 bytes.
    void record(const QString& name, const EncodedEntry& entry)
    {
        text(name);
        stream_ << entry.stamp.size << entry.stamp.modified << entry.stamp.inode << entry.fixed;
        count(qsizetype(entry.windows.size()));
        for (const EncodedWindow& window : entry.windows) {
            date(window.from);
            date(window.to);
            stream_ << window.contents;
        }
    }

    void count(qsizetype value) { stream_ << quint32(value); }

    void contents(const IcsReader::Contents& contents)
    {
        stream_ << contents.repeats;
        count(contents.problems.size());
        for (const QString& problem : contents.problems)
            text(problem);
        count(qsizetype(contents.items.size()));
        for (const VdirEvent& item : contents.items)
            event(item);
        // Most files hold single events only, which are their own occurrences.
        const bool sameAsItems = &contents.occurrences() == &contents.items;
        // Compares addresses, not values, so the check costs the same for any number of events. A
        // separate list that happens to equal the items is still written out.
        stream_ << sameAsItems;
        if (sameAsItems)
            return;
        count(qsizetype(contents.occurrences().size()));
        // Built once for the whole file, and only when there is a separate list of occurrences to
        // look up.
        const ItemIndex index(contents.items);
        for (const VdirEvent& occurrence : contents.occurrences())
            this->occurrence(occurrence, index.of(occurrence));
    }

private:
    void date(Date value) { stream_ << value.secondsSinceReference(); }

    // One byte says whether a value follows, so an absent text (one zero byte) stays distinct from
    // a present but empty one.
    template<typename T, typename Write>
    void optional(const std::optional<T>& value, Write write)
    {
        stream_ << value.has_value();
        if (value)
            write(*value);
    }

    // Texts as UTF-8: most are ASCII, at half the size of UTF-16.
    void text(const QString& value) { stream_ << value.toUtf8(); }

    void text(const std::optional<QString>& value)
    {
        optional(value, [&](const QString& present) { text(present); });
    }

    // An occurrence found among the items takes 21 bytes, or 29 with an occurrence date, however
    // long its notes are. One changed on its own matches no item, so it gets -1 followed by the
    // full event.
    void occurrence(const VdirEvent& occurrence, qint32 item)
    {
        stream_ << item;
        if (item < 0) {
            event(occurrence);
            return;
        }
        date(occurrence.startDate);
        date(occurrence.endDate);
        optional(occurrence.occurrenceDate, [&](Date value) { date(value); });
    }

    void participant(const VdirParticipant& participant)
    {
        text(participant.name);
        text(participant.url);
        stream_ << participant.isCurrentUser << qint32(participant.participantStatus);
    }

    void numbers(const QList<int>& values)
    {
        count(values.size());
        for (int value : values)
            stream_ << qint32(value);
    }

    // The five number lists have the same shape, so listing them in another order than
    // Reader::rule does would raise no failure: days of the month would simply come back as days
    // of the year.
    void rule(const RecurrenceRule& rule)
    {
        stream_ << qint32(rule.frequency) << qint32(rule.interval);
        count(rule.daysOfTheWeek.size());
        for (const RecurrenceRule::DayOfWeek& day : rule.daysOfTheWeek)
            stream_ << qint32(day.dayOfTheWeek) << qint32(day.weekNumber);
        for (const QList<int>* list : {&rule.daysOfTheMonth, &rule.daysOfTheYear, &rule.weeksOfTheYear,
                                       &rule.monthsOfTheYear, &rule.setPositions})
            numbers(*list);
        optional(rule.recurrenceEnd, [&](const RecurrenceRule::End& end) {
            optional(end.endDate, [&](Date value) { date(value); });
            stream_ << qint32(end.occurrenceCount);
        });
    }

    // The calendar and the file identifier are the store's to fill in: the reader leaves them empty.
    void event(const VdirEvent& event)
    {
        text(event.title);
        date(event.startDate);
        date(event.endDate);
        stream_ << event.isAllDay;
        text(event.location);
        text(event.notes);
        text(event.url);
        optional(event.organizer, [&](const VdirParticipant& organizer) { participant(organizer); });
        count(event.attendees.size());
        for (const VdirParticipant& attendee : event.attendees)
            participant(attendee);
        count(event.recurrenceRules.size());
        for (const RecurrenceRule& each : event.recurrenceRules)
            rule(each);
        text(event.uid);
        // Only the id is stored. Reader::zone makes the zone again from the time zone database, so
        // the zone's rules are those of the system that reads.
        optional(event.timeZone, [&](const QTimeZone& zone) { stream_ << zone.id(); });
        optional(event.occurrenceDate, [&](Date value) { date(value); });
        optional(event.filePosition, [&](int value) { stream_ << qint32(value); });
    }

    Appender stream_;
};

// Reads what Writer wrote, straight from the bytes: a read decodes thousands of files, and a
// stream's device costs more per value than the value itself. Every count is checked against
// the bytes left, so a damaged file stops the read instead of asking for memory it never describes.
class Reader final {
public:
    // Keeps a reference and raw pointers into the bytes, so they must stay alive and unchanged for
    // as long as the Reader is used.
    explicit Reader(const QByteArray& bytes) : bytes_(bytes), at_(bytes.constData()), end_(at_ + bytes.size()) {}

    std::optional<std::vector<Part>> parts()
    {
        std::vector<Part> found;
        const quint32 parts = count();
        for (quint32 i = 0; i < parts && ok(); ++i) {
            const qint64 start = position();
            Part& part = found.emplace_back();
            part.path = text();
            part.zone = copy();
            const quint32 records = count();
            for (quint32 j = 0; j < records && ok(); ++j) {
                Record& record = part.records.emplace_back();
                // Places count from the start of the part, not of the payload, so they still hold
                // when the part is copied out on its own, as decode does. After a head of 17 bytes
                // and a record of 41, the second record is at 58.
                record.at = qsizetype(position() - start);
                record.name = text();
                record.stamp = stamp();
                // The walk has to pass through each body, because the end of a record, and with it
                // the start of the next, is known only once its windows have been stepped over.
                skipBody();
                record.size = qsizetype(position() - start) - record.at;
            }
            part.bytes = QByteArrayView(bytes_.constData() + start, qsizetype(position() - start));
        }
        // Bytes left over after the last part count as damage too, and one bad record discards all
        // the parts found before it.
        if (!ok() || !atEnd())
            return std::nullopt;
        return found;
    }

    // The place must be one that parts() reported or that was worked out from record sizes; there
    // is no mark in the bytes that tells where a record begins.
    std::optional<EncodedEntry> entryAt(qsizetype at)
    {
        EncodedEntry entry;
        seek(at);
        skipText();
        entry.stamp = stamp();
        // Copied rather than viewed, so the entry stays valid when the part it came from is
        // changed or freed.
        entry.fixed = copy();
        const quint32 windows = count();
        for (quint32 i = 0; i < windows && ok(); ++i) {
            EncodedWindow& window = entry.windows.emplace_back();
            window.from = date();
            window.to = date();
            window.contents = copy();
        }
        if (!ok())
            return std::nullopt;
        return entry;
    }

    // The contents of the record at `at` for the window, or null.
    Contents contentsAt(qsizetype at, Date from, Date to)
    {
        seek(at);
        skipText();
        stamp();
        QByteArray found = view();
        // Encoded contents take at least 10 bytes: two flags of one byte and two counts of four.
        // An empty array therefore means that none are stored here, and the windows are tried.
        if (found.isEmpty()) {
            const quint32 windows = count();
            for (quint32 i = 0; i < windows && ok() && found.isEmpty(); ++i) {
                const Date windowFrom = date();
                const Date windowTo = date();
                const QByteArray contents = view();
                // Both ends must match exactly: contents kept for days 1 to 31 do not serve a
                // request for days 1 to 7, though they cover it.
                if (windowFrom == from && windowTo == to)
                    found = contents;
            }
        }
        if (found.isEmpty() || !ok()) {
            // Clears the failure so that the same Reader can go on to the next place; one damaged
            // record then costs only its own contents.
            ok_ = true;
            return nullptr;
        }
        // The bytes found are a view into the part, so the difference of the two addresses is
        // their place, and they are decoded there without a copy.
        const qint64 start = found.constData() - bytes_.constData();
        seek(start);
        IcsReader::Contents read = contents();
        // Decoding must end exactly where the stored size says. Stopping short or running on into
        // the next window means the bytes were not one whole contents.
        if (!ok() || position() != start + found.size()) {
            ok_ = true;
            return nullptr;
        }
        return std::make_shared<const IcsReader::Contents>(std::move(read));
    }

    // The contents the bytes hold whole, or null.
    Contents wholeContents()
    {
        IcsReader::Contents read = contents();
        if (!ok() || !atEnd())
            return nullptr;
        return std::make_shared<const IcsReader::Contents>(std::move(read));
    }

private:
    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] bool atEnd() const { return at_ == end_; }
    [[nodiscard]] qint64 position() const { return at_ - bytes_.constData(); }
    [[nodiscard]] qint64 left() const { return end_ - at_; }
    void fail()
    {
        // Moving to the end as well makes later reads find nothing left: numbers come back as 0,
        // flags as false and arrays empty. Loops stop on ok(), so callers need to check only once,
        // at the end.
        ok_ = false;
        at_ = end_;
    }

    void seek(qint64 at)
    {
        // A place equal to the size is allowed, as it is the end; the next read of a number fails
        // there. This does not clear an earlier failure.
        if (at < 0 || at > bytes_.size())
            return fail();
        at_ = bytes_.constData() + at;
    }

    quint32 count()
    {
        const auto value = plain<quint32>();
        // Whatever is counted takes at least one byte, so a count of 1000 with 40 bytes left
        // cannot be true. This also bounds the reserve calls in contents().
        if (value > left()) {
            fail();
            return 0;
        }
        return value;
    }

    Stamp stamp()
    {
        Stamp stamp;
        stamp.size = plain<qint64>();
        stamp.modified = plain<qint64>();
        stamp.inode = plain<quint64>();
        return stamp;
    }

    // A byte array as written, viewed in place rather than copied; empty for a null one. Texts
    // are written the same way, so this also steps over one.
    QByteArray view()
    {
        constexpr quint32 null = 0xffffffff;
        const auto size = plain<quint32>();
        if (size == null || size == 0)
            return {};
        if (size > left()) {
            fail();
            return {};
        }
        const char* at = at_;
        at_ += size;
        // The result does not own its bytes and is valid only as long as the source. Use copy()
        // for anything that is kept.
        return QByteArray::fromRawData(at, qsizetype(size));
    }

    QByteArray copy()
    {
        const QByteArray bytes = view();
        return QByteArray(bytes.constData(), bytes.size());
    }

    void skipText() { view(); }

    // Has to step over the same fields that entryAt reads after the stamp; if one of them changes,
    // so must the other, and contentsAt with them.
    void skipBody()
    {
        view();
        const quint32 windows = count();
        for (quint32 i = 0; i < windows && ok(); ++i) {
            date();
            date();
            view();
        }
    }

    // A number as the writer's stream put it: little-endian, a bool in one byte.
    template<typename T>
    T plain()
    {
        using Bits = std::conditional_t<std::is_same_v<T, bool>, quint8,
                                        std::conditional_t<std::is_same_v<T, double>, quint64, T>>;
        if (left() < qint64(sizeof(Bits))) {
            fail();
            return T{};
        }
        Bits bits{};
        // Copied out byte by byte, as texts of any length come before a number and it may lie at
        // an address not aligned for its type.
        std::memcpy(&bits, at_, sizeof(Bits));
        at_ += sizeof(Bits);
        bits = qFromLittleEndian(bits);
        if constexpr (std::is_same_v<T, bool>)
            return bits != 0;
        else
            return std::bit_cast<T>(bits);
    }

    Date date() { return Date(plain<double>()); }

    template<typename Read>
    auto optional(Read read) -> std::optional<decltype(read())>
    {
        // After a failure the flag reads as false, so the value is absent and nested reads end
        // here.
        if (!plain<bool>())
            return std::nullopt;
        return read();
    }

    QString text() { return QString::fromUtf8(view()); }

    std::optional<QString> maybeText()
    {
        return optional([&] { return text(); });
    }

    IcsReader::Contents contents()
    {
        IcsReader::Contents contents;
        contents.repeats = plain<bool>();
        const quint32 problems = count();
        for (quint32 i = 0; i < problems && ok(); ++i)
            contents.problems.append(text());
        const quint32 items = count();
        // The items come first because the occurrences below refer to them by index.
        contents.items.reserve(items);
        for (quint32 i = 0; i < items && ok(); ++i)
            contents.items.push_back(event());
        if (plain<bool>()) {
            contents.setOccurrencesToItems();
            return contents;
        }
        const quint32 count = this->count();
        std::vector<VdirEvent> occurrences;
        occurrences.reserve(count);
        for (quint32 i = 0; i < count && ok(); ++i)
            occurrences.push_back(occurrence(contents.items));
        contents.setOccurrences(std::move(occurrences));
        return contents;
    }

    VdirEvent occurrence(const std::vector<VdirEvent>& items)
    {
        const auto index = plain<qint32>();
        if (index < 0)
            return event();
        // Checked before use: with three items the indexes 0 to 2 are valid, and 3 marks the bytes
        // as damaged.
        if (size_t(index) >= items.size()) {
            fail();
            return {};
        }
        VdirEvent occurrence = items[size_t(index)];
        occurrence.startDate = date();
        occurrence.endDate = date();
        occurrence.occurrenceDate = optional([&] { return date(); });
        return occurrence;
    }

    VdirParticipant participant()
    {
        VdirParticipant participant;
        participant.name = maybeText();
        participant.url = text();
        participant.isCurrentUser = plain<bool>();
        participant.participantStatus = plain<qint32>();
        return participant;
    }

    QList<int> numbers()
    {
        QList<int> values;
        const quint32 size = count();
        for (quint32 i = 0; i < size && ok(); ++i)
            values.append(plain<qint32>());
        return values;
    }

    RecurrenceRule rule()
    {
        RecurrenceRule rule;
        rule.frequency = RecurrenceRule::Frequency(plain<qint32>());
        rule.interval = plain<qint32>();
        const quint32 days = count();
        for (quint32 i = 0; i < days && ok(); ++i) {
            const int day = plain<qint32>();
            rule.daysOfTheWeek.append({day, plain<qint32>()});
        }
        for (QList<int>* list : {&rule.daysOfTheMonth, &rule.daysOfTheYear, &rule.weeksOfTheYear,
                                 &rule.monthsOfTheYear, &rule.setPositions})
            *list = numbers();
        rule.recurrenceEnd = optional([&] {
            RecurrenceRule::End end;
            end.endDate = optional([&] { return date(); });
            end.occurrenceCount = plain<qint32>();
            return end;
        });
        return rule;
    }

    // Events repeat a few zones: each is looked up in the zone database once per thread, as
    // every file's contents are decoded on their own.
    static QTimeZone zone(const QByteArray& id)
    {
        // One table per thread needs no lock. An id the database does not know gives an invalid
        // zone, which is kept in the same way.
        thread_local QHash<QByteArray, QTimeZone> zones;
        auto found = zones.constFind(id);
        if (found == zones.constEnd()) {
            // The id is a view of bytes that go: the zone keeps the id it is made with.
            const QByteArray own(id.constData(), id.size());
            found = zones.insert(own, QTimeZone(own));
        }
        return *found;
    }

    VdirEvent event()
    {
        // The fields follow Writer::event one for one. A field added to one side must be added at
        // the same point of the other, with a new formatVersion so that older files are refused.
        VdirEvent event;
        event.title = maybeText();
        event.startDate = date();
        event.endDate = date();
        event.isAllDay = plain<bool>();
        event.location = maybeText();
        event.notes = maybeText();
        event.url = maybeText();
        event.organizer = optional([&] { return participant(); });
        const quint32 attendees = count();
        for (quint32 i = 0; i < attendees && ok(); ++i)
            event.attendees.append(participant());
        const quint32 rules = count();
        for (quint32 i = 0; i < rules && ok(); ++i)
            event.recurrenceRules.append(rule());
        event.uid = maybeText();
        event.timeZone = optional([&] { return zone(view()); });
        event.occurrenceDate = optional([&] { return date(); });
        event.filePosition = optional([&] { return int(plain<qint32>()); });
        return event;
    }

    const QByteArray& bytes_;
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

// Null for bytes that are not one whole contents.
Contents decoded(const QByteArray& bytes)
{
    // Null stands both for no bytes and for damaged ones, so a caller that must tell them apart
    // has to look at the bytes, as decode does.
    return bytes.isEmpty() ? nullptr : Reader(bytes).wholeContents();
}

QByteArray header()
{
    QByteArray head = magic;
    // Append mode puts the version after the magic bytes. QDataStream writes big-endian by
    // default, unlike Appender, so version 3 is 00 00 00 03 and the header is 8 bytes long.
    QDataStream(&head, QIODevice::Append) << formatVersion;
    return head;
}

} // namespace

QByteArray encodeContents(const IcsReader::Contents& contents)
{
    QByteArray bytes;
    Writer(&bytes).contents(contents);
    return bytes;
}

QByteArray encodeRecord(const QString& name, const EncodedEntry& entry)
{
    QByteArray bytes;
    Writer(&bytes).record(name, entry);
    return bytes;
}

QByteArray partHead(const QString& path, const QByteArray& zone, qsizetype records)
{
    QByteArray bytes;
    Writer(&bytes).head(path, zone, records);
    return bytes;
}

std::optional<EncodedEntry> entryAt(const QByteArray& part, qsizetype at)
{
    Reader reader(part);
    return reader.entryAt(at);
}

std::vector<Contents> contentsAt(const QByteArray& part, std::span<const qsizetype> at, Date from, Date to)
{
    // The result lines up with the places asked for: for the places 17, -1 and 58 it has three
    // elements, and the second stays null.
    std::vector<Contents> found(at.size());
    Reader reader(part);
    for (size_t i = 0; i < at.size(); ++i) {
        if (at[i] >= 0)
            found[i] = reader.contentsAt(at[i], from, to);
    }
    return found;
}

QByteArray encodeFolder(const QString& path, const Folder& folder)
{
    QByteArray part = partHead(path, folder.zone, folder.entries.size());
    // The hash gives its entries in no fixed order, so equal folders may encode to different
    // bytes. Readers go by name and place, not by order.
    for (auto entry = folder.entries.cbegin(); entry != folder.entries.cend(); ++entry) {
        EncodedEntry encoded{entry->stamp, entry->fixed ? encodeContents(*entry->fixed) : QByteArray(), {}};
        // The contents of a window must not be null here, while null fixed contents are allowed
        // and become an empty array.
        for (const Window& window : entry->windows)
            encoded.windows.push_back(EncodedWindow{window.from, window.to, encodeContents(*window.contents)});
        part += encodeRecord(entry.key(), encoded);
    }
    return part;
}

QByteArray join(const QList<QByteArray>& parts)
{
    QByteArray payload;
    Writer(&payload).count(parts.size());
    // Reserves the full size at once, so appending many parts does not move the payload again and
    // again.
    payload.reserve(payload.size() + std::accumulate(parts.begin(), parts.end(), qsizetype(0),
                                                     [](qsizetype sum, const QByteArray& part) { return sum + part.size(); }));
    for (const QByteArray& part : parts)
        payload += part;
    // The checksum covers the payload only; the header is compared byte for byte when read. With
    // no parts the result is 8 + 16 + 4 = 28 bytes, the last four being the zero count.
    return header() + QCryptographicHash::hash(payload, checksum) + payload;
}

QByteArray encode(const Folders& folders)
{
    QList<QByteArray> parts;
    for (auto folder = folders.cbegin(); folder != folders.cend(); ++folder)
        parts.append(encodeFolder(folder.key(), *folder));
    return join(parts);
}

std::optional<std::vector<Part>> parts(const QByteArray& bytes)
{
    const QByteArray head = header();
    // The size check comes before the checksum is sliced out, as a file cut off inside it would
    // have too few bytes for that.
    if (!bytes.startsWith(head) || bytes.size() < head.size() + checksumSize)
        return std::nullopt;
    const qsizetype start = head.size() + checksumSize;
    // A view, not a copy: the file is read once at start, and its size is that of every event.
    const QByteArray payload = QByteArray::fromRawData(bytes.constData() + start, bytes.size() - start);
    if (QCryptographicHash::hash(payload, checksum) != bytes.sliced(head.size(), checksumSize))
        return std::nullopt;
    // The payload array goes away on return, but it only wraps the caller's bytes, so the views in
    // the parts point into those and remain valid with them.
    return Reader(payload).parts();
}

std::optional<Folders> decode(const QByteArray& bytes)
{
    auto found = parts(bytes);
    if (!found)
        return std::nullopt;
    Folders folders;
    for (const Part& part : *found) {
        Folder& folder = folders[part.path];
        folder.zone = part.zone;
        // The folder gets its own copy, so it does not depend on the file's bytes, and the
        // records' places apply to it unchanged.
        folder.encoded = part.bytes.toByteArray();
        for (const Record& record : part.records) {
            const auto encoded = entryAt(folder.encoded, record.at);
            if (!encoded)
                return std::nullopt;
            Entry entry{encoded->stamp, decoded(encoded->fixed), {}};
            // Null contents are fine only where nothing was stored. If bytes were there but did
            // not decode, the entry is not whole and the entire result is given up rather than
            // returned with a gap.
            bool whole = entry.fixed || encoded->fixed.isEmpty();
            for (const EncodedWindow& window : encoded->windows) {
                entry.windows.push_back(Window{window.from, window.to, decoded(window.contents)});
                whole = whole && entry.windows.back().contents;
            }
            if (!whole)
                return std::nullopt;
            folder.entries.insert(record.name, std::move(entry));
        }
    }
    return folders;
}

} // namespace ContentsFile

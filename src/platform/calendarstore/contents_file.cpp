#include "platform/calendarstore/contents_file.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <numeric>

namespace ContentsFile {
namespace {

const QByteArray magic = QByteArrayLiteral("KVCF");
constexpr auto checksum = QCryptographicHash::Md5;
constexpr qsizetype checksumSize = 16;
constexpr auto streamVersion = QDataStream::Qt_6_4;

// An occurrence that is one of its file's items at other times is written as the item's index
// and its times: decoded, it shares the item's texts and lists as a parsed one does.
bool sameBesidesTimes(VdirEvent occurrence, const VdirEvent& item)
{
    occurrence.startDate = item.startDate;
    occurrence.endDate = item.endDate;
    occurrence.occurrenceDate = item.occurrenceDate;
    return occurrence == item;
}

size_t textHash(const std::optional<QString>& text)
{
    return text ? qHash(*text) : 1;
}

// What an occurrence shares with the item it repeats, cheap to work out: items that differ
// here differ, so an occurrence is compared in full only with the few items of its hash.
size_t hashBesidesTimes(const VdirEvent& event)
{
    return qHashMulti(0, textHash(event.uid), textHash(event.title), textHash(event.location), event.isAllDay,
                      event.filePosition.value_or(-1), event.attendees.size());
}

// The items of one file by that hash, each list in file order, so a file's occurrences find
// their items in the time of their number, and the first of equal items is the one found.
class ItemIndex final {
public:
    explicit ItemIndex(const std::vector<VdirEvent>& items) : items_(items)
    {
        for (size_t i = 0; i < items.size(); ++i)
            byHash_[hashBesidesTimes(items[i])].push_back(qint32(i));
    }

    // The index of the item the occurrence repeats, or -1.
    [[nodiscard]] qint32 of(const VdirEvent& occurrence) const
    {
        const auto found = byHash_.constFind(hashBesidesTimes(occurrence));
        if (found == byHash_.constEnd())
            return -1;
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

class Writer final {
public:
    explicit Writer(QByteArray* bytes) : stream_(bytes, QIODevice::WriteOnly) { stream_.setVersion(streamVersion); }

    void head(const QString& path, const QByteArray& zone, qsizetype records)
    {
        stream_ << path << zone;
        count(records);
    }

    void record(const QString& name, const EncodedEntry& entry)
    {
        stream_ << name << entry.stamp.size << entry.stamp.modified << entry.stamp.inode << entry.fixed;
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
            stream_ << problem;
        count(qsizetype(contents.items.size()));
        for (const VdirEvent& item : contents.items)
            event(item);
        count(qsizetype(contents.occurrences().size()));
        // Most files hold single events only, which are their own occurrences.
        if (&contents.occurrences() == &contents.items) {
            for (size_t i = 0; i < contents.items.size(); ++i)
                occurrence(contents.items[i], qint32(i));
            return;
        }
        const ItemIndex index(contents.items);
        for (const VdirEvent& occurrence : contents.occurrences())
            this->occurrence(occurrence, index.of(occurrence));
    }

private:
    void date(Date value) { stream_ << value.secondsSinceReference(); }

    template<typename T, typename Write>
    void optional(const std::optional<T>& value, Write write)
    {
        stream_ << value.has_value();
        if (value)
            write(*value);
    }

    void text(const std::optional<QString>& value)
    {
        optional(value, [&](const QString& present) { stream_ << present; });
    }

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
        stream_ << participant.url << participant.isCurrentUser << qint32(participant.participantStatus);
    }

    void numbers(const QList<int>& values)
    {
        count(values.size());
        for (int value : values)
            stream_ << qint32(value);
    }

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
        optional(event.timeZone, [&](const QTimeZone& zone) { stream_ << zone.id(); });
        optional(event.occurrenceDate, [&](Date value) { date(value); });
        optional(event.filePosition, [&](int value) { stream_ << qint32(value); });
    }

    QDataStream stream_;
};

// Reads what Writer wrote. Every count is checked against the bytes left, so a damaged file
// stops the read instead of asking for memory it never describes.
class Reader final {
public:
    explicit Reader(const QByteArray& bytes, qsizetype at = 0) : bytes_(bytes), stream_(bytes)
    {
        stream_.setVersion(streamVersion);
        stream_.device()->seek(at);
    }

    std::optional<std::vector<Part>> parts()
    {
        std::vector<Part> found;
        const quint32 parts = count();
        for (quint32 i = 0; i < parts && ok(); ++i) {
            const qint64 start = position();
            Part& part = found.emplace_back();
            stream_ >> part.path >> part.zone;
            const quint32 records = count();
            for (quint32 j = 0; j < records && ok(); ++j) {
                Record& record = part.records.emplace_back();
                record.at = qsizetype(position() - start);
                stream_ >> record.name;
                record.stamp = stamp();
                skipBody();
                record.size = qsizetype(position() - start) - record.at;
            }
            // A copy: the bytes read from may be a view of a file that goes after the read.
            part.bytes = QByteArray(bytes_.constData() + start, qsizetype(position() - start));
        }
        if (!ok() || !stream_.atEnd())
            return std::nullopt;
        return found;
    }

    std::optional<EncodedEntry> entry()
    {
        EncodedEntry entry;
        skipText();
        entry.stamp = stamp();
        stream_ >> entry.fixed;
        const quint32 windows = count();
        for (quint32 i = 0; i < windows && ok(); ++i) {
            EncodedWindow& window = entry.windows.emplace_back();
            window.from = date();
            window.to = date();
            stream_ >> window.contents;
        }
        if (!ok())
            return std::nullopt;
        return entry;
    }

    // This record's encoded contents for the window, viewed where they lie; empty when none.
    QByteArray contentsFor(Date from, Date to)
    {
        skipText();
        stamp();
        if (QByteArray fixed = view(); !fixed.isEmpty() || !ok())
            return fixed;
        const quint32 windows = count();
        for (quint32 i = 0; i < windows && ok(); ++i) {
            const Date windowFrom = date();
            const Date windowTo = date();
            QByteArray contents = view();
            if (windowFrom == from && windowTo == to)
                return contents;
        }
        return {};
    }

    // The contents the bytes hold whole, or nothing.
    std::optional<IcsReader::Contents> wholeContents()
    {
        IcsReader::Contents read = contents();
        if (!ok() || !stream_.atEnd())
            return std::nullopt;
        return read;
    }

private:
    [[nodiscard]] bool ok() const { return stream_.status() == QDataStream::Ok; }
    [[nodiscard]] qint64 position() const { return stream_.device()->pos(); }

    quint32 count()
    {
        quint32 value = 0;
        stream_ >> value;
        if (value > stream_.device()->bytesAvailable()) {
            stream_.setStatus(QDataStream::ReadCorruptData);
            return 0;
        }
        return value;
    }

    Stamp stamp()
    {
        Stamp stamp;
        stream_ >> stamp.size >> stamp.modified >> stamp.inode;
        return stamp;
    }

    // A byte array as written, viewed in place rather than copied; empty for a null one. Texts
    // are written the same way, so this also steps over one.
    QByteArray view()
    {
        constexpr quint32 null = 0xffffffff;
        if (plain<quint32>() == null)
            return {};
        stream_.device()->seek(position() - qint64(sizeof(quint32)));
        const quint32 size = count();
        if (size == 0 || !ok())
            return {};
        const qint64 at = position();
        stream_.skipRawData(int(size));
        return QByteArray::fromRawData(bytes_.constData() + at, qsizetype(size));
    }

    void skipText() { view(); }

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

    template<typename T>
    T plain()
    {
        T value{};
        stream_ >> value;
        return value;
    }

    Date date() { return Date(plain<double>()); }

    template<typename Read>
    auto optional(Read read) -> std::optional<decltype(read())>
    {
        if (!plain<bool>())
            return std::nullopt;
        return read();
    }

    std::optional<QString> text()
    {
        return optional([&] { return plain<QString>(); });
    }

    IcsReader::Contents contents()
    {
        IcsReader::Contents contents;
        stream_ >> contents.repeats;
        const quint32 problems = count();
        for (quint32 i = 0; i < problems && ok(); ++i)
            contents.problems.append(plain<QString>());
        const quint32 items = count();
        contents.items.reserve(items);
        for (quint32 i = 0; i < items && ok(); ++i)
            contents.items.push_back(event());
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
        if (size_t(index) >= items.size()) {
            stream_.setStatus(QDataStream::ReadCorruptData);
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
        participant.name = text();
        stream_ >> participant.url >> participant.isCurrentUser;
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
        thread_local QHash<QByteArray, QTimeZone> zones;
        auto found = zones.constFind(id);
        if (found == zones.constEnd())
            found = zones.insert(id, QTimeZone(id));
        return *found;
    }

    VdirEvent event()
    {
        VdirEvent event;
        event.title = text();
        event.startDate = date();
        event.endDate = date();
        event.isAllDay = plain<bool>();
        event.location = text();
        event.notes = text();
        event.url = text();
        event.organizer = optional([&] { return participant(); });
        const quint32 attendees = count();
        for (quint32 i = 0; i < attendees && ok(); ++i)
            event.attendees.append(participant());
        const quint32 rules = count();
        for (quint32 i = 0; i < rules && ok(); ++i)
            event.recurrenceRules.append(rule());
        event.uid = text();
        event.timeZone = optional([&] { return zone(plain<QByteArray>()); });
        event.occurrenceDate = optional([&] { return date(); });
        event.filePosition = optional([&] { return int(plain<qint32>()); });
        return event;
    }

    const QByteArray& bytes_;
    QDataStream stream_;
};

// Null for bytes that are not one whole contents.
Contents decoded(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    auto contents = Reader(bytes).wholeContents();
    return contents ? std::make_shared<const IcsReader::Contents>(std::move(*contents)) : nullptr;
}

QByteArray header()
{
    QByteArray head = magic;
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
    return Reader(part, at).entry();
}

Contents contentsAt(const QByteArray& part, qsizetype at, Date from, Date to)
{
    return decoded(Reader(part, at).contentsFor(from, to));
}

QByteArray encodeFolder(const QString& path, const Folder& folder)
{
    QByteArray part = partHead(path, folder.zone, folder.entries.size());
    for (auto entry = folder.entries.cbegin(); entry != folder.entries.cend(); ++entry) {
        EncodedEntry encoded{entry->stamp, entry->fixed ? encodeContents(*entry->fixed) : QByteArray(), {}};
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
    payload.reserve(payload.size() + std::accumulate(parts.begin(), parts.end(), qsizetype(0),
                                                     [](qsizetype sum, const QByteArray& part) { return sum + part.size(); }));
    for (const QByteArray& part : parts)
        payload += part;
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
    if (!bytes.startsWith(head) || bytes.size() < head.size() + checksumSize)
        return std::nullopt;
    const qsizetype start = head.size() + checksumSize;
    // A view, not a copy: the file is read once at start, and its size is that of every event.
    const QByteArray payload = QByteArray::fromRawData(bytes.constData() + start, bytes.size() - start);
    if (QCryptographicHash::hash(payload, checksum) != bytes.sliced(head.size(), checksumSize))
        return std::nullopt;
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
        folder.encoded = part.bytes;
        for (const Record& record : part.records) {
            const auto encoded = entryAt(part.bytes, record.at);
            if (!encoded)
                return std::nullopt;
            Entry entry{encoded->stamp, decoded(encoded->fixed), {}};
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

/*
 * Turns the snapshot into JSON and back, and keeps it in the shared file. Writing encodes the
 * items one by one and joins them with the remaining keys, while toJson builds the whole object at
 * once; both take those remaining keys from the same helper, so they agree. Loading goes the other
 * way, from the file through the snapshot's reader to the reader of its items. A reader notes a
 * failure and lets reading go on, so its verdict is checked once at the end, before anything is
 * returned.
 */
#include "widget/shared/widget_snapshot.h"

#include "base/folders.h"
#include "base/private_files.h"
#include "base/saved_file.h"
#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <limits>

namespace {

// The counterpart of unixDate: a change of unit or epoch must be made in both, or written dates
// read back wrong.
QJsonValue unixValue(Date date)
{
    return date.unix();
}

Date unixDate(double seconds)
{
    return Date::fromUnix(seconds);
}

// One element that is not a string rejects the whole list; an empty array gives an empty list.
std::optional<QStringList> stringsFromJson(const QJsonArray& array)
{
    QStringList strings;
    for (const QJsonValue& value : array) {
        if (!value.isString())
            return std::nullopt;
        strings.append(value.toString());
    }
    return strings;
}

// Integers that fit the int fields; a larger number is as wrong as a text.
int fitted(JsonReader& reader, const QString& key)
{
    // Checked as 64 bits before the cast: 3000000000 fits qint64 but not int. The number returned
    // after a failure has no meaning, and the callers drop it when they check ok().
    const qint64 value = reader.integer(key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        reader.fail();
    return int(value);
}

// Everything but the items.
QJsonObject restOf(const WidgetSnapshot& snapshot)
{
    QJsonObject object{{"written", unixValue(snapshot.written)}};
    if (snapshot.allDay)
        object.insert("allDay", QJsonArray::fromStringList(*snapshot.allDay));
    JsonWriter::insertOptional(object, "latitude", snapshot.latitude);
    JsonWriter::insertOptional(object, "longitude", snapshot.longitude);
    return object;
}

} // namespace

QJsonObject WidgetSnapshot::Item::toJson() const
{
    QJsonObject object{{"id", id},         {"title", title},   {"start", unixValue(start)},
                       {"end", unixValue(end)}, {"isCall", isCall}, {"shape", shape},
                       {"others", others}};
    JsonWriter::insertOptional(object, "service", service);
    JsonWriter::insertOptional(object, "place", place);
    // Converted by hand because a Date has to become seconds before it can go into the object.
    if (leaveBy)
        object.insert("leaveBy", unixValue(*leaveBy));
    JsonWriter::insertOptional(object, "head", head);
    JsonWriter::insertOptional(object, "usual", usual);
    JsonWriter::insertOptional(object, "ground", ground);
    return object;
}

std::optional<WidgetSnapshot::Item> WidgetSnapshot::Item::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Item item;
    item.id = reader.string("id");
    item.title = reader.string("title");
    item.start = unixDate(reader.number("start"));
    item.end = unixDate(reader.number("end"));
    item.service = reader.optionalString("service");
    item.isCall = reader.boolean("isCall");
    item.place = reader.optionalString("place");
    if (const auto leaveBy = reader.optionalNumber("leaveBy"))
        item.leaveBy = unixDate(*leaveBy);
    item.shape = fitted(reader, "shape");
    item.others = fitted(reader, "others");
    item.head = reader.optionalString("head");
    item.usual = reader.optionalBoolean("usual");
    item.ground = reader.optionalBoolean("ground");
    // Until this check the item may hold values from failed reads, so it must not be used earlier.
    if (!reader.ok())
        return std::nullopt;
    return item;
}

QJsonObject WidgetSnapshot::toJson() const
{
    QJsonObject object = restOf(*this);
    object.insert("items", writeJsonList(items));
    return object;
}

std::optional<WidgetSnapshot> WidgetSnapshot::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    WidgetSnapshot snapshot;
    snapshot.written = unixDate(reader.number("written"));
    // The list reports its failure by being empty of a value, not through this reader, hence the
    // separate test of items below.
    const auto items = readJsonList<Item>(reader.array("items"));
    const QJsonValue allDay = value.toObject().value("allDay");
    // A missing key and a null both mean no all-day titles. Without this test, a snapshot that has
    // none would be refused as a wrong type.
    if (!allDay.isUndefined() && !allDay.isNull()) {
        snapshot.allDay = allDay.isArray() ? stringsFromJson(allDay.toArray()) : std::nullopt;
        if (!snapshot.allDay)
            reader.fail();
    }
    snapshot.latitude = reader.optionalNumber("latitude");
    snapshot.longitude = reader.optionalNumber("longitude");
    if (!reader.ok() || !items)
        return std::nullopt;
    snapshot.items = *items;
    return snapshot;
}

QString WidgetSnapshot::filePath()
{
    return Folders::appGroup() + QStringLiteral("/widget.json");
}

QByteArray WidgetSnapshot::encode(const QList<QByteArray>& itemForms) const
{
    // The snapshot's own items are not consulted: the "items" in the file are exactly the forms
    // passed in, so the caller must keep them complete and in order.
    return JsonWriter::withJoined(restOf(*this), "items", itemForms, false);
}

QByteArray WidgetSnapshot::form(const Item& item)
{
    return QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
}

void WidgetSnapshot::write() const
{
    QList<QByteArray> forms;
    forms.reserve(items.size());
    for (const Item& item : items)
        forms.append(form(item));
    write(encode(forms));
}

void WidgetSnapshot::write(const QByteArray& bytes)
{
    // Created on the first write and kept for the life of the program, so later writes go through
    // the same SavedFile.
    static SavedFile file(QStringLiteral("widget snapshot"));
    file.write(filePath(), bytes);
}

std::optional<WidgetSnapshot> WidgetSnapshot::load()
{
    // A file whose top level is an array reads as JSON but is still refused here.
    const auto document = PrivateFiles::readJson(filePath());
    if (!document || !document->isObject())
        return std::nullopt;
    return fromJson(document->object());
}

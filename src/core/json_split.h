#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

// A JSON object's text split at one member's array: the array's elements as they stand in the
// text, and the rest of the object with that array left empty. A file that joins thousands of
// encoded records into one array is read this way so the records can be decoded side by side.
// The split only finds boundaries; the parts are still checked by whoever decodes them.
struct JsonSplit {
    // The object's text with the array under the key written as "[]".
    QByteArray rest;
    // Each element's text, in order, as views into the bytes split.
    QList<QByteArrayView> elements;

    // The split of `bytes` at the top-level member `key`, or none for any other shape: not an
    // object, no such member or the member twice, a value that is not an array, unbalanced
    // brackets or an unended string, a key written with escapes. Those are read whole instead.
    static std::optional<JsonSplit> of(QByteArrayView bytes, QByteArrayView key);
};

#pragma once

#include <QString>
#include <QStringList>

// Small readings of free text typed into events (places, notes).
namespace PlainText {

// The text split at every kind of line break: line feed, vertical tab, form feed, carriage
// return, next line, line and paragraph separators.
[[nodiscard]] QStringList lines(const QString& text, Qt::SplitBehavior behavior = Qt::KeepEmptyParts);
// The text without blanks and tabs at either end (line breaks stay).
[[nodiscard]] QString trimBlanks(const QString& text);

} // namespace PlainText

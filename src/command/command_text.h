#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// Small text helpers the command readers share.
namespace CommandText {

// How every reader pattern is compiled: Unicode rules for \b, \d, \s and \p{L}, optionally
// ignoring case.
QRegularExpression pattern(const QString& source, bool caseless);

// Trimmed of spaces and tabs only, at both ends.
QString trimSpacesTabs(const QString& text);
// The text lowercased and trimmed of spaces and tabs, as the readers test it.
QString lowered(const QString& text);
// The first user-perceived character upper-cased, the rest as it is.
QString upperFirst(const QString& text);
// The first user-perceived character upper-cased and the rest lowercased: "İlker", "Ann".
QString capitalised(const QString& text);
// Whether the text holds fewer than `count` user-perceived characters.
bool shorterThan(const QString& text, int count);
// A number of ASCII digits, none when it is anything else or would not fit.
std::optional<int> number(QStringView digits);
// Whether a code point counts as part of a search word: letters, digits, marks and "&".
bool isWordCharacter(char32_t codePoint);

} // namespace CommandText

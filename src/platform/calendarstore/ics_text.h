#pragma once

#include <QByteArray>

// A file's text made ready for libical, which would read some things written in it wrongly.
// Each step returns the text unchanged when there is nothing to mend, which is almost always.
namespace IcsText {

// UTF-8 as it is; any other text is taken as Windows-1252, the encoding other calendar
// programs assume for it.
QByteArray asUtf8(QByteArray text);

// The lines whose values libical would lose, rewritten to mean the same to it:
// - it keeps only the first 500 values of one EXDATE or RDATE line, so a longer list becomes
//   several lines of the same property;
// - it drops the spaces and tabs at either end of every value, so those of a SUMMARY, which
//   are part of the title, are escaped.
QByteArray withValuesKept(QByteArray text);

} // namespace IcsText

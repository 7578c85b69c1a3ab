#pragma once

#include "ui/text_style.h"

#include <QStringList>

// Fitting text into a width: the first of several wordings that fits, and one-line truncation
// with an ellipsis at the end or in the middle, or at the end with nothing left when too narrow.
namespace TextFit {

// The text's width in the style, rounded up to a whole point.
qreal roundedWidth(const TextStyle& style, const QString& text);

// The first candidate whose rounded width is at most `maxWidth`; the last one when none fits;
// empty for no candidates.
QString firstFitting(const QStringList& candidates, const TextStyle& style, qreal maxWidth);

// The text cut to `maxWidth` with "…" at its end (Qt::ElideRight) or in its middle
// (Qt::ElideMiddle); whole when it fits. Cuts fall between user-perceived characters.
QString elided(const QString& text, const TextStyle& style, qreal maxWidth, Qt::TextElideMode mode);

// The text as a canvas label draws it in `maxWidth`: whole when it fits, else its longest
// beginning that fits with "…" after it (blanks and tabs at either end of the beginning trimmed),
// else empty when not even one character fits. Cuts fall between user-perceived characters.
QString fitted(const QString& text, const TextStyle& style, qreal maxWidth);

// The text broken between words into at most `lines` lines of `maxWidth`, the last cut with
// "…" at its end when the text goes on; a word wider than a line is cut the same way.
QStringList wrapped(const QString& text, const TextStyle& style, qreal maxWidth, int lines);

} // namespace TextFit

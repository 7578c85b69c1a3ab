#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

#include <array>

class QPainter;

// A font as the views name it: Inter (or Noto Serif for the serif design) at a size in points
// and a weight, optionally with tabular digits. Sizes are device-independent pixels, so a
// picture measures the same on every machine whatever its screen's DPI.
//
// Qt 6.4 cannot switch on the font's `tnum` feature, so tabular digits are laid out here: every
// digit takes the advance of the widest one and sits centred in it.
class TextStyle {
public:
    static TextStyle system(int points, QFont::Weight weight = QFont::Normal);
    static TextStyle serif(int points, QFont::Weight weight = QFont::Normal);
    // The small heading of blocks, notices and bars: 10 points semibold, letters 0.8 points
    // apart, shown in capitals whatever the text's case.
    static TextStyle kicker();

    [[nodiscard]] TextStyle tabular() const;
    [[nodiscard]] TextStyle italic() const;
    [[nodiscard]] const QFont& font() const { return font_; }
    [[nodiscard]] bool tabularDigits() const { return tabular_; }
    // Names the font and digit style, for keeping what is made from a text in this style.
    [[nodiscard]] const QString& key() const { return key_; }

    // The text's advance width in points.
    [[nodiscard]] qreal width(const QString& text) const;
    // Line height (ascent + descent) and ascent, for placing a baseline.
    [[nodiscard]] qreal height() const;
    [[nodiscard]] qreal ascent() const;

    // Draws one line with its baseline at `baseline`, in the painter's current pen.
    void draw(QPainter& painter, QPointF baseline, const QString& text) const;

private:
    struct Metrics {
        qreal ascent = 0;
        qreal descent = 0;
        qreal digitCell = 0; // the widest digit's advance
        std::array<qreal, 10> digits {}; // each digit's own advance
    };

    TextStyle(QFont font, bool tabular);
    [[nodiscard]] const Metrics& metrics() const;
    [[nodiscard]] qreal measure(const QString& text) const;

    QFont font_;
    bool tabular_ = false;
    QString key_; // the font and digit style, for the measured widths
};

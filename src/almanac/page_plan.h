#pragma once

#include "core/rgb.h"
#include "ui/text_style.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <optional>

class QPainter;

// A month or year page as what it draws: fitted texts where they stand, fills and hairlines,
// each with its colour and opacity. A page makes its plan when its values or size change and
// only paints it, so tests read the figures without looking at pixels.
//
// Painting lays the paper, then lines, fills, texts. Translucent fills and lines laid on a ground
// of known colour are painted as that mix, opaque: Qt's translucent antialiased fills cost many
// times an opaque one, and a tall one is split over Qt's thread pool, which stalls while the
// pool is busy.
struct PagePlan {
    // Which point of the text's line box stands at `at`.
    enum class Anchor { topLeft, leadingCentre, topCentre, topRight, centre };

    struct Text {
        QString name; // what the text is: "weekday", "day", "quiet", "time", "title", "more", …
        QString day;  // the day key of the day it belongs to, empty for none
        QString text; // as fitted; never empty
        TextStyle style;
        QPointF at;
        Anchor anchor = Anchor::topLeft;
        Rgb color;
        double opacity = 1;
        qreal width = 0;    // the fitted text's width, for placing it
        QStaticText glyphs; // the text laid out once, so a repaint only draws it

        [[nodiscard]] QPointF baseline() const;
        // The top-left of its line box, where its laid-out glyphs start, on a whole point: a
        // text starts at the same fraction of a device pixel wherever it stands, so the same
        // text in the same colours has the same pixels on every page and can be copied.
        [[nodiscard]] QPointF topLeft() const;
        // Its colour at its opacity.
        [[nodiscard]] QColor pen() const;
        // Draws its glyphs with their line box's top-left at `at`.
        void draw(QPainter& painter, QPointF at) const;
    };

    struct Fill {
        enum class Shape { rect, rounded, ellipse };
        QString name; // "band", "today", "dot", "disc"
        QString day;
        Shape shape = Shape::rect;
        QRectF rect;
        qreal radius = 0; // rounded only
        Rgb color;
        double opacity = 1;
        std::optional<Rgb> ground; // the opaque colour it lies on, when known

        // The colour painted: the mix on the ground when there is one, else translucent.
        [[nodiscard]] Rgb painted() const;
    };

    // The trip bands' colour, fainter by day than by night.
    static constexpr Rgb tripColor = Rgb::bytes(63, 59, 209);
    [[nodiscard]] static double tripOpacity(bool night) { return night ? 0.2 : 0.085; }

    // Inter at a size, regular, semibold or italic; made once each, since a font is costly to make
    // and to resolve.
    enum class Face { regular, semibold, italic };
    [[nodiscard]] static const TextStyle& style(int points, Face face = Face::regular);

    // A page of `size`, its texts laid out for painting at `scale`, the device's pixels to a point.
    explicit PagePlan(QSizeF size = {}, qreal scale = 1) : size_(size), scale_(scale) {}

    Rgb paper;
    QList<Fill> fills;
    QPainterPath lines; // straight lines from a move to a line, one point wide, on the paper
    Rgb lineColor;
    double lineOpacity = 1;
    QList<Text> texts;

    // The text fitted into `maxWidth` and kept when anything of it fits. Styles are plain ones
    // (no tabular digits): a text is painted as one laid-out run.
    void addText(const QString& name, const QString& day, const QString& text, const TextStyle& style,
                 qreal maxWidth, QPointF at, Anchor anchor, Rgb color, double opacity);
    void addFill(const Fill& fill);

    [[nodiscard]] QList<const Text*> textsNamed(const QString& name, const QString& day = {}) const;
    [[nodiscard]] QList<const Fill*> fillsNamed(const QString& name, const QString& day = {}) const;

    [[nodiscard]] QSizeF size() const { return size_; }

    // Lays the paper over the page's size and paints the plan on it. Glyphs cost far more to
    // blend than to copy, so the first paint at a device's scale draws the page into a picture
    // and every paint (an exposure, a frame of a page turn) copies what it needs of that; texts
    // that pages painted before showed on the same ground are copied into it from their stamps
    // (`TextStamps`). A plan is made, then only painted: lines and colours changed after its
    // first paint stay unseen.
    void paint(QPainter& painter) const;

private:
    // A text in a style, measured and laid out once however often a page shows it.
    struct Laid {
        TextStyle style;
        qreal width = 0;
        std::optional<QStaticText> glyphs;
    };
    Laid& laid(const QString& text, const TextStyle& style);
    // Into the picture when it is given, whose pixels the painter is open on.
    void paintMarks(QPainter& painter, QImage* picture = nullptr) const;
    [[nodiscard]] const QImage& picture(qreal scale) const;

    QSizeF size_;
    qreal scale_;
    mutable QImage picture_; // the painted page at the last device scale, opaque
    QHash<QString, QList<Laid>> laid_;
};

// A colour laid at an opacity on an opaque ground, as the eye sees it.
[[nodiscard]] Rgb mixed(Rgb color, double opacity, Rgb ground);

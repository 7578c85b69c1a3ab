#pragma once

#include "core/palette.h"

#include <QWidget>

#include <functional>
#include <optional>

// The week bar's title element: a fixed heading, else the headline (its lead in the 22-point
// serif and the rest small beside it, or the lead alone, or the lead cut, whichever fits the
// width first), else the week's title with, on a wide bar where it fits, its week number beside
// it (the title alone, else the title cut with "…", where not).
class WeekBarTitle final : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::optional<QString> heading;
        std::optional<QString> headline;
        QString title;
        QString weekLabel; // "Week 12"
        bool wide = false;
        Palette pal = Palette::day;
    };

    explicit WeekBarTitle(QWidget* parent = nullptr);

    std::function<void()> onHeadline = [] {};

    void setContent(Content content);
    // The texts drawn at the present width, in order (for the headline: the lead, then the rest
    // when it shows).
    [[nodiscard]] QStringList shown() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Piece {
        QString text;
        bool small = false;
        qreal gap = 0; // the space before it
    };
    // The pieces of the first alternative that fits `width`.
    [[nodiscard]] QList<Piece> pieces(qreal width) const;
    [[nodiscard]] QList<Piece> headlinePieces(qreal width) const;
    [[nodiscard]] static qreal widthOf(const QList<Piece>& pieces);

    Content content_;
};

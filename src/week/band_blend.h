#pragma once

#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QStringList>

class Blend;
class QPainter;

// The all-day band on its way to a new look, eased over 0.22 s: its height runs from the one it
// had to the new one, and the pieces it no longer shows fade out of a picture taken before the
// change. Pieces that come in show at once.
class BandBlend final : public QObject {
    Q_OBJECT
public:
    static constexpr double seconds = 0.22;
    // A piece of the band by its identity, where it lies in the page.
    struct Piece {
        QString id;
        QRectF rect;
    };

    explicit BandBlend(QObject* parent = nullptr);

    // Takes the band as it looks now, `picture` being the page's `area`, and starts the way
    // from it (with reduced motion the way is over at once).
    void start(QPixmap picture, QRectF area, QList<Piece> pieces);
    // Names the pieces the band shows now: the others fade out, under the ones shown.
    void aim(const QList<Piece>& shown);
    [[nodiscard]] bool running() const;
    [[nodiscard]] qreal progress() const;
    // The band's height on the way to `to`.
    [[nodiscard]] double height(double to) const;
    // The pieces that went, fading, no lower than `bottom`.
    void paintLeaving(QPainter& painter, double bottom) const;

Q_SIGNALS:
    void stepped();

private:
    Blend* blend_;
    QPixmap picture_;
    QRectF area_;
    QList<Piece> pieces_;
    QList<QRectF> leaving_;
    QList<QRectF> staying_;
};

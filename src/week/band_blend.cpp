/*
 * Fades removed pieces out of an old picture while the band's height moves to its new value.
 * start() must come before aim(), since it stores the old pieces and empties both lists, which
 * aim() then fills by comparing old with new. Painting reads those lists until the blend finishes
 * and everything kept for it is dropped.
 */
#include "week/band_blend.h"

#include "ui/blend.h"

#include <QPainter>
#include <QPainterPath>
#include <QSet>

BandBlend::BandBlend(QObject* parent)
    : QObject(parent)
    , blend_(new Blend(Blend::easeOut(), this))
{
    connect(blend_, &Blend::stepped, this, &BandBlend::stepped);
    connect(blend_, &Blend::finished, this, [this] {
        picture_ = QPixmap();
        pieces_.clear();
        leaving_.clear();
        staying_.clear();
    });
}

void BandBlend::start(QPixmap picture, QRectF area, QList<Piece> pieces)
{
    picture_ = std::move(picture);
    area_ = area;
    pieces_ = std::move(pieces);
    leaving_.clear();
    staying_.clear();
    blend_->start(seconds);
}

void BandBlend::aim(const QList<Piece>& shown)
{
    QSet<QString> ids;
    staying_.clear();
    for (const Piece& piece : shown) {
        ids.insert(piece.id);
        staying_.append(piece.rect);
    }
    leaving_.clear();
    // Pieces are matched by id, not by place, so one that only moved does not fade.
    for (const Piece& piece : pieces_) {
        if (!ids.contains(piece.id))
            leaving_.append(piece.rect);
    }
}

bool BandBlend::running() const
{
    return blend_->running();
}

qreal BandBlend::progress() const
{
    return blend_->progress();
}

double BandBlend::height(double to) const
{
    return blend_->between(area_.height(), to);
}

void BandBlend::paintLeaving(QPainter& painter, double bottom) const
{
    if (!running() || leaving_.isEmpty())
        return;
    QPainterPath gone;
    for (const QRectF& rect : leaving_)
        gone.addRect(rect);
    QPainterPath band;
    // A bottom above the area's top gives an empty band instead of a negative height.
    band.addRect(QRectF(area_.left(), area_.top(), area_.width(), std::max(0.0, bottom - area_.top())));
    // A piece that came in where one went (the "+N" chip over a row's bar) stays on top.
    QPainterPath staying;
    for (const QRectF& rect : staying_)
        staying.addRect(rect);
    painter.save();
    // The whole old picture is drawn, and this clip alone picks out the pieces that went. At a
    // progress of 0.25 they show at 0.75.
    painter.setClipPath(gone.intersected(band).subtracted(staying));
    painter.setOpacity(1 - progress());
    painter.drawPixmap(area_.topLeft(), picture_);
    painter.restore();
}

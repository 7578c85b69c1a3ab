#include "almanac/text_stamps.h"

#include <QHash>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// Stamps past this many pixels (4 MB) are let go all at once: a busy month's texts at scale 2
// take about 0.4 of it, a year's less than a tenth, so a turn finds those of the page before.
constexpr qsizetype pixelBudget = 1024 * 1024;

struct Key {
    QString text;
    QString style;
    quint64 pen = 0; // as the painter blends it, 16 bits a channel
    QRgb ground = 0;
    qreal scale = 1;
    QPointF fraction; // where in its device pixel the line box starts

    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.style, key.pen, key.ground, key.scale, key.fraction.x(), key.fraction.y());
}

struct Stamp {
    QImage pixels; // the inked rectangle, opaque; null when the text inks nothing
    QPoint offset; // its top-left from the device pixel the line box starts in
};

struct Stamps {
    QHash<Key, Stamp> made;
    qsizetype pixels = 0;
};

Stamps& stamps()
{
    thread_local Stamps kept;
    return kept;
}

const QRgb* row(const QImage& image, int y)
{
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Whether every pixel of `area` lies in the picture and is the ground.
bool plain(const QImage& picture, const QRect& area, QRgb ground)
{
    if (!picture.rect().contains(area))
        return false;
    const int left = area.left();
    const int right = area.right();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* pixels = row(picture, y);
        for (int x = left; x <= right; ++x) {
            if (pixels[x] != ground)
                return false;
        }
    }
    return true;
}

// The smallest rectangle in `area` holding every pixel that is not the ground.
QRect inkedArea(const QImage& picture, const QRect& area, QRgb ground)
{
    QRect inked;
    const int left = area.left();
    const int right = area.right();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* pixels = row(picture, y);
        int first = left;
        while (first <= right && pixels[first] == ground)
            ++first;
        if (first > right)
            continue;
        int last = right;
        while (pixels[last] == ground)
            --last;
        inked |= QRect(first, y, last - first + 1, 1);
    }
    return inked;
}

// The device pixels a text may ink, from the pixel its line box starts in: its line box and
// room for glyphs reaching past its ends, as italics and some letters do.
QRect room(const PagePlan::Text& text, QPoint start, qreal scale)
{
    const int side = int(std::ceil(text.style.height() * scale / 4)) + 1;
    const int width = int(std::ceil(text.width * scale)) + 2 * side;
    const int height = int(std::ceil(text.style.height() * scale)) + 2;
    return {start - QPoint(side, 1), QSize(width, height)};
}

// What the text changed in `area`, which was all ground before it was drawn; none when its ink
// meets the edge of the area, where some may lie outside.
Stamp kept(const QImage& picture, const QRect& area, QPoint start, QRgb ground)
{
    const QRect inked = inkedArea(picture, area, ground);
    if (inked.isEmpty() || !area.adjusted(1, 1, -1, -1).contains(inked))
        return {};
    return {picture.copy(inked), inked.topLeft() - start};
}

void copy(QImage& picture, const QImage& pixels, QPoint at)
{
    const size_t bytes = size_t(pixels.width()) * sizeof(QRgb);
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(bits + (at.y() + y) * stride + at.x() * qsizetype(sizeof(QRgb)), pixels.constScanLine(y), bytes);
}

void keep(const Key& key, Stamp stamp)
{
    Stamps& all = stamps();
    const qsizetype size = qsizetype(stamp.pixels.width()) * stamp.pixels.height();
    if (all.pixels + size > pixelBudget)
        TextStamps::forget();
    all.pixels += size;
    all.made.insert(key, std::move(stamp));
}

} // namespace

void TextStamps::draw(QImage& picture, QPainter& painter, const PagePlan::Text& text, QPointF topLeft)
{
    const qreal scale = picture.devicePixelRatio();
    const QPointF device = topLeft * scale;
    const QPoint start(int(std::floor(device.x())), int(std::floor(device.y())));
    if (!picture.rect().contains(start)) {
        text.draw(painter, topLeft);
        return;
    }
    // What lies at the line box's corner is the ground the text is likely on; a stamp is used
    // only when all it covers is.
    const QRgb ground = row(picture, start.y())[start.x()];
    Key key{text.text, text.style.key(), text.pen().rgba64(), ground, scale, device - QPointF(start)};
    const Stamps& all = stamps();
    if (const auto found = all.made.constFind(key); found != all.made.cend()) {
        const QPoint at = start + found->offset;
        if (!found->pixels.isNull() && plain(picture, QRect(at, found->pixels.size()), ground))
            copy(picture, found->pixels, at);
        else
            text.draw(painter, topLeft);
        return;
    }
    // A text new on this ground is drawn, and kept from the pixels it changed when all it could
    // reach was ground.
    const QRect area = room(text, start, scale);
    const bool clear = plain(picture, area, ground);
    text.draw(painter, topLeft);
    if (clear)
        keep(std::move(key), kept(picture, area, start, ground));
}

void TextStamps::forget()
{
    stamps() = {};
}

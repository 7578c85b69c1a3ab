#include "almanac/text_stamps.h"

#include <QHash>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

// Stamps past this many pixels are let go all at once: a month's texts at scale 2 take about a
// fifth of it, so the pages around the one shown keep theirs.
constexpr qsizetype pixelBudget = 3 * 1024 * 1024;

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

// The smallest rectangle holding every pixel that is not the ground.
QRect inkedArea(const QImage& image, QRgb ground)
{
    QRect inked;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* pixels = row(image, y);
        int left = 0;
        while (left < image.width() && pixels[left] == ground)
            ++left;
        if (left == image.width())
            continue;
        int right = image.width() - 1;
        while (pixels[right] == ground)
            --right;
        inked |= QRect(left, y, right - left + 1, 1);
    }
    return inked;
}

// The text blended on its ground as the picture's painter would blend it there: the same glyphs
// at the same fraction of a pixel, in the same pen.
Stamp made(const Key& key, const PagePlan::Text& text)
{
    const qreal scale = key.scale;
    // Room for glyphs reaching past their line box; a stamp whose ink meets its edge may have
    // lost some, so it is none and the text is drawn.
    const int pad = int(std::ceil(text.style.height() * scale / 4)) + 1;
    QImage scratch(int(std::ceil(text.width * scale)) + 2 * pad, int(std::ceil(text.style.height() * scale)) + 2 * pad,
                   QImage::Format_RGB32);
    scratch.fill(key.ground);
    scratch.setDevicePixelRatio(scale);
    {
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::TextAntialiasing);
        text.draw(painter, (QPointF(pad, pad) + key.fraction) / scale);
    }
    const QRect inked = inkedArea(scratch, key.ground);
    if (inked.isEmpty() || !scratch.rect().adjusted(1, 1, -1, -1).contains(inked))
        return {};
    return {scratch.copy(inked), inked.topLeft() - QPoint(pad, pad)};
}

const Stamp& stamp(const Key& key, const PagePlan::Text& text)
{
    Stamps& kept = stamps();
    if (const auto found = kept.made.constFind(key); found != kept.made.cend())
        return *found;
    Stamp fresh = made(key, text);
    const qsizetype size = qsizetype(fresh.pixels.width()) * fresh.pixels.height();
    if (kept.pixels + size > pixelBudget)
        TextStamps::forget();
    kept.pixels += size;
    return *kept.made.insert(key, std::move(fresh));
}

// Whether every pixel of `area` lies in the picture and is the ground.
bool plain(const QImage& picture, const QRect& area, QRgb ground)
{
    if (!picture.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* pixels = row(picture, y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (pixels[x] != ground)
                return false;
        }
    }
    return true;
}

void copy(QImage& picture, const QImage& pixels, QPoint at)
{
    const size_t bytes = size_t(pixels.width()) * sizeof(QRgb);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(picture.scanLine(at.y() + y) + at.x() * int(sizeof(QRgb)), pixels.constScanLine(y), bytes);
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
    // What lies at the line box's corner is the ground the text is likely on; the stamp is used
    // only when all it covers is.
    const QRgb ground = row(picture, start.y())[start.x()];
    const Key key{text.text, text.style.key(), text.pen().rgba64(), ground, scale, device - QPointF(start)};
    const Stamp& found = stamp(key, text);
    const QPoint at = start + found.offset;
    if (!found.pixels.isNull() && plain(picture, QRect(at, found.pixels.size()), ground))
        copy(picture, found.pixels, at);
    else
        text.draw(painter, topLeft);
}

void TextStamps::forget()
{
    stamps() = {};
}

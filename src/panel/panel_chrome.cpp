/*
 * Turns a page into a rounded card by laying a click-through child over it. The page is filled
 * with paper first, and the layer then follows it through an event filter. On each paint the layer
 * erases the corners of what was drawn beneath it and strokes the hairline.
 */
#include "panel/panel_chrome.h"

#include "ui/colors.h"
#include "ui/shapes.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr qreal cornerRadius = 22;

} // namespace

void PanelChrome::apply(QWidget& content, const Palette& pal, bool on)
{
    if (!on)
        return;
    QPalette colors = content.palette();
    colors.setColor(QPalette::Window, qColor(pal.paper));
    content.setPalette(colors);
    content.setAutoFillBackground(true);
    // The page owns the layer as its child, so no pointer is kept.
    new PanelChrome(content, pal);
}

PanelChrome::PanelChrome(QWidget& content, const Palette& pal)
    : QWidget(&content)
    , pal_(pal)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(content.rect());
    content.installEventFilter(this);
    raise();
}

bool PanelChrome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A child added later would stack above the layer and escape the cut, so the layer goes
        // back on top.
        if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return false;
}

void PanelChrome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath outside;
    outside.addRect(box);
    outside = outside.subtracted(Shapes::continuousRect(box, cornerRadius));
    // DestinationOut removes what is already painted where the fill lands; the fill's opacity
    // counts, not its colour.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.fillPath(outside, Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.strokePath(Shapes::continuousRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5),
                       QPen(qColor(pal_.hair), 1));
}

/*
 * A fixed-size button that paints one symbol itself and hands clicks to a callback. It keeps its
 * own copy of the palette, so a new look reaches it only through setPalette().
 */
#include "week/bar_arrow.h"

#include "ui/colors.h"
#include "ui/symbols.h"

#include <QPainter>

BarArrow::BarArrow(QString system, const QString& help, const Palette& pal, std::function<void()> action,
                   QWidget* parent)
    : QAbstractButton(parent)
    , system_(std::move(system))
    , pal_(pal)
{
    setFixedSize(side, side);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(help);
    setAccessibleName(label(help));
    // The connection owns the callback, so whatever it captures must stay valid as long as the
    // button lives.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QString BarArrow::label(const QString& help)
{
    const qsizetype blanks = help.indexOf(QStringLiteral("  "));
    return blanks < 0 ? help : help.left(blanks);
}

void BarArrow::setPalette(const Palette& pal)
{
    pal_ = pal;
    update();
}

void BarArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = qColor(pal_.ink);
    ink.setAlphaF(0.75f);
    painter.fillPath(Symbols::path(system_, QRectF(rect()).center(), 11, QFont::DemiBold), ink);
}

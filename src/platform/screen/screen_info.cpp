/*
 * Describes screens as plain values built from Qt's geometry, plus an optional housing held in one
 * process-wide slot. Values already handed out do not follow later changes to that slot, so they
 * must be fetched again.
 */
#include "platform/screen/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

std::optional<QSizeF>& injectedHousing()
{
    static std::optional<QSizeF> size;
    return size;
}

} // namespace

std::optional<QRectF> ScreenInfo::leftArea() const
{
    if (!housing)
        return std::nullopt;
    return QRectF(frame.left(), frame.top(), housing->left() - frame.left(), topInset);
}

std::optional<QRectF> ScreenInfo::rightArea() const
{
    if (!housing)
        return std::nullopt;
    return QRectF(housing->right(), frame.top(), frame.right() - housing->right(), topInset);
}

ScreenInfo ScreenInfo::of(const QScreen& screen)
{
    ScreenInfo info { QRectF(screen.geometry()), QRectF(screen.availableGeometry()), 0, std::nullopt };
    if (const auto size = injectedHousing()) {
        info.topInset = size->height();
        // Centres the housing: on a frame from 0 to 1440, a width of 200 starts at 720 - 100 =
        // 620, leaving areas 620 wide on both sides.
        info.housing = QRectF(info.frame.center().x() - size->width() / 2, info.frame.top(), size->width(), size->height());
    }
    return info;
}

QList<ScreenInfo> ScreenInfo::all()
{
    QList<ScreenInfo> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(of(*screen));
    return screens;
}

std::optional<ScreenInfo> ScreenInfo::main()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return std::nullopt;
    return of(*primary);
}

void ScreenInfo::setHousing(std::optional<QSizeF> size)
{
    injectedHousing() = size;
}

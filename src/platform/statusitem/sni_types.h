#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QString>

// The StatusNotifierItem protocol's composite values, marshalled for QtDBus.

// One icon bitmap, D-Bus signature (iiay): width, height and ARGB32 pixels in network byte
// order, rows top to bottom.
struct SniIcon {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    static SniIcon fromImage(const QImage& image);
    [[nodiscard]] QImage toImage() const;
};
using SniIconList = QList<SniIcon>;

// The tooltip, signature (sa(iiay)ss): icon name, icon bitmaps, title and body text.
struct SniToolTip {
    QString iconName;
    SniIconList icons;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& out, const SniIcon& icon);
const QDBusArgument& operator>>(const QDBusArgument& in, SniIcon& icon);
QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& tip);

Q_DECLARE_METATYPE(SniIcon)
Q_DECLARE_METATYPE(SniToolTip)

// Registers the types with QtDBus; safe to call more than once.
void registerSniTypes();

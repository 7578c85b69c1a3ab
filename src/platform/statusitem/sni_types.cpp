/*
 * Converts images to and from the tray protocol's pixel layout and marshals icons and tooltips for
 * QtDBus. As with any such pair, the read and write operators must keep the same field order.
 */
#include "platform/statusitem/sni_types.h"

#include <QDBusMetaType>
#include <QtEndian>

SniIcon SniIcon::fromImage(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The width is widened before multiplying, so the byte count is not computed in int.
    SniIcon icon { argb.width(), argb.height(), QByteArray(qsizetype(argb.width()) * argb.height() * 4, '\0') };
    // Pixels are host-order numbers of the form 0xAARRGGBB; big-endian order puts alpha first on
    // any machine. Half-transparent red, 0x80FF0000, becomes the bytes 80 FF 00 00.
    auto* out = reinterpret_cast<quint32*>(icon.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            *out++ = qToBigEndian(row[x]);
    }
    return icon;
}

QImage SniIcon::toImage() const
{
    // The bytes may come from another process, so their count must match the size exactly: 2 × 2
    // needs 16. The loop below relies on this to stay inside the buffer.
    if (width <= 0 || height <= 0 || bytes.size() != qsizetype(width) * height * 4)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* in = reinterpret_cast<const quint32*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qFromBigEndian(*in++);
    }
    return image;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniIcon& icon)
{
    out.beginStructure();
    out << icon.width << icon.height << icon.bytes;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniIcon& icon)
{
    in.beginStructure();
    in >> icon.width >> icon.height >> icon.bytes;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const SniToolTip& tip)
{
    out.beginStructure();
    // This order fixes the signature, with the icons going through the operator above.
    out << tip.iconName << tip.icons << tip.title << tip.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SniToolTip& tip)
{
    in.beginStructure();
    in >> tip.iconName >> tip.icons >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

void registerSniTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<SniIcon>();
        qDBusRegisterMetaType<SniIconList>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    Q_UNUSED(registered);
}

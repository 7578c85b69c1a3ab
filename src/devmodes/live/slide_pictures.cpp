#include "devmodes/live/slide_pictures.h"

#include <QDir>
#include <QImage>

#include <cmath>

namespace SlidePictures {
namespace {

constexpr double kThreshold = 0.06;

QImage picture(const QString& folder, const QString& name)
{
    return QImage(QDir(folder).filePath(name + QStringLiteral(".png")))
        .convertToFormat(QImage::Format_RGB32);
}

// Summed in whole 8-bit steps, so a change of exactly 0.06 stays on the line instead of
// drifting over it in floating point.
bool differs(QRgb a, QRgb b)
{
    const int steps = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                      + std::abs(qBlue(a) - qBlue(b));
    return steps > kThreshold * 255;
}

} // namespace

QString diff(const QString& folder, const QString& first, const QString& second)
{
    const QImage a = picture(folder, first);
    const QImage b = picture(folder, second);
    const QString cannot = QStringLiteral("can't compare");
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return cannot;
    // A picture under two pixels a side has no half to share by.
    const qint64 visited = qint64(a.height() / 2) * (a.width() / 2);
    if (visited == 0)
        return cannot;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); y += 2) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); x += 2)
            differing += differs(rowA[x], rowB[x]) ? 1 : 0;
    }
    return QString::asprintf("%.2f%% of pixels differ", double(differing) / double(visited) * 100);
}

} // namespace SlidePictures

#include "devmodes/pictures/snapshots.h"

#include "devmodes/pictures/picture.h"
#include "ui/capture.h"

#include <QImage>

#include <cstdio>

namespace Snapshots {

namespace {

constexpr std::chrono::milliseconds windowSettle{800};

void save(const QImage& picture, const QDir& folder, const QString& name)
{
    if (picture.isNull()) {
        say(QStringLiteral("Couldn't render ") + name);
        return;
    }
    savePng(picture, folder, name);
}

} // namespace

QDir folder(const QString& path)
{
    QDir made(path);
    made.mkpath(QStringLiteral("."));
    return made;
}

void write(const Picture& picture, const QDir& folder, const QString& name)
{
    save(picture.render(2), folder, name);
}

void windowed(QWidget& view, int width, const QDir& folder, const QString& name)
{
    save(Capture::windowed(view, width, windowSettle), folder, name);
}

bool savePng(const QImage& image, const QDir& folder, const QString& name)
{
    return !image.isNull() && image.save(folder.filePath(name + QStringLiteral(".png")), "PNG");
}

void say(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace Snapshots

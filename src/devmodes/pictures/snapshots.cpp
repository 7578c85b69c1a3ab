/*
 * Carries pictures from rendering to PNG files and keeps the run's tally of writes. Both capture
 * routes render to an image and hand it to one saver, which reports an empty image and passes the
 * rest on to be written and counted. The exit status is read from that same tally, so it belongs
 * after the last write.
 */
#include "devmodes/pictures/snapshots.h"

#include "devmodes/pictures/picture.h"
#include "ui/capture.h"

#include <QImage>
#include <QMutex>

#include <cstdio>

namespace Snapshots {

namespace {

constexpr std::chrono::milliseconds windowSettle{800};

// What the run's writes came to; the frame writer writes from threads of its own.
struct Writes {
    QMutex lock;
    int written = 0;
    QString refused; // the last folder a file could not be written into
};

Writes& writes()
{
    static Writes all;
    return all;
}

void save(const QImage& picture, const QDir& folder, const QString& name)
{
    // An empty picture stops here with a message and never enters the tally, so it cannot make the
    // run fail.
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
    if (image.isNull())
        return false;
    // Encoding and writing happen before the lock is taken, so threads saving different files wait
    // for each other only while counting.
    const bool saved = image.save(folder.filePath(name + QStringLiteral(".png")), "PNG");
    Writes& all = writes();
    const QMutexLocker locker(&all.lock);
    if (saved)
        ++all.written;
    else
        all.refused = folder.absolutePath();
    return saved;
}

int status()
{
    Writes& all = writes();
    const QMutexLocker locker(&all.lock);
    // One file written and three refused still gives 0, as does a run that wrote nothing and was
    // refused nothing; no file written and one refused gives 1.
    if (all.written > 0 || all.refused.isEmpty())
        return 0;
    std::fprintf(stderr, "kelvoy: could not write into %s\n", qPrintable(all.refused));
    return 1;
}

void say(const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace Snapshots

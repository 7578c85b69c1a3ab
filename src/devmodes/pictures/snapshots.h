#pragma once

#include <QDir>
#include <QString>

class QImage;
class QWidget;
struct Picture;

// The developer picture modes and what they share: the folder they write into, the capture of
// a picture or a windowed view into "<name>.png", and the lines they print.
namespace Snapshots {

// The mode's folder, made with its parents; a folder that cannot be made is not reported (the
// writes into it then fail silently).
QDir folder(const QString& path);
// The picture at scale 2 as "<name>.png" in the folder, which must exist; a picture that comes
// out empty prints "Couldn't render <name>", a failed write is silent.
void write(const Picture& picture, const QDir& folder, const QString& name);
// The image as "<name>.png" in the folder, replacing a file of that name, without a word; false
// for a null image or a failed write. Every picture file a mode writes goes through here, from
// any thread, and is counted for `status`.
bool savePng(const QImage& image, const QDir& folder, const QString& name);
// How the run ends once its pictures are written: 0, unless it tried to write files and none
// could be written, which says on standard error which folder refused them and gives 1. A run
// that goes on past a picture it could not write still succeeds when others were written.
int status();
// The view `width` points wide in a hidden window, after the event loop turned for 0.8 s, at the
// screen's pixel ratio.
void windowed(QWidget& view, int width, const QDir& folder, const QString& name);
// One line on standard output, flushed at once so that a pipe sees it before the process ends.
void say(const QString& line);

} // namespace Snapshots

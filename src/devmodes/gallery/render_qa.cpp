/*
 * Sets up one gallery for the folder and hands it to the screen groups one after another, then
 * prints where the pictures went. The groups all get the same const gallery.
 */
#include "devmodes/gallery/render_qa.h"

#include "devmodes/gallery/gallery.h"
#include "devmodes/gallery/gallery_screens.h"
#include "devmodes/pictures/snapshots.h"

namespace RenderQA {

void run(const QString& dir)
{
    const Gallery g(dir);
    GalleryScreens::panels(g);
    GalleryScreens::dayPages(g);
    GalleryScreens::weeks(g);
    GalleryScreens::almanacPages(g);
    GalleryScreens::commands(g);
    GalleryScreens::details(g);
    GalleryScreens::more(g);
    GalleryScreens::trips(g);
    GalleryScreens::firstRun(g);
    GalleryScreens::settings(g);
    GalleryScreens::islands(g);
    GalleryScreens::widgets(g);
    Snapshots::say(QStringLiteral("Rendered QA to ") + g.folder.absolutePath());
}

} // namespace RenderQA

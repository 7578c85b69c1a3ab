/*
 * Checks against a live X server what floating windows ask of it: the state atoms that keep them
 * off the task bar and pager, and the bounding shape that cuts them to their card while no
 * compositor runs. The helpers read both back over the X connection, so the tests compare what the
 * server holds and not what Qt remembers. A test shows its window and lets pending events run
 * before it reads. The shape tests need a session without a compositor; the last one starts its
 * own and stops it again.
 */
#include "core/palette.h"
#include "panel/panel_card.h"
#include "platform/x11/x11_connection.h"
#include "support/desktop_session.h"
#include "ui/floating_panel.h"
#include "week/popover.h"

#include <QPointer>
#include <QProcess>
#include <QRegion>

#include <xcb/shape.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using DesktopSession::waitFor;

// xcb hands a reply over as malloc'ed memory that the caller must free. The deleter does so on
// every way out of a function, and a null reply is simply not freed.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// winId() creates the native window if there is none yet, so the id is valid even before the first
// showing.
xcb_window_t idOf(const QWidget& window)
{
    return xcb_window_t(window.winId());
}

// The window's _NET_WM_STATE as it holds it.
std::vector<xcb_atom_t> states(const QWidget& window)
{
    xcb_connection_t* conn = X11::connection();
    // The length counts 32-bit units, so up to 64 atoms are read; the 0 after the connection keeps
    // the property in place.
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, idOf(window), X11::atom(conn, "_NET_WM_STATE"),
                                                      XCB_ATOM_ATOM, 0, 64), nullptr),
        &std::free);
    // A property that is not set comes back with format 0, which makes a window without any state
    // an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes 4: a value of 8 bytes gives two atoms.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

bool holds(const QWidget& window, const char* state)
{
    const std::vector<xcb_atom_t> held = states(window);
    return std::find(held.begin(), held.end(), X11::atom(X11::connection(), state)) != held.end();
}

// The window's bounding shape as the X server keeps it, in device pixels; none while the
// window is whole.
std::optional<QRegion> boundingShape(const QWidget& window)
{
    xcb_connection_t* conn = X11::connection();
    const Reply<xcb_shape_query_extents_reply_t> extents(
        xcb_shape_query_extents_reply(conn, xcb_shape_query_extents(conn, idOf(window)), nullptr), &std::free);
    // This must be asked first: for an unshaped window the server would still answer the next
    // request with one rectangle, the whole window.
    if (!extents || !extents->bounding_shaped)
        return std::nullopt;
    const Reply<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(conn, xcb_shape_get_rectangles(conn, idOf(window), XCB_SHAPE_SK_BOUNDING), nullptr),
        &std::free);
    QRegion region;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        region += QRect(rectangles[i].x, rectangles[i].y, rectangles[i].width, rectangles[i].height);
    return region;
}

// A floating window holding the today panel's card, rounded at radius 22.
struct Card {
    // The window is declared first because the card below is made as its child, and the window
    // deletes it.
    FloatingPanel window{QSizeF(360, 240), false};
    PanelCard* card = new PanelCard(&window);

    Card()
    {
        card->setColors(Qt::white, Qt::gray);
        card->setGeometry(window.rect());
    }

    void show()
    {
        window.show();
        QCoreApplication::processEvents();
    }
};

TEST(FloatingWindow, EveryShowingKeepsItOutOfTheTaskBarAndThePager)
{
    Card panel;
    panel.show();
    EXPECT_TRUE(holds(panel.window, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(holds(panel.window, "_NET_WM_STATE_SKIP_PAGER"));

    // A window manager drops the state of a window it stops showing; the next showing gives it again.
    panel.window.hide();
    xcb_connection_t* conn = X11::connection();
    // Hiding keeps the native window and its id. With the property removed, the checks below can
    // pass only if the second showing sets both atoms anew.
    xcb_delete_property(conn, idOf(panel.window), X11::atom(conn, "_NET_WM_STATE"));
    xcb_flush(conn);
    panel.show();
    EXPECT_TRUE(holds(panel.window, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(holds(panel.window, "_NET_WM_STATE_SKIP_PAGER"));
}

TEST(FloatingWindow, WithoutACompositorTheWindowIsCutToItsRoundedCardAtEverySize)
{
    // With a compositor running the window would stay whole and have no shape to test.
    ASSERT_FALSE(X11::compositorRuns());
    Card panel;
    panel.show();
    std::optional<QRegion> shape = boundingShape(panel.window);
    ASSERT_TRUE(shape);
    // The last pixel of 360 × 240 is (359, 239). For a round corner of radius 22 the centre is
    // (22, 22), and (4, 4) lies 18·√2, about 25.5, away from it: outside.
    for (const QPoint corner : {QPoint(0, 0), QPoint(359, 0), QPoint(0, 239), QPoint(359, 239), QPoint(4, 4)})
        EXPECT_FALSE(shape->contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint inside : {QPoint(180, 120), QPoint(0, 120), QPoint(359, 120), QPoint(180, 0), QPoint(180, 239)})
        EXPECT_TRUE(shape->contains(inside)) << inside.x() << "," << inside.y();

    // No layout ties the card to the window, so it is resized by hand. Point (359, 239) was a cut
    // corner at the old height and now lies on a straight side, which shows that the old shape was
    // replaced and not merely added to at the bottom.
    panel.window.resize(360, 400);
    panel.card->setGeometry(panel.window.rect());
    QCoreApplication::processEvents();
    shape = boundingShape(panel.window);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->contains(QPoint(359, 399)));
    EXPECT_TRUE(shape->contains(QPoint(180, 399)));
    EXPECT_TRUE(shape->contains(QPoint(359, 239)));
}

TEST(FloatingWindow, WithoutACompositorAPixelTheCardOnlyPartlyCoversIsCutAway)
{
    // The X server would show such a pixel darkened: its colour is kept multiplied by its opacity.
    Card panel;
    // An edge colour of alpha 40 leaves the outermost pixels partly covered, so column 0 and row 0
    // go while column 1 and row 1 stay. With the opaque gray edge of the test above, column 0 is
    // kept.
    panel.card->setColors(Qt::white, QColor(0, 0, 0, 40));
    panel.show();
    const std::optional<QRegion> shape = boundingShape(panel.window);
    ASSERT_TRUE(shape);
    EXPECT_FALSE(shape->contains(QPoint(0, 120)));
    EXPECT_TRUE(shape->contains(QPoint(1, 120)));
    EXPECT_FALSE(shape->contains(QPoint(180, 0)));
    EXPECT_TRUE(shape->contains(QPoint(180, 1)));
}

TEST(FloatingWindow, WithoutACompositorAPopoverIsCutToItsCardAndArrow)
{
    auto* content = new QWidget;
    content->setFixedSize(200, 100);
    QPointer<Popover> popover = new Popover(content, Popover::Edge::leading, Palette::day);
    popover->showAt(QRect(600, 300, 40, 20));
    QCoreApplication::processEvents();
    // The arrow adds to the width alone. Columns from x = 200 on are its strip, and it sticks out
    // around half the height, y = 50.
    ASSERT_EQ(popover->size(), QSize(200 + Popover::arrow, 100));
    const std::optional<QRegion> shape = boundingShape(*popover);
    ASSERT_TRUE(shape);
    // Beside the arrow, level with the card's top and bottom, nothing is drawn.
    EXPECT_FALSE(shape->contains(QPoint(205, 10)));
    EXPECT_FALSE(shape->contains(QPoint(205, 90)));
    EXPECT_TRUE(shape->contains(QPoint(205, 50)));
    EXPECT_TRUE(shape->contains(QPoint(100, 50)));
    popover->close();
}

TEST(FloatingWindow, ACompositorThatStartsMakesTheWindowWholeAndOneThatStopsCutsItAgain)
{
    ASSERT_FALSE(X11::compositorRuns());
    Card panel;
    panel.show();
    ASSERT_TRUE(boundingShape(panel.window));

    // If an assertion below returns early, QProcess's destructor kills the compositor, so it does
    // not run on into other tests.
    QProcess compositor;
    compositor.start(QStringLiteral("xcompmgr"), {});
    ASSERT_TRUE(compositor.waitForStarted());
    // A started process is not yet a compositor at work, so the test polls for that, and then for
    // the window's reaction, which comes later still.
    ASSERT_TRUE(waitFor(&X11::compositorRuns));
    EXPECT_TRUE(waitFor([&] { return !boundingShape(panel.window); }));
    // A window first shown under the compositor starts whole, yet it too must be cut once the
    // compositor is gone.
    Card later;
    later.show();
    EXPECT_FALSE(boundingShape(later.window));

    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished());
    EXPECT_TRUE(waitFor([&] { return boundingShape(panel.window).has_value(); }));
    EXPECT_TRUE(waitFor([&] { return boundingShape(later.window).has_value(); }));
}

} // namespace

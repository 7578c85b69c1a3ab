#include "platform/x11/x11_connection.h"
#include "shell/kelvoy_main.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// The title the window gives the desktop.
QString desktopTitle(const QWidget& window)
{
    xcb_connection_t* conn = X11::connection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, xcb_window_t(window.winId()), X11::atom(conn, "_NET_WM_NAME"),
                                                      X11::atom(conn, "UTF8_STRING"), 0, 256), nullptr),
        &std::free);
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// The sizes of the icons the window gives the desktop, each as its width.
QList<int> desktopIconWidths(const QWidget& window)
{
    xcb_connection_t* conn = X11::connection();
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, xcb_window_t(window.winId()), X11::atom(conn, "_NET_WM_ICON"),
                                                      XCB_ATOM_CARDINAL, 0, 1 << 20), nullptr),
        &std::free);
    QList<int> widths;
    if (!reply || reply->format != 32)
        return widths;
    // Each icon: its width, its height, then that many pixels.
    const auto* words = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int at = 0; at + 2 <= count; at += 2 + int(words[at] * words[at + 1]))
        widths.append(int(words[at]));
    return widths;
}

TEST(DialogTitle, AMessageWithoutATitleOfItsOwnIsTitledKelvoy)
{
    KelvoyMain::nameWindows();
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("A new version is out."));
    box.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktopTitle(box), QStringLiteral("Kelvoy"));
    box.close();
}

// Task bars and window switchers show Kelvoy's mark for its windows rather than a blank one.
TEST(DialogTitle, KelvoysWindowsCarryItsMarkAsTheirIcon)
{
    KelvoyMain::nameWindows();
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("A new version is out."));
    box.show();
    QCoreApplication::processEvents();
    const QList<int> widths = desktopIconWidths(box);
    EXPECT_TRUE(widths.contains(16) && widths.contains(64)) << widths.size() << " icons";
    box.close();
}

} // namespace

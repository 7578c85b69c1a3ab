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

TEST(DialogTitle, AMessageWithoutATitleOfItsOwnIsTitledKelvoy)
{
    KelvoyMain::nameWindows();
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("A new version is out."));
    box.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktopTitle(box), QStringLiteral("Kelvoy"));
    box.close();
}

} // namespace

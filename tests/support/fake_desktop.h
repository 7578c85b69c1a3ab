#pragma once

#include "platform/desktop/desktop_opener.h"

#include <QList>
#include <QUrl>

// Stands in for the desktop while it lives: every link and folder Kelvoy would open is kept
// here instead, in order.
struct FakeDesktop final : DesktopOpener::Hand {
    QList<QUrl> opened;

    FakeDesktop() { DesktopOpener::install(this); }
    ~FakeDesktop() override { DesktopOpener::install(nullptr); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    void open(const QUrl& url) override { opened.append(url); }
};

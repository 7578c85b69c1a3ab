#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

// Follows whether a compositing manager runs on the first screen. With one, a see-through window
// shows what lies under its clear pixels; without one, the X server draws them black.
class Compositor final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The process's one watcher, made with the application and gone with it. It hears through
    // XFixes when a compositor starts or stops.
    static Compositor& shared();

    // As the last news from the X server had it.
    [[nodiscard]] bool running() const { return running_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void changed(bool running);

private:
    explicit Compositor(QObject* parent);

    xcb_atom_t selection_ = XCB_NONE;
    quint8 firstEvent_ = 0;
    bool running_ = false;
};

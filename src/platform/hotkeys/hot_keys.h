#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// The program's global hot keys: control+alt with a key, whichever program is in front. On X11
// each is a key grab on the root window (with the CapsLock and NumLock variants, which the
// server treats as different modifiers); elsewhere there are none. Actions always run on a later
// turn of the GUI thread's event loop, never inside the event filter.
class HotKeys final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static HotKeys& shared();

    enum class Outcome {
        registered,
        inUse,         // another program holds the key
        unsupported,   // the display is not an X11 one, or has no such key
    };

    // Grabs control+alt+`key` (a letter or Qt::Key_Space) and runs `action` on each press,
    // replacing an earlier action under the same identifier.
    Outcome registerKey(quint32 identifier, int key, std::function<void()> action);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        quint32 identifier = 0;
        quint8 keycode = 0;
    };

    HotKeys() = default;
    void installIfNeeded();

    // One entry per registration, in order; empty where the grab was refused.
    QList<std::optional<Grab>> refs_;
    QHash<quint32, std::function<void()>> actions_;
    bool installed_ = false;
};

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <functional>

// Reports each press of Escape, whichever program has the keyboard, while it lives: a surface
// that never takes the keyboard closes on Escape as one that has it does. It listens for
// XInput2's raw key presses on the root window, which take the key from no program; without
// XInput2 (or X11) it reports nothing.
class EscapePress final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit EscapePress(std::function<void()> pressed, QObject* parent = nullptr);
    ~EscapePress() override;

    [[nodiscard]] bool listens() const { return keycode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> pressed_;
    quint8 keycode_ = 0;
};

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <functional>

// Reports a left or right button press anywhere on the desktop while the pointer lies outside
// Kelvoy's own windows. It listens for XInput2's raw presses on the root window, which arrive
// even for a tap-to-click whose press and release come together; only without XInput2 does it
// sample the pointer's buttons instead. Listening ends with the object.
class OutsideClick final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit OutsideClick(std::function<void()> pressed, QObject* parent = nullptr);
    ~OutsideClick() override;

    [[nodiscard]] bool listensRaw() const { return opcode_ != 0; }
    // Whether a point on the screen lies in none of Kelvoy's visible windows.
    [[nodiscard]] static bool outsideOwnWindows(QPoint global);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void poll();
    void press();

    std::function<void()> pressed_;
    quint8 opcode_ = 0;
    QTimer poll_;
    bool wasDown_ = false;
};

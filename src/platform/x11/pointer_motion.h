#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>

#include <functional>

// Tells when the pointer may have moved anywhere on the desktop, over other programs too. It
// listens for XInput2's raw motion on the root window, so a pointer at rest costs nothing; a burst
// of motion is reported at most once a frame. Only without XInput2 does it sample the pointer
// instead, then reporting every sample. Listening ends with the object.
class PointerMotion final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PointerMotion(std::function<void()> moved, QObject* parent = nullptr);
    ~PointerMotion() override;

    [[nodiscard]] bool listensRaw() const { return opcode_ != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> moved_;
    quint8 opcode_ = 0;
    // Raw motion: the report due once the frame is over. Without it: the sampling.
    QTimer timer_;
};

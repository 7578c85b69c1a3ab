/*
 * Turns pointer motion into calls of the moved callback, by raw events or by plain sampling. The
 * constructor picks the mode once from the opcode, and the destructor undoes the registration only
 * in raw mode.
 */
#include "platform/x11/pointer_motion.h"

#include "platform/x11/raw_events.h"

#include <QCoreApplication>

#include <xcb/xinput.h>

namespace {

// Often enough for a card to answer the pointer without a visible lag.
constexpr int frameMs = 16;
constexpr int pollMs = 30;

} // namespace

PointerMotion::PointerMotion(std::function<void()> moved, QObject* parent)
    : QObject(parent)
    , moved_(std::move(moved))
    , opcode_(RawEvents::opcode())
{
    connect(&timer_, &QTimer::timeout, this, [this] { moved_(); });
    if (!listensRaw()) {
        timer_.start(pollMs);
        return;
    }
    timer_.setSingleShot(true);
    timer_.setInterval(frameMs);
    RawEvents::want(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PointerMotion::~PointerMotion()
{
    if (!listensRaw())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    RawEvents::drop(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
}

bool PointerMotion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // A running timer isn't restarted, so events at 0, 5 and 12 ms give one report at about 16 ms,
    // and unbroken motion can't keep putting it off.
    if (RawEvents::is(eventType, message, XCB_INPUT_RAW_MOTION) && !timer_.isActive())
        timer_.start();
    // False passes the event on to Qt and the other filters.
    return false;
}

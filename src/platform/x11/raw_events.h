#pragma once

#include <QByteArray>
#include <QtGlobal>

// The XInput2 raw events Kelvoy listens for on the root window. The server keeps one event mask
// per window and device for the whole connection, so every listener goes through here: a kind of
// event stays selected while anyone still wants it.
namespace RawEvents {

// The extension's opcode, or 0 without XInput 2 (or without X11).
quint8 opcode();
// Selects the events of `mask` (XCB_INPUT_XI_EVENT_MASK_RAW_…) for one more listener.
void want(quint32 mask);
// The listener no longer wants them.
void drop(quint32 mask);
// Whether a native event is an XInput2 event of the kind `type` (XCB_INPUT_RAW_…).
bool is(const QByteArray& eventType, const void* message, quint16 type);

} // namespace RawEvents

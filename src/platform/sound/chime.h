#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The island's chime, "Glass": a short glassy ring of Kelvoy's own, made once into a private
// file and played by the desktop's sound player (PipeWire's, PulseAudio's or ALSA's, whichever
// is installed). Without a player the chime is skipped: it is a courtesy, not an alert.
namespace Chime {

// The ring as a 16-bit mono WAV file.
QByteArray glass();
// The command that plays a file: the first player found on the PATH, with its fixed arguments
// before the file; none when no player is installed.
std::optional<QStringList> player();
// Plays the ring without waiting for it; false when it was skipped.
bool play();

} // namespace Chime

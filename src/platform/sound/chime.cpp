/*
 * Synthesises a short ring as a WAV in memory, keeps it on disk and hands it to a command-line
 * player. A play first looks for a player, so nothing is synthesised or written when there is
 * none. The samples come from constants alone, so each build gives the same bytes and can be
 * compared with the stored file.
 */
#include "platform/sound/chime.h"

#include "base/folders.h"
#include "base/private_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>

#include <cmath>
#include <numbers>

namespace {

constexpr int sampleRate = 22050;
constexpr double seconds = 0.7;
// A struck glass: a bright fundamental with two inharmonic overtones, each dying away faster
// than the one below it, after an attack short enough to sound struck yet not click.
constexpr double fundamental = 1318.5;
struct Partial {
    double ratio;
    double level;
    double decay;
};
// The highest partial is 5.40 × 1318.5, about 7120 Hz, below the 11025 Hz limit of this sample
// rate; a ratio above about 8.3 would alias.
constexpr Partial partials[] = { { 1.0, 0.55, 0.22 }, { 2.76, 0.22, 0.12 }, { 5.40, 0.08, 0.06 } };
constexpr double attack = 0.004;
// The tail is still faintly ringing at the end: a short fade keeps the cut from clicking.
constexpr double release = 0.05;

void append16(QByteArray& out, quint16 value)
{
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void append32(QByteArray& out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

QByteArray samples()
{
    const int count = int(sampleRate * seconds);
    QByteArray out;
    out.reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        double value = 0;
        for (const Partial& p : partials)
            value += p.level * std::exp(-t / p.decay) * std::sin(2 * std::numbers::pi * fundamental * p.ratio * t);
        // The smallest factor wins: 0.5 at 2 ms into the attack, 1 in the middle, 0.5 again at
        // 0.675 s. The levels add up to 0.85, so the clamp below acts only if they are raised.
        value *= std::min({ 1.0, t / attack, (seconds - t) / release });
        append16(out, quint16(qint16(std::lround(std::clamp(value, -1.0, 1.0) * 32767))));
    }
    return out;
}

QString soundPath()
{
    return QDir(Folders::appSupport()).filePath(QStringLiteral("glass.wav"));
}

} // namespace

QByteArray Chime::glass()
{
    const QByteArray data = samples();
    QByteArray wav("RIFF");
    // RIFF counts what follows its first 8 bytes: the 44-byte header less 8, plus the samples.
    append32(wav, quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    append32(wav, 16);
    append16(wav, 1); // PCM
    append16(wav, 1); // mono
    append32(wav, sampleRate);
    // Bytes per second, then below it bytes per frame and bits per sample; these must change
    // together with the sample format.
    append32(wav, sampleRate * 2);
    append16(wav, 2);
    append16(wav, 16);
    wav.append("data");
    append32(wav, quint32(data.size()));
    return wav + data;
}

std::optional<QStringList> Chime::player()
{
    const QList<QStringList> players { { QStringLiteral("pw-play") },
                                       { QStringLiteral("paplay") },
                                       { QStringLiteral("aplay"), QStringLiteral("-q") } };
    for (const QStringList& command : players) {
        const QString found = QStandardPaths::findExecutable(command.first());
        if (!found.isEmpty())
            return QStringList { found } + command.mid(1);
    }
    return std::nullopt;
}

bool Chime::play()
{
    const std::optional<QStringList> command = player();
    if (!command)
        return false;
    const QString path = soundPath();
    const QByteArray sound = glass();
    // The file is written only when it is missing or differs, so a changed ring replaces an older
    // one.
    if (PrivateFiles::read(path) != sound && !PrivateFiles::write(path, sound))
        return false;
    // True means the player started, not that it played to the end.
    return QProcess::startDetached(command->first(), command->mid(1) << path);
}

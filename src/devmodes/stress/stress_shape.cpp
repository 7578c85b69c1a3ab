#include "devmodes/stress/stress.h"

namespace Stress {

namespace {

// FNV-1a over the UTF-16 code units: unseeded and the same on every machine, unlike the
// toolkit's string hash, so the pictures match from run to run.
quint64 fixedHash(const QString& text)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

CalendarShape shape(const CalEvent& event)
{
    const QList<CalendarShape>& shapes = CalendarShape::menuOrder();
    return shapes.at(qsizetype(fixedHash(event.calendarID) % quint64(shapes.size())));
}

const QStringList& phrases()
{
    static const QStringList texts{
        QString(),
        QStringLiteral("a"),
        QStringLiteral("lunch with ava fri 1pm at tartine"),
        QStringLiteral("move gym tomorrow to 8"),
        QStringLiteral("push everything after 3 by 30 min"),
        QStringLiteral("cancel lunch"),
        QStringLiteral("rename daily sync to Standup"),
        QStringLiteral("make daily sync 45 min"),
        QStringLiteral("extend lunch by 15 min"),
        QStringLiteral("shorten x by 999 hours"),
        QStringLiteral("when is the 10k"),
        QStringLiteral("when did I last see nora"),
        QStringLiteral("find"),
        QStringLiteral("move  to"),
        QStringLiteral("12am"),
        QStringLiteral("noon tomorrow"),
        QStringLiteral("dinner at 25pm"),
        QStringLiteral("meeting 11:75"),
        QStringLiteral("call mom sun 0am"),
        QStringLiteral("push everything after 99 by 5 h"),
        QStringLiteral("déjeuner avec 😀 à 13h"),
        QStringLiteral("اجتماع غدا"),
        QStringLiteral("very long ").repeated(60),
        QStringLiteral("move everything to yesterday"),
        QStringLiteral("cancel cancel cancel"),
    };
    return texts;
}

} // namespace Stress

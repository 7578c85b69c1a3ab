/*
 * Puts a two-character mark before each id, so equal ids from different sources stay distinct, and
 * takes it off again.
 */
#include "core/source_id.h"

namespace {

QLatin1String prefix(CalEvent::Source source)
{
    return source == CalEvent::Source::google ? QLatin1String("g:") : QLatin1String("a:");
}

} // namespace

namespace SourceId {

QString make(CalEvent::Source source, const QString& own)
{
    return prefix(source) + own;
}

QString own(CalEvent::Source source, const QString& id)
{
    const QLatin1String front = prefix(source);
    // Removes one prefix at most, and only that of the given source.
    return id.startsWith(front) ? id.mid(front.size()) : id;
}

} // namespace SourceId

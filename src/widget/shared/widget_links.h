#pragma once

#include "widget/shared/widget_day.h"

#include <QString>

#include <optional>

// The "kelvoy" links the widget opens Kelvoy with. An event id keeps only ASCII letters and
// digits; every other byte of its UTF-8 form becomes %XX, so the link is a valid URL whatever
// the id holds.
namespace WidgetLinks {

QString encodedId(const QString& id);

QString join(const QString& id);
QString directions(const QString& id);
QString week(const QString& id);
// The bare week link: the tap outside any pill or row.
QString week();
// The pill's link for the focus's action: join for a call, directions for a leave.
QString forAction(const WidgetDay::Action& action, const QString& id);

} // namespace WidgetLinks

#pragma once

#include "base/date.h"
#include "core/kept_forms.h"
#include "widget/shared/widget_snapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>

// Decides when the widget snapshot file is written again: when what the widget shows changed,
// or when the last write is more than an hour old, so the widget's time and place stay fresh.
class WidgetWriter final {
public:
    // Whether the snapshot is to be written: not when it shows what the last one due showed and
    // that one was written an hour or less before this one's `written`. One that is due counts
    // as written from then on: a failed write is not retried until something changes or the
    // hour has passed.
    [[nodiscard]] bool due(const WidgetSnapshot& snapshot);
    // Whether a snapshot that shows what the last one due showed is due when written at
    // `written`: once the hour since that one has passed. Asked from any thread while the writer
    // works, it may read the time of an earlier due snapshot, which only says due more often.
    [[nodiscard]] bool dueAgain(Date written) const;
    // Writes the snapshot when it is due. Most items are as they were at the last write: each
    // keeps its encoded form while it stays equal, since encoding them anew costs more than
    // the rest of the write.
    void write(const WidgetSnapshot& snapshot);

private:
    // What decides whether the snapshot is written again: its items and its all-day titles
    // joined with "|", never the time written nor the place.
    struct Print {
        QList<WidgetSnapshot::Item> items;
        QString allDay;
        bool operator==(const Print&) const = default;
    };

    Print last_;
    std::atomic<Date> lastWritten_{Date::distantPast()};
    // The items as last written, and the encoded form of each.
    KeptForms<WidgetSnapshot::Item> forms_;
};

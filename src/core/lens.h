#pragma once

#include "core/calendar_shape.h"

#include <QObject>
#include <QStringList>

#include <optional>

// The shared calendar filter: the week window narrows to the calendars of one shape, with
// their names as the legend. Not stored; every launch starts unlocked.
class Lens final : public QObject {
    Q_OBJECT
public:
    explicit Lens(QObject* parent = nullptr) : QObject(parent) {}
    static Lens& shared();

    [[nodiscard]] std::optional<CalendarShape> locked() const { return locked_; }
    [[nodiscard]] const QStringList& lockedNames() const { return lockedNames_; }

    // Locks on the shape (with its calendars' names), or unlocks when it is already locked.
    void toggle(CalendarShape shape, const QStringList& names);

Q_SIGNALS:
    void lockedChanged();

private:
    std::optional<CalendarShape> locked_;
    QStringList lockedNames_;
};

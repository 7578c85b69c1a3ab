#pragma once

#include "panel/away_view.h"
#include "ui/once_later.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

class Store;

// The trip review's card over the live store: its clock, itinerary and calendar markers, the
// nights declined in this window, and the declining itself (a "declined" answer for each event
// of the night, then one refresh). It redraws whenever the store publishes a change.
class LiveAway final : public QWidget {
    Q_OBJECT
public:
    struct Fields {
        Away away{};
        std::function<void(const CalEvent&)> onOpen = [](const CalEvent&) {};
        std::function<void()> onDone = [] {};
        std::function<void()> onClose = [] {};
        qreal maxListHeight = 0;
        // Shows a failed decline: the message and its informative text, modally.
        std::function<void(const QString&, const QString&)> alert;
    };

    LiveAway(Store& store, Fields fields, QWidget* parent = nullptr);

    [[nodiscard]] const QSet<QString>& declined() const { return declined_; }
    [[nodiscard]] AwayView* view() const { return view_; }
    // Marks the night declined at once, then answers for each of its events.
    QCoro::Task<> decline(Away::Night night);

private:
    void redraw();

    Store& store_;
    Fields fields_;
    QSet<QString> declined_;
    QPointer<AwayView> view_;
    OnceLater redrawSoon_{this, [this] { redraw(); }};
};

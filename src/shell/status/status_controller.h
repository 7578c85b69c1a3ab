#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/sky.h"
#include "platform/statusitem/status_item_factory.h"

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class Itinerary;
class Rhythm;

// Kelvoy's place in the tray: the striped time-of-day logo with a short countdown beside it,
// and a coloured "Join" pill as a second item while a call is starting. A click on the logo
// calls `onClick` (the today panel), a click on the pill `onJoin` with the call. The logo's
// menu is there from the start, empty until the application menu fills it.
class StatusController final : public QObject {
    Q_OBJECT
public:
    // The countdown rule's answer: the text (maybe empty), whether it is bold, and the call
    // whose Join pill should show.
    struct Words {
        QString text;
        bool bold = false;
        std::optional<CalEvent> starting;
    };

    // What one redraw reads of the store, the travel estimator and the settings.
    struct State {
        Date now;
        QSet<QString> joined;
        const Rhythm* rhythm = nullptr;
        QList<CalEvent> today;
        QString menuWords;
        std::function<std::optional<Date>(const CalEvent&)> leaveBy;
        QString toolTip;
    };

    using MakeItem = std::function<std::unique_ptr<StatusItem>(const QString& id)>;

    StatusController(std::function<void()> onClick, std::function<void(const CalEvent&)> onJoin,
                     MakeItem makeItem = &StatusItemFactory::make, QObject* parent = nullptr);
    ~StatusController() override;

    // Redraws from the state: the logo and text only when the redraw key changed, the tooltip
    // and the Join pill every time.
    void update(const State& state);

    // The countdown rule. `words` is the "menuWords" setting: "hour" (countdowns near events
    // only), "always" (at any distance, with the event's short title) or "never" (no text);
    // anything else counts as "hour". Without a rhythm no event is background.
    static Words words(const QList<CalEvent>& today, Date now, const QString& words, const Rhythm* rhythm,
                       const QSet<QString>& joined, const std::function<std::optional<Date>(const CalEvent&)>& leaveBy);
    // The redraw key: stripe, text and boldness ("3|12m|false").
    static QString key(Date now, const Words& words);
    // The cleaned title, cut to 13 characters and "…" when longer than 14.
    static QString shortTitle(const CalEvent& event);
    // The tooltip: the day's headline sentence, closing the week on a Friday with more to come.
    static QString toolTip(Date now, const QList<CalEvent>& visible, const Rhythm& rhythm, const Itinerary* itinerary);
    // The 18 × 16 point logo and a text on a capsule of a phase's colour, at a pixel scale.
    static QImage logo(Date now, qreal scale);
    static QImage pill(const QString& text, const Sky::Phase& color, qreal scale);
    // The pill for a tray that squeezes every image into a small square: an 18 point disc of
    // the phase's colour with a video camera, which still reads at 22 pixels where the word
    // would not.
    static QImage joinMark(const Sky::Phase& color, qreal scale);

    [[nodiscard]] StatusItem& item() const { return *item_; }
    [[nodiscard]] QMenu& menu() const { return *menu_; }
    [[nodiscard]] StatusItem* joinItem() const { return joinItem_.get(); }
    [[nodiscard]] const std::optional<CalEvent>& joinEvent() const { return joinEvent_; }
    [[nodiscard]] const QString& lastKey() const { return lastKey_; }
    // Whether a tray host shows the item; where it sits (none until known).
    [[nodiscard]] bool isShowing() const { return item_->isShowing(); }
    [[nodiscard]] std::optional<QRect> buttonFrame() const { return item_->buttonFrame(); }

private:
    void updateJoin(const std::optional<CalEvent>& starting);
    void joinClicked();

    MakeItem makeItem_;
    // Made before the item, which shows it, and gone after it.
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<StatusItem> item_;
    std::unique_ptr<StatusItem> joinItem_;
    std::optional<CalEvent> joinEvent_;
    std::function<void()> onClick_;
    std::function<void(const CalEvent&)> onJoin_;
    QString lastKey_;
};

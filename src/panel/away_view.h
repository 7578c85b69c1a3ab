#pragma once

#include "core/calendar_shape.h"
#include "core/palette.h"
#include "reading/away.h"
#include "reading/itinerary.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QVBoxLayout;

// The trip review's card: what the trip is ("Leaving tomorrow", its places, dates and time
// difference), the meetings that fall at night there with a button to decline each group, the
// events back home during the trip, and "Done". It holds no state: every click goes to a
// callback, and the nights declined so far come in with the fields.
class AwayView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cardWidth = 560;
    static constexpr int inset = 32;
    static constexpr int rowHeight = 36;

    struct Fields {
        Away away{};
        Date now{};
        Itinerary itinerary{};
        std::function<CalendarShape(const CalEvent&)> shape = [](const CalEvent&) { return CalendarShape(); };
        std::function<void(const Away::Night&)> onDecline = [](const Away::Night&) {};
        std::function<void(const CalEvent&)> onOpen = [](const CalEvent&) {};
        std::function<void(const CalEvent&)> onOpenElsewhere = [](const CalEvent&) {};
        std::function<void()> onDone = [] {};
        std::function<void()> onClose = [] {};
        QSet<QString> declined{};
        qreal maxListHeight = 0;
    };

    // What a night row ends with.
    enum class NightEnd { declined, mine, answerElsewhere, decline };

    explicit AwayView(Fields fields, QWidget* parent = nullptr);

    // "Leaving tomorrow", "Leaving Friday", "Leaving Oct 3", "Away now" or "Earlier trip".
    [[nodiscard]] static QString leaving(const Away& away, Date now);
    // "March 5 to 9 · 8 hours ahead": the trip's dates and, where the first day's place is
    // known, its time difference.
    [[nodiscard]] static QString dates(const Away& away, const Itinerary& itinerary);
    // "Between 11:00 PM and 7:00 AM there".
    [[nodiscard]] static QString nightsTitle(Date now);
    // The text in place of the lists when there are none.
    [[nodiscard]] static QString emptyText(const Away& away, Date now);
    // How high the lists would stand, shown in full.
    [[nodiscard]] static qreal listEstimate(const Away& away);
    [[nodiscard]] static NightEnd nightEnd(const Away::Night& night, const QSet<QString>& declined);
    // "Decline" for one event, "Decline all 4" for more.
    [[nodiscard]] static QString declineLabel(const Away::Night& night);
    // Whether some night still offers its decline button, so the note about replies shows.
    [[nodiscard]] static bool offersDecline(const Away& away, const QSet<QString>& declined);
    // A home row's texts: "Tue 10, 9:00 AM", "Standup (3 times)", and what a screen reader says.
    [[nodiscard]] static QString homeWhen(const Away::Home& group);
    [[nodiscard]] static QString homeTitle(const Away::Home& group);
    [[nodiscard]] static QString homeSpoken(const Away::Home& group);

    // Whether the lists sit in a scrolling frame of the largest height allowed.
    [[nodiscard]] bool scrolls() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addHeading(QVBoxLayout& column);
    [[nodiscard]] QWidget* lists();
    [[nodiscard]] QWidget* sectionTitle(const QString& text, QWidget* parent) const;
    [[nodiscard]] QWidget* nightRow(const Away::Night& night, QWidget* parent);
    [[nodiscard]] QWidget* homeRow(const Away::Home& group, QWidget* parent);
    [[nodiscard]] QWidget* footer();
    [[nodiscard]] QColor titleColor(const CalEvent& event) const;

    Fields fields_;
    Palette pal_;
};

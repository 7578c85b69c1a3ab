#pragma once

#include "base/date.h"
#include "reading/alerts.h"
#include "shell/island/island_measures.h"
#include "ui/painted_layer.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class Defaults;
class GlyphButton;
class IslandAside;
struct IslandMorph;
class PillButton;
class QPainter;

// The heads-up island for one alert: a black card whose top takes the shape of the screen's
// camera housing, a countdown strip across its top (the words on the left wing, the action and
// remove buttons on the right, the housing between), and below it the logo mark, the title
// and one line of detail. When the pointer comes near, the card steps aside into the strip
// (IslandAside, IslandMorph).
class IslandView final : public QWidget {
    Q_OBJECT
public:
    struct TravelWords {
        QString words;
        int minutes = 0;
        bool operator==(const TravelWords&) const = default;
    };

    // Where everything sits, in the view's coordinates.
    struct Layout {
        QSizeF card;  // the card's size, side and bottom padding included
        QSizeF view;  // the card and the strip stacked, top-centred
        QRectF strip; // the countdown strip
        QRectF act;   // empty without an action button
        QRectF remove;
        QString title;    // cut to one line
        QString subtitle; // cut to one line; empty when not shown
    };

    IslandView(Moment moment, Date now, std::optional<int> driveMinutes, qreal notchInset, qreal notchWidth,
               IslandAside* aside, std::function<void()> go, std::function<void()> later, QWidget* parent = nullptr);

    // The words count down from this moment.
    void setNow(Date now);
    // The travel estimator's minutes for the event, used when the plan knows no route.
    void setEstimate(std::optional<int> minutes);

    [[nodiscard]] const Moment& moment() const { return moment_; }
    [[nodiscard]] const IslandMeasures& measures() const { return measures_; }
    [[nodiscard]] const Layout& layout() const { return layout_; }
    [[nodiscard]] PillButton* actionButton() const { return action_; }
    [[nodiscard]] GlyphButton* removeButton() const { return remove_; }
    [[nodiscard]] QSize sizeHint() const override;

    // The countdown's wordings, longest first, and the first of them that fits the left wing.
    static QStringList stripCandidates(const Moment& moment, Date now);
    static QString stripWords(const Moment& moment, Date now);
    // The travel time to the event: the plan's known route, else a fixed or estimated time
    // with the user's travel mode; none without any.
    static std::optional<TravelWords> travel(const Moment& moment, std::optional<int> driveMinutes,
                                             std::optional<int> estimateMinutes, const Defaults& defaults);
    // The detail line's pieces joined by " · "; empty when there are none.
    static QString subtitle(const Moment& moment, Date now, const std::optional<TravelWords>& travel);
    // Whether a non-call moment offers directions: the event has a place the user is not at.
    static bool offersDirections(const Moment& moment);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    void placeButtons();
    // What the black outline of a paint depends on.
    struct OutlineKey {
        qreal progress = 0;
        bool reduceMotion = false;
        QSizeF card;
        QSizeF view;
        bool operator==(const OutlineKey&) const = default;
    };

    void paintBlack(QPainter& painter, const QPainterPath& shape, qreal hairline) const;
    void paintOutline(QPainter& painter, const IslandMorph& morph) const;
    void paintCard(QPainter& painter) const;
    void paintStrip(QPainter& painter) const;

    Moment moment_;
    Date now_;
    std::optional<int> driveMinutes_;
    std::optional<int> estimateMinutes_;
    IslandMeasures measures_;
    QPointer<IslandAside> aside_;
    PillButton* action_ = nullptr;
    GlyphButton* remove_ = nullptr;
    Layout layout_;
    QString words_;
    // The black outline, painted again only when it changes shape: the countdown's minutes
    // repaint the island without it.
    PaintedLayer<OutlineKey> outline_;
};

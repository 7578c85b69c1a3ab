#pragma once

#include "panel/panel_actions.h"
#include "platform/screen/screen_info.h"
#include "ui/floating_panel.h"
#include "ui/look_turn.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class EscapePress;
class OutsideClick;
class PagerModel;
class PanelCard;
class SlideHost;
class QVariantAnimation;
class Store;
class Travel;

// The card that drops from the tray item: a page host over the days from yesterday to 13 days
// ahead, opening on today at today's height, placed at the tray item's click point, and closed
// by a press outside Kelvoy's windows. Each opening builds it anew.
class TodayPanel final : public QObject {
    Q_OBJECT
public:
    static constexpr int width = 360;
    static constexpr int level = 101;
    static constexpr int firstPage = -1;
    static constexpr int lastPage = 13;

    // What the panel reads of the tray item: where it was clicked, whether it shows, and its
    // highlight while the panel is open.
    struct Tray {
        std::function<std::optional<QRect>()> buttonFrame = [] { return std::optional<QRect>(); };
        std::function<bool()> isShowing = [] { return false; };
        std::function<void(bool)> highlight = [](bool) {};
    };

    // Where the panel goes: its origin, and whether resizes keep its bottom (a tray at the
    // bottom of the screen) rather than its top.
    struct Place {
        QPointF origin;
        bool keepsBottom = false;
        bool operator==(const Place&) const = default;
    };

    TodayPanel(Store& store, Travel& travel, Tray tray, std::function<PanelActions()> actions,
               bool refreshOnOpen = true, QObject* parent = nullptr);
    ~TodayPanel() override;

    void showPanel();
    // Paints today's page once, unseen, so the first opening finds the fonts, glyphs and
    // formats it needs already loaded. For an idle moment after the calendars are first read.
    void warm();
    // Warms on the turn after the store's first read, with or without events: an empty
    // calendar's first opening is as quick as a full one's.
    void warmAfterFirstRead();
    void hidePanel();
    [[nodiscard]] bool isShown() const { return panel_ != nullptr; }
    // Resizes keeping the anchored edge; at once for no time, else over `seconds` on `curve`.
    void setPanelHeight(qreal height, double seconds, const std::optional<QEasingCurve>& curve);
    // Paints the card for the current look, and its pages when the look changed while it shows.
    void styleCard();

    [[nodiscard]] FloatingPanel* panel() const { return panel_; }
    [[nodiscard]] SlideHost* card() const { return card_; }

    // The placing rule; none leaves the panel where it was made.
    [[nodiscard]] static std::optional<Place> place(const std::optional<QRect>& button, bool showing,
                                                    const QList<ScreenInfo>& screens,
                                                    const std::optional<ScreenInfo>& main, qreal height);

private:
    [[nodiscard]] QWidget* makePage(int k);
    void setFrameHeight(qreal height);

    Store& store_;
    Travel& travel_;
    Tray tray_;
    std::function<PanelActions()> actions_;
    bool refreshOnOpen_;
    QPointer<FloatingPanel> panel_;
    // Closed panels the event loop has yet to delete; they call back into this object until then.
    QList<QPointer<FloatingPanel>> closing_;
    SlideHost* card_ = nullptr;
    PanelCard* frame_ = nullptr;
    std::unique_ptr<PagerModel> pager_;
    std::unique_ptr<OutsideClick> outsideClick_;
    std::unique_ptr<EscapePress> escape_;
    PanelActions bound_;
    bool keepsBottom_ = false;
    QPointer<QVariantAnimation> resizing_;
    LookTurn look_;
};

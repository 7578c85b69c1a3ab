#pragma once

#include "panel/panel_actions.h"
#include "ui/once_later.h"

#include <QWidget>

#include <functional>

class PagerModel;
class Store;
class Travel;

// What the panel's page host shows on a page: today's page on page 0, another day's list on
// any other. Redrawn whenever the store or the travel estimates change; while it is the
// pager's page it reports a change of its height.
class PanelPage final : public QWidget {
    Q_OBJECT
public:
    PanelPage(Store& store, Travel& travel, int page, PagerModel& model, PanelActions actions,
              std::function<void(qreal)> onHeight, QWidget* parent = nullptr);

    // The page's height before it is drawn, by the rules the page frames itself with.
    [[nodiscard]] static qreal pageHeight(const Store& store, int page);
    [[nodiscard]] QWidget* content() const { return content_; }
    // Draws the page again soon, for a look that changed.
    void restyle() { redrawSoon_.ask(); }

private:
    void redraw();
    [[nodiscard]] QWidget* build(qreal& height);

    Store& store_;
    int page_;
    PagerModel& model_;
    PanelActions actions_;
    std::function<void(qreal)> onHeight_;
    QWidget* content_ = nullptr;
    qreal height_ = -1;
    OnceLater redrawSoon_{this, [this] { redraw(); }};
};

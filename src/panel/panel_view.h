#pragma once

#include "panel/panel_actions.h"
#include "reading/day_model.h"
#include "reading/horizon.h"

#include <QWidget>

#include <functional>
#include <optional>

class PanelHeader;
class PanelFooter;
class Store;

// Page 0 of the today panel: the header on today, the store's notices, today's timeline and
// the footer with the free-time sentence; a prompt to connect a calendar when none is. Its
// height is known before it is drawn, for the window and the page host to size themselves.
class PanelView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageWidth = 360;
    static constexpr int unconnectedHeight = 300;

    struct Fields {
        DayModel day;
        PanelActions actions;
        bool chrome = true;
        std::function<void()> onNextDay = [] {};
        std::function<void()> onPrevDay = [] {};
        std::optional<Horizon> layout;
    };

    PanelView(Fields fields, Store& store, QWidget* parent = nullptr);

    [[nodiscard]] static int pageHeight(const DayModel& day, const std::optional<Horizon>& layout);
    // The footer's sentence about the free time left today.
    [[nodiscard]] static QString freeLine(const DayModel& day);
    [[nodiscard]] PanelHeader* header() const { return header_; }
    [[nodiscard]] PanelFooter* footer() const { return footer_; }

private:
    QWidget* connectPrompt();

    Fields fields_;
    PanelHeader* header_;
    PanelFooter* footer_ = nullptr;
};

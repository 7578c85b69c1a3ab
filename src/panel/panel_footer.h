#pragma once

#include "core/palette.h"
#include "panel/panel_actions.h"

#include <QWidget>

#include <functional>
#include <optional>

class PlainButton;

// The foot of every panel page, 44 points high under a hairline: the status sentence (or a
// button back to today), then the buttons for a new event and for the week. The new-event
// button gives up its key hint first when the row is short of room; the status is cut last.
class PanelFooter final : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 44;

    PanelFooter(const QString& status, const Palette& pal, PanelActions actions,
                std::optional<std::function<void()>> today = std::nullopt, QWidget* parent = nullptr);

    // The status as shown at the current width; empty with the today button.
    [[nodiscard]] QString shownStatus() const { return shownStatus_; }
    [[nodiscard]] bool showsHint() const;
    [[nodiscard]] PlainButton* newEvent() const;
    [[nodiscard]] PlainButton* week() const { return week_; }
    [[nodiscard]] PlainButton* today() const { return today_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QString status_;
    Palette pal_;
    PanelActions actions_;
    QString shownStatus_;
    PlainButton* today_ = nullptr;
    PlainButton* withHint_;
    PlainButton* withoutHint_;
    PlainButton* week_;
};

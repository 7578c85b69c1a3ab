#pragma once

#include "core/palette.h"
#include "core/sky.h"
#include "reading/panel_notice.h"

#include <QWidget>

#include <functional>

class PlainButton;

// One notice over the today timeline, 360 by 52 points: its label in small capitals with its
// action and a dismiss cross, its text (and detail) below, a hairline at its foot.
class NoticeRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowWidth = 360;
    static constexpr int rowHeight = 52;

    struct Fields {
        PanelNotice notice;
        Palette pal;
        Sky::Phase phase;
        std::function<void()> onAct = [] {};
        std::function<void()> onDismiss = [] {};
    };

    explicit NoticeRow(Fields fields, QWidget* parent = nullptr);

    [[nodiscard]] PlainButton* actionButton() const { return action_; }
    [[nodiscard]] PlainButton* dismissButton() const { return dismiss_; }
    [[nodiscard]] QColor labelColor() const;
    // The second line as drawn in `width` points: the text gives way before the detail does.
    [[nodiscard]] QString line(qreal width) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal firstLineMiddle() const;

    Fields fields_;
    PlainButton* action_ = nullptr;
    PlainButton* dismiss_;
};

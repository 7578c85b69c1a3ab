#pragma once

#include "base/date.h"
#include "core/palette.h"

#include <QWidget>

#include <functional>

class PageArrow;
class DayRibbon;

// The top of every panel page, 64 points high: the day's weekday in serif and its date, the
// arrows to the day before and after with a short label between them, and the day's ribbon,
// marked at the moment only on a page that asks for the marker.
class PanelHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int standardHeight = 64;

    struct Fields {
        Date date;
        Date now;
        QString label;
        bool marker = false;
        Palette pal;
        bool canPrev = true;
        std::function<void()> onPrev = [] {};
        std::function<void()> onNext = [] {};
    };

    explicit PanelHeader(Fields fields, QWidget* parent = nullptr);

    [[nodiscard]] QString weekday() const { return weekday_; }
    [[nodiscard]] QString dateLine() const { return dateLine_; }
    [[nodiscard]] PageArrow* previous() const { return prev_; }
    [[nodiscard]] PageArrow* next() const { return next_; }
    [[nodiscard]] DayRibbon* ribbon() const { return ribbon_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal baseline() const;
    [[nodiscard]] qreal labelBox() const;

    Fields fields_;
    QString weekday_;
    QString dateLine_;
    PageArrow* prev_;
    PageArrow* next_;
    DayRibbon* ribbon_;
};

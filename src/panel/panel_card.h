#pragma once

#include <QColor>
#include <QWidget>

// The today panel's card: a rounded rectangle of radius 22 in the look's paper with a
// one-point border, under whatever it holds.
class PanelCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal radius = 22;

    using QWidget::QWidget;

    void setColors(QColor background, QColor border);
    [[nodiscard]] QColor background() const { return background_; }
    [[nodiscard]] QColor border() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_ = Qt::white;
    QColor border_ = Qt::transparent;
};

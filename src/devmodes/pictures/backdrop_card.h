#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

// A view laid out inside margins on a plain colour, its corners rounded off, for the pictures
// that capture a live window rather than paint a view: the window decides the view's height.
class BackdropCard final : public QWidget {
public:
    BackdropCard(QWidget* view, QMargins margins, const QColor& ground, qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* view_;
    QColor ground_;
    qreal radius_;
};

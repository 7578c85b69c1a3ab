#include "ui/fade.h"

#include "platform/motion/reduce_motion.h"
#include "ui/blend.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

const char* const snapshotName = "fadingSnapshot";

// Runs a blend that sets the widget's opacity from `from` to `to`, owned by the widget.
Blend* fadeOpacity(QWidget* widget, double seconds, qreal from, qreal to)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto* blend = new Blend(Blend::easeOut(), widget);
    QObject::connect(blend, &Blend::stepped, effect, [blend, effect, from, to] { effect->setOpacity(blend->between(from, to)); });
    QObject::connect(blend, &Blend::finished, widget, [widget, to] {
        // A whole widget paints without the effect's offscreen pass.
        if (to >= 1)
            widget->setGraphicsEffect(nullptr);
    });
    blend->start(seconds);
    return blend;
}

// A picture of the view's earlier look, laid over it and fading out.
class Snapshot final : public QWidget {
public:
    Snapshot(QWidget* view, double seconds)
        : QWidget(view)
        , picture_(view->grab())
        , blend_(new Blend(Blend::easeOut(), this))
    {
        setObjectName(QLatin1String(snapshotName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(view->rect());
        connect(blend_, &Blend::stepped, this, qOverload<>(&QWidget::update));
        connect(blend_, &Blend::finished, this, &QObject::deleteLater);
        show();
        raise();
        blend_->start(seconds);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(1 - blend_->progress());
        painter.drawPixmap(0, 0, picture_);
    }

private:
    QPixmap picture_;
    Blend* blend_;
};

} // namespace

void Fade::in(QWidget* widget, double seconds)
{
    widget->show();
    fadeOpacity(widget, seconds, 0, 1);
}

void Fade::out(QWidget* widget, double seconds)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    Blend* blend = fadeOpacity(widget, seconds, 1, 0);
    QObject::connect(blend, &Blend::finished, widget, [widget] {
        widget->hide();
        widget->deleteLater();
    });
    if (!blend->running()) {
        widget->hide();
        widget->deleteLater();
    }
}

void Fade::fromCurrent(QWidget* view, double seconds)
{
    if (!view->isVisible() || ReduceMotion::current())
        return;
    // A fade under way is part of the look now: the new picture takes it in, then replaces it.
    QWidget* earlier = view->findChild<QWidget*>(QLatin1String(snapshotName), Qt::FindDirectChildrenOnly);
    new Snapshot(view, seconds);
    delete earlier;
}

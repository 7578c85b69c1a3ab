// The timeline's motion: each minute its elements glide to their new places.
#include "panel/today_column.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {

// A dynamic property lets any kind of widget carry a key without a common base class.
const char* const keyProperty = "timelineKey";

// Ease-out.
QEasingCurve glideCurve()
{
    // Both control points have a y between 0 and 1, so the progress never overshoots and can serve
    // as an opacity as it is.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

void animate(QObject* target, const QByteArray& property, const QVariant& from, const QVariant& to,
             const std::function<void()>& done = {})
{
    // The motion is a child of its target and goes with it if the target is deleted first;
    // otherwise it deletes itself on stopping. `done` is tied to the target in the same way.
    auto* motion = new QPropertyAnimation(target, property, target);
    motion->setDuration(TodayColumn::glideMs);
    motion->setEasingCurve(glideCurve());
    motion->setStartValue(from);
    motion->setEndValue(to);
    if (done)
        QObject::connect(motion, &QAbstractAnimation::finished, target, done);
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

// Fades an element between two opacities, dropping the effect (or the element) at the end.
void fade(QWidget& element, qreal from, qreal to, bool removeAfter)
{
    // Window opacity works for top-level windows only, so a child widget needs an effect to fade.
    auto* effect = new QGraphicsOpacityEffect(&element);
    effect->setOpacity(from);
    element.setGraphicsEffect(effect);
    QWidget* target = &element;
    animate(effect, "opacity", from, to, [target, removeAfter] {
        if (removeAfter)
            target->deleteLater();
        else
            target->setGraphicsEffect(nullptr);
    });
}

} // namespace

void TodayColumn::keep(QWidget& element, const QString& key)
{
    element.setProperty(keyProperty, key);
}

QHash<QString, QWidget*> TodayColumn::keyed() const
{
    QHash<QString, QWidget*> elements;
    // Only direct children are elements. Those without a key, such as the fading pictures made in
    // `glideFrom`, are skipped, and when two share a key the later one found replaces the other.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString key = child->property(keyProperty).toString();
        if (!key.isEmpty())
            elements.insert(key, child);
    }
    return elements;
}

QHash<QString, qreal> TodayColumn::places() const
{
    QHash<QString, qreal> placed{{QStringLiteral("now"), layout_.nowY}};
    if (layout_.moreDone >= 1)
        placed.insert(QStringLiteral("earlier"), 2);
    if (layout_.routine)
        placed.insert(QStringLiteral("routine"), layout_.routine->y);
    if (layout_.gap)
        placed.insert(QStringLiteral("gap"), layout_.gap->y);
    const QHash<QString, QWidget*> elements = keyed();
    // Widgets report where they stand right now, in whole pixels, while the painted elements above
    // report their layout's place.
    for (auto it = elements.begin(); it != elements.end(); ++it)
        placed.insert(it.key(), it.value()->y());
    return placed;
}

void TodayColumn::glideFrom(TodayColumn& before)
{
    // Columns for the same moment have nothing to glide, so `from_` and `progress_` stay as they
    // are.
    if (before.now() == now())
        return;
    QHash<QString, QWidget*> old = before.keyed();
    const QHash<QString, QWidget*> made = keyed();
    for (auto it = made.begin(); it != made.end(); ++it) {
        QWidget* element = it.value();
        // `take` removes each match, so `old` ends up holding only what is gone, and it gives null
        // for a new key. An element with an unchanged y needs neither branch. The old y is paired
        // with the new x, which keeps the motion vertical.
        if (QWidget* was = old.take(it.key()); was && was->y() != element->y())
            animate(element, "pos", QPoint(element->x(), was->y()), element->pos());
        else if (!was)
            fade(*element, 0, 1, false);
    }
    // What left the timeline fades where it stood, as a picture of itself.
    for (QWidget* gone : std::as_const(old)) {
        auto* ghost = new QLabel(this);
        // The widget itself belongs to the other column, so its looks are copied now and the
        // picture outlives it.
        ghost->setPixmap(gone->grab());
        ghost->setGeometry(gone->geometry());
        ghost->show();
        fade(*ghost, 1, 0, true);
    }
    from_ = before.places();
    auto* motion = new QVariantAnimation(this);
    motion->setDuration(glideMs);
    motion->setEasingCurve(glideCurve());
    motion->setStartValue(0.0);
    motion->setEndValue(1.0);
    connect(motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        update();
    });
    // Set before the start, so that the first paint shows the old places.
    progress_ = 0;
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

qreal TodayColumn::glided(const QString& key, qreal y) const
{
    const auto was = from_.constFind(key);
    // From 100 to 80 at progress 0.25 gives 100 - 20 * 0.25 = 95. At progress 1 this is the final
    // y, so `from_` need not be cleared after a glide.
    return was == from_.constEnd() ? y : *was + (y - *was) * progress_;
}

qreal TodayColumn::shown(const QString& key) const
{
    // Full opacity without a glide or for an element that was there before; only a newcomer
    // follows the progress.
    return from_.isEmpty() || from_.contains(key) ? 1 : progress_;
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QAbstractAnimation;

// The state the island's window and its view share: how far the card has stepped aside
// (0 at rest, 1 aside), whether the pointer is over either button, and the frames the view
// measured, in the view's coordinates (origin top left, y down).
class IslandAside final : public QObject {
    Q_OBJECT
public:
    // With reduced motion, stepping aside is a 0.2 s fade instead of the spring.
    explicit IslandAside(bool reduceMotion = false, QObject* parent = nullptr);

    [[nodiscard]] qreal progress() const { return progress_; }
    [[nodiscard]] bool overRemove() const { return overRemove_; }
    [[nodiscard]] bool overAction() const { return overAction_; }
    [[nodiscard]] bool isAside() const { return isAside_; }
    [[nodiscard]] bool reduceMotion() const { return reduceMotion_; }

    // Written by the view, each followed by a call to `onMeasure`.
    QSizeF islandSize;
    QRectF remove;
    QRectF act;
    QRectF strip;
    std::function<void()> onMeasure;
    void measured();

    // Moves toward aside (1) or rest (0); nothing happens when already headed there.
    void set(bool aside, bool animated);
    // Sets the hover flags, announcing only a change.
    void setOver(bool remove, bool action);
    // Sets everything at once without animation, for pictures.
    void pose(qreal progress, bool overRemove, bool overAction);

Q_SIGNALS:
    void progressChanged(qreal progress);
    void overChanged();

private:
    void jump(qreal to);
    void setProgress(qreal progress);

    bool reduceMotion_;
    qreal progress_ = 0;
    bool overRemove_ = false;
    bool overAction_ = false;
    bool isAside_ = false;
    QPointer<QAbstractAnimation> running_;
};

#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

// The island panel's content: holds the island view at its fitting size and passes on every
// pointer move inside it.
class IslandHostingView final : public QWidget {
    Q_OBJECT
public:
    explicit IslandHostingView(QWidget* view, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* view() const { return view_; }
    // The size the view asks for.
    [[nodiscard]] QSize fittingSize() const;

    std::function<void()> onPointerMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* view_;
};

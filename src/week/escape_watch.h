#pragma once

#include <QObject>

#include <functional>

// Watches for Escape while a grid drag runs: every Escape press goes to the handler and to no
// other view, and no Escape shortcut fires. Outside a drag nothing is watched.
class EscapeWatch final : public QObject {
public:
    using QObject::QObject;
    ~EscapeWatch() override;

    void start(std::function<void()> handler);
    void stop();
    [[nodiscard]] bool watching() const { return static_cast<bool>(handler_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> handler_;
};

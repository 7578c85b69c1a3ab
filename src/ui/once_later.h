#pragma once

#include <QObject>

#include <functional>

// Runs a function once on a later turn of the event loop, however often it is asked for before
// then: a burst of published changes makes one redraw. Nothing runs once `owner` is gone.
class OnceLater final {
public:
    OnceLater(QObject* owner, std::function<void()> run);

    void ask();

private:
    QObject* owner_;
    std::function<void()> run_;
    bool pending_ = false;
};

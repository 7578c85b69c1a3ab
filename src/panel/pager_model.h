#pragma once

#include <QObject>

#include <functional>

// The today panel's pager, shared by its pages and the panel window: the page the host shows
// (0 is today), and the turns the window fills in once it has built its page host.
class PagerModel final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] int page() const { return page_; }
    void setPage(int page);

    // Turns by a relative step: +1 the next day, -1 the day before.
    std::function<void(int)> slide = [](int) {};
    // Turns to an absolute page.
    std::function<void(int)> goTo = [](int) {};

Q_SIGNALS:
    void pageChanged(int page);

private:
    int page_ = 0;
};

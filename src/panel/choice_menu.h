#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// A native menu of titled actions popped at the pointer. The targets of the last menu stay alive
// until the next one replaces them, so a chosen item always finds its action.
namespace ChoiceMenu {

class Target final : public QObject {
    Q_OBJECT
public:
    explicit Target(std::function<void()> run) : run(std::move(run)) {}
    std::function<void()> run;

public Q_SLOTS:
    void fire() { run(); }
};

using Item = std::pair<QString, std::function<void()>>;

// The targets of the menu popped last, in the order of its items.
QList<std::shared_ptr<Target>>& targets();

// Pops the menu at the pointer and returns when it closes; a chosen item has run by then.
void pop(const QList<Item>& items);

} // namespace ChoiceMenu

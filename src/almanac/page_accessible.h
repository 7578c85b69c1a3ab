#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class AlmanacPage;

// A month or year page as assistive technologies see it: a container labelled by the page whose
// children are the page's elements (the days of a month, the months of a year), each a text
// with a press action that opens its day. Children read the page live, so they follow its values.
class PageAccessible final : public QAccessibleWidget {
public:
    explicit PageAccessible(AlmanacPage* page);
    ~PageAccessible() override;

    // Makes Qt build this for every page; once is enough.
    static void install();

    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;

private:
    [[nodiscard]] AlmanacPage* page() const;

    mutable QHash<int, QAccessible::Id> children_;
};

// One day or month of a page.
class PageElementAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PageElementAccessible(AlmanacPage* page, int index);

    [[nodiscard]] bool isValid() const override;
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override;
    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    [[nodiscard]] QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override;
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StaticText; }
    [[nodiscard]] QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& name) override;
    [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }

    [[nodiscard]] int index() const { return index_; }

private:
    QPointer<AlmanacPage> page_;
    int index_;
};

#pragma once

#include <QList>
#include <QObject>

#include <memory>

class AppDelegate;
class QAction;
class QMenu;
class QMenuBar;

// The application's menus: "Kelvoy", "Edit", "View" and "Window", shown in the menu bar of the
// windows that have one. Their shortcuts work in every Kelvoy window; titles and enabled states
// are brought up to date whenever a menu opens or the active window changes.
class MainMenu final : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(AppDelegate& delegate);
    ~MainMenu() override;

    void attach(QMenuBar& bar) const;
    [[nodiscard]] QList<QMenu*> menus() const;
    [[nodiscard]] QList<QAction*> actions() const;
    // Asks the delegate about every item, as a menu does before it opens.
    void validate();

    QAction* checkUpdates = nullptr;
    // The items that act on the week window, enabled only while it is the active window.
    QList<QAction*> weekItems;

private:
    void buildApplication();
    void buildEdit();
    void buildView();
    void buildWindow();
    void listWindows();

    AppDelegate& delegate_;
    std::unique_ptr<QMenu> application_;
    std::unique_ptr<QMenu> edit_;
    std::unique_ptr<QMenu> view_;
    std::unique_ptr<QMenu> window_;
    // The open windows, listed below the Window menu's own items each time it opens.
    QList<QAction*> windowList_;
};

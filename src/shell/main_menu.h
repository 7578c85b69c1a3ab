#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;

// The application's menus: "Kelvoy", "Edit", "View" and "Window", shown in the menu bar of the
// windows that have one. Their shortcuts work in every Kelvoy window; titles and enabled states
// are brought up to date whenever a menu opens or the active window changes.
class MainMenu final : public QObject {
    Q_OBJECT
public:
    // What the items do that is not the menu's own (the edit and window commands are).
    struct Actions {
        std::function<void()> checkUpdates;
        std::function<void()> settings;
        std::function<void()> week;
        std::function<void()> panel;
        std::function<void()> lastWeek;
        std::function<void()> nextWeek;
        std::function<void()> thisWeek;
        std::function<void()> taller;
        std::function<void()> shorter;
        std::function<void()> fit;
        std::function<void()> newEvent;
    };
    // Whether an item is enabled now; it may also retitle the item.
    using Validate = std::function<bool(QAction*)>;

    MainMenu(Actions actions, Validate validateItem);
    ~MainMenu() override;

    void attach(QMenuBar& bar) const;
    // Fills the tray item's menu with this menu's own items (About, Check for Updates…,
    // Settings…, Week, Today's Panel, New Event… and Quit Kelvoy), validated as it opens.
    void fillTray(QMenu& menu);
    [[nodiscard]] QList<QMenu*> menus() const;
    [[nodiscard]] QList<QAction*> actions() const;
    // Asks about every item, as a menu does before it opens.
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

    Actions actions_;
    Validate validateItem_;
    std::unique_ptr<QMenu> application_;
    std::unique_ptr<QMenu> edit_;
    std::unique_ptr<QMenu> view_;
    std::unique_ptr<QMenu> window_;
    // The open windows, listed below the Window menu's own items each time it opens.
    QList<QAction*> windowList_;
    QAction* quit_ = nullptr;
    // The tray menu's items in order; none stands for a separator.
    QList<QAction*> trayItems_;
};

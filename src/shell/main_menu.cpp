/*
 * Builds the four menus once and keeps their items' enabled states current through a callback
 * given from outside. An item is one QAction, shared by its menu, the windows that become active
 * and, for some, the tray menu, so a new title or state shows in all of them. The build methods
 * fill the tray list as they go, so their order matters. The open windows are listed afresh when
 * the Window menu opens and stay out of validation.
 */
#include "shell/main_menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace {

// An empty `key` leaves the item without a shortcut. `action` must hold something to call, since
// calling an empty std::function throws.
QAction* item(QMenu& menu, const QString& title, const QKeySequence& key, std::function<void()> action)
{
    QAction* made = menu.addAction(title);
    if (!key.isEmpty()) {
        made->setShortcut(key);
        made->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(made, &QAction::triggered, made, [action = std::move(action)] { action(); });
    return made;
}

// Edit commands go to the widget with the keyboard focus, else to the active window: to the
// first of it and the widgets around it that knows the command, so a window with an undo
// history of its own takes Undo wherever the focus lies in it.
std::function<void()> toFocus(const char* slot)
{
    // The lookup needs the whole signature, "undo()", while invokeMethod takes the bare name,
    // "undo". `slot` is kept as a pointer, so it has to outlive the returned function, as a string
    // literal does.
    return [slot, signature = QByteArray(slot) + "()"] {
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            widget = QApplication::activeWindow();
        // The climb does not stop at the edge of a window: a dialog goes on to the window that is
        // its parent. If nothing on the way knows the method, nothing happens.
        for (; widget; widget = widget->parentWidget()) {
            if (widget->metaObject()->indexOfMethod(signature.constData()) >= 0) {
                QMetaObject::invokeMethod(widget, slot);
                return;
            }
        }
    };
}

void showAbout()
{
    QMessageBox::about(QApplication::activeWindow(), QStringLiteral("About Kelvoy"),
                       QStringLiteral("Kelvoy ") + QCoreApplication::applicationVersion());
}

// There is no hiding a whole application on the Linux desktop: its windows go to the task bar
// (the floating panels are not windows of that kind).
void hideApplication()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            window->showMinimized();
    }
}

QKeySequence ctrl(int key, int more = 0)
{
    return QKeySequence(Qt::CTRL | more | key);
}

} // namespace

MainMenu::MainMenu(Actions actions, Validate validateItem)
    : actions_(std::move(actions)),
      validateItem_(std::move(validateItem)),
      application_(std::make_unique<QMenu>(QStringLiteral("Kelvoy"))),
      edit_(std::make_unique<QMenu>(QStringLiteral("Edit"))),
      view_(std::make_unique<QMenu>(QStringLiteral("View"))),
      window_(std::make_unique<QMenu>(QStringLiteral("Window")))
{
    // buildApplication has to run before buildView, which puts quit_ in the tray list: still null,
    // it would count there as a separator.
    buildApplication();
    buildEdit();
    buildView();
    buildWindow();
    for (QMenu* menu : menus())
        connect(menu, &QMenu::aboutToShow, this, &MainMenu::validate);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &MainMenu::validate);
    // A shortcut works only through a shown widget that holds its item, and no window shows
    // these menus: every window that becomes active holds them.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // Null when the focus has left the program. A window that becomes active again does not
        // get its actions twice, since a widget holds the same action once.
        if (QWidget* window = QApplication::activeWindow())
            window->addActions(this->actions());
    });
}

// Defined here because the header only declares QMenu, and the unique_ptr members need the whole
// type to delete it.
MainMenu::~MainMenu() = default;

void MainMenu::buildApplication()
{
    QMenu& menu = *application_;
    QAction* about = item(menu, QStringLiteral("About Kelvoy"), {}, showAbout);
    checkUpdates = item(menu, QStringLiteral("Check for Updates…"), {}, actions_.checkUpdates);
    menu.addSeparator();
    QAction* settings = item(menu, QStringLiteral("Settings…"), ctrl(Qt::Key_Comma), actions_.settings);
    menu.addSeparator();
    item(menu, QStringLiteral("Hide Kelvoy"), ctrl(Qt::Key_H), hideApplication);
    quit_ = item(menu, QStringLiteral("Quit Kelvoy"), ctrl(Qt::Key_Q), [] { QCoreApplication::quit(); });
    // With what buildView adds, the tray reads: About, Check for Updates…, separator, Settings…,
    // separator, Week, Today's Panel, New Event…, separator, Quit.
    trayItems_ << about << checkUpdates << nullptr << settings << nullptr;
}

void MainMenu::buildEdit()
{
    QMenu& menu = *edit_;
    item(menu, QStringLiteral("Undo"), ctrl(Qt::Key_Z), toFocus("undo"));
    item(menu, QStringLiteral("Redo"), ctrl(Qt::Key_Z, Qt::SHIFT), toFocus("redo"));
    menu.addSeparator();
    item(menu, QStringLiteral("Cut"), ctrl(Qt::Key_X), toFocus("cut"));
    item(menu, QStringLiteral("Copy"), ctrl(Qt::Key_C), toFocus("copy"));
    item(menu, QStringLiteral("Paste"), ctrl(Qt::Key_V), toFocus("paste"));
    item(menu, QStringLiteral("Select All"), ctrl(Qt::Key_A), toFocus("selectAll"));
}

void MainMenu::buildView()
{
    QMenu& menu = *view_;
    const Actions& a = actions_;
    trayItems_ << item(menu, QStringLiteral("Week"), ctrl(Qt::Key_1), a.week)
               << item(menu, QStringLiteral("Today's Panel"), ctrl(Qt::Key_2), a.panel);
    menu.addSeparator();
    weekItems << item(menu, QStringLiteral("Last Week"), ctrl(Qt::Key_Left), a.lastWeek)
              << item(menu, QStringLiteral("Next Week"), ctrl(Qt::Key_Right), a.nextWeek)
              << item(menu, QStringLiteral("Today"), ctrl(Qt::Key_T), a.thisWeek);
    menu.addSeparator();
    weekItems << item(menu, QStringLiteral("Taller Hours"), ctrl(Qt::Key_Equal), a.taller)
              << item(menu, QStringLiteral("Shorter Hours"), ctrl(Qt::Key_Minus), a.shorter)
              << item(menu, QStringLiteral("Fit the Day to the Window"), ctrl(Qt::Key_0), a.fit);
    menu.addSeparator();
    // Ctrl+N opens the command bar too, without a second line in the menu.
    QAction* newEvent = item(menu, QStringLiteral("New Event…"), ctrl(Qt::Key_K), a.newEvent);
    // setShortcuts replaces the key given to item(), so Ctrl+K is named again, and first, because
    // the menu shows the first of the list.
    newEvent->setShortcuts({ctrl(Qt::Key_K), ctrl(Qt::Key_N)});
    trayItems_ << newEvent << nullptr << quit_;
}

void MainMenu::buildWindow()
{
    QMenu& menu = *window_;
    item(menu, QStringLiteral("Minimize"), ctrl(Qt::Key_M), [] {
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    item(menu, QStringLiteral("Close"), ctrl(Qt::Key_W), [] {
        if (QWidget* window = QApplication::activeWindow())
            window->close();
    });
    connect(&menu, &QMenu::aboutToShow, this, &MainMenu::listWindows);
}

void MainMenu::listWindows()
{
    // Deleting an action also takes it out of the menu. The list is cleared at once because
    // actions() reads it.
    qDeleteAll(windowList_);
    windowList_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() != Qt::Window || window->windowTitle().isEmpty())
            continue;
        // Added with the first window that qualifies, so the menu does not end in a bare
        // separator. It sits in windowList_ to be removed with the entries.
        if (windowList_.isEmpty())
            windowList_ << window_->addSeparator();
        QAction* entry = window_->addAction(window->windowTitle());
        entry->setCheckable(true);
        entry->setChecked(window == QApplication::activeWindow());
        // With the window as context, the connection ends when the window is destroyed, even if
        // its entry is still in the menu.
        connect(entry, &QAction::triggered, window, [window] {
            window->showNormal();
            window->raise();
            window->activateWindow();
        });
        windowList_ << entry;
    }
}

void MainMenu::attach(QMenuBar& bar) const
{
    // The bar does not take ownership, so several bars can show the same menus, as long as this
    // object lives.
    for (QMenu* menu : menus())
        bar.addMenu(menu);
}

void MainMenu::fillTray(QMenu& menu)
{
    for (QAction* shared : trayItems_) {
        if (shared)
            menu.addAction(shared);
        else
            menu.addSeparator();
    }
    // This menu is not one of menus(), so the constructor's loop has not connected it.
    connect(&menu, &QMenu::aboutToShow, this, &MainMenu::validate);
}

QList<QMenu*> MainMenu::menus() const
{
    return {application_.get(), edit_.get(), view_.get(), window_.get()};
}

QList<QAction*> MainMenu::actions() const
{
    QList<QAction*> all;
    for (const QMenu* menu : menus())
        all += menu->actions();
    // Without this, validateItem_ would be asked about the window entries, and the focus handler
    // would add them to the active window.
    for (QAction* listed : windowList_)
        all.removeOne(listed);
    return all;
}

void MainMenu::validate()
{
    for (QAction* action : actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateItem_(action));
    }
}

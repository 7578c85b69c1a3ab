#pragma once

#include "core/palette.h"
#include "settings/settings_page.h"

#include <QWidget>

#include <functional>

class CalendarConnections;
class Defaults;
class Location;
class LoginItem;
class NoticeHub;
class QHBoxLayout;
class QVBoxLayout;
class Store;
class Travel;
class Updater;

// The settings window's content: a 180-point rail of pages, a hairline and the chosen page,
// all in the palette of the store's minute. The rail writes the chosen page under
// "settingsPage"; the window hands the stored page back every time it is shown.
class SettingsView final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Store& store;
        Travel& travel;
        Location& location;
        Defaults& defaults;
        NoticeHub& hub;
        Updater& updater;
        const LoginItem& loginItem;
        CalendarConnections& connections;
        // Whether no tray shows Kelvoy's icon right now; asked each time the tray page is built.
        std::function<bool()> iconHidden = [] { return false; };
    };

    explicit SettingsView(Parts parts, QWidget* parent = nullptr);

    // Shows the page stored under "settingsPage", the Calendars page when none of the six is.
    void showStoredPage();
    // Builds the rail and the page again when the palette of the store's minute changed.
    void restyle();

    // The size its pages are laid out for; a page taller than the view is given scrolls.
    [[nodiscard]] QSize sizeHint() const override { return {740, 560}; }
    [[nodiscard]] SettingsPage page() const { return page_; }
    [[nodiscard]] const Palette& palette() const { return pal_; }

private:
    void choose(SettingsPage page);
    void build();
    QWidget* makeRail();
    QWidget* makePage();

    Parts parts_;
    Palette pal_;
    SettingsPage page_ = SettingsPage::calendars;
    QHBoxLayout* row_;
    QWidget* rail_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* column_ = nullptr;
};

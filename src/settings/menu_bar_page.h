#pragma once

#include "core/palette.h"

#include <QWidget>

class CheckRow;
class Defaults;
class LoginItem;
class NoticeHub;
class QLabel;

// The "Tray and task bar" settings page: the words beside the tray icon, whether Kelvoy keeps
// task-bar windows (applied by the shell when Settings closes) and whether it starts at login.
// The words post "KelvoyPrefsChanged" so the tray item redraws at once; the other two post
// nothing.
class MenuBarPage final : public QWidget {
    Q_OBJECT
public:
    // `iconHidden`: no tray shows the icon right now.
    MenuBarPage(const Palette& pal, bool iconHidden, Defaults& defaults, NoticeHub& hub, const LoginItem& loginItem,
                QWidget* parent = nullptr);

    static constexpr const char* loginFailed = "Kelvoy couldn't change its autostart entry.";

private:
    QWidget* words();
    QWidget* approvalRow();
    void changeLogin(bool on);

    Palette pal_;
    Defaults& defaults_;
    NoticeHub& hub_;
    const LoginItem& loginItem_;
    QString words_;
    bool dock_;
    bool login_;
    QLabel* loginError_ = nullptr;
    QWidget* approval_ = nullptr;
};

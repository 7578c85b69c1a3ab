#pragma once

#include <QString>
#include <QUrl>

class Defaults;

// Where Google's services answer. Each base address is a setting, so a test (or a proxy) can
// aim Kelvoy elsewhere; the paths after them are fixed.
struct GoogleEndpoints {
    static inline const QString authKey = QStringLiteral("googleAuthBase");
    static inline const QString tokenKey = QStringLiteral("googleTokenBase");
    static inline const QString userInfoKey = QStringLiteral("googleUserInfoBase");
    static inline const QString calendarKey = QStringLiteral("googleCalendarBase");

    QString authBase = QStringLiteral("https://accounts.google.com");
    QString tokenBase = QStringLiteral("https://oauth2.googleapis.com");
    QString userInfoBase = QStringLiteral("https://www.googleapis.com");
    QString calendarBase = QStringLiteral("https://www.googleapis.com");

    // The settings' addresses where they are texts, Google's own elsewhere.
    static GoogleEndpoints from(const Defaults& defaults);

    [[nodiscard]] QUrl auth() const { return QUrl(authBase + QStringLiteral("/o/oauth2/v2/auth")); }
    [[nodiscard]] QUrl token() const { return QUrl(tokenBase + QStringLiteral("/token")); }
    [[nodiscard]] QUrl userInfo() const
    {
        return QUrl(userInfoBase + QStringLiteral("/oauth2/v2/userinfo"));
    }
    // The Calendar API v3 root, "…/calendar/v3", without a closing slash.
    [[nodiscard]] QString calendarAPI() const { return calendarBase + QStringLiteral("/calendar/v3"); }
};

#pragma once

#include "platform/calendarstore/calendar_store.h"
#include "sources/store_sources.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class Defaults;
class GoogleAccounts;
class GoogleOAuth;
class Store;

// What the Calendars page and the welcome window do to connect calendars: the calendar folder's
// access, asked through the shell's one road to it; another folder chosen by the user; the
// browser sign-in to Google and the removal of an account. Every action ends with the store's
// refresh, and each keeps working when the window that started it is gone.
class CalendarConnections final {
public:
    struct Parts {
        Store& store;
        StoreSources& sources;
        GoogleAccounts& accounts;
        GoogleOAuth& oauth;
        Defaults& defaults;
        // Asks for access while the folder is not there yet, else shows where to mend it; then
        // refreshes the store.
        std::function<QCoro::Task<>()> requestAccess;
    };

    // The calendar folder as the rows describe it.
    struct Folder {
        StoreSources::SystemAccess access = StoreSources::SystemAccess::notDetermined;
        QString root;
        CalendarStore::AccessProblem problem = CalendarStore::AccessProblem::None;
    };

    // How a browser sign-in ended: the account's address, or the sentence saying why not.
    struct SignIn {
        std::optional<QString> email;
        std::optional<QString> problem;
    };

    explicit CalendarConnections(Parts parts);

    [[nodiscard]] Folder folder() const;
    // The folder row's explanation: where Kelvoy reads, or why it cannot.
    static QString explanation(const Folder& folder);

    QCoro::Task<> allow();
    // Reads calendars from `root` from now on: writes it, reads the access again and refreshes.
    QCoro::Task<> choose(QString root);
    // Shows the calendar folder in the file manager.
    void showFolder() const;
    // Signs an account in through the browser; on success the account no longer needs a new
    // sign-in and the store has refreshed.
    QCoro::Task<SignIn> signIn();
    // Forgets the account in Kelvoy only, then refreshes.
    QCoro::Task<> remove(QString email);

private:
    void unmark(const QString& email);

    Parts parts_;
};

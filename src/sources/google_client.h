#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct GoogleClientLookup;

// The OAuth client Kelvoy signs in as. It is the user's own: a JSON object
// {"ClientID": "…", "ClientSecret": "…"} in the file "GoogleOAuthClient.json", looked for in
// Kelvoy's settings folder and then in the installed data folder. Nothing is built in.
struct GoogleClient {
    QString id;     // never empty
    QString secret; // may be empty

    bool operator==(const GoogleClient&) const = default;

    static inline const QString fileName = QStringLiteral("GoogleOAuthClient.json");

    // Read anew on every call.
    static GoogleClientLookup find();
    // The first usable file, or nothing.
    static std::optional<GoogleClient> bundled();
    // A client from the file's bytes: every value a text and "ClientID" not empty.
    static std::optional<GoogleClient> parse(const QByteArray& json);
};

// What a look-up found: the first usable file's client; else the path of the first file that
// is there but holds no client (empty when there is no file at all).
struct GoogleClientLookup {
    std::optional<GoogleClient> client;
    QString malformedPath;
};

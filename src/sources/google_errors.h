#pragma once

#include "base/kelvoy_error.h"

#include <exception>

// A Google REST request that was answered outside 200…299. The description names the status
// and Google's own message (or the status's reason phrase), never the raw answer.
class GoogleHTTPError final : public DescribedError {
public:
    // `body` is the answer's raw bytes; `reason` the status line's reason phrase.
    GoogleHTTPError(int status, const QByteArray& body, const QString& reason);

    [[nodiscard]] int status() const { return status_; }
    // At most the first 200 characters of the body as UTF-8; empty when it is not UTF-8.
    [[nodiscard]] const QString& body() const { return body_; }

private:
    int status_;
    QString body_;
};

// Google refused the refresh token or the authorisation code: the account must sign in again.
class GoogleSignInExpired final : public DescribedError {
public:
    GoogleSignInExpired() : DescribedError(QStringLiteral("Google needs you to sign in again.")) {}
};

// The browser sign-in came back with an error and without a usable code.
class GoogleRefused final : public DescribedError {
public:
    GoogleRefused()
        : DescribedError(QStringLiteral("Google didn't finish the sign-in. You can sync your Google "
                                        "calendar into your calendar folder instead."))
    {
    }
};

// What a failed Google request comes to, for the log and for the store's bookkeeping.
namespace GoogleErrors {

// The short name of a failure: "sign-in expired", "http 403", "network -1009", else "error"
// (also for no error at all).
QString kind(const std::exception_ptr& error);
// Whether the failure means the account must sign in again.
bool signInExpired(const std::exception_ptr& error);

} // namespace GoogleErrors

namespace GoogleText {

// The bytes as UTF-8 text, or the empty text when they are not valid UTF-8.
QString utf8OrEmpty(const QByteArray& bytes);
// The first `count` characters of the text.
QString firstCharacters(const QString& text, qsizetype count = 200);

} // namespace GoogleText

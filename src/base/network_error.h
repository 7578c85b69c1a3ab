#pragma once

#include "base/kelvoy_error.h"

#include <QNetworkReply>

// The platform's URL error codes for Qt's network errors, so failure handling and log lines
// speak one vocabulary: time-out −1001, host not found −1003, refused −1004, connection lost
// −1005, offline −1009, secure connection failed −1200, bad server response −1011.
namespace NetworkError {

inline constexpr int timedOut = -1001;
inline constexpr int cannotFindHost = -1003;
inline constexpr int cannotConnectToHost = -1004;
inline constexpr int networkConnectionLost = -1005;
inline constexpr int notConnectedToInternet = -1009;
inline constexpr int badServerResponse = -1011;
inline constexpr int secureConnectionFailed = -1200;
inline constexpr int unknown = -1;

int code(QNetworkReply::NetworkError error);

} // namespace NetworkError

// A request that got no answer (no connection, time-out, lost connection), thrown with the
// platform's code and the platform's sentence for it.
class NetworkFailure : public DescribedError {
public:
    explicit NetworkFailure(QNetworkReply::NetworkError error);
    [[nodiscard]] int code() const { return code_; }

private:
    int code_;
};

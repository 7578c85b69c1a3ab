/*
 * Sorts Qt's many network errors into a few codes and gives each code a plain sentence. A
 * NetworkFailure derives both its code and its description from the same error, so the two agree.
 */
#include "base/network_error.h"

namespace NetworkError {

int code(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::TimeoutError:
    // Qt reports a transfer time-out as a cancellation, and Kelvoy cancels only by timing out.
    case QNetworkReply::OperationCanceledError:
        return timedOut;
    case QNetworkReply::HostNotFoundError:
    // A proxy's failure is grouped with the server's own, so the sentence shown speaks of a server
    // in both cases.
    case QNetworkReply::ProxyNotFoundError:
        return cannotFindHost;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError:
        return cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProxyConnectionClosedError:
        return networkConnectionLost;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return notConnectedToInternet;
    case QNetworkReply::SslHandshakeFailedError:
        return secureConnectionFailed;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownServerError:
    case QNetworkReply::InternalServerError:
        return badServerResponse;
    // Errors without a case above end here, for example ContentNotFoundError, Qt's error for an
    // HTTP 404.
    default:
        return unknown;
    }
}

} // namespace NetworkError

namespace {

QString sentence(int code)
{
    switch (code) {
    case NetworkError::timedOut:
        return QStringLiteral("The request timed out.");
    case NetworkError::cannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case NetworkError::cannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case NetworkError::networkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case NetworkError::notConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case NetworkError::secureConnectionFailed:
        return QStringLiteral("A TLS error caused the secure connection to fail.");
    case NetworkError::badServerResponse:
        return QStringLiteral("The server returned a bad response.");
    // Takes `unknown` and any other code without a sentence, so the description is never empty.
    default:
        return QStringLiteral("An unknown network error occurred.");
    }
}

} // namespace

// The base class is built before code_, so the code is worked out again for the sentence; reading
// code_ there would use it before it is set.
NetworkFailure::NetworkFailure(QNetworkReply::NetworkError error)
    : DescribedError(sentence(NetworkError::code(error))), code_(NetworkError::code(error))
{
}

/*
 * Pins the table from Qt's network errors to numeric codes, and checks that a NetworkFailure built
 * from such an error carries the same code and a readable sentence.
 */
#include "base/network_error.h"

#include <gtest/gtest.h>

TEST(NetworkError, MapsQtErrorsToPlatformCodes)
{
    // Cancelling shares the timeout's code, and an error without a code of its own, such as
    // ContentNotFoundError, ends at -1.
    const std::pair<QNetworkReply::NetworkError, int> rows[] = {
        {QNetworkReply::NoError, 0},
        {QNetworkReply::TimeoutError, -1001},
        {QNetworkReply::OperationCanceledError, -1001},
        {QNetworkReply::HostNotFoundError, -1003},
        {QNetworkReply::ConnectionRefusedError, -1004},
        {QNetworkReply::RemoteHostClosedError, -1005},
        {QNetworkReply::TemporaryNetworkFailureError, -1009},
        {QNetworkReply::SslHandshakeFailedError, -1200},
        {QNetworkReply::ContentNotFoundError, -1},
    };
    for (const auto& [error, code] : rows)
        EXPECT_EQ(NetworkError::code(error), code) << error;
}

TEST(NetworkError, FailureCarriesCodeAndSentence)
{
    const NetworkFailure failure(QNetworkReply::TimeoutError);
    EXPECT_EQ(failure.code(), -1001);
    EXPECT_EQ(failure.description(), QStringLiteral("The request timed out."));
    // The same sentence must also be reachable as a C string through what().
    EXPECT_STREQ(failure.what(), "The request timed out.");
}

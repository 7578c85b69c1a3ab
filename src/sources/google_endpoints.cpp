/*
 * Starts from the built-in addresses and lets each setting that holds a non-empty text replace its
 * own one.
 */
#include "sources/google_endpoints.h"

#include "base/defaults.h"

namespace {

void take(const Defaults& defaults, const QString& key, QString& base)
{
    if (auto value = defaults.string(key); value && !value->isEmpty()) {
        base = *value;
        // The fixed paths begin with a slash, so "host//" is kept as "host".
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
    }
}

} // namespace

GoogleEndpoints GoogleEndpoints::from(const Defaults& defaults)
{
    GoogleEndpoints endpoints;
    take(defaults, authKey, endpoints.authBase);
    take(defaults, tokenKey, endpoints.tokenBase);
    take(defaults, userInfoKey, endpoints.userInfoBase);
    take(defaults, calendarKey, endpoints.calendarBase);
    return endpoints;
}

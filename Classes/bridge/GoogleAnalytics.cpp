/*
 * Passes the tracker id and screen names to the Java analytics class as static calls with one
 * string each, and picks which id applies.
 */
#include "bridge/GoogleAnalytics.h"

#include <cstdlib>

#include "tarnel/platform/Host.h"

#ifndef BELVARO_ANALYTICS_TRACKING_ID
#define BELVARO_ANALYTICS_TRACKING_ID ""
#endif

namespace {

constexpr const char* kAnalytics = "org/tarnel/lib/TarnelGoogleAnalytics";
constexpr const char* kStringSignature = "(Ljava/lang/String;)V";

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    tarnel::host()->callStaticVoid(kAnalytics, "setTrackerWithTrackingId", kStringSignature, trackingId);
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    tarnel::host()->callStaticVoid(kAnalytics, "sendScreen", kStringSignature, screenName);
}

std::string GoogleAnalytics::configuredTrackingId() {
    // Read on each call, so the environment can replace the built-in id without a rebuild.
    if (const char* fromEnvironment = std::getenv("BELVARO_ANALYTICS_TRACKING_ID")) return fromEnvironment;
    return BELVARO_ANALYTICS_TRACKING_ID;
}

// Analytics as the host reports it: a tracker, then one screen view per screen creation.
//
//   GoogleAnalytics::setTrackerWithTrackingId(GoogleAnalytics::configuredTrackingId());
//   GoogleAnalytics::sendScreen("belvaro_MainScreen");
#pragma once

#include <string>

class GoogleAnalytics {
public:
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);

    // The environment variable BELVARO_ANALYTICS_TRACKING_ID when set, else the build's value.
    static std::string configuredTrackingId();
};

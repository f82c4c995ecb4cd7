package org.tarnel.lib;

import org.tarnel.harness.HostLog;

/** Analytics: one tracker, then screen views. */
public final class TarnelGoogleAnalytics {
    private TarnelGoogleAnalytics() {}

    public static void setTrackerWithTrackingId(String trackingId) {
        HostLog.record("setTrackerWithTrackingId " + trackingId);
    }

    public static void sendScreen(String screenName) { HostLog.record("sendScreen " + screenName); }
}

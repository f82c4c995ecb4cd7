package org.tarnel.lib;

import org.tarnel.harness.HostLog;

/** The engine's utility class: the device language. */
public final class TarnelHelper {
    private static volatile String language = "en";

    private TarnelHelper() {}

    public static void setDeviceLanguage(String code) { language = code; }

    public static String getCurrentLanguage() {
        HostLog.record("getCurrentLanguage");
        return language;
    }
}

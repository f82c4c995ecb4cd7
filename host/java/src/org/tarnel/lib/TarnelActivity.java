package org.tarnel.lib;

import org.tarnel.harness.HostLog;

/** The activity's ad service. */
public final class TarnelActivity {
    private TarnelActivity() {}

    public static void showInterstitialAd() { HostLog.record("showInterstitialAd"); }
}

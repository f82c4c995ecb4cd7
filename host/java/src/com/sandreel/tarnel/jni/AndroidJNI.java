package com.sandreel.tarnel.jni;

import org.tarnel.harness.HostLog;

/** The share sheet, and the host's three callbacks into the library. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static void SaveImageAndroidJNI() { HostLog.record("SaveImageAndroidJNI"); }

    public static native void ScaleMyView(String scalePercent);
    public static native void isAdColonyAdAvailable();
    public static native void AdColonyVideoShown();
}

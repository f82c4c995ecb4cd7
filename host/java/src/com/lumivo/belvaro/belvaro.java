package com.lumivo.belvaro;

import org.tarnel.harness.HostLog;

/** The game's activity as the library sees it: promotions, the language number, the Back key. */
public class belvaro {
    private static final belvaro instance = new belvaro();

    public static belvaro showMore() { HostLog.record("showMore"); return instance; }
    public static belvaro hideMore() { HostLog.record("hideMore"); return instance; }
    public static belvaro mainScreenTrue() { HostLog.record("mainScreenTrue"); return instance; }
    public static belvaro mainScreenFalse() { HostLog.record("mainScreenFalse"); return instance; }
    public static belvaro getInstance() { HostLog.record("getInstance"); return instance; }

    public static void call_multilang(String languageNumber) {
        HostLog.record("call_multilang " + languageNumber);
    }
}

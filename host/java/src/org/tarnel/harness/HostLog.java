package org.tarnel.harness;

import java.util.ArrayList;
import java.util.List;

/** Every request the library made of the desktop host, in arrival order. */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String call) {
        calls.add(call);
        if (System.getProperty("belvaro.echo") != null) System.out.println("host " + call);
    }

    public static synchronized List<String> snapshot() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }
}

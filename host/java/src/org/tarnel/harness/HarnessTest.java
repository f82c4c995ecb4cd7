package org.tarnel.harness;

import com.sandreel.tarnel.jni.AndroidJNI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.tarnel.lib.TarnelHelper;
import org.tarnel.lib.TarnelRenderer;

/**
 * Loads libbelvaro.so in this JVM and drives it the way the Android host does: paths, native
 * init at 1280x720, frames on one rendering thread, callbacks from the host's side and from a
 * second thread, one re-created surface. Exits non-zero with the reason when anything is off.
 *
 * Usage: java -Djava.library.path=DIR org.tarnel.harness.HarnessTest RESOURCES WRITABLE
 */
public final class HarnessTest {
    private static final List<String> failures = new ArrayList<>();

    private HarnessTest() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: HarnessTest RESOURCE_DIR WRITABLE_DIR");
            System.exit(2);
        }
        System.loadLibrary("belvaro");
        TarnelHelper.setDeviceLanguage("en");
        TarnelRenderer.nativeSetPaths(args[0], args[1]);

        // What a host may send before the surface exists: nothing of it may crash or keep the game from starting.
        TarnelRenderer.nativeRender();
        TarnelRenderer.nativeTouchesBegin(7, 10f, 10f);
        TarnelRenderer.nativeTouchesMove(new int[] {7, 8}, new float[] {Float.NaN}, null);
        TarnelRenderer.nativeTouchesMove(new int[] {7, 8}, new float[] {1f}, new float[] {2f, 3f});
        TarnelRenderer.nativeTouchesEnd(7, Float.POSITIVE_INFINITY, 0f);
        AndroidJNI.ScaleMyView(null);
        TarnelRenderer.nativeOnSurfaceChanged(1280, 720);

        TarnelRenderer renderer = new TarnelRenderer();
        renderer.nativeInit(1280, 720);
        runFramesUntil("mainScreenTrue", 60);

        List<String> calls = HostLog.snapshot();
        expectInOrder(calls, "getCurrentLanguage", "call_multilang 13", "setTrackerWithTrackingId",
                "hideMore", "sendScreen belvaro_MainScreen", "showMore", "mainScreenTrue");

        // Callbacks from the host's own thread, then from a second thread; they run before the next frame.
        AndroidJNI.isAdColonyAdAvailable();
        runFrames(0.1);
        expectSetting(args[1], "isAdColonyAdAvailable", "true");

        Thread other = new Thread(() -> {
            AndroidJNI.AdColonyVideoShown();
            AndroidJNI.ScaleMyView("49");
        });
        other.start();
        other.join();
        runFrames(1.0);
        expectSetting(args[1], "isAdColonyAdAvailable", "false");
        expectSetting(args[1], "Scale_Ratio", "0.5");

        // A re-created surface keeps the running game: no second start-up.
        HostLog.clear();
        renderer.nativeInit(1280, 720);
        runFrames(0.5);
        for (String call : HostLog.snapshot()) {
            if (call.startsWith("call_multilang") || call.startsWith("setTrackerWithTrackingId")
                    || call.equals("hideMore")) {
                failures.add("start-up ran again after the surface was re-created: " + call);
            }
        }
        // The Back key on the title screen goes to the host.
        HostLog.clear();
        if (!TarnelRenderer.nativeKeyDown(4)) failures.add("Back key not taken");
        runFrames(0.1);
        expectInOrder(HostLog.snapshot(), "getInstance");

        if (failures.isEmpty()) {
            System.out.println("1 passed, 0 failed");
            System.exit(0);
        }
        for (String failure : failures) System.err.println("FAIL: " + failure);
        System.out.println("0 passed, 1 failed");
        System.exit(1);
    }

    private static void runFrames(double seconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            TarnelRenderer.nativeRender();
            Thread.sleep(16);
        }
    }

    // Frames until the host has heard `call`, or for at most `limitSeconds`: the title comes 2.3 s into
    // the game, later in real time on a loaded machine or under the sanitizers.
    private static void runFramesUntil(String call, double limitSeconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (limitSeconds * 1e9);
        while (System.nanoTime() < end) {
            TarnelRenderer.nativeRender();
            for (String heard : HostLog.snapshot()) {
                if (heard.equals(call) || heard.startsWith(call + " ")) return;
            }
            Thread.sleep(16);
        }
    }

    private static void expectInOrder(List<String> calls, String... expected) {
        int at = 0;
        for (String want : expected) {
            int found = -1;
            for (int i = at; i < calls.size(); i++) {
                if (calls.get(i).equals(want) || calls.get(i).startsWith(want + " ")) {
                    found = i;
                    break;
                }
            }
            if (found < 0) {
                failures.add("expected host call '" + want + "' after position " + at + " in " + calls);
                return;
            }
            at = found + 1;
        }
    }

    private static void expectSetting(String writable, String key, String value) throws Exception {
        Path file = Path.of(writable, "UserDefault.json");
        String text = Files.exists(file) ? Files.readString(file, StandardCharsets.UTF_8) : "";
        String compact = text.replaceAll("\\s", "");
        if (!compact.contains("\"" + key + "\":" + value)) {
            failures.add("stored setting " + key + " = " + value + " not found in " + compact);
        }
    }
}

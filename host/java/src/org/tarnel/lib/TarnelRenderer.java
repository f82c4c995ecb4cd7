package org.tarnel.lib;

/**
 * The engine's side of the rendering surface: the library's JNI contract.
 *
 * Every method runs on the rendering thread (the host posts input there, as a GL surface
 * view's event queue does); only the callbacks of AndroidJNI may come from other threads.
 */
public class TarnelRenderer {
    /** Where the pictures and sounds are, and the folder the library may write to. Call first. */
    public static native void nativeSetPaths(String resourceDir, String writableDir);
    /** The surface exists (first time: the game starts; again: GL state is rebuilt). */
    public native void nativeInit(int width, int height);
    /** One frame, timed by the real clock. */
    public static native void nativeRender();
    /** The surface was resized, in pixels. */
    public static native void nativeOnSurfaceChanged(int width, int height);
    /** Fingers in surface pixels, origin top left. */
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    /** An Android key code; returns true when the library used it (4, Back, always is). */
    public static native boolean nativeKeyDown(int keyCode);
    /** The activity went to the background / came back. */
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}

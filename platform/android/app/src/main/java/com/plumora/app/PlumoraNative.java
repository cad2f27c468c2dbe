// The game's native library as Java sees it: one static method per call of the native API. The
// activity calls them on its game thread; `handle` is what create returned (0 when it failed).
// Plain Java with no Android class, so the JDK can load it in the desktop host test as well.
package com.plumora.app;

public final class PlumoraNative {
    private PlumoraNative() {}

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    // The window's size in pixels, the app's data folder (the flags), the asset pack (a folder or
    // a ".zip") and the first screen's name (null for the start screen).
    public static native long create(int widthPx, int heightPx, String dataDir, String assets, String startScreen);
    // One frame; false once the game has ended (the child left through the exit popup).
    public static native boolean frame(long handle, float seconds);
    // x, y in window pixels, origin top-left.
    public static native void touch(long handle, int phase, float x, float y);
    public static native void back(long handle);
    public static native void pause(long handle);
    public static native void resume(long handle);
    public static native void destroy(long handle);

    // For hosts' tests: the running screen, a node's centre in window pixels (null when there is
    // none), and the rewarded-advert events that reached the game with the thread they reached.
    public static native String sceneName(long handle);
    public static native float[] nodeCentre(long handle, String name);
    public static native String rewardEvents(long handle);
}

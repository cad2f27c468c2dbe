// Plays the Android activity's part against the real native library: loads it, creates the game
// in a 384 x 512 window, feeds it frames and the touches of a short road (start screen, title,
// hub, its first frame, the bath's first tap), answers the ad calls through the recording
// VendrixAds class, fires the three reward callbacks from a Java thread of its own, and checks
// what the game did. Any failure throws, and the process exits with an error.
package com.plumora.app;

import com.plumora.ads.VendrixAds;

public final class JavaHostDriver {
    private static final float FRAME = 1f / 60;
    private static long game;

    private static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }

    private static void frames(double seconds) {
        for (int i = 0; i < Math.round(seconds * 60); ++i) PlumoraNative.frame(game, FRAME);
    }

    private static String scene() { return PlumoraNative.sceneName(game); }

    private static float[] centre(String node) {
        float[] at = PlumoraNative.nodeCentre(game, node);
        check(at != null, "no node '" + node + "' on " + scene());
        return at;
    }

    // A finger down and up on the node's centre, each on its own frame as a phone delivers them.
    private static void tap(String node) {
        float[] at = centre(node);
        PlumoraNative.touch(game, PlumoraNative.TOUCH_BEGAN, at[0], at[1]);
        PlumoraNative.frame(game, FRAME);
        PlumoraNative.touch(game, PlumoraNative.TOUCH_ENDED, at[0], at[1]);
        PlumoraNative.frame(game, FRAME);
    }

    private static void expectScene(String name) {
        check(scene().equals(name), "expected the screen " + name + ", the game shows " + scene());
    }

    private static void expectCalls(String calls, String... wanted) {
        for (String w : wanted) check(calls.contains(w), "no ad call '" + w + "' in:\n" + calls);
        check(!calls.contains("WRONG"), "an ad method was called with the wrong signature:\n" + calls);
    }

    public static void run(String library, String assets, String dataDir) throws InterruptedException {
        System.load(library);
        check(PlumoraNative.create(0, 512, dataDir, assets, null) == 0, "a window of no width made a game");
        game = PlumoraNative.create(384, 512, dataDir, assets, null);
        check(game != 0, "the game was not created");
        VendrixAds.takeCalls();

        frames(9);
        expectScene("lodingscreen");
        tap("play_button");
        expectScene("Main_Screen");
        expectCalls(VendrixAds.takeCalls(), "ShowAlertAD");

        frames(4);
        tap("play_button");
        frames(1.1);
        expectScene("Level_Screen");
        // The hub hides the banner and places the icon advert by the window's pixels (a 384 x 512
        // window is half the design size): four int arguments.
        expectCalls(VendrixAds.takeCalls(), "hideBanner", "showIconAd 28 40 50 50");

        tap("activity_frames_1");
        frames(1.1);
        expectScene("bath_view");
        VendrixAds.takeCalls();

        // The bath's first tap: the handle turns the water on and the baby walks in.
        float[] babyBefore = centre("baby");
        tap("tap_handle");
        frames(3);
        float[] babyAfter = centre("baby");
        check(babyAfter[0] != babyBefore[0], "the baby did not walk in after the tap handle was turned");

        // An advert SDK reports on a thread of its own; the game hears it on its own thread, at
        // its next frame, never on the SDK's.
        PlumoraNative.rewardEvents(game);
        VendrixAds.reportAllFromAnotherThread();
        check(PlumoraNative.rewardEvents(game).isEmpty(), "reward events reached the game before its next frame");
        PlumoraNative.frame(game, FRAME);
        String events = PlumoraNative.rewardEvents(game);
        check(events.equals("loaded@game failed@game earned@game"), "reward events arrived as: " + events);

        // Background and back: the game stands still and goes on where it was.
        PlumoraNative.pause(game);
        frames(1);
        PlumoraNative.resume(game);
        frames(0.5);
        expectScene("bath_view");

        // The back key opens the exit popup over the bath.
        PlumoraNative.back(game);
        frames(0.5);
        centre("yes_button");

        PlumoraNative.destroy(game);
    }
}

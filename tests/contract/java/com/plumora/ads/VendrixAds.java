// Test double of the phone's ad class: the same static methods, each recording its call, answers
// the test sets beforehand, and ways to fire the rewarded-advert callbacks back into native code.
package com.plumora.ads;

import java.util.ArrayList;
import java.util.List;

public final class VendrixAds {
    private static final List<String> calls = new ArrayList<>();

    // What the queries answer; null is a legal (if rude) Java answer.
    public static String iconLoadedAnswer = "YES";
    public static String alertLoadedAnswer = "YES";
    public static String bannerHeightAnswer = "0";

    private static synchronized void record(String call) { calls.add(call); }

    // Every call since the last take, one per line: the method name and its arguments.
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static void bannerAdTop() { record("bannerAdTop"); }
    public static void bannerAdBottom() { record("bannerAdBottom"); }
    public static void hideBanner() { record("hideBanner"); }
    public static void interstitialAd() { record("interstitialAd"); }
    public static void showRectangleBanner(int position) { record("showRectangleBanner " + position); }
    public static void rectangleBannerHide() { record("rectangleBannerHide"); }
    public static void showIconAd(int left, int top, int width, int height) {
        record("showIconAd " + left + " " + top + " " + width + " " + height);
    }
    public static String isIconLoaded() { record("isIconLoaded"); return iconLoadedAnswer; }
    public static void ShowAlertAD() { record("ShowAlertAD"); }
    public static String isAlertLoaded() { record("isAlertLoaded"); return alertLoadedAnswer; }
    public static void moreApps() { record("moreApps"); }
    public static void RewardVideoAD() { record("RewardVideoAD"); }
    public static String bannerHeight() { record("bannerHeight"); return bannerHeightAnswer; }

    // Overloads with the wrong shape: a caller using a wrong signature would land here.
    public static void showIconAd(float left, float top, float width, float height) {
        record("WRONG showIconAd(FFFF)V");
    }
    public static void showRectangleBanner(long position) { record("WRONG showRectangleBanner(J)V"); }

    // Misbehaving methods, for the caller's failure handling.
    public static void throwingVoid() { record("throwingVoid"); throw new IllegalStateException("ad network down"); }
    public static String throwingString() { throw new IllegalStateException("ad network down"); }
    public static String nullAnswer() { return null; }
    // NUL, a two-byte letter, a three-byte sign, an emoji (a surrogate pair) and a lone surrogate.
    public static String unicodeAnswer() { return "a\u0000\u00f1\u2713\uD83D\uDE00\uD800z"; }

    static native void VendrixOnRewardADLoaded();
    static native void VendrixOnRewardAdFailedToLoad();
    static native void VendrixOnUserEarnedReward();

    public static void reportLoaded() { VendrixOnRewardADLoaded(); }
    public static void reportFailedToLoad() { VendrixOnRewardAdFailedToLoad(); }
    public static void reportEarned() { VendrixOnUserEarnedReward(); }

    // As advert SDKs do: the three events from a thread of Java's own. Waits for that thread so
    // the test knows every event has been reported before it looks.
    public static void reportAllFromAnotherThread() throws InterruptedException {
        Thread sdk = new Thread(() -> {
            VendrixOnRewardADLoaded();
            VendrixOnRewardAdFailedToLoad();
            VendrixOnUserEarnedReward();
        }, "advert-sdk");
        sdk.start();
        sdk.join();
    }
}

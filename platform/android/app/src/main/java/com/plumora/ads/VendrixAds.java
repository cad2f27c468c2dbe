// The ad class the game calls: every static method of its contract, each forwarding to the
// AdProvider in use, and the three native callbacks through which a provider reports a rewarded
// video (on whatever thread its SDK uses; the game hears them on its own thread).
package com.plumora.ads;

public final class VendrixAds {
    private VendrixAds() {}

    private static volatile AdProvider provider = new AdProvider() {};

    public static void setProvider(AdProvider p) { provider = p != null ? p : new AdProvider() {}; }
    public static AdProvider provider() { return provider; }

    public static void bannerAdTop() { provider.bannerTop(); }
    public static void bannerAdBottom() { provider.bannerBottom(); }
    public static void hideBanner() { provider.hideBanner(); }
    public static void interstitialAd() { provider.interstitial(); }
    public static void showRectangleBanner(int position) { provider.showRectangleBanner(position); }
    public static void rectangleBannerHide() { provider.hideRectangleBanner(); }
    public static void showIconAd(int left, int top, int width, int height) {
        provider.showIconAd(left, top, width, height);
    }
    public static String isIconLoaded() { return provider.isIconLoaded() ? "YES" : "NO"; }
    public static void ShowAlertAD() { provider.showAlertAd(); }
    public static String isAlertLoaded() { return provider.isAlertLoaded() ? "YES" : "NO"; }
    public static void moreApps() { provider.moreApps(); }
    public static void RewardVideoAD() { provider.rewardVideo(); }
    public static String bannerHeight() { return Integer.toString(provider.bannerHeight()); }

    static native void VendrixOnRewardADLoaded();
    static native void VendrixOnRewardAdFailedToLoad();
    static native void VendrixOnUserEarnedReward();

    public static void reportLoaded() { VendrixOnRewardADLoaded(); }
    public static void reportFailedToLoad() { VendrixOnRewardAdFailedToLoad(); }
    public static void reportEarned() { VendrixOnUserEarnedReward(); }
}

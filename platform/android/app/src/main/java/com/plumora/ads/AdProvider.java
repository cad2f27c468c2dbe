// Where an advert SDK plugs in: VendrixAds forwards every call of the game to the one provider
// set with VendrixAds.setProvider. The default shows nothing and reports nothing loaded.
package com.plumora.ads;

import android.app.Activity;

public interface AdProvider {
    default void bannerTop() {}
    default void bannerBottom() {}
    default void hideBanner() {}
    default void interstitial() {}
    default void showRectangleBanner(int position) {}
    default void hideRectangleBanner() {}
    default void showIconAd(int left, int top, int width, int height) {}
    default boolean isIconLoaded() { return false; }
    default void showAlertAd() {}
    default boolean isAlertLoaded() { return false; }
    default void moreApps() {}
    // A rewarded video; the provider reports through VendrixAds.reportLoaded/FailedToLoad/Earned.
    default void rewardVideo() {}
    // The banner's height in window pixels, 0 when none is shown.
    default int bannerHeight() { return 0; }
    default void showSponsorPage(Activity activity) {}
    default void showVideoSponsorPage(Activity activity) {}
}

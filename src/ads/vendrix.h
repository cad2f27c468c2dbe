// The native half of the advertising contract: static calls that ask the app's Java side to
// show or hide adverts, and the receiver of the rewarded-advert events it reports back.
#pragma once
#include <string>

// Receives rewarded-advert events, always on the game thread.
class VendrixRewardListener {
 public:
  virtual ~VendrixRewardListener() = default;
  virtual void onRewardADLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;
};

// Every call is one blocking static Java call made on the game thread; a Java method that cannot
// be found makes the call do nothing (queries then answer "not loaded" and a height of 0).
class Vendrix {
 public:
  Vendrix() = delete;

  // Passed to Java as a plain int; unscoped so that callers may pass the number itself.
  enum rectangleBannerPostion { RECT_BANNER_TOP = 0, RECT_BANNER_CENTER = 1, RECT_BANNER_BOTTOM = 2 };

  static void showBannerAdsTop();
  static void showBannerAdsBottom();
  static void hideBannerAds();
  static void showInterstitialAds();
  static void showRectangleBanner(int pos);
  static void hideRectangleBanner();
  // (x, y) is the icon's centre; all four in design units, sent to Java as window pixels with
  // the top edge measured down from the top of the window.
  static void showIconAd(float x, float y, float w, float h);
  // The Java side has no hide method: an empty rectangle removes the icon.
  static void hideIconAd();
  static bool isIconADLoaded();
  static void ShowOverlayAD();
  static bool isOverlayADLoaded();
  static void showMoreApps();
  static void showRewardAds();
  // The banner's height in pixels, read from Java's decimal string; 0 when none can be read.
  static int getBannerHeight();
  // The activity's answer converted to UTF-8; empty when it gives none.
  static std::string Show_Level_No(int n);

  // At most one listener; a second replaces the first. The listener is not owned.
  static void setVendrixRewardListener(VendrixRewardListener* listener);
  static void removeVendrixRewardListener();
  // Hands rewarded-advert events that arrived on another thread to the listener. The listener's
  // registration schedules this every frame; a main loop without a director may call it itself.
  static void deliverQueuedRewardEvents();
};

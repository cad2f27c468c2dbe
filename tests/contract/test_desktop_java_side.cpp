// The desktop stand-in answers what the phone's Java side answers, by the names the bridge uses,
// and turns the calls into placeholder adverts: banners that load, cards a tap dismisses, the
// icon where the game asked for it, and nothing at all without adverts.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "platform/desktop/desktop_java_side.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/java_classes.h"
#include "src/ads/vendrix.h"

namespace {

using desktop::AdOverlay;
using desktop::DesktopJavaSide;

constexpr const char* kAd = ads::kAdJavaClass;
constexpr const char* kActivity = ads::kActivityJavaClass;
constexpr const char* kString = "()Ljava/lang/String;";

void callVoid(DesktopJavaSide& side, const char* method, const char* sig = "()V",
              std::vector<int> args = {}) {
  side.callStaticVoid(kAd, method, sig, args);
}

TEST(DesktopJavaSide, WithoutAdsAnswersNoAndDrawsNothing) {
  DesktopJavaSide side(false);
  EXPECT_EQ(side.callStaticString(kAd, "isIconLoaded", kString), "NO");
  EXPECT_EQ(side.callStaticString(kAd, "isAlertLoaded", kString), "NO");
  for (const char* m : {"bannerAdTop", "interstitialAd", "ShowAlertAD", "moreApps"}) callVoid(side, m);
  callVoid(side, "showRectangleBanner", "(I)V", {1});
  callVoid(side, "showIconAd", "(IIII)V", {10, 20, 140, 187});
  side.callStaticVoid(kActivity, "showVideoSponsorAdsMethod", "()V", {});
  side.update(5);
  EXPECT_EQ(side.callStaticString(kAd, "bannerHeight", kString), "0");
  EXPECT_EQ(side.overlay(), AdOverlay{});
  EXPECT_FALSE(side.consumeTap({100, 100}));
}

TEST(DesktopJavaSide, AdvertsAreLoaded) {
  DesktopJavaSide side(true);
  EXPECT_EQ(side.callStaticString(kAd, "isIconLoaded", kString), "YES");
  EXPECT_EQ(side.callStaticString(kAd, "isAlertLoaded", kString), "YES");
}

TEST(DesktopJavaSide, BannerHasAHeightOnceLoadedAndWhileShown) {
  DesktopJavaSide side(true, 96);
  auto height = [&] { return side.callStaticString(kAd, "bannerHeight", kString); };
  EXPECT_EQ(height(), "0");
  callVoid(side, "bannerAdTop");
  side.update(DesktopJavaSide::kBannerLoadSeconds * 0.9f);
  EXPECT_EQ(height(), "0");
  EXPECT_FALSE(side.overlay().bannerVisible);
  side.update(DesktopJavaSide::kBannerLoadSeconds * 0.2f);
  EXPECT_EQ(height(), "96");
  EXPECT_TRUE(side.overlay().bannerVisible);
  EXPECT_EQ(side.overlay().bannerHeightPx, 96);
  callVoid(side, "hideBanner");
  EXPECT_EQ(height(), "0");
  EXPECT_FALSE(side.overlay().bannerVisible);
  // Loaded once, a banner shows again at once.
  callVoid(side, "bannerAdTop");
  EXPECT_EQ(height(), "96");
}

TEST(DesktopJavaSide, IconIsDrawnAtItsRectangleAndAnEmptyOneRemovesIt) {
  DesktopJavaSide side(true);
  callVoid(side, "showIconAd", "(IIII)V", {899, 489, 140, 187});
  AdOverlay o = side.overlay();
  EXPECT_TRUE(o.iconVisible);
  EXPECT_EQ((std::vector<int>{o.iconX, o.iconY, o.iconW, o.iconH}),
            (std::vector<int>{899, 489, 140, 187}));
  callVoid(side, "showIconAd", "(IIII)V", {0, 1920, 0, 0});
  EXPECT_FALSE(side.overlay().iconVisible);
}

TEST(DesktopJavaSide, InterstitialAppearsAfterLoadingAndATapDismissesIt) {
  DesktopJavaSide side(true);
  callVoid(side, "interstitialAd");
  EXPECT_FALSE(side.overlay().interstitialVisible);
  EXPECT_FALSE(side.consumeTap({10, 10}));
  side.update(DesktopJavaSide::kInterstitialLoadSeconds);
  EXPECT_TRUE(side.overlay().interstitialVisible);
  EXPECT_TRUE(side.consumeTap({10, 10}));
  EXPECT_FALSE(side.overlay().interstitialVisible);
  EXPECT_FALSE(side.consumeTap({10, 10}));
}

TEST(DesktopJavaSide, PagesAndCardsGoOneTapAtATimeTopmostFirst) {
  DesktopJavaSide side(true);
  callVoid(side, "interstitialAd");
  side.update(1);
  callVoid(side, "ShowAlertAD");
  callVoid(side, "moreApps");
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::MoreApps);
  EXPECT_TRUE(side.consumeTap({0, 0}));
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::None);
  EXPECT_TRUE(side.overlay().overlayAdVisible);
  EXPECT_TRUE(side.consumeTap({0, 0}));
  EXPECT_FALSE(side.overlay().overlayAdVisible);
  EXPECT_TRUE(side.overlay().interstitialVisible);
  EXPECT_TRUE(side.consumeTap({0, 0}));
  EXPECT_EQ(side.overlay(), (AdOverlay{}));

  side.callStaticVoid(kActivity, "showVideoSponsorAdsMethod", "()V", {});
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::VideoSponsor);
  side.callStaticVoid(kActivity, "showSponsorAdsMethod", "()V", {});
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::Sponsor);
  EXPECT_TRUE(side.consumeTap({0, 0}));
  EXPECT_FALSE(side.consumeTap({0, 0}));
}

TEST(DesktopJavaSide, RectangleBannerShowsAtItsPositionUntilHidden) {
  DesktopJavaSide side(true);
  callVoid(side, "showRectangleBanner", "(I)V", {1});
  EXPECT_TRUE(side.overlay().rectBannerVisible);
  EXPECT_EQ(side.overlay().rectBannerPosition, 1);
  EXPECT_FALSE(side.consumeTap({0, 0}));  // not a card: the popup beneath takes the tap
  callVoid(side, "rectangleBannerHide");
  EXPECT_FALSE(side.overlay().rectBannerVisible);
}

// As on a phone without the method: no answer, no effect, one warning each.
TEST(DesktopJavaSide, MethodsThePhoneLacksDoNothing) {
  std::vector<std::string> warnings;
  engine::setWarningSink([&](const std::string& w) { warnings.push_back(w); });
  DesktopJavaSide side(true);
  EXPECT_EQ(side.callStaticString(kActivity, "bannerHeight", kString), std::nullopt);
  EXPECT_EQ(side.callStaticString(kAd, "isIconLoaded", "()V"), std::nullopt);
  EXPECT_EQ(side.callStaticString(kAd, "bannerAdTop", kString), std::nullopt);
  side.callStaticVoid(kAd, "showIconAd", "(IIII)V", {1, 2, 3});
  side.callStaticVoid(kAd, "showIconAd", "(FFFF)V", {1, 2, 3, 4});
  side.callStaticVoid(kAd, "isIconLoaded", kString, {});
  side.callStaticVoid("com/other/Ads", "moreApps", "()V", {});
  engine::setWarningSink(nullptr);
  EXPECT_EQ(side.overlay(), AdOverlay{});
  EXPECT_EQ(warnings.size(), 7u);
}

// The bridge and the stand-in agree on every name: what the game asks for is what gets drawn.
TEST(DesktopJavaSide, AnswersTheBridge) {
  DesktopJavaSide side(true, 90);
  engine::Services services;
  services.java = &side;
  engine::Director director(services);
  director.setFrameSize({1080, 1920});
  director.setDesignResolutionSize({768, 1024});

  EXPECT_TRUE(Vendrix::isIconADLoaded());
  EXPECT_TRUE(Vendrix::isOverlayADLoaded());
  Vendrix::showBannerAdsTop();
  side.update(DesktopJavaSide::kBannerLoadSeconds);
  EXPECT_EQ(Vendrix::getBannerHeight(), 90);
  Vendrix::showIconAd(689.8f, 713.01f, 100, 100);
  AdOverlay o = side.overlay();
  EXPECT_TRUE(o.iconVisible);
  EXPECT_EQ((std::vector<int>{o.iconX, o.iconY, o.iconW, o.iconH}),
            (std::vector<int>{899, 489, 140, 187}));
  Vendrix::hideIconAd();
  EXPECT_FALSE(side.overlay().iconVisible);
  Vendrix::showRectangleBanner(Vendrix::RECT_BANNER_CENTER);
  EXPECT_TRUE(side.overlay().rectBannerVisible);
  Vendrix::hideRectangleBanner();
  Vendrix::hideBannerAds();
  EXPECT_EQ(Vendrix::getBannerHeight(), 0);
  Vendrix::showInterstitialAds();
  side.update(DesktopJavaSide::kInterstitialLoadSeconds);
  EXPECT_TRUE(side.overlay().interstitialVisible);
  Vendrix::ShowOverlayAD();
  EXPECT_TRUE(side.overlay().overlayAdVisible);
  Vendrix::showMoreApps();
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::MoreApps);
  AdSponsor::showVideoSponsorAds();
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::VideoSponsor);
  AdSponsor::showSponsorAds();
  EXPECT_EQ(side.overlay().page, AdOverlay::Page::Sponsor);
}

TEST(DesktopJavaSide, WithoutAdsTheBridgeSeesNoAdverts) {
  DesktopJavaSide side(false);
  engine::Services services;
  services.java = &side;
  engine::Director director(services);
  Vendrix::showBannerAdsTop();
  side.update(10);
  EXPECT_FALSE(Vendrix::isIconADLoaded());
  EXPECT_FALSE(Vendrix::isOverlayADLoaded());
  EXPECT_EQ(Vendrix::getBannerHeight(), 0);
}

}  // namespace

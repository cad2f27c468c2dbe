// The desktop stand-in for the app's Java side: the phone's static methods, by class, name and
// signature, turned into placeholder adverts that the window draws over the game.
#include "platform/desktop/desktop_java_side.h"

#include <cmath>
#include <iterator>

#include "engine/services/log.h"
#include "src/ads/java_classes.h"

namespace desktop {
namespace {

enum class Op {
  BannerTop, BannerBottom, HideBanner, Interstitial, ShowRectBanner, HideRectBanner, IconAd,
  IconLoaded, OverlayAd, OverlayLoaded, MoreApps, RewardVideo, BannerHeight,
  LevelName, VideoSponsor, Sponsor
};

struct Method {
  const char* classPath;
  const char* name;
  const char* signature;
  size_t intArgs;
  Op op;
};

// What the phone's two classes answer; anything else is a method the phone lacks.
constexpr Method kMethods[] = {
    {ads::kAdJavaClass, "bannerAdTop", "()V", 0, Op::BannerTop},
    {ads::kAdJavaClass, "bannerAdBottom", "()V", 0, Op::BannerBottom},
    {ads::kAdJavaClass, "hideBanner", "()V", 0, Op::HideBanner},
    {ads::kAdJavaClass, "interstitialAd", "()V", 0, Op::Interstitial},
    {ads::kAdJavaClass, "showRectangleBanner", "(I)V", 1, Op::ShowRectBanner},
    {ads::kAdJavaClass, "rectangleBannerHide", "()V", 0, Op::HideRectBanner},
    {ads::kAdJavaClass, "showIconAd", "(IIII)V", 4, Op::IconAd},
    {ads::kAdJavaClass, "isIconLoaded", "()Ljava/lang/String;", 0, Op::IconLoaded},
    {ads::kAdJavaClass, "ShowAlertAD", "()V", 0, Op::OverlayAd},
    {ads::kAdJavaClass, "isAlertLoaded", "()Ljava/lang/String;", 0, Op::OverlayLoaded},
    {ads::kAdJavaClass, "moreApps", "()V", 0, Op::MoreApps},
    {ads::kAdJavaClass, "RewardVideoAD", "()V", 0, Op::RewardVideo},
    {ads::kAdJavaClass, "bannerHeight", "()Ljava/lang/String;", 0, Op::BannerHeight},
    {ads::kActivityJavaClass, "Show_Level_call", "(I)Ljava/lang/String;", 1, Op::LevelName},
    {ads::kActivityJavaClass, "showVideoSponsorAdsMethod", "()V", 0, Op::VideoSponsor},
    {ads::kActivityJavaClass, "showSponsorAdsMethod", "()V", 0, Op::Sponsor},
};

const Method* find(const std::string& classPath, const std::string& name,
                   const std::string& signature) {
  for (const Method& m : kMethods)
    if (classPath == m.classPath && name == m.name && signature == m.signature) return &m;
  return nullptr;
}

bool returnsString(const Method& m) { return std::string(m.signature).back() == ';'; }

}  // namespace

DesktopJavaSide::DesktopJavaSide(bool adsEnabled, int bannerHeightPx)
    : ads_(adsEnabled), bannerHeight_(bannerHeightPx > 0 ? bannerHeightPx : 0) {}

void DesktopJavaSide::warnOnce(const std::string& message) {
  if (warned_.insert(message).second) engine::warn(message);
}

void DesktopJavaSide::callStaticVoid(const std::string& classPath, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<int>& intArgs) {
  const Method* m = find(classPath, method, signature);
  if (!m || returnsString(*m) || m->intArgs != intArgs.size()) {
    warnOnce("the app's Java side has no static void " + classPath + "." + method + signature +
             " taking " + std::to_string(intArgs.size()) + " ints; the call does nothing");
    return;
  }
  if (!ads_) return;  // no adverts: nothing loads, nothing is drawn
  switch (m->op) {
    case Op::BannerTop:
    case Op::BannerBottom:
      bannerWanted_ = true;
      overlay_.bannerAtBottom = m->op == Op::BannerBottom;
      if (!bannerLoadedAt_) bannerLoadedAt_ = clock_ + kBannerLoadSeconds;
      break;
    case Op::HideBanner: bannerWanted_ = false; break;
    case Op::Interstitial:
      if (!overlay_.interstitialVisible && !interstitialDueAt_)
        interstitialDueAt_ = clock_ + kInterstitialLoadSeconds;
      break;
    case Op::ShowRectBanner:
      overlay_.rectBannerVisible = true;
      overlay_.rectBannerPosition = intArgs[0];
      break;
    case Op::HideRectBanner: overlay_.rectBannerVisible = false; break;
    case Op::IconAd:
      overlay_.iconX = intArgs[0];
      overlay_.iconY = intArgs[1];
      overlay_.iconW = intArgs[2];
      overlay_.iconH = intArgs[3];
      // The game removes the icon by sending an empty rectangle.
      overlay_.iconVisible = intArgs[2] > 0 && intArgs[3] > 0;
      break;
    case Op::OverlayAd: overlay_.overlayAdVisible = true; break;
    case Op::MoreApps: overlay_.page = AdOverlay::Page::MoreApps; break;
    case Op::VideoSponsor: overlay_.page = AdOverlay::Page::VideoSponsor; break;
    case Op::Sponsor: overlay_.page = AdOverlay::Page::Sponsor; break;
    // No rewarded video ever loads on the desktop, so there is nothing to play or report.
    case Op::RewardVideo: break;
    default: break;
  }
  update(0);
}

std::optional<std::string> DesktopJavaSide::callStaticString(const std::string& classPath,
                                                             const std::string& method,
                                                             const std::string& signature) {
  const Method* m = find(classPath, method, signature);
  if (!m || !returnsString(*m)) {
    warnOnce("the app's Java side has no static String " + classPath + "." + method + signature +
             "; there is no answer");
    return std::nullopt;
  }
  switch (m->op) {
    case Op::IconLoaded:
    case Op::OverlayLoaded: return ads_ ? "YES" : "NO";
    case Op::BannerHeight: return std::to_string(overlay_.bannerHeightPx);
    // The level number cannot reach this method (string calls carry no arguments), and nothing
    // in the game shows the answer: an empty name.
    case Op::LevelName: return std::string();
    default: return std::nullopt;
  }
}

bool DesktopJavaSide::consumeTap(engine::Vec2 /*windowPixel*/) {
  // Cards cover the whole window, so where the tap lands does not matter; the topmost goes.
  if (overlay_.page != AdOverlay::Page::None) {
    overlay_.page = AdOverlay::Page::None;
    return true;
  }
  if (overlay_.overlayAdVisible) {
    overlay_.overlayAdVisible = false;
    return true;
  }
  if (overlay_.interstitialVisible) {
    overlay_.interstitialVisible = false;
    return true;
  }
  return false;
}

void DesktopJavaSide::update(float dt) {
  if (std::isfinite(dt) && dt > 0) clock_ += dt;
  if (interstitialDueAt_ && clock_ >= *interstitialDueAt_) {
    overlay_.interstitialVisible = true;
    interstitialDueAt_.reset();
  }
  const bool loaded = bannerLoadedAt_ && clock_ >= *bannerLoadedAt_;
  // The height is the banner's on screen: a hidden or still loading banner takes no room.
  overlay_.bannerVisible = ads_ && bannerWanted_ && loaded;
  overlay_.bannerHeightPx = overlay_.bannerVisible ? bannerHeight_ : 0;
}

}  // namespace desktop

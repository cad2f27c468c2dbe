// The desktop stand-in for the app's Java side: answers the same static methods the phone's
// advertising classes do, and says what placeholder adverts to draw over the game.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/services/java_caller.h"

namespace desktop {

// What the stand-in wants drawn over the game, in window pixels (origin top-left, y down).
struct AdOverlay {
  bool bannerVisible = false;
  bool bannerAtBottom = false;  // "bannerAdBottom" asked for; the top banner is the usual one
  int bannerHeightPx = 0;
  bool iconVisible = false;
  int iconX = 0, iconY = 0, iconW = 0, iconH = 0;  // the rectangle showIconAd received
  bool rectBannerVisible = false;
  int rectBannerPosition = 0;  // the int showRectangleBanner received
  bool interstitialVisible = false;
  bool overlayAdVisible = false;  // the full-window advert of "ShowAlertAD"
  enum class Page { None, MoreApps, VideoSponsor, Sponsor };
  Page page = Page::None;
  bool operator==(const AdOverlay&) const = default;
};

class DesktopJavaSide final : public engine::JavaCaller {
 public:
  // Real adverts take a moment to load: the banner appears this long after it is first asked
  // for (its height reads 0 until then), an interstitial this long after each request.
  static constexpr float kBannerLoadSeconds = 1.0f;
  static constexpr float kInterstitialLoadSeconds = 0.5f;

  // With adsEnabled false no advert ever loads: icon checks answer "NO", the banner height "0",
  // and nothing is drawn.
  explicit DesktopJavaSide(bool adsEnabled, int bannerHeightPx = 90);
  void callStaticVoid(const std::string& classPath, const std::string& method,
                      const std::string& signature, const std::vector<int>& intArgs) override;
  std::optional<std::string> callStaticString(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature) override;
  AdOverlay overlay() const { return overlay_; }
  // A tap on a full-window card (interstitial, overlay advert, more-apps or sponsor page)
  // dismisses the topmost one and is not passed on to the game.
  bool consumeTap(engine::Vec2 windowPixel);
  // Cards and banners that appear after a delay, as real adverts load.
  void update(float dt);

 private:
  void warnOnce(const std::string& message);

  bool ads_;
  int bannerHeight_;
  AdOverlay overlay_;
  float clock_ = 0;
  bool bannerWanted_ = false;
  std::optional<float> bannerLoadedAt_;     // when the banner finishes loading
  std::optional<float> interstitialDueAt_;  // when the requested interstitial appears
  std::set<std::string> warned_;
};

}  // namespace desktop

// The desktop stand-in for the app's Java side: answers the same static methods the phone's
// advertising classes do, and says what placeholder adverts to draw over the game.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/services/java_caller.h"

namespace desktop {

// What the stand-in wants drawn over the game, in window pixels (origin top-left, y down).
struct AdOverlay {
  bool bannerVisible = false;
  int bannerHeightPx = 0;
  bool iconVisible = false;
  int iconX = 0, iconY = 0, iconW = 0, iconH = 0;  // the rectangle showIconAd received
  bool rectBannerVisible = false;
  bool interstitialVisible = false;
  enum class Page { None, MoreApps, VideoSponsor };
  Page page = Page::None;
};

class DesktopJavaSide final : public engine::JavaCaller {
 public:
  // With adsEnabled false no advert ever loads: icon checks answer "NO", the banner height "0",
  // and nothing is drawn.
  explicit DesktopJavaSide(bool adsEnabled, int bannerHeightPx = 90);
  void callStaticVoid(const std::string& classPath, const std::string& method,
                      const std::string& signature, const std::vector<int>& intArgs) override;
  std::optional<std::string> callStaticString(const std::string& classPath,
                                              const std::string& method,
                                              const std::string& signature) override;
  AdOverlay overlay() const { return overlay_; }
  // A tap on a full-window card (interstitial, more-apps or sponsor page) dismisses it and is
  // not passed on to the game.
  bool consumeTap(engine::Vec2 windowPixel);
  // Cards and banners that appear after a delay, as real adverts load.
  void update(float dt);

 private:
  bool ads_;
  int bannerHeight_;
  AdOverlay overlay_;
  float clock_ = 0;
};

}  // namespace desktop

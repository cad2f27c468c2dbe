// The advert placeholders: flat shapes in colours no game art uses, so they never pass for part
// of a screen.
#include "platform/desktop/ad_overlay_view.h"

#include <algorithm>

#include "engine/core/director.h"

namespace desktop {

namespace {

struct PixelRect {
  float x, y, w, h;  // window pixels, origin top-left
};

void fill(engine::DrawList& out, const engine::Director& d, PixelRect r, engine::Color4B c) {
  engine::DrawItem item;
  item.color = c;
  item.verts[0] = d.convertToGL({r.x, r.y + r.h});
  item.verts[1] = d.convertToGL({r.x + r.w, r.y + r.h});
  item.verts[2] = d.convertToGL({r.x + r.w, r.y});
  item.verts[3] = d.convertToGL({r.x, r.y});
  item.uvs[0] = {0, 1}; item.uvs[1] = {1, 1}; item.uvs[2] = {1, 0}; item.uvs[3] = {0, 0};
  out.add(item);
}

// A panel with a border, the way an advert frame looks.
void panel(engine::DrawList& out, const engine::Director& d, PixelRect r, engine::Color4B border, engine::Color4B body) {
  fill(out, d, r, border);
  const float b = std::max(2.0f, std::min(r.w, r.h) * 0.06f);
  if (r.w > 2 * b && r.h > 2 * b) fill(out, d, {r.x + b, r.y + b, r.w - 2 * b, r.h - 2 * b}, body);
}

constexpr engine::Color4B kFrame{40, 40, 48, 255}, kBanner{250, 200, 40, 255}, kIcon{255, 120, 20, 255},
    kRect{60, 140, 230, 255}, kDim{0, 0, 0, 190}, kCard{245, 245, 245, 255}, kMoreApps{70, 170, 90, 255},
    kSponsor{150, 80, 200, 255};

}  // namespace

void appendAdOverlay(const AdOverlay& o, const engine::Director& d, engine::DrawList& out) {
  const engine::Size px = d.getFrameSize();
  const float W = px.width, H = px.height;
  if (o.bannerVisible && o.bannerHeightPx > 0) {
    const float h = static_cast<float>(o.bannerHeightPx);
    panel(out, d, {0, o.bannerAtBottom ? H - h : 0, W, h}, kFrame, kBanner);
  }
  if (o.iconVisible && o.iconW > 0 && o.iconH > 0)
    panel(out, d, {float(o.iconX), float(o.iconY), float(o.iconW), float(o.iconH)}, kFrame, kIcon);
  if (o.rectBannerVisible) {
    // The phone's medium rectangle is 300 x 250 dp; here it keeps that shape at half the width.
    const float w = W * 0.5f, h = w * 250 / 300;
    panel(out, d, {(W - w) / 2, H - h - H * 0.05f, w, h}, kFrame, kRect);
  }
  const bool card = o.interstitialVisible || o.overlayAdVisible;
  if (card || o.page != AdOverlay::Page::None) {
    fill(out, d, {0, 0, W, H}, kDim);
    const engine::Color4B body = o.page == AdOverlay::Page::MoreApps ? kMoreApps
                                 : o.page == AdOverlay::Page::None   ? kCard
                                                                     : kSponsor;
    panel(out, d, {W * 0.1f, H * 0.15f, W * 0.8f, H * 0.7f}, kFrame, body);
  }
}

}  // namespace desktop

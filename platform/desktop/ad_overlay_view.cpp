// The advert placeholders: flat shapes in colours no game art uses, so they never pass for part
// of a screen.
#include "platform/desktop/ad_overlay_view.h"

#include <algorithm>
#include <optional>

#include "engine/core/director.h"

namespace desktop {

namespace {


void fill(engine::DrawList& out, const engine::Director& d, OverlayRect r, engine::Color4B c) {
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
void panel(engine::DrawList& out, const engine::Director& d, OverlayRect r, engine::Color4B border, engine::Color4B body) {
  fill(out, d, r, border);
  const float b = std::max(2.0f, std::min(r.w, r.h) * 0.06f);
  if (r.w > 2 * b && r.h > 2 * b) fill(out, d, {r.x + b, r.y + b, r.w - 2 * b, r.h - 2 * b}, body);
}

// The exit popup's question and buttons: the rectangle banner comes with the popup and must
// leave every one of them in sight and in reach.
constexpr const char* kPopupParts[] = {"dialogue", "yes_button", "no_button", "more_button"};

// The window pixel row of the popup's top edge (its highest part); nothing when no popup is drawn.
std::optional<float> popupTop(const engine::Director& d) {
  std::optional<float> top;
  const engine::Size px = d.getFrameSize();
  for (const char* name : kPopupParts)
    for (const engine::DrawItem* item : d.drawList().byNodeName(name)) {
      // An earlier popup closed with No leaves its parts parked far outside the window.
      float itemTop = px.height;
      bool inside = true;
      for (const engine::Vec2& v : item->verts) {
        const engine::Vec2 p = d.convertToUI(v);
        inside = inside && p.x > -1 && p.y > -1 && p.x < px.width + 1 && p.y < px.height + 1;
        itemTop = std::min(itemTop, p.y);
      }
      if (inside && (!top || itemTop < *top)) top = itemTop;
    }
  return top;
}

constexpr engine::Color4B kFrame{40, 40, 48, 255}, kBanner{250, 200, 40, 255}, kIcon{255, 120, 20, 255},
    kRect{60, 140, 230, 255}, kDim{0, 0, 0, 190}, kCard{245, 245, 245, 255}, kMoreApps{70, 170, 90, 255},
    kSponsor{150, 80, 200, 255};

}  // namespace

OverlayRect rectangleBannerPlace(float W, float H, std::optional<float> popupTopPx) {
  // The phone's medium rectangle is 300 x 250 dp; here it keeps that shape at half the width.
  float w = W * 0.5f, h = w * 250 / 300;
  const float margin = H * 0.02f;
  // The room above the popup, as a phone's banner sits clear of the dialogue; without a popup
  // (or above a popup that fills the window) it sits near the top.
  const float room = popupTopPx ? std::max(0.0f, *popupTopPx - 2 * margin) : H;
  if (h > room && room > 0) {
    h = room;
    w = h * 300 / 250;
  }
  const float y = popupTopPx && room > 0 ? (*popupTopPx - h) / 2 : margin;
  return {(W - w) / 2, std::max(0.0f, y), w, h};
}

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
    const OverlayRect r = rectangleBannerPlace(W, H, popupTop(d));
    panel(out, d, r, kFrame, kRect);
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

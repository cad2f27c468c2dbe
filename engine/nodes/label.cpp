// TTF labels: measured when their text changes, drawn as one text item over their content box.
#include "engine/nodes/label.h"

#include <cmath>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/nodes/quad.h"
#include "engine/services/font_metrics.h"
#include "engine/services/log.h"
#include "engine/services/services.h"

namespace engine {
namespace {

// Typical proportions of a sans-serif face, used only when the font itself cannot be read, so
// that a label still has a plausible box to lay out and tap.
constexpr float kEstimatedAdvance = 0.6f;
constexpr float kEstimatedLineHeight = 1.2f;

size_t codePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

Label::Label() { anchor_ = {0.5f, 0.5f}; }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size) {
  Label* l = make<Label>();
  if (!l) return nullptr;
  l->font_ = fontFile;
  if (!std::isfinite(size) || size <= 0) {
    warn("label '" + text + "': font size " + std::to_string(size) + " is not a positive number; 12 is used");
    size = 12;
  }
  l->fontSize_ = size;
  l->setString(text);
  return l;
}

void Label::setString(const std::string& text) {
  text_ = text;
  measure();
}

void Label::measure() {
  Director* d = Director::get();
  FontMetrics* fonts = d ? d->services().fonts : nullptr;
  Size s = fonts ? fonts->measure(font_, fontSize_, text_) : Size{};
  // The metrics service warns about an unreadable font (once per font, not once per label).
  if (!text_.empty() && (s.width <= 0 || s.height <= 0)) {
    s = {float(codePoints(text_)) * fontSize_ * kEstimatedAdvance, fontSize_ * kEstimatedLineHeight};
  }
  setContentSize(s);
}

void Label::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (text_.empty()) return;
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  DrawItem item = makeQuad(this, world, {0, 0, contentSize_.width, contentSize_.height}, uvs,
                           displayedOpacity);
  out.addText(std::move(item), text_, font_, fontSize_);
}

}  // namespace engine

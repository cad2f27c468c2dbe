// Image buttons: hit-tested against their bounding box in the parent's space, the same test the
// screens use for "touch inside X".
#include "engine/nodes/image_button.h"

#include "engine/core/director.h"
#include "engine/input/events.h"
#include "engine/nodes/quad.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {

ImageButton::ImageButton() { anchor_ = {0.5f, 0.5f}; }

ImageButton* ImageButton::create(const std::string& normalImage, const std::string& pressedImage) {
  ImageButton* b = make<ImageButton>();
  if (!b) return nullptr;
  Director* d = Director::get();
  TextureCache* cache = d ? d->services().textures : nullptr;
  if (!cache) {
    warn("image button '" + normalImage + "': no texture cache is installed; the button is empty");
    return b;
  }
  b->normal_ = cache->addImage(normalImage);
  b->pressed_ = pressedImage.empty() ? b->normal_ : cache->addImage(pressedImage);
  b->setContentSize(textureSize(b->normal_));
  return b;
}

void ImageButton::setEnabled(bool v) {
  enabled_ = v;
  if (!v) held_ = highlighted_ = false;
}

void ImageButton::setSwallowTouches(bool v) {
  swallow_ = v;
  if (listener_) listener_->setSwallowTouches(v);
}

void ImageButton::onEnter() {
  Node::onEnter();
  Director* d = Director::get();
  if (!d || (listener_ && listener_->getNode() == this)) return;
  TouchListener* l = TouchListener::create();
  l->setSwallowTouches(swallow_);
  l->onTouchBegan = [this](Touch* t) { return touchBegan(t); };
  l->onTouchMoved = [this](Touch* t) { touchMoved(t); };
  l->onTouchEnded = [this](Touch* t) { touchFinished(t, false); };
  l->onTouchCancelled = [this](Touch* t) { touchFinished(t, true); };
  d->eventDispatcher().addTouchListener(l, this);
  listener_ = l;
}

void ImageButton::onExit() {
  // Off the running scene the button takes no touches; a new listener is made if it returns.
  if (Director* d = Director::get(); d && listener_) d->eventDispatcher().removeListener(listener_.get());
  listener_ = nullptr;
  held_ = highlighted_ = false;
  Node::onExit();
}

bool ImageButton::contains(Vec2 p) const {
  const Vec2 local = parent_ ? parent_->convertToNodeSpace(p) : p;
  return getBoundingBox().containsPoint(local);
}

bool ImageButton::reachable() const {
  if (!enabled_ || !running_) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void ImageButton::notify(TouchPhase phase) {
  // A copy: the handler may replace itself, or remove this button, while it runs.
  if (Handler h = handler_) h(this, phase);
}

bool ImageButton::touchBegan(Touch* t) {
  if (!reachable() || !contains(t->getLocation())) return false;
  held_ = highlighted_ = true;
  notify(TouchPhase::Began);
  return true;
}

void ImageButton::touchMoved(Touch* t) {
  if (!held_) return;
  highlighted_ = contains(t->getLocation());
  notify(TouchPhase::Moved);
}

void ImageButton::touchFinished(Touch* t, bool cancelled) {
  if (!held_) return;
  held_ = highlighted_ = false;
  notify(cancelled || !contains(t->getLocation()) ? TouchPhase::Cancelled : TouchPhase::Ended);
}

void ImageButton::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  Texture* tex = highlighted_ && pressed_ ? pressed_ : normal_;
  if (!tex) return;
  // The pressed image is fitted to the normal one's box so that the tap area never jumps.
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  DrawItem item = makeQuad(this, world, {0, 0, contentSize_.width, contentSize_.height}, uvs,
                           displayedOpacity);
  item.texture = tex;
  out.add(std::move(item));
}

}  // namespace engine

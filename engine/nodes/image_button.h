// A button widget drawn from an image (and an optional pressed image) that claims the touches
// landing on it and reports their phases to one handler.
#pragma once
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace engine {

struct Texture;
class TouchListener;
struct Touch;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class ImageButton : public Node {
 public:
  using Handler = std::function<void(ImageButton*, TouchPhase)>;

  // An empty pressed image means the normal image serves for both states. Never null: a
  // missing image gives the cache's placeholder.
  static ImageButton* create(const std::string& normalImage, const std::string& pressedImage = "");

  // Public for make<ImageButton>(); code uses create().
  ImageButton();

  // Began when a touch lands inside the bounding box; then Moved, and Ended when the finger is
  // lifted inside the box or Cancelled when it is lifted outside it (or the system cancels).
  void setTouchHandler(Handler h) { handler_ = std::move(h); }

  // A disabled or invisible button lets touches through and drops the one it holds.
  void setEnabled(bool v);
  bool isEnabled() const { return enabled_; }
  // On by default: a touch the button takes is hidden from the listeners beneath it.
  void setSwallowTouches(bool v);
  bool isSwallowTouches() const { return swallow_; }
  // True while a touch that began on the button is held inside it.
  bool isHighlighted() const { return highlighted_; }

  Texture* getNormalTexture() const { return normal_; }
  Texture* getPressedTexture() const { return pressed_; }

  void onEnter() override;
  void onExit() override;
  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;

 private:
  bool touchBegan(Touch* t);
  void touchMoved(Touch* t);
  void touchFinished(Touch* t, bool cancelled);
  bool contains(Vec2 designPoint) const;
  bool reachable() const;
  void notify(TouchPhase phase);

  Texture* normal_ = nullptr;   // owned by the texture cache
  Texture* pressed_ = nullptr;
  Handler handler_;
  RefPtr<TouchListener> listener_;  // registered while the button is in the running scene
  bool enabled_ = true;
  bool swallow_ = true;
  bool held_ = false;
  bool highlighted_ = false;
};

}  // namespace engine

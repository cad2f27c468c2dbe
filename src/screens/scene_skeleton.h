// The pattern every screen shares: the overlay with its icon advert, the touch and key
// listeners, the back key's road, the music restart check and the banner squeeze. Each
// screen's values come from one table instead of being written out fifteen times.
#pragma once
#include <string_view>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"

class UiButton;
namespace engine {
class Sprite;
}

enum class BackKey {
  None,              // no key listener
  EndApplication,    // any key ends the game
  ToTitle,           // replace-scene with the title screen
  ToActivityHub,     // replace-scene with the activity hub
  PopupAudioFirst,   // pause sounds and the game loop, then add the exit popup
  PopupPopupFirst,   // add the exit popup, then pause
};

struct ScreenValues {
  const char* className;
  int overlayZ;  // 0 when the skeleton builds no overlay
  bool hasIcon;
  float iconX, iconY;
  BackKey backKey;
  bool musicCheck;
  bool bannerSqueeze;
  bool swallowTouches;
  UiButton** overlay;  // the screen's global
};

// The values of the screen with that class name; the start screen's for an unknown one.
const ScreenValues& screenValues(std::string_view className);

class GameScreen : public engine::Layer {
 public:
  explicit GameScreen(std::string_view className) : values_(screenValues(className)) {}

  virtual bool onTouchBegan(engine::Touch* touch) { return true; }
  virtual void onTouchMoved(engine::Touch* touch) {}
  virtual void onTouchEnded(engine::Touch* touch) {}
  // The touch was taken away (the exit popup opened over the screen): whatever the finger
  // carried goes home. Like a lifted finger unless a screen places items on the lift.
  virtual void onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }
  virtual void onKeyReleased(engine::KeyCode key);
  // Restarts the title music when nothing plays.
  void IsBgSound(float dt);
  // Opens the exit popup over this screen, once, in the order the screen's values give.
  void openExitPopup();
  // Ends the application; nothing in the game invokes it.
  void menuCloseCallback(engine::Ref* sender);
  const ScreenValues& values() const { return values_; }

 protected:
  // Layer set-up and the overlay with its icon; returns false when the layer cannot be set up.
  bool beginScreen();
  // Listeners, the music check and the banner squeeze, after the screen's own content.
  void finishScreen();
  // The touch in this layer's own space, so hit tests hold when the layer is squeezed.
  engine::Vec2 touchLocation(engine::Touch* touch) const;
  // The touch in window design coordinates, for screens that test without the conversion.
  engine::Vec2 windowLocation(engine::Touch* touch) const;
  // The full-window background every screen starts with, named "background", at z 0.
  engine::Sprite* addBackground(const char* file);
  engine::Sprite* addBackground(const char* file, float scaleX, float scaleY);
  // Runs the squeeze now and once a second.
  void startBannerSqueeze();
  void addTouchListener();
  void addKeyListener();

  const ScreenValues& values_;
  UiButton* overlay_ = nullptr;
};

// A new, initialised screen layer named after its class; null when its init fails.
template <class T>
T* createScreenLayer() {
  T* screen = engine::make<T>();
  if (screen) screen->setName(T::kClassName);
  return screen;
}

// A new scene named after the screen's class with one initialised screen inside; the scene is
// left empty when the screen's init fails.
template <class T>
engine::Scene* createScreenScene() {
  engine::Scene* scene = engine::Scene::create();
  scene->setName(T::kClassName);
  if (T* screen = createScreenLayer<T>()) scene->addChild(screen);
  return scene;
}

// The screen layer of the running scene, when it is a GameScreen.
GameScreen* runningScreen();

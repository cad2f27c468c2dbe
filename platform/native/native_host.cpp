// The native API over the game: the C functions a host calls, and the host object behind them.
#include "platform/native/native_host.h"

#include <algorithm>
#include <filesystem>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/services/file_store.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/system_random.h"
#include "engine/services/texture_cache.h"
#include "engine/services/ttf_font_metrics.h"
#include "engine/services/zip_lookup.h"
#include "platform/native/plumora_native.h"
#include "src/app/GameApplication.h"

namespace native_host {
namespace {
// A frame longer than this (the app was stopped in a debugger, the phone stalled) is taken as
// this long, so that actions do not leap to their ends.
constexpr double kLongestFrame = 0.25;
}  // namespace

NativeHost::NativeHost(const HostOptions& o, engine::JavaCaller* java) {
  files_ = engine::makeAssetLookup(o.assets);
  textures_ = std::make_unique<engine::TextureCache>(*files_);
  store_ = std::make_unique<engine::FileStore>(o.dataDir);
  random_ = std::make_unique<engine::SystemRandom>();
  fonts_ = std::make_unique<engine::TtfFontMetrics>(*files_);
  // The phone's audio output is not written yet: the game's sounds keep their state and lengths
  // as the headless audio keeps them, silently.
  audio_ = std::make_unique<engine::RecordingAudio>(files_.get());
  services_ = std::make_unique<engine::Services>();
  services_->files = files_.get();
  services_->textures = textures_.get();
  services_->store = store_.get();
  services_->random = random_.get();
  services_->fonts = fonts_.get();
  services_->audio = audio_.get();
  services_->java = java;
  director_ = std::make_unique<engine::Director>(*services_);
  director_->setFrameSize({float(o.widthPx), float(o.heightPx)});
  app_ = std::make_unique<GameApplication>(o.startScreen.empty() ? std::string("lodingscreen") : o.startScreen);
  app_->initGLContextAttrs();
  app_->applicationDidFinishLaunching();
  if (!director_->hasView()) director_->createView("Plumora_New");
}

NativeHost::~NativeHost() {
  // The director goes first: its scenes hold textures and listeners of the services.
  director_.reset();
  app_.reset();
}

bool NativeHost::frame(double seconds) {
  if (director_->hasEnded()) return false;
  director_->mainLoop(static_cast<float>(std::clamp(seconds, 0.0, kLongestFrame)));
  return !director_->hasEnded();
}

void NativeHost::touch(int phase, engine::Vec2 p) {
  engine::EventDispatcher& events = director_->eventDispatcher();
  switch (phase) {
    case PLUMORA_TOUCH_BEGAN:
      // One finger, as the game listens to one: a second finger while one is down is ignored.
      if (touching_) return;
      touching_ = true;
      events.queueTouchBegan(++touchId_, p);
      break;
    case PLUMORA_TOUCH_MOVED:
      if (touching_) events.queueTouchMoved(touchId_, p);
      break;
    case PLUMORA_TOUCH_ENDED:
      if (touching_) events.queueTouchEnded(touchId_, p);
      touching_ = false;
      break;
    case PLUMORA_TOUCH_CANCELLED:
      if (touching_) events.queueTouchCancelled(touchId_, p);
      touching_ = false;
      break;
    default: break;
  }
}

void NativeHost::back() { director_->eventDispatcher().queueKeyReleased(engine::KeyCode::Back); }

void NativeHost::pause() {
  if (paused_) return;
  paused_ = true;
  app_->applicationDidEnterBackground();
}

void NativeHost::resume() {
  if (!paused_) return;
  paused_ = false;
  app_->applicationWillEnterForeground();
}

std::string NativeHost::sceneName() const {
  engine::Scene* s = director_->getRunningScene();
  return s ? s->getName() : std::string();
}

bool NativeHost::nodeCentre(const std::string& name, engine::Vec2& windowPixel) const {
  engine::Scene* s = director_->getRunningScene();
  engine::Node* n = s ? s->findByName(name) : nullptr;
  if (!n) return false;
  const engine::Rect box = n->getBoundingBox();
  const engine::Vec2 mid{box.midX(), box.midY()};
  windowPixel = director_->convertToUI(n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid);
  return true;
}

}  // namespace native_host

// --- the C API ----------------------------------------------------------------------------------

struct PlumoraGame {
  std::unique_ptr<native_host::NativeHost> host;
  std::string sceneName;  // what plumora_scene_name hands out, kept until the next call
};

namespace native_host {
// The Java caller the loaded library offers (jni_host.cpp), or null on a host without Java.
engine::JavaCaller* hostJavaCaller();
}  // namespace native_host

extern "C" {

PlumoraGame* plumora_create(int width, int height, const char* dataDir, const char* assets, const char* start) {
  namespace fs = std::filesystem;
  if (width <= 0 || height <= 0 || !dataDir || !assets) {
    engine::warn("plumora_create: a window of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, a data folder and an asset pack are needed; no game is made");
    return nullptr;
  }
  std::error_code ec;
  if (!fs::exists(assets, ec)) {
    engine::warn(std::string("plumora_create: the asset pack \"") + assets + "\" does not exist; no game is made");
    return nullptr;
  }
  fs::create_directories(dataDir, ec);
  native_host::HostOptions o;
  o.widthPx = width;
  o.heightPx = height;
  o.dataDir = dataDir;
  o.assets = assets;
  o.startScreen = start ? start : "";
  auto game = new PlumoraGame;
  game->host = std::make_unique<native_host::NativeHost>(o, native_host::hostJavaCaller());
  return game;
}

int plumora_frame(PlumoraGame* g, float seconds) { return g && g->host->frame(seconds) ? 1 : 0; }

void plumora_touch(PlumoraGame* g, int phase, float x, float y) {
  if (g) g->host->touch(phase, {x, y});
}

void plumora_back(PlumoraGame* g) {
  if (g) g->host->back();
}

void plumora_pause(PlumoraGame* g) {
  if (g) g->host->pause();
}

void plumora_resume(PlumoraGame* g) {
  if (g) g->host->resume();
}

void plumora_destroy(PlumoraGame* g) { delete g; }

const char* plumora_scene_name(PlumoraGame* g) {
  if (!g) return "";
  g->sceneName = g->host->sceneName();
  return g->sceneName.c_str();
}

int plumora_node_centre(PlumoraGame* g, const char* name, float* x, float* y) {
  engine::Vec2 p;
  if (!g || !name || !g->host->nodeCentre(name, p)) return 0;
  if (x) *x = p.x;
  if (y) *y = p.y;
  return 1;
}

}  // extern "C"

// The desktop frame loop. Headless runs the fixed 1/60 s clock as fast as it can; the window
// runs on the wall clock at the director's frame interval. Both draw with the same software
// renderer, so a headless screenshot is what the window would show.
#include "platform/desktop/desktop_app.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

#include "engine/backends/headless/recording_audio.h"
#include "engine/backends/sdl/mixer_audio.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/services/file_store.h"
#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/system_random.h"
#include "engine/services/texture_cache.h"
#include "engine/services/ttf_font_metrics.h"
#include "platform/desktop/ad_overlay_view.h"

namespace desktop {

using engine::warn;

namespace {
constexpr double kHeadlessStep = 1.0 / 60;
// A frame longer than this (a debugger stop, a dragged window) is taken as this long, so that
// actions do not leap to their ends.
constexpr double kLongestFrame = 0.25;
constexpr double kSlack = 1e-6;
}  // namespace

DesktopApp::DesktopApp(const Options& options, const AssetPaths& assets, GameEntry game,
                       std::vector<ScriptCommand> script, std::FILE* traceOut)
    : options_(options), game_(game), traceOut_(traceOut) {
  if (!options_.headless) {
    sdlVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!sdlVideo_) warn(std::string("window: SDL video cannot start (") + SDL_GetError() + "); running without a window");
  }

  // Real art in the override folder wins over the generated pack. Both are absolute folders,
  // so the lookup's root is "/" and they are its search paths.
  std::vector<std::string> paths;
  if (!assets.override.empty() && std::filesystem::is_directory(assets.override)) paths.push_back(assets.override);
  paths.push_back(assets.pack);
  files_ = std::make_unique<engine::SearchPathLookup>("/", paths);
  textures_ = std::make_unique<engine::TextureCache>(*files_);
  textures_->setReleaseHook(&engine::SdlRenderer::releaseTexture);
  store_ = std::make_unique<engine::FileStore>(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
  if (options_.seed)
    random_ = std::make_unique<engine::SeededRandom>(*options_.seed);
  else
    random_ = std::make_unique<engine::SystemRandom>();
  fonts_ = std::make_unique<engine::TtfFontMetrics>(*files_);
  // Headless runs many times faster than real time: its sounds would only be noise.
  auto silent = std::make_unique<engine::RecordingAudio>(files_.get());
  audio_ = options_.headless ? std::move(silent) : engine::MixerAudio::open(files_.get(), std::move(silent));
  java_ = std::make_unique<DesktopJavaSide>(!options_.noAds);

  services_.files = files_.get();
  services_.textures = textures_.get();
  services_.random = random_.get();
  services_.fonts = fonts_.get();
  services_.audio = audio_.get();
  services_.store = store_.get();
  services_.java = java_.get();
  if (options_.trace) {
    traceLog_ = std::make_unique<engine::TraceLog>(
        [this] { return director_ ? director_->getTotalTime() : 0.0; },
        [this](const std::string& line) {
          std::fputs(line.c_str(), traceOut_);
          std::fputc('\n', traceOut_);
        });
    tracedAudio_ = std::make_unique<engine::TracingAudio>(*audio_, *traceLog_);
    tracedJava_ = std::make_unique<engine::TracingJavaCaller>(*java_, *traceLog_);
    tracedStore_ = std::make_unique<engine::TracingStore>(*store_, *traceLog_);
    services_.audio = tracedAudio_.get();
    services_.java = tracedJava_.get();
    services_.store = tracedStore_.get();
  }

  director_ = std::make_unique<engine::Director>(services_);
  director_->setFrameSize({float(options_.windowWidth), float(options_.windowHeight)});
  director_->setViewFactory([this](const std::string& title) { openWindow(title); });
  if (traceLog_) directorTrace_ = std::make_unique<engine::DirectorTrace>(*director_, *traceLog_);
  // Scenes are named by the screen table; a game that runs its first scene some other way gets
  // it named after --start, so the trace never starts with an unnamed screen.
  director_->setSceneChangedCallback([this](engine::Scene* s) {
    if (s && s->getName().empty() && !firstScene_.empty() && director_->getFrameCount() == 0) s->setName(firstScene_);
    if (traceLog_) traceLog_->write("scene " + engine::traceName(s));
  });
  input_ = std::make_unique<engine::SdlInput>(*director_);
  // Minimise and restore reach the game as its application's background and foreground.
  input_->setLifecycle([this] { if (app_) app_->applicationDidEnterBackground(); },
                       [this] { if (app_) app_->applicationWillEnterForeground(); });
  input_->setTouchFilter([this](engine::Vec2 px) { return java_->consumeTap(px); });
  if (!script.empty()) script_.emplace(script);
}

DesktopApp::~DesktopApp() {
  // The director goes first: its scenes hold textures and listeners of the services below.
  input_.reset();
  directorTrace_.reset();
  director_.reset();
  app_.reset();
  windowRenderer_.reset();
  canvas_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (traceOut_) std::fflush(traceOut_);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopApp::openWindow(const std::string& title) {
  if (options_.headless || !sdlVideo_ || window_) return;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.windowWidth,
                             options_.windowHeight, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    warn(std::string("window '") + title + "': cannot be opened (" + SDL_GetError() + "); running without one");
    return;
  }
  engine::RendererKind kind = engine::RendererKind::Auto;
  engine::SdlRenderer::parseKind(options_.renderer, kind);
  windowRenderer_ = engine::SdlRenderer::forWindow(window_, kind);
  if (windowRenderer_) {
    windowRenderer_->setFileLookup(files_.get());
    const SDL_Point size = windowRenderer_->outputSize();
    director_->setFrameSize({float(size.x), float(size.y)});
  }
}

void DesktopApp::launch() {
  firstScene_ = options_.start.empty() ? game_.firstScreen : options_.start;
  app_ = game_.makeApplication(firstScene_);
  app_->initGLContextAttrs();
  app_->applicationDidFinishLaunching();
  if (!director_->hasView()) director_->createView("Plumora_New");
}

int DesktopApp::run() {
  launch();
  if (options_.headless || !window_)
    runHeadless();
  else
    runWindowed();
  if (!options_.screenshot.empty() && !timedShotTaken_) {
    if (options_.screenshotAt >= 0)
      warn("screenshot at " + std::to_string(options_.screenshotAt) + " s: the game ended at " +
           std::to_string(director_->getTotalTime()) + " s; the last frame is written instead");
    saveShot(options_.screenshot);
  }
  return 0;
}

bool DesktopApp::timeIsUp() const {
  const double now = director_->getTotalTime();
  const bool scriptDone = !script_ || script_->finished(now);
  // The script's end ends the game unless --seconds asks for more; --seconds alone ends it too.
  if (options_.seconds >= 0) return scriptDone && now + kSlack >= options_.seconds;
  if (script_) return scriptDone;
  // A window stays open until it is closed; headless, the timed shot is the last thing asked for.
  if (options_.screenshotAt >= 0 && !window_) return timedShotTaken_;
  return false;
}

void DesktopApp::frame(double dt) {
  if (script_) script_->beforeFrame(director_->getTotalTime(), *this);
  java_->update(static_cast<float>(dt));
  director_->mainLoop(static_cast<float>(dt));
  afterFrameShots();
}

void DesktopApp::afterFrameShots() {
  if (options_.screenshot.empty() || timedShotTaken_ || options_.screenshotAt < 0) return;
  if (director_->getTotalTime() + kSlack >= options_.screenshotAt) {
    saveShot(options_.screenshot);
    timedShotTaken_ = true;
  }
}

void DesktopApp::runHeadless() {
  if (options_.seconds < 0 && !script_ && options_.screenshotAt < 0) {
    // The window ends when it is closed; without one, nothing would.
    warn("no window and nothing to say when to stop (--seconds, --script or --screenshot FILE@SECONDS); "
         "running one frame");
    frame(kHeadlessStep);
    return;
  }
  while (!director_->hasEnded() && !timeIsUp()) frame(kHeadlessStep);
}

void DesktopApp::runWindowed() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool wasAnimating = true;
  while (!director_->hasEnded() && !timeIsUp()) {
    SDL_Event e;
    SDL_Point size = windowRenderer_ ? windowRenderer_->outputSize() : SDL_Point{options_.windowWidth, options_.windowHeight};
    while (SDL_PollEvent(&e)) {
      input_->handle(e, size);
      // Uncovered, the window may have lost what it showed; a standing screen draws nothing new.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && windowRenderer_)
        windowRenderer_->redrawAll();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowRenderer_) {
        size = windowRenderer_->outputSize();
        director_->setFrameSize({float(size.x), float(size.y)});
      }
    }
    if (director_->hasEnded()) break;
    if (!director_->isAnimating()) {
      // In the background: no frames, no game time; wake up for the window's events.
      wasAnimating = false;
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    // Back from the background, the time spent away is not game time.
    const double dt = wasAnimating ? std::min((now - last) / freq, kLongestFrame) : director_->getAnimationInterval();
    wasAnimating = true;
    last = now;
    frame(dt);
    if (windowRenderer_) {
      drawFrame(*windowRenderer_);
      windowRenderer_->present();
    }
    const double spent = (SDL_GetPerformanceCounter() - now) / freq;
    const double wait = director_->getAnimationInterval() - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
}

void DesktopApp::drawFrame(engine::SdlRenderer& renderer) {
  overlayList_.clear();
  appendAdOverlay(java_->overlay(), *director_, overlayList_);
  // Only what changed since the last frame is drawn; a screen where nothing moves draws nothing.
  renderer.drawFrame({&director_->drawList(), &overlayList_}, director_->getWinSize());
}

void DesktopApp::saveShot(const std::string& file) {
  engine::SdlRenderer* r = windowRenderer_.get();
  if (!r) {
    const engine::Size px = director_->getFrameSize();
    const int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
    if (!canvas_ || canvas_->width() != w || canvas_->height() != h) {
      canvas_ = std::make_unique<engine::OffscreenCanvas>(w, h);
      if (canvas_->valid()) canvas_->renderer().setFileLookup(files_.get());
    }
    if (!canvas_->valid()) return;
    r = &canvas_->renderer();
  } else {
    // A standing frame is not drawn again, and a GPU's back buffer holds no old frame.
    r->redrawAll();
  }
  drawFrame(*r);
  r->savePng(file);
}

bool DesktopApp::takenByAdvert(engine::Vec2 px) { return java_->consumeTap(px); }

void DesktopApp::touchDown(engine::Vec2 p) {
  const engine::Vec2 px = director_->convertToUI(p);
  touchTakenByAdvert_ = takenByAdvert(px);
  if (!touchTakenByAdvert_) director_->eventDispatcher().queueTouchBegan(++touchId_, px);
}

void DesktopApp::touchMove(engine::Vec2 p) {
  if (!touchTakenByAdvert_) director_->eventDispatcher().queueTouchMoved(touchId_, director_->convertToUI(p));
}

void DesktopApp::touchUp(engine::Vec2 p) {
  if (!touchTakenByAdvert_) director_->eventDispatcher().queueTouchEnded(touchId_, director_->convertToUI(p));
  touchTakenByAdvert_ = false;
}

void DesktopApp::keyBack() { director_->eventDispatcher().queueKeyReleased(engine::KeyCode::Back); }

void DesktopApp::shot(const std::string& file) { saveShot(file); }

}  // namespace desktop

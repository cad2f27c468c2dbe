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
#include "platform/desktop/controls.h"
#include "platform/desktop/window_manager.h"

namespace desktop {

using engine::warn;

namespace {
constexpr double kHeadlessStep = 1.0 / 60;
// A frame longer than this (a debugger stop, a dragged window) is taken as this long, so that
// actions do not leap to their ends.
constexpr double kLongestFrame = 0.25;
constexpr double kSlack = 1e-6;

double wallSeconds() { return SDL_GetTicks64() / 1000.0; }
}  // namespace

DesktopApp::DesktopApp(const Options& options, const AssetPaths& assets, GameEntry game,
                       std::vector<ScriptCommand> script, std::FILE* traceOut)
    : options_(options), game_(game), traceOut_(traceOut), controls_(options.kiosk) {
  if (!options_.headless) {
    sdlVideo_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!sdlVideo_) warn(std::string("window: SDL video cannot start (") + SDL_GetError() + "); running without a window");
  }

  // Real art in the override folder wins over the generated pack. Both are absolute folders,
  // so the lookup's root is "/" and they are its search paths.
  std::vector<std::string> paths;
  if (!assets.override.empty() && std::filesystem::is_directory(assets.override)) paths.push_back(assets.override);
  // Without a pack (a broken install, already warned about) nothing is found, not "/".
  if (!assets.pack.empty()) paths.push_back(assets.pack);
  files_ = std::make_unique<engine::SearchPathLookup>("/", paths);
  textures_ = std::make_unique<engine::TextureCache>(*files_);
  textures_->setReleaseHook(&engine::SdlRenderer::releaseTexture);
  dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
  store_ = std::make_unique<engine::FileStore>(dataDir_);
  if (options_.seed)
    random_ = std::make_unique<engine::SeededRandom>(*options_.seed);
  else
    random_ = std::make_unique<engine::SystemRandom>();
  fonts_ = std::make_unique<engine::TtfFontMetrics>(*files_);
  // Headless runs many times faster than real time: its sounds would only be noise.
  auto silent = std::make_unique<engine::RecordingAudio>(files_.get());
  audio_ = options_.headless ? std::move(silent) : engine::MixerAudio::open(files_.get(), std::move(silent));
  // The saved choices, and this run's flags on top of them (the flags are not saved).
  settings_ = loadSettings(dataDir_);
  sound_ = std::make_unique<SoundSwitch>(*audio_, settings_.music && !options_.mute && !options_.noMusic,
                                         settings_.effects && !options_.mute && !options_.noEffects);
  java_ = std::make_unique<DesktopJavaSide>(!options_.noAds);

  services_.files = files_.get();
  services_.textures = textures_.get();
  services_.random = random_.get();
  services_.fonts = fonts_.get();
  services_.audio = sound_.get();
  services_.store = store_.get();
  services_.java = java_.get();
  if (options_.trace) {
    traceLog_ = std::make_unique<engine::TraceLog>(
        [this] { return director_ ? director_->getTotalTime() : 0.0; },
        [this](const std::string& line) {
          std::fputs(line.c_str(), traceOut_);
          std::fputc('\n', traceOut_);
        });
    tracedAudio_ = std::make_unique<engine::TracingAudio>(*sound_, *traceLog_);
    tracedJava_ = std::make_unique<engine::TracingJavaCaller>(*java_, *traceLog_);
    tracedStore_ = std::make_unique<engine::TracingStore>(*store_, *traceLog_);
    services_.audio = tracedAudio_.get();
    services_.java = tracedJava_.get();
    services_.store = tracedStore_.get();
  }

  director_ = std::make_unique<engine::Director>(services_);
  // Under the child lock nothing the game does ends it (the title screen's back key would).
  if (options_.kiosk) director_->setEndGuard([this] { return parentLeaving_; });
  layout(options_.windowWidth, options_.windowHeight);
  director_->setViewFactory([this](const std::string& title) { openWindow(title); });
  if (traceLog_) directorTrace_ = std::make_unique<engine::DirectorTrace>(*director_, *traceLog_);
  // Scenes are named by the screen table; a game that runs its first scene some other way gets
  // it named after --start, so the trace never starts with an unnamed screen.
  director_->setSceneChangedCallback([this](engine::Scene* s) {
    if (s && s->getName().empty() && !firstScene_.empty() && director_->getFrameCount() == 0) s->setName(firstScene_);
    if (traceLog_) traceLog_->write("scene " + engine::traceName(s));
  });
  input_ = std::make_unique<engine::SdlInput>(*director_);
  // Minimise, hide and focus loss reach the game as its application's background and
  // foreground; the sounds stand still meanwhile, as a phone's platform stops them.
  input_->setLifecycle(
      [this] {
        away_.pause();
        if (app_) app_->applicationDidEnterBackground();
      },
      [this] {
        away_.resume();
        if (app_) app_->applicationWillEnterForeground();
      });
  // The game's pixels are the viewport's: a touch on the bars belongs to nobody.
  input_->setPointMap([this](engine::Vec2 p, bool newTouch) -> std::optional<engine::Vec2> {
    if (newTouch) return toViewport(viewport_, p);
    return toViewportClamped(viewport_, p);
  });
  input_->setTouchFilter([this](engine::Vec2 px) { return java_->consumeTap(px); });
  if (!script.empty()) script_.emplace(std::move(script));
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

void DesktopApp::layout(int windowW, int windowH) {
  windowPx_ = {0, 0, windowW, windowH};
  viewport_ = fitViewport(windowW, windowH, options_.fit);
  director_->setFrameSize({float(viewport_.w), float(viewport_.h)});
}

void DesktopApp::openWindow(const std::string& title) {
  if (options_.headless || !sdlVideo_ || window_) return;
  int w = options_.windowWidth, h = options_.windowHeight;
  if (!options_.windowGiven) {
    SDL_Rect display{};
    if (SDL_GetDisplayUsableBounds(0, &display) == 0) {
      const PixelRect fit = defaultWindowSize(display.w, display.h);
      w = fit.w, h = fit.h;
    }
  }
  if (options_.kiosk) {
    // The window's close button must not quit behind the lock's back; SDL_QUIT then means a
    // signal (a logout, a shutdown), which is honoured.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  }
  // Hidden until full screen is settled: who carries it out can only be asked of a window, and a
  // window shown first would flash at its windowed size.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) {
    warn(std::string("window '") + title + "': cannot be opened (" + SDL_GetError() + "); running without one");
    return;
  }
  engine::RendererKind kind = engine::RendererKind::Auto;
  engine::SdlRenderer::parseKind(options_.renderer, kind);
  // The renderer first: SDL's GL renderer makes the window anew for GL, and the new one would be
  // back at the centred place it was opened at.
  windowRenderer_ = engine::SdlRenderer::forWindow(window_, kind);
  if (windowRenderer_) windowRenderer_->setFileLookup(files_.get());
  if (options_.fullscreen) setFullscreen(true);
  SDL_ShowWindow(window_);
  // The child's keys go to the game, not to the desktop's window switcher.
  if (options_.kiosk) SDL_SetWindowKeyboardGrab(window_, SDL_TRUE);
  if (windowRenderer_) {
    const SDL_Point size = windowRenderer_->outputSize();
    layout(size.x, size.y);
  }
}

bool DesktopApp::fullscreen() const {
  return covering_.has_value() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopApp::setFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  if (covering_) {
    // Back from covering the display ourselves: the window's frame, size and place as they were.
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, covering_->w, covering_->h);
    SDL_SetWindowPosition(window_, covering_->x, covering_->y);
    covering_.reset();
  } else if (!on || fullScreenIsCarriedOut(window_)) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      warn(std::string("window: cannot switch full screen (") + SDL_GetError() + ")");
  } else {
    // No window manager would act on SDL's request (window_manager.h), and SDL would report the
    // display's size all the same: a window without a frame laid over the whole display is full
    // screen there, and a plain resize, which the X server carries out by itself.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
      warn(std::string("window: cannot switch full screen (the display's size is unknown: ") + SDL_GetError() + ")");
      return;
    }
    SDL_Rect windowed{};
    SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
    covering_ = windowed;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }
  if (windowRenderer_) {
    const SDL_Point size = windowRenderer_->outputSize();
    layout(size.x, size.y);
  }
}

void DesktopApp::toggleSound(bool music) {
  if (music) {
    sound_->setMusic(!sound_->music());
    settings_.music = sound_->music();
  } else {
    sound_->setEffects(!sound_->effects());
    settings_.effects = sound_->effects();
  }
  saveSettings(dataDir_, settings_);
}

void DesktopApp::handleWindowEvent(const SDL_Event& e, SDL_Point size) {
  switch (controls_.onEvent(e, wallSeconds())) {
    case Command::Drop: return;
    case Command::ToggleFullscreen: setFullscreen(!fullscreen()); return;
    case Command::ToggleMusic: toggleSound(true); return;
    case Command::ToggleEffects: toggleSound(false); return;
    case Command::Pass: break;
  }
  // Under the lock the close button makes no SDL_QUIT (see openWindow): this one is a signal,
  // a logout or a shutdown, and the game leaves.
  if (e.type == SDL_QUIT) parentLeaving_ = true;
  input_->handle(e, size);
  // Uncovered, the window may have lost what it showed; a standing screen draws nothing new.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && windowRenderer_)
    windowRenderer_->redrawAll();
  // The input sets the frame to the whole window; the game's frame is the viewport in it.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowRenderer_) {
    const SDL_Point now = windowRenderer_->outputSize();
    layout(now.x, now.y);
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
  // Whichever comes first, the end of --seconds or of the script, ends the run.
  if (options_.seconds >= 0 && now + kSlack >= options_.seconds) return true;
  if (script_) return script_->finished(now);
  if (options_.seconds >= 0) return false;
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
    while (SDL_PollEvent(&e)) handleWindowEvent(e, {windowPx_.w, windowPx_.h});
    if (controls_.leaving(wallSeconds())) {
      parentLeaving_ = true;
      director_->end();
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
  const engine::Size design = director_->getWinSize();
  renderer.setViewport(SDL_Rect{viewport_.x, viewport_.y, viewport_.w, viewport_.h});
  overlayList_.clear();
  appendAdOverlay(java_->overlay(), *director_, overlayList_);
  if (const float ring = controls_.ringProgress(wallSeconds()); ring >= 0) appendHoldRing(ring, design, overlayList_);
  // Only what changed since the last frame is drawn; a screen where nothing moves draws nothing.
  const engine::SdlRenderer::Rows rows = renderer.drawFrame({&director_->drawList(), &overlayList_}, design);
  // The bars take the colours of the picture's edges, which change when the whole picture does.
  if (rows.first == 0 && rows.end >= viewport_.h && !(viewport_ == windowPx_)) renderer.fillBars();
}

void DesktopApp::saveShot(const std::string& file) {
  engine::SdlRenderer* r = windowRenderer_.get();
  if (!r) {
    const int w = windowPx_.w, h = windowPx_.h;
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

void DesktopApp::touchDown(engine::Vec2 p, int finger) {
  const engine::Vec2 px = director_->convertToUI(p);
  Finger& f = fingers_[finger];
  f.touchId = ++touchId_;
  f.takenByAdvert = takenByAdvert(px);
  if (!f.takenByAdvert) director_->eventDispatcher().queueTouchBegan(f.touchId, px);
}

void DesktopApp::touchMove(engine::Vec2 p, int finger) {
  const Finger& f = fingers_[finger];
  if (!f.takenByAdvert) director_->eventDispatcher().queueTouchMoved(f.touchId, director_->convertToUI(p));
}

void DesktopApp::touchUp(engine::Vec2 p, int finger) {
  Finger& f = fingers_[finger];
  if (!f.takenByAdvert) director_->eventDispatcher().queueTouchEnded(f.touchId, director_->convertToUI(p));
  f = Finger{};
}

void DesktopApp::keyBack() { director_->eventDispatcher().queueKeyReleased(engine::KeyCode::Back); }

void DesktopApp::shot(const std::string& file) { saveShot(file); }

}  // namespace desktop

// A small child let loose on the game: random taps, taps on whatever is on screen, drags,
// rubbing scribbles, back presses and long waits, on every screen and from launch. After every
// frame the game must still be in a sound state, whatever screen the input has led to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/input/events.h"
#include "src/app/GameApplication.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

constexpr float kWidth = 768, kHeight = 1024;

// The screens that restart the title music every frame when nothing plays.
const std::set<std::string> kMusicScreens = {"Sub_Level_Screen", "bath_view",       "EatingScene",
                                             "Cookies_View",     "Decoration_View", "Decoration_View_2"};

// Every pack file a run asked for and did not get, over the whole suite; printed as it grows.
std::set<std::string>& missingAssets() {
  static std::set<std::string> names;
  return names;
}

// The file a "not found" warning of the asset loaders names, or empty for any other warning.
std::string missingAssetIn(const std::string& warning) {
  static const char* const kPatterns[][2] = {
      {"image \"", "\" not found in the asset folders"},
      {"sound \"", "\" not found in the asset folders"},
      {"font \"", "\" not found or unreadable"},
      {"particle file '", "' was not found"},
      {"skeleton file '", "' was not found"},
      {"atlas file '", "' was not found"},
  };
  for (const auto& [open, close] : kPatterns) {
    const std::string o = open, c = close;
    if (warning.rfind(o, 0) != 0) continue;
    const size_t end = warning.find(c, o.size());
    if (end != std::string::npos) return warning.substr(o.size(), end - o.size());
  }
  return {};
}

// A stable seed per case, so that a failure reproduces by running the same case again.
uint32_t seedFor(const std::string& name, bool ads) {
  uint32_t h = 2166136261u;
  for (char ch : name + (ads ? "+ads" : "-ads")) h = (h ^ uint8_t(ch)) * 16777619u;
  return h;
}

void collectNamed(engine::Node* n, std::vector<engine::Node*>& out) {
  if (!n->getName().empty()) out.push_back(n);
  for (engine::Node* c : n->getChildren()) collectNamed(c, out);
}

void collectPopups(engine::Node* n, std::vector<Exit_PopUp_Ad_View*>& out) {
  if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(n)) out.push_back(p);
  for (engine::Node* c : n->getChildren()) collectPopups(c, out);
}

bool inWindow(engine::Vec2 p) { return p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight; }

// An open popup still has its buttons and has not moved them out of the window (No does that).
bool popupShows(const Exit_PopUp_Ad_View* p) {
  if (p->getChildren().empty() || !p->yes_button) return false;
  return inWindow(p->yes_button->getParent()->convertToWorldSpace(p->yes_button->getPosition()));
}

class Monkey {
 public:
  // `start` is a screen class name, or empty for a launch through GameApplication.
  Monkey(std::string start, bool ads, uint32_t seed) : start_(std::move(start)), ads_(ads), rng_(seed) {}

  // Random input until `gameSeconds` of game time have run (over every relaunch) or a check
  // fails. The game may end only through the title screen's key; then it is launched again.
  void play(double gameSeconds) {
    launch();
    while (ok_ && played_ + h_->runner().time() < gameSeconds) randomInput();
    played_ += h_->runner().time();
    h_.reset();
  }

  const std::set<std::string>& screensSeen() const { return seen_; }
  int endings() const { return endings_; }

 private:
  void launch() {
    if (h_) played_ += h_->runner().time();
    h_.reset();
    lastScene_ = nullptr;
    endedByKey_ = false;
    resetGlobalsForTest();
    h_ = std::make_unique<Harness>();
    warningsRead_ = 0;
    h_->java().answer("isIconLoaded", ads_ ? "YES" : "NO");
    h_->java().answer("bannerHeight", ads_ ? "90" : "0");
    h_->random().fallback().reseed(rng_());
    if (start_.empty()) {
      GameApplication app("lodingscreen");
      app.applicationDidFinishLaunching();
      h_->frames(1);
    } else {
      // What the launch would have recorded before any screen ran.
      ResolutionSize = {kWidth, kHeight};
      Device_Resosultion_Height = kHeight;
      h_->run(createScreen(start_));
    }
    lastInput_.clear();
    checkFrame();
  }

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  engine::Vec2 anywhere() { return {uniform(0, kWidth), uniform(0, kHeight)}; }

  // The centre of a random named node of the running scene that lies in the window, or a random
  // point when there is none.
  engine::Vec2 somethingOnScreen() {
    std::vector<engine::Node*> named;
    if (h_->scene()) collectNamed(h_->scene(), named);
    std::vector<engine::Vec2> centres;
    for (engine::Node* n : named) {
      const engine::Rect box = n->getBoundingBox();
      engine::Vec2 mid{box.midX(), box.midY()};
      if (n->getParent()) mid = n->getParent()->convertToWorldSpace(mid);
      if (std::isfinite(mid.x) && std::isfinite(mid.y) && inWindow(mid)) centres.push_back(mid);
    }
    if (centres.empty()) return anywhere();
    return centres[size_t(between(0, int(centres.size()) - 1))];
  }

  void note(const std::string& what) {
    lastInput_ = what;
    lastWasKey_ = false;
    recent_.push_back(h_->sceneName() + " @" + std::to_string(h_->runner().time()) + "s: " + what);
    if (recent_.size() > 25) recent_.pop_front();
  }

  static std::string at(engine::Vec2 p) {
    std::ostringstream s;
    s << "(" << int(p.x) << ", " << int(p.y) << ")";
    return s.str();
  }

  // --- input: each call runs frames and checks after each of them -------------------------

  void down(engine::Vec2 p) {
    if (ok_) {
      h_->down(p);
      checkFrame();
    }
  }
  void move(engine::Vec2 p) {
    if (!ok_) return;
    h_->move(p);
    checkFrame();
    // Now and then the other hand presses back while the finger is still down.
    if (between(0, 299) == 0) backKey("back key while a finger is down");
  }
  void backKey(const std::string& what) {
    if (!ok_) return;
    note(what);
    keyScene_ = h_->sceneName();
    lastWasKey_ = true;
    h_->back();
    checkFrame();
  }
  void up(engine::Vec2 p) {
    if (ok_) {
      h_->up(p);
      checkFrame();
    }
  }
  void wait(double seconds) {
    for (int n = int(seconds * 60); ok_ && n > 0; --n) {
      h_->frames(1);
      checkFrame();
    }
  }

  // Taps and back presses that all arrive in one frame, as on a phone that runs slowly.
  void burst() {
    engine::EventDispatcher& events = h_->director().eventDispatcher();
    std::string what = "in one frame:";
    bool key = false;
    for (int i = 0, n = between(2, 3); i < n; ++i) {
      if (between(0, 2) == 0) {
        events.queueKeyReleased(engine::KeyCode::Back);
        what += " back key";
        key = true;
      } else {
        const engine::Vec2 p = somethingOnScreen();
        const engine::Vec2 pixel = h_->director().convertToUI(p);
        events.queueTouchBegan(++burstTouch_, pixel);
        events.queueTouchEnded(burstTouch_, pixel);
        what += " tap " + at(p);
      }
    }
    note(what);
    keyScene_ = h_->sceneName();
    lastWasKey_ = key;
    h_->frames(1);
    checkFrame();
  }

  // A visible hint of the running screen (the bath's arrow, a pointing hand), if there is one.
  engine::Node* visibleHint() {
    std::vector<engine::Node*> named, shown;
    if (h_->scene()) collectNamed(h_->scene(), named);
    for (engine::Node* n : named) {
      const std::string& name = n->getName();
      if (name.find("hint") == std::string::npos && name.find("pointer") == std::string::npos && name != "hand")
        continue;
      bool visible = true;
      for (const engine::Node* p = n; p && visible; p = p->getParent()) visible = p->isVisible();
      // Hints not in use wait parked far outside the window.
      if (visible && n->getParent() && inWindow(n->getParent()->convertToWorldSpace(n->getPosition())))
        shown.push_back(n);
    }
    return shown.empty() ? nullptr : shown[size_t(between(0, int(shown.size()) - 1))];
  }

  // Where the hint of that name points on average over `frames` frames (it bobs about its
  // target), running those frames; `last` when it is hidden or gone all the while.
  engine::Vec2 watchHint(const std::string& name, int frames, engine::Vec2 last) {
    engine::Vec2 sum{0, 0};
    int seen = 0;
    for (int f = 0; ok_ && f < frames; ++f) {
      engine::Node* n = h_->node(name);
      if (n && n->isVisible()) {
        sum = sum + (n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition());
        ++seen;
      }
      h_->frames(1);
      checkFrame();
    }
    return seen ? sum * (1.0f / seen) : last;
  }

  // The centre of one of the three smallish named nodes nearest to where the hint points (the
  // arrow's tip lies off its centre, so the nearest is not always the one meant), or the point
  // itself when nothing is near.
  engine::Vec2 pointedAt(const std::string& hintName, engine::Vec2 p) {
    std::vector<engine::Node*> named;
    if (h_->scene()) collectNamed(h_->scene(), named);
    std::vector<std::pair<float, engine::Vec2>> near;
    for (engine::Node* n : named) {
      if (n->getName() == hintName || !n->isVisible() || !n->getParent()) continue;
      const engine::Rect box = n->getBoundingBox();
      if (box.size.width * box.size.height > kWidth * kHeight / 4) continue;
      const engine::Vec2 mid = n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
      if ((mid - p).length() < 150) near.push_back({(mid - p).length(), mid});
    }
    if (near.empty()) return p;
    std::sort(near.begin(), near.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    return near[size_t(between(0, std::min(int(near.size()), 3) - 1))].second;
  }

  // Does what the hint shows: presses where it points and, if it then points somewhere else
  // (the tool was picked up), drags there and often rubs; so that the screens' later steps are
  // reached and not only their first state.
  void followHint() {
    engine::Node* hint = visibleHint();
    if (!hint) {
      note("looks for a hint; there is none");
      wait(0.2);
      return;
    }
    const std::string name = hint->getName();
    const engine::Vec2 pointing = watchHint(name, 30, hint->getPosition());
    const engine::Vec2 a = pointedAt(name, pointing);
    note("presses what " + name + " points at " + at(a));
    down(a);
    // Held while watching: a tool picked up sends the hint on to where it is to go.
    const engine::Vec2 pointingNow = watchHint(name, between(5, 60), pointing);
    engine::Vec2 end = a;
    if ((pointingNow - pointing).length() > 60) {
      end = pointedAt(name, pointingNow);
      note("drags to what " + name + " points at now " + at(end));
      for (int i = 1, steps = between(5, 20); i <= steps; ++i) move(a + (end - a) * (float(i) / steps));
    }
    if (between(0, 3) > 0)
      for (int i = 0, strokes = between(30, 400); i < strokes; ++i)
        move(end + engine::Vec2{uniform(-40, 40), uniform(-40, 40)});
    up(end);
  }

  // What the child does next, weighted by its mood: a playful child taps and rubs anywhere, an
  // attentive one mostly does what the hint shows and seldom presses back.
  enum Input { Tap, TapNode, Drag, Scribble, FollowHint, Back, LongWait, Pause, Burst };
  Input nextInput() {
    const double now = played_ + h_->runner().time();
    if (now >= moodEnds_) {
      attentive_ = !attentive_;
      moodEnds_ = now + uniform(10, 30);
    }
    static const std::vector<double> kPlayful = {25, 30, 10, 10, 3, 6, 5, 11, 3};
    static const std::vector<double> kAttentive = {5, 10, 5, 5, 60, 1, 2, 12, 1};
    const std::vector<double>& w = attentive_ ? kAttentive : kPlayful;
    return Input(std::discrete_distribution<int>(w.begin(), w.end())(rng_));
  }

  void randomInput() {
    switch (nextInput()) {
      case Tap: {
        const engine::Vec2 p = anywhere();
        note("tap " + at(p));
        down(p);
        up(p);
        break;
      }
      case TapNode: {
        const engine::Vec2 p = somethingOnScreen();
        note("tap on a node " + at(p));
        down(p);
        if (between(0, 3) == 0) wait(uniform(0.1f, 1.5f));  // a press held a while
        up(p);
        break;
      }
      case Drag: {
        const engine::Vec2 from = somethingOnScreen(), to = somethingOnScreen();
        const int steps = between(2, 25);
        note("drag " + at(from) + " -> " + at(to));
        down(from);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (float(i) / steps));
        up(to);
        break;
      }
      case Scribble: {
        // Rubbing back and forth around one spot, as on a dirty baby or a window.
        const engine::Vec2 centre = between(0, 1) ? somethingOnScreen() : anywhere();
        const float reach = uniform(10, 150);
        const int strokes = between(5, 60);
        note("scribble around " + at(centre));
        down(centre);
        for (int i = 0; i < strokes; ++i) move(centre + engine::Vec2{uniform(-reach, reach), uniform(-reach, reach)});
        up(centre + engine::Vec2{uniform(-reach, reach), uniform(-reach, reach)});
        break;
      }
      case FollowHint:
        followHint();
        break;
      case Back:
        backKey("back key");
        break;
      case Burst:
        burst();
        break;
      case LongWait: {
        const double s = uniform(2, 15);
        note("long wait " + std::to_string(s) + " s");
        wait(s);
        break;
      }
      case Pause: {
        const double s = uniform(0, 0.8f);
        note("pause " + std::to_string(s) + " s");
        wait(s);
        break;
      }
    }
    if (ok_ && h_->director().hasEnded()) {
      ++endings_;
      launch();
    }
  }

  // --- the checks ---------------------------------------------------------------------------

  void checkFrame() {
    const std::string bad = violation();
    if (bad.empty()) return;
    ok_ = false;
    std::ostringstream s;
    s << bad << "\n  after " << (played_ + h_->runner().time()) << " s of game time; last inputs:\n";
    for (const std::string& r : recent_) s << "    " << r << "\n";
    ADD_FAILURE() << s.str();
  }

  std::string violation() {
    engine::Director& d = h_->director();
    const std::vector<std::string>& warnings = h_->warnings();
    for (; warningsRead_ < warnings.size(); ++warningsRead_) {
      const std::string& w = warnings[warningsRead_];
      const std::string missing = missingAssetIn(w);
      if (missing.empty()) return "unexpected warning: " + w;
      if (missingAssets().insert(missing).second) std::cout << "[ missing  ] pack file " << missing << "\n";
    }
    if (d.hasEnded()) {
      // The rest of a gesture begun before the key may still arrive at the ended game.
      if (endedByKey_ || (lastWasKey_ && keyScene_ == "Main_Screen")) {
        endedByKey_ = true;
        return {};
      }
      return "the game ended on " + h_->sceneName() + " after \"" + lastInput_ + "\"";
    }
    engine::Scene* scene = d.getRunningScene();
    if (!scene) return "no running scene";
    if (scene->getChildren().empty()) return "scene " + h_->sceneName() + " holds no screen";
    seen_.insert(h_->sceneName());
    // A screen's scheduled checks first run in the frame after the one that brought it in.
    framesOnScene_ = scene == lastScene_ ? framesOnScene_ + 1 : 0;
    lastScene_ = scene;
    if (open_check != 0 && open_check != 1) return "open_check is " + std::to_string(open_check);
    if ((open_check == 1) != d.isPaused())
      return "open_check is " + std::to_string(open_check) + " but the director is " +
             (d.isPaused() ? "paused" : "running");
    std::vector<Exit_PopUp_Ad_View*> popups;
    collectPopups(scene, popups);
    int showing = 0;
    for (const Exit_PopUp_Ad_View* p : popups) showing += popupShows(p) ? 1 : 0;
    if (showing != open_check)
      return std::to_string(showing) + " exit popups show while open_check is " + std::to_string(open_check);
    if (open_check == 0 && framesOnScene_ > 0 && kMusicScreens.count(h_->sceneName()) && !h_->audio().isMusicPlaying())
      return "no music plays on " + h_->sceneName();
    for (const engine::DrawItem& item : h_->drawList().items())
      for (const engine::Vec2& v : item.verts)
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
          return "node '" + (item.node ? item.node->getName() : std::string("?")) + "' is drawn at a non-finite point";
    return {};
  }

  std::string start_;
  bool ads_;
  std::mt19937 rng_;
  std::unique_ptr<Harness> h_;
  size_t warningsRead_ = 0;
  bool ok_ = true;
  double played_ = 0;
  std::string lastInput_, keyScene_;
  bool lastWasKey_ = false, endedByKey_ = false;
  int burstTouch_ = 1000000;  // far from the harness's own touch ids
  std::deque<std::string> recent_;
  std::set<std::string> seen_;
  int endings_ = 0;
  bool attentive_ = true;
  double moodEnds_ = 0;
  const engine::Scene* lastScene_ = nullptr;
  int framesOnScene_ = 0;
};

std::string joined(const std::set<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Game time per screen case; enough to leave the screen and come back several times.
constexpr double kSecondsPerScreen = 90;
constexpr double kSecondsFromLaunch = 600;

// PLUMORA_MONKEY_ROUNDS=n plays every case n times with n different seeds, to hunt for rarer
// faults than the default single round finds.
int rounds() {
  const char* env = std::getenv("PLUMORA_MONKEY_ROUNDS");
  const int n = env ? std::atoi(env) : 1;
  return n > 0 ? n : 1;
}

class RandomTapping : public ::testing::TestWithParam<std::tuple<std::string, bool>> {
 protected:
  ~RandomTapping() override { resetGlobalsForTest(); }
};

TEST_P(RandomTapping, LeavesEveryScreenInASoundState) {
  const auto& [screen, ads] = GetParam();
  for (int round = 0; round < rounds() && !HasFailure(); ++round) {
    const uint32_t seed = seedFor(screen, ads) + uint32_t(round);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", start " + screen + (ads ? ", ads on" : ", ads off"));
    Monkey monkey(screen, ads, seed);
    monkey.play(kSecondsPerScreen);
    std::cout << "[ visited  ] " << joined(monkey.screensSeen()) << "; the game was ended " << monkey.endings()
              << " times\n";
  }
}

std::vector<std::string> screenNames() {
  std::vector<std::string> names;
  for (const ScreenEntry& e : allScreens()) names.push_back(e.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(AllScreens, RandomTapping,
                         ::testing::Combine(::testing::ValuesIn(screenNames()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::get<0>(info.param) + (std::get<1>(info.param) ? "_AdsOn" : "_AdsOff");
                         });

TEST(RandomTappingFromLaunch, TenMinutesOfPlayKeepTheGameSound) {
  for (bool ads : {true, false}) {
    const uint32_t seed = seedFor("launch", ads);
    if (HasFailure()) break;
    SCOPED_TRACE("seed " + std::to_string(seed) + (ads ? ", ads on" : ", ads off"));
    Monkey monkey("", ads, seed);
    monkey.play(kSecondsFromLaunch);
    std::cout << "[ visited  ] " << joined(monkey.screensSeen()) << "; the game was ended " << monkey.endings()
              << " times\n";
    // From the start screen, random play reaches the hubs and beyond.
    EXPECT_TRUE(monkey.screensSeen().count("Level_Screen"))
        << "only " << joined(monkey.screensSeen()) << " were reached: is the start screen's play button hittable?";
  }
  resetGlobalsForTest();
}

}  // namespace

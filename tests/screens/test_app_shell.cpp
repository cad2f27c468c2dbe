// The app shell: launch steps, the design-space helpers, the banner squeeze, the icon-advert
// overlay and the shared screen pattern (music restart, listeners, back key).
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/nodes/sprite.h"
#include "src/app/GameApplication.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/UiButton.h"
#include "src/screens/scene_skeleton.h"
#include "tests/support/harness.h"

using testing_support::Harness;

namespace {

class AppShell : public ::testing::Test {
 protected:
  AppShell() { resetGlobalsForTest(); }
  ~AppShell() override { resetGlobalsForTest(); }
  // Icon advert loaded and a banner of `banner` pixels on a device `deviceHeight` pixels high.
  void ads(const std::string& banner, float deviceHeight = 1024, const std::string& loaded = "YES") {
    h.java().answer("isIconLoaded", loaded);
    h.java().answer("bannerHeight", banner);
    Device_Resosultion_Height = deviceHeight;
  }
  Harness h;
};

// A screen built only from the shared pattern, with the values of the class it names.
template <const char* Name>
class PatternScreen : public GameScreen {
 public:
  static constexpr const char* kClassName = Name;
  PatternScreen() : GameScreen(Name) {}
  bool init() override {
    if (!beginScreen()) return false;
    finishScreen();
    return true;
  }
};
constexpr char kBath[] = "bath_view";
constexpr char kBedtime[] = "Sleeping_View";
constexpr char kTitle[] = "Main_Screen";

struct SizeCase {
  engine::Size window;
  float dx384, dy512, ds1;
};

TEST_F(AppShell, DesignSpaceHelpersFollowTheWindowSizeAtEachUse) {
  const SizeCase cases[] = {
      {{768, 1024}, 384, 512, 1},
      {{1536, 2048}, 768, 1024, 2},
      // Landscape swaps the reference sides.
      {{1024, 768}, 384, 512, 1},
  };
  for (const SizeCase& c : cases) {
    engine::Services none;
    engine::Director d(none);
    d.setFrameSize(c.window);
    EXPECT_FLOAT_EQ(DX(384), c.dx384);
    EXPECT_FLOAT_EQ(DY(512), c.dy512);
    EXPECT_FLOAT_EQ(DS(1), c.ds1);
    // Once the exact-fit design size is set, design units are window units everywhere.
    d.setDesignResolutionSize({768, 1024});
    EXPECT_FLOAT_EQ(DX(384), 384);
    EXPECT_FLOAT_EQ(DS(1), 1);
  }
}

TEST_F(AppShell, LaunchRunsItsStepsInOrder) {
  h.director().setFrameSize({1080, 1920});
  GameApplication app("lodingscreen");
  app.initGLContextAttrs();
  EXPECT_EQ(engine::Application::getGLContextAttrs().depth, 24);
  EXPECT_EQ(engine::Application::getGLContextAttrs().multisamplingCount, 0);
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(h.director().getViewName(), "Plumora_New");
  EXPECT_FALSE(h.director().isDisplayStats());
  EXPECT_DOUBLE_EQ(h.director().getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(ResolutionSize, engine::Size(1080, 1920));
  EXPECT_FLOAT_EQ(Device_Resosultion_Height, 1920);
  EXPECT_EQ(h.director().getWinSize(), engine::Size(768, 1024));
  auto preload = h.audio().callsOf(engine::AudioOp::PreloadEffect);
  ASSERT_EQ(preload.size(), 1u);
  EXPECT_NE(preload[0].file.find("*.mp3"), std::string::npos) << "the pattern is passed on unexpanded";
  EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
  EXPECT_EQ(h.audio().musicFile(), "Mainscreen.mp3");
  EXPECT_TRUE(h.audio().musicLoops());
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.1f);
  // Background and foreground only stop and start the loop; sound is left alone.
  const size_t audioCalls = h.audio().calls().size();
  app.applicationDidEnterBackground();
  EXPECT_FALSE(h.director().isAnimating());
  app.applicationWillEnterForeground();
  EXPECT_TRUE(h.director().isAnimating());
  EXPECT_EQ(h.audio().calls().size(), audioCalls);
}

TEST_F(AppShell, BannerSqueezeHappensOnceAndOnlyForABanner) {
  h.run(engine::Scene::create());
  engine::Layer* layer = engine::Layer::create();
  h.scene()->addChild(layer);
  ads("0", 2000);
  GameApplication::GetBannerHeight(layer);
  EXPECT_EQ(layer->getScaleY(), 1.0f) << "no banner yet: still eligible";
  ads("100", 2000);
  GameApplication::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.95f);
  EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
  GameApplication::GetBannerHeight(layer);
  EXPECT_FLOAT_EQ(layer->getScaleY(), 0.95f);
  // Heights that are no banner at all leave a fresh layer untouched.
  for (const char* bogus : {"-7", "2000", "2147483647"}) {
    engine::Layer* fresh = engine::Layer::create();
    ads(bogus, 2000);
    GameApplication::GetBannerHeight(fresh);
    EXPECT_EQ(fresh->getScaleY(), 1.0f) << bogus;
  }
}

TEST_F(AppShell, ScreensSqueezeAsSoonAsTheBannerHasAHeight) {
  ads("0");
  h.run(createScreenScene<PatternScreen<kBath>>());
  GameScreen* screen = runningScreen();
  ASSERT_NE(screen, nullptr);
  h.advance(1.5);
  EXPECT_EQ(screen->getScaleY(), 1.0f);
  h.java().answer("bannerHeight", "96px");
  h.advance(1.0);
  EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f - 96.0f / 1024);
}

struct IconCase {
  const char* loaded;
  const char* banner;
  bool shown;
};

TEST_F(AppShell, IconAdvertNeedsALoadedAdvertAndABannerAbove20) {
  const IconCase cases[] = {{"YES", "21", true}, {"YES", "20", false}, {"NO", "90", false}, {"YES\n", "90", false}};
  for (const IconCase& c : cases) {
    resetGlobalsForTest();
    StoreiconadX = 5;
    StoreiconadY = 6;
    ads(c.banner, 1024, c.loaded);
    h.java().clearCalls();
    h.run(engine::Scene::create());
    UiButton* overlay = UiButton::createOverlay();
    h.scene()->addChild(overlay);
    overlay->addIcon(100, 200);
    auto shows = h.java().callsTo("showIconAd");
    ASSERT_EQ(shows.size(), 1u) << c.banner;
    if (c.shown) {
      EXPECT_EQ(overlay->icon_frame->getPosition(), engine::Vec2(100, 190));
      EXPECT_EQ(overlay->icon_frame->getGlobalZOrder(), 13);
      EXPECT_GT(overlay->icon_frame->getNumberOfRunningActions(), 0u);
      EXPECT_EQ(StoreiconadX, 100);
      EXPECT_EQ(StoreiconadY, 200);
    } else {
      EXPECT_EQ(shows[0].intArgs, (std::vector<int>{0, 1024, 0, 0})) << "the empty rectangle hides it";
      EXPECT_EQ(overlay->icon_frame->getPositionX(), 10000) << "the frame stays far off-screen";
      EXPECT_EQ(StoreiconadX, 5) << "the stored position is untouched";
      EXPECT_EQ(StoreiconadY, 6);
    }
  }
}

TEST_F(AppShell, IconIsSentWhereItsHeightLiesInTheSqueezedLayer) {
  // A banner of b on a device G high: the centre goes to y × (1 − b / G).
  ads("100", 2000);
  h.run(engine::Scene::create());
  UiButton* overlay = UiButton::createOverlay();
  h.scene()->addChild(overlay);
  overlay->addIcon(400, 600);
  auto shows = h.java().callsTo("showIconAd");
  ASSERT_EQ(shows.size(), 1u);
  const float y = 600 * (1 - 100.0f / 2000);
  // The harness window is 768 × 1024 pixels, so design units are pixels with y from the top.
  EXPECT_EQ(shows[0].intArgs, (std::vector<int>{350, int(1024 - (y + 50)), 100, 100}));
}

TEST_F(AppShell, MusicRestartsWithinOneFrameOnlyOnScreensThatCheck) {
  ads("0");
  h.run(createScreenScene<PatternScreen<kBath>>());
  h.audio().stopMusic();
  h.frames(1);
  EXPECT_TRUE(h.audio().isMusicPlaying());
  EXPECT_EQ(h.audio().musicFile(), "Mainscreen.mp3");
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.1f);

  h.run(createScreenScene<PatternScreen<kBedtime>>());
  h.audio().stopMusic();
  h.advance(1);
  EXPECT_FALSE(h.audio().isMusicPlaying());
}

TEST_F(AppShell, ScreensKeepTheirOverlayInTheirGlobal) {
  ads("90");
  h.run(createScreenScene<PatternScreen<kTitle>>());
  ASSERT_NE(Main_Screen_Ui, nullptr);
  EXPECT_EQ(Main_Screen_Ui->getParent(), runningScreen());
  EXPECT_EQ(Main_Screen_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(StoreiconadX, 88.80f);
  // Any key ends the application on the title screen.
  h.back();
  EXPECT_TRUE(h.director().hasEnded());
}

class CountingScreen : public PatternScreen<kBath> {
 public:
  void onTouchEnded(engine::Touch*) override { ++ended; }
  int ended = 0;
};

TEST_F(AppShell, ACancelledTouchEndsLikeALiftedFinger) {
  ads("0");
  h.run(createScreenScene<CountingScreen>());
  auto* screen = dynamic_cast<CountingScreen*>(runningScreen());
  ASSERT_NE(screen, nullptr);
  h.down({300, 300});
  h.runner().touchCancel({310, 310});
  EXPECT_EQ(screen->ended, 1);
}

}  // namespace

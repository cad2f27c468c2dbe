// The abacus game played with real touches only: chosen on the mini-game hub, every rod filled
// in either row layout, the celebration, and home through the exit popup to the hub again.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/abacus_play.h"
#include "tests/support/harness.h"

namespace {

class AbacusPlaythrough : public ::testing::TestWithParam<uint32_t> {
 protected:
  AbacusPlaythrough() { resetGlobalsForTest(); }
  ~AbacusPlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  bool visible(const std::string& name) { return h.node(name)->isVisible(); }

  testing_support::Harness h;
  abacus_play::Abacus abacus{h};
};

TEST_P(AbacusPlaythrough, FromTheMiniGameHubToTheCelebrationAndBack) {
  h.random().pushNext32({GetParam()});  // the game's layout draw
  h.run(createScreen("Sub_Level_Screen"));
  h.advance(1.6);
  h.tap("game_tiles_3");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "Abacus_Ball_Counting");
  EXPECT_EQ(Sub_Level_Var, 1);

  h.advance(abacus_play::kIntro);
  ASSERT_TRUE(visible("hand"));
  abacus.fillEveryRod();

  // Each rod counted from "1" up to its number, and ticked once.
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(played(std::to_string(i) + ".mp3"), size_t(11 - i)) << i;
    EXPECT_TRUE(visible("ticks_" + std::to_string(i))) << i;
    for (int k = 1; k <= 11 - i; ++k) EXPECT_TRUE(visible(abacus_play::rowBall(i, k))) << i << " " << k;
    EXPECT_FLOAT_EQ(h.node(abacus_play::panelBall(i))->getPositionX(), 2000) << "every panel ball has left";
  }
  EXPECT_EQ(played("Change_Sound.mp3"), 10u);
  EXPECT_EQ(played("return_tool.mp3"), 0u);
  // 55 drops: praise after each third, 18 times.
  size_t praise = 0;
  for (const char* voice : {"amazing.mp3", "awesome.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
                            "welldone.mp3", "you are very telented.mp3", "wonderful.mp3"})
    praise += played(voice);
  EXPECT_EQ(praise, 18u);

  // The last drop's wait covered the check and the 0.7 s before the celebration.
  h.advance(0.5);
  EXPECT_EQ(played("win.mp3"), 1u);
  ASSERT_NE(h.node("win_particle"), nullptr);

  h.tap("home_button");
  EXPECT_EQ(open_check, 1);
  h.tap("yes_button");
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  EXPECT_EQ(Sub_Level_Var, 0);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, AbacusPlaythrough, ::testing::Values(0u, 1u),
                         [](const auto& info) { return info.param ? "TenBallRodAtTheBottom" : "TenBallRodAtTheTop"; });

}  // namespace

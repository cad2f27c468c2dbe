// The whole cookie story played with real touches only: chosen on the hub, every step from the
// first touch on the baby to the seventh cookie and the celebration, without one warning.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/activities/Cookies_View.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/cookies_play.h"
#include "tests/support/harness.h"

namespace {

using cookies_play::opacity;

class CookiesPlaythrough : public ::testing::Test {
 protected:
  CookiesPlaythrough() { resetGlobalsForTest(); }
  ~CookiesPlaythrough() override { resetGlobalsForTest(); }

  Cookies_View* story() { return dynamic_cast<Cookies_View*>(runningScreen()); }
  int step() { return story() ? story()->story_step : -1; }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }

  testing_support::Harness h;
  cookies_play::Story play{h};
};

TEST_F(CookiesPlaythrough, FromTheHubToTheSeventhCookie) {
  h.run(createScreen("Level_Screen"));
  h.tap("activity_frames_6");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "Cookies_View");
  ASSERT_EQ(step(), 1);

  play.walkIn();
  EXPECT_EQ(played("cookie1.mp3"), 1u);
  play.toTheFloor();
  EXPECT_EQ(step(), 2);
  play.jumpOnTheFloor();
  EXPECT_EQ(played("jump_once.mp3"), 5u);
  ASSERT_EQ(step(), 3);

  play.table();
  ASSERT_EQ(step(), 4);
  EXPECT_EQ(opacity(h, "table_thumb"), 253);
  play.ontoTheTable();
  ASSERT_EQ(step(), 5);
  play.jumpOnTheTable();
  ASSERT_EQ(step(), 6);
  play.downFromTheTable();
  ASSERT_EQ(step(), 7);

  play.stackBoxes();
  ASSERT_EQ(step(), 8);
  EXPECT_EQ(story()->box_index, 5);
  for (const char* b : {"stacked_boxes_1", "stacked_boxes_2", "stacked_boxes_3", "stacked_boxes_4"})
    EXPECT_NE(h.node(b), nullptr) << b;
  play.ontoTheStack();
  ASSERT_EQ(step(), 9);
  play.collapse();
  ASSERT_EQ(step(), 10);
  EXPECT_TRUE(h.node("crushed_baby")->isVisible());
  EXPECT_EQ(played("crying-10.mp3"), 1u);

  play.throwBoxes();
  ASSERT_EQ(step(), 13);
  play.openBox();
  ASSERT_EQ(step(), 14);
  play.cutBox();
  ASSERT_EQ(step(), 15);
  for (unsigned id : h.audio().activeEffects())
    EXPECT_NE(h.audio().effectFile(id), "crying-10.mp3") << "the crying ends two seconds into the cut";

  play.trampoline();
  ASSERT_EQ(step(), 16);
  play.ontoTheTrampoline();
  ASSERT_EQ(step(), 17);
  play.bounce();
  ASSERT_EQ(step(), 18);
  EXPECT_EQ(played("falldown.mp3"), 1u);
  EXPECT_TRUE(h.node("trampoline")->isVisible());
  play.openNet();
  ASSERT_EQ(step(), 19);

  play.cutNets();
  ASSERT_EQ(step(), 21);
  EXPECT_EQ(played("perfect.mp3"), 1u);
  EXPECT_EQ(played("welldone.mp3"), 1u);
  play.toTheFridge();
  ASSERT_EQ(step(), 22);
  play.pushTheFridge();
  ASSERT_EQ(step(), 23);
  EXPECT_EQ(played("jar_Crash.mp3"), 1u);
  EXPECT_FALSE(h.node("cookie_jar")->isVisible());
  for (const char* c : {"cookies_1", "cookies_7"}) EXPECT_TRUE(h.node(c)->isVisible()) << c;

  play.openJar();
  ASSERT_EQ(step(), 24);
  play.hammerOnJar();
  ASSERT_EQ(step(), 25);
  play.breakJar();
  EXPECT_EQ(story()->crack_stage, 4);
  EXPECT_EQ(opacity(h, "jar_face"), 253);
  EXPECT_EQ(played("glass_break.mp3"), 4u);

  play.eatCookies();
  EXPECT_EQ(story()->cookies_eaten, 7);
  h.advance(1.1);
  EXPECT_EQ(played("eating.mp3"), 7u);
  EXPECT_EQ(played("yummy.mp3"), 1u);
  EXPECT_EQ(played("win.mp3"), 1u);
  EXPECT_NE(h.node("confetti"), nullptr);

  // The story leads nowhere by itself.
  h.advance(5);
  EXPECT_EQ(h.sceneName(), "Cookies_View");
  EXPECT_EQ(step(), 25);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace

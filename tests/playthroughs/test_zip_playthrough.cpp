// A whole activity played with the pack read from its zip archive, as a phone reads its assets:
// every picture, skeleton, particle and sound the bath names is found there.
#include <gtest/gtest.h>

#include "engine/backends/headless/recording_audio.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/bath_play.h"
#include "tests/support/harness.h"

namespace {

TEST(ZipPlaythrough, TheBathPlaysToItsCelebrationFromTheArchive) {
  resetGlobalsForTest();
  {
    testing_support::Harness h(PLUMORA_PACK_ZIP);
    bath_play::Bath bath{h};
    h.run(createScreen("Level_Screen"));
    h.tap("activity_frames_1");
    h.advance(1.1);
    ASSERT_EQ(h.sceneName(), "bath_view");
    bath.playAll();
    ASSERT_NE(h.node("confetti"), nullptr);  // the celebration
    EXPECT_EQ(h.audio().effectsPlayed("cheer.mp3"), 1u);
    h.advance(1);
    h.tap("next_button");
    EXPECT_EQ(h.sceneName(), "Loading_AD");
    for (const std::string& w : h.warnings()) {
      EXPECT_EQ(w.find("not found"), std::string::npos) << w;
      EXPECT_EQ(w.find("cannot be read"), std::string::npos) << w;
    }
  }
  resetGlobalsForTest();
}

}  // namespace

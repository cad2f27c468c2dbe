// A skeleton the child must touch that is missing from the pack: it stands in as a placeholder
// of a touchable size with one warning, and the activity still plays on past it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/activities/Cookies_View.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/bath_play.h"
#include "tests/screens/cookies_play.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

class MissingSkeleton : public ::testing::Test {
 protected:
  MissingSkeleton() { resetGlobalsForTest(); }
  ~MissingSkeleton() override { resetGlobalsForTest(); }

  // The generated pack without `file`, and a harness reading it.
  testing_support::Harness& packWithout(const std::string& file) {
    std::filesystem::copy(testing_support::packDir(), pack.path, std::filesystem::copy_options::recursive);
    EXPECT_TRUE(std::filesystem::remove(pack.path / file)) << file;
    h = std::make_unique<testing_support::Harness>(pack.str());
    return *h;
  }
  size_t warningsNaming(const std::string& file) const {
    size_t n = 0;
    for (const std::string& w : h->warnings()) n += w.find(file) != std::string::npos;
    return n;
  }

  testing_support::TempDir pack{"plumora-pack"};
  std::unique_ptr<testing_support::Harness> h;
};

TEST_F(MissingSkeleton, TheBathPlaysOnWithoutTheBaby) {
  testing_support::Harness& hh = packWithout("Baby.json");
  bath_play::Bath bath{hh};
  hh.run(createScreen("Level_Screen"));
  hh.tap("activity_frames_1");
  hh.advance(1.1);
  ASSERT_EQ(hh.sceneName(), "bath_view");
  bath.turnOnTap();
  bath.babyIntoTub();  // the step that needs the baby touched
  EXPECT_EQ(bath_play::opacity(hh, "baby"), 245);
  EXPECT_TRUE(hh.node("tub_baby")->isVisible());
  bath.mopPuddle("puddle_1");
  EXPECT_EQ(bath_play::opacity(hh, "puddle_1"), 0);
  EXPECT_EQ(warningsNaming("Baby.json"), 1u);
}

TEST_F(MissingSkeleton, TheCookieStoryPlaysOnWithoutItsJumpOrTrampoline) {
  struct Case {
    const char* file;
    int reach;  // the step the story must get to, past every touch on the missing skeleton
  } cases[] = {{"Jump.json", 10}, {"Trampoline.json", 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    resetGlobalsForTest();
    h.reset();
    std::filesystem::remove_all(pack.path);
    std::filesystem::create_directories(pack.path);
    testing_support::Harness& hh = packWithout(c.file);
    cookies_play::Story play{hh};
    auto step = [] {
      auto* story = dynamic_cast<Cookies_View*>(runningScreen());
      return story ? story->story_step : -1;
    };
    hh.run(createScreen("Level_Screen"));
    hh.tap("activity_frames_6");
    hh.advance(1.1);
    ASSERT_EQ(hh.sceneName(), "Cookies_View");
    const std::vector<std::function<void()>> steps = {
        [&] { play.walkIn(); play.toTheFloor(); }, [&] { play.jumpOnTheFloor(); }, [&] { play.table(); },
        [&] { play.ontoTheTable(); }, [&] { play.jumpOnTheTable(); }, [&] { play.downFromTheTable(); },
        [&] { play.stackBoxes(); }, [&] { play.ontoTheStack(); }, [&] { play.collapse(); },
        [&] { play.throwBoxes(); }, [&] { play.openBox(); }, [&] { play.cutBox(); }, [&] { play.trampoline(); },
        [&] { play.ontoTheTrampoline(); }, [&] { play.bounce(); }, [&] { play.openNet(); }};
    for (const auto& s : steps) {
      if (step() >= c.reach) break;
      const int before = step();
      s();
      ASSERT_GT(step(), before) << "stuck at step " << before;
    }
    EXPECT_GE(step(), c.reach);
    EXPECT_EQ(warningsNaming(c.file), 1u);
  }
}

}  // namespace

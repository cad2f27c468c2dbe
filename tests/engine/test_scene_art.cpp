// The pictures of places and things as a child sees them: rooms cover the whole screen, each thing
// fills the box its taps are tested against, and the frames of a tool in use show it moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A private copy of the PNG reader: the tests read pixels, which the engine's readers do not.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "stb_image.h"
#pragma GCC diagnostic pop

#include "tests/support/harness.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using testing_support::packDir;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  unsigned char alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
};

Picture load(const std::string& name) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load((packDir() + "/" + name).c_str(), &p.width, &p.height, &channels, 4);
  if (!data) return p;
  p.rgba.assign(data, data + size_t(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

// The part of a picture that is more than faintly drawn, as fractions of its size.
struct Extent {
  float across, down;
};
Extent drawnExtent(const Picture& p) {
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.alpha(x, y) > 30) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0};
  return {float(x1 - x0 + 1) / p.width, float(y1 - y0 + 1) / p.height};
}

class SceneArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(packDir() + "/index.json");
    ASSERT_TRUE(in) << "no pack index in " << packDir();
    index_ = new Json(Json::parse(in));
  }
  static void TearDownTestSuite() {
    delete index_;
    index_ = nullptr;
  }
  // Every image entry of the given kinds: name -> props.
  static std::map<std::string, Json> images(const std::set<std::string>& kinds) {
    std::map<std::string, Json> out;
    for (const Json& e : (*index_)["entries"])
      if (e["type"] == "image" && kinds.count(e["props"].value("kind", ""))) out[e["name"]] = e["props"];
    return out;
  }
  static Json* index_;
};
Json* SceneArt::index_ = nullptr;

TEST_F(SceneArt, RoomsCoverTheWholeScreen) {
  // A background with a transparent hole would show the clear colour through the room.
  const auto rooms = images({"background"});
  ASSERT_GE(rooms.size(), 10u);
  for (const auto& [name, props] : rooms) {
    const Picture p = load(name);
    ASSERT_EQ(p.width, props["size"][0].get<int>()) << name;
    int holes = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) holes += p.alpha(x, y) < 255;
    EXPECT_EQ(holes, 0) << name << " has see-through pixels";
  }
}

TEST_F(SceneArt, ThingsFillTheBoxesTheirTapsAreTestedAgainst) {
  // Drawn to its box's shape, a thing reaches across its box one way (at least 80 %) and a good
  // part of it the other way; a drawing shrunk into a corner, or lost, fails.
  const auto things = images({"prop", "tool", "thumb", "item", "food", "net", "thought", "character", "hand",
                              "mess", "bubbles", "foam", "drop", "cloud"});
  ASSERT_GE(things.size(), 60u);
  for (const auto& [name, props] : things) {
    const Picture p = load(name);
    ASSERT_FALSE(p.rgba.empty()) << name << " does not load";
    const Extent e = drawnExtent(p);
    EXPECT_GE(std::max(e.across, e.down), 0.8f) << name << ": " << e.across << " x " << e.down;
    EXPECT_GE(std::min(e.across, e.down), 0.3f) << name << ": " << e.across << " x " << e.down;
    // The corners of the box stay clear where the thing is round, so the picture is not a card.
    if (props.value("kind", "") != "prop" && props.value("kind", "") != "item") {
      EXPECT_LT(p.alpha(0, 0), 255) << name << " is drawn as a filled card";
    }
  }
}

TEST_F(SceneArt, FramesOfAThingInUseShowItMoving) {
  // The frames of a range (a mop pushed, a splash rising, a jar cracking) each look different.
  const std::set<std::string> kinds = {"tool", "splash", "item", "food"};
  int ranges = 0;
  for (const auto& [format, range] : (*index_)["formats"].items()) {
    const auto pos = format.find("%d");
    if (pos == std::string::npos || format.size() < 4 || format.substr(format.size() - 4) != ".png") continue;
    auto nameOf = [&](int i) { return format.substr(0, pos) + std::to_string(i) + format.substr(pos + 2); };
    const auto entries = images(kinds);
    if (!entries.count(nameOf(range[0].get<int>()))) continue;
    ++ranges;
    std::vector<std::vector<unsigned char>> frames;
    for (int i = range[0]; i <= range[1].get<int>(); ++i) frames.push_back(load(nameOf(i)).rgba);
    for (size_t a = 0; a < frames.size(); ++a)
      for (size_t b = a + 1; b < frames.size(); ++b)
        EXPECT_NE(frames[a], frames[b]) << format << ": frames " << a + range[0].get<int>() << " and "
                                         << b + range[0].get<int>() << " are the same picture";
  }
  EXPECT_GE(ranges, 6);
}

}  // namespace

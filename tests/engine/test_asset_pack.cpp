// The asset pack against the game and the engine: every asset name the game's code uses is in
// the pack, every file of the pack loads through the engine's own readers without a warning, and
// the sizes of the pictures keep every tap and drag of the game possible with its hit tests. The
// pack is read through the same lookup as the game (assets/override first), so real art dropped
// in by an artist is held to the same checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/formats/atlas.h"
#include "engine/formats/particle_plist.h"
#include "engine/formats/png_header.h"
#include "engine/formats/skeleton_json.h"
#include "engine/formats/sound_length.h"
#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/ttf_font_metrics.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string packDir() {
#ifdef PLUMORA_PACK_DIR
  return PLUMORA_PACK_DIR;
#else
  return std::string(PLUMORA_BINARY_DIR) + "/pack";
#endif
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// --- string literals of the game's code -------------------------------------------------------

struct Literal {
  std::string text;
  int line = 0;
};

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The string literals of C++ source as the compiler sees them: comments and character literals
// skipped, escapes decoded, raw strings kept verbatim and adjacent literals joined.
std::vector<Literal> stringLiterals(std::string_view src) {
  std::vector<Literal> out;
  int line = 1;
  bool joinable = false;  // the previous token was a string literal
  auto add = [&](std::string text, int at) {
    if (joinable && !out.empty())
      out.back().text += text;
    else
      out.push_back({std::move(text), at});
    joinable = true;
  };
  size_t i = 0;
  auto quoted = [&](size_t open) {  // src[open] is the opening quote
    std::string text;
    const int at = line;
    size_t k = open + 1;
    for (; k < src.size() && src[k] != '"' && src[k] != '\n'; ++k) {
      if (src[k] == '\\' && k + 1 < src.size()) {
        const char e = src[++k];
        text += e == 'n' ? '\n' : e == 't' ? '\t' : e == '0' ? '\0' : e;
      } else {
        text += src[k];
      }
    }
    add(std::move(text), at);
    i = k + 1;
  };
  while (i < src.size()) {
    const char c = src[i];
    const char next = i + 1 < src.size() ? src[i + 1] : '\0';
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && next == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
    } else if (c == '/' && next == '*') {
      const size_t end = src.find("*/", i + 2);
      const size_t stop = end == std::string_view::npos ? src.size() : end + 2;
      line += int(std::count(src.begin() + i, src.begin() + stop, '\n'));
      i = stop;
    } else if (c == '"') {
      quoted(i);
    } else if (c == '\'') {
      for (++i; i < src.size() && src[i] != '\'' && src[i] != '\n'; ++i)
        if (src[i] == '\\') ++i;
      ++i;
      joinable = false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      // Numbers may hold digit separators (1'000), which are not character literals.
      while (i < src.size() && (identChar(src[i]) || src[i] == '.' || src[i] == '\'')) ++i;
      joinable = false;
    } else if (identChar(c)) {
      const size_t start = i;
      while (i < src.size() && identChar(src[i])) ++i;
      const std::string_view word = src.substr(start, i - start);
      const bool quote = i < src.size() && src[i] == '"';
      if (quote && !word.empty() && word.back() == 'R' && word.size() <= 3) {
        const size_t open = src.find('(', i);
        const std::string close = ")" + std::string(src.substr(i + 1, open - i - 1)) + "\"";
        const size_t end = src.find(close, open);
        const size_t stop = end == std::string_view::npos ? src.size() : end;
        const int at = line;
        line += int(std::count(src.begin() + i, src.begin() + stop, '\n'));
        add(std::string(src.substr(open + 1, stop - open - 1)), at);
        i = stop + close.size();
      } else if (quote && (word == "u8" || word == "L" || word == "u" || word == "U")) {
        quoted(i);
      } else {
        joinable = false;
      }
    } else {
      joinable = false;
      ++i;
    }
  }
  return out;
}

const char* const kAssetExtensions[] = {".png", ".mp3", ".plist", ".json", ".atlas", ".ttf"};

// A literal that names an asset file or a printf-style format of asset names ("Jar_%d.png");
// a bare extension (".json", appended to a skeleton's name) is not a name.
bool namesAsset(const std::string& s) {
  for (const char* ext : kAssetExtensions) {
    const size_t n = std::strlen(ext);
    if (s.size() > n && s.compare(s.size() - n, n, ext) == 0 && s[s.size() - n - 1] != '/') return true;
  }
  return false;
}

struct PackIndex {
  std::set<std::string> files, internal;
  std::map<std::string, std::pair<int, int>> formats;
  std::set<std::string> notAssets;
  std::map<std::string, Json> entries;  // by entry name
  std::map<std::string, std::string> entryOf;  // pack file -> entry name

  static PackIndex load(const fs::path& file) {
    PackIndex ix;
    const Json j = Json::parse(readText(file));
    for (const Json& f : j["files"]) {
      ix.files.insert(f["name"]);
      ix.entryOf[f["name"]] = f["entry"];
      if (f["internal"]) ix.internal.insert(f["name"]);
    }
    for (auto& [format, range] : j["formats"].items()) ix.formats[format] = {range[0], range[1]};
    for (auto& [literal, why] : j["not_assets"].items()) ix.notAssets.insert(literal);
    for (const Json& e : j["entries"]) ix.entries[e["name"]] = e;
    return ix;
  }

  std::vector<std::string> expand(const std::string& format) const {
    std::vector<std::string> names;
    const auto& [first, last] = formats.at(format);
    for (int n = first; n <= last; ++n) {
      std::string name = format;
      name.replace(name.find("%d"), 2, std::to_string(n));
      names.push_back(name);
    }
    return names;
  }
};

// What the code's literals say about the pack: names it lacks (with where they are used) and
// the names the literals reach.
struct Usage {
  std::vector<std::string> problems;
  std::set<std::string> used;
};

Usage checkLiterals(const std::vector<std::pair<std::string, std::string>>& sources, const PackIndex& pack,
                    const std::function<bool(const std::string&)>& present) {
  Usage u;
  for (const auto& [file, text] : sources)
    for (const Literal& lit : stringLiterals(text)) {
      if (!namesAsset(lit.text) || pack.notAssets.count(lit.text)) continue;
      const std::string where = file + ":" + std::to_string(lit.line) + ": \"" + lit.text + "\"";
      if (lit.text.find('%') != std::string::npos) {
        if (!pack.formats.count(lit.text)) {
          u.problems.push_back(where + " is a name format the manifest does not define (give its entry a \"range\")");
          continue;
        }
        for (const std::string& name : pack.expand(lit.text)) {
          u.used.insert(name);
          if (!present(name)) u.problems.push_back(where + " expands to " + name + ", which the pack lacks");
        }
      } else {
        u.used.insert(lit.text);
        if (!pack.files.count(lit.text))
          u.problems.push_back(where + " is not in the asset manifest (assets/manifest/*.json)");
        else if (!present(lit.text))
          u.problems.push_back(where + " is in the manifest but missing from the built pack " + packDir());
      }
    }
  return u;
}

struct WarningCapture {
  std::vector<std::string> messages;
  WarningCapture() { engine::setWarningSink([this](const std::string& m) { messages.push_back(m); }); }
  ~WarningCapture() { engine::setWarningSink(nullptr); }
};

class AssetPack : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path index = fs::path(packDir()) / "index.json";
    ASSERT_TRUE(fs::exists(index)) << index << " is missing: build the asset_pack target first";
    pack = PackIndex::load(index);
  }
  std::string bytes(const std::string& name) const {
    std::string out;
    files.readFile(name, out);
    return out;
  }
  bool overridden(const std::string& name) const {
    return files.fullPathForFilename(name).find("/override/") != std::string::npos;
  }
  PackIndex pack;
  engine::SearchPathLookup files{packDir(), {"override/", ""}};
};

}  // namespace

// --- the scanner itself -----------------------------------------------------------------------

TEST(AssetLiteralScanner, SeesLiteralsAsTheCompilerDoes) {
  const std::string src =
      "// \"Commented.png\" is no use\n"
      "auto a = \"Bath_View_Bg.png\";  /* \"Block.png\"\n spans lines */ char q = '\"';\n"
      "auto b = \"Water_\" \"Floor_1.png\"; int n = 1'000;\n"
      "auto c = R\"x(Raw \"quoted\".mp3)x\"; auto d = u8\"Esc\\\"aped.plist\";\n"
      "snprintf(f, sizeof f, \"Game_%d_Level.png\", n); auto e = name + \".json\";\n";
  std::vector<std::string> texts;
  std::vector<int> lines;
  for (const Literal& l : stringLiterals(src)) {
    texts.push_back(l.text);
    lines.push_back(l.line);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Bath_View_Bg.png", "Water_Floor_1.png", "Raw \"quoted\".mp3",
                                             "Esc\"aped.plist", "Game_%d_Level.png", ".json"}));
  EXPECT_EQ(lines, (std::vector<int>{2, 4, 5, 5, 6, 6}));
  EXPECT_TRUE(namesAsset("Game_%d_Level.png"));
  EXPECT_FALSE(namesAsset(".json"));
  EXPECT_FALSE(namesAsset("engine/core/node.h"));
}

TEST(AssetLiteralScanner, ReportsMissingNamesAndUnknownFormats) {
  PackIndex pack;
  pack.files = {"Jar_1.png", "Jar_2.png", "Baby.json"};
  pack.formats = {{"Jar_%d.png", {1, 3}}};
  pack.notAssets = {"/assets/*.mp3"};
  const std::set<std::string> built = {"Jar_1.png", "Jar_2.png", "Baby.json"};  // Jar_3 failed to build
  const Usage u = checkLiterals(
      {{"a.cpp", "f(\"Baby.json\"); f(\"Jar_%d.png\"); f(\"/assets/*.mp3\");\nf(\"Nope.mp3\"); f(\"Cloud_%d.png\");"}},
      pack, [&](const std::string& n) { return built.count(n) > 0; });
  ASSERT_EQ(u.problems.size(), 3u);
  EXPECT_NE(u.problems[0].find("a.cpp:1: \"Jar_%d.png\" expands to Jar_3.png"), std::string::npos) << u.problems[0];
  EXPECT_NE(u.problems[1].find("a.cpp:2: \"Nope.mp3\" is not in the asset manifest"), std::string::npos);
  EXPECT_NE(u.problems[2].find("\"Cloud_%d.png\" is a name format"), std::string::npos);
  EXPECT_EQ(u.used, (std::set<std::string>{"Baby.json", "Jar_1.png", "Jar_2.png", "Jar_3.png", "Nope.mp3"}));
}

// --- the game against the pack ----------------------------------------------------------------

TEST_F(AssetPack, HoldsEveryAssetTheGameNames) {
  std::vector<std::pair<std::string, std::string>> sources;
  const fs::path src = fs::path(PLUMORA_SOURCE_DIR) / "src";
  if (fs::exists(src))
    for (const auto& item : fs::recursive_directory_iterator(src)) {
      const std::string ext = item.path().extension().string();
      if (ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc")
        sources.emplace_back(fs::relative(item.path(), PLUMORA_SOURCE_DIR).string(), readText(item.path()));
    }
  const Usage u = checkLiterals(sources, pack, [&](const std::string& n) { return files.isFileExist(n); });
  for (const std::string& p : u.problems) ADD_FAILURE() << p;

  // Names nothing uses yet are listed, not failed: screens still to come will use them.
  std::vector<std::string> unused;
  for (const std::string& name : pack.files)
    if (!pack.internal.count(name) && !u.used.count(name)) unused.push_back(name);
  std::cout << "[ asset pack ] " << unused.size() << " of " << pack.files.size() - pack.internal.size()
            << " pack names are not used by src/ yet:";
  for (const std::string& name : unused) std::cout << " \"" << name << "\"";
  std::cout << "\n";
}

// --- every file through the engine's readers --------------------------------------------------

TEST_F(AssetPack, EveryFileLoadsThroughTheEngineReadersWithoutAWarning) {
  WarningCapture warnings;
  std::vector<std::string> problems;
  auto problem = [&](const std::string& name, const std::string& what) { problems.push_back(name + ": " + what); };
  auto ends = [](const std::string& s, const char* ext) {
    return s.size() >= std::strlen(ext) && s.compare(s.size() - std::strlen(ext), std::strlen(ext), ext) == 0;
  };
  std::map<std::string, engine::Atlas> atlases;
  for (const std::string& name : pack.files)
    if (ends(name, ".atlas")) {
      std::string error;
      auto atlas = engine::readAtlas(bytes(name), &error);
      if (!atlas) {
        problem(name, error);
        continue;
      }
      for (const engine::AtlasPage& page : atlas->pages) {
        auto size = engine::readPngSize(bytes(page.name), &error);
        if (!size) problem(name, "page " + page.name + ": " + error);
        else if (float(size->width) != page.size.width || float(size->height) != page.size.height)
          problem(name, "page " + page.name + " is not the size the atlas gives");
      }
      for (const engine::AtlasRegion& r : atlas->regions) {
        const engine::Size page = atlas->pages[size_t(r.page)].size;
        if (r.x < 0 || r.y < 0 || r.x + r.width > page.width || r.y + r.height > page.height)
          problem(name, "region " + r.name + " lies outside its page");
      }
      atlases[name] = std::move(*atlas);
    }

  for (const std::string& name : pack.files) {
    const Json& entry = pack.entries.at(pack.entryOf.at(name));
    const Json& props = entry["props"];
    const bool generated = !overridden(name);
    const std::string data = bytes(name);
    if (data.empty()) {
      problem(name, "missing or empty");
      continue;
    }
    if (ends(name, ".png")) {
      std::string error;
      auto size = engine::readPngSize(data, &error);
      if (!size) problem(name, error);
      else if (generated && entry["type"] == "image" &&
               (size->width != props["size"][0].get<uint32_t>() || size->height != props["size"][1].get<uint32_t>()))
        problem(name, "is not the size the manifest gives");
    } else if (ends(name, ".json")) {
      const engine::SkeletonReadResult read = engine::readSkeletonJson(data);
      if (!read.data) {
        problem(name, read.error);
        continue;
      }
      if (!read.skipped.empty()) problem(name, "parts were skipped: " + read.skipped);
      for (const Json& anim : props["animations"])
        if (read.data->findAnimation(anim.get<std::string>()) < 0)
          problem(name, "has no animation " + anim.get<std::string>());
      for (const Json& skin : props["skins"])
        if (read.data->findSkin(skin.get<std::string>()) < 0) problem(name, "has no skin " + skin.get<std::string>());
      const std::string atlasName = name.substr(0, name.size() - 5) + ".atlas";
      if (atlases.count(atlasName))
        for (const engine::RegionAttachmentData& a : read.data->attachments)
          if (!atlases[atlasName].find(a.path)) problem(name, "attachment " + a.path + " has no atlas region");
    } else if (ends(name, ".plist")) {
      const engine::ParticleReadResult read = engine::readParticlePlist(data);
      if (!read.config) {
        problem(name, read.error);
        continue;
      }
      if (!read.adjusted.empty()) problem(name, "values adjusted: " + read.adjusted);
      if (!engine::readPngSize(bytes(read.config->textureFileName)))
        problem(name, "texture " + read.config->textureFileName + " is not a PNG of the pack");
    } else if (ends(name, ".mp3")) {
      const auto seconds = engine::soundDuration(data);
      if (!seconds) problem(name, "no MPEG audio frames");
      // MP3 frames round the length up by a few hundredths of a second.
      else if (generated && std::fabs(*seconds - props["length"].get<double>()) > 0.15)
        problem(name, "lasts " + std::to_string(*seconds) + " s, not the manifest's " + props["length"].dump());
    } else if (ends(name, ".ttf")) {
      engine::TtfFontMetrics metrics(files);
      const engine::Size size = metrics.measure(name, 30, "Loading.....");
      if (size.width <= 0 || size.height <= 0) problem(name, "cannot be measured");
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
  EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.size() << " warnings, the first: "
                                         << (warnings.messages.empty() ? "" : warnings.messages[0]);
}

// --- sizes against the game's hit tests -------------------------------------------------------
//
// Positions are the screens' design positions; each check names the screen and the step whose
// touch or drag it keeps possible. Sizes come from the files, so real art is checked too.

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool intersects(const Box& b) const { return !(x1 < b.x0 || b.x1 < x0 || y1 < b.y0 || b.y1 < y0); }
};

struct Placed {
  const char* image;
  float x, y, scale = 1;
};

}  // namespace

class AssetPackGeometry : public AssetPack {
 protected:
  engine::Size size(const std::string& image) const {
    auto s = engine::readPngSize(bytes(image));
    EXPECT_TRUE(s) << image << " is not a readable PNG";
    return s ? engine::Size(float(s->width), float(s->height)) : engine::Size();
  }
  Box box(const Placed& p) const {
    const engine::Size s = size(p.image);
    return {p.x - s.width * p.scale / 2, p.y - s.height * p.scale / 2, p.x + s.width * p.scale / 2,
            p.y + s.height * p.scale / 2};
  }
  // The setup-pose box of a skeleton placed at (x, y) with `scale`, from its attachments.
  Box skeletonBox(const std::string& name, float x, float y, float scale = 1) const {
    const engine::SkeletonReadResult read = engine::readSkeletonJson(bytes(name + ".json"));
    EXPECT_TRUE(read.data) << name << ": " << read.error;
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    if (!read.data) return b;
    const engine::SkeletonData& d = *read.data;
    for (size_t s = 0; s < d.slots.size(); ++s) {
      if (d.slots[s].attachment < 0) continue;
      const int a = d.skins[size_t(d.defaultSkin())].find(int(s), d.slots[s].attachment);
      if (a < 0) continue;
      const engine::RegionAttachmentData& r = d.attachments[size_t(a)];
      float bx = 0, by = 0;  // the placeholder bones only translate
      for (int bone = d.slots[s].bone; bone >= 0; bone = d.bones[size_t(bone)].parent) {
        bx += d.bones[size_t(bone)].x;
        by += d.bones[size_t(bone)].y;
      }
      b.x0 = std::min(b.x0, x + (bx + r.x - r.width / 2) * scale);
      b.x1 = std::max(b.x1, x + (bx + r.x + r.width / 2) * scale);
      b.y0 = std::min(b.y0, y + (by + r.y - r.height / 2) * scale);
      b.y1 = std::max(b.y1, y + (by + r.y + r.height / 2) * scale);
    }
    return b;
  }
};

TEST_F(AssetPackGeometry, TapTargetsTestedOnOneTouchNeverOverlap) {
  // Each group is tested on every touch without stopping at a hit, so an overlap would let one
  // tap act twice (two activities, two foods, two balls picked up).
  const std::vector<std::pair<const char*, std::vector<Placed>>> groups = {
      {"start screen buttons at rest (pulse 1.02)",
       {{"Loading_Screen_Play_Button.png", 657, 405, 1.02f}, {"Loading_Screen_More_Games_Button.png", 657, 228, 1.02f}}},
      {"title play and more-games at their 1.1 pulse",
       {{"Play_Button.png", 213.6f, 256, 1.1f}, {"More_Games.png", 74, 153, 1.1f}}},
      {"hub frames and the video button",
       {{"Level_Frame_1.png", 386, 779}, {"Level_Frame_2.png", 636, 554}, {"Level_Frame_3.png", 634, 251},
        {"Level_Frame_4.png", 386, 131}, {"Level_Frame_5.png", 133, 249}, {"Level_Frame_6.png", 133, 555},
        {"YoutubeButton.png", 638, 80, 0.6f}}},
      {"mini-game hub tiles and buttons",
       {{"Game_1_Level.png", 203, 605}, {"Game_2_Level.png", 574, 605}, {"Game_3_Level.png", 203, 207},
        {"Game_4_Level.png", 574, 207}, {"Level_Screen_Button.png", 57, 853}, {"More_Games.png", 159, 853}}},
      {"exit popup buttons",
       {{"Yes_Button.png", 132, 80}, {"More_Games_Button.png", 387, 80}, {"No_Buton.png", 636, 80},
        {"Exit_Dialogue.png", 383, 233}}},
      {"bath corner buttons",
       {{"bathview_more.png", 53, 944}, {"bathview_level.png", 719, 944}, {"bathview_next.png", 53, 834}}},
      {"feeding thumbs and corner buttons",
       {{"Milk_Thumb.png", 68.4f, 103}, {"Banana_Thumb.png", 235.2f, 101}, {"Apple_Thumb.png", 386.4f, 100},
        {"Ice_Cream_Thumb.png", 541.2f, 99}, {"Cornflakes_Thumb.png", 699.6f, 101},
        {"Level_Screen_Button.png", 58, 878}, {"More_Games.png", 58, 778}, {"Next_Button.png", 58, 678}}},
      {"ice-cream flavour tiles",
       {{"panelcream1.png", 150, 386.7f}, {"panelcream2.png", 313, 386.7f}, {"panelcream3.png", 473, 386.7f},
        {"panelcream4.png", 624, 386.7f}, {"panelcream1.png", 388.8f, 717.52f}}},
      {"bedtime item buttons and corner buttons",
       {{"Button_1.png", 84, 63}, {"Button_2.png", 233, 63}, {"Button_3.png", 385, 63}, {"Button_4.png", 534, 63},
        {"Button_5.png", 684, 63}, {"Level_Screen_Button.png", 75, 800}, {"More_Games.png", 75, 700}}},
      {"cookie corner buttons",
       {{"Level_Screen_Button.png", 75, 830}, {"More_Games.png", 75, 730}}},
      {"decoration corner buttons", {{"Level_Screen_Button.png", 53, 880}, {"More_Games.png", 53, 770},
                                     {"Next_Button.png", 53, 660}}},
      {"decoration panel tiles and the select icon (scale 0.5)",
       {{"Panal_Use_Color_1.png", 121, 50}, {"Panal_Use_Color_2.png", 252, 50}, {"Panal_Use_Color_3.png", 385, 50},
        {"Panal_Use_Color_4.png", 516, 50}, {"Panal_Use_Color_5.png", 648, 50}, {"Select_Icon.png", 692, 101, 0.5f}}},
      {"balloon game corner buttons", {{"More_Games.png", 498.2f, 830.15f}, {"Level_Screen_Button.png", 498.8f, 930.15f},
                                       {"More_Games.png", 698, 860}, {"Level_Screen_Button.png", 698, 960}}},
      {"abacus panel balls and buttons",
       {{"Panel_Ball_1.png", 82, 64}, {"Panel_Ball_2.png", 148, 64}, {"Panel_Ball_3.png", 215, 64},
        {"Panel_Ball_4.png", 282, 64}, {"Panel_Ball_5.png", 349, 64}, {"Panel_Ball_6.png", 416, 64},
        {"Panel_Ball_7.png", 483, 64}, {"Panel_Ball_8.png", 550, 64}, {"Panel_Ball_9.png", 617, 64},
        {"Panel_Ball_10.png", 686, 64}, {"Level_Screen_Button.png", 105, 889}, {"More_Games.png", 212, 889}}},
      {"shadow matching corner buttons", {{"Level_Screen_Button.png", 63, 875}, {"More_Games.png", 63, 770}}},
  };
  for (const auto& [what, items] : groups) {
    SCOPED_TRACE(what);
    // The two balloon screens share their corner images but not a screen: compare in pairs.
    const bool pairsOnly = std::string(what) == "balloon game corner buttons";
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) {
        if (pairsOnly && i / 2 != j / 2) continue;
        EXPECT_FALSE(box(items[i]).intersects(box(items[j]))) << items[i].image << " and " << items[j].image;
      }
  }
  // The cookies are drawn three times as wide as their picture.
  const float cookies[][2] = {{61, 142}, {71, 59}, {242, 65}, {356, 96}, {498, 43}, {584, 96}, {222, 123}};
  const engine::Size c = size("Cookie.png");
  for (size_t i = 0; i < 7; ++i)
    for (size_t j = i + 1; j < 7; ++j) {
      const Box a{cookies[i][0] - c.width * 1.5f, cookies[i][1] - c.height / 2, cookies[i][0] + c.width * 1.5f,
                  cookies[i][1] + c.height / 2};
      const Box b{cookies[j][0] - c.width * 1.5f, cookies[j][1] - c.height / 2, cookies[j][0] + c.width * 1.5f,
                  cookies[j][1] + c.height / 2};
      EXPECT_FALSE(a.intersects(b)) << "cookies " << i + 1 << " and " << j + 1;
    }
  // A decoration tile waiting below the screen (y -50) must stay out of the window's touches.
  EXPECT_LT(-50 + size("Panal_Use_Sticker_1.png").height / 2, 0.f);
}

TEST_F(AssetPackGeometry, BalloonsSwayingOnTheirPinsStayInTheirSlots) {
  // Balloon game one hangs balloons from anchor (0.4, 0.1) and sways them by 5 degrees; pins
  // stand 127 apart across and at least 141.5 apart down the board.
  for (int c = 1; c <= 5; ++c) {
    const engine::Size s = size("Green_Balloon" + std::to_string(c) + ".png");
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (float deg : {-5.f, 5.f}) {
      const float a = deg * float(M_PI) / 180;
      for (float cx : {-0.4f * s.width, 0.6f * s.width})
        for (float cy : {-0.1f * s.height, 0.9f * s.height}) {
          const float rx = cx * std::cos(a) + cy * std::sin(a), ry = -cx * std::sin(a) + cy * std::cos(a);
          x0 = std::min(x0, rx); x1 = std::max(x1, rx); y0 = std::min(y0, ry); y1 = std::max(y1, ry);
        }
    }
    EXPECT_LT(x1 - x0, 127.f) << "balloon " << c << " reaches into the next column";
    EXPECT_LT(y1 - y0, 141.5f) << "balloon " << c << " reaches into the next row";
  }
}

TEST_F(AssetPackGeometry, DraggedToolsCanReachTheirTargetsAndOnlyByADrag) {
  // Bath step 5: the gel's box must hold (638, 542) and (611, 503) at the same time.
  for (const char* gel : {"Bubble_Gel_Use_1.png", "Bubble_Gel_Use_2.png"}) {
    EXPECT_GE(size(gel).width, 638.f - 611.f) << gel;
    EXPECT_GE(size(gel).height, 542.f - 503.f) << gel;
  }
  // Bath step 14: with the baby standing at (363, 83) the towel's points lie on the baby.
  const Box baby = skeletonBox("Baby", 363, 83);
  EXPECT_TRUE(baby.contains(277, 405) && baby.contains(405, 344)) << "towel points off the baby";
  // Bath step 11: the goggle points are on the tub baby's head at (370, 176).
  const Box tub = skeletonBox("Tub", 370, 176);
  EXPECT_TRUE(tub.contains(281, 556) && tub.contains(345, 564)) << "goggle points off the tub baby";
  // Bath step 9: the shampoo pour points lie on the sponge at (406, 101).
  EXPECT_TRUE(box({"Sponge.png", 406, 101}).contains(367, 128) && box({"Sponge.png", 406, 101}).contains(361, 82));
  // Bath: the parked shower (349, 1300) stays above the window even under a banner squeeze.
  EXPECT_GT(box({"Shower_Use.png", 349, 1300}).y0, 1024.f);
  // Cookie story step 19: one cut at a time, the two net targets being 226 apart.
  EXPECT_LT(size("Cutter_1.png").width, 226.f);
  // Decoration stage 2: a stand tapped at (660, 80) without a drag does not reach its place's
  // 10-unit circle round (656, 220).
  for (const char* stand : {"Stand_1.png", "Stand_2.png"}) EXPECT_LT(80 + size(stand).height / 2, 210.f) << stand;
  // Feeding: the milk bottle waiting at (247.2, 283.94) cannot overlap the mouth target (from
  // x 399.2) on its first move, wherever the finger picks it.
  EXPECT_LT(247.2f + size("milkMilk_Use.png").width, 439.2f - size("CloseNormal.png").width / 2);
  // Feeding: the apple waiting at (393.6, 247.89) stays below the mouth target on its first move.
  EXPECT_LT(247.89f + size("Apple_Use.png").height, 394.82f - size("CloseNormal.png").height / 2);
}

TEST_F(AssetPackGeometry, ArtAgreesWithTheLayoutTheScreensAssume) {
  // The exit popup's backdrop covers the window, also under a banner squeeze down to 0.85.
  const Box backdrop = box({"Black_Screen.png", 384, 512});
  EXPECT_TRUE(backdrop.x0 <= 0 && backdrop.x1 >= 768 && backdrop.y0 <= 0 && backdrop.y1 * 0.85f >= 1024);
  // The icon advert (100 x 100) fits inside its frame.
  EXPECT_GE(size("ad_frame_newloading.png").width, 100.f);
  EXPECT_GE(size("ad_frame_newloading.png").height, 100.f);
  // The bath's bar (anchor (0.1, 0) at (8, 256)) sits in the middle of its frame at (32, 508).
  const engine::Size bar = size("Progress_Bar_1.png"), frame = size("Progress_Bar_2.png");
  EXPECT_NEAR(8 + 0.4f * bar.width, 32.f, 1.f);
  EXPECT_NEAR(256 + bar.height / 2, 508.f, 1.f);
  EXPECT_TRUE(frame.width >= bar.width && frame.height >= bar.height);
  // The interstitial's bar hangs from (194, 296) and is centred on the screen.
  EXPECT_NEAR(194 + size("Loading_1.png").width / 2, 384.f, 10.f);
  // Balloon game two writes its score and time inside the boards.
  EXPECT_TRUE(size("Score.png").width > 118 && size("Score.png").height > 44);
  EXPECT_TRUE(size("Timer.png").width > 118.8f && size("Timer.png").height > 42.65f);
  // Cookie story: the jumping baby shows the baby where Baby (at scale 0.7) stands.
  const Box walker = skeletonBox("Baby", 262, 142, 0.7f), jumper = skeletonBox("Jump", 444, 131);
  EXPECT_NEAR(walker.x1 - walker.x0, jumper.x1 - jumper.x0, 2.f);
  EXPECT_NEAR(walker.y1 - walker.y0, jumper.y1 - jumper.y0, 2.f);
  EXPECT_NEAR(walker.x0, jumper.x0, 10.f);
  EXPECT_NEAR(walker.y0, jumper.y0, 10.f);
  // Feeding: the baby's mouth target lies on the baby.
  const Box eater = skeletonBox("Baby_Eat", 410.4f, -5);
  EXPECT_TRUE(eater.contains(439.2f, 394.82f));
  // Shadow matching: a part is drawn on its body's canvas, so at its home position it covers
  // its shadow.
  for (const auto& [name, entry] : pack.entries) {
    if (entry["type"] != "image" || entry["props"].value("kind", "") != "part" ||
        name.find("_Panal_") != std::string::npos)
      continue;
    const std::string vehicle = name.substr(0, name.find('_'));
    EXPECT_EQ(size(name), size(vehicle + "_Body.png")) << name;
  }
}

// --- pictures that must agree with each other --------------------------------------------------

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// The alpha channel of a PNG, row by row from the top.
struct AlphaMask {
  int width = 0, height = 0;
  std::vector<unsigned char> alpha;
  unsigned char at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : alpha[size_t(y) * width + x];
  }
  static AlphaMask of(const std::string& png) {
    AlphaMask m;
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), int(png.size()),
                                                  &m.width, &m.height, &channels, 4);
    if (!pixels) return {};
    m.alpha.resize(size_t(m.width) * m.height);
    for (size_t i = 0; i < m.alpha.size(); ++i) m.alpha[i] = pixels[i * 4 + 3];
    stbi_image_free(pixels);
    return m;
  }
};

}  // namespace

TEST_F(AssetPackGeometry, EachVehiclePartCoversItsShadowExactly) {
  // A part laid at its home position must hide its shadow and stay inside it: the child sees the
  // outline fill up, not a dark rim beside the part or a part poking out of a shadow of another
  // shape. Compared pixel by pixel, with a rim's worth of slack for anti-aliasing.
  for (const auto& [name, entry] : pack.entries) {
    const Json& props = entry["props"];
    if (props.value("kind", "") != "part" || !props.contains("look") || !props["look"].contains("shadow")) continue;
    const std::string shadowName = props["look"]["shadow"];
    const AlphaMask part = AlphaMask::of(bytes(name)), shadow = AlphaMask::of(bytes(shadowName));
    ASSERT_TRUE(part.width > 0 && shadow.width > 0) << name << " or " << shadowName << " does not decode";
    const Json& look = props["look"];
    const int x0 = int(std::lround(part.width / 2.0 + look["at"][0].get<double>() - shadow.width / 2.0));
    const int y0 = int(std::lround(part.height / 2.0 - look["at"][1].get<double>() - shadow.height / 2.0));
    unsigned char shadowMax = 0;
    for (unsigned char a : shadow.alpha) shadowMax = std::max(shadowMax, a);
    ASSERT_GT(shadowMax, 0) << shadowName << " is empty";
    long mismatched = 0, covered = 0, outside = 0;
    for (int y = 0; y < shadow.height; ++y)
      for (int x = 0; x < shadow.width; ++x) {
        const bool p = part.at(x0 + x, y0 + y) >= 128, s = shadow.at(x, y) >= shadowMax / 2;
        mismatched += p != s;
        covered += p;
      }
    long total = 0;
    for (unsigned char a : part.alpha) total += a >= 128;
    outside = total - covered;
    const long rim = 2L * (shadow.width + shadow.height);
    EXPECT_LE(mismatched, rim) << name << " against " << shadowName;
    EXPECT_LE(outside, rim / 4) << name << " draws outside its shadow's place";
  }
}

TEST_F(AssetPack, DesktopIconsComeInEverySizeTheirFoldersName) {
  const Json index = Json::parse(readText(fs::path(packDir()) / "index.json"));
  ASSERT_TRUE(index.contains("desktop_icons"));
  std::set<std::string> sizes;
  for (const Json& item : index["desktop_icons"]) {
    const std::string file = item;
    const fs::path path = fs::path(packDir()) / file;
    ASSERT_TRUE(fs::exists(path)) << file;
    const std::string folder = path.parent_path().parent_path().filename().string();  // "48x48" or "scalable"
    if (folder == "scalable") {
      EXPECT_NE(readText(path).find("<svg"), std::string::npos) << file;
      continue;
    }
    const auto size = engine::readPngSize(readText(path));
    ASSERT_TRUE(size) << file;
    EXPECT_EQ(std::to_string(size->width) + "x" + std::to_string(size->height), folder) << file;
    sizes.insert(folder);
  }
  EXPECT_EQ(sizes, (std::set<std::string>{"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}));
}

TEST_F(AssetPack, VectorPicturesShowNoWordsButTheTitle) {
  // A child cannot read: a drawing may show numbers and marks (a "?", a sleepy "z"), and the
  // title may spell the game's name, but no picture carries a word, a label or a file name.
  // Checked on the SVG kept beside each vector picture, so it holds for every drawing kind.
  auto hasWord = [](const std::string& text) {
    for (size_t i = 1; i < text.size(); ++i)
      if (std::isalpha(static_cast<unsigned char>(text[i - 1])) && std::isalpha(static_cast<unsigned char>(text[i])))
        return true;
    return false;
  };
  for (const auto& [name, entry] : pack.entries) {
    if (entry["type"] != "image" || overridden(name)) continue;
    const fs::path svg = (fs::path(packDir()) / name).replace_extension(".svg");
    if (!fs::exists(svg)) continue;
    const std::string doc = readText(svg);
    const bool title = entry["props"].value("kind", "") == "title";
    for (size_t at = doc.find("<text"); at != std::string::npos; at = doc.find("<text", at + 1)) {
      const size_t end = doc.find("</text>", at);
      ASSERT_NE(end, std::string::npos) << name << ": unclosed text";
      std::string shown;  // the characters of the element, its tspans' tags left out
      bool inTag = false;
      for (size_t i = doc.find('>', at) + 1; i < end; ++i) {
        if (doc[i] == '<') inTag = true;
        else if (doc[i] == '>') inTag = false;
        else if (!inTag) shown += doc[i];
      }
      if (title) EXPECT_EQ(shown, entry["props"].value("label", "")) << name;
      else EXPECT_FALSE(hasWord(shown)) << name << " shows \"" << shown << "\"";
    }
  }
}

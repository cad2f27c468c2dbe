// Asset services: the search-path lookup (never outside its root), PNG sizes from headers, the
// texture cache with its placeholders, and text measured with a real TTF font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "engine/formats/png_header.h"
#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/texture_cache.h"
#include "engine/nodes/sprite.h"
#include "engine/services/ttf_font_metrics.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("plumora-assets") {}
};

struct WarningCapture {
  std::vector<std::string> messages;
  WarningCapture() { setWarningSink([this](const std::string& m) { messages.push_back(m); }); }
  ~WarningCapture() { setWarningSink(nullptr); }
};

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A real PNG written by stb_image_write.
std::string png(int w, int h) {
  std::vector<unsigned char> rgba(size_t(w) * h * 4, 0x80);
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size));
      },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

uint32_t crc32(const std::string& s) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}
void put32be(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}
// `bytes` with the IHDR checksum made right again after a field was changed.
std::string fixCrc(std::string bytes) {
  put32be(bytes, 29, crc32(bytes.substr(12, 17)));
  return bytes;
}

}  // namespace

// --- file lookup ------------------------------------------------------------------------------

struct LookupFixture : ::testing::Test {
  TempDir dir;
  std::string root = dir.str() + "/root";
  void SetUp() override {
    dir.write("secret.txt", "outside the root");
    dir.write("root/assets/a.mp3", "a");
    dir.write("root/assets/x.png", "x");
    dir.write("root/b.png", "pack");
    dir.write("root/override/b.png", "real art");
  }
};

TEST_F(LookupFixture, NamesNeverReachOutsideTheRoot) {
  SearchPathLookup files(root);
  const std::string outside[] = {
      "../secret.txt", "a/../../secret.txt", "assets/../../secret.txt", "/etc/passwd",
      "/../secret.txt", "/assets/*.mp3", "assets/*.mp3", "", "/", "assets",
      std::string("b.png\0../../secret.txt", 22),
  };
  for (const auto& name : outside) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.fullPathForFilename(name), name);  // not found: handed back as given
    EXPECT_FALSE(files.isFileExist(name));
    EXPECT_EQ(files.resolve(name), "");
    std::string bytes = "untouched";
    EXPECT_FALSE(files.readFile(name, bytes));
    EXPECT_EQ(bytes, "untouched");
  }
}

TEST_F(LookupFixture, AbsoluteAndDottedNamesAreLookedUpInsideTheRoot) {
  SearchPathLookup files(root);
  const std::string inside[] = {"/assets/x.png", "assets/x.png", "./assets//x.png",
                                "assets/../assets/x.png", "//assets/./x.png"};
  for (const auto& name : inside) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.fullPathForFilename(name), root + "/assets/x.png");
    std::string bytes;
    ASSERT_TRUE(files.readFile(name, bytes));
    EXPECT_EQ(bytes, "x");
  }
}

TEST_F(LookupFixture, EarlierSearchPathsWin) {
  SearchPathLookup files(root, {"override/", ""});
  EXPECT_EQ(files.fullPathForFilename("b.png"), root + "/override/b.png");
  EXPECT_EQ(files.fullPathForFilename("assets/a.mp3"), root + "/assets/a.mp3");
  std::string bytes;
  ASSERT_TRUE(files.readFilePrefix("b.png", 4, bytes));
  EXPECT_EQ(bytes, "real");

  files.setSearchPaths({""});
  EXPECT_EQ(files.fullPathForFilename("b.png"), root + "/b.png");
  // A search path that climbs out is dropped, not followed.
  files.setSearchPaths({"../", ""});
  EXPECT_EQ(files.searchPaths().size(), 1u);
  EXPECT_FALSE(files.isFileExist("secret.txt"));
}

// --- PNG headers and the texture cache --------------------------------------------------------

TEST(PngHeader, ReadsTheSizeOfRealFiles) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 5}, {640, 2}, {200, 100}}) {
    auto size = readPngSize(png(w, h));
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->width, uint32_t(w));
    EXPECT_EQ(size->height, uint32_t(h));
  }
  // Only the header is needed.
  EXPECT_TRUE(readPngSize(png(7, 9).substr(0, kPngHeaderBytes)).has_value());
}

TEST(PngHeader, RejectsDamagedHeaders) {
  const std::string good = png(4, 4);
  auto with = [&](size_t at, char byte, bool fix) {
    std::string s = good;
    s[at] = byte;
    return fix ? fixCrc(s) : s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut inside the signature", good.substr(0, 5)},
      {"cut inside IHDR", good.substr(0, 20)},
      {"wrong signature", with(1, 'Q', false)},
      {"wrong chunk length", with(11, 12, false)},
      {"first chunk not IHDR", with(12, 'i', true)},
      {"checksum wrong", with(17, 9, false)},
      {"zero width", fixCrc(good.substr(0, 16) + std::string(4, '\0') + good.substr(20))},
      {"absurd height", with(20, 0x40, true)},  // 2^30 rows
      {"bit depth 3", with(24, 3, true)},
      {"unknown colour type", with(25, 5, true)},
      {"unknown interlace method", with(28, 2, true)},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(readPngSize(c.bytes, &why).has_value()) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

struct TextureFixture : ::testing::Test {
  TempDir dir;
  SearchPathLookup files{dir.str()};
  TextureCache cache{files};
  void SetUp() override {
    dir.write("Button.png", png(120, 48));
    dir.write("Tall.png", png(10, 300));
  }
};

TEST_F(TextureFixture, SizesComeFromTheFileAndEachNameIsLoadedOnce) {
  WarningCapture w;
  Texture* button = cache.addImage("Button.png");
  EXPECT_EQ(button->size, Size(120, 48));
  EXPECT_FALSE(button->placeholder);
  EXPECT_EQ(button->path, dir.str() + "/Button.png");
  EXPECT_EQ(cache.addImage("Button.png"), button);
  EXPECT_EQ(cache.find("Button.png"), button);
  EXPECT_EQ(cache.addImage("Tall.png")->size, Size(10, 300));
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_TRUE(w.messages.empty());
}

TEST_F(TextureFixture, MissingOrBrokenImagesWarnOnceAndBecomePlaceholders) {
  std::string good = png(8, 8);
  std::string badCrc = good;
  badCrc[20] ^= 1;
  dir.write("cut.png", good.substr(0, 24));
  dir.write("text.png", "this is not an image");
  dir.write("crc.png", badCrc);
  for (const char* name : {"missing.png", "cut.png", "text.png", "crc.png"}) {
    SCOPED_TRACE(name);
    WarningCapture w;
    Texture* t = cache.addImage(name);
    ASSERT_NE(t, nullptr);
    cache.addImage(name);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find(name), std::string::npos);
    EXPECT_TRUE(t->placeholder);
    EXPECT_EQ(t->size, Size(TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize));
  }
}

// A PNG header (no pixels follow: the cache reads no further) that claims w x h.
std::string pngHeader(uint32_t w, uint32_t h) {
  std::string s = png(1, 1).substr(0, kPngHeaderBytes);
  for (int i = 0; i < 4; ++i) {
    s[16 + i] = char(w >> (24 - 8 * i));
    s[20 + i] = char(h >> (24 - 8 * i));
  }
  return fixCrc(s);
}

TEST_F(TextureFixture, APlaceholderTakesThePacksSizeAndPicturesOverTheBudgetAreRefused) {
  dir.write("index.json", R"({
    "files": [{"name": "Listed.png", "entry": "Listed.png"}, {"name": "Frame_2.png", "entry": "Frame_%d.png"},
              {"name": "Broken.png", "entry": "Broken.png"}, {"name": "Huge.png", "entry": "Huge.png"}],
    "entries": [{"name": "Listed.png", "props": {"size": [200, 120]}},
                {"name": "Frame_%d.png", "props": {"size": [90, 30]}},
                {"name": "Broken.png", "props": {"size": [300, 40]}},
                {"name": "Huge.png", "props": {"size": [512, 512]}}]})");
  dir.write("Broken.png", "this is not an image");
  dir.write("Huge.png", pngHeader(16384, 16384));
  dir.write("Wide.png", pngHeader(8192, 4096));
  dir.write("Budget.png", pngHeader(4096, 4096));
  struct Case {
    const char* name;
    Size size;
    const char* warning;  // a part of the one warning; empty for none
  } cases[] = {
      {"Listed.png", {200, 120}, "not found"},
      {"Frame_2.png", {90, 30}, "not found"},
      {"Broken.png", {300, 40}, "not a valid PNG"},
      {"Huge.png", {512, 512}, "more than the 4096 x 4096"},
      {"Wide.png", {64, 64}, "more than the 4096 x 4096"},
      {"Unlisted.png", {64, 64}, "not found"},
      {"Budget.png", {4096, 4096}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WarningCapture w;
    Texture* t = cache.addImage(c.name);
    cache.addImage(c.name);
    EXPECT_EQ(textureSize(t), c.size);
    EXPECT_EQ(t->placeholder, *c.warning != 0);
    if (*c.warning == 0) {
      EXPECT_TRUE(w.messages.empty());
      continue;
    }
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find(c.warning), std::string::npos) << w.messages[0];
    EXPECT_NE(w.messages[0].find(std::to_string(int(c.size.width)) + " x "), std::string::npos) << w.messages[0];
  }
}

TEST_F(TextureFixture, ADamagedPackIndexOnlyLeavesTheDefaultSize) {
  for (const char* index : {"{not json", R"({"entries": [{"name": "Gone.png", "props": {"size": [-5, 1e30]}}]})",
                            R"({"entries": "none", "files": 7})"}) {
    SCOPED_TRACE(index);
    dir.write("index.json", index);
    TextureCache fresh{files};
    WarningCapture w;
    EXPECT_EQ(textureSize(fresh.addImage("Gone.png")), Size(64, 64));
  }
}

TEST_F(TextureFixture, RemoveAllLoadsAfreshWhileOldPointersStayReadable) {
  static std::vector<std::string> released;
  released.clear();
  cache.setReleaseHook([](Texture& t) {
    released.push_back(t.name);
    t.backendHandle = nullptr;
  });
  WarningCapture w;
  Texture* before = cache.addImage("Button.png");
  Texture* missing = cache.addImage("gone.png");
  before->backendHandle = before;  // as a backend would attach its pixels
  cache.removeAllTextures();
  EXPECT_EQ(cache.count(), 0u);
  EXPECT_EQ(cache.find("Button.png"), nullptr);
  EXPECT_EQ(released, (std::vector<std::string>{"Button.png", "gone.png"}));
  // A sprite of the old screen may still hold these; they must not dangle.
  EXPECT_EQ(before->size, Size(120, 48));
  EXPECT_EQ(before->backendHandle, nullptr);
  EXPECT_TRUE(missing->placeholder);

  dir.write("Button.png", png(30, 20));  // the file changed on disk
  Texture* after = cache.addImage("Button.png");
  EXPECT_NE(after, before);
  EXPECT_EQ(after->size, Size(30, 20));
  cache.addImage("gone.png");
  EXPECT_EQ(w.messages.size(), 2u);  // still missing: it warns again
}

// --- font metrics -----------------------------------------------------------------------------

struct FontFixture : ::testing::Test {
  TempDir dir;
  SearchPathLookup files{dir.str()};
  static constexpr const char* kFont = "fonts/Big_Bottom_Typeface_Normal.ttf";
  void SetUp() override {
    const char* system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(system)) GTEST_SKIP() << "fonts-dejavu-core not installed";
    dir.write(kFont, readText(system));
  }
};

TEST_F(FontFixture, MeasuresTheWidestLineAndEveryLinesSkip) {
  TtfFontMetrics fonts(files);
  float skip = fonts.lineSkip(kFont, 40);
  ASSERT_GT(skip, 30);
  Size one = fonts.measure(kFont, 40, "12");
  Size wide = fonts.measure(kFont, 40, "1234");
  EXPECT_GT(one.width, 0);
  EXPECT_GT(wide.width, one.width);
  EXPECT_EQ(one.height, skip);
  Size lines = fonts.measure(kFont, 40, "12\n1234\n1");
  EXPECT_EQ(lines.width, wide.width);
  EXPECT_EQ(lines.height, 3 * skip);
  EXPECT_EQ(fonts.measure(kFont, 40, "12\n"), Size(one.width, 2 * skip));
  EXPECT_GT(fonts.measure(kFont, 80, "12").width, one.width);
  EXPECT_EQ(fonts.measure(kFont, 40, ""), Size());
  // One open font per (file, size), however often it is measured.
  EXPECT_EQ(fonts.openFonts(), 2u);
}

TEST_F(FontFixture, UnreadableFontsWarnOnceAndMeasureZero) {
  dir.write("fonts/broken.ttf", "not a font");
  TtfFontMetrics fonts(files);
  for (const char* name : {"fonts/missing.ttf", "fonts/broken.ttf"}) {
    SCOPED_TRACE(name);
    WarningCapture w;
    EXPECT_EQ(fonts.measure(name, 40, "Hello"), Size());
    EXPECT_EQ(fonts.measure(name, 20, "Hello"), Size());
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find(name), std::string::npos);
  }
  WarningCapture w;
  EXPECT_EQ(fonts.measure(kFont, -3, "Hello"), Size());
  EXPECT_EQ(w.messages.size(), 1u);
}

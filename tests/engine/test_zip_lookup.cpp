// The asset lookup inside a zip archive: the same answers as the folder lookup for the whole
// generated pack, the override folder first, names that cannot escape, and damaged archives.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/zip_lookup.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::ZipLookup;
namespace fs = std::filesystem;

// An archive with these entries, written with libzip itself.
fs::path makeZip(const testing_support::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& entries) {
  const fs::path file = dir.path / "pack.zip";
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    EXPECT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0) << name;
  }
  EXPECT_EQ(zip_close(z), 0);
  return file;
}

TEST(ZipLookup, ReadsEveryFileOfTheGeneratedPackAsTheFolderLookupDoes) {
  std::unique_ptr<ZipLookup> zipped = ZipLookup::open(PLUMORA_PACK_ZIP, {"override/", ""});
  ASSERT_NE(zipped, nullptr) << PLUMORA_PACK_ZIP;
  engine::SearchPathLookup folder(testing_support::packDir(), {"override/", ""});
  std::ifstream indexFile(testing_support::packDir() + "/index.json");
  const auto index = nlohmann::json::parse(indexFile);
  size_t checked = 0;
  for (const auto& file : index["files"]) {
    const std::string name = file["name"];
    std::string fromZip, fromFolder, head;
    ASSERT_TRUE(zipped->readFile(name, fromZip)) << name;
    ASSERT_TRUE(folder.readFile(name, fromFolder)) << name;
    ASSERT_EQ(fromZip, fromFolder) << name;
    ASSERT_TRUE(zipped->readFilePrefix(name, 24, head)) << name;
    EXPECT_EQ(head, fromFolder.substr(0, 24)) << name;
    EXPECT_EQ(zipped->resolve(name), std::string(PLUMORA_PACK_ZIP) + "!/" + name);
    ++checked;
  }
  EXPECT_GT(checked, 100u);  // the pack has hundreds of files; a handful means the index was misread
}

TEST(ZipLookup, LooksUpOverridesFirstAndNeverLeavesItsSearchPaths) {
  testing_support::TempDir dir;
  const fs::path archive = makeZip(dir, {{"Bg.png", "generated"},
                                         {"override/Bg.png", "real art"},
                                         {"sounds/a.mp3", "mp3"},
                                         {"secret/key.txt", "outside"},
                                         {"../escape.txt", "crafted"}});
  auto z = ZipLookup::open(archive.string(), {"override/", ""});
  ASSERT_NE(z, nullptr);
  struct Case {
    const char* name;
    const char* bytes;  // null: not found
  } cases[] = {
      {"Bg.png", "real art"},        // the override folder wins
      {"/Bg.png", "real art"},       // a leading slash is folded away
      {"sounds/./a.mp3", "mp3"},     // so are "." components
      {"sounds/../Bg.png", "real art"},
      {"../escape.txt", nullptr},    // climbing out of the archive finds nothing
      {"escape.txt", nullptr},       // and a crafted entry name is never served
      {"Missing.png", nullptr},
      {"", nullptr},
      {"sounds", nullptr},           // folders are not files
  };
  for (const Case& c : cases) {
    std::string bytes;
    EXPECT_EQ(z->readFile(c.name, bytes), c.bytes != nullptr) << c.name;
    EXPECT_EQ(z->isFileExist(c.name), c.bytes != nullptr) << c.name;
    EXPECT_EQ(z->resolve(c.name).empty(), c.bytes == nullptr) << c.name;
    if (c.bytes) EXPECT_EQ(bytes, c.bytes) << c.name;
  }
  EXPECT_EQ(z->fullPathForFilename("Missing.png"), "Missing.png");
}

TEST(ZipLookup, ADamagedOrMissingArchiveIsReportedAndFindsNothing) {
  testing_support::TempDir dir;
  const fs::path good = makeZip(dir, {{"a.txt", std::string(5000, 'a')}});
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const fs::path truncated = dir.write("truncated.zip", bytes.substr(0, bytes.size() / 2));
  const fs::path garbage = dir.write("garbage.zip", "this is no archive at all");
  for (const fs::path& bad : {truncated, garbage, dir.path / "absent.zip"}) {
    std::string error;
    EXPECT_EQ(ZipLookup::open(bad.string(), {""}, &error), nullptr) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    std::vector<std::string> warnings;
    engine::setWarningSink([&](const std::string& w) { warnings.push_back(w); });
    std::unique_ptr<engine::FileLookup> lookup = engine::makeAssetLookup(bad.string());
    engine::setWarningSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u) << bad;
    EXPECT_NE(warnings[0].find(bad.string()), std::string::npos);
    EXPECT_FALSE(lookup->isFileExist("a.txt"));
  }
}

}  // namespace

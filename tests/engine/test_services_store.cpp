// The file-backed key-value store: flags that outlive the store object, atomic saves, data it
// does not understand kept as it was, and damaged or unwritable files handled without loss.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"
#include "engine/services/file_store.h"
#include "engine/services/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("plumora-store") {}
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
void writeText(const fs::path& p, const std::string& s) {
  std::ofstream(p, std::ios::binary) << s;
}
std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(FileStore, FlagsWrittenByOneStoreAreReadByTheNext) {
  TempDir dir;
  std::string folder = dir.str() + "/data/nested";  // created on demand
  {
    FileStore store(folder);
    EXPECT_FALSE(store.getBool("level2"));
    store.setBool("level2", true);
    store.setBool("level3", false);
    EXPECT_TRUE(store.getBool("level2"));
    ASSERT_TRUE(store.flush());
  }
  FileStore again(folder);
  EXPECT_TRUE(again.getBool("level2"));
  EXPECT_FALSE(again.getBool("level3"));
  EXPECT_FALSE(again.getBool("level7"));
  // The temporary file of the atomic write is gone once the rename is done.
  EXPECT_EQ(filesIn(folder), std::vector<std::string>{"UserDefault.json"});
}

TEST(FileStore, ValuesOfOtherTypesSurviveARewrite) {
  TempDir dir;
  writeText(dir.path / "UserDefault.json",
            R"({"level2": true, "name": "Mia", "volume": 0.5, "level4": 1,
                "extra": {"list": [1, 2, {"deep": null}]}})");
  FileStore store(dir.str());
  EXPECT_TRUE(store.getBool("level2"));
  // Only a JSON boolean is a flag; 1 is somebody else's value and reads as absent.
  EXPECT_FALSE(store.getBool("level4"));
  store.setBool("level5", true);
  ASSERT_TRUE(store.flush());

  auto doc = nlohmann::json::parse(readText(dir.path / "UserDefault.json"));
  EXPECT_EQ(doc["name"], "Mia");
  EXPECT_EQ(doc["volume"], 0.5);
  EXPECT_EQ(doc["level4"], 1);
  EXPECT_EQ(doc["extra"], nlohmann::json::parse(R"({"list": [1, 2, {"deep": null}]})"));
  EXPECT_EQ(doc["level5"], true);
  EXPECT_EQ(doc["level2"], true);
}

TEST(FileStore, DamagedFileReadsAsEmptyWithOneWarningAndIsReplacedSoundly) {
  const std::string good = R"({"level2": true, "level3": true})";
  const std::string cases[] = {
      good.substr(0, good.size() / 2),     // cut off mid-write
      "",                                  // emptied
      std::string("\x00\xFF\xFEgarbage", 10),
      R"(["level2", true])",               // not an object
      R"({"level2": true, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
  };
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged.substr(0, 40));
    TempDir dir;
    fs::path file = dir.path / "UserDefault.json";
    writeText(file, damaged);
    WarningCapture w;
    FileStore store(dir.str());
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_NE(w.messages[0].find("UserDefault.json"), std::string::npos);
    // Nothing is guessed from the remains.
    EXPECT_FALSE(store.getBool("level2"));
    EXPECT_FALSE(store.getBool("level3"));
    store.setBool("level4", true);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(w.messages.size(), 1u);

    FileStore reread(dir.str());
    EXPECT_EQ(w.messages.size(), 1u);  // the new file is sound
    EXPECT_TRUE(reread.getBool("level4"));
    EXPECT_FALSE(reread.getBool("level2"));
    // The damaged bytes are kept beside it rather than destroyed.
    EXPECT_EQ(readText(dir.path / "UserDefault.json.damaged"), damaged);
  }
}

TEST(FileStore, DamagedFileIsRepairedEvenWhenNothingWasSet) {
  TempDir dir;
  writeText(dir.path / "UserDefault.json", "{\"level2\": tr");
  WarningCapture w;
  {
    FileStore store(dir.str());
    ASSERT_TRUE(store.flush());
  }
  FileStore reread(dir.str());
  EXPECT_EQ(w.messages.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(readText(dir.path / "UserDefault.json")),
            nlohmann::json::object());
}

TEST(FileStore, FlushReportsAFolderThatCannotBeWritten) {
  TempDir dir;
  // A plain file where the folder should be: no file can be made under it, even by root.
  writeText(dir.path / "blocked", "x");
  WarningCapture w;
  FileStore store(dir.str() + "/blocked/save");
  store.setBool("level2", true);
  EXPECT_FALSE(store.flush());
  ASSERT_FALSE(w.messages.empty());
  EXPECT_NE(w.messages.back().find("blocked"), std::string::npos);
  // The flag is still there for the rest of the run.
  EXPECT_TRUE(store.getBool("level2"));
}

TEST(FileStore, OnlyTheStoresOwnStaleTemporariesAreRemovedOnTheNextStart) {
  const auto stale = FileStore::kStaleTemporaryAge + std::chrono::seconds(60);
  const auto fresh = std::chrono::seconds(0);
  struct Case {
    const char* name;
    std::chrono::seconds age;
    bool removed;
    bool folder = false;
  } cases[] = {
      {"UserDefault.json.plumora-tmp.Ab12Cd", stale, true},    // a killed flush's
      {"UserDefault.json.plumora-tmp.zz99ZZ", stale, true},
      {"UserDefault.json.plumora-tmp.Xy34Zw", fresh, false},   // another game flushing right now
      {"UserDefault.json.backup", stale, false},               // the user's own copy
      {"UserDefault.json.Ab12Cd", stale, false},               // an earlier build's, or the user's
      {"UserDefault.json.damaged", stale, false},
      {"UserDefault.json.plumora-tmp.abc", stale, false},      // not six letters or digits
      {"UserDefault.json.plumora-tmp.Ab-2Cd", stale, false},
      {"Other.json.plumora-tmp.Ab12Cd", stale, false},         // another store's
      {"UserDefault.json.plumora-tmp.Folder", stale, false, true},
  };
  TempDir dir;
  writeText(dir.path / "UserDefault.json", R"({"level2": true})");
  const auto now = fs::file_time_type::clock::now();
  for (const Case& c : cases) {
    const fs::path p = dir.path / c.name;
    if (c.folder) fs::create_directory(p);
    else writeText(p, "{\"level2\": tr");
    fs::last_write_time(p, now - c.age);
  }
  WarningCapture w;
  FileStore store(dir.str());
  EXPECT_TRUE(store.getBool("level2"));
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path / c.name), !c.removed) << c.name;
  EXPECT_TRUE(w.messages.empty());
}

TEST(FileStore, EachDamagedFileIsKeptUnderItsOwnNameAndAFolderInTheWayIsPassedOver) {
  TempDir dir;
  fs::create_directory(dir.path / "UserDefault.json.damaged.2");  // in the way
  WarningCapture w;
  std::vector<std::string> damaged;
  for (int n = 1; n <= FileStore::kDamagedCopies + 1; ++n) {
    damaged.push_back("{\"level2\": t" + std::to_string(n));
    writeText(dir.path / "UserDefault.json", damaged.back());
    FileStore store(dir.str());
    store.setBool("level3", true);
    ASSERT_TRUE(store.flush()) << n;
    // Copies made at distinct times, so the oldest is known.
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.is_regular_file()) fs::last_write_time(e.path(), fs::last_write_time(e.path()) - std::chrono::hours(1));
  }
  // The folder took no copy; once every name was used, the oldest copies gave way, in turn.
  EXPECT_TRUE(fs::is_directory(dir.path / "UserDefault.json.damaged.2"));
  EXPECT_EQ(readText(dir.path / "UserDefault.json.damaged.4"), damaged[2]);
  EXPECT_EQ(readText(dir.path / "UserDefault.json.damaged.5"), damaged[3]);
  EXPECT_EQ(readText(dir.path / "UserDefault.json.damaged"), damaged[4]);
  EXPECT_EQ(readText(dir.path / "UserDefault.json.damaged.3"), damaged[5]);
  EXPECT_EQ(w.messages.size(), damaged.size()) << "one line per damaged file";
  EXPECT_TRUE(FileStore(dir.str()).getBool("level3"));
}

TEST(FileStore, AValueTheParserCannotHoldHidesNoOtherFlag) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a number beyond the double range", R"({"level2": true, "score": 1e999, "level3": true})"},
      {"a negative one", R"({"level2": true, "x": [-2e400, 1], "level3": true})"},
      {"a key that is not UTF-8", "{\"level2\": true, \"lev\xFF\xFEl\": true, \"level3\": true}"},
      {"an overlong UTF-8 form", "{\"level2\": true, \"a\xC0\xAF\": 1, \"level3\": true}"},
      {"a lone surrogate escape", R"({"level2": true, "\ud800x": true, "level3": true})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    writeText(dir.path / "UserDefault.json", c.text);
    WarningCapture w;
    {
      FileStore store(dir.str());
      EXPECT_TRUE(store.getBool("level2"));
      EXPECT_TRUE(store.getBool("level3"));
      ASSERT_EQ(w.messages.size(), 1u);
      EXPECT_NE(w.messages[0].find("every other flag is kept"), std::string::npos) << w.messages[0];
      ASSERT_TRUE(store.flush());
    }
    FileStore reread(dir.str());
    EXPECT_TRUE(reread.getBool("level3"));
    EXPECT_EQ(w.messages.size(), 1u) << "the mended file reads cleanly";
    EXPECT_FALSE(fs::exists(dir.path / "UserDefault.json.damaged"));
  }
}

TEST(FileStore, AnOversizedFileIsDamagedWithoutBeingParsed) {
  TempDir dir;
  const std::string huge = R"({"level2": true, "pad": ")" + std::string(FileStore::kMaxFileBytes, 'x') + "\"}";
  writeText(dir.path / "UserDefault.json", huge);
  WarningCapture w;
  FileStore store(dir.str());
  EXPECT_FALSE(store.getBool("level2"));
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_NE(w.messages[0].find("MB"), std::string::npos) << w.messages[0];
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(fs::file_size(dir.path / "UserDefault.json.damaged"), huge.size());
}

TEST(FileStore, AFileThatMayNotBeReadOrLookedAtIsLeftAlone) {
  // Each way the file can be there and still closed to us; root reads and searches everything,
  // so those rows run only as a user. The loop of links stops root as well.
  struct Case {
    const char* what;
    bool asUserOnly;
    std::function<void(const fs::path& folder)> close, open;
  };
  const Case cases[] = {
      {"no read permission", true,
       [](const fs::path& f) { fs::permissions(f / "UserDefault.json", fs::perms::none); },
       [](const fs::path& f) { fs::permissions(f / "UserDefault.json", fs::perms::owner_read | fs::perms::owner_write); }},
      {"a folder that may not be searched", true,
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write); },
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all); }},
      {"a loop of links", false,
       [](const fs::path& f) {
         fs::rename(f / "UserDefault.json", f / "real.json");
         fs::create_symlink("UserDefault.json", f / "UserDefault.json");
       },
       [](const fs::path& f) {
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "UserDefault.json")));
         fs::remove(f / "UserDefault.json");
         fs::rename(f / "real.json", f / "UserDefault.json");
       }},
  };
  for (const Case& c : cases) {
    if (c.asUserOnly && ::geteuid() == 0) continue;
    TempDir dir;
    const fs::path folder = dir.path / "data";
    fs::create_directory(folder);
    writeText(folder / "UserDefault.json", R"({"level2": true})");
    c.close(folder);
    WarningCapture w;
    {
      FileStore store(folder.string());
      store.setBool("level3", true);
      EXPECT_FALSE(store.flush()) << c.what;
      EXPECT_FALSE(store.flush()) << c.what;
    }
    c.open(folder);
    EXPECT_EQ(readText(folder / "UserDefault.json"), R"({"level2": true})") << c.what;
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"UserDefault.json"}) << c.what << ": nothing moved aside";
    ASSERT_EQ(w.messages.size(), 2u) << c.what << ": one at the start, one for the first failed save";
    EXPECT_NE(w.messages[0].find("left as it is"), std::string::npos) << w.messages[0];
  }
}

TEST(FileStore, AFailingSaveIsReportedOnceUntilOneSucceeds) {
  TempDir dir;
  writeText(dir.path / "blocked", "x");
  WarningCapture w;
  FileStore store(dir.str() + "/blocked/save");
  for (int visit = 0; visit < 7; ++visit) {
    store.setBool("level" + std::to_string(visit), true);
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(w.messages.size(), 1u) << w.messages.back();
}

TEST(MemoryStore, FlushRemembersWhatAFileWouldHold) {
  MemoryStore store;
  store.setBool("level2", true);
  EXPECT_TRUE(store.flushed().empty());
  EXPECT_TRUE(store.flush());
  store.setBool("level3", true);
  EXPECT_EQ(store.flushed(), (std::map<std::string, bool>{{"level2", true}}));
  EXPECT_TRUE(store.getBool("level3"));
  EXPECT_FALSE(store.getBool("level4"));
  EXPECT_EQ(store.flushCount(), 1u);
}

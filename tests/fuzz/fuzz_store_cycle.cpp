// Feeds arbitrary bytes to the flag store as its file on disk, then does what the game does:
// open it, set a flag, flush, and open it again. Every flag the first store read must read the
// same in the second, and the flag set must be there, whatever the file held.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/file_store.h"
#include "engine/services/log.h"

namespace {
// One folder per process, made on the first input and removed with everything in it when the
// process exits (libFuzzer ends a run with exit(), so static objects are destroyed), so runs do
// not pile folders up in the temporary directory. A crash leaves it behind, beside the input
// that caused it.
struct Folder {
  std::string path;
  Folder() {
    std::string name = (std::filesystem::temp_directory_path() / "plumora-fuzz-store-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    path = name;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
const std::string& folder() {
  static const Folder dir;
  return dir.path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::setWarningSink([](const std::string&) {});
  std::error_code ec;
  std::filesystem::remove_all(folder(), ec);
  std::filesystem::create_directories(folder(), ec);
  const std::string file = folder() + "/UserDefault.json";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  // The keys a flags file is likely to hold, and the ones the game writes.
  static const std::vector<std::string> keys = {"level2", "level3", "level4", "level5", "level6", "a", ""};
  std::vector<bool> before;
  {
    engine::FileStore store(folder());
    for (const auto& k : keys) before.push_back(store.getBool(k));
    store.setBool("level6", true);
    if (!store.flush()) __builtin_trap();
  }
  engine::FileStore again(folder());
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool expected = keys[i] == "level6" ? true : bool(before[i]);
    if (again.getBool(keys[i]) != expected) __builtin_trap();
  }
  return 0;
}

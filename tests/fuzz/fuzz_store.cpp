// Feeds arbitrary bytes to the flag store's file reader: whatever it accepts must write back out
// and read in again unchanged, since the store rewrites the file on every flush.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/file_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc;
  std::string error;
  if (!engine::FileStore::parse(text, doc, error)) return 0;
  if (!doc.is_object()) __builtin_trap();
  nlohmann::json again;
  if (!engine::FileStore::parse(doc.dump(2), again, error)) __builtin_trap();
  if (again != doc) __builtin_trap();
  return 0;
}

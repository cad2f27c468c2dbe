// Feeds arbitrary bytes to the PNG header reader: whatever size it accepts must be one the
// texture cache can lay out (non-zero, within the largest side it allows).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/formats/png_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto png = readPngSize(bytes, &why);
  if (!png) {
    if (why.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (size < kPngHeaderBytes) __builtin_trap();
  if (png->width == 0 || png->height == 0 || png->width > kMaxPngSide || png->height > kMaxPngSide) __builtin_trap();
  // Only the header counts: what follows it cannot change the answer.
  const auto head = readPngSize(bytes.substr(0, kPngHeaderBytes));
  if (!head || head->width != png->width || head->height != png->height) __builtin_trap();
  return 0;
}

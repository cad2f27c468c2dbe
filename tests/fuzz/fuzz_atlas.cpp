// Feeds arbitrary bytes to the atlas reader and checks what it accepts refers only to its own
// pages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto atlas = engine::readAtlas(text, nullptr);
  if (!atlas) return 0;
  for (const engine::AtlasRegion& r : atlas->regions) {
    if (r.page < 0 || r.page >= static_cast<int>(atlas->pages.size())) __builtin_trap();
    if (r.degrees % 90 != 0 || r.degrees < 0 || r.degrees >= 360) __builtin_trap();
    (void)atlas->find(r.name);
  }
  return 0;
}

// Feeds arbitrary bytes to the MP3 and WAV length readers, as a whole file and as the head of a
// much larger one: a length must be finite, not negative, and never more than the file's bytes
// could hold at the lowest rate a stream can have.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/sound_length.h"

namespace {
// The slowest audio either format can describe: a compressed WAV at one sample a second, eight
// samples a byte, is slower than any MPEG frame, so it bounds both.
constexpr double kMostSecondsPerByte = 8.0;

void check(std::string_view bytes, uint64_t fileSize) {
  const auto seconds = engine::soundDuration(bytes, fileSize);
  if (!seconds) return;
  if (!std::isfinite(*seconds) || *seconds < 0) __builtin_trap();
  const double total = double(fileSize > bytes.size() ? fileSize : bytes.size());
  if (*seconds > total * kMostSecondsPerByte) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check(bytes, 0);
  // The same bytes as the head of a 3 GB file.
  check(bytes, uint64_t(3) << 30);
  return 0;
}

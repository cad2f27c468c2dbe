// PNG header reader: signature, IHDR chunk and its CRC, with the field values the format allows.
#include "engine/formats/png_header.h"

#include <array>

namespace engine {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t crc32(const unsigned char* p, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// The bit depths each colour type allows.
bool validDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

std::optional<PngSize> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

std::optional<PngSize> readPngSize(std::string_view bytes, std::string* error) {
  if (bytes.size() < sizeof kSignature) return fail(error, "shorter than a PNG signature");
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < sizeof kSignature; ++i)
    if (p[i] != kSignature[i]) return fail(error, "no PNG signature");
  if (bytes.size() < kPngHeaderBytes) return fail(error, "header cut short");
  if (be32(p + 8) != 13) return fail(error, "first chunk has the wrong length for IHDR");
  if (p[12] != 'I' || p[13] != 'H' || p[14] != 'D' || p[15] != 'R')
    return fail(error, "first chunk is not IHDR");
  if (crc32(p + 12, 17) != be32(p + 29)) return fail(error, "IHDR checksum mismatch");
  PngSize size{be32(p + 16), be32(p + 20)};
  if (size.width == 0 || size.height == 0) return fail(error, "zero width or height");
  if (size.width > kMaxPngSide || size.height > kMaxPngSide)
    return fail(error, "width or height above 16384");
  unsigned depth = p[24], colourType = p[25];
  if (!validDepth(colourType, depth)) return fail(error, "invalid bit depth or colour type");
  if (p[26] != 0 || p[27] != 0 || p[28] > 1)
    return fail(error, "unknown compression, filter or interlace method");
  return size;
}

}  // namespace engine

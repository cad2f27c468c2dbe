// Reads an image's width and height from a PNG file's IHDR chunk without decoding the pixels,
// which is all the engine needs to lay out a sprite.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PngSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// The signature, the IHDR chunk's length, type and fields, and its CRC: everything up to the
// end of the first chunk.
constexpr size_t kPngHeaderBytes = 33;
// Larger than any texture a phone's GPU accepts; a bigger side means a damaged header.
constexpr uint32_t kMaxPngSide = 16384;

// The size stored in the header at the start of `bytes` (the rest of the file is not needed);
// nullopt when the bytes are not the start of a valid PNG, with the reason in `error`.
std::optional<PngSize> readPngSize(std::string_view bytes, std::string* error = nullptr);

}  // namespace engine

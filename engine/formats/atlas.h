// Reader for the libGDX texture atlas text format that skeleton exports ship with: pages (one
// image each) holding named regions, in both the older "xy/size/orig/offset" and the newer
// "bounds/offsets" spellings.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct AtlasPage {
  std::string name;   // image file, relative to the atlas file's folder
  Size size;          // pixels; 0 x 0 when the file leaves it out
  bool pma = false;   // colours are premultiplied by alpha
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int index = -1;
  // Where the packed pixels sit in the page (top-left origin) and their size before any
  // rotation, so a region stored turned by 90 degrees covers height x width pixels of the page.
  float x = 0, y = 0, width = 0, height = 0;
  // Counter-clockwise turn of the stored pixels: 0, 90, 180 or 270.
  int degrees = 0;
  // Whitespace stripped by the packer: offset from the original's left and bottom edges, and
  // the original size.
  float offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
};

struct Atlas {
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
  // The first region of that name (the lowest index when a sequence shares it); null if none.
  const AtlasRegion* find(std::string_view name) const;
};

// Parses atlas text. On failure returns nothing and puts the line and the reason in `error`.
std::optional<Atlas> readAtlas(std::string_view text, std::string* error = nullptr);

}  // namespace engine

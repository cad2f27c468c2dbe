// The atlas text format is line based: a page name line, its "key: value" lines, then region
// name lines each followed by their own "key: value" lines; a blank line starts a new page.
#include "engine/formats/atlas.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const size_t e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool parseFloat(std::string_view s, float& out) {
  s = trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Splits "a, b, c" into exactly n numbers.
bool parseNumbers(std::string_view value, float* out, int n) {
  for (int i = 0; i < n; ++i) {
    const size_t comma = value.find(',');
    const bool last = i == n - 1;
    if (last != (comma == std::string_view::npos)) return false;
    if (!parseFloat(value.substr(0, comma), out[i])) return false;
    if (!last) value.remove_prefix(comma + 1);
  }
  return true;
}

bool parseBool(std::string_view v, bool& out) {
  if (v == "true") { out = true; return true; }
  if (v == "false") { out = false; return true; }
  return false;
}

// Pixel sizes far beyond any texture are treated as damage rather than data.
constexpr float kMaxPixels = 1 << 16;
bool plausible(float v) { return v >= 0 && v <= kMaxPixels; }

}  // namespace

const AtlasRegion* Atlas::find(std::string_view name) const {
  const AtlasRegion* best = nullptr;
  for (const AtlasRegion& r : regions)
    if (r.name == name && (!best || r.index < best->index)) best = &r;
  return best;
}

std::optional<Atlas> readAtlas(std::string_view text, std::string* error) {
  Atlas atlas;
  bool expectPage = true;   // after a blank line (and at the start) a name line opens a page
  bool inPageHeader = false;
  AtlasRegion* region = nullptr;
  bool regionHasOrig = false;
  int lineNo = 0;

  auto fail = [&](const std::string& why) -> std::optional<Atlas> {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  auto finishRegion = [&] {
    if (region && !regionHasOrig) {
      region->originalWidth = region->width;
      region->originalHeight = region->height;
    }
    region = nullptr;
    regionHasOrig = false;
  };

  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string_view line = trim(text.substr(pos, eol - pos));
    pos = eol + 1;
    ++lineNo;

    if (line.empty()) {
      finishRegion();
      expectPage = true;
      inPageHeader = false;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      finishRegion();
      if (expectPage || atlas.pages.empty()) {
        atlas.pages.push_back(AtlasPage{std::string(line), {}, false});
        expectPage = false;
        inPageHeader = true;
      } else {
        atlas.regions.push_back(AtlasRegion{});
        region = &atlas.regions.back();
        region->name = std::string(line);
        region->page = static_cast<int>(atlas.pages.size()) - 1;
        inPageHeader = false;
      }
      continue;
    }

    const std::string_view key = trim(line.substr(0, colon));
    const std::string_view value = trim(line.substr(colon + 1));
    float n[4];
    if (inPageHeader) {
      AtlasPage& page = atlas.pages.back();
      if (key == "size") {
        if (!parseNumbers(value, n, 2) || !plausible(n[0]) || !plausible(n[1]))
          return fail("page size expects two pixel counts, got '" + std::string(value) + "'");
        page.size = {n[0], n[1]};
      } else if (key == "pma") {
        if (!parseBool(value, page.pma)) return fail("pma expects true or false");
      }
      // format, filter and repeat only matter to a GPU loader; unknown keys are skipped.
      continue;
    }
    if (!region) continue;  // a stray property line before any page or region

    if (key == "rotate") {
      bool b = false;
      if (parseBool(value, b)) {
        region->degrees = b ? 90 : 0;
      } else if (parseNumbers(value, n, 1) && n[0] == std::floor(n[0]) && std::fabs(n[0]) <= 3600 &&
                 static_cast<int>(n[0]) % 90 == 0) {
        region->degrees = ((static_cast<int>(n[0]) % 360) + 360) % 360;
      } else {
        return fail("rotate expects true, false or a multiple of 90, got '" + std::string(value) + "'");
      }
    } else if (key == "xy") {
      if (!parseNumbers(value, n, 2) || !plausible(n[0]) || !plausible(n[1]))
        return fail("xy expects two pixel positions");
      region->x = n[0];
      region->y = n[1];
    } else if (key == "size") {
      if (!parseNumbers(value, n, 2) || !plausible(n[0]) || !plausible(n[1]))
        return fail("size expects two pixel counts");
      region->width = n[0];
      region->height = n[1];
    } else if (key == "bounds") {
      if (!parseNumbers(value, n, 4) || !plausible(n[0]) || !plausible(n[1]) || !plausible(n[2]) ||
          !plausible(n[3]))
        return fail("bounds expects x, y, width, height");
      region->x = n[0];
      region->y = n[1];
      region->width = n[2];
      region->height = n[3];
    } else if (key == "orig") {
      if (!parseNumbers(value, n, 2) || !plausible(n[0]) || !plausible(n[1]))
        return fail("orig expects two pixel counts");
      region->originalWidth = n[0];
      region->originalHeight = n[1];
      regionHasOrig = true;
    } else if (key == "offset") {
      if (!parseNumbers(value, n, 2) || std::fabs(n[0]) > kMaxPixels || std::fabs(n[1]) > kMaxPixels)
        return fail("offset expects two pixel offsets");
      region->offsetX = n[0];
      region->offsetY = n[1];
    } else if (key == "offsets") {
      if (!parseNumbers(value, n, 4) || std::fabs(n[0]) > kMaxPixels || std::fabs(n[1]) > kMaxPixels ||
          !plausible(n[2]) || !plausible(n[3]))
        return fail("offsets expects left, bottom, original width, original height");
      region->offsetX = n[0];
      region->offsetY = n[1];
      region->originalWidth = n[2];
      region->originalHeight = n[3];
      regionHasOrig = true;
    } else if (key == "index") {
      if (!parseNumbers(value, n, 1) || n[0] != std::floor(n[0]) || std::fabs(n[0]) > 1e6f)
        return fail("index expects a whole number");
      region->index = static_cast<int>(n[0]);
    }
    // split, pad and names of later format versions are of no use to a region attachment.
  }
  finishRegion();
  if (atlas.pages.empty()) {
    lineNo = 0;
    return fail("no page found (the first line should name the page image)");
  }
  return atlas;
}

}  // namespace engine

// SDL2_ttf text measurement.
#include "engine/services/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/services/file_lookup.h"
#include "engine/services/log.h"

namespace engine {

TtfFontMetrics::TtfFontMetrics(const FileLookup& files) : files_(files) {
  // TTF_Init needs no video subsystem and counts its callers, so each metrics object may
  // init and quit on its own.
  ready_ = TTF_Init() == 0;
  if (!ready_)
    warn(std::string("SDL_ttf could not start (") + TTF_GetError() + "); every text measures 0 x 0");
}

TtfFontMetrics::~TtfFontMetrics() {
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
  if (ready_) TTF_Quit();
}

TTF_Font* TtfFontMetrics::font(const std::string& fontFile, float points) {
  if (!ready_) return nullptr;
  if (!std::isfinite(points) || points < 0.5f || points > 4096) {
    if (warned_.insert(fontFile + "@" + std::to_string(points)).second)
      warn("font size " + std::to_string(points) + " for \"" + fontFile +
           "\" is not a usable point size; the text measures 0 x 0");
    return nullptr;
  }
  int size = int(std::lround(points));
  auto key = std::make_pair(fontFile, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

  TTF_Font* f = nullptr;
  auto& bytes = bytes_[fontFile];
  if (!bytes) {
    auto data = std::make_shared<std::string>();
    if (files_.readFile(fontFile, *data) && !data->empty() && data->size() < size_t(INT_MAX))
      bytes = std::move(data);
  }
  if (!bytes) {
    if (warned_.insert(fontFile).second)
      warn("font \"" + fontFile + "\" not found or unreadable in the asset folders; its text "
           "measures 0 x 0");
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
    f = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!f && warned_.insert(fontFile).second)
      warn("font \"" + fontFile + "\" is not a font SDL_ttf can read (" + TTF_GetError() +
           "); its text measures 0 x 0");
  }
  fonts_.emplace(key, f);
  return f;
}

Size TtfFontMetrics::measure(const std::string& fontFile, float points, const std::string& text) {
  TTF_Font* f = font(fontFile, points);
  if (!f || text.empty()) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {float(widest), float(lines * TTF_FontLineSkip(f))};
}

float TtfFontMetrics::lineSkip(const std::string& fontFile, float points) {
  TTF_Font* f = font(fontFile, points);
  return f ? float(TTF_FontLineSkip(f)) : 0.0f;
}

size_t TtfFontMetrics::openFonts() const {
  return size_t(std::count_if(fonts_.begin(), fonts_.end(),
                              [](const auto& kv) { return kv.second != nullptr; }));
}

}  // namespace engine

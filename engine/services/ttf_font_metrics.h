// Text sizes measured with SDL2_ttf, so headless layout matches what the window draws.
// Each (font, size) is opened once and kept until the metrics object goes.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/services/font_metrics.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FileLookup;

class TtfFontMetrics final : public FontMetrics {
 public:
  // Fonts are read through `files`, so they come from the asset folders like every asset.
  explicit TtfFontMetrics(const FileLookup& files);
  TtfFontMetrics(const TtfFontMetrics&) = delete;
  TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;
  ~TtfFontMetrics() override;

  // One unit per pixel at `points` (SDL_ttf's 72 dpi), `points` rounded to a whole size.
  // Lines split at "\n": the widest line's width, and the line count times the font's line
  // skip. Empty text is 0 x 0. A font that cannot be read gives one warning and 0 x 0.
  Size measure(const std::string& fontFile, float points, const std::string& text) override;
  // The font's line skip at `points`; 0 when it cannot be read.
  float lineSkip(const std::string& fontFile, float points);
  // How many (font, size) pairs are open.
  size_t openFonts() const;

 private:
  TTF_Font* font(const std::string& fontFile, float points);

  const FileLookup& files_;
  bool ready_ = false;
  // FreeType reads a font's bytes lazily, so they live as long as any size of it is open.
  std::map<std::string, std::shared_ptr<std::string>> bytes_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // nullptr: could not be opened
  std::set<std::string> warned_;
};

}  // namespace engine

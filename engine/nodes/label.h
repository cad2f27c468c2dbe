// A line of text set in a TTF font. Its size comes from the font metrics service, so layout and
// hit tests agree between the window and the headless tests.
#pragma once
#include <string>

#include "engine/core/node.h"

namespace engine {

class Label : public Node {
 public:
  // Never null: with an unreadable font (which the font metrics warn about) the box is an
  // estimate from the font size, so layout and taps still work.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size);

  // Public for make<Label>(); code uses createWithTTF().
  Label();

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getFontFile() const { return font_; }
  float getFontSize() const { return fontSize_; }

  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;

 private:
  void measure();
  std::string text_;
  std::string font_;
  float fontSize_ = 0;
};

}  // namespace engine

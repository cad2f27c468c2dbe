// A node that draws one image (or a rectangle of it) from the texture cache, tinted by its colour
// and opacity. The image buttons, progress bars and frame animations are built on it.
#pragma once
#include <string>

#include "engine/core/geometry.h"
#include "engine/core/node.h"

namespace engine {

struct Texture;

class Sprite : public Node {
 public:
  // An empty sprite: no picture, zero size, draws nothing until it is given a texture.
  static Sprite* create();
  // Never null: a missing image gives the cache's placeholder (and its one warning).
  static Sprite* create(const std::string& file);
  static Sprite* createWithTexture(Texture* texture);

  // Public for make<Sprite>(); code uses create().
  Sprite();

  // Swaps the picture of a live sprite; the content size becomes the new image's size and any
  // texture rect is reset to the whole image.
  void setTexture(const std::string& file);
  // Null makes the sprite empty again.
  void setTexture(Texture* texture);
  Texture* getTexture() const { return texture_; }

  // The part of the image to show, in image pixels with the origin at the image's top-left
  // corner (as in the file). The content size becomes the rect's size.
  void setTextureRect(const Rect& pixels);
  const Rect& getTextureRect() const { return rect_; }

  void setBlendFunc(BlendFunc f) { blend_ = f; }
  BlendFunc getBlendFunc() const { return blend_; }
  void setFlippedX(bool v) {
    flipX_ = v;
    uvs_.valid = false;
  }
  void setFlippedY(bool v) {
    flipY_ = v;
    uvs_.valid = false;
  }
  bool isFlippedX() const { return flipX_; }
  bool isFlippedY() const { return flipY_; }

  // The texture coordinate shown at a point of the content given as fractions of its width and
  // height (0,0 bottom-left, 1,1 top-right), after the texture rect and flips.
  Vec2 uvAt(Vec2 fraction) const;

  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;

 protected:
  Texture* texture_ = nullptr;  // owned by the texture cache
  Rect rect_;
  BlendFunc blend_;
  bool flipX_ = false, flipY_ = false;

 private:
  // The corners' texture coordinates, made again when the rect or a flip is set (which clears
  // `valid`) or when the texture, or its size in place, is no longer the one they were made for.
  struct UvCache {
    const Texture* texture = nullptr;
    Size full;
    bool valid = false;
    Vec2 uvs[4];
  };
  UvCache uvs_;
};

// The size the engine uses for a texture; a placeholder's is the size it stands in for.
Size textureSize(const Texture* texture);

}  // namespace engine

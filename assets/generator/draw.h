// Drawing of the pack's pictures from their manifest entries: the look of each image kind, the
// extra shapes an entry lists, skeleton regions and particle textures.
#pragma once
#include <string>

#include "manifest.h"
#include "raster.h"

namespace assetgen {

struct Fonts {
  const Font& label;  // labels on the art
};

// The image of an entry of type Image, at its manifest size.
Canvas drawImage(const Entry& entry, const Fonts& fonts);

// One skeleton region: the skeleton's look with `title` (the animation's name) written on it, at
// `scale` of the attachment size (regions are stored smaller than they are drawn).
Canvas drawRegion(const Json& skeleton, const std::string& title, float width, float height, float scale,
                  const Fonts& fonts);

// The white texture of a particle kind (the emitter's colours tint it).
Canvas drawParticleTexture(const std::string& kind, const Fonts& fonts);

// Draws one manifest shape ({"shape", "at", "size", "colour", "label"}) with `origin` added to
// its position and everything multiplied by `scale`.
void drawShape(Canvas& canvas, const Json& shape, Point origin, float scale, const Fonts& fonts);

}  // namespace assetgen

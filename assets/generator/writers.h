// Writers of the pack's structured files: Spine 3.8 skeleton JSON with its libGDX atlas and page,
// and particle descriptions in the published plist format.
#pragma once
#include <string>

#include "draw.h"
#include "manifest.h"

namespace assetgen {

// Writes NAME.json, NAME.atlas and the atlas page NAME.png into `dir`.
void writeSkeleton(const Entry& entry, const std::string& dir, const Fonts& fonts);

// Writes the plist of a particle entry; its texture is particleTextureName(kind).
void writeParticle(const Entry& entry, const std::string& dir);

// The texture of a particle kind as SVG: white and light-grey shapes (a grey rim keeps a tinted
// particle readable on a light background), kParticleTextureSize square.
inline constexpr int kParticleTextureSize = 64;
std::string particleTextureSvg(const std::string& kind);

}  // namespace assetgen

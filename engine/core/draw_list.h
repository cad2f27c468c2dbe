// What a frame draws, as a list of transformed, tinted quads in design space. The headless
// backend keeps it for tests; the SDL backend turns it into geometry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Node;
struct Texture;

// One corner of a textured triangle mesh, in design space.
struct MeshVertex {
  Vec2 pos;
  Vec2 uv;  // 0..1, v down
  Color4B color;
};

// A text item's string, font file and size in points, kept by the list: items are built,
// sorted and copied every frame, and stay small and cheap that way.
struct DrawText {
  std::string text;
  std::string font;
  float fontSize = 0;
};

struct DrawItem {
  // Mesh: textured triangles whose vertices and indices sit in the list's mesh pools; verts
  // then hold the corners of the mesh's bounding box, so code that only knows quads still
  // sees where it is.
  enum class Kind { Image, Text, Mesh };
  Kind kind = Kind::Image;
  const Node* node = nullptr;        // who drew it (tests look items up by node name)
  const Texture* texture = nullptr;  // Image: the texture (a placeholder when its file is missing)
  int32_t textIndex = -1;            // Text: its DrawText in the list (DrawList::textOf)
  Vec2 verts[4];  // design-space corners: bottom-left, bottom-right, top-right, top-left
  Vec2 uvs[4];    // texture coordinates 0..1 (v grows downward, as in the image file)
  Color4B color;  // tint, with the displayed opacity in alpha
  BlendFunc blend;
  float globalZ = 0;
  // Mesh: where its vertices and indices start in the pools and how many there are; indices
  // count from the item's first vertex.
  uint32_t meshVertexFirst = 0, meshVertexCount = 0, meshIndexFirst = 0, meshIndexCount = 0;
};

class DrawList {
 public:
  void clear() {
    items_.clear();
    meshVertices_.clear();
    meshIndices_.clear();
    textCount_ = 0;
  }
  void add(DrawItem item) { items_.push_back(std::move(item)); }
  // A new, default item at the end, to be filled in place.
  DrawItem& emplace() { return items_.emplace_back(); }
  // Adds a Mesh item with its vertices and triangles (three indices each).
  void addMesh(DrawItem item, const MeshVertex* vertices, size_t vertexCount, const uint16_t* indices,
               size_t indexCount) {
    item.kind = DrawItem::Kind::Mesh;
    item.meshVertexFirst = static_cast<uint32_t>(meshVertices_.size());
    item.meshVertexCount = static_cast<uint32_t>(vertexCount);
    item.meshIndexFirst = static_cast<uint32_t>(meshIndices_.size());
    item.meshIndexCount = static_cast<uint32_t>(indexCount);
    meshVertices_.insert(meshVertices_.end(), vertices, vertices + vertexCount);
    meshIndices_.insert(meshIndices_.end(), indices, indices + indexCount);
    items_.push_back(std::move(item));
  }
  const MeshVertex* meshVertices(const DrawItem& item) const { return meshVertices_.data() + item.meshVertexFirst; }
  const uint16_t* meshIndices(const DrawItem& item) const { return meshIndices_.data() + item.meshIndexFirst; }
  // Adds a text item; its strings are copied into storage the list keeps from frame to frame.
  void addText(DrawItem item, const std::string& text, const std::string& font, float fontSize);
  // The text of a Text item of this list; null for any other item.
  const DrawText* textOf(const DrawItem& item) const {
    return item.textIndex >= 0 && size_t(item.textIndex) < textCount_ ? &texts_[size_t(item.textIndex)] : nullptr;
  }
  const std::vector<DrawItem>& items() const { return items_; }
  std::vector<DrawItem>& items() { return items_; }
  // Items drawn by the node called `name`, in draw order.
  std::vector<const DrawItem*> byNodeName(const std::string& name) const;

 private:
  std::vector<DrawItem> items_;
  std::vector<MeshVertex> meshVertices_;
  std::vector<uint16_t> meshIndices_;
  std::vector<DrawText> texts_;  // the first textCount_ are this frame's
  size_t textCount_ = 0;
};

}  // namespace engine

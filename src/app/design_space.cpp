#include "src/app/design_space.h"

#include "engine/core/director.h"

namespace {
engine::Size window() {
  engine::Director* d = engine::Director::get();
  return d ? d->getWinSize() : engine::Size{768, 1024};
}
}  // namespace

float DX(float x) {
  const engine::Size s = window();
  return s.width / (s.width < s.height ? 768.0f : 1024.0f) * x;
}

float DY(float y) {
  const engine::Size s = window();
  return s.height / (s.width > s.height ? 768.0f : 1024.0f) * y;
}

float DS(float k) {
  const engine::Size s = window();
  return (s.width / (s.width < s.height ? 768.0f : 1024.0f) + s.height / (s.width > s.height ? 768.0f : 1024.0f)) *
         0.5f * k;
}

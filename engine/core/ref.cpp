#include "engine/core/ref.h"

#include <algorithm>
#include <cassert>

namespace engine {

void Ref::release() {
  assert(refs_ > 0);
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  ReleasePool::current().add(this);
  return this;
}

ReleasePool& ReleasePool::current() {
  static ReleasePool pool;
  return pool;
}

void ReleasePool::drain() {
  // Releasing may free objects whose destructors autorelease more, so loop until empty.
  while (!objects_.empty()) {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
  }
}

bool ReleasePool::contains(const Ref* r) const {
  return std::find(objects_.begin(), objects_.end(), r) != objects_.end();
}

ReleasePool::~ReleasePool() { drain(); }

}  // namespace engine

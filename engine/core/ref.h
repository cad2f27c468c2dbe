// Reference counting with a per-frame release pool: an object made with create() is owned by the
// pool until something retains it, so objects that are built but never used are freed too.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++refs_; }
  void release();
  // Hands one reference to the release pool, which drops it at the end of the frame.
  Ref* autorelease();
  uint32_t referenceCount() const { return refs_; }

 protected:
  Ref() = default;

 private:
  uint32_t refs_ = 1;
};

// Drops the references it holds when drained; the director drains it after every frame.
class ReleasePool {
 public:
  static ReleasePool& current();
  void add(Ref* r) { objects_.push_back(r); }
  void drain();
  bool contains(const Ref* r) const;
  ~ReleasePool();

 private:
  std::vector<Ref*> objects_;
};

// Makes and initialises a T, handing it to the pool; nullptr when init() fails.
template <class T, class... Args>
T* make(Args&&... args) {
  T* obj = new T(static_cast<Args&&>(args)...);
  if (!obj->init()) {
    delete obj;
    return nullptr;
  }
  obj->autorelease();
  return obj;
}

// A retained pointer for the few places that keep a Ref beyond the scene graph.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
  RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
  RefPtr& operator=(const RefPtr& o) { RefPtr t(o); std::swap(p_, t.p_); return *this; }
  ~RefPtr() { if (p_) p_->release(); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace engine

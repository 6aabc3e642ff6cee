#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class World;
class Collider2D;
struct SceneData;

// Shared between an object and every Ref to it; cleared when the object dies.
struct Life {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<Life>& lifeToken() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  void Kill() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_;
};

// Weak handle to an engine object; reads as null once the object is destroyed
// (or its scene unloaded). Keep these across frames, never raw pointers.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    auto l = life_.lock();
    return (l && l->alive) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Life> life_;
};

}  // namespace engine

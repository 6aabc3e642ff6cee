#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class World;
class GameObject;
class Component;

// Position, scale and z-rotation relative to the parent; children kept in order.
class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}

  GameObject* gameObject() const { return gameObject_; }
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world position (and rotation/scale as far as 2D allows).
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 lossyScale() const;
  // Degrees, counter-clockwise.
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  float rotation() const;
  void SetRotation(float degrees);
  void Translate(Vec3 d) { SetPosition(position() + d); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  const std::vector<Transform*>& children() const { return children_; }
  // "a/b/c" relative to this transform; includes inactive children.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  // Bumped whenever this transform or an ancestor moves; lets systems (physics,
  // drawing) notice moves without callbacks.
  unsigned long long version() const;

 private:
  friend class GameObject;
  friend class World;
  void Touch();
  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  float localRotation_ = 0;
  unsigned long long version_ = 1;
};

namespace detail {
// One address per type, to tell types apart without comparing their names.
template <class T>
struct TypeKey {
  static constexpr char id = 0;
};
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // This component seen as I (its own class, a base or an interface it
  // implements), or null. Worked out once per component and type and kept, so
  // the lookups by type that run every frame (GetComponent, the UI pass) cost
  // a short scan instead of a dynamic_cast.
  template <class I>
  I* As() const;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

  // Runs the routine at once up to its first wait; it then resumes on the main
  // loop and ends when this object is destroyed or deactivated.
  Coroutine StartCoroutine(Routine r);
  void StopCoroutine(const Coroutine& c);
  void StopAllCoroutines();

  // Delayed calls by name, on game time; they end with the object.
  void Invoke(const std::string& name, double delay, std::function<void()> fn);
  void InvokeRepeating(const std::string& name, double delay, double rate, std::function<void()> fn);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Hooks. None runs once the object or the component is marked for destruction,
  // except OnDisable and OnDestroy, which it is owed.
  // Once, inside AddComponent or Instantiate (or when the awake batch of a scene or template closes).
  virtual void Awake() {}
  // Right after Awake, and each time the component or its object is switched on again.
  virtual void OnEnable() {}
  // Once, at the start of the frame before the component's first FixedUpdate or Update.
  virtual void Start() {}
  // Every frame, after the fixed steps and before routines, animators and LateUpdate.
  virtual void Update() {}
  // Every frame, after Update, routines, delayed calls and animators, before drawing.
  virtual void LateUpdate() {}
  // Every fixed step of 0.02 s of game time, before the physics step.
  virtual void FixedUpdate() {}
  // When the component or its object is switched off, and before OnDestroy.
  virtual void OnDisable() {}
  // At the end of the frame in which the object or component was destroyed, or when its
  // scene unloads; only for a component whose Awake ran.
  virtual void OnDestroy() {}
  // When the window is minimised (true) or restored (false); active, enabled components only.
  virtual void OnApplicationPause(bool paused) {}
  // When the window closes, before the world tears down.
  virtual void OnApplicationQuit() {}
  // After the physics step, when another collider starts or stops touching a trigger of this object.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable is owed
  bool destroyPending_ = false;
  struct KnownCast {
    const void* type;
    void* as;
  };
  mutable std::vector<KnownCast> casts_;
};

class GameObject : public Object {
 public:
  GameObject(World* world, std::string name);
  ~GameObject() override;

  static constexpr const char* kUntagged = "Untagged";

  std::string name;
  int layer = 0;
  // Set through SetTag, which keeps the lookups by tag indexed.
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  World* world() const { return world_; }
  int sceneId() const { return sceneId_; }

  template <class T, class... A>
  T* AddComponent(A&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  bool destroyPending() const { return destroyPending_; }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  // Active objects only: a switched-off object is not found. "a/b" looks down a path.
  static GameObject* Find(const std::string& name);
  // By tag, in creation order; served from the world's index, so a lookup
  // costs the objects that carry the tag, not every object.
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  Component* AttachComponent(std::unique_ptr<Component> c);

  World* world_;
  std::string tag_ = kUntagged;
  unsigned long long serial_ = 0;  // creation order, kept by the tag index
  int sceneId_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
};

// The one liveness rule of the game: an object or a component that is
// destroyed or marked for destruction counts as gone, from the moment it is
// marked. Targets, parties, lists and the singleton accessors all use it.
inline bool IsAlive(const GameObject* g) { return g && g->alive() && !g->destroyPending(); }
inline bool IsAlive(const Component* c) {
  return c && c->alive() && !c->destroyPending() && IsAlive(c->gameObject());
}
template <class T>
bool IsAlive(const Ref<T>& r) {
  return IsAlive(r.get());
}

// ---- templates ----

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  return static_cast<T*>(AttachComponent(std::move(c)));
}

template <class I>
I* Component::As() const {
  const void* type = &detail::TypeKey<I>::id;
  for (const KnownCast& k : casts_)
    if (k.type == type) return static_cast<I*>(k.as);
  I* as = dynamic_cast<I*>(const_cast<Component*>(this));
  casts_.push_back({type, as});
  return as;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = c->template As<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* t = c->template As<T>()) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* ch : transform_.children())
    if (auto* t = ch->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (auto* ch : transform_.children()) {
    auto sub = ch->gameObject()->template GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->template GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

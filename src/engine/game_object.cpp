/*
 * Keeps a tree of transforms and routes object and component calls to the World. World-space
 * values are not stored: reads combine local values up the parent chain, and world-space writes
 * are converted into the parent's frame first. Activity is likewise worked out from the flags up
 * the chain, so SetActive and SetParent compare it before and after and tell the World when it
 * differs. Coroutines, delayed calls and activation reach the World through the owning object, so
 * a component must be attached before it uses them.
 */
#include "engine/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
constexpr float kDeg2Rad = 3.14159265358979f / 180.f;

// Turns the point counter-clockwise about z and leaves z alone: (1, 0) by 90 degrees gives about
// (0, 1).
Vec3 Rotate(Vec3 p, float degrees) {
  if (degrees == 0) return p;
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}
}  // namespace

// ---- Transform ----

void Transform::Touch() {
  ++version_;
}

// Sums the counters up to the root, so moving an ancestor changes the result without visiting its
// descendants: 3 here and 5 on the parent give 8. The sum can also drop, when the transform goes
// under a parent with smaller counters.
unsigned long long Transform::version() const {
  unsigned long long v = 0;
  for (const Transform* t = this; t; t = t->parent_) v += t->version_;
  return v;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}

// Scale, then rotation, then translation; the result is a point in the parent's space, which the
// parent converts in turn. With scale 2, rotation 90 and position (5, 0), the point (1, 0) becomes
// (2, 0), then (0, 2), then (5, 2).
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  p = Rotate(p, localRotation_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the root down, taking off translation, rotation and scale in that
// order at each level.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_, -localRotation_);
  // An axis scaled to zero has lost its coordinate, so it comes back as 0 rather than an infinity
  // or NaN.
  auto div = [](float v, float s) { return s == 0 ? 0.f : v / s; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplies axis by axis and ignores rotation, so below a rotated parent with unequal x and y
// scale it is only an approximation.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_)
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  return s;
}

float Transform::rotation() const {
  float r = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
  return r;
}

// Rotations add along the chain: a world angle of 90 under a parent at 30 is stored as 60. Angles
// are not wrapped.
void Transform::SetRotation(float degrees) {
  SetLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.f));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // An object on its way out stays in its subtree (it dies with it); one that
  // joins a dying parent dies with that parent.
  if (gameObject_->destroyPending()) {
    Log::Warning("SetParent: {} is being destroyed", gameObject_->name);
    return;
  }
  // A cycle would leave the walks up the parent chain without an end.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SetParent: {} cannot become a child of its own descendant", gameObject_->name);
    return;
  }
  // These must be read while the old parent is still linked; afterwards the same calls answer for
  // the new chain.
  bool wasActive = gameObject_->activeInHierarchy();
  Vec3 wp = position();
  float wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // Solves the local values against the new parent: a world scale of 2 under a parent scale of 4
    // is stored as 0.5.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float v, float s) { return s == 0 ? 0.f : v / s; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    localRotation_ = wr - (parent_ ? parent_->rotation() : 0.f);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
  }
  // Needed even when the local values were left alone, because a new parent moves the object in
  // the world.
  Touch();
  // A child follows its root's scene.
  if (parent_) {
    int scene = parent_->gameObject_->sceneId_;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject_->sceneId_ = scene;
      for (auto* c : t->children_) stack.push_back(c);
    }
  }
  bool nowActive = gameObject_->activeInHierarchy();
  // Sent last, so that whatever the world does in response sees the finished links, values and
  // scene ids.
  if (wasActive != nowActive) gameObject_->world_->OnHierarchyActiveChanged(gameObject_, nowActive);
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[i];
}

// Takes one path segment per turn and follows the first child of that name; a missing segment
// makes cur null and ends the search. An empty path, or a trailing slash, looks for a child with
// an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (auto* c : cur->children_)
      if (c->gameObject_->name == part && !c->gameObject_->destroyPending()) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // The index counts places after this transform is taken out: moving the first of three children
  // to 1 puts it in the middle. The clamp sends negative values to the front and large ones to the
  // end.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  Touch();
}

void Transform::SetAsLastSibling() {
  // The count still includes this transform, so it is one too high after the removal; the clamp
  // brings it back to the end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as its own child here.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// ---- Component ----

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored, so for a detached, dying or inactive component only the value that
  // later checks read has changed.
  if (!gameObject_ || destroyPending_ || !gameObject_->activeInHierarchy()) return;
  if (on)
    gameObject_->world_->ActivateComponent(this);
  else
    gameObject_->world_->DeactivateComponent(this);
}

Coroutine Component::StartCoroutine(Routine r) {
  return gameObject_->world_->StartRoutine(this, std::move(r));
}
void Component::StopCoroutine(const Coroutine& c) { gameObject_->world_->StopRoutine(c); }
void Component::StopAllCoroutines() { gameObject_->world_->StopRoutinesOf(this); }

void Component::Invoke(const std::string& name, double delay, std::function<void()> fn) {
  // The -1 sits where InvokeRepeating passes its rate: this call has no repeat interval.
  gameObject_->world_->AddInvoke(this, name, delay, -1, std::move(fn));
}
void Component::InvokeRepeating(const std::string& name, double delay, double rate, std::function<void()> fn) {
  gameObject_->world_->AddInvoke(this, name, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { gameObject_->world_->CancelInvokes(this, &name); }
void Component::CancelInvoke() { gameObject_->world_->CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return gameObject_->world_->HasInvoke(this, name); }

// ---- GameObject ----

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner and the list entry are set before the world is told, so an Awake run from there can
  // already use gameObject() and GetComponent.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  world_->OnComponentAdded(raw);
  return raw;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under a switched-off parent both answers are false, so the flag changes without a notice to
  // the world.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  if (was != now) world_->OnHierarchyActiveChanged(this, now);
}

GameObject* GameObject::Find(const std::string& name) {
  auto slash = name.find('/');
  std::string first = slash == std::string::npos ? name : name.substr(0, slash);
  for (auto& o : World::Current().objects()) {
    if (o->destroyPending_ || !o->activeInHierarchy() || o->name != first) continue;
    if (slash == std::string::npos) return o.get();
    if (o->transform_.parent()) continue;  // a path starts at a root
    // Transform::Find also steps through inactive children, hence the second check. If the rest of
    // the path is missing here, the loop goes on to other roots of the same name.
    if (auto* t = o->transform_.Find(name.substr(slash + 1)))
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  // The world is told the tag being left, while tag_ already holds the new one.
  std::string previous = std::move(tag_);
  tag_ = std::move(tag);
  world_->OnTagChanged(this, previous);
}

namespace {
bool Findable(const GameObject* o) { return o->alive() && !o->destroyPending() && o->activeInHierarchy(); }
}  // namespace

GameObject* GameObject::FindWithTag(const std::string& tag) {
  // Untagged objects are found by scanning the whole object list, not through TaggedObjects.
  if (tag == kUntagged) {
    for (auto& o : World::Current().objects())
      if (o->tag_ == tag && Findable(o.get())) return o.get();
    return nullptr;
  }
  for (GameObject* o : World::Current().TaggedObjects(tag))
    if (Findable(o)) return o;
  return nullptr;
}

// Returns its own list, so retagging objects while going through it does not disturb the loop.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  if (tag == kUntagged) {
    for (auto& o : World::Current().objects())
      if (o->tag_ == tag && Findable(o.get())) out.push_back(o.get());
    return out;
  }
  for (GameObject* o : World::Current().TaggedObjects(tag))
    if (Findable(o)) out.push_back(o);
  return out;
}

}  // namespace engine

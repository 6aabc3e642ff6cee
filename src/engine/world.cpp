/*
 * Runs the frame over game objects and their components: wakes, starts, updates and destroys them,
 * and loads scenes. Step fixes the order: starts, fixed steps, updates, routines, delayed calls,
 * late updates, rendering, then destruction and a pending scene load. Destroy only marks its
 * target; ProcessDestroys later runs the hooks and Compact frees the memory, so the raw pointers
 * in the per-frame lists stay valid while hooks run. A new world becomes the current one, which
 * the free functions use, and its destructor puts the previous one back.
 */
#include "engine/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/log.h"
#include "engine/main_thread.h"

namespace engine {
namespace {
World* g_current = nullptr;
}  // namespace

World::World() : random_(std::make_unique<RandomSource>()) {
  clockStart_ = clock_->Now();
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Tear down like an application exit: every object gets its OnDisable/OnDestroy,
  // with lookups still pointing at this world.
  World* saved = g_current;
  g_current = this;
  // Indexed, with the size read afresh each time, because an OnDestroy hook may create objects and
  // grow the vector. Only roots are destroyed here; DestroyNow takes their subtrees.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && objects_[i]->alive() && !objects_[i]->transform_.parent()) DestroyNow(objects_[i].get());
  for (auto& r : routines_) KillRoutineFrame(r.get());
  routines_.clear();
  tagged_.clear();
  objects_.clear();
  graveyard_.clear();
  // Systems outlive the objects, so hooks and component destructors can still look them up.
  systems_.clear();
  // If another world was current when this one died, that one stays current.
  g_current = (saved == this) ? previous_ : saved;
}

World& World::Current() {
  if (!g_current) {
    Log::Error("No engine world exists");
    std::abort();
  }
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// Also restarts realtimeSinceStartup from zero, whereas the game time in time_ carries on. Null
// returns to the world's own system clock.
void World::SetClock(RealClock* clock) {
  clock_ = clock ? clock : &systemClock_;
  clockStart_ = clock_->Now();
}

// Systems may be created inside another system's callback; walk a copy.
std::vector<EngineSystem*> World::SystemsSnapshot() const {
  std::vector<EngineSystem*> out;
  out.reserve(systems_.size());
  for (auto& s : systems_) out.push_back(s.get());
  return out;
}

// Keeps systems sorted by order(); the stable sort leaves equal ones in creation order. The index
// holds raw pointers, which survive the sort because only the owning pointers move.
void World::AddSystem(std::unique_ptr<EngineSystem> s, std::type_index t) {
  systemIndex_[t] = s.get();
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---- objects ----

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = obj.get();
  raw->sceneId_ = active_.id;
  // Serials only grow, so comparing two of them gives creation order; the tag lists are sorted by
  // this.
  raw->serial_ = ++nextSerial_;
  objects_.push_back(std::move(obj));
  if (parent) raw->transform_.SetParent(parent, false);
  return raw;
}

// Queues the component for Start in either case. While a batch is open its waking is left to
// EndAwakeBatch; otherwise it wakes at once if its object is active.
void World::OnComponentAdded(Component* c) {
  components_.push_back(c);
  pendingStart_.push_back(c);
  if (!awakeBatches_.empty()) {
    awakeBatches_.back().push_back(c);
    return;
  }
  if (c->gameObject_->activeInHierarchy()) ActivateComponent(c);
}

// Wakes a component if needed and runs OnEnable when it is enabled.
void World::ActivateComponent(Component* c) {
  if (c->destroyPending_ || c->gameObject_->destroyPending_) return;
  if (!c->awoken_) {
    // Set before the call, so a hook that leads back here cannot run Awake twice.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed its own component or object, in which case OnEnable must not
    // follow.
    if (c->destroyPending_ || c->gameObject_->destroyPending_) return;
  }
  // A disabled component still gets Awake, but no OnEnable. The enabledCalled_ flag pairs each
  // OnEnable with one OnDisable, even if Awake itself toggled the component.
  if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

// Does nothing unless OnEnable has run. It leaves routines alone; callers that want them stopped
// do so themselves.
void World::DeactivateComponent(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::OnHierarchyActiveChanged(GameObject* obj, bool nowActive) {
  // Walk the subtree; a child that is itself inactive keeps its state.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (g != obj && !g->activeSelf_) continue;
    order.push_back(g);
    auto& ch = g->transform_.children_;
    // Pushed in reverse so that siblings pop in their own order, each parent ahead of its
    // children.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject_);
  }
  for (GameObject* g : order) {
    // Copy: hooks may add components.
    std::vector<Component*> comps;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      // A hook run earlier in this walk may have destroyed this component; its memory remains
      // until Compact.
      if (!c->alive() || c->destroyPending_) continue;
      if (nowActive) {
        bool inBatch = false;
        // A component still waiting in an open batch is skipped, as EndAwakeBatch will wake it.
        for (auto& b : awakeBatches_)
          if (std::find(b.begin(), b.end(), c) != b.end()) inBatch = true;
        if (!inBatch) ActivateComponent(c);
      } else {
        DeactivateComponent(c);
        StopRoutinesOf(c);
      }
    }
  }
}

// Expects tag_ to hold the new tag already; the old one is passed in so that its list can be
// found. Untagged objects are not indexed.
void World::OnTagChanged(GameObject* obj, const std::string& previous) {
  if (previous != GameObject::kUntagged) {
    auto it = tagged_.find(previous);
    if (it != tagged_.end()) {
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), obj), list.end());
      if (list.empty()) tagged_.erase(it);
    }
  }
  if (obj->tag_ == GameObject::kUntagged) return;
  auto& list = tagged_[obj->tag_];
  // Inserts by serial to keep the list in creation order, whenever the tag was set: an object with
  // serial 7 joining 2, 5, 9 lands before 9.
  auto at = std::lower_bound(list.begin(), list.end(), obj,
                             [](const GameObject* a, const GameObject* b) { return a->serial_ < b->serial_; });
  list.insert(at, obj);
}

// The reference points into the index, so changing tags while walking it can move its elements or
// erase the whole list. Copy it first if the loop may do that.
const std::vector<GameObject*>& World::TaggedObjects(const std::string& tag) const {
  static const std::vector<GameObject*> kNone;
  auto it = tagged_.find(tag);
  return it == tagged_.end() ? kNone : it->second;
}

void World::BeginAwakeBatch() { awakeBatches_.emplace_back(); }

void World::EndAwakeBatch() {
  if (awakeBatches_.empty()) return;
  // Taken off the stack before anything wakes, so components added by these hooks wake at once or
  // join an enclosing batch, not the one being walked.
  std::vector<Component*> batch = std::move(awakeBatches_.back());
  awakeBatches_.pop_back();
  // Life tokens are taken up front, so an entry that dies while earlier ones wake is recognised
  // without touching its pointer.
  std::vector<std::weak_ptr<Life>> lives;
  lives.reserve(batch.size());
  for (auto* c : batch) lives.push_back(c->lifeToken());
  for (size_t i = 0; i < batch.size(); ++i) {
    auto l = lives[i].lock();
    if (!l || !l->alive) continue;
    Component* c = batch[i];
    // Components on an inactive object stay asleep until OnHierarchyActiveChanged reaches them.
    if (c->gameObject_->activeInHierarchy()) ActivateComponent(c);
  }
}

// With a delay, the object runs on untouched until its due time: a call at time 10 with delay 2
// falls due at 12. Without one, the whole subtree is marked now, which keeps it out of the update
// passes, and its hooks run in ProcessDestroys.
void World::Destroy(GameObject* obj, double delay) {
  if (!obj || !obj->alive()) return;
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(obj), time_ + delay});
    return;
  }
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroyPending_ = true;
    for (auto& c : g->components_) c->destroyPending_ = true;
    for (auto* ch : g->transform_.children_) stack.push_back(ch->gameObject_);
  }
  anyDestroyPending_ = true;
}

void World::Destroy(Component* c) {
  // The pending test keeps a component from being queued twice.
  if (!c || !c->alive() || c->destroyPending_) return;
  c->destroyPending_ = true;
  destroyedComponents_.push_back(c);
  anyDestroyPending_ = true;
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The move starts at the root because a scene unload destroys roots together with their
  // subtrees; marking only a child would let it die with its parent.
  Transform* root = obj->transform_.root();
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject_->sceneId_ = kPersistentScene;
    for (auto* c : t->children_) stack.push_back(c);
  }
}

// Runs the closing hooks but does not kill the component; the caller does that afterwards.
void World::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  c->destroyPending_ = true;
  DeactivateComponent(c);
  // A component that never woke gets no OnDestroy. Routines and delayed calls are stopped after
  // the hook, so those it starts go too.
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  CancelInvokes(c, nullptr);
}

// Destroys the object and its subtree at once. Each object's OnDisable and
// OnDestroy run before its children's.
void World::DestroyNow(GameObject* obj) {
  std::vector<GameObject*> order;
  std::unordered_set<GameObject*> seen;
  // OnDestroy may create children under a dying object; walk again until the
  // subtree holds nobody new, so no live object keeps a dead parent.
  for (;;) {
    std::vector<GameObject*> stack{obj};
    std::vector<GameObject*> fresh;
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->alive()) continue;
      if (seen.insert(g).second) fresh.push_back(g);
      // Children are followed even below objects already seen, since a new child may hang under an
      // old one.
      for (auto* ch : g->transform_.children_) stack.push_back(ch->gameObject_);
    }
    if (fresh.empty()) break;
    // The whole set is marked before the first hook runs, so hooks see every object in it as
    // pending.
    for (GameObject* g : fresh) {
      g->destroyPending_ = true;
      for (auto& c : g->components_) c->destroyPending_ = true;
    }
    for (GameObject* g : fresh) {
      std::vector<Component*> comps;
      for (auto& c : g->components_) comps.push_back(c.get());
      for (Component* c : comps) DestroyComponentNow(c);
    }
    order.insert(order.end(), fresh.begin(), fresh.end());
  }
  // Killing waits until all hooks have run, so a hook can still reach the rest of the subtree
  // alive. The memory is released later, in Compact.
  for (GameObject* g : order) {
    for (auto& c : g->components_) c->Kill();
    g->Kill();
    if (g->tag_ != GameObject::kUntagged) taggedDied_ = true;
  }
  // Detach the subtree root from its parent; inner links die with the objects.
  if (obj->transform_.parent_) {
    auto& sib = obj->transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform_), sib.end());
    obj->transform_.parent_ = nullptr;
  }
}

void World::ProcessDestroys() {
  // Due entries become ordinary marked objects for the loop below, and their handle is cleared so
  // that the erase drops them. Entries whose object has already died go the same way.
  for (auto& d : delayedDestroys_)
    if (d.obj && time_ + kTimeEpsilon >= d.due) {
      Destroy(d.obj.get());
      d.obj.reset();
    }
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.obj; }),
                         delayedDestroys_.end());
  // OnDestroy may destroy more; loop until quiet.
  int guard = 0;
  // The cap of 64 rounds stops hooks that keep destroying new things from hanging the frame. The
  // flag then stays set, and the rest is handled at the next call.
  while (anyDestroyPending_ && guard++ < 64) {
    // Cleared before the work, so a Destroy made inside a hook sets it again and earns another
    // round.
    anyDestroyPending_ = false;
    auto comps = std::move(destroyedComponents_);
    destroyedComponents_.clear();
    for (Component* c : comps) {
      if (!c->alive()) continue;
      DestroyComponentNow(c);
      c->Kill();
      // Freed in Compact, after the per-frame lists let go of it.
      auto& list = c->gameObject_->components_;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
          graveyard_.push_back(std::move(*it));
          list.erase(it);
          break;
        }
    }
    std::vector<GameObject*> roots;
    for (auto& o : objects_) {
      if (!o->alive() || !o->destroyPending_) continue;
      Transform* p = o->transform_.parent_;
      // Only the topmost pending objects are collected, because DestroyNow takes everything below
      // them.
      if (!p || !p->gameObject_->destroyPending_) roots.push_back(o.get());
    }
    for (GameObject* g : roots)
      if (g->alive()) DestroyNow(g);
  }
  Compact();
}

void World::Compact() {
  // Dead components are still in memory here (owned by their objects or the
  // graveyard), so the lists can test them before anything is freed.
  auto dead = [](Component* c) { return !c || !c->alive(); };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
  // The tag lists are scanned only when a tagged object has died, and before objects_ frees the
  // memory they test.
  if (taggedDied_) {
    taggedDied_ = false;
    for (auto it = tagged_.begin(); it != tagged_.end();) {
      auto& list = it->second;
      list.erase(std::remove_if(list.begin(), list.end(), [](GameObject* o) { return !o->alive(); }), list.end());
      it = list.empty() ? tagged_.erase(it) : std::next(it);
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
                 objects_.end());
  graveyard_.clear();
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished(); }),
                  routines_.end());
  // Cancelled calls are swept here, not when cancelled, so that RunInvokes can keep its place by
  // index.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
                 invokes_.end());
}

// ---- scenes and templates ----

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

// Only records the name, so the last valid request in a frame wins; an unknown name leaves an
// earlier request standing.
void World::LoadScene(const std::string& name) {
  if (!scenes_.count(name)) {
    Log::Error("Scene '{}' is not registered", name);
    return;
  }
  pendingScene_ = name;
}

void World::DoLoadScene(const std::string& name) {
  int old = active_.id;
  // Systems are told while the old scene's objects still exist.
  for (auto* s : SystemsSnapshot()) s->OnSceneUnloading(old);
  std::vector<GameObject*> roots;
  // Persistent objects carry scene id -1, which no loaded scene has, so they are passed over.
  for (auto& o : objects_)
    if (o->alive() && o->sceneId_ == old && !o->transform_.parent_) roots.push_back(o.get());
  for (GameObject* g : roots)
    if (g->alive()) DestroyNow(g);
  ProcessDestroys();
  // Set before the builder runs, so the objects it creates carry the new scene's id.
  active_ = {name, nextSceneId_++};
  Log::Info("Scene loaded: {}", name);
  BeginAwakeBatch();
  scenes_[name]();
  EndAwakeBatch();
}

void World::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
  templates_[path] = std::move(builder);
}

GameObject* World::Instantiate(const std::string& path, Transform* parent) {
  auto it = templates_.find(path);
  if (it == templates_.end()) {
    Log::Error("No template at '{}'", path);
    return nullptr;
  }
  TemplateBuilder b = it->second;  // copy: the builder may register templates
  return Instantiate(b, parent);
}

GameObject* World::Instantiate(const TemplateBuilder& builder, Transform* parent) {
  BeginAwakeBatch();
  GameObject* obj = builder(parent);
  EndAwakeBatch();
  return obj;
}

GameObject* Instantiate(const std::string& path, Vec3 position, Transform* parent) {
  World& w = World::Current();
  // Place before the components wake, as a template instantiated at a position would be.
  w.BeginAwakeBatch();
  GameObject* result = w.Instantiate(path, parent);
  if (result) result->transform()->SetPosition(position);
  w.EndAwakeBatch();
  return result;
}

// ---- delayed calls ----

void World::AddInvoke(Component* owner, const std::string& name, double delay, double rate,
                      std::function<void()> fn) {
  // A negative delay counts as zero. The frame floor keeps a call out of the frame that added it:
  // one added in frame 10 with no delay runs in frame 11 at the earliest.
  invokes_.push_back({owner, owner->lifeToken(), name, time_ + std::max(0.0, delay), rate, frame_ + 1, std::move(fn)});
}

// A null name cancels all of the owner's calls. Entries are only flagged, so this may be called
// from inside a delayed call.
void World::CancelInvokes(const Component* owner, const std::string* name) {
  for (auto& i : invokes_)
    if (i.owner == owner && (!name || i.name == *name)) i.cancelled = true;
}

bool World::HasInvoke(const Component* owner, const std::string& name) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner == owner && i.name == name) return true;
  return false;
}

void World::RunInvokes() {
  // Calls added by the functions below lie past this count and wait for a later frame.
  size_t n = invokes_.size();
  for (size_t k = 0; k < n && k < invokes_.size(); ++k) {
    if (invokes_[k].cancelled) continue;
    auto life = invokes_[k].life.lock();
    // The life test comes first because the owner pointer may dangle once its token has expired.
    if (!life || !life->alive || invokes_[k].owner->destroyPending_) {
      invokes_[k].cancelled = true;
      continue;
    }
    if (frame_ < invokes_[k].minFrame || time_ + kTimeEpsilon < invokes_[k].due) continue;
    std::function<void()> fn = invokes_[k].fn;  // the vector may grow inside
    // The entry is settled before the call, so a repeating function can cancel itself. The next
    // due time builds on the last one, not on the present, so repeats don't drift: due 1.0 at rate
    // 0.5, run at 1.02, is next due at 1.5. A late call catches up by one run per frame.
    if (invokes_[k].rate < 0)
      invokes_[k].cancelled = true;
    else
      invokes_[k].due += std::max(invokes_[k].rate, 1e-4);
    fn();
  }
}

// ---- frame ----

void World::RunStarts() {
  // The queue is moved out first, so components added by a Start hook wait for the next frame.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  std::vector<Component*> keep;
  for (Component* c : pending) {
    if (!c || !c->alive() || c->destroyPending_) continue;
    if (c->started_) continue;
    // A sleeping or disabled component keeps its place in the queue until it is ready.
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      keep.push_back(c);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
  pendingStart_ = std::move(keep);
}

void World::Step(float realDelta) {
  MakeCurrent();
  ++frame_;
  // A long stall counts as at most a third of a second, which limits the fixed steps below to
  // about 16 in a frame.
  delta_ = std::clamp(realDelta, 0.f, kMaxDelta);
  time_ += delta_;
  MainThread::Drain(realtimeSinceStartup());
  RunStarts();
  for (auto* s : SystemsSnapshot()) s->PreUpdate();

  auto callAll = [this](auto&& fn) {
    // Components added during a pass are left out of it. The vector can grow but not shrink here,
    // as only Compact removes entries, so the indices stay good.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (!c || c->destroyPending_ || !c->started_ || !c->enabledCalled_) continue;
      fn(c);
    }
  };

  // Time left over is carried to the next frame: a delta of 0.05 gives two steps and keeps 0.01,
  // and another 0.05 then gives three. The small slack absorbs rounding.
  fixedAccumulator_ += delta_;
  while (fixedAccumulator_ + 1e-6 >= kFixedDelta) {
    fixedAccumulator_ -= kFixedDelta;
    fixedTime_ += kFixedDelta;
    inFixed_ = true;
    callAll([](Component* c) { c->FixedUpdate(); });
    for (auto* s : SystemsSnapshot()) s->FixedStep(kFixedDelta);
    inFixed_ = false;
  }
  callAll([](Component* c) { c->Update(); });
  RunRoutines();
  RunInvokes();
  for (auto* s : SystemsSnapshot()) s->Animate(delta_);
  callAll([](Component* c) { c->LateUpdate(); });
  for (auto* s : SystemsSnapshot()) s->Render();
  ProcessDestroys();
  if (!pendingScene_.empty()) {
    // Moved out and cleared first, so a LoadScene made while the new scene is being built is kept
    // for the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    DoLoadScene(name);
  }
  for (auto* s : SystemsSnapshot()) s->EndFrame();
}

void World::SendApplicationPause(bool paused) {
  // Handles are copied because a hook may add components or destroy ones further on.
  std::vector<Ref<Component>> comps(components_.begin(), components_.end());
  for (auto& r : comps)
    if (auto* c = r.get(); c && !c->destroyPending_ && c->awoken_ && c->isActiveAndEnabled())
      c->OnApplicationPause(paused);
}

// Unlike the pause message, this also reaches disabled components, provided they have woken.
void World::SendApplicationQuit() {
  std::vector<Ref<Component>> comps(components_.begin(), components_.end());
  for (auto& r : comps)
    if (auto* c = r.get(); c && !c->destroyPending_ && c->awoken_) c->OnApplicationQuit();
}

void World::DispatchEvent(const SDL_Event& e) {
  for (auto* s : SystemsSnapshot()) s->OnEvent(e);
}

}  // namespace engine

/*
 * Mirrors 2D bodies and colliders into a Box2D world and turns touching trigger fixtures into
 * enter and exit messages. A fixed step syncs first: moved transforms are pushed into bodies, then
 * dirty colliders are rebuilt. Box2D then steps, its callbacks adjusting the counts in pairs and
 * queueing keys in changed. The new poses are written back before that queue is delivered, so
 * handlers see the moved objects; the 3D bodies come last. Queries run the same sync, so they
 * cannot be made inside the Box2D step.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/log.h"
#include "engine/physics/physics_records.h"

namespace engine {
namespace {

// Counter-clockwise for positive angles; a negated body angle takes a world offset into the body's
// frame.
Vec2 Rotate(Vec2 p, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Absolute tolerance, so rounding in recomputed offsets and scales does not force a rebuild.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-5f; }

// Box2D asserts on polygons it cannot hull; such pieces are left out.
bool UsablePolygon(const std::vector<b2Vec2>& v) {
  if (v.size() < 3 || v.size() > b2_maxPolygonVertices) return false;
  // weld * weld * 4 equals b2_linearSlop squared, so two vertices closer than one full slop reject
  // the piece.
  const float weld = 0.5f * b2_linearSlop;
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size(); ++j)
      if (b2DistanceSquared(v[i], v[j]) < weld * weld * 4) return false;
  // The crosses sum to twice the signed area: a unit square gives 2, halved to 1. The absolute
  // value accepts either winding.
  float area = 0;
  for (size_t i = 0; i < v.size(); ++i) area += b2Cross(v[i], v[(i + 1) % v.size()]);
  return std::fabs(area) * 0.5f > 1e-5f;
}

}  // namespace

using detail::BodyRec;
using detail::ColliderRec;
using detail::kDeg2Rad;
using detail::kRad2Deg;
using detail::ToB2;

struct PairKey {
  uint64_t a, b;
  bool operator==(const PairKey&) const = default;
};
// Multiplying a first keeps pairs apart that a plain xor would merge, such as (1,2) and (4,7),
// both 3.
struct PairHash {
  size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
};

struct PhysicsSystem::Impl : public b2ContactListener {
  b2World world{b2Vec2(0, 0)};
  // Records are held by pointer so their addresses survive growth and erasure: rec_, byId and the
  // lists inside records point straight at them.
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<ColliderRec>> colliders;
  // Holds registered colliders only. A failed lookup is how callbacks and delivery learn that a
  // collider has been removed.
  std::unordered_map<uint64_t, ColliderRec*> byId;
  std::vector<Rigidbody*> bodies3d;
  // Ids are not reused, so a key left in changed cannot match a later collider.
  uint64_t nextId = 1;

  // A component told of an enter, and so owed the exit; sideA: it belongs to
  // the pair's first collider.
  struct Told {
    Ref<Component> comp;
    bool sideA;
  };
  // Lives from the first counted contact until the exit is handled or a collider of the pair goes.
  // With two pieces touching the count is 2, and losing one of them sends nothing.
  struct PairState {
    int count = 0;          // touching fixture contacts, counted inside the step
    bool reported = false;  // enter going out or delivered
    bool queued = false;
    std::vector<Told> told;
  };
  std::unordered_map<PairKey, PairState, PairHash> pairs;
  // Keeps the order in which pairs changed; iterating the hash map instead would make the message
  // order arbitrary.
  std::vector<PairKey> changed;

  Impl() {
    world.SetContactListener(this);
    // A resting body must still notice a trigger that appears around it.
    world.SetAllowSleeping(false);
    // Actors move far less than their own size in a 0.02 s step, and shots are
    // kinematic triggers: nothing can tunnel. The impact pass would cost a walk
    // over every contact per impact, which grows with the square of a crowd.
    world.SetContinuousPhysics(false);
  }

  // ---- contact counting (inside the Box2D step: record only) ----

  void Count(b2Contact* c, int delta) {
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    // Two solid fixtures produce no messages; one sensor is enough.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    uint64_t ia = fa->GetUserData().pointer, ib = fb->GetUserData().pointer;
    if (ia == ib || !byId.count(ia) || !byId.count(ib)) return;
    // The smaller id goes first, so contacts reported as (7,3) and (3,7) share one entry.
    PairKey key{std::min(ia, ib), std::max(ia, ib)};
    auto& st = pairs[key];
    // Clamped so that an end without a counted begin cannot leave a negative count, which would
    // swallow the next begin.
    st.count = std::max(0, st.count + delta);
    if (!st.queued) {
      st.queued = true;
      changed.push_back(key);
    }
  }
  void BeginContact(b2Contact* c) override { Count(c, +1); }
  void EndContact(b2Contact* c) override { Count(c, -1); }

  // ---- attachment ----

  static BodyRec* FindBody(Collider2D* c) {
    // The nearest body wins, starting at the collider's own object. Bodies without a record, such
    // as disabled ones, are passed over; null means the collider needs a static body of its own.
    for (Transform* t = c->transform(); t; t = t->parent())
      for (auto* rb : t->gameObject()->GetComponents<Rigidbody2D>())
        if (rb->rec_) return rb->rec_;
    return nullptr;
  }

  // Undoes Build. Destroying a fixture ends its contacts at once, so counts drop here. If the next
  // step finds the pair touching again before delivery, the count goes 1, 0, 1 with reported still
  // set, and no message is sent.
  void Detach(ColliderRec* c) {
    BodyRec* b = c->body;
    if (b && b->body)
      for (b2Fixture* f : c->fixtures) b->body->DestroyFixture(f);
    c->fixtures.clear();
    if (b) {
      b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), c), b->colliders.end());
      // Box2D recomputes mass from density when a fixture goes, so the component's mass has to be
      // put back.
      if (b != c->own.get()) PhysicsSystem::ApplyMass(b);
    }
    if (c->own) {
      world.DestroyBody(c->own->body);
      c->own.reset();
    }
    c->body = nullptr;
  }

  // Remembers the pose the fixtures were built for. The offset is kept in the body's frame, so
  // rigid motion leaves it unchanged: with the body at (2,0) turned 90 degrees and the collider at
  // (2,1), relPos is (1,0).
  void RecordPose(ColliderRec* c) {
    Transform* t = c->collider->transform();
    c->version = t->version();
    c->scale = t->lossyScale();
    if (c->body && c->body->rb && c->body->transform != t) {
      Transform* bt = c->body->transform;
      c->relPos = Rotate(Vec2(t->position()) - Vec2(bt->position()), -bt->rotation() * kDeg2Rad);
      c->relRot = t->rotation() - bt->rotation();
    }
  }

  void Build(ColliderRec* c) {
    Detach(c);
    c->dirty = false;
    Collider2D* col = c->collider;
    Transform* t = col->transform();
    BodyRec* target = FindBody(col);
    if (!target) {
      // This record has no rb and is not in bodies, so WriteBack and ApplyMass leave it alone.
      c->own = std::make_unique<BodyRec>();
      c->own->transform = t;
      b2BodyDef def;
      def.type = b2_staticBody;
      Vec3 p = t->position();
      def.position.Set(p.x, p.y);
      def.angle = t->rotation() * kDeg2Rad;
      c->own->body = world.CreateBody(&def);
      c->own->placed = def.position;
      c->own->placedAngle = def.angle;
      target = c->own.get();
    }
    c->body = target;
    target->colliders.push_back(c);
    // Sync moves the bodies before it reaches the colliders, so world shapes are converted against
    // an up-to-date body pose.
    b2Vec2 bp = target->body->GetPosition();
    float ba = target->body->GetAngle();
    auto toBody = [&](Vec2 w) {
      Vec2 l = Rotate(w - Vec2{bp.x, bp.y}, -ba);
      return b2Vec2(l.x, l.y);
    };
    b2FixtureDef fd;
    fd.isSensor = col->isTrigger();
    // Any positive density would do: it only shapes the mass distribution, which ApplyMass scales
    // to the component's mass.
    fd.density = 1;
    fd.friction = 0.4f;
    fd.userData.pointer = static_cast<uintptr_t>(c->id);
    for (auto& piece : col->WorldShapes()) {
      if (piece.circle) {
        // Unusable pieces are skipped, so a collider can end up with no fixtures. It is still
        // registered and is tried again once it turns dirty.
        if (piece.radius <= 0) continue;
        b2CircleShape s;
        s.m_p = toBody(piece.center);
        s.m_radius = piece.radius;
        fd.shape = &s;
        c->fixtures.push_back(target->body->CreateFixture(&fd));
      } else {
        std::vector<b2Vec2> v;
        for (Vec2 p : piece.points) v.push_back(toBody(p));
        if (!UsablePolygon(v)) continue;
        b2PolygonShape s;
        s.Set(v.data(), static_cast<int32>(v.size()));
        fd.shape = &s;
        c->fixtures.push_back(target->body->CreateFixture(&fd));
      }
    }
    // Each added fixture made Box2D recompute the mass from density.
    if (target != c->own.get()) PhysicsSystem::ApplyMass(target);
    RecordPose(c);
  }

  // ---- keeping bodies and transforms in step ----

  void Sync() {
    // Bodies go first because Build places fixtures relative to them. The version is a cheap first
    // test; the pose is then compared with the last one exchanged, so a change that leaves it
    // alone does not teleport the body.
    for (auto& b : bodies) {
      unsigned long long v = b->transform->version();
      if (v == b->version) continue;
      b->version = v;
      Vec3 p = b->transform->position();
      b2Vec2 pos(p.x, p.y);
      float angle = b->transform->rotation() * kDeg2Rad;
      if (pos != b->placed || angle != b->placedAngle) {
        b->body->SetTransform(pos, angle);
        b->placed = pos;
        b->placedAngle = angle;
      }
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
      ColliderRec* c = colliders[i].get();
      if (!c->dirty) {
        Transform* t = c->collider->transform();
        unsigned long long v = t->version();
        if (v != c->version) {
          // Only the version is taken over here, while relPos and scale stay as built. Small
          // drifts therefore add up: three moves of 0.000004 make 0.000012, which passes the
          // tolerance and triggers a rebuild.
          c->version = v;
          Vec3 s = t->lossyScale();
          bool scaled = !Near(s.x, c->scale.x) || !Near(s.y, c->scale.y);
          if (c->own) {
            // A body that now sits above the collider, or a new scale, needs new fixtures. A plain
            // move just shifts the static body.
            if (FindBody(c->collider) || scaled) {
              c->dirty = true;
            } else {
              Vec3 p = t->position();
              c->own->body->SetTransform(b2Vec2(p.x, p.y), t->rotation() * kDeg2Rad);
            }
          } else if (c->body && c->body->transform != t) {
            // On a child of the body, a rebuild is needed if the child moved relative to it, was
            // rescaled or now belongs to another body.
            Transform* bt = c->body->transform;
            Vec2 rel = Rotate(Vec2(t->position()) - Vec2(bt->position()), -bt->rotation() * kDeg2Rad);
            float rr = t->rotation() - bt->rotation();
            if (scaled || FindBody(c->collider) != c->body || !Near(rel.x, c->relPos.x) ||
                !Near(rel.y, c->relPos.y) || !Near(rr, c->relRot))
              c->dirty = true;
          } else if (scaled) {
            // Here the collider shares the body's object and moves with it, so scale is the only
            // thing in the transform that alters its fixtures.
            c->dirty = true;
          }
        }
      }
      if (c->dirty) Build(c);
    }
  }

  // Writes only what the step changed, so resting bodies leave their transforms and versions
  // untouched.
  void WriteBack() {
    for (auto& b : bodies) {
      if (b->body->GetType() == b2_staticBody) continue;
      b2Vec2 pos = b->body->GetPosition();
      float angle = b->body->GetAngle();
      // With rotation frozen, the object's own rotation is left as it is.
      bool rotate = !b->body->IsFixedRotation() && angle != b->placedAngle;
      if (pos == b->placed && !rotate) continue;
      Transform* t = b->transform;
      if (pos != b->placed) t->SetPosition({pos.x, pos.y, t->position().z});
      if (rotate) t->SetRotation(angle * kRad2Deg);
      b->placed = pos;
      b->placedAngle = angle;
      // Our own write is not a teleport, and moves attached colliders rigidly.
      b->version = t->version();
      for (ColliderRec* c : b->colliders) c->version = c->collider->transform()->version();
    }
  }

  // ---- messages (outside the step) ----

  static void Targets(Collider2D* c, std::vector<Ref<Component>>& out) {
    // Gathered before any handler runs, since handlers may add or remove components. The attached
    // body's object is added only if it is a different one, or its components would be told twice.
    GameObject* go = c->gameObject();
    for (auto& comp : go->components()) out.emplace_back(comp.get());
    if (auto* rb = go->GetComponentInParent<Rigidbody2D>(); rb && rb->gameObject() != go)
      for (auto& comp : rb->gameObject()->components()) out.emplace_back(comp.get());
  }

  static bool Eligible(Component* comp) {
    // Tested right before each call, because an earlier handler may have destroyed or deactivated
    // the receiver. A component skipped on enter is not in told and gets no exit either.
    return comp && !comp->destroyPending() && !comp->gameObject()->destroyPending() &&
           comp->gameObject()->activeInHierarchy();
  }

  // Both sides hear of the enter. If a handler ends the contact meanwhile, the
  // exit it causes reaches exactly the components told so far, and the enter
  // goes no further.
  void DeliverEnter(Collider2D* a, Collider2D* b, const PairKey& key) {
    Ref<Collider2D> ra(a), rb(b);
    std::vector<Ref<Component>> ta, tb;
    Targets(a, ta);
    Targets(b, tb);
    for (int side = 0; side < 2; ++side) {
      for (auto& r : side == 0 ? ta : tb) {
        // Looked up afresh for each receiver: the previous handler may have erased the pair or
        // grown the map, which invalidates iterators.
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.reported || !ra || !rb) return;
        Component* comp = r.get();
        if (!Eligible(comp)) continue;
        // Recorded before the call, so that an exit caused inside this handler reaches this
        // component too.
        it->second.told.push_back({r, side == 0});
        comp->OnTriggerEnter2D(side == 0 ? rb.get() : ra.get());
      }
    }
  }

  // a and b must be in the key's order, because sideA selects which of them is passed as the other
  // collider.
  static void DeliverExit(const std::vector<Told>& told, Collider2D* a, Collider2D* b) {
    Ref<Collider2D> ra(a), rb(b);
    for (auto& t : told) {
      if (!ra || !rb) return;
      Component* comp = t.comp.get();
      if (!Eligible(comp)) continue;
      comp->OnTriggerExit2D(t.sideA ? rb.get() : ra.get());
    }
  }

  void DeliverChanges() {
    // Taken out first, so changes caused by handlers collect in a new list for the next delivery.
    auto keys = std::move(changed);
    changed.clear();
    for (const PairKey& key : keys) {
      auto it = pairs.find(key);
      if (it == pairs.end()) continue;
      PairState& st = it->second;
      // Cleared before any handler runs, so that a further change can queue the pair again.
      st.queued = false;
      auto ia = byId.find(key.a), ib = byId.find(key.b);
      if (ia == byId.end() || ib == byId.end()) {
        pairs.erase(it);
        continue;
      }
      Collider2D* a = ia->second->collider;
      Collider2D* b = ib->second->collider;
      // A pair that is still touching and already reported matches neither branch. One that began
      // and ended within the same step arrives with count 0 and an empty told list, so nobody
      // hears of it.
      if (st.count > 0 && !st.reported) {
        st.reported = true;
        DeliverEnter(a, b, key);
      } else if (st.count == 0) {
        // The list is moved out and the pair erased before handlers run; st is dangling after the
        // erase.
        std::vector<Told> told = std::move(st.told);
        pairs.erase(it);
        DeliverExit(told, a, b);
      }
    }
  }

  // Colliders with a fixture in the box that passes the test, by creation order.
  std::vector<Collider2D*> Query(Vec2 lo, Vec2 hi, int layerMask, const std::function<bool(b2Fixture*)>& touches);

  void Step3D(float dt, Vec3 gravity) {
    for (Rigidbody* b : bodies3d) {
      if (b->isKinematic) continue;
      // Velocity is updated before position: from rest, with gravity -9.81 and dt 0.02, it becomes
      // -0.1962 and the first move is -0.003924.
      if (b->useGravity) b->velocity += gravity * dt;
      // Dividing keeps the factor between 0 and 1, so strong drag cannot reverse the motion: drag
      // 50 at dt 0.02 halves the velocity.
      if (b->drag > 0) b->velocity = b->velocity * (1.f / (1.f + b->drag * dt));
      if (b->velocity == Vec3{}) continue;
      Transform* t = b->transform();
      t->SetPosition(t->position() + b->velocity * dt);
    }
  }
};

// ---- PhysicsSystem ----

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

// Components may outlive the system; with rec_ cleared they fall back to their stored values and
// their later removal does nothing.
PhysicsSystem::~PhysicsSystem() {
  for (auto& c : impl_->colliders) c->collider->rec_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->rec_ = nullptr;
}

void PhysicsSystem::FixedStep(float dt) {
  impl_->Sync();
  impl_->world.Step(dt, 8, 3);
  impl_->WriteBack();
  impl_->DeliverChanges();
  impl_->Step3D(dt, gravity3D);
}

std::vector<Collider2D*> PhysicsSystem::Impl::Query(Vec2 lo, Vec2 hi, int layerMask,
                                                   const std::function<bool(b2Fixture*)>& touches) {
  Sync();
  std::vector<Collider2D*> out;
  struct Callback : b2QueryCallback {
    Impl* impl;
    int mask;
    const std::function<bool(b2Fixture*)>* touches;
    std::vector<Collider2D*>* out;
    // Returning true keeps the search going. The box is only a coarse filter; touches makes the
    // exact test.
    bool ReportFixture(b2Fixture* f) override {
      auto it = impl->byId.find(f->GetUserData().pointer);
      if (it == impl->byId.end()) return true;
      Collider2D* c = it->second->collider;
      // The layer wraps into 0 to 31 to keep the shift defined: layer 33 tests bit 1.
      if (((1u << (c->gameObject()->layer & 31)) & static_cast<unsigned>(mask)) && (*touches)(f)) out->push_back(c);
      return true;
    }
  } cb;
  cb.impl = this;
  cb.mask = layerMask;
  cb.touches = &touches;
  cb.out = &out;
  b2AABB box;
  box.lowerBound.Set(lo.x, lo.y);
  box.upperBound.Set(hi.x, hi.y);
  world.QueryAABB(&cb, box);
  // Box2D reports fixtures in tree order, and a collider once per matching fixture. Sorting fixes
  // the order and brings duplicates together for unique.
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<Collider2D*> PhysicsSystem::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
  // Written as a negation so that NaN is rejected along with negative radii; zero is allowed.
  if (!(radius >= 0)) return {};
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
  Vec2 r{radius, radius};
  return impl_->Query(center - r, center + r, layerMask, [&](b2Fixture* f) {
    // Child index 0 is enough, as circles and polygons have a single child.
    return b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
  });
}

std::vector<Collider2D*> PhysicsSystem::OverlapPointAll(Vec2 point, int layerMask) {
  b2Vec2 p(point.x, point.y);
  return impl_->Query(point, point, layerMask, [&](b2Fixture* f) { return f->TestPoint(p); });
}

// Includes the static bodies of lone colliders, which exist only once a sync has built them.
int PhysicsSystem::bodyCount() const { return impl_->world.GetBodyCount(); }

int PhysicsSystem::fixtureCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

int PhysicsSystem::touchingPairCount() const {
  int n = 0;
  // Counts pairs whose enter has gone out and whose exit has not been handled, whatever their
  // current contact count.
  for (auto& [k, st] : impl_->pairs) n += st.reported ? 1 : 0;
  return n;
}

void PhysicsSystem::AddBody(Rigidbody2D* rb) {
  if (rb->rec_) return;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = rb;
  rec->transform = rb->transform();
  b2BodyDef def;
  def.type = ToB2(rb->type_);
  Vec3 p = rec->transform->position();
  def.position.Set(p.x, p.y);
  def.angle = rec->transform->rotation() * kDeg2Rad;
  def.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
  def.angularVelocity = rb->angularVelocity_ * kDeg2Rad;
  def.linearDamping = rb->drag_;
  def.fixedRotation = rb->freezeRotation_;
  rec->body = impl_->world.CreateBody(&def);
  // Recording the pose just used keeps the next sync from treating the new body as moved.
  rec->version = rec->transform->version();
  rec->placed = def.position;
  rec->placedAngle = def.angle;
  rb->rec_ = rec.get();
  ApplyMass(rec.get());
  // Colliders at or below it now belong to it.
  for (auto& c : impl_->colliders)
    if (c->collider->transform()->IsChildOf(rb->transform())) c->dirty = true;
  impl_->bodies.push_back(std::move(rec));
}

void PhysicsSystem::RemoveBody(Rigidbody2D* rb) {
  BodyRec* rec = rb->rec_;
  if (!rec) return;
  // Saved before the body is destroyed, so enabling the component again resumes at this speed.
  b2Vec2 v = rec->body->GetLinearVelocity();
  rb->velocity_ = {v.x, v.y};
  rb->angularVelocity_ = rec->body->GetAngularVelocity() * kRad2Deg;
  // DestroyBody frees the fixtures, so the colliders must forget them first; Detach would
  // otherwise destroy them a second time.
  for (ColliderRec* c : rec->colliders) {
    c->fixtures.clear();
    c->body = nullptr;
    c->dirty = true;  // joins another body (or its own) at the next sync
  }
  rec->colliders.clear();
  // Ends the body's contacts; pairs that stay apart get their exits after the next step.
  impl_->world.DestroyBody(rec->body);
  rb->rec_ = nullptr;
  auto& v2 = impl_->bodies;
  v2.erase(std::remove_if(v2.begin(), v2.end(), [rec](const auto& b) { return b.get() == rec; }), v2.end());
}

// Only registers the collider. Its record starts dirty, so the next sync builds the fixtures.
void PhysicsSystem::AddCollider(Collider2D* c) {
  if (c->rec_) return;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = c;
  rec->id = impl_->nextId++;
  c->rec_ = rec.get();
  impl_->byId[rec->id] = rec.get();
  impl_->colliders.push_back(std::move(rec));
}

void PhysicsSystem::RemoveCollider(Collider2D* c) {
  ColliderRec* rec = c->rec_;
  if (!rec) return;
  uint64_t id = rec->id;
  // Unregister first: the contacts ended below are no longer counted, and
  // handlers of the exits no longer find it in queries.
  impl_->byId.erase(id);
  impl_->Detach(rec);
  c->rec_ = nullptr;
  // Exits are collected first and sent last, because handlers may change pairs while it is being
  // walked.
  struct Owed {
    std::vector<Impl::Told> told;
    Ref<Collider2D> a, b;
  };
  std::vector<Owed> owed;
  for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
    if (it->first.a != id && it->first.b != id) {
      ++it;
      continue;
    }
    uint64_t otherId = it->first.a == id ? it->first.b : it->first.a;
    auto o = impl_->byId.find(otherId);
    if (o != impl_->byId.end() && !it->second.told.empty()) {
      Collider2D* other = o->second->collider;
      bool first = it->first.a == id;
      // Keeps the key's order, on which sideA depends.
      owed.push_back({std::move(it->second.told), first ? c : other, first ? other : c});
    }
    it = impl_->pairs.erase(it);
  }
  auto& v = impl_->colliders;
  v.erase(std::remove_if(v.begin(), v.end(), [rec](const auto& r) { return r.get() == rec; }), v.end());
  // Orders the exits by the other collider's serial, as the hash map's own order is arbitrary.
  auto otherSerial = [c](const Owed& o) { return (o.a.get() == c ? o.b : o.a)->serial(); };
  std::sort(owed.begin(), owed.end(), [&](const Owed& x, const Owed& y) { return otherSerial(x) < otherSerial(y); });
  for (auto& o : owed)
    if (o.a && o.b) Impl::DeliverExit(o.told, o.a.get(), o.b.get());
}

void PhysicsSystem::ColliderChanged(Collider2D* c) {
  // The rebuild waits for the next sync, so several changes in between cost just one.
  if (c->rec_) c->rec_->dirty = true;
}

void PhysicsSystem::Add3D(Rigidbody* rb) {
  // A body listed twice would be moved twice per step.
  if (std::find(impl_->bodies3d.begin(), impl_->bodies3d.end(), rb) == impl_->bodies3d.end())
    impl_->bodies3d.push_back(rb);
}

void PhysicsSystem::Remove3D(Rigidbody* rb) {
  auto& v = impl_->bodies3d;
  v.erase(std::remove(v.begin(), v.end(), rb), v.end());
}

void PhysicsSystem::ApplyMass(detail::BodyRec* b) {
  if (!b->rb || b->body->GetType() != b2_dynamicBody) return;
  // Starts again from the fixtures' density-based values, so repeated calls do not build on
  // earlier scaling.
  b->body->ResetMassData();
  b2MassData md;
  b->body->GetMassData(&md);
  float m = b->rb->mass_ > 0 ? b->rb->mass_ : 1.f;
  if (md.mass > 0) {
    // Inertia grows in proportion to mass: a centred 2 by 1 box has mass 2 and inertia 0.833, so a
    // mass of 6 gives 2.5.
    md.I = md.I * m / md.mass;
  } else {
    md.I = 0;
    md.center.SetZero();
  }
  md.mass = m;
  b->body->SetMassData(&md);
}


}  // namespace engine

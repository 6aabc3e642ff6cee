/*
 * Passes settings and motion between the component and its Box2D body. The body exists only while
 * rec_ is set, from enable to disable; without it, setters just store their values, which AddBody
 * later uses to create the body.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/physics/physics_records.h"

namespace engine {

using detail::kDeg2Rad;
using detail::kRad2Deg;
using detail::ToB2;

Rigidbody2D::~Rigidbody2D() {
  if (rec_)
    if (auto* w = gameObject() ? gameObject()->world() : nullptr)
      if (auto* s = w->FindSystem<PhysicsSystem>()) s->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { gameObject()->world()->GetSystem<PhysicsSystem>().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (auto* s = gameObject()->world()->FindSystem<PhysicsSystem>()) s->RemoveBody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  type_ = t;
  if (!rec_) return;
  rec_->body->SetType(ToB2(t));
  // Changing the type makes Box2D recompute mass from density, so the component's mass is applied
  // again.
  PhysicsSystem::ApplyMass(rec_);
}

Vec2 Rigidbody2D::velocity() const {
  if (!rec_) return velocity_;
  b2Vec2 v = rec_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (rec_) rec_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return rec_ ? rec_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float dps) {
  angularVelocity_ = dps;
  if (rec_) rec_->body->SetAngularVelocity(dps * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const {
  if (!rec_) return transform()->position();
  b2Vec2 p = rec_->body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vec2 p) {
  Transform* t = transform();
  t->SetPosition({p.x, p.y, t->position().z});
  if (!rec_) return;
  b2Vec2 pos(p.x, p.y);
  rec_->body->SetTransform(pos, rec_->body->GetAngle());
  rec_->placed = pos;
  // Read after the transform was written, so the next sync does not go over this move again.
  rec_->version = t->version();
}

void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  if (rec_)
    PhysicsSystem::ApplyMass(rec_);
}

void Rigidbody2D::SetDrag(float d) {
  drag_ = d;
  if (rec_) rec_->body->SetLinearDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
  freezeRotation_ = on;
  if (!rec_) return;
  rec_->body->SetFixedRotation(on);
  PhysicsSystem::ApplyMass(rec_);
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode) {
  // Nothing is stored: a force given without a live dynamic body is lost.
  if (!rec_ || rec_->body->GetType() != b2_dynamicBody) return;
  // With mass 2, an impulse of 4 adds 2 to the speed at once; a force of 4 adds 0.04 over a 0.02 s
  // step.
  if (mode == ForceMode2D::Impulse)
    rec_->body->ApplyLinearImpulseToCenter(b2Vec2(f.x, f.y), true);
  else
    rec_->body->ApplyForceToCenter(b2Vec2(f.x, f.y), true);
}

}  // namespace engine

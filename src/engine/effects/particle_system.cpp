/*
 * Simulates particle emitters and shows their live particles as pooled sprite objects. While
 * enabled, an emitter is registered with EffectsSystem, whose Animate() calls Simulate(). That
 * step emits, ages and moves particles, drops the dead ones, then matches views to particles by
 * index. Stopping ends emission at once, but the stop action waits for a Simulate() that finds no
 * particles left.
 */
#include "engine/effects/particle_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {
constexpr float kDeg2Rad = 3.14159265358979f / 180.f;
std::atomic<unsigned> g_seed{1};

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::Awake() { rng_.seed(g_seed++); }

float ParticleSystem::Uniform(float a, float b) {
  // An empty or reversed range gives a, since the distribution needs a <= b.
  if (b <= a) return a;
  return std::uniform_real_distribution<float>(a, b)(rng_);
}

void ParticleSystem::OnEnable() {
  gameObject()->world()->GetSystem<EffectsSystem>().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* s = gameObject()->world()->FindSystem<EffectsSystem>()) s->Remove(this);
  playing_ = false;
  // Drops a stop action that was still waiting for particles to run out.
  stopPending_ = false;
  particles_.clear();
  HideViews(0);
}

void ParticleSystem::OnDestroy() {
  for (auto& v : views_)
    if (v) Destroy(v.get());
  views_.clear();
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  // Restarting while old particles fade cancels the stop action they would have led to.
  stopPending_ = false;
  time_ = 0;
  emitDebt_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  if (playing_) stopPending_ = true;
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  HideViews(0);
}

void ParticleSystem::Emit(int count) {
  Transform* t = transform();
  // World particles take the emitter's rotation now. Local ones get it from TransformPoint() in
  // UpdateViews(), so adding it here would turn them twice.
  float base = (simulationSpace == ParticleSpace::World ? t->rotation() : 0) + direction;
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // The square root spreads points evenly over the disc: a draw of 0.25 lands at half the
    // radius, which encloses a quarter of the area.
    float r = shapeRadius * std::sqrt(Uniform(0, 1));
    float a = Uniform(0, 360) * kDeg2Rad;
    Vec2 offset{r * std::cos(a), r * std::sin(a)};
    p.position = simulationSpace == ParticleSpace::World ? Vec2(t->position()) + offset : offset;
    float angle = (base + Uniform(-spread / 2, spread / 2)) * kDeg2Rad;
    float speed = Uniform(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Kept above zero because UpdateViews() divides by it.
    p.lifetime = std::max(1e-3f, Uniform(lifetimeMin, lifetimeMax));
    p.sprite = sprites.empty() ? 0 : static_cast<int>(rng_() % sprites.size());
    particles_.push_back(p);
  }
}

// Bursts due in [from, to) of the current cycle.
void ParticleSystem::FireBursts(float from, float to) {
  for (auto& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
  if (playing_) {
    float from = time_;
    float to = time_ + dt;
    float cycle = std::max(duration, 1e-3f);
    // A one-shot emits just for the part of the step inside its cycle: from 0.9 with dt 0.2,
    // duration 1 and rate 10, that is 0.1 s, or about one particle. The fraction left over carries
    // to the next step.
    emitDebt_ += emissionRate * std::min(dt, std::max(0.f, (loop ? to : std::min(to, cycle)) - from));
    int steady = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(steady);
    if (to < cycle) {
      FireBursts(from, to);
      time_ = to;
    } else if (loop) {
      // A step from 0.9 to 1.1 in a cycle of 1 fires the bursts in [0.9, 1), then those in [0,
      // 0.1).
      FireBursts(from, cycle);
      time_ = std::fmod(to - cycle, cycle);
      FireBursts(0, time_);
    } else {
      // The range excludes its end, so the small extra lets a burst at time 1 fire in a one-shot
      // of duration 1.
      FireBursts(from, cycle + 1e-6f);
      time_ = cycle;
      playing_ = false;
      stopPending_ = true;
    }
    Emit(steady);
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  UpdateViews();
  if (stopPending_ && particles_.empty()) {
    stopPending_ = false;
    if (stopAction == ParticleStopAction::Destroy) Destroy(gameObject());
    if (stopAction == ParticleStopAction::Disable) gameObject()->SetActive(false);
  }
}

void ParticleSystem::UpdateViews() {
  Transform* t = transform();
  float z = t->position().z;
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    if (views_.size() <= i) views_.emplace_back();
    GameObject* v = views_[i].get();
    // Views are made on demand and reused; an entry whose object has gone is built again.
    if (!v) {
      v = gameObject()->world()->CreateGameObject(gameObject()->name + " particle");
      v->layer = gameObject()->layer;
      v->AddComponent<SpriteRenderer>();
      views_[i] = v;
    }
    v->SetActive(true);
    float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    Vec2 pos = simulationSpace == ParticleSpace::World ? p.position : Vec2(t->TransformPoint(p.position));
    v->transform()->SetPosition({pos.x, pos.y, z});
    float size = startSize + (endSize - startSize) * k;
    v->transform()->SetLocalScale({size, size, 1});
    auto* r = v->GetComponent<SpriteRenderer>();
    r->sprite = sprites.empty() ? nullptr : sprites[p.sprite];
    r->color = Lerp(startColor, endColor, k);
    r->sortingLayer = sortingLayer;
    r->sortingOrder = sortingOrder;
  }
  HideViews(particles_.size());
}

void ParticleSystem::HideViews(size_t from) {
  for (size_t i = from; i < views_.size(); ++i)
    if (auto* v = views_[i].get(); v && v->activeSelf()) v->SetActive(false);
}

// ---- EffectsSystem ----

void EffectsSystem::Animate(float dt) {
  // A stop action may switch an emitter off (and so out of this list) mid-loop.
  auto list = systems_;
  // The pointer is only compared until it is found in the live list, so an emitter removed during
  // this pass is skipped untouched. One added meanwhile waits for the next pass.
  for (ParticleSystem* p : list)
    if (std::find(systems_.begin(), systems_.end(), p) != systems_.end()) p->Simulate(dt);
}

void EffectsSystem::Add(ParticleSystem* p) {
  if (std::find(systems_.begin(), systems_.end(), p) == systems_.end()) systems_.push_back(p);
}

void EffectsSystem::Remove(ParticleSystem* p) { systems_.erase(std::remove(systems_.begin(), systems_.end(), p), systems_.end()); }

}  // namespace engine

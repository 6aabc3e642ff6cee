/*
 * Builds the objects that show a magic effect: a sprite renderer with a flipbook that swaps its
 * frames, and optionally a particle emitter on the same object. The flipbook advances by engine
 * time in Update, so playback speed doesn't depend on the frame rate.
 */
#include "world/magic/effect_visual.h"

#include <algorithm>
#include <cmath>

#include "engine/effects/particle_system.h"
#include "engine/world.h"

void EffectFlipbook::Update() {
  // Without frames, the modulo below would divide by zero and size() - 1 would wrap around.
  if (frames.empty()) return;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  if (!renderer) return;
  time_ += engine::Time::deltaTime();
  auto index = static_cast<size_t>(std::floor(time_ * framesPerSecond));
  // With 5 frames at 12 per second, one second gives 12: a loop shows frame 12 % 5 = 2, a single
  // run stays on frame 4.
  index = loop ? index % frames.size() : std::min(index, frames.size() - 1);
  renderer->sprite = frames[index];
}

void KeepUpright::Start() { transform()->SetRotation(0); }

engine::GameObject* CreateEffectVisual(const std::string& name, engine::Transform* parent, const std::string& sheet,
                                       float scale, float fps, bool loop) {
  engine::GameObject* go = engine::World::Current().CreateGameObject(name, parent);
  go->transform()->SetLocalScale({scale, scale, 1});
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sortingLayer = kEffectSortingLayer;
  auto* book = go->AddComponent<EffectFlipbook>();
  book->frames = engine::Sprites::LoadAll("Sprites/Effects/" + sheet);
  book->framesPerSecond = fps;
  book->loop = loop;
  // Shows the first frame at once, before the flipbook's first Update.
  if (!book->frames.empty()) renderer->sprite = book->frames.front();
  return go;
}

engine::ParticleSystem* AddEffectParticles(engine::GameObject* go, const std::string& sheet, engine::Color tint,
                                           float rate, float lifetime, float size) {
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  auto frames = engine::Sprites::LoadAll("Sprites/Effects/" + sheet);
  if (!frames.empty()) ps->sprites = {frames.front()};
  ps->startColor = tint;
  // Same colour at zero alpha: particles fade without changing hue.
  ps->endColor = {tint.r, tint.g, tint.b, 0};
  ps->emissionRate = rate;
  ps->lifetimeMin = lifetime * 0.7f;
  ps->lifetimeMax = lifetime;
  ps->speedMin = 0.2f;
  ps->speedMax = 0.8f;
  ps->startSize = size;
  ps->endSize = size * 0.3f;
  ps->maxParticles = 24;
  ps->sortingLayer = kEffectSortingLayer;
  return ps;
}

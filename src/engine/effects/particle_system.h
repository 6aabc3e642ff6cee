#pragma once
#include <random>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/world.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

enum class ParticleSpace { World, Local };
enum class ParticleStopAction { None, Disable, Destroy };

// A small sprite emitter standing in for a full particle system: bursts and a
// steady rate over a (looping) duration, particles that fly, fall, fade and
// shrink over their lifetime. Each live particle is shown by a pooled
// SpriteRenderer object at scene root, so the ordinary sprite drawing shows it.
// Particles draw their randomness from the emitter's own generator, never from
// the game's random source.
class ParticleSystem : public Component {
 public:
  // Look.
  std::vector<SpritePtr> sprites;  // one picked per particle
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float startSize = 1;  // scale of the particle's object
  float endSize = 1;
  int sortingLayer = 0;
  int sortingOrder = 0;

  // Timing and emission.
  float duration = 1;
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 10;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  int maxParticles = 50;
  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 1, speedMax = 1;

  // Shape and motion.
  float shapeRadius = 0;  // particles start anywhere within this circle
  float direction = 90;   // degrees, relative to the emitter's rotation
  float spread = 360;     // degrees around direction
  Vec2 gravity;           // units per second squared
  ParticleSpace simulationSpace = ParticleSpace::World;
  ParticleStopAction stopAction = ParticleStopAction::None;

  void Play();
  // Stops emitting; live particles run out unless cleared.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  struct Particle {
    Vec2 position;  // world, or relative to the emitter in local space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    int sprite = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step; the effects system calls it in the animation step.
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FireBursts(float from, float to);
  void UpdateViews();
  void HideViews(size_t from);
  float Uniform(float a, float b);

  std::vector<Particle> particles_;
  std::vector<Ref<GameObject>> views_;
  // A small generator: effects are made by the hundred in one frame, and a
  // Mersenne Twister's 5 KB state and seeding cost more than the effect.
  std::minstd_rand rng_;
  float time_ = 0;
  float emitDebt_ = 0;
  bool playing_ = false;
  bool stopPending_ = false;  // ran out or was stopped; the stop action waits for the last particle
};

class EffectsSystem : public EngineSystem {
 public:
  void Animate(float dt) override;
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine

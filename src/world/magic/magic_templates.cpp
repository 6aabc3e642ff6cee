/*
 * Fills the world's template registry with builder functions, each stored under a path string and
 * each making one object under a given parent. The templates refer to each other by path: an
 * effect holds the path of a shot or a visual, and a shot holds the path of its visual, so a
 * renamed path must change in both places. The effect components create those inner pieces
 * themselves when they are initialised. A separate check compares the registry with the Magics
 * table and reports what is absent, so it has to run after registration.
 */
#include "world/magic/magic_templates.h"

#include "data/tables.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "world/magic/area_effects.h"
#include "world/magic/effect_visual.h"
#include "world/magic/magic_manager.h"
#include "world/magic/projectile_effects.h"

using engine::GameObject;
using engine::Transform;
using engine::World;

namespace {

// These three constants are initialised from top to bottom, and the later two are built from the
// first, so it has to stay above them.
const std::string kFolder = MagicManager::kTemplateFolder;
const std::string kShot = kFolder + "Shot/";
const std::string kVisual = kFolder + "Visual/";

GameObject* Root(const std::string& name, Transform* parent) { return World::Current().CreateGameObject(name, parent); }

// A trigger on the moving object itself (not on its visual), carried by a body
// the object moves by hand, so contacts with the monsters' bodies are reported.
void AddTrigger(GameObject* go, float radius) {
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* trigger = go->AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius);
  // As a trigger, the circle reports contacts through OnTriggerEnter2D, which is where Bullet and
  // OrbitalDamage deal their damage.
  trigger->SetIsTrigger(true);
}

// A visual template of one effect sheet.
engine::TemplateBuilder Sheet(const std::string& name, const std::string& sheet, float scale, float fps = 12) {
  // Captured by value: the builder runs long after the strings passed here are gone, so a
  // reference capture would dangle.
  return [=](Transform* parent) { return CreateEffectVisual(name, parent, sheet, scale, fps); };
}

// A mark on the ground: drawn with the ground, under the actors.
GameObject* GroundMark(const std::string& name, Transform* parent, float scale) {
  GameObject* go = CreateEffectVisual(name, parent, "Crater", scale, 4, false);
  auto* renderer = go->GetComponent<engine::SpriteRenderer>();
  renderer->sortingLayer = 0;
  renderer->sortByY = false;
  go->AddComponent<KeepUpright>();
  return go;
}

GameObject* FlameRing(Transform* parent) {
  GameObject* root = Root("FlameRing", parent);
  GroundMark("Scorch", root->transform(), 2);
  constexpr int kFlames = 10;
  for (int i = 0; i < kFlames; ++i) {
    // The frame rates cycle through 10, 11 and 12, so flames side by side flicker out of step,
    // apart from the last and the first, which both run at 10.
    GameObject* flame = CreateEffectVisual("Flame", root->transform(), "Fire", 1.2f, 10 + i % 3);
    // Ten flames stand 36 degrees apart on a circle of radius 1.8 whose centre lies 0.4 below the
    // root. Flame 0 lands at (1.8, -0.4) and flame 5 at (-1.8, -0.4).
    const engine::Vec3 at = RotateZ({1.8f, 0, 0}, 360.0f / kFlames * static_cast<float>(i));
    flame->transform()->SetLocalPosition({at.x, at.y - 0.4f, 0});
  }
  return root;
}

GameObject* PoisonMist(Transform* parent) {
  GameObject* root = CreateEffectVisual("PoisonMist", parent, "Poison", 3, 6);
  engine::ParticleSystem* ps = AddEffectParticles(root, "Poison", {0.6f, 1, 0.5f, 0.8f}, 10, 1.2f, 0.8f);
  ps->shapeRadius = 2;
  return root;
}

GameObject* FireballFlight(Transform* parent) {
  // The sheet draws the meteor falling (head down): a quarter turn points it along +x.
  GameObject* root = CreateEffectVisual("FireballFlight", parent, "Fireball", 1.5f, 14);
  // Fireball::FixedUpdate turns the parent object along its velocity, so this correction belongs
  // on the visual and adds to the parent's turn.
  root->transform()->SetLocalRotation(90);
  // The glow goes with the fireball; the trail is left behind to fade.
  AddEffectParticles(root, "Spark", {1, 0.8f, 0.3f, 1}, 20, 0.3f, 0.5f);
  // The trail needs an object of its own, with "Trail" in its name: Fireball::ShowImpactVFX finds
  // it by that text and detaches the whole object. Particles placed on the root would vanish with
  // the fireball.
  GameObject* trail = World::Current().CreateGameObject("FireTrail", root->transform());
  engine::ParticleSystem* ps = AddEffectParticles(trail, "Fire", {1, 0.5f, 0.2f, 1}, 30, 0.6f, 0.7f);
  ps->gravity = {0, 1.5f};
  return root;
}

GameObject* FireImpact(Transform* parent) {
  GameObject* root = Root("FireImpact", parent);
  GroundMark("Crater", root->transform(), 1.5f);
  GameObject* flash = CreateEffectVisual("Flash", root->transform(), "HitFlash", 2.5f, 12, false);
  flash->transform()->SetLocalPosition({0, 0.3f, 0});
  engine::ParticleSystem* sparks = AddEffectParticles(root, "Spark", {1, 0.7f, 0.2f, 1}, 0, 0.6f, 0.6f);
  sparks->bursts = {{0, 16}};
  // Without looping the burst comes once per impact instead of repeating until the object is
  // removed.
  sparks->loop = false;
  sparks->speedMin = 1.5f;
  sparks->speedMax = 3;
  return root;
}

// A shot of a ring or a line: a Bullet with its trigger and the visual it makes.
engine::TemplateBuilder Shot(const std::string& name, const std::string& visual, float radius) {
  // In a Bullet the field bulletPrefab names the visual, while in BulletThone and BulletWave the
  // field of the same name holds the template of a whole shot. Bullet::InitBullet creates the
  // visual, so a freshly built shot has no child yet.
  return [=](Transform* parent) {
    GameObject* go = Root(name, parent);
    AddTrigger(go, radius);
    go->AddComponent<Bullet>()->bulletPrefab = kVisual + visual;
    return go;
  };
}

// An effect object: its component with the template path (or name) it makes its pieces from.
template <class Effect>
engine::TemplateBuilder WithEffect(const std::string& name, std::string Effect::*field, const std::string& value) {
  return [=](Transform* parent) {
    GameObject* go = Root(name, parent);
    // Effect is deduced from the member pointer, so the field must be declared in the component's
    // own class: a pointer to an inherited member would deduce the base class and add that
    // instead.
    go->AddComponent<Effect>()->*field = value;
    return go;
  };
}

// Shared by the single meteor and the one dropped by the shower. The 3D body is required, since
// Fireball::InitFireball moves the object by setting that body's velocity.
engine::TemplateBuilder FallingFireball(const std::string& name) {
  return [=](Transform* parent) {
    GameObject* go = Root(name, parent);
    // No gravity: the fireball flies straight onto its point and bursts there.
    go->AddComponent<engine::Rigidbody>()->useGravity = false;
    auto* fireball = go->AddComponent<Fireball>();
    fireball->impactParticle = kVisual + "FireImpact";
    fireball->projectileParticle = kVisual + "FireballFlight";
    return go;
  };
}

// Compared with the Type column of the Magics table. A new kind that makes an object must be added
// here, or CheckMagicTemplates will pass over its rows.
const char* const kObjectKinds[] = {"SingleDamage",  "DamageCircle",  "DotDamageCircle", "Fireball",
                                    "MultiDamageCircle", "OrbitalDamage", "WaveDotDamageCircle",
                                    "MultiFireball", "Bullet",        "BulletThorn",     "BulletWave"};

}  // namespace

void RegisterMagicTemplates(World& world) {
  auto reg = [&world](const std::string& path, engine::TemplateBuilder b) { world.RegisterTemplate(path, std::move(b)); };

  // What the effects show.
  reg(kVisual + "MagicOrb", Sheet("MagicOrb", "BulletMagic", 1.5f));
  reg(kVisual + "IceShard", Sheet("IceShard", "Thorn", 1.2f));
  reg(kVisual + "WindBlade", Sheet("WindBlade", "Wind", 1.2f, 14));
  reg(kVisual + "Bolt", Sheet("Bolt", "Lightning", 1.2f, 16));
  reg(kVisual + "FrostOrb", Sheet("FrostOrb", "Ice", 1.5f, 10));
  reg(kVisual + "FrostCrest", Sheet("FrostCrest", "Water", 1.6f, 8));
  reg(kVisual + "FlameRing", FlameRing);
  reg(kVisual + "PoisonMist", PoisonMist);
  reg(kVisual + "FireballFlight", FireballFlight);
  reg(kVisual + "FireImpact", FireImpact);

  // Shots of the ring and the line.
  reg(kShot + "IceThorn", Shot("IceThorn", "IceShard", 0.3f));
  // The same name is used in two folders: the template under "Shot/" is the moving object with the
  // trigger, and the one under "Visual/" is the picture it creates.
  reg(kShot + "WindBlade", Shot("WindBlade", "WindBlade", 0.4f));

  // One per effect magic of the sample pack, and the strikes.
  reg(kFolder + "MagicArrow", Shot("MagicArrow", "MagicOrb", 0.3f));
  reg(kFolder + "IceThorns", WithEffect("IceThorns", &BulletThone::bulletPrefab, kShot + "IceThorn"));
  reg(kFolder + "WindBlades", WithEffect("WindBlades", &BulletWave::bulletPrefab, kShot + "WindBlade"));
  reg(kFolder + "FlameBurst", WithEffect("FlameBurst", &DamageCircle::particle, kVisual + "FlameRing"));
  // These differ in name alone: each is a SingleDamage that shows the same bolt.
  for (const char* strike : {"ThunderBolt", "LightningStrike", "LightningWeapon"})
    reg(kFolder + strike, WithEffect(strike, &SingleDamage::particle, kVisual + "Bolt"));
  reg(kFolder + "PoisonCloud", WithEffect("PoisonCloud", &DotDamageCircle::particle, kVisual + "PoisonMist"));
  reg(kFolder + "FireMeteor", FallingFireball("FireMeteor"));
  reg(kFolder + "MeteorShowerFireball", FallingFireball("MeteorShowerFireball"));
  reg(kFolder + "ThunderStorm", WithEffect("ThunderStorm", &MultiDamageCircle::particle, kVisual + "Bolt"));
  // Written out instead of using WithEffect because OrbitalDamage strikes through its own trigger,
  // which WithEffect does not add.
  reg(kFolder + "FrostOrbit", [](Transform* parent) {
    GameObject* go = Root("FrostOrbit", parent);
    AddTrigger(go, 0.5f);
    go->AddComponent<OrbitalDamage>()->particle = kVisual + "FrostOrb";
    return go;
  });
  reg(kFolder + "FrostWave", WithEffect("FrostWave", &WaveDotDamageCircle::prefab, kVisual + "FrostCrest"));
  // A bare name, unlike the full paths above, because MultiFireball hands it to
  // MagicManager::CreateFireball as the name of the magic to make.
  reg(kFolder + "MeteorShower", WithEffect("MeteorShower", &MultiFireball::fireball, std::string("MeteorShowerFireball")));
}

std::vector<std::string> CheckMagicTemplates(const MasterTables& tables, const World& world) {
  std::vector<std::string> problems;
  const auto& magics = tables.Magics.Entities;
  // The row number in a message counts from 0. A "Bullet" row with the StringId "MagicArrow"
  // passes when the template folder holds a template of exactly that name.
  for (size_t i = 0; i < magics.size(); ++i) {
    bool makesObject = false;
    for (const char* kind : kObjectKinds) makesObject = makesObject || magics[i].Type == kind;
    if (makesObject && !world.HasTemplate(kFolder + magics[i].StringId))
      problems.push_back("Magics row " + std::to_string(i) + " column StringId: no template " + kFolder +
                         magics[i].StringId);
  }
  // The strikes are looked up by fixed names, so they are tested even when no row of the table
  // mentions them.
  for (const char* strike : {"LightningStrike", "LightningWeapon"})
    if (!world.HasTemplate(kFolder + strike)) problems.push_back("Magic strikes: no template " + kFolder + strike);
  return problems;
}

/*
 * Turns events of the world into visible effects by copying named templates and adjusting the
 * copy. Requests go through a lookup that logs a missing template and gives null, except for the
 * level-up banner, which is made directly under its holder. Effects tied to the hero first ask the
 * current scene for a living one. Nothing here keeps hold of the copies. Only a critical hit
 * leaves work running, as two coroutines that change the main camera over several frames and then
 * put it back.
 */
#include "world/vfx/vfx_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/singleton.h"
#include "engine/world.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/vfx/damage_text.h"
#include "world/vfx/level_up_vfx.h"

using engine::GameObject;
using engine::Vec3;

engine::Ref<VFXManager> VFXManager::instance;

namespace {

// The hero of this build, or null (logged) for a show that needs one.
GameObject* Hero(const char* show) {
  MainScene* scene = MainScene::instance();
  GameObject* hero = scene ? scene->playerObject.get() : nullptr;
  if (!engine::IsAlive(hero)) {
    engine::Log::Warning("{}: no player, nothing is shown", show);
    return nullptr;
  }
  return hero;
}

// Null means that the template is unknown or no copy was made, so callers that adjust the result
// test it first. An effect given a parent is attached to it.
GameObject* Spawn(const std::string& name, Vec3 pos, engine::Transform* parent = nullptr) {
  const std::string path = VFXManager::kTemplateFolder + name;
  if (!engine::Resources::Has(path)) {
    engine::Log::Error("No effect template {}", path);
    return nullptr;
  }
  return engine::Instantiate(path, pos, parent);
}

// The template decides how the text looks and this only fills in the word. A template without
// DamageText still leaves its copy in the world, with the word unset and an error in the log.
void SpawnText(const std::string& name, const std::string& text, Vec3 pos) {
  GameObject* go = Spawn(name, pos);
  if (!go) return;
  if (auto* dt = go->GetComponent<DamageText>())
    dt->damage = text;
  else
    engine::Log::Error("The text template {} has no DamageText", name);
}

}  // namespace

VFXManager* VFXManager::Instance() { return engine::FindOrCreateInstance(instance, "VFXManager"); }

// The angle comes from the normal's x and y, and z is ignored. A normal of (0, 1) gives atan2 =
// pi/2, which times 57.2957795 is 90 degrees. With x and y both zero there is no direction, so the
// rotation is left as it was spawned.
void VFXManager::ShowSwordHitEffect(Vec3 pos, Vec3 normal) {
  GameObject* go = Spawn("SwordHitMiniYellow", pos + Vec3{0, 0.4f, 0});
  // Flat on the screen: the effect's forward turns to the normal.
  if (go && (normal.x != 0 || normal.y != 0))
    go->transform()->SetRotation(std::atan2(normal.y, normal.x) * 57.2957795f);
}

void VFXManager::ShowCounterEffect(Vec3 pos) { Spawn("LightningStrikePink", pos); }

void VFXManager::ShowShieldEffect() {
  if (GameObject* hero = Hero("ShowShieldEffect"))
    Spawn("CartoonShieldBuff", hero->transform()->position(), hero->transform());
}

void VFXManager::ShowPlayerDamageText(int damage, Vec3 pos) {
  SpawnText("PlayerDamageText", std::to_string(damage), pos + Vec3{0, 1, 0});
}

void VFXManager::ShowEnemyDamageText(int damage, Vec3 pos) {
  SpawnText("EnemyDamageText", std::to_string(damage), pos + Vec3{0, 1, 0});
}

void VFXManager::ShowMissText(Vec3 pos) { SpawnText("Miss", "Miss", pos + Vec3{0, 0.5f, 0}); }

// Both coroutines run side by side for shakeDuration. One writes the field of view and the other
// the shake offset, so they do not overwrite each other.
void VFXManager::ShowCriticalText(Vec3 pos) {
  SpawnText("Critical", "Critical", pos + Vec3{0, 0.8f, 0});
  StartCoroutine(CriticalZoom());
  StartCoroutine(CriticalShake());
}

// The place comes from the caller but the parent is the hero, so without a living hero there is no
// flare, even with a valid pos. The second vector is not used.
void VFXManager::ShowPotionEffect(Vec3 pos, Vec3) {
  if (GameObject* hero = Hero("ShowPotionEffect")) Spawn("FlareSharpRed", pos + Vec3{0, 0.4f, 0}, hero->transform());
}

void VFXManager::ShowManaPotionEffect(Vec3 pos, Vec3) {
  if (GameObject* hero = Hero("ShowManaPotionEffect"))
    Spawn("FlareSharpBlue", pos + Vec3{0, 0.4f, 0}, hero->transform());
}

void VFXManager::ShowFriendEffect() {
  if (GameObject* hero = Hero("ShowFriendEffect"))
    Spawn("FlashExplosionYellow", hero->transform()->position() + Vec3{0, 0.4f, 0});
}

void VFXManager::ShowBuffEffect(Vec3 pos) { Spawn("MagicBuffYellow", pos); }
void VFXManager::ShowHealEffect(Vec3 pos) { Spawn("HealOnce", pos); }
void VFXManager::ShowHealAuraEffect(Vec3 pos) { Spawn("HealBig", pos); }

void VFXManager::ShowLevelUpEffect(Vec3 pos, int level) {
  // The holder is looked up before anything is spawned, so without it the pillar is left out too.
  GameObject* holder = GameObject::Find("ToastHolder");
  if (!holder) {
    engine::Log::Warning("ShowLevelUpEffect: no ToastHolder, nothing is shown");
    return;
  }
  Spawn("LevelupCylinderWhite", pos);
  GameObject* banner = engine::Instantiate(std::string(kTemplateFolder) + "LevelUp", holder->transform());
  if (!banner) return;
  banner->transform()->SetAsLastSibling();
  if (auto* vfx = banner->GetComponent<LevelUpVFX>()) vfx->InitLevelUpVFX(level);
}

void VFXManager::ShowShapeChangeEffect() {
  if (GameObject* hero = Hero("ShowShapeChangeEffect"))
    Spawn("FlashExplosionYellow", hero->transform()->position() + Vec3{0, 0.4f, 0});
}

void VFXManager::ShowLightningEffect(Vec3 pos) { Spawn("LightningStrikeSharpBlue", pos); }

void VFXManager::ShowBarrierEffect(Vec3 pos) {
  if (GameObject* go = Spawn("ShieldSoftPurple", pos + Vec3{0, 0.5f, 0}))
    go->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
}

void VFXManager::ShowSwordEffect() {
  GameObject* hero = Hero("ShowSwordEffect");
  MainScene* scene = MainScene::instance();
  Player* player = scene ? scene->player.get() : nullptr;
  LivingEntity* target = player ? player->targetEntity.get() : nullptr;
  // Hero() has already logged a missing hero, so the warning here is kept for the case where only
  // the target is missing.
  if (!hero || !engine::IsAlive(target)) {
    if (hero) engine::Log::Warning("ShowSwordEffect: the player has no target, nothing is shown");
    return;
  }
  const float heroX = hero->transform()->position().x, targetX = target->transform()->position().x;
  GameObject* go = Spawn("SwordSlashMiniWhite", hero->transform()->position() + Vec3{0, 0.4f, 0});
  if (!go) return;
  // A negative x scale mirrors the slash. With the hero at x = 2, a target at 5 gives 0.5 and a
  // target at -1 gives -0.5.
  if (targetX > heroX)
    go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
  else if (targetX < heroX)
    go->transform()->SetLocalScale({-0.5f, 0.5f, 0.5f});
  else
    go->transform()->SetLocalScale({-1, 1, 1});
}

// The field of view is computed from the elapsed time. With the defaults, 0.1 s into the 0.2 s
// gives 60 + (40 - 60) * 0.5 = 50. A shakeDuration of zero skips the loop, so the division is
// never reached with it.
engine::Routine VFXManager::CriticalZoom() {
  float elapsed = 0;
  while (elapsed < shakeDuration) {
    if (engine::Camera* cam = engine::Camera::main())
      cam->fieldOfView = originalFOV + (zoomFOV - originalFOV) * std::clamp(elapsed / shakeDuration, 0.f, 1.f);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // The zoom runs one way only: at the end the view jumps back to originalFOV without easing.
  if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = originalFOV;
}

// The follow camera moves every frame, so the shake is an offset on top of
// wherever it is; the last shake to end leaves the camera at rest.
engine::Routine VFXManager::CriticalShake() {
  ++runningShakes_;
  float elapsed = 0;
  while (elapsed < shakeDuration) {
    if (engine::Camera* cam = engine::Camera::main()) {
      Vec3 p = engine::Random::insideUnitSphere() * shakeIntensity;
      cam->shakeOffset = {p.x, p.y};
    }
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // With two overlapping shakes, the first to end takes the count from 2 to 1 and leaves the
  // offset to the other, which takes it to 0 and clears it.
  if (--runningShakes_ == 0)
    if (engine::Camera* cam = engine::Camera::main()) cam->shakeOffset = {};
}

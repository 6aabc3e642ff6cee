/*
 * Builds the objects behind the effect names and registers a builder for each under the template
 * folder. One table describes the sprite effects and another the floating texts, and each table
 * has a function that turns a row into an object with its components. The level-up banner has a
 * builder of its own. The frames of a sprite effect are read when its first copy is built and then
 * reused for later copies. Sprite effects and the banner get their time to live here, while the
 * texts leave that to DamageText.
 */
#include "world/vfx/vfx_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"
#include "world/vfx/damage_text.h"
#include "world/vfx/frame_player.h"
#include "world/vfx/level_up_vfx.h"
#include "world/vfx/vfx_manager.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr const char* kEffects = "Sprites/Effects/";
// Effects draw over the ground and the actors.
constexpr int kEffectLayer = 2;

// One spray of particles fired at the start of an effect. A count of 0, the default, means no
// particles: BuildEffect then adds no particle system and reads none of the other fields.
struct Burst {
  int count = 0;
  const char* sheet = "Spark";
  Color color = Color::White();
  float speedMin = 1, speedMax = 3;
  float lifeMin = 0.25f, lifeMax = 0.5f;
  float direction = 90, spread = 360;
  float size = 0.6f;
  engine::Vec2 gravity;
};

// One row of the sprite effect table. The loop flag concerns only the frames; the object is
// removed after lifetime seconds either way, so a looping look ends as well.
struct EffectLook {
  const char* name;
  const char* sheet;
  Color tint;
  float fps;
  bool loop;
  double lifetime;
  float scale;
  Burst burst;
};

// Rows are filled by position, so reordering the fields of EffectLook or Burst changes their
// meaning. The burst of the first row reads as 3 particles with speed 2 to 4, life 0.15 to 0.3 s,
// direction 0, spread 140 and size 0.5. A closing {} leaves the count at 0. The names must match
// the ones VFXManager asks for, since a mismatch only shows as a logged error when the effect is
// wanted.
const EffectLook kLooks[] = {
    {"SwordHitMiniYellow",
     "Spark",
     {1, 0.92f, 0.45f, 1},
     16,
     false,
     3,
     1,
     {3, "Spark", {1, 0.9f, 0.4f, 1}, 2, 4, 0.15f, 0.3f, 0, 140, 0.5f}},
    {"LightningStrikePink", "Lightning", {1, 0.55f, 0.85f, 1}, 12, false, 3, 1, {}},
    {"LightningStrikeSharpBlue", "Lightning", {0.6f, 0.8f, 1, 1}, 12, false, 3, 1, {}},
    {"CartoonShieldBuff", "Shield", Color::White(), 12, true, 0.5, 1, {}},
    {"ShieldSoftPurple", "Shield", {0.78f, 0.55f, 1, 0.9f}, 12, true, 0.3, 1, {}},
    {"FlareSharpRed",
     "PotionRed",
     Color::White(),
     10,
     false,
     3,
     1,
     {6, "Spark", {1, 0.4f, 0.4f, 1}, 0.5f, 1.2f, 0.4f, 0.8f, 90, 60, 0.4f}},
    {"FlareSharpBlue",
     "PotionBlue",
     Color::White(),
     10,
     false,
     3,
     1,
     {6, "Spark", {0.45f, 0.65f, 1, 1}, 0.5f, 1.2f, 0.4f, 0.8f, 90, 60, 0.4f}},
    {"FlashExplosionYellow",
     "HitFlash",
     {1, 0.9f, 0.35f, 1},
     12,
     false,
     3,
     2,
     {10, "Spark", {1, 0.85f, 0.3f, 1}, 2, 4, 0.3f, 0.6f, 90, 360, 0.6f}},
    {"MagicBuffYellow", "Buff", {1, 0.92f, 0.5f, 1}, 10, false, 3, 1, {}},
    {"HealOnce", "Heal", Color::White(), 10, false, 3, 1, {}},
    {"HealBig",
     "Heal",
     Color::White(),
     10,
     false,
     3,
     2,
     {10, "Spark", {0.5f, 1, 0.55f, 1}, 0.6f, 1.5f, 0.5f, 1, 90, 80, 0.5f}},
    {"LevelupCylinderWhite",
     "LevelUpPillar",
     Color::White(),
     10,
     true,
     3,
     1,
     {8, "Spark", {1, 1, 0.8f, 1}, 1, 2, 0.5f, 1, 90, 40, 0.5f}},
    {"SwordSlashMiniWhite", "Wind", Color::White(), 14, false, 3, 1, {}},
};

// The frames of a look, read from the sheets once, when the first copy is made.
struct EffectArt {
  bool loaded = false;
  std::vector<engine::SpritePtr> frames, burstFrames;
  void Load(const EffectLook& look) {
    if (loaded) return;
    // Set before the reading, so a sheet that yields no frames is not tried again for every copy.
    loaded = true;
    // The sheet's name is used twice, as the end of the path and as the name of the frames:
    // "Sprites/Effects/Heal" and "Heal".
    frames = FramePlayer::Frames(std::string(kEffects) + look.sheet, look.sheet);
    if (look.burst.count > 0)
      burstFrames = FramePlayer::Frames(std::string(kEffects) + look.burst.sheet, look.burst.sheet);
  }
};

// Renderer, frames, particles and removal timer all sit on the one root object, so removing it
// ends the whole effect. The art is loaded here and not at registration, so a look that is never
// shown reads no sheet.
GameObject* BuildEffect(const EffectLook& look, EffectArt& art, engine::Transform* parent) {
  art.Load(look);
  engine::World& w = engine::World::Current();
  GameObject* root = w.CreateGameObject(look.name, parent);
  root->transform()->SetLocalScale({look.scale, look.scale, 1});
  auto* r = root->AddComponent<engine::SpriteRenderer>();
  r->color = look.tint;
  r->sortingLayer = kEffectLayer;
  r->sortByY = false;
  auto* frames = root->AddComponent<FramePlayer>();
  frames->frames = art.frames;
  frames->framesPerSecond = look.fps;
  frames->loop = look.loop;
  if (look.burst.count > 0) {
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->sprites = art.burstFrames;
    ps->startColor = look.burst.color;
    // The end colour keeps the red, green and blue of the start and drops alpha to 0, so a
    // particle fades out without changing its hue.
    ps->endColor = {look.burst.color.r, look.burst.color.g, look.burst.color.b, 0};
    ps->startSize = look.burst.size;
    // Particles shrink to 40 percent over their life, for example from 0.5 to 0.2.
    ps->endSize = look.burst.size * 0.4f;
    ps->loop = false;
    ps->duration = 0.1f;
    // No steady emission: the whole count comes from the single burst at time 0, and maxParticles
    // is set to the same number so that none of it is cut off.
    ps->emissionRate = 0;
    ps->bursts = {{0, look.burst.count}};
    ps->maxParticles = look.burst.count;
    ps->lifetimeMin = look.burst.lifeMin;
    ps->lifetimeMax = look.burst.lifeMax;
    ps->speedMin = look.burst.speedMin;
    ps->speedMax = look.burst.speedMax;
    ps->direction = look.burst.direction;
    ps->spread = look.burst.spread;
    ps->gravity = look.burst.gravity;
    ps->sortingLayer = kEffectLayer;
    // Sprite and sparks share a layer, and the higher order puts the sparks in front.
    ps->sortingOrder = 1;
  }
  root->AddComponent<TimedRemoval>()->lifetime = look.lifetime;
  return root;
}

struct TextLook {
  const char* name;
  Color color;
  float fontSize;     // start; the style table gives the floor and the speed
  const char* burst;  // a sheet drawn behind the word, or null
};

const TextLook kTexts[] = {
    {"PlayerDamageText", {1, 0.3f, 0.3f, 1}, 4.6f, nullptr},
    {"EnemyDamageText", Color::White(), 3.4f, nullptr},
    {"Miss", {0.7f, 0.7f, 0.72f, 1}, 3.6f, nullptr},
    {"Critical", {1, 0.6f, 0.15f, 1}, 4.2f, "Critical"},
};

GameObject* BuildText(const TextLook& look, engine::Transform* parent) {
  engine::Canvas* canvas = engine::CreateCanvas(look.name, engine::Canvas::RenderMode::WorldSpace, 10, parent);
  // At 16 pixels per unit, the 64 by 16 canvas covers 4 by 1 units of the world.
  canvas->pixelsPerUnit = 16;
  engine::RectOf(canvas)->sizeDelta = {64, 16};
  GameObject* root = canvas->gameObject();
  if (look.burst) {
    // Behind the word and a little below it, so the word stays readable.
    GameObject* burst = engine::World::Current().CreateGameObject("Burst", root->transform());
    // The burst is a child of the text's root, so it follows the text and goes away with it; it
    // has no timer of its own.
    burst->transform()->SetLocalPosition({0, -0.35f, 0});
    burst->transform()->SetLocalScale({0.8f, 0.8f, 1});
    auto* r = burst->AddComponent<engine::SpriteRenderer>();
    r->sortingLayer = kEffectLayer;
    r->sortByY = false;
    r->color = {1, 1, 1, 0.55f};
    auto* frames = burst->AddComponent<FramePlayer>();
    frames->frames = FramePlayer::Frames(std::string(kEffects) + look.burst, look.burst);
    frames->framesPerSecond = 14;
    frames->loop = false;
  }
  // The label sits on the canvas's own object: one object per text keeps a burst of hits cheap.
  auto* text = root->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->wrap = false;
  text->raycastTarget = false;
  text->color = look.color;
  // DamageText is given the label and the starting size here. The word itself comes later, when
  // VFXManager's SpawnText sets it on the finished copy.
  auto* dt = root->AddComponent<DamageText>();
  dt->txt = text;
  dt->fontSize = look.fontSize;
  return root;
}

// The banner over the screen: the art's ribbon, a title and the new level.
GameObject* BuildLevelUpBanner(engine::Transform* parent) {
  GameObject* root = engine::CreateUIObject("LevelUp", parent);
  engine::RectOf(root)->Place({0.5f, 0.5f}, {0, 60}, {240, 54});
  auto* ribbon = root->AddComponent<engine::Image>();
  // The first frame is set directly, so the ribbon has a picture before the FramePlayer first
  // changes it.
  ribbon->sprite = engine::Sprites::Find(std::string(kEffects) + "LevelUpBanner", "LevelUpBanner_0");
  ribbon->raycastTarget = false;
  auto* frames = root->AddComponent<FramePlayer>();
  frames->frames = FramePlayer::Frames(std::string(kEffects) + "LevelUpBanner", "LevelUpBanner");
  // At 6 frames a second, the 1.5 s of the banner leave time for 9 frames.
  frames->framesPerSecond = 6;
  widgets::Placement title{{0.5f, 0.5f}, {-18, 2}, {150, 20}};
  widgets::PlacedLabel(root->transform(), "Title", "LevelUpBanner", title, engine::TextAnchor::MiddleCenter, 16,
                       {1, 0.95f, 0.7f, 1})
      ->wrap = false;
  auto* banner = root->AddComponent<LevelUpVFX>();
  // The label starts empty and is handed to LevelUpVFX below, whose InitLevelUpVFX writes the
  // number once the copy exists. Its x of 66 against the title's -18 puts it to the right of the
  // title.
  engine::Text* level =
      widgets::PlainLabel(root->transform(), "", {{0.5f, 0.5f}, {66, 2}, {48, 20}}, engine::TextAnchor::MiddleCenter);
  level->color = {1, 1, 1, 1};
  level->gameObject()->name = "Level";
  banner->levelText = level;
  root->AddComponent<TimedRemoval>()->lifetime = 1.5;
  return root;
}

}  // namespace

// The lifetime is read once, here. A builder's value must be in place before Awake runs, and a
// later change has no effect on the removal already asked for.
void TimedRemoval::Awake() { engine::Destroy(gameObject(), lifetime); }

// Only builders are stored here; objects are made when a template is instantiated. The row
// references held by the lambdas stay valid because both tables have static storage.
void RegisterVfxTemplates(engine::World& world) {
  const std::string folder = VFXManager::kTemplateFolder;
  for (const EffectLook& look : kLooks) {
    // One art per look, owned jointly by the copies of its lambda, so the loaded frames last as
    // long as the template is registered.
    auto art = std::make_shared<EffectArt>();
    world.RegisterTemplate(folder + look.name,
                           [&look, art](engine::Transform* p) { return BuildEffect(look, *art, p); });
  }
  for (const TextLook& look : kTexts)
    world.RegisterTemplate(folder + look.name, [&look](engine::Transform* p) { return BuildText(look, p); });
  world.RegisterTemplate(folder + "LevelUp", BuildLevelUpBanner);
}

/*
 * Sets up a small field where each magic in the table can be cast by a button at a ring of
 * monsters. BuildDevMagicScene moves the data folder to one of its own, creates the managers,
 * ground, hero, monsters, camera and HUD, and hands the hero and the canvas to DevMagicBench. When
 * the bench starts it makes one button per magic row and per environment buff; a click goes to
 * MagicManager or BuffManager, so the game's own code does the work.
 */
#include "app/dev_magic.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "ui/audio_manager.h"
#include "ui/widgets/placement.h"
#include "world/actors/living_entity.h"
#include "world/buff/buff_manager.h"
#include "world/buff/buff_templates.h"
#include "world/buff/player_buff.h"
#include "world/game_manager.h"
#include "world/magic/magic_manager.h"
#include "world/vfx/vfx_manager.h"

using namespace engine;

namespace {

constexpr int kMonsters = 12;
constexpr const char* kTiles = "Sprites/Tiles/Field";
constexpr const char* kMonsterSheets[] = {"Sprites/Body/Monster/Velkit/Goblin", "Sprites/Body/Monster/Velkit/Skeleton",
                                          "Sprites/Body/Monster/Velkit/FireImp"};
// The buffs the main scene gives by itself (town, carried weight, broken weapon).
constexpr const char* kEnvironmentBuffs[] = {"TownBuff", "HeavyStep1", "WeaponBreak"};

// A monster that cannot die here and shows each blow's number.
class DevMonster : public LivingEntity {
 public:
  void OnDamage(int damage, Vec3 hitPoint, Vec3 hitNormal) override {
    if (VFXManager* vfx = VFXManager::Instance()) vfx->ShowEnemyDamageText(damage, transform()->position());
    LivingEntity::OnDamage(damage, hitPoint, hitNormal);
    // Refilled after the base class has handled the blow, so damage never adds up: a hit of 300 is
    // followed by 9999 again, not 9699.
    health(startHealth);
  }
};

// The stand-in hero: what a cast needs of its caster, with endless mana.
class DevHero : public LivingEntity {};

class DevMagicBench : public Component {
 public:
  Ref<DevHero> hero;
  // Must be set before Start runs, which makes no buttons without it.
  Ref<GameObject> buttons;  // where the buttons go

  // After the data manager's own start, so the tables are loaded.
  void Start() override {
    DatabaseManager* db = DatabaseManager::instance();
    GameObject* root = buttons.get();
    if (!db || !root) return;
    // Buffs of an earlier visit are not brought back here.
    db->localData.buffData.clear();
    // Written back only if the device save was loaded; otherwise the file would be replaced by
    // data that never came from it.
    if (db->localDataLoaded) db->SaveLocalData();
    int slot = 0;
    // Both loops below share this counter, so the buffs carry on where the magics end. Columns
    // hold 11 buttons and are filled left to right, measured from the top right corner: slot 0
    // lies at (-132, -4), slot 12 is column 1, row 1 and lies at (-4, -22).
    auto place = [&slot]() {
      const int column = slot / 11, row = slot % 11;
      ++slot;
      return widgets::Placement{{1, 1}, {-4 - (1 - column) * 128.f, -4 - row * 18.f}, {124, 16}};
    };
    for (const MagicEntity& magic : db->Magics.Entities) {
      Button* b = widgets::PlainButton(root->transform(), magic.StringId, place());
      b->gameObject()->name = "Cast" + magic.StringId;
      // The click handler outlives this loop, so it keeps a copy of the Id and not a reference to
      // the row.
      const int id = magic.Id;
      b->onClick.Connect(this, [this, id] { Cast(id); });
    }
    for (const char* buff : kEnvironmentBuffs) {
      Button* b = widgets::PlainButton(root->transform(), buff, place());
      b->gameObject()->name = std::string("Buff") + buff;
      const std::string id = buff;
      b->onClick.Connect(this, [this, id] { EnvironmentBuff(id); });
    }
  }

  void Cast(int magicId) {
    DevHero* h = hero.get();
    if (!h) return;
    // Refilled before each cast, so no number of clicks runs the hero out of mana.
    h->mana(h->startMana);
    MagicManager::Instance()->UseMagic(h, magicId);
  }

  void EnvironmentBuff(const std::string& stringId) {
    DatabaseManager* db = DatabaseManager::instance();
    const MagicBuffEntity* row = db ? FindByStringId(db->MagicBuffs.Entities, stringId) : nullptr;
    BuffManager* bar = BuffManager::instance.get();
    if (!row || !bar) return;
    // Name, duration and icon come from the table row, so a change to the table shows here without
    // touching this code.
    bar->CreateBuff(row->Id, row->StringId, static_cast<float>(row->Duration),
                    Sprites::Load(std::string(MagicManager::kIconFolder) + row->Icon));
  }
};

// The sprite sits on a child, so mirroring it leaves the root's scale alone. Callers add tags,
// colliders and behaviour to the returned root.
GameObject* Body(const std::string& name, const std::string& sheet, Vec2 at, bool faceRight) {
  GameObject* go = World::Current().CreateGameObject(name);
  go->transform()->SetPosition(at);
  GameObject* look = World::Current().CreateGameObject("Look", go->transform());
  // Bodies face left; a scale of -1 turns them right.
  if (faceRight) look->transform()->SetLocalScale({-1, 1, 1});
  auto* r = look->AddComponent<SpriteRenderer>();
  r->sprite = Sprites::Find(sheet, "Idle_0");
  r->sortingLayer = 1;
  return go;
}

void BuildDevMagicScene() {
  World& w = World::Current();
  // Its own save folder: buffs made here never reach the player's device save.
  const std::string sandbox = platform::DataFolder::Current() + "/DevMagic";
  std::error_code ec;
  // An existing folder is kept with its files, which is why the bench clears the saved buffs when
  // it starts.
  std::filesystem::create_directories(sandbox, ec);
  // Has to come before the DatabaseManager is created, so that it finds its saves in the new
  // folder.
  platform::DataFolder::SetCurrent(sandbox);
  w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  w.CreateGameObject("GameManager")->AddComponent<GameManager>()->isGameActive = true;
  w.BeginAwakeBatch();
  auto* audio = w.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  audio->bgmClips = AudioManager::LoadBgmClips();
  audio->sfxClips = AudioManager::LoadSfxClips();
  w.EndAwakeBatch();

  // Ground.
  constexpr int kW = 24, kH = 14;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      auto* tile = w.CreateGameObject("Tile");
      // Tile centres run from -7.5 to 15.5 across and -6.5 to 6.5 up, so the field's middle is (4,
      // 0), where the camera is placed.
      tile->transform()->SetPosition({x - kW / 2.f + 4.5f, y - kH / 2.f + 0.5f, 0});
      auto* r = tile->AddComponent<SpriteRenderer>();
      // A fixed scatter, the same on each start: (0, 0) gives 0 and (1, 5) gives 22, both
      // multiples of 11, so both get Ground_1.
      r->sprite = Sprites::Find(kTiles, (x * 7 + y * 3) % 11 == 0 ? "Ground_1" : "Ground_0");
      r->sortByY = false;
    }

  // The hero at the centre, the monsters in a ring around it.
  GameObject* heroObject = Body("Player", "Sprites/Body/ShapeChange/Default/Hero", {0, -0.5f}, true);
  heroObject->SetTag("Player");
  auto* hero = heroObject->AddComponent<DevHero>();
  hero->startMana = 1000;
  hero->mana(1000);
  hero->lookDirection = LookDirection::Right;
  heroObject->AddComponent<PlayerBuff>();
  for (int i = 0; i < kMonsters; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / kMonsters;
    const float r = i % 2 == 0 ? 2.4f : 4.2f;
    // Odd monsters stand farther out than even ones, and the height is squeezed to 0.8 and centred
    // on the hero's -0.5. Monster 0 lands at (2.4, -0.5), level with the hero; monster 3, a
    // quarter turn on, at about (0, 2.86).
    const Vec2 at{r * std::cos(a), r * std::sin(a) * 0.8f - 0.5f};
    // Those left of the hero are turned right, so that the whole ring faces inwards.
    GameObject* m = Body("Monster" + std::to_string(i + 1), kMonsterSheets[i % 3], at, at.x < 0);
    m->SetTag("Enemy");
    // Keeps a monster upright when it is pushed.
    m->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    m->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
    auto* monster = m->AddComponent<DevMonster>();
    monster->startHealth = 9999;
    monster->health(9999);
    if (i == 0) hero->targetEntity = monster;  // straight ahead, to the right
  }

  auto* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->pixelsPerUnit = 32;
  // The field left of the buttons.
  camObj->transform()->SetPosition({4, 0, 0});

  // The buff bar as the HUD shows it, the buttons on the right.
  Canvas* canvas = CreateCanvas("HUD");
  Transform* root = canvas->transform();
  BuildBuffBar(root);
  auto* bench = w.CreateGameObject("DevMagicBench")->AddComponent<DevMagicBench>();
  bench->hero = hero;
  widgets::PlainLabel(root, "DevMagic: a button casts for the hero", {{0, 0}, {6, 4}, {400, 16}});

  // The buttons become children of the canvas itself, beside the buff bar and the label.
  bench->buttons = canvas->gameObject();
}

}  // namespace

void RegisterDevMagicScene(World& world) { world.RegisterScene("DevMagic", BuildDevMagicScene); }

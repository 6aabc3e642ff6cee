/*
 * Builds the development scenes and registers them by name. The "Dev" scene is put together by
 * hand from sprites, a HUD and two small components that move the hero and float numbers, without
 * the game's start-up. "DevEffects" is a stage with a still camera where a driver fires VFXManager
 * effects on timers. The boot scenes go through BuildDevBoot, which builds the start screen and
 * leaves a DevAutoStart in it; that component writes map, gate and level into the loaded data and
 * then loads scene "Main". RegisterDevScenes also calls the registration of the popup, inventory
 * and magic scenes.
 */
#include "app/dev_scenes.h"

#include "app/dev_inventory.h"
#include "app/dev_magic.h"

#include <cmath>
#include <string>

#include "app/dev_popups.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/scroll_list.h"
#include "data/database_manager.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/map/background_data.h"
#include "world/scenes.h"
#include "world/vfx/vfx_manager.h"
#include "world/start_scene.h"

using namespace engine;
using widgets::Panel;
using widgets::PlainButton;
using widgets::PlainLabel;
using widgets::TextField;

namespace {

constexpr int kMapW = 48, kMapH = 30;  // tiles, one unit each

SpritePtr Widget(const char* name) { return Sprites::Find(widgets::kToolkitSheet, name); }

// Walks where the stick points; wanders in a loop while the stick rests.
class DevWalker : public Component {
 public:
  Ref<Joystick> stick;
  float speed = 4;
  void Update() override {
    // Without a stick the direction is zero, the same as a stick at rest, so the walker wanders.
    Vec2 d = stick ? stick->Direction() : Vec2{};
    Vec3 p = transform()->position();
    if (d.sqrMagnitude() > 0) {
      p += Vec3{d.x, d.y, 0} * (speed * Time::deltaTime());
    } else {
      // An ellipse around the map's centre (24, 15), 6 units wide and 3 high to each side, one
      // round in 2 * pi / 0.5, about 12.6 seconds. The position comes from the clock and not from
      // the last position, so letting go of the stick puts the walker straight back on the
      // ellipse.
      float t = static_cast<float>(Time::time());
      p = {kMapW / 2.f + std::cos(t * 0.5f) * 6, kMapH / 2.f + std::sin(t * 0.5f) * 3, 0};
    }
    // Keeps the position at least one tile from the edge: x from 1 to 47 and y from 1 to 29, which
    // is inside the stone border.
    p.x = std::clamp(p.x, 1.f, kMapW - 1.f);
    p.y = std::clamp(p.y, 1.f, kMapH - 1.f);
    transform()->SetPosition(p);
    if (auto* r = GetComponent<SpriteRenderer>()) r->flipX = d.x < 0;
  }
};

// A number that rises and fades above where it was made, then goes.
class DevFloatingText : public Component {
 public:
  // Seconds from creation to destruction. At 1.5 units a second the text climbs about 1.8 units in
  // this time.
  float life = 1.2f;
  void Update() override {
    age_ += Time::deltaTime();
    transform()->Translate({0, Time::deltaTime() * 1.5f, 0});
    // Opacity falls in a straight line with age: 0.6 seconds into a life of 1.2 gives 0.5. The
    // clamp holds it at 0 in the last frame, when age_ may pass life.
    if (auto* t = GetComponentInChildren<Text>()) t->color.a = std::clamp(1 - age_ / life, 0.f, 1.f);
    if (age_ >= life) Destroy(gameObject());
  }

 private:
  float age_ = 0;
};

// Creates the object in the current world. The default layer 1 puts actors and props apart from
// the ground tiles, which are made with layer 0.
GameObject* SpriteObject(const std::string& name, SpritePtr sprite, Vec2 at, int layer = 1) {
  auto* go = World::Current().CreateGameObject(name);
  go->transform()->SetPosition(at);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingLayer = layer;
  return go;
}

// A world-space bar over an actor: frame and a red fill that is part full.
void HealthBar(GameObject* actor, float amount, float height) {
  Canvas* c = CreateCanvas(actor->name + " Bar", Canvas::RenderMode::WorldSpace);
  RectOf(c)->sizeDelta = {18, 4};
  // The bar is a canvas of its own and not a child of the actor, so a follower component has to
  // keep it at the given height above the actor.
  c->gameObject()->AddComponent<WorldFollower>()->Follow(actor, {0, height, 0});
  auto* frame = CreateUIObject("Frame", c->transform());
  RectOf(frame)->Stretch();
  auto* fi = frame->AddComponent<Image>();
  fi->sprite = Widget("BarFrame");
  fi->type = Image::Type::Sliced;
  auto* fill = CreateUIObject("Fill", frame->transform());
  RectOf(fill)->Stretch(1);
  auto* img = fill->AddComponent<Image>();
  img->sprite = Widget("White");
  img->color = {0.86f, 0.2f, 0.2f, 1};
  img->type = Image::Type::Filled;
  // The share of the bar that is filled, from 0 to 1: the slime's 0.35 shows about a third.
  img->fillAmount = amount;
}

// Each number gets its own world-space canvas. DevFloatingText sits on that canvas, finds the
// label among its children to fade it, and destroys the canvas with everything in it when its time
// is up.
void FloatingNumber(Vec3 at, const std::string& text) {
  Canvas* c = CreateCanvas("Damage", Canvas::RenderMode::WorldSpace);
  c->transform()->SetPosition(at);
  RectOf(c)->sizeDelta = {48, 16};
  auto* label = CreateUIObject("Text", c->transform());
  RectOf(label)->Stretch();
  auto* t = label->AddComponent<Text>();
  t->text = text;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = {1, 0.85f, 0.3f, 1};
  c->gameObject()->AddComponent<DevFloatingText>();
}

void BuildDevScene() {
  World& w = World::Current();
  const char* kTiles = "Sprites/Tiles/Field";
  // A missing sheet is reported and the build goes on, so the HUD and the widgets can still be
  // looked at.
  if (Sprites::LoadAll(kTiles).empty()) Log::Warning("Dev sprites missing under {}", kTiles);
  SpritePtr grass = Sprites::Find(kTiles, "Ground_0");
  SpritePtr path = Sprites::Find(kTiles, "Path_15");
  SpritePtr water = Sprites::Find(kTiles, "Liquid_15");
  SpritePtr stone = Sprites::Find(kTiles, "Wall_15");

  // The map: grass with a path, a pond and a stone border. Tiles sort flat (layer 0).
  for (int y = 0; y < kMapH; ++y)
    for (int x = 0; x < kMapW; ++x) {
      // The order of the tests decides where shapes meet. The border wins over the path, so (0,
      // 15) is stone although row 15 is path; the path is row 15 and column 16. The pond is what
      // lies nearer than 4 to (34, 8): (34, 5) is water, (34, 4) at exactly 4 stays grass.
      SpritePtr s = grass;
      if (x == 0 || y == 0 || x == kMapW - 1 || y == kMapH - 1)
        s = stone;
      else if (y == kMapH / 2 || x == kMapW / 3)
        s = path;
      else if (std::hypot(x - 34.0, y - 8.0) < 4)
        s = water;
      // The half unit puts the object at the middle of its one-unit cell, so the tiles fill the
      // area from (0, 0) to (48, 30) that the camera is confined to below.
      auto* go = SpriteObject("Tile", s, {x + 0.5f, y + 0.5f}, 0);
      go->GetComponent<SpriteRenderer>()->sortByY = false;
    }
  for (Vec2 at : {Vec2{20, 19}, Vec2{22, 21}, Vec2{27, 18}, Vec2{12, 10}, Vec2{30, 22}, Vec2{25, 12}})
    SpriteObject("Tree", Sprites::Find(kTiles, "Tree"), at);
  SpriteObject("Chest", Sprites::Find("Sprites/Tiles/Common", "Chest_Closed"), {26, 15.1f});
  GameObject* slime =
      SpriteObject("Slime", Sprites::Find("Sprites/Body/Monster/Tamberly/GreenSlime", "Idle_0"), {28, 12.8f});
  GameObject* hero = SpriteObject("Hero", Sprites::Find("Sprites/Body/ShapeChange/Default/Hero", "Idle_0"),
                                  {kMapW / 2.f, kMapH / 2.f});
  HealthBar(hero, 0.8f, 1.8f);
  HealthBar(slime, 0.35f, 1.1f);

  auto* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->Follow(hero);
  cam->followDamping = 0.3f;
  cam->SetConfineRect({0, 0, static_cast<float>(kMapW), static_cast<float>(kMapH)});

  // The HUD.
  Canvas* hud = CreateCanvas("HUD");
  Transform* root = hud->transform();
  Image* info = Panel(root, "Info", {{0, 1}, {6, -6}, {300, 108}});
  Transform* ip = info->transform();
  PlainLabel(ip, "Quillmoor dev scene", {{0, 1}, {12, -10}, {280, 16}});
  PlainLabel(ip, "안녕하세요, 모험가님!", {{0, 1}, {12, -30}, {280, 16}});
  PlainLabel(ip, "こんにちは、冒険者さん", {{0, 1}, {12, -50}, {280, 16}});
  Text* clicks = PlainLabel(ip, "Clicks: 0", {{0, 1}, {12, -78}, {150, 16}});
  clicks->color = {1, 0.9f, 0.5f, 1};

  Button* press = PlainButton(root, "Press me / 눌러요", {{0, 1}, {6, -120}, {150, 28}});
  // The count is shared by pointer because it has to outlive this function, and because a lambda
  // that is not mutable cannot change a plain captured int.
  auto count = std::make_shared<int>(0);
  Ref<Text> clicksRef(clicks);
  press->onClick.AddListener([count, clicksRef] {
    if (Text* t = clicksRef.get()) t->text = "Clicks: " + std::to_string(++*count);
  });
  Button* off = PlainButton(root, "Disabled", {{0, 1}, {162, -120}, {100, 28}});
  off->interactable = false;

  // Slider with its value.
  Image* track = Panel(root, "Slider", {{0, 1}, {10, -160}, {160, 10}}, "SliderTrack");
  auto* slider = track->gameObject()->AddComponent<Slider>();
  auto* fillArea = CreateUIObject("Fill Area", track->transform());
  RectOf(fillArea)->Stretch(1);
  auto* fill = CreateUIObject("Fill", fillArea->transform());
  RectOf(fill)->Stretch();
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->sprite = Widget("SliderFill");
  fillImg->type = Image::Type::Sliced;
  auto* handleArea = CreateUIObject("Handle Area", track->transform());
  RectOf(handleArea)->Stretch();
  auto* handle = CreateUIObject("Handle", handleArea->transform());
  RectOf(handle)->sizeDelta = {10, 14};
  handle->AddComponent<Image>()->sprite = Widget("SliderHandle");
  // The slider moves these two rectangles, so they are handed over before the value is set. The
  // maximum goes to 100 first so that 70 lies within the range.
  slider->fillRect = RectOf(fill);
  slider->handleRect = RectOf(handle);
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  Text* vol = PlainLabel(root, "Volume 70", {{0, 1}, {178, -154}, {120, 16}});
  Ref<Text> volRef(vol);
  // Added before SetValue, so the label can follow the first value as well. The Ref covers a label
  // destroyed before the slider.
  slider->onValueChanged.AddListener([volRef](float v) {
    if (Text* t = volRef.get()) t->text = "Volume " + std::to_string(static_cast<int>(v));
  });
  slider->SetValue(70);

  TextField(root, "이름 / Name", {{0, 1}, {6, -178}, {180, 22}});
  TextField(root, "Password", {{0, 1}, {6, -204}, {180, 22}})->contentType = InputField::ContentType::Password;

  // A bag: a scroll view over a grid of slots.
  Image* bag = Panel(root, "Bag", {{1, 1}, {-6, -6}, {172, 150}});
  PlainLabel(bag->transform(), "Bag / 가방", {{0, 1}, {10, -8}, {150, 16}});
  // Four columns of 34 with three gaps of 4 and padding of 3 on both sides need 154 of the view's
  // 156 units. The 22 slots make 6 rows, 230 units high in a view of 114, so the list has
  // something to scroll.
  widgets::ScrollListLayout slots;
  slots.cellSize = {34, 34};
  slots.spacing = {4, 4};
  slots.padding = {3, 3, 3, 3};
  slots.columns = 4;
  slots.background = {0, 0, 0, 0.25f};
  auto* list = widgets::CreateScrollList(bag->transform(), "View", {{0, 1}, {8, -28}, {156, 114}}, slots);
  for (int i = 0; i < 22; ++i) {
    auto* cell = list->AddCell("Slot");
    auto* img = cell->AddComponent<Image>();
    img->sprite = Widget("Slot");
    img->type = Image::Type::Sliced;
    auto* b = cell->AddComponent<Button>();
    Text* n = PlainLabel(cell->transform(), std::to_string(i + 1), {{0.5f, 0.5f}, {0, 0}, {34, 34}},
                         TextAnchor::MiddleCenter);
    n->color = {0.85f, 0.85f, 1, 1};
    b->onClick.AddListener([i] { Log::Info("Slot {} pressed", i + 1); });
  }
  // Comes after the loop, when the content has its cells.
  list->scroll->ScrollToTop();

  // The stick, bottom-left.
  auto* stickGo = CreateUIObject("Joystick", root);
  RectOf(stickGo)->Place({0, 0}, {12, 12}, {64, 64});
  auto* base = stickGo->AddComponent<Image>();
  base->sprite = Widget("JoystickBase");
  auto* knob = CreateUIObject("Knob", stickGo->transform());
  RectOf(knob)->sizeDelta = {32, 32};
  knob->AddComponent<Image>()->sprite = Widget("JoystickKnob");
  auto* stick = stickGo->AddComponent<Joystick>();
  stick->handle = RectOf(knob);
  PlainLabel(root, "Move: stick / 이동", {{0, 0}, {84, 14}, {200, 16}});

  // The walker is added last because it needs the stick, which is built with the HUD.
  auto* walker = hero->AddComponent<DevWalker>();
  walker->stick = stick;

  // Floating numbers over the slime now and then.
  Ref<GameObject> slimeRef(slime);
  // The timer belongs to the walker, while the Ref to the slime lets a tick pass without effect
  // once the slime is gone.
  walker->InvokeRepeating("Hit", 0.1, 0.6, [slimeRef] {
    if (GameObject* s = slimeRef.get()) {
      // A fixed sequence that looks random: 7 leads to (7 * 37 + 11) % 90 + 5 = 5, then 21, then
      // 73. The results stay between 5 and 94. Being static, n carries on when the scene is built
      // again.
      static int n = 7;
      n = (n * 37 + 11) % 90 + 5;
      FloatingNumber(s->transform()->position() + Vec3{0, 1.6f, 0}, std::to_string(n));
    }
  });
}

// Loads scene "Main" as soon as the start screen would offer its button,
// optionally at another map than the stored one, arriving by one of its gates.
class DevAutoStart : public Component {
 public:
  std::string map;  // a Maps StringId; empty: the stored map
  PlayerSpawnType arrival = PlayerSpawnType::Default;
  int level = 0;  // above 0: the hero's level in the save, with full health and mana

  void Update() override {
    StartScene* start = StartScene::instance();
    // The start button becoming active is the sign that the start screen is ready. started_ makes
    // the rest run once, even if the start screen stays up for some frames after the load is asked
    // for.
    if (started_ || !start || !start->gameStart || !start->gameStart->activeSelf()) return;
    started_ = true;
    DatabaseManager* db = DatabaseManager::instance();
    // Written before LoadMainScene, so that the main scene finds the new map and gate. An unknown
    // StringId leaves the stored map in place but still sets the arrival; an empty one skips both.
    if (db && !map.empty()) {
      if (const MapEntity* row = FindByStringId(db->Maps.Entities, map)) db->currentMap(row->Id);
      if (GameManager* gm = GameManager::instance()) gm->playerSpawnType = arrival;
    }
    if (db && level > 0) {
      // The level goes in before health and mana, whose maximum may depend on it.
      db->userData.Level = level;
      db->health(1 << 20);  // the set-up keeps the smaller of this and the maximum
      db->mana(1 << 20);
    }
    start->LoadMainScene();
  }

 private:
  bool started_ = false;
};

// The registry takes a builder without parameters, and default arguments are not part of a
// function's type, so BuildDevBoot needs this wrapper.
void BuildDevMainBoot() { BuildDevBoot(); }

void BuildDevMeadow() { BuildDevBoot("Meadow1", PlayerSpawnType::WestGate); }

// The Easy crypt, as the teleport panel enters it: the dungeon run starts with
// the build. A hero of level 30 at full health lasts until the Lich comes; a
// new game's gear does not.
void BuildDevCrypt() {
  // The arrival stays at its default. BuildDevBoot has no parameter for the level, so the
  // component it has just made is looked up and changed before its first Update reads the field.
  BuildDevBoot("CryptEasy");
  if (auto* boot = FindObjectOfType<DevAutoStart>()) boot->level = 30;
}

// Hits on a training dummy: sparks and numbers, a critical now and then with
// its zoom and shake, and a level-up banner.
class DevEffectsDriver : public Component {
 public:
  Ref<GameObject> dummy;
  void Start() override {
    // The repeating callbacks check this Ref, so a tick that comes after the driver is gone does
    // nothing.
    Ref<DevEffectsDriver> self(this);
    InvokeRepeating("Hit", 0.2, 0.45, [self] {
      if (auto* d = self.get()) d->Hit();
    });
    // level_ starts at 4 and is raised before use, so the first banner shows level 5, then one
    // more every 3 seconds.
    InvokeRepeating("LevelUp", 0.4, 3.0, [self] {
      if (auto* d = self.get()) VFXManager::Instance()->ShowLevelUpEffect(d->At(), ++d->level_);
    });
  }
  // Without a dummy the effects play at the origin.
  Vec3 At() const { return dummy ? dummy->transform()->position() : Vec3{}; }
  void Hit() {
    VFXManager* vfx = VFXManager::Instance();
    // Hits run in a cycle of four: the 1st is a miss, the 2nd a plain number, the 3rd a critical,
    // the 4th a plain number again. The spark is shown for each of them, the miss included.
    ++hits_;
    Vec3 at = At();
    vfx->ShowSwordHitEffect(at, {-1, 0.3f, 0});
    if (hits_ % 4 == 3) {
      vfx->ShowSwordHitEffect(at + Vec3{-0.6f, -0.2f, 0}, {-1, -0.4f, 0});
      vfx->ShowCriticalText(at + Vec3{0.3f, 0.3f, 0});
      vfx->ShowEnemyDamageText(87, at + Vec3{-0.9f, 0.7f, 0});
    } else if (hits_ % 4 == 1) {
      vfx->ShowMissText(at);
    } else {
      // The product is taken before the remainder: hit 2 gives 10 + 14 = 24, hit 4 gives 10 + 28 =
      // 38, hit 6 gives 10 + 42 % 30 = 22. The number stays between 10 and 39.
      vfx->ShowEnemyDamageText(10 + hits_ * 7 % 30, at);
    }
  }

 private:
  int hits_ = 0;
  int level_ = 4;
};

void BuildDevEffects() {
  World& w = World::Current();
  auto* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  GameObject* grid = w.CreateGameObject("Grid");
  // Without background data the grid stays empty and the effects still run.
  if (auto data = LoadBackgroundData("Field")) BuildBackground(*data, grid->transform());
  GameObject* hero = Instantiate(MainScene::kPlayerTemplate, Vec3{22, 15, 0});
  auto* dummy = SpriteObject("Dummy", Sprites::Find("Sprites/Body/Monster/Velkit/Goblin", "Idle_0"), {25, 15});
  if (auto* r = dummy->GetComponent<SpriteRenderer>()) r->flipX = false;
  // Halfway between the hero at x 22 and the dummy at x 25. The camera follows nobody, so the
  // stage keeps its framing.
  camObj->transform()->SetPosition(Vec3{23.5f, 15.5f, 0});
  (void)hero;
  (void)cam;
  Canvas* canvas = CreateCanvas("Canvas");
  PlainLabel(canvas->transform(), "Effects: hits, misses, criticals, level-up", {{0, 1}, {8, -8}, {400, 16}});
  widgets::CreateHolders(canvas->transform(), {"PopupHolder", "ToastHolder"});
  auto* driver = w.CreateGameObject("DevEffects")->AddComponent<DevEffectsDriver>();
  driver->dummy = dummy;
}

}  // namespace

void BuildDevBoot(const std::string& map, PlayerSpawnType arrival) {
  BuildStartScene();
  // The component is added to the start scene itself and gets its map and arrival here, before its
  // first Update. level keeps its default 0, which leaves the save's level, health and mana alone.
  auto* boot = World::Current().CreateGameObject("DevAutoStart")->AddComponent<DevAutoStart>();
  boot->map = map;
  boot->arrival = arrival;
}

// Hands over names and builder functions; a scene is built when it is loaded by its name.
void RegisterDevScenes(World& world) {
  world.RegisterScene(kDevMainBootScene, BuildDevMainBoot);
  world.RegisterScene("DevMeadow1", BuildDevMeadow);
  world.RegisterScene("DevEffects", BuildDevEffects);
  world.RegisterScene("DevCrypt", BuildDevCrypt);
  world.RegisterScene("Dev", BuildDevScene);
  RegisterDevPopupsScene(world);
  RegisterDevInventoryScenes(world);
  RegisterDevMagicScene(world);
}

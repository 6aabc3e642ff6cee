#include "soak_bot.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "items/item_manager.h"
#include "progression/dialog_ui.h"
#include "progression/teleport_ui.h"
#include "ui/popups/dead_popup.h"
#include "ui/popups/select_popup.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/enemy.h"
#include "world/actors/player.h"
#include "world/main_scene.h"
#include "world/map/gate.h"
#include "world/map/npc.h"
#include "world/map/tresure_box.h"

using namespace engine;

namespace {

// How long the bot stays on a field map, and how often it goes to the crypt.
constexpr double kFieldLeg = 45;
constexpr int kCryptEvery = 3;  // town visits
// The crypt's run lasts its time limit at most; then the hero is sent home.
constexpr double kCryptLongest = 330;
constexpr double kStep = 0.25;
constexpr double kLongestRest = 60;

// The side menu's buttons, each a panel (the restart is left alone: it leaves
// the game for another screen).
constexpr std::array<const char*, 9> kMenu = {"MenuInventory", "MenuMagic",       "MenuQuest",
                                              "MenuShop",      "MenuShapeChange", "MenuFriend",
                                              "MenuPet",       "MenuPost",        "MenuSettings"};
constexpr std::array<int, 4> kWalkKeys = {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN};

bool Press(Button* b) {
  if (!b || !b->interactable || !IsAlive(b) || !b->gameObject()->activeInHierarchy()) return false;
  b->onClick.Invoke();
  return true;
}

bool PressNamed(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go && Press(go->GetComponent<Button>());
}

void Key(int scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  World::Current().DispatchEvent(e);
}

int BuiltMap() {
  // A dialog pauses play but the map stands: the bot closes it as it plays.
  MainScene* scene = MainScene::instance();
  if (!scene || !scene->playerObject || World::Current().sceneLoadPending()) return -1;
  return scene->buildMapId();
}

const MapEntity* MapRow(int id) {
  DatabaseManager* db = DatabaseManager::instance();
  return db && id >= 0 ? FindById(db->Maps.Entities, id) : nullptr;
}

int ItemId(DatabaseManager& db, const char* stringId) {
  const ItemEntity* row = FindByStringId(db.Items.Entities, stringId);
  return row ? row->Id : -1;
}

// The hero's share of its health, 1 without a hero.
float HealthShare() {
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  return hero && hero->startHealth > 0 ? static_cast<float>(hero->health()) / static_cast<float>(hero->startHealth)
                                       : 1.f;
}

// A tap on a quick slot raises the slot's click, as the pointer does.
bool TapSlot(QuickSlotUI& bar, int index) {
  if (index < 0 || index >= static_cast<int>(bar.slots().size())) return false;
  QuickSlotItem* slot = bar.slots()[static_cast<size_t>(index)].get();
  if (!IsAlive(slot)) return false;
  slot->OnButtonClick.Invoke(slot->buttonIndex);
  return true;
}

// The nearest live T that `wanted` accepts, and its distance in `best`.
template <class T, class Wanted>
const T* Nearest(Vec3 here, Wanted wanted, float& best) {
  const T* nearest = nullptr;
  for (const T* t : FindObjectsOfType<T>()) {
    if (!IsAlive(t) || !wanted(*t)) continue;
    const float d = Vec3::Distance(here, t->transform()->position());
    if (!nearest || d < best) {
      nearest = t;
      best = d;
    }
  }
  return nearest;
}

template <class T>
T* Up() {
  for (T* t : FindObjectsOfType<T>())
    if (IsAlive(t) && !t->closing()) return t;
  return nullptr;
}

}  // namespace

void SoakBot::Awake() { DontDestroyOnLoad(gameObject()); }

void SoakBot::Start() { StartCoroutine(Play()); }

void SoakBot::Update() {
  if (Time::time() >= nextScan_) {
    nextScan_ = Time::time() + 0.5;
    WatchEnemies();
  }
  if (heldKey_ && Time::time() >= releaseAt_) ReleaseKeys();
  if (Time::time() >= nextReport_) {
    // A line in the game's log now and then, to follow a long run.
    nextReport_ = Time::time() + 30;
    MainScene* scene = MainScene::instance();
    Player* hero = scene ? scene->player.get() : nullptr;
    Log::Info("Soak: {:.0f} s on map {}, hero {} hp, {} monsters, {} kills, {} deaths", Time::time(),
              scene ? scene->buildMapId() : -1, hero ? hero->health() : -1, FindObjectsOfType<Enemy>().size(),
              figures_.kills, figures_.deaths);
  }
}

// Each monster is counted once per death, pooled ones included: the listener
// stays on the monster and ends with the bot.
void SoakBot::WatchEnemies() {
  std::erase_if(watched_, [](const Ref<Enemy>& e) { return !e.get(); });
  for (Enemy* e : FindObjectsOfType<Enemy>()) {
    if (std::any_of(watched_.begin(), watched_.end(), [e](const Ref<Enemy>& w) { return w.get() == e; })) continue;
    watched_.emplace_back(e);
    e->OnDeath.Connect(this, [this] { ++figures_.kills; });
  }
}

// What the bot needs to reach every part it plays: the meadows, the forest and
// the crypt unlocked, the crypt's level, keys and stones for the portal, and
// potions on the first two quick slots, few enough that the bag's weight
// leaves the hero its blow. Everything else it earns by playing.
void SoakBot::Prepare() {
  DatabaseManager* db = DatabaseManager::instance();
  MainScene* scene = MainScene::instance();
  if (!db || !scene) return;
  for (const char* map : {"Meadow1", "Meadow2", "Forest1", "CryptEasy"})
    if (const MapEntity* row = FindByStringId(db->Maps.Entities, map)) scene->MapUnlock(row->Id);
  db->userData.Level = std::max(db->userData.Level, 12);
  if (!db->CommitUserData(SaveMode::Now)) Log::Warning("Soak: the level was not saved");
  for (auto [item, number] : {std::pair{TeleportUI::kKeyItem, 20}, std::pair{TeleportUI::kStoneItem, 20},
                              std::pair{"SmallRedPotion", 30}, std::pair{"SmallManaPotion", 10}})
    if (int id = ItemId(*db, item); id >= 0)
      ItemManager::Instance()->AddItem(id, number, 0, -1, 0, -1, 0, ItemInvenType::Inventory, false);
  auto& slots = db->localData.quickslotData;
  const std::array<int, 2> potions = {ItemId(*db, "SmallRedPotion"), ItemId(*db, "SmallManaPotion")};
  for (size_t i = 0; i < potions.size() && i < slots.size(); ++i)
    slots[i] = QuickslotData{static_cast<int>(QuickSlotType::Item), potions[i], false};
  if (!db->SaveLocalData()) Log::Warning("Soak: the quick slots were not saved");
  if (QuickSlotUI* bar = scene->quickSlot.get()) bar->UpdateUI();
}

void SoakBot::Walk(int scancode) {
  ReleaseKeys();
  Key(scancode, true);
  heldKey_ = scancode;
  releaseAt_ = Time::time() + Random::Range(0.3f, 1.2f);
}

void SoakBot::ReleaseKeys() {
  if (heldKey_) Key(heldKey_, false);
  heldKey_ = 0;
}

// The next panel of the side menu, or in the town a townsperson's facility.
void SoakBot::OpenAPanel() {
  const int menuCount = static_cast<int>(kMenu.size());
  const int npcCount = EnumCount<NPCType>();
  MainScene* scene = MainScene::instance();
  const bool town = scene && scene->inTown;
  const int turn = nextPanel_++ % (menuCount + npcCount);
  if (turn < menuCount) {
    if (!PressNamed(kMenu[static_cast<size_t>(turn)])) {
      PressNamed("MenuExpand");
      if (!PressNamed(kMenu[static_cast<size_t>(turn)])) return;
    }
    ++figures_.panelButtons;
    return;
  }
  if (!town) return;
  const auto type = static_cast<NPCType>(turn - menuCount);
  for (NPC* n : FindObjectsOfType<NPC>())
    if (n->currentNPC == type && Press(n->NPCButton.get())) {
      ++figures_.panelButtons;
      return;
    }
}

// Every window closes the way its player closes it; the death window wakes
// the hero in the town.
void SoakBot::CloseWindows() {
  for (PopupWindow* w : FindObjectsOfType<PopupWindow>()) {
    if (!IsAlive(w) || w->closing()) continue;
    if (auto* dead = dynamic_cast<DeadPopup*>(w)) {
      ++figures_.deaths;
      dead->ClosePopup();
      continue;
    }
    ++figures_.windowsClosed;
    if (auto* dialog = dynamic_cast<DialogUI*>(w))
      dialog->ClickClose();
    else if (auto* question = dynamic_cast<SelectPopup*>(w))
      question->OnNo();
    else
      w->Close();
  }
}

bool SoakBot::TapAGate() {
  std::vector<Gate*> open;
  for (Gate* g : FindObjectsOfType<Gate>())
    if (Button* b = g->gateButton.get(); b && b->interactable && b->gameObject()->activeInHierarchy())
      open.push_back(g);
  if (open.empty()) return false;
  Gate* gate = open[static_cast<size_t>(Random::Range(0, static_cast<int>(open.size())))];
  return Press(gate->gateButton.get());
}

// One step of play on the map: walk a while (at random, towards a monster or
// a chest) or let the hero hunt, tap a potion, open a panel (closed at the
// next step), press the action button.
void SoakBot::TakeAStep() {
  CloseWindows();
  MainScene* scene = MainScene::instance();
  Player* hero = scene ? scene->player.get() : nullptr;
  QuickSlotUI* bar = scene ? scene->quickSlot.get() : nullptr;
  // A hurt hero drinks from the first slot, as a player would.
  if (hero && bar && hero->health() * 2 < hero->startHealth && Time::time() >= nextDrink_) {
    nextDrink_ = Time::time() + 3;  // the potion's cooldown
    figures_.quickSlotTaps += TapSlot(*bar, 0);
  }
  const int roll = Random::Range(0, 20);
  if (roll < 1) {
    Walk(kWalkKeys[static_cast<size_t>(Random::Range(0, static_cast<int>(kWalkKeys.size())))]);
  } else if (roll < 5 && hero) {
    WalkTowardsAMonster(*hero);
  } else if (roll == 8 && bar) {
    figures_.quickSlotTaps += TapSlot(*bar, Random::Range(0, 2));
  } else if (roll == 9) {
    OpenAPanel();
  } else if (roll == 10 && hero) {
    WalkTowardsAChest(*hero);
  }
  // At a chest or a townsperson the action button shows: open, talk.
  if (roll % 4 == 0 && PressNamed("ActionButton")) ++figures_.actionPresses;
}

// Towards the nearest closed chest.
void SoakBot::WalkTowardsAChest(const Player& hero) {
  const Vec3 here = hero.transform()->position();
  float best = 0;
  if (const TresureBox* c = Nearest<TresureBox>(
          here, [](const TresureBox& t) { return !t.opened(); }, best);
      c && best > 0.5f)
    WalkTowards(c->transform()->position() - here);
}

// Towards the nearest monster; the hero takes over once it is in its hunting
// range, where a held key would only stop its blow.
void SoakBot::WalkTowardsAMonster(const Player& hero) {
  const Vec3 here = hero.transform()->position();
  float best = 0;
  if (const Enemy* e = Nearest<Enemy>(
          here, [](const Enemy& m) { return !m.dead(); }, best);
      e && best >= hero.trackingRange)
    WalkTowards(e->transform()->position() - here);
}

// Along the farther axis, as a player on the arrow keys would.
void SoakBot::WalkTowards(Vec3 to) {
  if (std::abs(to.x) > std::abs(to.y))
    Walk(to.x > 0 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_LEFT);
  else
    Walk(to.y > 0 ? SDL_SCANCODE_UP : SDL_SCANCODE_DOWN);
}

Routine SoakBot::PlayHere(double seconds, bool rest) {
  const int map = BuiltMap();
  // In the town a player waits for the hero to heal before going out again.
  for (double t = 0; (t < seconds || (rest && t < kLongestRest && HealthShare() < 0.5f)) && BuiltMap() == map;
       t += kStep) {
    TakeAStep();
    co_await WaitForSeconds(kStep);
  }
  ReleaseKeys();
  CloseWindows();
}

// Through the portal's panel: the dungeon tab, the crypt, its Easy
// difficulty, the move (paid with a key).
Routine SoakBot::TravelToCrypt() {
  CloseWindows();
  co_await NextFrame{};
  DatabaseManager* db = DatabaseManager::instance();
  const MapEntity* crypt = db ? FindByStringId(db->Maps.Entities, "CryptEasy") : nullptr;
  if (!crypt) co_return;
  for (NPC* n : FindObjectsOfType<NPC>())
    if (n->currentNPC == NPCType::Portal && Press(n->NPCButton.get())) break;
  co_await NextFrame{};
  co_await NextFrame{};
  TeleportUI* portal = Up<TeleportUI>();
  if (!portal) co_return;
  portal->ClickTab(static_cast<int>(TeleportTabType::Dungeon));
  for (size_t a = 0; a < portal->currentTabAreaList.size() && a < portal->areaRows().size(); ++a)
    if (portal->currentTabAreaList[a] == crypt->Area) Press(portal->areaRows()[a]->button.get());
  for (size_t i = 0; i < portal->currentAreaStageList.size() && i < portal->dungeonSlots().size(); ++i)
    if (portal->currentAreaStageList[i].Id == crypt->Id) Press(portal->dungeonSlots()[i]->button.get());
  Press(portal->moveButton.get());
  co_await NextFrame{};
  if (SelectPopup* question = Up<SelectPopup>()) question->OnYes();
}

Routine SoakBot::Play() {
  auto playing = [] { return BuiltMap() >= 0; };
  co_await WaitUntil(playing);
  Prepare();
  int townVisits = 0;
  int last = -1;
  while (true) {
    const int map = BuiltMap();
    if (map < 0) {
      co_await WaitUntil(playing);
      continue;
    }
    if (last >= 0 && map != last) ++figures_.mapChanges;
    last = map;
    figures_.mapsVisited.insert(map);
    const MapEntity* row = MapRow(map);
    const bool dungeon = row && row->Type == "Dungeon";
    const bool town = row && row->Type == "Town";
    if (dungeon) ++figures_.cryptRuns;
    co_await PlayHere(dungeon ? kCryptLongest : town ? 6 : kFieldLeg, town);
    if (BuiltMap() == map) {
      if (town && ++townVisits % kCryptEvery == 0) co_await TravelToCrypt();
      if (BuiltMap() == map && !dungeon && !TapAGate()) Log::Warning("Soak: no gate to leave map {} by", map);
    }
    // The travel starts within a few frames; a map that stays is played on.
    for (int waited = 0; waited < 10 && BuiltMap() == map; ++waited) co_await NextFrame{};
    co_await WaitUntil(playing);
  }
}

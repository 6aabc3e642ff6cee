#pragma once
#include <string>
#include <vector>

#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

// Classes of other parts of the world that the scene refers to.
class Player;
class Allince;
class LivingEntity;
class QuickSlotUI;
class TresureBox;
class NPC;
class QuestNavigationUI;
class Background;
class Gate;

// The calls of the map build into other subsystems, in the order the build
// makes them. The scene tells its listeners about each one as it is made,
// whether or not the callee is there to take it.
QM_ENUM(MapBuildHook, PlayerSetup, InitialSpawn, InitQuest, TownBuff, HeavyBuff, WeaponBreakBuff, MapStartTrigger,
        CheckMoveMapQuest, DungeonPlayRoutine);

// The controller of scene "Main": every map change stores the new map and
// reloads the scene, and this component builds the map again from nothing
// (background and gates, the hero, monsters, HUD, buffs, music, triggers).
// It also holds what the other subsystems read of the running map.
class MainScene : public engine::Component {
 public:
  static constexpr const char* kBackgroundFolder = "Prefabs/Background/";
  static constexpr const char* kPlayerTemplate = "Prefabs/Player";
  // Where the hero arrives on a map when no gate is named (a teleport, a load):
  // every background keeps this point inside its enemy boundary.
  static constexpr engine::Vec3 kScenePlayerPos{24, 15, 0};

  static engine::Ref<MainScene> m_instance;
  // The cached instance, else the first in the loaded scenes; never makes one.
  static MainScene* instance();

  engine::Ref<engine::Camera> followCam;
  std::string playerPrefab = kPlayerTemplate;
  engine::Ref<Player> player;
  engine::Ref<Allince> allince;
  std::vector<engine::Ref<LivingEntity>> playerParty;
  engine::Ref<engine::GameObject> grid;
  engine::Vec3 playerPos = kScenePlayerPos;
  engine::Ref<QuickSlotUI> quickSlot;
  ActionButtonType actionButtonType = ActionButtonType::None;
  bool inTown = false;
  engine::Ref<engine::Collider2D> boundary;
  engine::Ref<Background> background;
  engine::Ref<engine::GameObject> sendMail;
  engine::Ref<engine::GameObject> loading;
  std::vector<std::string> nearbyNPC;
  std::vector<engine::Ref<TresureBox>> nearbyTresureBoxes;
  engine::Ref<Gate> nearbyGate;
  bool dungeonClear = false;

  // The hero's object of this build (the template's root), whatever it carries.
  engine::Ref<engine::GameObject> playerObject;
  // Emitted as the build makes each call into another subsystem, with the map id of the build.
  engine::Signal<MapBuildHook, int> buildHookCalled;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Stores mapId as the current map; with move, writes any deferred main-save
  // change and loads scene "Main".
  void ChangeCurrentMap(int mapId, bool move);
  // To the first Maps row whose Area is "Town", with move.
  void GoHome();
  // Appends and saves a MapData for mapId unless the map is unlocked already.
  void MapUnlock(int mapId);
  // A point `range` from the centre, each axis mirrored back inside boundary.
  engine::Vec3 GetRandomPosWithBoundary(engine::Vec3 centerPos, float range);

  // Steps of the build.
  void LoadBackground(int mapId);
  void LoadPlayerObject();
  void SpawnMonster();
  void PlayBgm();
  void CheckAdmin();

  // Environment buffs, the companion and the action button.
  void TownBuff();
  void HeavyBuff();
  void WeaponBreakBuff();
  void SummonFriend(int friendId);
  void CancelSummonFriend(Allince* allinceFriend);
  void ClickActionButton();

  // The dungeon run.
  engine::Routine DungeonPlayRoutine(std::string dungeonName);
  void GetDungeonReward(const std::string& dungeonName, DungeonDifficulty dungeonDifficulty);
  void QuestDungeonClear();

  // The hero's collider, as the gates and townspeople tell it: tagged
  // "Player", on an object with the Player component.
  static bool IsHeroCollider(const engine::Collider2D* other);

  // The map id this build reads once, at its third step (-1 before).
  int buildMapId() const { return buildMapId_; }

 private:
  engine::Routine BuildSequence();
  void Hook(MapBuildHook hook);
  int buildMapId_ = -1;
};

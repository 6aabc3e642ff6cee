#pragma once
#include "data/date_value.h"
#include "data/enums.h"
#include "engine/game_object.h"
#include "engine/render/sprite.h"

// The play state that outlives every scene load: the pause gate, the values a
// map change hands to the next build of the main scene, the purse and the
// shape-change and companion collections. Owns no save data: every change goes
// into the data manager's main save and is written at once.
class GameManager : public engine::Component {
 public:
  static engine::Ref<GameManager> m_instance;
  // The cached instance, else the first one in the loaded scenes; never makes one.
  static GameManager* instance();

  bool isGameActive = false;
  PlayerSpawnType playerSpawnType = PlayerSpawnType::Default;
  DungeonDifficulty dungeonDifficulty = DungeonDifficulty::Easy;

  void Awake() override;
  void Start() override;

  void AddGold(int value);
  void SubtractGold(int value);
  void AddGem(int value);
  void SubtractGem(int value);

  void GetShapeChange(int shapeId);
  void GetFriend(int friendId);
  // The item Id of the book received, or -1 with nothing changed.
  int FusionShape(int shapeId);
  int FusionFriend(int friendId);
  // -1 when no row has that tier.
  int GetRandomShapeChangeId(Tier tier);
  int GetRandomFriendId(Tier tier);

  // Null when the sprite (or the row naming it) is missing.
  engine::SpritePtr GetCurrencyIcon(CurrencyType type);
  engine::SpritePtr GetShapeImage(int newShapeId);
  engine::SpritePtr GetFriendImage(int newFriendId);

  // Whole seconds from lastDateTime to the game clock, the fraction dropped;
  // negative when lastDateTime lies ahead; held to the int range.
  int TimeAfterSecond(DateTime lastDateTime);
  bool CheckConnectNetwork();

 private:
  bool duplicate_ = false;
};

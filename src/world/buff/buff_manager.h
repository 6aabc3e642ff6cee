#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"

// Creates buffs on the HUD's buff bar (the component sits on the bar) and
// applies the rules between kinds: one buff per kind, gear haste and gear
// berserk over their cast forms.
class BuffManager : public engine::Component {
 public:
  static constexpr const char* kBuffIconTemplate = "Prefabs/UI/BuffIcon";

  // The bar of the running scene, set when it is created; callers read it directly.
  static engine::Ref<BuffManager> instance;

  // The template of one icon; it carries a BaseBuff.
  std::string buffPrefabs = kBuffIconTemplate;

  void Awake() override;
  void OnDestroy() override;

  // A new buff of `type` (the MagicBuffs StringId) for `duration` seconds
  // (negative: permanent). A refused buff leaves no trace.
  void CreateBuff(int id, const std::string& type, float duration, engine::SpritePtr icon);
};

// A buff's remaining time as the device save holds it: whole seconds, rounded
// down (a permanent buff keeps its negative value), held to the int range.
int WholeSeconds(float seconds);

#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One buff icon of the HUD's buff bar, and the buff it stands for: it counts
// the buff down, keeps the remaining seconds in the device save and ends it.
class BaseBuff : public engine::Component {
 public:
  int id = 0;          // Id of the MagicBuffs row
  std::string type;    // StringId of that row: the buff's kind
  bool isPercentage = false;
  float value = 0;
  float duration = 0;  // as created; negative = permanent
  float currentTime = 0;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> timeText;
  engine::SpritePtr redBackground;
  engine::SpritePtr blueBackground;
  engine::Ref<engine::Button> button;

  void Awake() override;

  // Fills a new icon and starts the buff.
  void Init(int _id, std::string _type, float _duration, engine::SpritePtr _icon);
  // blueBackground or redBackground by the row's Background, else null.
  engine::SpritePtr GetBuffBackground(const std::string& buffName) const;
  // Joins the active buffs, applies the kind, starts the countdown.
  void Execute();
  // Ends the buff at once; a second call does nothing.
  void DeActivation();
  // The icon's button: the buff list window.
  void ClickBuff();

  bool ended() const { return ended_; }

 private:
  engine::Routine Activation();
  engine::WaitForSeconds seconds{0.1};
  bool ended_ = false;
};

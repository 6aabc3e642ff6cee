#pragma once
#include <string>

#include "engine/game_object.h"

namespace engine {
class Text;
}

// One line of the acquisition log. Its label is bound to "Log_Get_Item",
// "Log_Get_Gold" or "Log_Get_Gem" with itemName and value as the named
// arguments, so it follows a language switch. It removes itself 5 s of game
// time after it first runs.
class LogListItem : public engine::Component {
 public:
  static constexpr double kLifetime = 5;

  std::string itemName;
  int value = 0;
  engine::Ref<engine::Text> logText;

  void Start() override;

  void InitItemLogListItem(int newItemId, int newItemNumber);
  void InitGoldLogListItem(int newValue);
  void InitGemLogListItem(int newValue);

 private:
  void Show(const char* key);
};

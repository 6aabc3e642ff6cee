#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/signal.h"

// A yes/no question. The buttons only run the listeners: whoever adds them
// decides what happens and removes the popup.
class SelectPopup : public engine::Component {
 public:
  using SelectCallBack = std::function<void()>;

  engine::Ref<engine::Text> contentText;  // carries the localized text binding
  engine::Ref<engine::Button> button;     // kept by the template
  engine::Signal<> yesCallBack;          // listeners run in the order added
  engine::Signal<> noCallBack;

  void InitSelectPopup(const std::string& content);
  void SetYesCallback(SelectCallBack callback);
  void SetNoCallback(SelectCallBack callback);
  void OnYes();
  void OnNo();

 private:
  void Answer(engine::Signal<>& event);
};

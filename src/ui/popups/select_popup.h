#pragma once
#include <functional>
#include <string>

#include "engine/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/popup_window.h"

// A yes/no question. Each button clicks, runs its listeners and closes the
// question; whoever adds the listeners decides what an answer does.
class SelectPopup : public PopupWindow {
 public:
  using SelectCallBack = std::function<void()>;

  engine::Ref<engine::Text> contentText;  // carries the localized text binding
  engine::Ref<engine::Button> button;     // kept by the template
  engine::Signal<> yesCallBack;           // listeners run in the order added
  engine::Signal<> noCallBack;

  void InitSelectPopup(const std::string& content);
  void SetYesCallback(SelectCallBack callback);
  void SetNoCallback(SelectCallBack callback);
  void OnYes() { Answer(yesCallBack); }
  void OnNo() { Answer(noCallBack); }
};

#pragma once
#include "ui/popup_window.h"

// Two panels that hold nothing yet beyond their title and a close button.
class PetUI : public PopupWindow {
 public:
  // Removes the panel without a sound.
  void ClickClose();
};

class QuestUI : public PopupWindow {
 public:
  // Plays the click, then removes the panel.
  void ClickClose();
};

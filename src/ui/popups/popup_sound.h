#pragma once
#include <functional>

// The click sound of the windows' buttons (AudioManager's SFX Select). The
// audio manager installs its player here; until one is installed the windows
// stay silent rather than fail.
struct PopupSound {
  static std::function<void()> select;
  static void PlaySelect() {
    if (select) select();
  }
};

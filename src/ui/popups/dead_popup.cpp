#include "ui/popups/dead_popup.h"

#include "engine/world.h"
#include "ui/popups/popup_sound.h"

void DeadPopup::ClosePopup() {
  if (gameObject()->world()->sceneLoadPending()) return;  // a second tap before the reload
  PopupSound::PlaySelect();
  engine::SceneManager::LoadScene(kMainScene);
}

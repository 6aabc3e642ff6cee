/*
 * Reloads the main scene on the first tap; BeginClosing refuses repeats.
 */
#include "ui/popups/dead_popup.h"

#include "engine/world.h"

void DeadPopup::ClosePopup() {
  if (BeginClosing(Sound::Click)) engine::SceneManager::LoadScene(kMainScene);
}

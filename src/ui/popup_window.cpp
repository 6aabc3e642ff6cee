/*
 * Lets one caller at a time through BeginClosing; that caller then destroys the window or, in
 * Answer, may release the latch again.
 */
#include "ui/popup_window.h"

#include "engine/world.h"
#include "ui/audio_manager.h"

bool PopupWindow::closing() const {
  if (closing_ || !engine::IsAlive(this)) return true;
  // A scene load removes the window with everything else at the end of the frame.
  const engine::World* world = gameObject()->world();
  return world->sceneLoadPending() && gameObject()->sceneId() != world->persistentSceneId();
}

bool PopupWindow::BeginClosing(Sound sound) {
  if (closing()) return false;
  closing_ = true;
  if (sound == Sound::Click) AudioManager::Play(SFX::Select);
  return true;
}

void PopupWindow::Close() {
  if (BeginClosing(Sound::Click)) engine::Destroy(gameObject());
}

void PopupWindow::CloseSilently() {
  if (BeginClosing(Sound::Silent)) engine::Destroy(gameObject());
}

// closing_ stays set while the listeners run, so a Close() from inside one is refused; with
// StayOpen the window then remains up.
void PopupWindow::Answer(engine::Signal<>& listeners, Sound sound, AfterAnswer after) {
  if (!BeginClosing(sound)) return;
  listeners.Invoke();
  if (after == AfterAnswer::StayOpen) {
    closing_ = false;
    return;
  }
  engine::Destroy(gameObject());
}

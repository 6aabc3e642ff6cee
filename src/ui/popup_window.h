#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/signal.h"
#include "engine/ui/button.h"

// The base of every window the popup manager opens; it owns closing.
// - A window that is closing (closed or answered this frame, removed, or in a
//   scene that is being replaced) takes no more taps: two taps in one frame
//   close it once, click once and answer once.
// - Close() clicks with the interface sound and removes the window;
//   CloseSilently() removes it without a sound.
// - Answer() clicks, runs the answer's listeners in the order added and then
//   closes the window, unless it is told to stay open.
// A new window derives from this, binds its template's buttons with Bind and
// is registered once with PopupRegistry (popup_manager.h).
class PopupWindow : public engine::Component {
 public:
  enum class Sound { Click, Silent };
  enum class AfterAnswer { Close, StayOpen };

  // Set by an opener that allows one copy at a time; a second opening with the
  // same key is refused while this window is up.
  std::string openKey;

  bool closing() const;
  void Close();
  void CloseSilently();
  void Answer(engine::Signal<>& listeners, Sound sound = Sound::Click, AfterAnswer after = AfterAnswer::Close);

  // Makes a button of the template call one of the window's handlers; the
  // binding ends with the window.
  template <class W>
  static void Bind(engine::Button* button, W* window, void (W::*handler)()) {
    button->onClick.Connect(window, [window, handler] { (window->*handler)(); });
  }

 protected:
  // For a window that ends another way (the death popup reloads the scene):
  // false when it is closing already, else plays `sound` and marks it closing.
  bool BeginClosing(Sound sound);

 private:
  bool closing_ = false;
};

#include "ui/popups/select_popup.h"

#include "ui/popups/popup_sound.h"
#include "ui/widgets/window_frame.h"

void SelectPopup::InitSelectPopup(const std::string& content) { widgets::SetLabelKey(contentText.get(), content); }

void SelectPopup::SetYesCallback(SelectCallBack callback) {
  if (callback) yesCallBack.AddListener(std::move(callback));
}

void SelectPopup::SetNoCallback(SelectCallBack callback) {
  if (callback) noCallBack.AddListener(std::move(callback));
}

void SelectPopup::OnYes() { Answer(yesCallBack); }
void SelectPopup::OnNo() { Answer(noCallBack); }

void SelectPopup::Answer(engine::Signal<>& event) {
  // Once a listener has closed the question, a second tap queued in the same
  // frame must not answer it again.
  if (gameObject()->destroyPending()) return;
  PopupSound::PlaySelect();
  event.Invoke();
}

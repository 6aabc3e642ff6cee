/*
 * Points the question's label at a text key and adds listeners to the two answer signals, skipping
 * empty callbacks because calling an empty std::function throws.
 */
#include "ui/popups/select_popup.h"

#include "ui/widgets/window_frame.h"

void SelectPopup::InitSelectPopup(const std::string& content) { widgets::SetLabelKey(contentText.get(), content); }

void SelectPopup::SetYesCallback(SelectCallBack callback) {
  if (callback) yesCallBack.AddListener(std::move(callback));
}

void SelectPopup::SetNoCallback(SelectCallBack callback) {
  if (callback) noCallBack.AddListener(std::move(callback));
}

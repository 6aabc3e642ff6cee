#pragma once
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

// A one-line text entry. Pressing it selects it and starts SDL text input (with
// the input method's composition shown at the caret); Return, a press elsewhere
// or deactivation ends the edit. In password mode the label shows one mark per
// character and the composition is not shown.
class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler,
                   public UiDrawable {
 public:
  enum class ContentType { Standard, Password, IntegerNumber, Alphanumeric };
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // code points; 0 = none
  char32_t asteriskChar = U'*';
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;  // shown while empty
  Color caretColor{0.1f, 0.1f, 0.1f, 1};
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t) { Set(t, true); }
  void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
  const std::string& compositionString() const { return composition_; }
  bool isFocused() const { return focused_; }
  // What the label shows (marks in password mode, the composition appended).
  std::string DisplayText() const;

  void ActivateInputField();
  void DeactivateInputField();

  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const char* utf8) override;
  void OnTextEditing(const char* utf8, int cursor) override;
  void OnKeyDown(const SDL_Keysym& key) override;
  void OnBeforeLayout() override;
  void DrawUi(UiPainter& p) override;
  void OnDisable() override;

 private:
  void Set(std::string t, bool notify);
  std::string Filter(const std::string& in) const;
  void Insert(const std::string& utf8);
  std::string text_;
  std::string composition_;
  bool focused_ = false;
  double focusTime_ = 0;
};

}  // namespace engine

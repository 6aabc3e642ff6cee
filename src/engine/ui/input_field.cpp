/*
 * Edits one line of UTF-8 text while the field is focused, adding and deleting only at its end.
 * Typed and pasted text passes through Filter, and changes to text_ go through Set, which applies
 * the limit and raises onValueChanged. Selection drives focus through OnSelect and OnDeselect. The
 * composition is kept apart from text_ until OnTextInput delivers the finished text.
 */
#include "engine/ui/input_field.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/screen.h"
#include "engine/text/utf8.h"
#include "engine/world.h"

namespace engine {
namespace {

// Without SDL video the field still edits text; just the text input and clipboard calls are
// skipped.
bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string InputField::Filter(const std::string& in) const {
  std::string out;
  size_t count = utf8::Length(text_);
  for (size_t i = 0; i < in.size();) {
    char32_t cp = utf8::Next(in, i);
    if (cp < 0x20 || cp == 0x7F) continue;  // no control characters in a one-line field
    bool ok = true;
    switch (contentType) {
      case ContentType::IntegerNumber:
        // A minus passes only as the first character of an empty field, so "5-3" comes out as
        // "53".
        ok = (cp >= '0' && cp <= '9') || (cp == '-' && text_.empty() && out.empty());
        break;
      case ContentType::Alphanumeric:
        ok = (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        break;
      default:
        break;
    }
    if (!ok) continue;
    // Rejected characters don't use up the limit: with 3 of 5 code points taken, the next two
    // accepted ones still fit.
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    utf8::Append(out, cp);
    ++count;
  }
  return out;
}

void InputField::Set(std::string t, bool notify) {
  if (characterLimit > 0 && utf8::Length(t) > static_cast<size_t>(characterLimit))
    t = utf8::Prefix(t, characterLimit);
  // Setting the same text again raises nothing, so a listener that writes the value back doesn't
  // loop.
  if (t == text_) return;
  text_ = std::move(t);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Insert(const std::string& s) {
  std::string add = Filter(s);
  if (add.empty()) return;
  Set(text_ + add, true);
}

std::string InputField::DisplayText() const {
  if (contentType == ContentType::Password) {
    std::string out;
    for (size_t n = utf8::Length(text_); n > 0; --n) utf8::Append(out, asteriskChar);
    return out;
  }
  return text_ + composition_;
}

void InputField::ActivateInputField() {
  if (focused_ || !interactable) return;
  focused_ = true;
  composition_.clear();
  focusTime_ = World::Current().realtimeSinceStartup();
  if (VideoUp()) {
    Rect r = RectOf(this)->canvasRect();
    // The top-left and bottom-right corners are converted, because canvas y runs up while window y
    // runs down.
    Vec2 a = Screen::ToWindow({r.x, r.y + r.height}), b = Screen::ToWindow({r.x + r.width, r.y});
    SDL_Rect ime{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
    SDL_SetTextInputRect(&ime);
    SDL_StartTextInput();
  }
}

void InputField::DeactivateInputField() {
  // OnDisable can lead here twice, through the deselection and directly; this check lets onEndEdit
  // fire once per edit.
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  if (VideoUp()) SDL_StopTextInput();
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  if (auto* ui = gameObject()->world()->FindSystem<UISystem>(); ui && ui->selected() == gameObject())
    ui->SetSelected(nullptr);
  // Still needed after the deselection, as the field can be focused without being the selected
  // object.
  DeactivateInputField();
}

void InputField::OnTextInput(const char* s) {
  if (!focused_) return;
  composition_.clear();
  Insert(s);
}

void InputField::OnTextEditing(const char* s, int) {
  if (!focused_) return;
  composition_ = s ? s : "";
}

void InputField::OnKeyDown(const SDL_Keysym& key) {
  if (!focused_) return;
  // While the input method composes, keys belong to it.
  if (!composition_.empty()) return;
  switch (key.sym) {
    case SDLK_BACKSPACE: {
      std::string t = text_;
      if (utf8::PopBack(t)) Set(t, true);
      break;
    }
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_ESCAPE:
      if (auto* ui = gameObject()->world()->FindSystem<UISystem>(); ui && ui->selected() == gameObject())
        ui->SetSelected(nullptr);  // deselecting ends the edit
      else
        DeactivateInputField();
      break;
    case SDLK_v:
      if ((key.mod & KMOD_CTRL) && VideoUp() && SDL_HasClipboardText()) {
        char* clip = SDL_GetClipboardText();
        if (clip) {
          Insert(clip);
          SDL_free(clip);
        }
      }
      break;
    default:
      break;
  }
}

void InputField::OnBeforeLayout() {
  Selectable::OnBeforeLayout();
  std::string shown = DisplayText();
  if (Text* t = textComponent.get())
    if (t->text != shown) t->text = shown;
  // In password mode shown leaves out the composition, so composition_ is tested too.
  if (Graphic* ph = placeholder.get()) ph->SetEnabled(shown.empty() && composition_.empty());
}

void InputField::DrawUi(UiPainter& p) {
  Text* t = textComponent.get();
  if (!focused_ || !t || !t->isActiveAndEnabled()) return;
  // Caret at the end of the text, blinking twice a second.
  double since = World::Current().realtimeSinceStartup() - focusTime_;
  // The caret shows in the first half of each second since focusing: drawn at 1.3 s, hidden at 1.7
  // s.
  if (std::fmod(since, 1.0) >= 0.5) return;
  Vec2 end = t->EndOfText();
  float h = t->lineHeight();
  p.Fill({end.x, end.y, static_cast<float>(Font::ScaleFor(t->fontSize)), h}, caretColor);
}

}  // namespace engine

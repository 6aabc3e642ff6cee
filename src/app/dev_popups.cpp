/*
 * Builds a bench for the popup windows: a checkered floor, the holders for windows and toasts, and
 * a toolbar on a canvas of its own. Each toolbar button calls one method of DevPopupsBench, which
 * asks PopupManager for a window and keeps the counters shown in the status line. PopupMessage
 * values fall into two groups: those in kQuestions go through SelectPopup and wait for an answer,
 * the rest are plain notifications. Update rewrites the status text from those counters and from
 * the children of the popup holder.
 */
#include "app/dev_popups.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/localization_manager.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/locale/localization.h"
#include "ui/popup_manager.h"
#include "ui/widgets/placement.h"

using engine::Color;
using engine::RectOf;

namespace {

// The messages opened with SelectPopup. Messages() leaves these out, so a value added here moves
// from the "Message" button to the "Question" button.
constexpr std::array kQuestions = {
    PopupMessage::TryGuestLogin,   PopupMessage::TryRemoveItem,  PopupMessage::TryCraft,
    PopupMessage::TryPenaltyCraft, PopupMessage::TryEnhancement, PopupMessage::TryEngravement,
    PopupMessage::MissionSelect,   PopupMessage::MissionGiveUp,  PopupMessage::MissionReset,
};

bool IsQuestion(PopupMessage m) {
  for (auto q : kQuestions)
    if (q == m) return true;
  return false;
}

// The messages a player can meet (two values are shown by nothing).
std::vector<PopupMessage> Messages() {
  std::vector<PopupMessage> out;
  // Walks the enum by number, which relies on its values running from 0 to EnumCount - 1 without
  // gaps.
  for (int i = 0; i < EnumCount<PopupMessage>(); ++i) {
    auto m = static_cast<PopupMessage>(i);
    if (!IsQuestion(m) && m != PopupMessage::LockedSlot && m != PopupMessage::DeleteCharacter) out.push_back(m);
  }
  return out;
}

// What a "yes" leads to in the game, so the bench shows a window opened from an answer.
std::optional<PopupMessage> Outcome(PopupMessage question) {
  switch (question) {
    case PopupMessage::TryCraft:
    case PopupMessage::TryPenaltyCraft: return PopupMessage::CraftSuccess;
    case PopupMessage::TryEnhancement: return PopupMessage::EnchantSuccess;
    case PopupMessage::TryEngravement: return PopupMessage::EngraveSuccess;
    default: return std::nullopt;
  }
}

// Drives the bench: each toolbar button opens a window through the manager.
class DevPopupsBench : public engine::Component {
 public:
  engine::Ref<engine::Text> status;

  void ShowMessage() {
    // The list is built on the first press and kept. The index just grows and is wrapped by the
    // remainder, so after the last message the first comes round again.
    static const std::vector<PopupMessage> messages = Messages();
    last_ = messages[messageIndex_++ % messages.size()];
    PopupManager::Instance()->NotificationPopup(last_);
  }
  void ShowQuestion() {
    PopupMessage q = kQuestions[questionIndex_++ % kQuestions.size()];
    last_ = q;
    // The answer can come after the bench is gone, so the callback holds a Ref and checks it
    // instead of keeping a bare this.
    engine::Ref<DevPopupsBench> self(this);
    PopupManager::Instance()->SelectPopup(q, [self, q] {
      auto* bench = self.get();
      if (!bench) return;
      ++bench->yesCount_;
      // Questions without an outcome give nullopt: the yes is counted but no further window opens.
      if (auto next = Outcome(q)) PopupManager::Instance()->NotificationPopup(*next);
    });
  }
  void NetworkError() { PopupManager::Instance()->NetworkErrorPopup(); }
  void Death() { PopupManager::Instance()->DeadPopup(); }
  void ShowStacked() {
    // Both calls fall in the same frame and take neighbouring entries of kQuestions, so two
    // different questions lie on top of each other and last_ names the second.
    ShowQuestion();
    ShowQuestion();
  }
  void CycleLanguage() {
    auto& loc = gameObject()->world()->GetSystem<platform::l10n::Localization>();
    int count = static_cast<int>(loc.availableLocales().size());
    // Steps to the next locale and wraps: with 3 locales, index 2 gives (2 + 1) % 3 = 0. The check
    // on count keeps the remainder from dividing by zero when there are no locales.
    if (count > 0) LocalizationManager::Instance()->ChangeLanguage((loc.selectedLocaleIndex() + 1) % count);
  }
  void CloseAll() {
    auto* holder = PopupManager::Instance()->popupHolder.get();
    if (!holder) return;
    for (auto* child : holder->transform()->children()) engine::Destroy(child->gameObject());
  }

  void Update() override {
    auto* text = status.get();
    if (!text) return;
    auto* locale = gameObject()->world()->GetSystem<platform::l10n::Localization>().selectedLocale();
    // Windows already marked for destruction can still be children of the holder, so they are left
    // out of the count.
    int open = 0;
    if (auto* holder = PopupManager::Instance()->popupHolder.get())
      for (auto* child : holder->transform()->children()) open += !child->gameObject()->destroyPending();
    text->text = fmt::format("{}  |  last: {}  |  yes answered: {}  |  open: {}", locale ? locale->name : "-",
                             EnumName(last_), yesCount_, open);
  }

 private:
  size_t messageIndex_ = 0;
  size_t questionIndex_ = 0;
  int yesCount_ = 0;
  PopupMessage last_ = PopupMessage::PurchaseSuccess;
};

void BuildDevPopupsScene() {
  auto* canvas = engine::CreateCanvas("Canvas");
  // A tiled floor, so the dimming of the windows shows.
  auto* floor = engine::CreateUIObject("Floor", canvas->transform());
  RectOf(floor)->Stretch();
  constexpr int kTile = 40;
  // The 640 x 360 canvas takes 16 columns and 9 rows of 40-unit tiles, 144 in all.
  for (int y = 0; y * kTile < 360; ++y)
    for (int x = 0; x * kTile < 640; ++x) {
      auto* tile = engine::CreateUIObject("Tile", floor->transform());
      RectOf(tile)->Place({0, 0}, {float(x * kTile), float(y * kTile)}, {kTile, kTile});
      auto* img = tile->AddComponent<engine::Image>();
      img->color = (x + y) % 2 ? Color{0.25f, 0.42f, 0.28f, 1} : Color{0.3f, 0.5f, 0.32f, 1};
      // The floor is decoration and must not catch pointer hits.
      img->raycastTarget = false;
    }
  widgets::CreateHolders(canvas->transform(), {"PopupHolder", "ToastHolder"});

  // The toolbar stays usable above the windows: closing the death popup asks
  // for scene "Main", which this bench does not have.
  auto* bar = engine::CreateCanvas("DevToolbar", engine::Canvas::RenderMode::ScreenSpace, 10);
  auto* bench = bar->gameObject()->AddComponent<DevPopupsBench>();
  engine::Ref<DevPopupsBench> self(bench);
  struct Tool {
    const char* caption;
    void (DevPopupsBench::*action)();
  };
  const Tool tools[] = {
      {"Message", &DevPopupsBench::ShowMessage},  {"Question", &DevPopupsBench::ShowQuestion},
      {"Network", &DevPopupsBench::NetworkError}, {"Death", &DevPopupsBench::Death},
      {"Stacked", &DevPopupsBench::ShowStacked},  {"Language", &DevPopupsBench::CycleLanguage},
      {"Close all", &DevPopupsBench::CloseAll},
  };
  constexpr float kWidth = 84, kGap = 4;
  // Centres the row: 7 buttons take 7 * 88 - 4 = 612 units, the last gap being dropped, so the
  // first starts at (640 - 612) / 2 = 14.
  float x = (640 - (std::size(tools) * (kWidth + kGap) - kGap)) / 2;
  for (const Tool& t : tools) {
    auto* b = widgets::PlacedButton(bar->transform(), t.caption, "", {{0, 1}, {x, -4}, {kWidth, 24}});
    b->GetComponentInChildren<engine::Text>()->text = t.caption;
    // Copied out of the array because tools is local to this function while the listener lives on
    // with the button.
    auto action = t.action;
    b->onClick.AddListener([self, action] {
      if (auto* p = self.get()) (p->*action)();
    });
    x += kWidth + kGap;
  }
  auto* status = engine::CreateUIObject("Status", bar->transform());
  RectOf(status)->Place({0.5f, 0}, {0, 2}, {632, 16});
  auto* text = status->AddComponent<engine::Text>();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->wrap = false;
  text->raycastTarget = false;
  bench->status = text;
}

}  // namespace

void RegisterDevPopupsScene(engine::World& world) { world.RegisterScene("DevPopups", BuildDevPopupsScene); }

/*
 * Runs one buff from its icon's creation to its end. Init fills the fields and calls Execute,
 * which puts the buff on the hero's list, applies its kind and starts the Activation countdown.
 * Activation refreshes the label and the saved record, then hands over to DeActivation, which can
 * also be called from outside to end the buff early. The hero's list and the save records are
 * shared with BuffManager, and records are matched by id.
 */
#include "world/buff/base_buff.h"

#include <algorithm>
#include <optional>

#include "data/database_manager.h"
#include "engine/log.h"
#include "engine/numbers.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/audio_manager.h"
#include "ui/popup_manager.h"
#include "world/buff/buff_manager.h"
#include "world/buff/player_buff.h"

namespace {
// The countdown writes the remaining seconds at most this often (game time).
constexpr double kWriteInterval = 1.0;
constexpr const char* kPermanentText = "--";
}  // namespace

void BaseBuff::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (auto* b = button.get()) b->onClick.Connect(this, [this] { ClickBuff(); });
}

// Execute comes last because applying the kind and counting down read the fields set here.
void BaseBuff::Init(int _id, std::string _type, float _duration, engine::SpritePtr _icon) {
  type = std::move(_type);
  id = _id;
  duration = _duration;
  currentTime = duration;
  if (auto* img = icon.get()) img->sprite = std::move(_icon);
  if (auto* background = GetComponent<engine::Image>()) background->sprite = GetBuffBackground(type);
  Execute();
}

engine::SpritePtr BaseBuff::GetBuffBackground(const std::string& buffName) const {
  const DatabaseManager* db = DatabaseManager::instance();
  const MagicBuffEntity* row = db ? FindByStringId(db->MagicBuffs.Entities, buffName) : nullptr;
  if (!row) return nullptr;
  if (row->Background == "Blue") return blueBackground;
  if (row->Background == "Red") return redBackground;
  return nullptr;
}

void BaseBuff::Execute() {
  PlayerBuff* buffs = PlayerBuff::instance();
  if (buffs) {
    // Joining comes before ChooseBuff, just as DeActivation leaves the list before its own call,
    // so both calls find the list up to date.
    buffs->onBuff.push_back(this);
    buffs->ChooseBuff(type);
  } else {
    engine::Log::Warning("Buff {} runs without a hero's buff list", type);
  }
  StartCoroutine(Activation());
}

engine::Routine BaseBuff::Activation() {
  // Taken from the starting duration, since currentTime can dip below zero on the last tick. A
  // negative duration skips the loop and stays until DeActivation is called; zero also skips it
  // but ends at once.
  const bool permanent = duration < 0;
  // The first tick writes; later ones once a second of game time has passed
  // since the last write, whatever the frame rate.
  std::optional<double> lastWrite;
  while (currentTime > 0) {
    currentTime -= 0.1f;
    if (auto* label = timeText.get()) label->text = engine::MinutesSecondsText(currentTime);
    const double now = engine::Time::time();
    if (!lastWrite || now >= *lastWrite + kWriteInterval) {
      lastWrite = now;
      if (DatabaseManager* db = DatabaseManager::instance()) {
        for (BuffData& record : db->localData.buffData)
          if (record.Id == id) {
            // A 30 second buff stands at 29.9 after its first tick, so 29 is saved.
            record.Duration = WholeSeconds(currentTime);
            break;
          }
        db->SaveLocalData();
      }
    }
    co_await seconds;
  }
  if (permanent) {
    if (auto* label = timeText.get()) label->text = kPermanentText;
    co_return;
  }
  currentTime = 0;
  DeActivation();
}

void BaseBuff::DeActivation() {
  if (ended_) return;
  // Set before anything else, so a call that comes back here through ChooseBuff returns at once.
  ended_ = true;
  // Off the list before the kind is re-applied: ending a companion buff
  // dismisses the companion, and the dismissal ends the companion buff.
  if (PlayerBuff* buffs = PlayerBuff::instance()) {
    // Also sweeps out references whose buff no longer exists.
    std::erase_if(buffs->onBuff, [this](const engine::Ref<BaseBuff>& b) { return b.get() == this || !b; });
    buffs->ChooseBuff(type);
  }
  if (DatabaseManager* db = DatabaseManager::instance()) {
    // Removes all records with this id, which is why CreateBuff ends the old buff before it stores
    // the new one's record.
    std::erase_if(db->localData.buffData, [this](const BuffData& b) { return b.Id == id; });
    db->SaveLocalData();
  }
  engine::Destroy(gameObject());
}

void BaseBuff::ClickBuff() {
  AudioManager::Play(SFX::Select);
  if (PopupManager* popups = PopupManager::Instance()) popups->BuffInfoPopup();
}

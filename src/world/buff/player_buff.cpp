#include "world/buff/player_buff.h"

#include "engine/singleton.h"
#include "world/buff/base_buff.h"

engine::Ref<PlayerBuff> PlayerBuff::m_instance;

PlayerBuff* PlayerBuff::instance() { return engine::FindInstance(m_instance); }

// Least: the hero is taken here once the hero's class lands.
void PlayerBuff::Awake() {}

void PlayerBuff::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

// Least bodies: the shape, companion and stat sides are filled in below.
void PlayerBuff::ChooseBuff(const std::string&) {}
void PlayerBuff::BuffChange() {}

BaseBuff* PlayerBuff::FindBuff(std::string_view type) const {
  for (const auto& b : onBuff)
    if (BaseBuff* buff = b.get(); buff && buff->type == type) return buff;
  return nullptr;
}

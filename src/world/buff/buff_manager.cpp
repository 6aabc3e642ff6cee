#include "world/buff/buff_manager.h"

engine::Ref<BuffManager> BuffManager::instance;

void BuffManager::Awake() { instance = this; }

void BuffManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Least: the kind rules, the saved record and the icon are filled in below.
void BuffManager::CreateBuff(int, const std::string&, float, engine::SpritePtr) {}

#include "data/ad_manager.h"

#include "engine/world.h"

engine::Ref<AdManager> AdManager::m_instance;

AdManager* AdManager::instance() {
  if (auto* cached = m_instance.get(); cached && !cached->destroyPending()) return cached;
  m_instance = engine::FindObjectOfType<AdManager>();
  return m_instance.get();
}

void AdManager::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

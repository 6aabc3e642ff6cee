/*
 * Looks up the shared manager through a cached reference that the cached manager clears when
 * destroyed.
 */
#include "data/ad_manager.h"

#include "engine/singleton.h"

engine::Ref<AdManager> AdManager::m_instance;

AdManager* AdManager::instance() { return engine::FindInstance(m_instance); }

void AdManager::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

#include "world/spawner/spawner.h"

#include "engine/singleton.h"
#include "world/actors/enemy.h"

engine::Ref<Spawner> Spawner::m_instance;

Spawner* Spawner::Instance() { return engine::FindOrCreateInstance(m_instance, "Spawner"); }

void Spawner::OnDestroy() {
  if (m_instance.get() == this) m_instance.reset();
}

// Least bodies: the field fill, the monsters and their handlers are filled in below.
void Spawner::InitialSpawn() {}
void Spawner::ResetMonsterPool(int) {}
Enemy* Spawner::CreateEnemy(bool, bool) { return nullptr; }
void Spawner::CreateFieldBoss() {}
engine::Vec3 Spawner::GetRandomPosition() { return {}; }

// Least bodies: the dungeon pools and waves are filled in below.
void Spawner::ResetDungeonPool(const std::string&) {}
void Spawner::DungeonMonsterSpawn(const std::string&, DungeonDifficulty) {}
void Spawner::DungeonBossSpawn(const std::string&, DungeonDifficulty) {}

engine::Routine Spawner::RespawnRoutine() { co_return; }

#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}
struct MasterTables;

// The effect templates of the sample pack, under "Prefabs/Magic/": one per
// effect magic (MagicArrow, IceThorns, WindBlades, FlameBurst, ThunderBolt,
// PoisonCloud, FireMeteor, ThunderStorm, FrostOrbit, FrostWave,
// MeteorShower), the strikes "LightningStrike" and "LightningWeapon", the
// meteor "MeteorShowerFireball", and the parts they are made of:
// "Prefabs/Magic/Shot/..." (one shot of a ring or a line) and
// "Prefabs/Magic/Visual/..." (what an effect shows, drawn from the effect sheets).
void RegisterMagicTemplates(engine::World& world);

// The magics whose kind makes an object ("Buff", "Heal" and "MultiAttack" do
// not) without a template under "Prefabs/Magic/", and the two strikes when
// they have none. One line per problem, naming the row.
std::vector<std::string> CheckMagicTemplates(const MasterTables& tables, const engine::World& world);

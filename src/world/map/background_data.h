#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/tables.h"
#include "engine/math.h"
#include "world/map_layout.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

// A background data file, assets/Backgrounds/<Name>.json: a map layout (its
// tileset, legend, rows and props, see map_layout.h) with the markers of the
// map beside it. Cells count from the top-left like the rows; a point names a
// cell and means its centre (fractions allowed), a box names whole cells
// ({"x", "y"} its top-left cell, "w" and "h" in cells).
//
//   "playerPos": {"x": 24, "y": 15},                    the town's arrival point
//   "boundary": {"x": 0, "y": 0, "w": 48, "h": 30},     what the camera shows
//   "enemyBoundary": {"x": 2, "y": 2, "w": 44, "h": 26},  monsters and random points
//   "tresurePos": [{"x": 10, "y": 5}, ...],             chest places (may be empty)
//   "gates": [{"direction": "East", "x": 46, "y": 15,   the gate (its trigger is its cell)
//              "wall": {"x": 47, "y": 14, "w": 1, "h": 3},    closes the opening
//              "block": {"x": 45, "y": 14, "w": 1, "h": 3}}]  fences the way in
//   "npcs": [{"type": "Vigilante", "x": 33, "y": 13}, ...], townspeople, feet on the point (optional)
//   "chests": [{"x": 6, "y": 24}, ...],                 chests standing on the point (optional)
//
// Blocked cells of the layout (wall, liquid, empty) become static colliders.
// The world's origin is the bottom-left corner of the map.
struct BackgroundGate {
  GateDirection direction = GateDirection::West;
  engine::Vec2 position;  // world
  engine::Rect wall;      // world
  engine::Rect block;     // world
};

struct BackgroundNpc {
  NPCType type = NPCType::Portal;
  engine::Vec2 position;  // world
};

struct BackgroundData {
  std::string name;
  MapLayout layout;
  engine::Vec2 playerPos;
  engine::Rect boundary;
  engine::Rect enemyBoundary;
  std::vector<engine::Vec2> tresurePos;
  std::vector<BackgroundGate> gates;
  std::vector<BackgroundNpc> npcs;
  std::vector<engine::Vec2> chests;

  // Nullopt (and *error set) when the text is no background.
  static std::optional<BackgroundData> Parse(const std::string& name, const std::string& text,
                                             std::string* error = nullptr);
  const BackgroundGate* Gate(GateDirection d) const;
  // Where a hero coming through `gate`'s opposite side stands: the gate plus its arrival offset.
  static engine::Vec2 ArrivalBeside(const BackgroundGate& gate);
};

// Where the seven background files live (default: assets/Backgrounds).
std::string BackgroundFolder();
// Reads assets/Backgrounds/<name>.json; nullopt (logged) when missing or unreadable.
std::optional<BackgroundData> LoadBackgroundData(const std::string& name, std::string* error = nullptr);

// The object tree of one background: tiles, props, walls, markers, gates and
// townspeople (with their buttons under the scene's "WorldButtons" when it
// has one), chests.
engine::GameObject* BuildBackground(const BackgroundData& data, engine::Transform* parent);

// Registers "Prefabs/Background/<Name>" for every background file.
void RegisterBackgroundTemplates(engine::World& world);

// The checks the map build relies on: every Maps Background has a file, the
// file has a gate for each non-empty gate column of every map that uses it,
// and the scene's start point and every arrival point lie inside the enemy
// boundary. One line per problem.
std::vector<std::string> CheckBackgrounds(const MasterTables& tables, const std::string& folder,
                                          engine::Vec2 sceneStart);

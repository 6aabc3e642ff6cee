/*
 * Turns the JSON text of a map into checked data, and that data into the objects of a running map.
 * Parsing reads the layout first, because its size bounds every later point and box, and converts
 * rows counted from the top into world units with y growing upward. RegisterBackgroundTemplates
 * parses each background once and registers a builder that shares the result, so a template is
 * built only from data that passed the parser. CheckBackgrounds runs the same parser on a given
 * folder and compares the result with the Maps table without building anything.
 */
#include "world/map/background_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/tile_background.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "ui/widgets/follower_button.h"
#include "world/main_scene.h"
#include "world/map/background.h"
#include "world/map/gate.h"
#include "world/map/map_objects.h"
#include "world/vfx/frame_player.h"

using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;

namespace {

constexpr const char* kCommonSheet = "Sprites/Tiles/Common";
constexpr const char* kBackgroundNames[] = {"Town", "Field", "Forest", "Desert", "Snow", "Lava", "Cave"};

// Sorting layers of a map: ground, then everything that stands on it.
constexpr int kGroundLayer = 0;
constexpr int kStandingLayer = 1;
constexpr int kTilePixels = 16;

// Reads shapes and checks them against the map. Width and height must be set before Point or Box
// is called: at their default of 0 both reject everything.
struct Reader {
  int width = 0, height = 0;
  std::string error;

  // Keeps the first reason and drops later ones. The result is false in every case, so a caller
  // can return the call itself.
  bool Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
  // Gives false without setting an error, so the caller words the message. A value that isn't
  // finite also fails, though out has been written by then.
  static bool Number(const json& j, const char* key, float& out) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return false;
    out = j[key].get<float>();
    return std::isfinite(out);
  }
  // A cell's centre in world units; the cell lies on the map.
  bool Point(const json& j, const std::string& what, Vec2& out) {
    float x = 0, y = 0;
    if (!Number(j, "x", x) || !Number(j, "y", y)) return Fail(what + ": expected {\"x\": column, \"y\": row}");
    if (x < 0 || y < 0 || x >= width || y >= height) return Fail(what + ": outside the map");
    // The row is flipped and the half cell leads to the centre: on a map 20 high, column 3 of row
    // 0 becomes (3.5, 19.5) and row 19 becomes y 0.5.
    out = {x + 0.5f, static_cast<float>(height) - y - 0.5f};
    return true;
  }
  // Whole cells in world units; the cells lie on the map.
  bool Box(const json& j, const std::string& what, Rect& out) {
    float x = 0, y = 0, w = 0, h = 0;
    if (!Number(j, "x", x) || !Number(j, "y", y) || !Number(j, "w", w) || !Number(j, "h", h) || w <= 0 || h <= 0)
      return Fail(what + ": expected {\"x\", \"y\", \"w\", \"h\"} with a positive size");
    // A box may end exactly on the map's edge: with a width of 20, x 18 and w 2 pass, while w 3
    // fails.
    if (x < 0 || y < 0 || x + w > width || y + h > height) return Fail(what + ": outside the map");
    // The rectangle starts at its lowest y, so the height is subtracted too: on a map 20 high, y 2
    // with h 3 starts at 15 and reaches up to 18.
    out = {x, static_cast<float>(height) - y - h, w, h};
    return true;
  }
  // The pointer handed out leads into j, so j has to outlive its use.
  bool Member(const json& j, const char* key, const json*& out) {
    if (!j.contains(key)) return Fail(std::string(key) + ": missing");
    out = &j[key];
    return true;
  }
};

// The position is in world units even under a parent that stands elsewhere: BuildGate passes the
// arch a point worked out from the gate's own world position.
GameObject* Child(GameObject* parent, const std::string& name, Vec2 at = {}) {
  GameObject* go = engine::World::Current().CreateGameObject(name, parent->transform());
  go->transform()->SetPosition(at);
  return go;
}

engine::SpriteRenderer* Sprite(GameObject* go, engine::SpritePtr sprite, int layer, bool byY) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingLayer = layer;
  r->sortByY = byY;
  return r;
}

// Takes the rectangle in world units and subtracts the object's position, so the collider covers
// the same area wherever the object stands. The object must therefore be in its place before this
// call.
engine::BoxCollider2D* Box(GameObject* go, const Rect& worldRect) {
  auto* c = go->AddComponent<engine::BoxCollider2D>();
  Vec2 at = go->transform()->position();
  c->SetSize({worldRect.width, worldRect.height});
  c->SetOffset(worldRect.center() - at);
  return c;
}

// Tile sprites over every cell of a rectangle (the wall that closes a gate).
void Cover(GameObject* go, const Rect& r, const std::string& sheet, const std::string& tile, int layer, bool byY) {
  // The 0.01 keeps float rounding from adding an extra row or column: from x 2 with width 3 the
  // loop visits 2, 3 and 4 and stops at 5, which isn't below 4.99.
  for (float y = r.y; y < r.y + r.height - 0.01f; y += 1)
    for (float x = r.x; x < r.x + r.width - 0.01f; x += 1) {
      // A tile that isn't found leaves its cell bare. The collider doesn't depend on it, as
      // BuildGate adds that separately over the whole rectangle.
      auto s = engine::Sprites::Find(sheet, tile);
      if (!s) continue;
      // A sprite whose pivot lies above a quarter of its height is placed by the middle of the
      // cell, the others by its bottom edge, so both kinds fill the same cell.
      GameObject* cell = Child(go, tile, {x + 0.5f, y + (s->pivot.y > 0.25f ? 0.5f : 0.f)});
      Sprite(cell, s, layer, byY);
    }
}

// Static colliders over the blocked cells, one box per run of a row.
void AddWalls(GameObject* walls, const MapLayout& layout) {
  for (int y = 0; y < layout.height; ++y)
    for (int x = 0; x < layout.width;) {
      if (!layout.Blocked(x, y)) {
        ++x;
        continue;
      }
      // Cell x is known to be blocked, so end moves at least one past it and the outer loop always
      // advances.
      int end = x;
      while (end < layout.width && layout.Blocked(end, y)) ++end;
      // The row is flipped into world units: on a map 20 high, blocked cells 3 to 5 of row 0
      // become one box at (3, 19), 3 wide and 1 high.
      Box(walls, {static_cast<float>(x), static_cast<float>(layout.height - y - 1), static_cast<float>(end - x), 1});
      x = end;
    }
}

// The wall tile that joins the map's edge walls on either side of an opening.
const char* EdgeWallTile(GateDirection d) {
  // South leaves the switch and takes the return below, which also gives a result for a value
  // outside the four names.
  switch (d) {
    case GateDirection::West: return "Wall_13";
    case GateDirection::East: return "Wall_7";
    case GateDirection::North: return "WallFace_0";
    case GateDirection::South: break;
  }
  return "Wall_14";
}

// Where a gate's button stands from the gate: over the arch, drawn in from the
// map's edge so the whole button stays on screen.
engine::Vec3 ButtonOffset(GateDirection d) {
  // Each offset points from the gate towards the inside of the map: right from West, left from
  // East, down from North and, after the switch, up from South.
  switch (d) {
    case GateDirection::West: return {2.2f, 2.2f, 0};
    case GateDirection::East: return {-2.2f, 2.2f, 0};
    case GateDirection::North: return {0, -1.4f, 0};
    case GateDirection::South: break;
  }
  return {0, 3.0f, 0};
}

// Builds one gate: the wall and the block, the arch with its trigger and hidden glow, and the
// button on the screen. The direction's value is the index into the background's two arrays of
// four, so the GateDirection values must stay within 0 to 3.
void BuildGate(Background* bg, GameObject* root, const std::string& tileset, const BackgroundGate& g) {
  const std::string dir = EnumNameString(g.direction);
  const int index = static_cast<int>(g.direction);
  const bool sideways = g.direction == GateDirection::West || g.direction == GateDirection::East;

  GameObject* wall = Child(root, "GateWall" + dir);
  // The closing wall is drawn as ground and not sorted by y, like the tiles around it, whereas the
  // block below stands in the layer of things sorted by y.
  Cover(wall, g.wall, tileset, EdgeWallTile(g.direction), kGroundLayer, false);
  Box(wall, g.wall);
  bg->gateWalls[index] = wall;

  GameObject* block = Child(root, "GateBlock" + dir);
  // A square block counts as lying across and gets the horizontal fence.
  const bool across = g.block.width >= g.block.height;
  Cover(block, g.block, kCommonSheet, across ? "Fence_H" : "Fence_V", kStandingLayer, true);
  Box(block, g.block);
  bg->gateBlocks[index] = block;

  // The arch stands with its foot on the bottom of the gate's cell.
  GameObject* go = Child(root, "Gate" + dir, g.position);
  auto* gate = go->AddComponent<Gate>();
  gate->direction = g.direction;
  // The collider has no offset, so the trigger is centred on the gate's cell. It is 1.2 deep,
  // slightly more than that cell, and as long as the wall in the other direction.
  auto* trigger = go->AddComponent<engine::BoxCollider2D>();
  trigger->SetIsTrigger(true);
  // The trigger spans the opening, so no way through it misses the gate.
  trigger->SetSize(sideways ? Vec2{1.2f, g.wall.height} : Vec2{g.wall.width, 1.2f});
  GameObject* arch = Child(go, "Arch", g.position - Vec2{0, 0.5f});
  Sprite(arch, engine::Sprites::Find(kCommonSheet, "Gate"), kStandingLayer, true);
  GameObject* glow = Child(go, "TeleportImage", g.position - Vec2{0, 0.5f});
  // The glow has the same layer and foot point as the arch, so the sorting order is what sets the
  // two apart.
  Sprite(glow, nullptr, kStandingLayer, true)->sortingOrder = 1;
  auto* frames = glow->AddComponent<FramePlayer>();
  frames->frames = FramePlayer::Frames(kCommonSheet, "GateGlow");
  frames->framesPerSecond = 8;
  glow->SetActive(false);
  gate->teleportImage = glow;

  // World-space canvases take no taps, so the gate's button lives on the screen and follows the gate.
  if (GameObject* holder = GameObject::Find("WorldButtons")) {
    // Without a WorldButtons object this is skipped, and the gate is left with no button and no
    // stage name set here.
    widgets::FollowerButton* button = widgets::CreateFollowerButton(holder->transform(), "GateButton" + dir, "", go,
                                                                    ButtonOffset(g.direction), {96, 20});
    gate->gateButton = button->button.get();
    gate->stageName = button->button->GetComponentInChildren<engine::Text>(true);
  }
}

}  // namespace

// Stops at the first thing wrong and returns nothing, with the reason in error when the caller
// passed one. The position, the two areas and the lists of chest places and gates are required,
// though either list may be empty; npcs and chests may be left out.
std::optional<BackgroundData> BackgroundData::Parse(const std::string& name, const std::string& text,
                                                    std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<BackgroundData> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string layoutError;
  auto layout = MapLayout::Parse(text, &layoutError);
  if (!layout) return fail(layoutError);
  json j = json::parse(text, nullptr, false);  // the layout read it, so it is an object
  BackgroundData d;
  d.name = name;
  d.layout = std::move(*layout);
  Reader r;
  r.width = d.layout.width;
  r.height = d.layout.height;
  // These point into j, which lives until the function returns.
  const json *playerPos = nullptr, *boundary = nullptr, *enemy = nullptr, *tresure = nullptr, *gates = nullptr;
  // The chain stops at the first failure, so each pointer is set before it is read and r.error
  // names the entry at fault. The two lists are only located here; their types are checked below.
  if (!r.Member(j, "playerPos", playerPos) || !r.Point(*playerPos, "playerPos", d.playerPos) ||
      !r.Member(j, "boundary", boundary) || !r.Box(*boundary, "boundary", d.boundary) ||
      !r.Member(j, "enemyBoundary", enemy) || !r.Box(*enemy, "enemyBoundary", d.enemyBoundary) ||
      !r.Member(j, "tresurePos", tresure) || !r.Member(j, "gates", gates))
    return fail(r.error);
  if (!tresure->is_array()) return fail("tresurePos: expected a list of points");
  for (size_t i = 0; i < tresure->size(); ++i) {
    Vec2 p;
    if (!r.Point((*tresure)[i], "tresurePos entry " + std::to_string(i), p)) return fail(r.error);
    d.tresurePos.push_back(p);
  }
  if (!gates->is_array()) return fail("gates: expected a list");
  for (size_t i = 0; i < gates->size(); ++i) {
    const json& g = (*gates)[i];
    const std::string where = "gates entry " + std::to_string(i);
    BackgroundGate gate;
    auto dir = g.is_object() && g.contains("direction") && g["direction"].is_string()
                   ? ParseEnum<GateDirection>(g["direction"].get<std::string>())
                   : std::nullopt;
    if (!dir) return fail(where + ": direction must be West, East, North or South");
    gate.direction = *dir;
    // BuildGate stores walls and blocks by direction, so a second gate on the same side would
    // replace the first one's entries.
    if (d.Gate(gate.direction)) return fail(where + ": a second " + EnumNameString(gate.direction) + " gate");
    // A missing wall or block is found by contains, which sets no error. That is why the message
    // below falls back to a text of its own when r.error is empty.
    if (!r.Point(g, where, gate.position) || !g.contains("wall") || !r.Box(g["wall"], where + " wall", gate.wall) ||
        !g.contains("block") || !r.Box(g["block"], where + " block", gate.block))
      return fail(r.error.empty() ? where + ": needs a wall and a block" : r.error);
    d.gates.push_back(gate);
  }
  if (j.contains("npcs")) {
    const json& npcs = j["npcs"];
    if (!npcs.is_array()) return fail("npcs: expected a list");
    for (size_t i = 0; i < npcs.size(); ++i) {
      const json& n = npcs[i];
      const std::string where = "npcs entry " + std::to_string(i);
      auto type = n.is_object() && n.contains("type") && n["type"].is_string()
                      ? ParseEnum<NPCType>(n["type"].get<std::string>())
                      : std::nullopt;
      if (!type) return fail(where + ": type must be an NPCType name");
      BackgroundNpc npc{*type, {}};
      if (!r.Point(n, where, npc.position)) return fail(r.error);
      d.npcs.push_back(npc);
    }
  }
  if (j.contains("chests")) {
    const json& chests = j["chests"];
    if (!chests.is_array()) return fail("chests: expected a list of points");
    for (size_t i = 0; i < chests.size(); ++i) {
      Vec2 p;
      if (!r.Point(chests[i], "chests entry " + std::to_string(i), p)) return fail(r.error);
      d.chests.push_back(p);
    }
  }
  return d;
}

// The result points into gates and is valid only until that list changes; it is null when the side
// has no gate.
const BackgroundGate* BackgroundData::Gate(GateDirection d) const {
  for (const auto& g : gates)
    if (g.direction == d) return &g;
  return nullptr;
}

Vec2 BackgroundData::ArrivalBeside(const BackgroundGate& gate) { return gate.position + ArrivalOffset(gate.direction); }

std::string BackgroundFolder() { return engine::Assets::Root() + "/Backgrounds"; }

std::optional<BackgroundData> LoadBackgroundData(const std::string& name, std::string* error) {
  const std::string file = BackgroundFolder() + "/" + name + ".json";
  auto text = engine::Assets::ReadText(file);
  std::string why;
  auto data = text ? BackgroundData::Parse(name, *text, &why) : std::nullopt;
  // Parse never ran in this case, so the reason has to be filled in here.
  if (!text) why = "missing file " + file;
  if (!data) {
    engine::Log::Error("Background {}: {}", name, why);
    if (error) *error = why;
  }
  return data;
}

// Expects data that passed Parse: positions are used without another check. The markers go into
// the Background component as they are made, and the gates follow because BuildGate fills that
// component's arrays.
GameObject* BuildBackground(const BackgroundData& data, engine::Transform* parent) {
  engine::World& w = engine::World::Current();
  GameObject* root = w.CreateGameObject(data.name, parent);
  auto* bg = root->AddComponent<Background>();
  const MapLayout& m = data.layout;

  // The ground is baked into a few large textures: a map draws a handful of
  // sprites for its tiles instead of one per cell.
  GameObject* tiles = Child(root, "Tiles");
  auto* ground = tiles->AddComponent<engine::TileBackground>();
  ground->sortingLayer = kGroundLayer;
  ground->SetGrid(m.width, m.height, kTilePixels);
  const int layer = ground->AddLayer();
  // The layout counts rows from the top and the ground from the bottom: on a map 20 high, row 0 is
  // set as row 19. Empty tiles are left unset.
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (!m.tile(x, y).empty()) ground->SetTile(layer, x, m.height - 1 - y, m.tileset, m.tile(x, y));
  // Comes after the loop, so the baked textures include every tile set there.
  ground->Bake();
  GameObject* props = Child(root, "Props");
  for (const MapProp& p : m.props) {
    auto s = engine::Sprites::Find(p.sheet, p.sprite);
    // Only the picture is left out: AddWalls goes by the layout, so a blocked cell stays blocked
    // without its prop.
    if (!s) continue;
    // A prop is placed by the bottom middle of its cell: column 4 of row 5 on a map 20 high gives
    // (4.5, 14).
    GameObject* prop = Child(props, p.sprite, {p.x + 0.5f, static_cast<float>(m.height - p.y - 1)});
    Sprite(prop, std::move(s), kStandingLayer, true);
  }
  AddWalls(Child(root, "Walls"), m);

  // Markers. The two areas are only shapes: live colliders would push actors
  // and turn up in overlap queries.
  bg->playerPos = Child(root, "PlayerPos", data.playerPos);
  GameObject* bounds = Child(root, "Boundary");
  engine::BoxCollider2D* camArea = Box(bounds, data.boundary);
  camArea->SetEnabled(false);
  bg->boundary = camArea;
  GameObject* enemy = Child(root, "EnemyBoundary");
  engine::BoxCollider2D* enemyArea = Box(enemy, data.enemyBoundary);
  enemyArea->SetEnabled(false);
  bg->enemyBoundary = enemyArea;
  GameObject* chests = Child(root, "TresurePos");
  for (size_t i = 0; i < data.tresurePos.size(); ++i) Child(chests, "Place" + std::to_string(i), data.tresurePos[i]);
  bg->tresurePos = chests;

  for (const BackgroundGate& g : data.gates) BuildGate(bg, root, m.tileset, g);
  GameObject* worldButtons = GameObject::Find("WorldButtons");
  GameObject* people = Child(root, "Townspeople");
  for (const BackgroundNpc& n : data.npcs)
    map_objects::BuildTownsperson(people->transform(), n.type, n.position,
                                  worldButtons ? worldButtons->transform() : nullptr);
  GameObject* boxes = Child(root, "Chests");
  for (Vec2 at : data.chests) map_objects::BuildTresureBox(boxes->transform(), at);
  return root;
}

// A background that fails to load is skipped after LoadBackgroundData has logged why, and the
// others are still registered.
void RegisterBackgroundTemplates(engine::World& world) {
  for (const char* name : kBackgroundNames) {
    auto data = LoadBackgroundData(name);
    if (!data) continue;
    // The registered builder holds its own share of the data, which therefore outlives this loop
    // and serves each later build without reading the file again.
    auto shared = std::make_shared<BackgroundData>(std::move(*data));
    world.RegisterTemplate(std::string(MainScene::kBackgroundFolder) + name,
                           [shared](engine::Transform* parent) { return BuildBackground(*shared, parent); });
  }
}

// Collects every problem instead of stopping at the first; an empty list means that all rows
// passed. The sceneStart argument is the arrival point for maps other than the town.
std::vector<std::string> CheckBackgrounds(const MasterTables& tables, const std::string& folder, Vec2 sceneStart) {
  std::vector<std::string> problems;
  std::map<std::string, std::optional<BackgroundData>> loaded;
  const auto& maps = tables.Maps.Entities;
  for (size_t i = 0; i < maps.size(); ++i) {
    const MapEntity& row = maps[i];
    const std::string where = "Maps row " + std::to_string(i) + " (" + row.StringId + ")";
    // Rows may share a background, so each is parsed once. A failed one is stored as empty too:
    // its error is reported a single time and later rows that name it are skipped.
    auto it = loaded.find(row.Background);
    if (it == loaded.end()) {
      auto text = engine::Assets::ReadText(folder + "/" + row.Background + ".json");
      std::string error = "missing file";
      std::optional<BackgroundData> data = text ? BackgroundData::Parse(row.Background, *text, &error) : std::nullopt;
      if (!data) problems.push_back("Background " + row.Background + ": " + error);
      it = loaded.emplace(row.Background, std::move(data)).first;
    }
    if (!it->second) continue;
    const BackgroundData& bg = *it->second;
    // The town's townspeople are its facilities: each one stands there once.
    if (row.Background == "Town")
      for (int t = 0; t < EnumCount<NPCType>(); ++t) {
        // The cast relies on the NPCType values running from 0 without gaps.
        const NPCType type = static_cast<NPCType>(t);
        const auto n =
            std::count_if(bg.npcs.begin(), bg.npcs.end(), [type](const BackgroundNpc& p) { return p.type == type; });
        if (n != 1)
          problems.push_back(where + ": background Town has " + std::to_string(n) + " townspeople " +
                             EnumNameString(type) + ", expected 1");
      }
    const Rect& area = bg.enemyBoundary;
    auto inside = [&](Vec2 p) { return area.Contains(p); };
    // The town is tested with its own arrival point, the other backgrounds with the scene's common
    // one.
    if (row.Background == "Town" ? !inside(bg.playerPos) : !inside(sceneStart))
      problems.push_back(where + ": the arrival point lies outside the enemy boundary of " + row.Background);
    for (GateDirection dir : {GateDirection::West, GateDirection::East, GateDirection::North, GateDirection::South}) {
      const std::string* column = &GateColumn(row, dir);
      // An empty column means that the row leads nowhere on that side. A gate the background has
      // there anyway isn't reported.
      if (column->empty()) continue;
      const BackgroundGate* gate = bg.Gate(dir);
      if (!gate) {
        problems.push_back(where + " column Gate" + EnumNameString(dir) + ": background " + row.Background +
                           " has no " + EnumNameString(dir) + " gate");
        continue;
      }
      // The point tested is the gate's position plus the arrival offset of its side, not the gate
      // itself, which may lie outside the area.
      if (!inside(BackgroundData::ArrivalBeside(*gate)))
        problems.push_back(where + ": arriving by the " + EnumNameString(dir) + " gate of " + row.Background +
                           " lands outside its enemy boundary");
    }
  }
  return problems;
}

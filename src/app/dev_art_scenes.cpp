/*
 * Builds contact sheets of the development art and registers each one as a scene. A page function
 * loads sprites and records them, with labels, in a Page, in pixels from the top-left with y
 * growing downward; a Shelf hands out most of the positions. Show then turns the finished page
 * into game objects, flipping y and dividing by 16 to get world units. DevArtScreenSize builds the
 * same page just to measure it, so a caller can learn the size without showing the scene. Pages
 * aren't kept: each request builds its own.
 */
#include "app/dev_art_scenes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "world/map_layout.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kPageWidth = 960;
constexpr int kGap = 2;

// What a contact sheet shows: sprites and labels at logical pixels from the
// top-left of the page.
struct Placed {
  // Not null in a page filled through Put; Show reads it without a check.
  SpritePtr sprite;
  int x = 0, y = 0;  // top-left of the sprite's rectangle
};
struct Label {
  std::string text;
  int x = 0, y = 0;
};
struct Page {
  std::vector<Placed> sprites;
  std::vector<Label> labels;
  int width = kPageWidth, height = 0;
};

// Resource paths of every file under assets/<folder> ending in `ext`, sorted.
std::vector<std::string> Resources(const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  fs::path root(Assets::Root());
  // With an error code the folder test reports failure without throwing, and a missing folder
  // gives an empty list.
  std::error_code ec;
  if (!fs::is_directory(root / folder, ec)) return out;
  for (auto& e : fs::recursive_directory_iterator(root / folder, ec)) {
    std::string p = fs::relative(e.path(), root).generic_string();
    if (p.size() > ext.size() && p.compare(p.size() - ext.size(), ext.size(), ext) == 0)
      out.push_back(p.substr(0, p.size() - ext.size()));
  }
  // Directory iteration has no fixed order; sorting gives the same page on each run and lets
  // CharactersPage group sheets by watching for a change of folder.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<nlohmann::json> TableRows(const std::string& table) {
  auto text = Assets::ReadText(Assets::PathFor("tables/" + table, ".json"));
  // The last argument turns parse exceptions off, so a missing or broken table ends as a discarded
  // value and yields no rows.
  auto j = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (j.is_discarded() || !j.contains("Entities")) return {};
  return j["Entities"].get<std::vector<nlohmann::json>>();
}

// Lays boxes left to right, wrapping at the page width.
class Shelf {
 public:
  explicit Shelf(Page& page, int top = 0) : page_(page), y_(top) {}
  // The top-left where a box of w x h goes next.
  std::pair<int, int> Next(int w, int h) {
    // The test for x_ > 0 lets a box wider than the page have a row to itself instead of leaving
    // an empty row above it. On a 960 page, boxes of 20 advance by 22: the 43rd starts at 924 and
    // fits, the next would end at 966 and wraps.
    if (x_ > 0 && x_ + w > page_.width) NewRow();
    auto at = std::pair{x_, y_};
    x_ += w + kGap;
    rowH_ = std::max(rowH_, h);
    page_.height = std::max(page_.height, y_ + rowH_);
    return at;
  }
  void NewRow(int extra = 0) {
    y_ += rowH_ + kGap + extra;
    x_ = 0;
    rowH_ = 0;
  }
  void Heading(const std::string& text) {
    // A heading closes a row that is in use and adds 6 pixels of space. After an explicit NewRow
    // both values are 0, so no second gap is added.
    if (x_ > 0 || rowH_ > 0) NewRow(6);
    page_.labels.push_back({text, 0, y_});
    // Room for the 16-pixel label box that Show makes, plus 2.
    y_ += 18;
    page_.height = std::max(page_.height, y_);
  }
  int y() const { return y_ + rowH_; }

 private:
  Page& page_;
  int x_ = 0, y_ = 0, rowH_ = 0;
};

// Drops sprites that failed to load, so a missing picture leaves a gap on the page instead of a
// null entry.
void Put(Page& page, SpritePtr s, int x, int y) {
  if (s) page.sprites.push_back({std::move(s), x, y});
}

// Every body sheet, one row of its twelve frames per body, grouped by folder.
Page CharactersPage() {
  Page page;
  Shelf shelf(page);
  std::string group;
  for (const auto& sheet : Resources("Sprites/Body", ".sheet.json")) {
    std::string folder = fs::path(sheet).parent_path().generic_string();
    if (folder != group) {
      shelf.Heading(folder.substr(std::string("Sprites/Body/").size()));
      group = folder;
    }
    auto frames = Sprites::LoadAll(sheet);
    if (frames.empty()) continue;
    // The first frame sets the cell size for the whole sheet.
    int fw = static_cast<int>(frames[0]->rect.width), fh = static_cast<int>(frames[0]->rect.height);
    int labelW = 144;
    // Label and frames are reserved as one box so they can't be split over two rows. The height is
    // at least 16 to hold the label, which sits at the bottom: with frames 24 high it starts 8
    // pixels down.
    auto [x, y] = shelf.Next(labelW + static_cast<int>(frames.size()) * (fw + 1), std::max(fh, 16));
    page.labels.push_back({fs::path(sheet).filename().string(), x, y + std::max(0, fh - 16)});
    for (size_t i = 0; i < frames.size(); ++i) Put(page, frames[i], x + labelW + static_cast<int>(i) * (fw + 1), y);
  }
  return page;
}

// Icons on their slots: items on the frame of their tier, magics and buffs on
// the background their buff row names, then every other icon and UI sheet.
Page IconsPage() {
  Page page;
  Shelf shelf(page);
  // Reserves a 20 x 20 cell even if a sprite is missing, and centres the icon in it: one 16 wide
  // starts 2 pixels in.
  auto onSlot = [&](SpritePtr slot, SpritePtr icon) {
    auto [x, y] = shelf.Next(20, 20);
    Put(page, slot, x, y);
    if (icon)
      Put(page, icon, x + (20 - static_cast<int>(icon->rect.width)) / 2,
          y + (20 - static_cast<int>(icon->rect.height)) / 2);
  };
  shelf.Heading("Sprites/Icons/Item (on their tier frames)");
  for (auto& row : TableRows("Items"))
    onSlot(Sprites::Load("Sprites/Icons/Slot/Tier_" + row.value("Tier", "")),
           Sprites::Load("Sprites/Icons/Item/" + row.value("Icon", "")));
  shelf.Heading("Sprites/Icons/Magic (buffs on their backgrounds)");
  std::vector<std::string> shown;
  std::map<std::string, std::string> background;
  // Filled before the first call of magic, which looks icons up here. If several rows name one
  // icon, the last row's background stays.
  for (auto& row : TableRows("MagicBuffs")) background[row.value("Icon", "")] = row.value("Background", "");
  auto magic = [&](const std::string& icon, const std::string& tier) {
    // Magics and buffs can name the same icon; it is drawn once, at its first appearance.
    if (std::find(shown.begin(), shown.end(), icon) != shown.end()) return;
    shown.push_back(icon);
    // A buff background wins over the tier, even for an icon that came from the Magics table.
    auto bg = background.count(icon) ? Sprites::Load("Sprites/Icons/Slot/Buff" + background[icon])
                                     : Sprites::Load("Sprites/Icons/Slot/Tier_" + tier);
    onSlot(bg, Sprites::Load("Sprites/Icons/Magic/" + icon));
  };
  for (auto& row : TableRows("Magics")) magic(row.value("Icon", ""), row.value("Tier", ""));
  for (auto& row : TableRows("MagicBuffs")) magic(row.value("Icon", ""), "Normal");
  for (const char* sheet :
       {"Sprites/Icons/Currency", "Sprites/Icons/Action", "Sprites/Icons/Menu", "Sprites/Icons/Slot",
        "Sprites/Icons/Misc", "Sprites/Shop", "Sprites/Pictures/Character", "Sprites/Pictures/ShapeChange",
        "Sprites/Pictures/Friend", "Sprites/UI/Hud", "Sprites/UI/Widgets", "Sprites/UI/Popup"}) {
    shelf.Heading(sheet);
    for (auto& s : Sprites::LoadAll(sheet)) {
      auto [x, y] = shelf.Next(static_cast<int>(s->rect.width), static_cast<int>(s->rect.height));
      Put(page, s, x, y);
    }
  }
  shelf.Heading("Sprites/Effects");
  for (const auto& sheet : Resources("Sprites/Effects", ".sheet.json")) {
    auto frames = Sprites::LoadAll(sheet);
    // The strip is measured first, so that all frames of an effect stay on one row.
    int w = 0, h = 0;
    for (auto& f : frames) {
      w += static_cast<int>(f->rect.width) + 1;
      h = std::max(h, static_cast<int>(f->rect.height));
    }
    auto [x, y] = shelf.Next(w, h);
    for (auto& f : frames) {
      Put(page, f, x, y);
      x += static_cast<int>(f->rect.width) + 1;
    }
  }
  return page;
}

// Per tile set: a sample map drawn from its layout file, and every tile and prop of the set.
Page MapsPage() {
  Page page;
  Shelf shelf(page);
  for (const auto& path : Resources("Maps/Dev", ".json")) {
    auto text = Assets::ReadText(Assets::PathFor(path, ".json"));
    std::string error;
    auto layout = MapLayout::Parse(text.value_or(""), &error);
    if (!layout) {
      Log::Warning("Map layout {}: {}", path, error);
      continue;
    }
    shelf.Heading(layout->tileset + " (sample map " + fs::path(path).filename().string() + ")");
    int mw = layout->width * 16, mh = layout->height * 16;
    // The shelf knows just the map's rectangle; the tile set to its right is placed by hand below.
    auto [x0, y0] = shelf.Next(mw, mh);
    for (int y = 0; y < layout->height; ++y)
      for (int x = 0; x < layout->width; ++x)
        if (!layout->tile(x, y).empty())
          Put(page, Sprites::Find(layout->tileset, layout->tile(x, y)), x0 + x * 16, y0 + y * 16);
    auto props = layout->props;
    // Props further down the map come later in the list, and Show creates objects in list order.
    // The stable sort keeps the layout's order within a row.
    std::stable_sort(props.begin(), props.end(), [](const MapProp& a, const MapProp& b) { return a.y < b.y; });
    for (auto& p : props) {
      auto s = Sprites::Find(p.sheet, p.sprite);
      if (!s) continue;
      int w = static_cast<int>(s->rect.width), h = static_cast<int>(s->rect.height);
      // Centres the prop on its tile and stands it on the tile's lower edge. A 32 x 48 sprite on
      // tile (2, 3) starts at x = 32 + 8 - 16 = 24 and y = 64 - 48 = 16 within the map.
      Put(page, s, x0 + p.x * 16 + 8 - w / 2, y0 + (p.y + 1) * 16 - h);
    }
    // The whole set beside it, in rows of sixteen tiles.
    auto tiles = Sprites::LoadAll(layout->tileset);
    // 16 * 17 is sixteen tiles of 16 pixels, each with a 1-pixel gap: the sixteenth ends at 271
    // and fits, the seventeenth wraps.
    int tx = 0, ty = 0, rowH = 0, setW = 16 * 17, setX = x0 + mw + 8;
    for (auto& s : tiles) {
      int w = static_cast<int>(s->rect.width), h = static_cast<int>(s->rect.height);
      if (tx + w > setW) {
        tx = 0;
        ty += rowH + 1;
        rowH = 0;
      }
      Put(page, s, setX + tx, y0 + ty);
      tx += w + 1;
      rowH = std::max(rowH, h);
    }
    // The set may reach below the map without the shelf knowing, so the page height is raised here
    // and the next line adds the difference to the row. A map 160 high beside a set 200 high gives
    // 40 extra.
    page.height = std::max(page.height, y0 + ty + rowH);
    shelf.NewRow(std::max(0, ty + rowH - mh));
  }
  shelf.Heading("Sprites/Tiles/Common");
  for (auto& s : Sprites::LoadAll("Sprites/Tiles/Common")) {
    auto [x, y] = shelf.Next(static_cast<int>(s->rect.width), static_cast<int>(s->rect.height));
    Put(page, s, x, y);
  }
  return page;
}

struct ArtScene {
  const char* name;
  Page (*build)();
};
constexpr ArtScene kScenes[] = {
    {"DevArtCharacters", CharactersPage}, {"DevArtIcons", IconsPage}, {"DevArtMaps", MapsPage}};

void Show(const Page& page) {
  World& w = World::Current();
  auto* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = {0.33f, 0.35f, 0.42f, 1};
  int pw = Screen::width(), ph = Screen::height();
  // Half the screen at 16 pixels per unit: a width of 960 puts the camera at x = 30, the middle of
  // a view that starts at world x = 0.
  camObj->transform()->SetPosition(Vec3{pw / 32.f, ph / 32.f, 0});
  for (const auto& p : page.sprites) {
    auto* go = w.CreateGameObject(p.sprite->name);
    float sw = p.sprite->rect.width, sh = p.sprite->rect.height;
    // Objects are placed by their pivot, and world y grows upward. On a screen 480 high, a 16 x 16
    // sprite with a centred pivot at page (32, 0) goes to (40 / 16, 472 / 16) = (2.5, 29.5).
    go->transform()->SetPosition(
        Vec3{(p.x + p.sprite->pivot.x * sw) / 16.f, (ph - p.y - sh + p.sprite->pivot.y * sh) / 16.f, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = p.sprite;
    r->sortByY = false;
  }
  Canvas* canvas = CreateCanvas("Labels");
  for (const auto& l : page.labels) {
    auto* go = CreateUIObject("Label", canvas->transform());
    // Anchored to the top-left corner, where y grows upward, hence the minus sign.
    RectOf(go)->Place({0, 1}, {static_cast<float>(l.x), static_cast<float>(-l.y)}, {600, 16});
    auto* t = go->AddComponent<Text>();
    t->text = l.text;
    t->wrap = false;
    t->raycastTarget = false;
  }
}

}  // namespace

void RegisterDevArtScenes(World& world) {
  for (const ArtScene& s : kScenes) {
    // The function pointer is copied into the callback; the page is built when the scene runs, not
    // at registration.
    auto build = s.build;
    world.RegisterScene(s.name, [build] { Show(build()); });
  }
}

// For an unknown scene name it returns false and leaves width and height as they were; for a known
// one both pointers must be valid.
bool DevArtScreenSize(const std::string& scene, int* width, int* height) {
  for (const ArtScene& s : kScenes)
    if (scene == s.name) {
      // Height is known only after layout, so the full page is built, sprites loaded included.
      Page page = s.build();
      *width = page.width;
      *height = page.height + 4;
      return true;
    }
  return false;
}

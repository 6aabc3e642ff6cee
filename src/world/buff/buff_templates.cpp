#include "world/buff/buff_templates.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "world/buff/base_buff.h"
#include "world/buff/buff_manager.h"

using engine::GameObject;
using engine::RectOf;
using engine::Transform;

namespace {

constexpr engine::Vec2 kCell{40, 36};
constexpr const char* kSlotFolder = "Sprites/Icons/Slot/";
constexpr int kColumns = 7;  // icons side by side between the left and right columns

GameObject* BuildBuffIcon(Transform* parent) {
  GameObject* root = engine::CreateUIObject("BuffIcon", parent);
  RectOf(root)->sizeDelta = kCell;
  auto* background = root->AddComponent<engine::Image>();
  background->preserveAspect = true;  // the 18 px slot drawn at twice its size
  auto* buff = root->AddComponent<BaseBuff>();
  buff->blueBackground = engine::Sprites::Load(std::string(kSlotFolder) + "BuffBlue");
  buff->redBackground = engine::Sprites::Load(std::string(kSlotFolder) + "BuffRed");
  buff->button = root->AddComponent<engine::Button>();

  GameObject* icon = engine::CreateUIObject("icon", root->transform());
  RectOf(icon)->Place({0.5f, 0.5f}, {0, 0}, {32, 32});
  auto* iconImage = icon->AddComponent<engine::Image>();
  iconImage->raycastTarget = false;
  buff->icon = iconImage;

  // A dark strip keeps the countdown readable over any icon and ground.
  GameObject* strip = engine::CreateUIObject("timeBack", root->transform());
  RectOf(strip)->Place({0.5f, 0}, {0, -1}, {kCell.x, 14});
  auto* stripImage = strip->AddComponent<engine::Image>();
  stripImage->color = {0, 0, 0, 0.6f};
  stripImage->raycastTarget = false;

  GameObject* time = engine::CreateUIObject("timeText", root->transform());
  RectOf(time)->Place({0.5f, 0}, {0, -2}, {kCell.x, 16});
  auto* label = time->AddComponent<engine::Text>();
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->wrap = false;
  label->raycastTarget = false;
  buff->timeText = label;
  return root;
}

}  // namespace

void RegisterBuffTemplates(engine::World& world) { world.RegisterTemplate(BuffManager::kBuffIconTemplate, BuildBuffIcon); }

BuffManager* BuildBuffBar(Transform* hud) {
  GameObject* bar = engine::CreateUIObject("BuffBar", hud);
  // Top centre, under the map's name and the dungeon timer: the left column
  // holds the bars and the trackers, the right one the purse and the menu.
  RectOf(bar)->Place({0.5f, 1}, {0, -56}, {kColumns * (kCell.x + 4), kCell.y});
  auto* row = bar->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 4;
  row->childAlignment = engine::TextAnchor::UpperCenter;
  return bar->AddComponent<BuffManager>();
}

/*
 * Lays out a row of buttons and keeps one marked as open. A click goes to Select, which calls Show
 * to store the index and recolour the captions, then emits onTabChanged.
 */
#include "ui/widgets/tabs.h"

#include "engine/log.h"

using engine::RectOf;

namespace widgets {

void Tabs::Show(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  selected_ = index;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i)
    if (auto* tab = tabs[i].get())
      if (auto* caption = tab->GetComponentInChildren<engine::Text>(true))
        caption->color = i == index ? openColor : closedColor;
}

void Tabs::Select(int index) {
  if (index < 0 || index >= static_cast<int>(tabs.size())) {
    engine::Log::Warning("{} has no tab {}", gameObject()->name, index);
    return;
  }
  // Show runs before the signal, so a handler that reads selected() gets the new index.
  Show(index);
  onTabChanged.Invoke(index);
}

// No tab is opened here: selected() stays -1 and the captions stay white until the first Show or
// Select.
Tabs* CreateTabs(engine::Transform* parent, const std::string& name, const Placement& at,
                 const std::vector<std::string>& captionKeys, engine::Vec2 tabSize, float spacing) {
  auto* row = engine::CreateUIObject(name, parent);
  Place(RectOf(row), at);
  auto* tabs = row->AddComponent<Tabs>();
  float x = 0;
  for (size_t i = 0; i < captionKeys.size(); ++i) {
    auto* b = CreateTextButton("Tab" + std::to_string(i), row->transform(), captionKeys[i]);
    RectOf(b)->Place({0, 0.5f}, {x, 0}, tabSize);
    const int index = static_cast<int>(i);
    b->onClick.Connect(tabs, [tabs, index] { tabs->Select(index); });
    tabs->tabs.emplace_back(b);
    // With a width of 60 and spacing 2, the tabs start at x 0, 62 and 124.
    x += tabSize.x + spacing;
  }
  return tabs;
}

}  // namespace widgets

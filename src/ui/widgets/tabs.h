#pragma once
#include <string>
#include <vector>

#include "engine/signal.h"
#include "engine/ui/ui.h"
#include "ui/widgets/placement.h"

namespace widgets {

// A row of tab buttons of which one is open. A tap on a tab opens it and emits
// onTabChanged with its index, also for the tab already open (a panel refreshes
// on it). The open tab's caption takes openColor, the others closedColor.
class Tabs : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Button>> tabs;
  engine::Color openColor = engine::Color::White();
  engine::Color closedColor{0.6f, 0.6f, 0.65f, 1};
  engine::Signal<int> onTabChanged;

  int selected() const { return selected_; }  // -1 before the first
  // Opens a tab as a tap would; an index without a tab is ignored.
  void Select(int index);
  // Only recolours, for a panel that sets its tab itself.
  void Show(int index);

 private:
  int selected_ = -1;
};

// Tabs side by side from the left of `at`, each `tabSize` wide, with localized captions.
Tabs* CreateTabs(engine::Transform* parent, const std::string& name, const Placement& at,
                 const std::vector<std::string>& captionKeys, engine::Vec2 tabSize, float spacing = 2);

}  // namespace widgets

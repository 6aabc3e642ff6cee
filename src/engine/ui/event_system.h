#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

union SDL_Event;
struct SDL_Keysym;

namespace engine {

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, 0.. touches
  Vec2 position;       // screen coordinates (logical pixels, y up)
  Vec2 pressPosition;
  // Movement since the last event. Begin-drag carries all the movement since the
  // press (the move that crossed the threshold); the first drag, sent right after
  // it, carries the same, so drag deltas alone add up to the whole way.
  Vec2 delta;
  Vec2 scrollDelta;  // wheel notches; y > 0 scrolls up
  GameObject* pointerCurrentRaycast = nullptr;  // topmost hit under the pointer
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  // A handler may clear this in OnInitializePotentialDrag to drag from the first move.
  bool useDragThreshold = true;
};

// Implemented by components that take pointer events. Events go to the topmost
// raycast target under the pointer and then up its parents to the first object
// that handles that kind of event.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A release over the object that took the press, unless a drag by another object took it over.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection follows presses: pressing a selectable object selects it, pressing
// anything else clears the selection.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
// Keyboard text for the selected object.
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const char* utf8) = 0;
  virtual void OnTextEditing(const char* utf8, int cursor) = 0;
  virtual void OnKeyDown(const SDL_Keysym& key) = 0;
};

// Runs fn on every enabled component of go that implements I; false if none.
template <class I, class F>
bool ExecuteEvent(GameObject* go, F&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  bool any = false;
  std::vector<I*> targets;
  for (auto& c : go->components())
    if (c->isActiveAndEnabled())
      if (auto* h = c->template As<I>()) targets.push_back(h);
  for (I* h : targets) {
    fn(*h);
    any = true;
  }
  return any;
}

// go or its nearest ancestor with an enabled component implementing I.
template <class I>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) continue;
    for (auto& c : g->components())
      if (c->isActiveAndEnabled() && c->template As<I>()) return g;
  }
  return nullptr;
}

class WorldFollower;

// The UI toolkit's frame: queues SDL pointer and text events, delivers them in
// PreUpdate (before game Updates), lays out every canvas before each raycast and
// before drawing, and draws the canvases through the RenderSystem. Works the same without a window: tests feed
// synthetic SDL events through World::DispatchEvent.
class UISystem : public EngineSystem, public RenderHook {
 public:
  UISystem();
  ~UISystem() override;
  int order() const override { return -100; }

  void OnEvent(const SDL_Event& e) override;
  void PreUpdate() override;
  void BeforeDraw(const CameraView* view) override;
  void DrawWorld(Graphics& g, const CameraView& view) override;
  void DrawScreen(Graphics& g) override;

  // Pointer input in screen coordinates (what the SDL events turn into).
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);
  void Scroll(Vec2 screen, Vec2 delta);

  // The topmost raycast target under a screen point on the screen canvases.
  GameObject* Raycast(Vec2 screen);
  bool IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }
  // A pointer currently pressed on the UI (the world should ignore it).
  bool IsPointerCapturedByUI(int pointerId) const;

  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* go);
  bool textInputActive() const;

  // Lays out every canvas now (layout also runs before input and before drawing).
  void RebuildLayout();
  // Lays out the canvas tree that rt belongs to.
  void RebuildLayout(RectTransform* rt);

  float dragThreshold = 5;  // logical pixels

  // Called by components.
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  void AddFollower(WorldFollower* f);
  void RemoveFollower(WorldFollower* f);

 private:
  struct Pointer {
    Vec2 position, pressPosition;
    Ref<GameObject> press, drag, rawPress;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool onUI = false;
  };
  struct Entry {
    UiDrawable* drawable;
    Component* component;
    Rect clip;
    bool clipped;
  };
  std::vector<Canvas*> SortedRoots(Canvas::RenderMode mode) const;
  void Collect(Canvas* c, std::vector<Entry>& out);
  void DrawCanvas(Canvas* c, UiPainter& p);
  void Visit(GameObject* go, std::vector<Entry>& out, Rect clip, bool clipped);
  void Handle(const SDL_Event& e);
  void UpdateFollowers(const CameraView* view);
  PointerEventData EventData(int id, const Pointer& p) const;

  std::vector<Canvas*> canvases_;
  long long canvasSeq_ = 0;
  std::vector<WorldFollower*> followers_;
  std::vector<SDL_Event> queue_;
  std::map<int, Pointer> pointers_;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
  Vec2 mousePosition_;
  Ref<GameObject> selected_;
  std::vector<Entry> entries_;
  bool hooked_ = false;
};

}  // namespace engine

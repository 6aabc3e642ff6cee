/*
 * Keeps the registered canvases and followers, lays out and draws the UI, and turns SDL input into
 * calls on handler objects. Events are queued as they arrive and handled in PreUpdate, where a
 * press, move or release updates one Pointer record per mouse or finger. Hit testing and drawing
 * share the same traversal: drawing runs through it forwards, Raycast backwards, so what is drawn
 * last is hit first. Handlers can change pointers and canvases while they run, so the code looks
 * records up again after calling them and loops over copies.
 */
#include "engine/ui/event_system.h"

#include <SDL_events.h>

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/ui/follow.h"
#include "engine/ui/layout.h"

namespace engine {
UISystem::UISystem() = default;
// The render system may already be gone when the world tears down; it never
// calls hooks after that, so there is nothing to unhook.
UISystem::~UISystem() = default;

// ---- registration ----

void UISystem::AddCanvas(Canvas* c) {
  // The render hook is added once, with the first canvas, and stays even if every canvas leaves
  // later.
  if (canvases_.empty() && !hooked_) {
    c->gameObject()->world()->GetSystem<RenderSystem>().AddHook(this);
    hooked_ = true;
  }
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) {
    // A canvas that is disabled and enabled again gets a new number, so it moves above others of
    // equal sortingOrder.
    c->seq_ = ++canvasSeq_;
    canvases_.push_back(c);
  }
}
void UISystem::RemoveCanvas(Canvas* c) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end()); }

void UISystem::AddFollower(WorldFollower* f) {
  if (std::find(followers_.begin(), followers_.end(), f) == followers_.end()) followers_.push_back(f);
}
void UISystem::RemoveFollower(WorldFollower* f) {
  followers_.erase(std::remove(followers_.begin(), followers_.end(), f), followers_.end());
}

// Lists back to front. Nested canvases are left out because Visit reaches them through their root,
// so their own sortingOrder has no effect.
std::vector<Canvas*> UISystem::SortedRoots(Canvas::RenderMode mode) const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_)
    if (c->renderMode == mode && c->isActiveAndEnabled() && !c->destroyPending() && c->isRootCanvas())
      out.push_back(c);
  std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->seq_ < b->seq_;
  });
  return out;
}

// ---- layout and traversal ----

void UISystem::RebuildLayout() {
  // Walks a copy, so a canvas that registers or leaves during layout does not invalidate the loop.
  for (Canvas* c : std::vector<Canvas*>(canvases_))
    if (c->isActiveAndEnabled() && c->isRootCanvas()) RunLayout(RectOf(c));
}

void UISystem::RebuildLayout(RectTransform* rt) { LayoutRebuilder::ForceRebuildLayoutImmediate(rt); }

void UISystem::Collect(Canvas* c, std::vector<Entry>& out) { Visit(c->gameObject(), out, {}, false); }

// An object's own drawables come before its children's, and children go in order, so later
// siblings lie on top. Skipping an object skips its whole subtree.
void UISystem::Visit(GameObject* go, std::vector<Entry>& out, Rect clip, bool clipped) {
  if (!go->activeSelf() || go->destroyPending()) return;
  if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
    Rect r = RectOf(go)->canvasRect();
    // Nested masks narrow each other. The clip is set before the components are listed, so a mask
    // also clips the drawables on its own object.
    clip = clipped ? IntersectRects(clip, r) : r;
    clipped = true;
  }
  for (auto& c : go->components())
    if (c->enabled() && !c->destroyPending())
      if (auto* d = c->As<UiDrawable>()) out.push_back({d, c.get(), clip, clipped});
  for (Transform* t : go->transform()->children()) Visit(t->gameObject(), out, clip, clipped);
}

GameObject* UISystem::Raycast(Vec2 p) {
  // Layout runs first, so the test uses current rectangles even when an earlier event of the same
  // batch moved something.
  RebuildLayout();
  auto roots = SortedRoots(Canvas::RenderMode::ScreenSpace);
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    entries_.clear();
    Collect(*it, entries_);
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
      auto* g = e->component->As<Graphic>();
      // Graphics that are not raycast targets let the pointer through to what lies below.
      if (!g || !g->raycastTarget) continue;
      if (e->clipped && !e->clip.Contains(p)) continue;
      if (RectOf(g)->Contains(p)) return g->gameObject();
    }
  }
  return nullptr;
}

// ---- drawing ----

void UISystem::UpdateFollowers(const CameraView* view) {
  for (WorldFollower* f : std::vector<WorldFollower*>(followers_))
    if (f->isActiveAndEnabled()) f->Apply(view);
}

void UISystem::BeforeDraw(const CameraView* view) {
  // Followers go first, so the layout below already includes what they changed this frame.
  UpdateFollowers(view);
  RebuildLayout();
}

void UISystem::DrawCanvas(Canvas* c, UiPainter& p) {
  entries_.clear();
  Collect(c, entries_);
  for (auto& e : entries_) {
    // Each entry carries its full, already intersected clip, so one push and one pop per drawable
    // are enough.
    if (e.clipped) p.PushClip(e.clip);
    e.drawable->DrawUi(p);
    if (e.clipped) p.PopClip();
  }
}

void UISystem::DrawWorld(Graphics& g, const CameraView& view) {
  for (Canvas* c : SortedRoots(Canvas::RenderMode::WorldSpace)) {
    // Each world canvas gets its own painter, since the mapping depends on that canvas; screen
    // canvases share one.
    UiPainter p(g, *c, view);
    DrawCanvas(c, p);
  }
}

void UISystem::DrawScreen(Graphics& g) {
  UiPainter p(g);
  for (Canvas* c : SortedRoots(Canvas::RenderMode::ScreenSpace)) DrawCanvas(c, p);
}

// ---- events ----

void UISystem::OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_KEYDOWN:
      // Stored by value: the event passed in need not outlive this call.
      queue_.push_back(e);
      break;
    default:
      break;
  }
}

void UISystem::PreUpdate() {
  // Layout runs where it is needed: before every raycast and before drawing.
  auto q = std::move(queue_);
  // The queue is emptied before handling starts, so events queued by a handler wait for the next
  // PreUpdate.
  queue_.clear();
  for (auto& e : q) Handle(e);
}

void UISystem::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches come as finger events; SDL's mouse copies of them are ignored.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Vec2 p = Screen::FromWindow({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      // Kept because the wheel case scrolls at the last known mouse position.
      mousePosition_ = p;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        PointerDown(-1, p);
      else
        PointerUp(-1, p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Vec2 p = Screen::FromWindow({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      mousePosition_ = p;
      PointerMove(-1, p);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      Vec2 d{e.wheel.preciseX, e.wheel.preciseY};
      // Falls back to whole steps when both precise values are zero.
      if (d.x == 0 && d.y == 0) d = {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
      Scroll(mousePosition_, d);
      break;
    }
    case SDL_FINGERDOWN: {
      int id = 0;
      // Finds the lowest free pointer id, counting from 0; the mouse uses -1. The scan repeats
      // after each bump because the ids come in no useful order: with 1 then 0 in use, the first
      // pass moves id to 1, the second to 2, and the third finds it free.
      for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [f, pid] : fingers_)
          if (pid == id) {
            taken = true;
            ++id;
          }
      }
      fingers_[e.tfinger.fingerId] = id;
      PointerDown(id, Screen::FromWindowFraction({e.tfinger.x, e.tfinger.y}));
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) break;
      Vec2 p = Screen::FromWindowFraction({e.tfinger.x, e.tfinger.y});
      if (e.type == SDL_FINGERMOTION) {
        PointerMove(it->second, p);
      } else {
        // Copied first, because the erase invalidates the iterator. The finger is forgotten before
        // any release handler runs.
        int id = it->second;
        fingers_.erase(it);
        PointerUp(id, p);
      }
      break;
    }
    case SDL_TEXTINPUT:
      ExecuteEvent<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnTextInput(e.text.text); });
      break;
    case SDL_TEXTEDITING:
      ExecuteEvent<ITextInputHandler>(selected_.get(),
                                      [&](ITextInputHandler& h) { h.OnTextEditing(e.edit.text, e.edit.start); });
      break;
    case SDL_KEYDOWN:
      ExecuteEvent<ITextInputHandler>(selected_.get(), [&](ITextInputHandler& h) { h.OnKeyDown(e.key.keysym); });
      break;
    default:
      break;
  }
}

// A snapshot for handlers: writing to it does not change the Pointer. Raycast hit and deltas are
// filled in by the callers.
PointerEventData UISystem::EventData(int id, const Pointer& p) const {
  PointerEventData d;
  d.pointerId = id;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.pointerPress = p.press.get();
  d.pointerDrag = p.drag.get();
  d.dragging = p.dragging;
  d.eligibleForClick = p.eligibleForClick;
  d.useDragThreshold = p.useDragThreshold;
  return d;
}

void UISystem::SetSelected(GameObject* go) {
  GameObject* old = selected_.get();
  if (old == go) return;
  // Changed before the events go out, so OnDeselect already sees the new selection.
  selected_ = go;
  ExecuteEvent<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvent<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

bool UISystem::textInputActive() const {
  GameObject* s = selected_.get();
  // The handler must be on the selected object itself, not just reachable from it.
  return s && GetEventHandler<ITextInputHandler>(s) == s;
}

// Tells where the press began, not where the pointer is now, and holds until release. Pointers
// that are not pressed have no record, so a hovering mouse gives false.
bool UISystem::IsPointerCapturedByUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.onUI;
}

void UISystem::PointerDown(int id, Vec2 pos) {
  if (pointers_.count(id)) PointerUp(id, pos);  // a lost release: finish the old press first
  Pointer& p = pointers_[id];
  p = {};
  p.position = p.pressPosition = pos;
  GameObject* hit = Raycast(pos);
  p.onUI = hit != nullptr;
  p.rawPress = hit;
  // Selection moves before the press is delivered. Pressing where no select handler is found
  // clears it.
  SetSelected(GetEventHandler<ISelectHandler>(hit));
  PointerEventData d = EventData(id, p);
  d.pointerCurrentRaycast = hit;
  d.eligibleForClick = true;
  GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
  if (press) ExecuteEvent<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not presses still becomes the press target, so its click can
  // follow on release.
  if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
  Pointer& q = pointers_[id];  // handlers may have pressed other pointers
  q.press = press;
  q.eligibleForClick = true;
  // May be a different object from the press target, such as a scrolling area around a button.
  q.drag = GetEventHandler<IDragHandler>(hit);
  if (GameObject* drag = q.drag.get()) {
    d.pointerPress = press;
    d.pointerDrag = drag;
    ExecuteEvent<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
    // Copied back because the handler may have cleared it in its copy, to have the drag start on
    // the first move.
    pointers_[id].useDragThreshold = d.useDragThreshold;
  }
}

void UISystem::PointerMove(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  Vec2 delta = pos - p.position;
  p.position = pos;
  GameObject* drag = p.drag.get();
  if (!drag) return;
  if (!p.dragging) {
    // Measured from the press, not from the last move. With a threshold of 10, a press at x 100
    // and a move to 104 starts nothing; a move to 112 then starts the drag with 12, although the
    // last step was 8.
    Vec2 moved = pos - p.pressPosition;
    if (p.useDragThreshold && moved.sqrMagnitude() < dragThreshold * dragThreshold) return;
    p.dragging = true;
    PointerEventData d = EventData(id, p);
    d.delta = moved;
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    // OnBeginDrag may have released this pointer, which removes its record.
    auto found = pointers_.find(id);
    if (found == pointers_.end()) return;
    Pointer& q = found->second;
    // Another object took the drag: the press ends here and can no longer click.
    GameObject* press = q.press.get();
    // An object that takes both the press and the drag keeps its press and can still click.
    if (press && press != drag) {
      PointerEventData up = EventData(id, q);
      ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      q.eligibleForClick = false;
      q.press = nullptr;
    }
    // The first drag carries the same movement, so drags alone add up to the whole way.
    delta = moved;
  }
  // Looked up once more, since the handlers above may have ended the pointer or destroyed the
  // dragged object.
  auto again = pointers_.find(id);
  if (again == pointers_.end() || !again->second.drag) return;
  PointerEventData d = EventData(id, again->second);
  d.delta = delta;
  ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UISystem::PointerUp(int id, Vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A release somewhere new counts as a last move, so the drag receives its final step before it
  // ends.
  if (it->second.position != pos) PointerMove(id, pos);
  it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before the release handlers run, so they see the pointer as up and may press
  // the same id again.
  Pointer p = it->second;
  pointers_.erase(it);
  GameObject* hit = Raycast(pos);
  PointerEventData d = EventData(id, p);
  d.pointerCurrentRaycast = hit;
  GameObject* press = p.press.get();
  if (press) ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // Press and release must lead to the same click handler, though they may hit different graphics.
  // The last test covers an object destroyed by its own OnPointerUp.
  if (press && p.eligibleForClick && press == GetEventHandler<IPointerClickHandler>(hit) && press->alive())
    ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (p.dragging) {
    // The drop target hears first, while the dragged object has not yet had its OnEndDrag.
    if (GameObject* drop = GetEventHandler<IDropHandler>(hit))
      ExecuteEvent<IDropHandler>(drop, [&](IDropHandler& h) { h.OnDrop(d); });
    if (GameObject* drag = p.drag.get())
      ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
}

// Uses no pointer record, so scrolling works the same with or without a press in progress.
void UISystem::Scroll(Vec2 pos, Vec2 delta) {
  GameObject* hit = Raycast(pos);
  GameObject* target = GetEventHandler<IScrollHandler>(hit);
  if (!target) return;
  PointerEventData d;
  d.position = pos;
  d.scrollDelta = delta;
  d.pointerCurrentRaycast = hit;
  ExecuteEvent<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

}  // namespace engine

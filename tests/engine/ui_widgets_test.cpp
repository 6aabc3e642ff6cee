/*
 * Drives the UI widgets with synthetic input and checks the values, events and rectangles that
 * come out. A test builds its widgets on a canvas, usually steps the world once so layout and hit
 * areas are current, then sends gestures through the pointer and reads the result directly, as
 * each gesture runs its own frames. Listeners append to local vectors or counters, so the order
 * and number of notifications are checked along with the final state. Expected positions are in
 * canvas units with y up, worked out from the boxes' rectangles.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui.h"
#include "support/harness.h"
#include "ui_pointer.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::Box;
using ui_test::Pointer;

namespace {

// Members initialise in the order declared: the world has to exist before the pointer that refers
// to it and before the canvas is created.
class UiWidgets : public ::testing::Test {
 protected:
  TestWorld tw;
  Pointer ptr{tw};
  Canvas* canvas = CreateCanvas("Canvas");

  // The listener keeps the raw counter pointer, so the counter must live as long as the button can
  // be clicked. It is also the button's first listener, and RemoveAllListeners takes it away with
  // the rest.
  Button* MakeButton(const std::string& name, Transform* parent, Rect r, int* clicks) {
    auto* go = Box(name, parent, r);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

// ---- buttons ----

enum Scene { kPlain, kDisabled, kWindowAbove, kWindowNoRaycast, kWindowHidden, kCanvasAbove, kCanvasBelow, kInScroll };

// Builds one scene per case around two buttons stacked on the same rectangle, then counts the
// clicks of both. The lower one expects 0 throughout: a press refused by the upper button must not
// fall through to it.
TEST_F(UiWidgets, ButtonClickRules) {
  // The button covers x 100 to 180 and y 100 to 130, so the first point is well inside it. The
  // second is clear of both the button and the window.
  const Vec2 on{140, 115}, off{400, 300};
  struct Case {
    const char* name;
    Scene scene;
    std::function<void(Pointer&)> gesture;
    int clicks;
    int clicksBelow;  // a second button under the first one
  };
  auto tap = [on](Pointer& p) { p.Click(on); };
  const Case cases[] = {
      {"tap", kPlain, tap, 1, 0},
      {"release outside", kPlain, [&](Pointer& p) { p.Down(on); p.Up(off); }, 0, 0},
      {"press outside, release on it", kPlain, [&](Pointer& p) { p.Down(off); p.Up(on); }, 0, 0},
      {"drag away and back", kPlain,
       [&](Pointer& p) { p.Down(on); p.Move(on + Vec2{60, 0}); p.Move(on); p.Up(on); }, 1, 0},
      {"disabled swallows the click", kDisabled, tap, 0, 0},
      {"window above blocks", kWindowAbove, tap, 0, 0},
      {"window that takes no hits lets it through", kWindowNoRaycast, tap, 1, 0},
      {"hidden window lets it through", kWindowHidden, tap, 1, 0},
      {"canvas sorted above blocks", kCanvasAbove, tap, 0, 0},
      {"canvas sorted below does not", kCanvasBelow, tap, 1, 0},
      {"drag taken by the scroll view ends the press", kInScroll,
       [&](Pointer& p) { p.Down(on); p.Move(on + Vec2{0, 12}); p.Up(on + Vec2{0, 12}); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps one scene's windows and canvases from blocking the next
    // one's clicks.
    TestWorld w;
    Pointer p{w};
    Canvas* cv = CreateCanvas("Canvas");
    Transform* parent = cv->transform();
    ScrollRect* scroll = nullptr;
    if (c.scene == kInScroll) {
      auto* view = Box("View", parent, {50, 50, 200, 100});
      view->AddComponent<Image>();
      scroll = view->AddComponent<ScrollRect>();
      auto* content = Box("Content", view->transform(), {0, -200, 200, 300});
      scroll->content = RectOf(content);
      parent = content->transform();
      // The button keeps its screen place inside the content.
    }
    int clicks = 0, below = 0;
    // The content starts at 50 - 200 = -150 on the canvas, so a local y of 250 comes out at 100,
    // and a local x of 50 at 50 + 50 = 100. Both rectangles therefore cover the same canvas area
    // and the gestures need no change.
    Rect br = c.scene == kInScroll ? Rect{50, 250, 80, 30} : Rect{100, 100, 80, 30};
    // Creation order matters: the later sibling lies on top, so this button has to be made first
    // to be the one underneath.
    MakeButton("Below", parent, br, &below);
    Button* b = MakeButton("Button", parent, br, &clicks);
    if (c.scene == kDisabled) b->interactable = false;
    if (c.scene == kWindowAbove || c.scene == kWindowNoRaycast || c.scene == kWindowHidden) {
      auto* win = Box("Window", cv->transform(), {60, 60, 200, 200});
      auto* img = win->AddComponent<Image>();
      img->raycastTarget = c.scene != kWindowNoRaycast;
      if (c.scene == kWindowHidden) win->SetActive(false);
    }
    if (c.scene == kCanvasAbove || c.scene == kCanvasBelow) {
      // The cover spans 640 x 360 and so lies over the button in both cases. Only the sorting
      // order, 5 or -5, decides which canvas gets the press.
      Canvas* other = CreateCanvas("Other", Canvas::RenderMode::ScreenSpace, c.scene == kCanvasAbove ? 5 : -5);
      Box("Cover", other->transform(), {0, 0, 640, 360})->AddComponent<Image>();
    }
    w.Step();
    Vec2 contentBefore = scroll ? scroll->content->anchoredPosition : Vec2{};
    c.gesture(p);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(below, c.clicksBelow);
    // Shows that the drag really moved the content. Without this, zero clicks could also mean that
    // the gesture hit nothing.
    if (scroll) EXPECT_NE(scroll->content->anchoredPosition, contentBefore);
  }
}

TEST_F(UiWidgets, ClickListenersAddAndRemove) {
  int clicks = 0;
  Button* b = MakeButton("B", canvas->transform(), {0, 0, 50, 50}, &clicks);
  std::vector<std::string> heard;
  // Declared ahead of the listener so that the lambda can capture it by reference. It holds the
  // real id by the time a click runs the lambda.
  Signal<>::ListenerId self = 0;
  int second = b->onClick.AddListener([&] { heard.push_back("second"); });
  self = b->onClick.AddListener([&] {
    heard.push_back("once");
    b->onClick.RemoveListener(self);  // removing itself while running
    b->onClick.AddListener([&] { heard.push_back("late"); });  // waits for the next click
  });
  ptr.Click({10, 10});
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "once"}));
  heard.clear();
  // The first removal finds the listener and returns true. The second gets an id that is already
  // gone and returns false.
  EXPECT_TRUE(b->onClick.RemoveListener(second));
  EXPECT_FALSE(b->onClick.RemoveListener(second));
  ptr.Click({10, 10});
  EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
  // The counter from MakeButton ran on both clicks, so changing the listener list during the first
  // one cost it nothing.
  EXPECT_EQ(clicks, 2);
  b->onClick.RemoveAllListeners();
  ptr.Click({10, 10});
  EXPECT_EQ(clicks, 2);
}

// ---- pointer and drag events reach code that implements the handlers ----

class DragProbe : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  std::vector<std::string> log;
  Vec2 begin, total;
  // Records the delta without adding it to the total, because the first drag event carries the
  // same movement again. Adding both would count it twice.
  void OnBeginDrag(PointerEventData& e) override {
    log.push_back("begin");
    begin = e.delta;
  }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    total += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class DropProbe : public Component, public IDropHandler {
 public:
  int drops = 0;
  // The comparison adds 1 only when the event names a dragged object, so a drop without one would
  // leave the count alone.
  void OnDrop(PointerEventData& e) override { drops += e.pointerDrag != nullptr; }
};

// Presses on a child label, drags past the threshold and releases over a second box, checking that
// no movement is lost on the way.
TEST_F(UiWidgets, DragEventsCarryTheWholeMovement) {
  auto* src = Box("Source", canvas->transform(), {0, 0, 100, 100});
  src->AddComponent<Image>();
  auto* probe = src->AddComponent<DragProbe>();
  auto* label = Box("Label", src->transform(), {10, 10, 20, 20});  // hits bubble up to the handler
  label->AddComponent<Text>()->text = "x";
  auto* dst = Box("Target", canvas->transform(), {300, 0, 100, 100});
  dst->AddComponent<Image>();
  auto* drop = dst->AddComponent<DropProbe>();
  tw.Step();
  ptr.Down({15, 15});
  ptr.Move({17, 15});  // under the threshold: nothing yet
  EXPECT_TRUE(probe->log.empty());
  ptr.Move({25, 15});  // crosses it: begin-drag carries all 10 px
  EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag"}));
  EXPECT_EQ(probe->begin, (Vec2{10, 0}));
  EXPECT_EQ(probe->total, (Vec2{10, 0}));
  // A single jump from (25, 15) adds (300, 25) to the 10 already counted, giving (310, 25). The
  // point lies inside the target, so the release there is a drop.
  ptr.Move({325, 40});
  ptr.Up({325, 40});
  EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(probe->total, (Vec2{310, 25}));
  EXPECT_EQ(drop->drops, 1);
}

// ---- slider ----

TEST_F(UiWidgets, SliderClampsRoundsAndNotifiesOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set;
    float want;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2, 1},  {0, 1, false, -3, 0},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4}, {5, 10, false, 0, 5},
      {-5, 5, true, 12, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
    auto* s = Box("S", canvas->transform(), {0, 0, 100, 10})->AddComponent<Slider>();
    s->SetWholeNumbers(c.whole);
    s->SetMaxValue(c.max);
    s->SetMinValue(c.min);
    std::vector<float> heard;
    // Attached after the range is set, so any adjustment of the starting value by those calls is
    // not heard.
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    float before = s->value();
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.want);
    // One notification is due only if the value really moves. Setting 0 on a range of 5 to 10
    // clamps to 5, which is no news for a slider already standing at 5.
    EXPECT_EQ(heard.size(), before == c.want ? 0u : 1u);
    heard.clear();
    s->SetValue(c.set);  // the same again: no news
    EXPECT_TRUE(heard.empty());
    s->SetValueWithoutNotify(c.min);
    EXPECT_TRUE(heard.empty());
  }
}

TEST_F(UiWidgets, SliderFollowsThePointerAndItsFill) {
  auto* go = Box("S", canvas->transform(), {100, 100, 200, 20});
  go->AddComponent<Image>();
  auto* fillArea = Box("Fill Area", go->transform(), {0, 0, 200, 20});
  auto* fill = CreateUIObject("Fill", fillArea->transform());
  fill->AddComponent<Image>();
  auto* s = go->AddComponent<Slider>();
  s->fillRect = RectOf(fill);
  // The fill has no size of its own, so the width of 150 checked below has to come from the
  // slider: 75 percent of the 200 wide fill area.
  RectOf(fill)->sizeDelta = {0, 0};
  s->SetMaxValue(100);
  s->SetWholeNumbers(true);
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  tw.Step();
  // The slider runs from x 100 to 300, so the value is (250 - 100) / 200 of 100, or 75. Two pixels
  // further is 76.
  ptr.Down({250, 110});  // three quarters along
  EXPECT_FLOAT_EQ(s->value(), 75);
  tw.Step();
  EXPECT_FLOAT_EQ(RectOf(fill)->canvasRect().width, 150);
  ptr.Move({252, 110});  // no threshold for a slider
  EXPECT_FLOAT_EQ(s->value(), 76);
  ptr.Move({500, 110});  // past the end
  ptr.Up({500, 110});
  EXPECT_FLOAT_EQ(s->value(), 100);
  // The release at the same far point repeats 100 and adds no entry.
  EXPECT_EQ(heard, (std::vector<float>{75, 76, 100}));
  s->interactable = false;
  // This point would set 5 if the slider still took input.
  ptr.Click({110, 110});
  EXPECT_FLOAT_EQ(s->value(), 100);
}

// ---- layout ----

TEST_F(UiWidgets, GridPlacesCellsByConstraint) {
  using C = GridLayoutGroup::Constraint;
  struct Case {
    const char* name;
    C constraint;
    int count;
    Axis startAxis;
    std::vector<std::pair<int, int>> cells;  // (column, row) per child
    Vec2 fitted;                             // preferred size
  };
  // cell 20x10, spacing 2x3, padding left 4 top 5 (right 1, bottom 1)
  const Case cases[] = {
      {"two columns", C::FixedColumnCount, 2, Axis::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}, {47, 42}},
      {"two rows", C::FixedRowCount, 2, Axis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {69, 29}},
      {"two rows, down first", C::FixedRowCount, 2, Axis::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}, {69, 29}},
      {"as many as fit in 70", C::Flexible, 0, Axis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {0, 29}},
  };
  // The fitted sizes follow from padding, cells and gaps. Two columns are 4 + 1 + 2 * 20 + 2 = 47
  // wide, and five children make three rows, 5 + 1 + 3 * 10 + 2 * 3 = 42 high.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = Box("Grid", canvas->transform(), {0, 0, 70, 100});
    auto* g = go->AddComponent<GridLayoutGroup>();
    g->cellSize = {20, 10};
    g->spacing = {2, 3};
    // The order is left, right, top, bottom.
    g->padding = {4, 1, 5, 1};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startAxis = c.startAxis;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(RectOf(CreateUIObject("Cell", go->transform())));
    kids[3]->gameObject()->SetActive(false);  // hidden cells leave no gap
    // Dropped from the expectations too, so the five cells of each case line up with the five
    // visible children.
    kids.erase(kids.begin() + 3);
    auto* fitter = go->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The flexible grid keeps its width of 70, since that decides the column count: 65 remain
    // inside the padding, where three cells take 64 and four would need 86. Its expected width of
    // 0 means the width is not checked.
    if (c.constraint != C::Flexible) fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    tw.Step();
    Rect grid = RectOf(go)->canvasRect();
    for (size_t i = 0; i < kids.size(); ++i) {
      Rect r = kids[i]->canvasRect();
      auto [col, row] = c.cells[i];
      // Columns repeat every 20 + 2 and rows every 10 + 3. As y points up, a cell's bottom edge is
      // counted down from the grid's top: cell (1, 1) sits 26 right of the left edge and 28 below
      // the top.
      EXPECT_EQ(r, (Rect{grid.x + 4 + col * 22.f, grid.y + grid.height - 5 - row * 13.f - 10, 20, 10})) << "child " << i;
    }
    if (c.fitted.x > 0) EXPECT_FLOAT_EQ(grid.width, c.fitted.x);
    EXPECT_FLOAT_EQ(grid.height, c.fitted.y);
    Destroy(go);
    tw.Step();
  }
}

TEST_F(UiWidgets, VerticalListFitsItsContent) {
  auto* list = Box("List", canvas->transform(), {0, 300, 100, 10});
  // Box left the pivot at the bottom. Moving it to the top makes y 300 the upper edge, which stays
  // fixed while the height is fitted.
  RectOf(list)->pivot = {0, 1};  // grows downwards
  auto* v = list->AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  v->padding = {2, 2, 3, 3};
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  std::vector<RectTransform*> rows;
  for (float h : {10.f, 20.f, 30.f}) {
    auto* r = RectOf(CreateUIObject("Row", list->transform()));
    r->sizeDelta = {5, h};
    rows.push_back(r);
  }
  tw.Step();
  Rect lr = RectOf(list)->canvasRect();
  EXPECT_FLOAT_EQ(lr.height, 3 + 10 + 4 + 20 + 4 + 30 + 3);
  EXPECT_FLOAT_EQ(lr.y + lr.height, 300);  // the top stays put
  // The expected upper edges are 297, then 297 - 10 - 4 = 283, then 283 - 20 - 4 = 259.
  float top = 300 - 3;
  for (auto* r : rows) {
    Rect rr = r->canvasRect();
    EXPECT_FLOAT_EQ(rr.y + rr.height, top);
    EXPECT_FLOAT_EQ(rr.x, 2);
    EXPECT_FLOAT_EQ(rr.width, 96);  // stretched across
    top -= rr.height + 4;
  }
}

// ---- scroll view ----

TEST_F(UiWidgets, ScrollViewScrollsToTopAndStaysInBounds) {
  auto* view = Box("View", canvas->transform(), {100, 50, 200, 100});
  view->AddComponent<Image>();
  auto* sr = view->AddComponent<ScrollRect>();
  auto* content = CreateUIObject("Content", view->transform());
  auto* crt = RectOf(content);
  // Anchored along the view's top edge with the pivot at the top: the width follows the view, and
  // the height set by the fitter grows downwards.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  auto* v = content->AddComponent<VerticalLayoutGroup>();
  v->childControlWidth = true;
  v->childForceExpandWidth = true;
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  sr->content = crt;
  // How far the content's top stands above the view's top at 50 + 100 = 150, which is the amount
  // scrolled out of sight.
  auto topGap = [&] { return (crt->canvasRect().y + crt->canvasRect().height) - 150; };
  // Items added and scrolled to the top in the same frame, before any layout ran.
  for (int i = 0; i < 10; ++i) RectOf(CreateUIObject("Item", content->transform()))->sizeDelta = {0, 30};
  crt->anchoredPosition.y = -500;  // somewhere odd
  sr->ScrollToTop();
  // No frame has run since the ten items were added, so ScrollToTop must have brought the layout
  // up to date itself to reach 10 * 30.
  EXPECT_FLOAT_EQ(crt->canvasRect().height, 300);
  EXPECT_NEAR(topGap(), 0, 1e-3);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4);
  tw.Step();
  EXPECT_NEAR(topGap(), 0, 1e-3);
  ptr.Wheel({200, 100}, -2);  // down two notches
  // A notch moves the content by 16, so two give 32.
  EXPECT_NEAR(topGap(), 32, 1e-3);
  ptr.Wheel({200, 100}, 10);  // far up: clamped at the top
  EXPECT_NEAR(topGap(), 0, 1e-3);
  ptr.Down({200, 60});
  ptr.Move({200, 160});  // drag the content up by 100
  ptr.Up({200, 160});
  EXPECT_NEAR(topGap(), 100, 1e-3);
  sr->ScrollToBottom();
  // The furthest scroll is content height minus view height, 300 - 100.
  EXPECT_NEAR(topGap(), 200, 1e-3);
  ptr.Wheel({500, 100}, 3);  // outside the view: nothing
  EXPECT_NEAR(topGap(), 200, 1e-3);
}

TEST_F(UiWidgets, HorizontalScrollViewScrollsToLeft) {
  auto* view = Box("View", canvas->transform(), {100, 50, 200, 40});
  view->AddComponent<Image>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = true;
  sr->vertical = false;
  auto* content = CreateUIObject("Content", view->transform());
  auto* crt = RectOf(content);
  crt->anchorMin = {0, 0};
  crt->anchorMax = {0, 1};
  crt->pivot = {0, 0.5f};
  crt->sizeDelta = {0, 0};
  content->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
  content->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 8; ++i) RectOf(CreateUIObject("Item", content->transform()))->sizeDelta = {40, 40};
  sr->content = crt;
  auto leftGap = [&] { return 100 - crt->canvasRect().x; };  // content hidden to the left
  sr->ScrollToRight();
  EXPECT_FLOAT_EQ(crt->canvasRect().width, 8 * 40 + 7 * 10);
  // The content is 390 wide in a view of 200, which leaves 190 to scroll. As in the vertical test,
  // this holds before any frame has run.
  EXPECT_NEAR(leftGap(), 390 - 200, 1e-3);
  EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1, 1e-4);
  sr->ScrollToLeft();
  EXPECT_NEAR(leftGap(), 0, 1e-3);
  tw.Step();
  ptr.Wheel({200, 70}, -1);  // wheel down scrolls a lone horizontal view to the right
  EXPECT_NEAR(leftGap(), 16, 1e-3);
  ptr.Down({250, 70});
  ptr.Move({150, 75});  // only the horizontal part moves it
  ptr.Up({150, 75});
  // The drag of 100 to the left adds to the 16 from the wheel. The 5 units upwards are ignored, so
  // the content's y stays at 50.
  EXPECT_NEAR(leftGap(), 116, 1e-3);
  EXPECT_FLOAT_EQ(crt->canvasRect().y, 50);
}

// ---- input field ----

struct Field {
  InputField* field;
  Text* label;
  Text* placeholder;
};

// Builds an input box whose label and placeholder both stretch over it, and hands back plain
// pointers to the parts. The objects belong to the scene, not to the returned struct.
Field MakeField(Transform* parent, Rect r) {
  auto* go = Box("Input", parent, r);
  go->AddComponent<Image>();
  auto* f = go->AddComponent<InputField>();
  auto* label = CreateUIObject("Text", go->transform());
  RectOf(label)->Stretch();
  auto* t = label->AddComponent<Text>();
  auto* ph = CreateUIObject("Placeholder", go->transform());
  RectOf(ph)->Stretch();
  auto* pt = ph->AddComponent<Text>();
  pt->text = "Password";
  f->textComponent = t;
  f->placeholder = pt;
  return {f, t, pt};
}

TEST_F(UiWidgets, PasswordFieldHidesWhatIsTyped) {
  Field f = MakeField(canvas->transform(), {100, 100, 200, 20});
  f.field->contentType = InputField::ContentType::Password;
  f.field->characterLimit = 8;
  std::vector<std::string> changes, ends;
  f.field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f.field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  tw.Step();
  EXPECT_TRUE(f.placeholder->enabled());
  ptr.Type("ignored");  // not focused yet
  ptr.Click({150, 110});
  ASSERT_TRUE(f.field->isFocused());
  ptr.Type("pä");
  ptr.Type("ss");
  ptr.Compose("한");  // composition never shows in password mode
  // Four stars for the four characters of the committed text, though it has five bytes. The
  // pending syllable adds none.
  EXPECT_EQ(f.label->text, "****");
  ptr.Type("한");
  ptr.Key(SDLK_BACKSPACE);
  ptr.Type("w\n");  // control characters are dropped
  tw.Step();
  EXPECT_EQ(f.field->text(), "päss" "w");
  EXPECT_EQ(f.label->text, "*****");
  EXPECT_FALSE(f.placeholder->enabled());
  // One entry for each edit that changed the text. The input before focus and the composition left
  // no trace, and backspace removed the whole three-byte syllable at once.
  EXPECT_EQ(changes, (std::vector<std::string>{"p\xC3\xA4", "päss", "päss한", "päss", "pässw"}));
  // Five characters are in the field, so only three of these fit. The result is nine bytes long,
  // which shows that the limit counts characters.
  ptr.Type("12345");  // the limit is 8 characters
  EXPECT_EQ(f.field->text(), "pässw123");
  ptr.Key(SDLK_RETURN);
  EXPECT_FALSE(f.field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"pässw123"}));
  ptr.Type("x");
  EXPECT_EQ(f.field->text(), "pässw123");
}

TEST_F(UiWidgets, InputFieldShowsCompositionAndEndsOnPressElsewhere) {
  Field f = MakeField(canvas->transform(), {100, 100, 200, 20});
  std::vector<std::string> ends;
  f.field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  tw.Step();
  ptr.Click({150, 110});
  ptr.Type("ab");
  ptr.Compose("ㅎ");
  ptr.Key(SDLK_BACKSPACE);  // belongs to the input method while composing
  EXPECT_EQ(f.label->text, "abㅎ");
  EXPECT_EQ(f.field->text(), "ab");
  ptr.Compose("하");
  // Committed text replaces the pending composition instead of following it, so the label holds no
  // leftover syllable.
  ptr.Type("한");
  EXPECT_EQ(f.label->text, "ab한");
  ptr.Click({500, 300});  // nothing there: the field loses the selection
  EXPECT_FALSE(f.field->isFocused());
  // Losing the selection reports the committed text once, just as the return key does.
  EXPECT_EQ(ends, (std::vector<std::string>{"ab한"}));
}

// ---- joystick ----

TEST_F(UiWidgets, JoystickAxesFollowThePointer) {
  auto* bg = Box("Stick", canvas->transform(), {20, 20, 100, 100});  // centre (70, 70), radius 50
  bg->AddComponent<Image>();
  auto* handle = CreateUIObject("Handle", bg->transform());
  auto* j = bg->AddComponent<Joystick>();
  j->handle = RectOf(handle);
  j->deadZone = 0.1f;
  tw.Step();
  struct Step {
    Vec2 at;
    Vec2 axes;
  };
  // 25 right of the centre over a radius of 50 gives 0.5.
  ptr.Down({95, 70});
  EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5);
  EXPECT_NEAR(j->Vertical(), 0, 1e-5);
  // The first point is 100 up, twice the radius, and is held at 1. The second is off by 2 / 50 =
  // 0.04, inside the dead zone of 0.1, and reads 0. The third is diagonal and beyond the rim, so
  // the direction is kept and the length cut to 1.
  for (Step s : {Step{{70, 170}, {0, 1}}, Step{{72, 70}, {0, 0}}, Step{{0, 0}, {-0.70710677f, -0.70710677f}}}) {
    ptr.Move(s.at);
    EXPECT_NEAR(j->Horizontal(), s.axes.x, 1e-5);
    EXPECT_NEAR(j->Vertical(), s.axes.y, 1e-5);
  }
  EXPECT_NEAR(RectOf(handle)->position().x, 70 - 35.355339f, 1e-3);  // held at the rim
  ptr.Up({0, 0});
  EXPECT_EQ(j->Direction(), (Vec2{0, 0}));
  EXPECT_EQ(RectOf(handle)->anchoredPosition, (Vec2{0, 0}));
  // Touch: a second finger elsewhere does not steal the stick.
  ptr.Finger(SDL_FINGERDOWN, 7, {120, 70});
  // This finger sits at the left rim and would read -1 if it took over. The stick stays at 1 for
  // finger 7.
  ptr.Finger(SDL_FINGERDOWN, 8, {20, 70});
  EXPECT_NEAR(j->Horizontal(), 1, 1e-5);
  ptr.Finger(SDL_FINGERUP, 7, {120, 70});
  // Finger 8 is still down, yet the stick returns to zero: lifting the finger that held it does
  // not pass it on.
  EXPECT_EQ(j->Direction(), (Vec2{0, 0}));
  bg->SetActive(false);
  EXPECT_FALSE(j->isHeld());
}

}  // namespace

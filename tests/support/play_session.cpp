/*
 * Plays the game through its screen: ReachTitle and PressStart lead from the start scene into
 * "Main", polling a condition with StepUntil between frames of the fake clock. Shown and ShownText
 * pick a visible widget, Reachable raycasts its centre, and Tap clicks there and steps the world.
 * The lookups are static and search the current world rather than a given session. Picture swaps
 * in a software backend for a single frame.
 */
#include "support/play_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/game.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "platform/data_folder.h"
#include "platform/locale/language_tag.h"
#include "platform/settings.h"
#include "ui/hud/log_list_item.h"
#include "ui/hud/ui_manager.h"
#include "ui/quick_slot_ui.h"
#include "world/main_scene.h"
#include "world/scenes.h"
#include "world/start_scene.h"

using engine::GameObject;

namespace testing_support {

namespace {

constexpr int kPictureScale = 2;  // the window's size for the logical screen

bool Shows(const GameObject* go) { return engine::IsAlive(go) && go->activeInHierarchy(); }

// The object that takes a tap on `go`: itself or the nearest ancestor with a tap handler.
GameObject* Taker(GameObject* go) {
  // Click handlers are looked for before press handlers; with neither, the object stands for
  // itself.
  GameObject* h = engine::GetEventHandler<engine::IPointerClickHandler>(go);
  if (!h) h = engine::GetEventHandler<engine::IPointerDownHandler>(go);
  return h ? h : go;
}

}  // namespace

PlaySession::PlaySession(LocalServices& s, const std::string& deviceLanguage) : services(s) {
  // What a new process does first: the folder and its stored settings read anew.
  platform::DataFolder::SetCurrent(services.dir.str());
  platform::Settings::Open(services.dir.str());
  platform::l10n::SetDeviceLanguageOverride(deviceLanguage);
  RegisterGame(tw.world());
}

PlaySession::~PlaySession() {
  // The backend draws through the canvas's renderer, and canvas_ is destroyed before tw, so the
  // backend is detached here first.
  tw.world().GetSystem<engine::RenderSystem>().SetBackend(nullptr);
  engine::Screen::ResetOutput();
  platform::l10n::SetDeviceLanguageOverride(std::nullopt);
}

bool PlaySession::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = tw.world().time() + maxSeconds;
  // The condition is tested before the time, so one that holds at the deadline still counts, and
  // one that already holds costs no frame.
  while (!done()) {
    if (tw.world().time() >= end) return false;
    tw.Step();
  }
  return true;
}

bool PlaySession::ReachTitle() {
  if (engine::SceneManager::GetActiveScene().name != kStartSceneName) tw.LoadScene(kStartSceneName);
  return StepUntil([] { return Shown("GameStart") != nullptr; });
}

bool PlaySession::InMain() {
  MainScene* scene = MainScene::instance();
  // Pointers are tested before they are followed, so this can be polled while the scene is still
  // being built.
  return scene && scene->player && scene->buildMapId() >= 0 && scene->quickSlot && !scene->quickSlot->slots().empty() &&
         !tw.world().sceneLoadPending() && UIManager::instance();
}

bool PlaySession::PressStart() {
  if (!ReachTitle() || !Tap("GameStart")) return false;
  if (!StepUntil([&] { return engine::SceneManager::GetActiveScene().name == "Main" && InMain(); })) return false;
  tw.Step(2);
  return true;
}

GameObject* PlaySession::Shown(const std::string& name) {
  GameObject* found = nullptr;
  // The first reachable match wins; failing that, the last shown one is returned, so a covered
  // widget is still found.
  for (auto& o : engine::World::Current().objects())
    if (o->name == name && Shows(o.get())) {
      if (Reachable(o.get())) return o.get();
      found = o.get();
    }
  return found;
}

GameObject* PlaySession::ShownText(const std::string& text) {
  GameObject* found = nullptr;
  for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
    if (t->text == text && t->enabled()) {
      if (Reachable(t->gameObject())) return t->gameObject();
      found = t->gameObject();
    }
  return found;
}

bool PlaySession::Reachable(GameObject* widget) {
  if (!Shows(widget)) return false;
  GameObject* hit =
      engine::World::Current().GetSystem<engine::UISystem>().Raycast(engine::RectOf(widget)->canvasRect().center());
  if (!hit) return false;
  if (Taker(hit) == Taker(widget)) return true;
  for (engine::Transform* t = hit->transform(); t; t = t->parent())  // a part of the widget
    if (t->gameObject() == widget) return true;
  return false;
}

std::string PlaySession::TextAt(const std::string& path) {
  // For "MapName/Text" the root is "MapName" and "Text" is looked up below it; a path without a
  // slash names the label itself.
  const auto slash = path.find('/');
  GameObject* root = Shown(path.substr(0, slash));
  if (!root) return "";
  GameObject* go = root;
  if (slash != std::string::npos) {
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    go = t ? t->gameObject() : nullptr;
  }
  auto* label = go && Shows(go) ? go->GetComponent<engine::Text>() : nullptr;
  return label ? label->text : "";
}

std::vector<std::string> PlaySession::LogLines() {
  std::vector<std::string> lines;
  for (LogListItem* line : engine::FindObjectsOfType<LogListItem>())
    if (line->logText) lines.push_back(line->logText->text);
  return lines;
}

bool PlaySession::Tap(GameObject* widget) {
  if (!Shows(widget)) return false;
  // Read before the click, which may close or cover the widget. The click is sent even when
  // something lies over the widget.
  const bool reachable = Reachable(widget);
  pointer.Click(engine::RectOf(widget)->canvasRect().center());
  tw.Step(2);
  return reachable;
}

void PlaySession::Stick(engine::Vec2 direction, double seconds) {
  GameObject* stick = Shown("Joystick");
  if (!stick) return;
  const engine::Rect r = engine::RectOf(stick)->canvasRect();
  const engine::Vec2 centre = r.center();
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // The direction is normalised: (3, 4) becomes (0.6, 0.8), which on a 100 by 100 stick is 30 and
  // 40 from the centre. A zero direction stays at the centre and avoids a division by zero.
  const engine::Vec2 throwTo = len > 0 ? engine::Vec2{centre.x + direction.x / len * r.width * 0.5f,
                                                      centre.y + direction.y / len * r.height * 0.5f}
                                       : centre;
  pointer.Down(centre);
  pointer.Move(throwTo);
  tw.StepSeconds(seconds);
  pointer.Up(throwTo);
  tw.Step();
}

void PlaySession::CloseWindow() { tw.world().SendApplicationQuit(); }

std::shared_ptr<SDL_Surface> PlaySession::Picture(const std::string& name) {
  // Pixels only for the picture: the rest of the run draws into the null backend.
  if (!canvas_)
    canvas_ = std::make_unique<engine::SoftwareCanvas>(engine::Screen::kDefaultWidth * kPictureScale,
                                                       engine::Screen::kDefaultHeight * kPictureScale);
  auto& render = tw.world().GetSystem<engine::RenderSystem>();
  auto backend = std::make_unique<engine::SdlGraphics>(canvas_->renderer());
  engine::SdlGraphics* g = backend.get();
  render.SetBackend(std::move(backend));
  tw.Step();
  g->Compose();
  // Read while the backend is installed: the render system owns it, so g must not be used after
  // SetBackend(nullptr).
  auto picture = g->ReadOutput();
  render.SetBackend(nullptr);
  engine::Screen::ResetOutput();
  const char* dir = std::getenv("QM_SCREENSHOT_DIR");
  // An empty variable counts as unset. A failed write is a non-fatal failure, and the picture is
  // still returned.
  if (picture && dir && *dir) {
    const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
    if (!engine::SavePng(picture.get(), path)) ADD_FAILURE() << "cannot write " << path;
  }
  return picture;
}

}  // namespace testing_support

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui.h"
#include "platform/locale/localization.h"
#include "support/harness.h"
#include "ui/popup_manager.h"
#include "app/dev_popups.h"
#include "ui/ui_templates.h"

using engine::GameObject;
using testing_support::TestWorld;

namespace {

// The bench scene drawn by the software renderer at twice the logical size,
// as the window shows it. With QM_SCREENSHOT_DIR set, every picture is also
// written there as popup-<window>-<language>.png.
class PopupPictures : public ::testing::Test {
 protected:
  static constexpr int kScale = 2;

  PopupPictures() {
    RegisterUiTemplates(tw.world());
    RegisterDevPopupsScene(tw.world());
    auto g = std::make_unique<engine::SdlGraphics>(canvas.renderer());
    graphics = g.get();
    tw.world().GetSystem<engine::RenderSystem>().SetBackend(std::move(g));
    tw.LoadScene("DevPopups");
    // The bench's toolbar is not part of the windows being shown.
    GameObject::Find("DevToolbar")->SetActive(false);
  }
  ~PopupPictures() override { engine::Screen::ResetOutput(); }

  std::shared_ptr<SDL_Surface> Picture() {
    // The software renderer reports the size of the render target while one is
    // set; composing the earlier frame first lets the frame see the real output.
    graphics->Compose();
    tw.Step();
    graphics->Compose();
    return graphics->ReadOutput();
  }
  void CloseAll() {
    for (auto* t : PopupManager::Instance()->popupHolder->transform()->children()) engine::Destroy(t->gameObject());
    tw.Step();
  }
  static void Save(SDL_Surface* s, const std::string& name) {
    const char* dir = std::getenv("QM_SCREENSHOT_DIR");
    if (dir && *dir) EXPECT_TRUE(engine::SavePng(s, (std::filesystem::path(dir) / (name + ".png")).string()));
  }

  TestWorld tw;
  engine::SoftwareCanvas canvas{engine::Screen::kDefaultWidth * kScale, engine::Screen::kDefaultHeight * kScale};
  engine::SdlGraphics* graphics = nullptr;
};

int Brightness(SDL_Surface* s, int x, int y) {
  auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;  // RGBA32
  return p[0] + p[1] + p[2];
}

// Output pixels that differ between two pictures inside a rectangle (output pixels).
int Differences(SDL_Surface* a, SDL_Surface* b, const SDL_Rect& r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += Brightness(a, x, y) != Brightness(b, x, y);
  return n;
}

TEST_F(PopupPictures, WindowsDimTheSceneAndShowTheirLanguage) {
  auto& loc = tw.world().GetSystem<platform::l10n::Localization>();
  auto bare = Picture();
  ASSERT_TRUE(bare);
  struct Window {
    const char* name;
    std::function<void(PopupManager*)> open;
  };
  const Window windows[] = {
      {"notification", [](PopupManager* m) { m->NotificationPopup(PopupMessage::ClearInventory); }},
      {"question", [](PopupManager* m) { m->SelectPopup(PopupMessage::TryRemoveItem, [] {}); }},
      {"network-error", [](PopupManager* m) { m->NetworkErrorPopup(); }},
      {"death", [](PopupManager* m) { m->DeadPopup(); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::shared_ptr<SDL_Surface> pictures[2];
    SDL_Rect frame{};
    for (int i = 0; i < 2; ++i) {
      const int locale = i == 0 ? 1 : 0;  // English, then Korean
      ASSERT_TRUE(loc.SelectLocale(locale));
      CloseAll();
      w.open(PopupManager::Instance());
      pictures[i] = Picture();
      ASSERT_TRUE(pictures[i]);
      Save(pictures[i].get(), std::string("popup-") + w.name + "-" + loc.selectedLocale()->code);
      auto r = engine::RectOf(PopupManager::Instance()->popupHolder->transform()->GetChild(0)->Find("Window")
                                  ->gameObject())->canvasRect();
      frame = {int(r.x) * kScale, (engine::Screen::kDefaultHeight - int(r.y + r.height)) * kScale,
               int(r.width) * kScale, int(r.height) * kScale};
    }
    // Outside the window the scene shows through, darkened.
    for (auto [x, y] : {std::pair{10, 10}, std::pair{1200, 700}}) {
      EXPECT_LT(Brightness(pictures[0].get(), x, y), Brightness(bare.get(), x, y) * 7 / 10);
      EXPECT_GT(Brightness(pictures[0].get(), x, y), 0);
    }
    // The window itself differs from the scene, and its texts between the languages.
    EXPECT_GT(Differences(pictures[0].get(), bare.get(), frame), frame.w * frame.h / 2);
    EXPECT_GT(Differences(pictures[0].get(), pictures[1].get(), frame), 200);
  }
}

}  // namespace

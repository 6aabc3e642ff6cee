/*
 * Builds the object trees of the start, character slot and main scenes in code and registers them
 * with the world. Each builder creates its managers, camera and canvas first, then the scene
 * component, and hands that component references to the objects it will switch or fill. Button
 * clicks are connected to methods of the scene component, so the builders only do the wiring and
 * the behaviour lives elsewhere. Registration also adds the templates for backgrounds, actors,
 * effects and companions.
 */
#include "world/scenes.h"

#include <cmath>

#include "data/database_manager.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "progression/quest_navigation_ui.h"
#include "ui/audio_manager.h"
#include "ui/widgets/placement.h"
#include "ui/widgets/window_frame.h"
#include "ui/hud/hud.h"
#include "ui/hud/ui_manager.h"
#include "ui/quick_slot_ui.h"
#include "world/actors/enemy_templates.h"
#include "world/actors/player_templates.h"
#include "world/buff/buff_templates.h"
#include "world/companion/companion_templates.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/map/background_data.h"
#include "world/vfx/vfx_templates.h"
#include "world/start_scene.h"

using namespace engine;
using widgets::PlacedButton;
using widgets::PlacedLabel;

namespace {

// Three dots that light up in turn while something loads.
class LoadingDots : public Component {
 public:
  Ref<Text> label;
  void Update() override {
    if (auto* t = label.get()) {
      // Time times 3, wrapped at 4 and cut to a whole number, gives 0 to 3 dots, each count
      // lasting a third of a second. At 0.5 s that is 1.5, one dot; at 1 s three dots; at 4/3 s it
      // starts again from none.
      int n = static_cast<int>(std::fmod(Time::time() * 3, 4.0));
      t->text = std::string(static_cast<size_t>(n), '.');
    }
  }
};

// Shared by the start and main scenes, which each create an audio object of their own; the
// character slot scene makes none.
void AddAudio(Transform* parent = nullptr) {
  auto* go = World::Current().CreateGameObject("AudioManager", parent);
  auto* audio = go->AddComponent<AudioManager>();
  audio->channels = 8;
  audio->bgmClips = AudioManager::LoadBgmClips();
  audio->sfxClips = AudioManager::LoadSfxClips();
}

}  // namespace

// The one builder of the three that creates a DatabaseManager. The popup and the start button are
// built here but begin hidden, and StartScene gets references to them to show later.
void BuildStartScene() {
  auto& w = World::Current();
  w.CreateGameObject("DatabaseManager")->AddComponent<DatabaseManager>();
  w.CreateGameObject("GameManager")->AddComponent<GameManager>();
  AddAudio();
  w.CreateGameObject("Main Camera")->AddComponent<Camera>();

  Canvas* canvas = CreateCanvas("Canvas");
  Transform* root = canvas->transform();
  auto* bg = CreateUIObject("Background", root);
  RectOf(bg)->Stretch();
  auto* bgImage = bg->AddComponent<Image>();
  bgImage->sprite = Sprites::Find(widgets::kToolkitSheet, "White");
  bgImage->color = {0.07f, 0.09f, 0.16f, 1};
  // The picture covers the whole screen, so it is kept from taking clicks itself.
  bgImage->raycastTarget = false;

  PlacedLabel(root, "Title", "", {{0.5f, 0.5f}, {0, 70}, {600, 64}}, TextAnchor::MiddleCenter, 48,
              {1, 0.86f, 0.45f, 1})->text = "Quillmoor";
  auto* scene = w.CreateGameObject("StartScene")->AddComponent<StartScene>();
  scene->versionText = PlacedLabel(root, "Version", "", {{1, 0}, {-6, 4}, {120, 16}}, TextAnchor::LowerRight, 16,
                                   {0.7f, 0.7f, 0.75f, 1});
  // With the pivot in the lower right corner, the box grows left and up from its anchor point, so
  // the whole text stays on the screen.
  RectOf(scene->versionText.get())->pivot = {1, 0};
  scene->processText = PlacedLabel(root, "Process", "", {{0.5f, 0}, {0, 40}, {400, 16}}, TextAnchor::MiddleCenter);

  Text* dots = PlacedLabel(root, "Loading", "", {{0.5f, 0}, {0, 60}, {60, 16}}, TextAnchor::MiddleCenter);
  // The component sits on the very label it writes to, so StartScene has a single object to show
  // or hide.
  dots->gameObject()->AddComponent<LoadingDots>()->label = dots;
  scene->loading = dots->gameObject();

  Button* start = PlacedButton(root, "GameStart", "StartButton", {{0.5f, 0.5f}, {0, -50}, {160, 36}});
  // The lambda keeps a plain pointer, so the click must not fire after the scene component is
  // gone. The other buttons of these scenes are connected in the same way.
  start->onClick.Connect(scene, [scene] { scene->ClickStart(); });
  start->gameObject()->SetActive(false);
  scene->gameStart = start->gameObject();

  Button* guest = PlacedButton(root, "GuestLogin", "GuestLoginButton", {{0, 0}, {72, 22}, {128, 28}});
  guest->onClick.Connect(scene, [scene] { scene->ClickGuestLogin(); });
  scene->guestLogin = guest->gameObject();

  // The update popup: hidden until a forced update stops the start.
  widgets::WindowFrame frame = widgets::CreateWindowFrame("ForceUpdatePopup", root, {300, 140});
  GameObject* popup = frame.root;
  // The message and the button hang under the frame's window, while the switch below acts on its
  // root, so the popup appears and disappears as a whole.
  PlacedLabel(frame.window->transform(), "Message", "UpdateRequired", {{0.5f, 0.5f}, {0, 22}, {270, 64}},
              TextAnchor::MiddleCenter);
  Button* update =
      PlacedButton(frame.window->transform(), "UpdateButton", "UpdateButton", {{0.5f, 0.5f}, {0, -40}, {140, 30}});
  update->onClick.Connect(scene, [scene] { scene->ClickUpdate(); });
  popup->SetActive(false);
  scene->forceUpdatePopup = popup;

  widgets::CreateHolders(root, {"PopupHolder", "ToastHolder"});
}

namespace {

// Creates three empty full-screen panels and stores them in the scene component, together with one
// button that leads back to the game.
void BuildCharacterSlotScene() {
  auto& w = World::Current();
  w.CreateGameObject("Main Camera")->AddComponent<Camera>();
  Canvas* canvas = CreateCanvas("Canvas");
  auto* slot = w.CreateGameObject("CharacterSlotScene")->AddComponent<CharacterSlotScene>();
  // Each pair joins an object name with the address of the field that will refer to it. The pair
  // itself is copied, but the pointer still leads to the component's own field, so the assignment
  // in the loop reaches it.
  for (auto [name, field] : {std::pair{"CharacterSelectUI", &slot->characterSelectUI},
                             std::pair{"CharacterCreateUI", &slot->characterCreateUI},
                             std::pair{"LoadingUI", &slot->loadingUI}}) {
    auto* go = CreateUIObject(name, canvas->transform());
    RectOf(go)->Stretch();
    *field = go;
  }
  // No slot behaviour is built yet; the screen at least leads back into the game.
  Button* back = PlacedButton(canvas->transform(), "BackToGame", "BackToGame", {{0.5f, 0.5f}, {0, 0}, {160, 32}});
  back->onClick.Connect(slot, [slot] { slot->ClickBackToGame(); });
}

// The HUD has to be built before the MainScene component is filled, because the loading screen,
// the action button and the quick-slot parent all come out of it. The map itself is not built
// here; the scene only receives an empty Grid object.
void BuildMainScene() {
  auto& w = World::Current();
  w.CreateGameObject("GameManager")->AddComponent<GameManager>();
  AddAudio();
  GameObject* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->followDamping = 0.15f;
  GameObject* grid = w.CreateGameObject("Grid");
  Canvas* canvas = CreateCanvas("Canvas");
  Hud hud = BuildHud(canvas->transform());
  // The buff bar: a row under the status block, on the HUD (panels cover it).
  BuildBuffBar(hud.manager->transform());

  auto* scene = w.CreateGameObject("MainScene")->AddComponent<MainScene>();
  scene->followCam = cam;
  scene->grid = grid;
  scene->loading = hud.manager->loading;
  // Gates, townspeople and chests only set the button's mode and note themselves as nearby; the
  // click always goes to MainScene.
  hud.actionButton->onClick.Connect(scene, [scene] { scene->ClickActionButton(); });
  BuildQuestNavigationUI(hud.manager->questNavigation.get());  // the tracker the quest book fills
  // The quick-slot bar stands in its place on the HUD once its template exists.
  if (w.HasTemplate(QuickSlotUI::kTemplate))
    if (GameObject* bar = w.Instantiate(QuickSlotUI::kTemplate, hud.quickSlot)) scene->quickSlot = bar->GetComponent<QuickSlotUI>();
}

}  // namespace

// Stores builders without running them, so no scene object exists afterwards. It has to run before
// the first of these scenes is loaded by name.
void RegisterWorldScenes(World& world) {
  RegisterBackgroundTemplates(world);
  RegisterPlayerTemplates(world);
  RegisterVfxTemplates(world);
  RegisterEnemyTemplates(world);
  RegisterCompanionTemplates(world);
  world.RegisterScene(kStartSceneName, BuildStartScene);
  world.RegisterScene("CharacterSlot", BuildCharacterSlotScene);
  world.RegisterScene("Main", BuildMainScene);
}

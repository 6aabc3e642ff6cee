/*
 * Checks how townspeople and chests react when the hero walks into and out of their triggers, and
 * what the shared action button then does. The fixture assembles the few managers these objects
 * talk to, and tests move bodies by hand with one step per move so that contacts arrive. Contacts
 * update the scene's lists of what is near, which set the button and decide what a press does.
 * That state is shared by all objects in the field, so several tests are about one object
 * disturbing what another has set.
 */
#include <gtest/gtest.h>

#include "data/database_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui.h"
#include "progression/quest_manager.h"
#include "support/game_fixture.h"
#include "ui/audio_manager.h"
#include "ui/hud/ui_manager.h"
#include "ui/widgets/placement.h"
#include "world/actors/player.h"
#include "world/game_manager.h"
#include "world/main_scene.h"
#include "world/map/npc.h"
#include "world/map/tresure_box.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// A field of townspeople and chests on the test pack, the HUD's action button,
// the scene controller (its build switched off) and a hero that is moved by
// hand: each step delivers the trigger contacts of the move.
class MapObjects : public ::testing::Test, public testing_support::GameFixture {
 protected:
  // Builds by hand what the scene would normally provide. The scene component is switched off
  // before the first step so that its build does not run, and the hero starts at x = -20, away
  // from everything the tests place.
  MapObjects() : GameFixture(std::string(QM_TEST_FIXTURES) + "/data/pack") {
    auto* audio = tw.world().CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    audio->sfxClips = AudioManager::LoadSfxClips();
    engine::Canvas* canvas = engine::CreateCanvas("Canvas");
    widgets::CreateHolders(canvas->transform(), {"PanelHolder", "DialogHolder", "PopupHolder", "ToastHolder"});
    ui = tw.world().CreateGameObject("UIManager")->AddComponent<UIManager>();
    ui->actionButton = engine::CreateUIObject("ActionButton", canvas->transform());
    ui->actionButton->SetActive(false);
    scene = tw.world().CreateGameObject("MainScene")->AddComponent<MainScene>();
    scene->SetEnabled(false);
    hero = Walker("Hero", {-20, 0}, true);
    // The skipped build would have resumed play, so the flag is set here.
    gm->isGameActive = true;
  }

  // A body that sets off triggers: tagged "Player", with or without the hero's component.
  GameObject* Walker(const char* name, Vec2 at, bool isHero) {
    GameObject* go = tw.world().CreateGameObject(name);
    go->SetTag("Player");
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    if (isHero) go->AddComponent<Player>();
    return go;
  }
  // The type is set before any step, so the first contact already sees it. Both markers start
  // hidden, so a test that finds one shown knows a contact did it.
  NPC* Townsperson(NPCType type, Vec2 at) {
    GameObject* go = tw.world().CreateGameObject(EnumNameString(type));
    go->transform()->SetPosition(at);
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* npc = go->AddComponent<NPC>();
    npc->currentNPC = type;
    npc->focus = tw.world().CreateGameObject("Focus", go->transform());
    npc->talkImage = tw.world().CreateGameObject("Talk", go->transform());
    npc->focus->SetActive(false);
    npc->talkImage->SetActive(false);
    return npc;
  }
  // Starts as a closed chest: body and sparkle are shown and the burst is hidden. Opening reverses
  // all three.
  TresureBox* Chest(Vec2 at) {
    GameObject* go = tw.world().CreateGameObject("Chest");
    go->transform()->SetPosition(at);
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* box = go->AddComponent<TresureBox>();
    box->boxObj = tw.world().CreateGameObject("Closed", go->transform());
    box->boxEffectNormal = tw.world().CreateGameObject("Sparkle", go->transform());
    box->boxEffectOpen = tw.world().CreateGameObject("Burst", go->transform());
    box->boxEffectOpen->SetActive(false);
    return box;
  }
  // Sets the position outright, without passing through the points between, then steps once to
  // deliver the enter and exit contacts.
  void MoveTo(GameObject* who, Vec2 at) {
    who->transform()->SetPosition(at);
    tw.Step();
  }
  bool ButtonShown() { return ui->actionButton->activeSelf(); }
  // Keeps the order of the scene's list, which the re-entry test relies on.
  std::vector<TresureBox*> Nearby() {
    std::vector<TresureBox*> out;
    for (auto& r : scene->nearbyTresureBoxes) out.push_back(r.get());
    return out;
  }

  // Plain pointers into the test world. After engine::Destroy and a step they are stale, so a test
  // that destroys one must not use it again.
  UIManager* ui = nullptr;
  MainScene* scene = nullptr;
  GameObject* hero = nullptr;
};

TEST_F(MapObjects, TheLastTownspersonEnteredIsNearAndLeavingAnyHidesTheButton) {
  NPC* a = Townsperson(NPCType::Forge, {0, 0});
  NPC* b = Townsperson(NPCType::Alchemy, {0.8f, 0});  // the circles overlap
  // This is 0.7 from A but 1.5 from B, so only A is entered.
  MoveTo(hero, {-0.7f, 0});
  EXPECT_EQ(scene->nearbyNPC, std::vector<std::string>({"Forge"}));
  EXPECT_EQ(scene->actionButtonType, ActionButtonType::Dialog);
  EXPECT_TRUE(ButtonShown());
  EXPECT_TRUE(a->focus->activeSelf());
  EXPECT_TRUE(a->talkImage->activeSelf());

  MoveTo(hero, {0.4f, 0});  // into B, still in A
  // The newcomer replaces the earlier name instead of joining it, so the list holds one
  // townsperson although the hero stands in both circles.
  EXPECT_EQ(scene->nearbyNPC, std::vector<std::string>({"Alchemy"}));
  EXPECT_TRUE(b->focus->activeSelf());
  MoveTo(hero, {1.4f, 0});  // out of A only
  // Leaving A clears the shared state even though B was the one listed. B's own marker stays,
  // because each townsperson handles only its own.
  EXPECT_TRUE(scene->nearbyNPC.empty());
  EXPECT_FALSE(ButtonShown());
  EXPECT_EQ(scene->actionButtonType, ActionButtonType::None);
  EXPECT_FALSE(a->focus->activeSelf());
  EXPECT_TRUE(b->focus->activeSelf());  // B still shows the hero is near
}

TEST_F(MapObjects, ACompanionTaggedPlayerWithoutTheHerosComponentIsIgnored) {
  NPC* npc = Townsperson(NPCType::Vigilante, {0, 0});
  TresureBox* chest = Chest({5, 0});
  GameObject* companion = Walker("Companion", {-20, 5}, false);
  // Takes the companion through both triggers, so townsperson and chest are each shown to ignore
  // it.
  MoveTo(companion, {0, 0});
  MoveTo(companion, {5, 0});
  EXPECT_FALSE(npc->focus->activeSelf());
  EXPECT_TRUE(scene->nearbyNPC.empty());
  EXPECT_TRUE(scene->nearbyTresureBoxes.empty());
  EXPECT_FALSE(ButtonShown());
  MoveTo(hero, {5, 0});
  // At this point both stand in the chest's trigger. An exit that did not check for the hero's
  // component would take the chest off the list.
  MoveTo(companion, {-20, 5});  // the companion walking off changes nothing
  EXPECT_EQ(Nearby(), std::vector<TresureBox*>({chest}));
  EXPECT_EQ(scene->actionButtonType, ActionButtonType::TresureBox);
}

TEST_F(MapObjects, AChestIsListedOnceAndTheActionButtonOpensEveryChestAtHand) {
  TresureBox* first = Chest({0, 0});
  TresureBox* second = Chest({0.6f, 0});
  MoveTo(hero, {0.3f, 0});
  EXPECT_EQ(Nearby().size(), 2u);
  // Entering the first again (a real exit and entry) still lists it once.
  first->OnTriggerEnter2D(hero->GetComponent<engine::Collider2D>());
  EXPECT_EQ(Nearby(), std::vector<TresureBox*>({second, first}));

  // One press opens every listed chest, then empties the list and hides the button, so a second
  // press has nothing to open.
  scene->ClickActionButton();
  EXPECT_TRUE(first->opened());
  EXPECT_TRUE(second->opened());
  EXPECT_TRUE(scene->nearbyTresureBoxes.empty());
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(first->boxObj->activeSelf());
  EXPECT_FALSE(first->boxEffectNormal->activeSelf());
  EXPECT_TRUE(first->boxEffectOpen->activeSelf());
  // Opened chests cannot be entered again, and go 3 s later.
  MoveTo(hero, {-5, 0});
  MoveTo(hero, {0.3f, 0});
  EXPECT_TRUE(scene->nearbyTresureBoxes.empty());
  // A Ref reads null once its object is destroyed, so it can be asked afterwards where the plain
  // pointer could not.
  engine::Ref<GameObject> gone(first->gameObject());
  // The two moves above already used a little of the 3 s, and 2.9 still ends short of it; the next
  // 0.2 goes past.
  tw.StepSeconds(2.9);
  EXPECT_TRUE(gone.get());
  tw.StepSeconds(0.2);
  EXPECT_FALSE(gone.get());
}

TEST_F(MapObjects, TheActionButtonTalksWithoutTheDialogCheckAndTheTownspersonsButtonWithIt) {
  db->Quests.Entities = {QuestEntity{}};
  db->Quests.Entities[0].Id = 1;
  db->Quests.Entities[0].StringId = "Talk";
  db->Quests.Entities[0].MissionType = "Dialog";
  db->Quests.Entities[0].MissionTarget = "Forge";
  db->GameEventTriggers.Entities.clear();  // the click raises no row, so only the check can complete it
  db->userData.questData = {QuestData{1, 1, 0}};
  // Runs after the table and the saved quest are in place, since it sets up from both.
  QuestManager::Instance()->InitQuest();
  NPC* npc = Townsperson(NPCType::Forge, {0, 0});
  // The press works on the townsperson who is near, so the hero has to be in contact first.
  MoveTo(hero, {0, 0});
  scene->ClickActionButton();
  // Still in progress: the action button opens the talk but does not run the check that completes
  // a Dialog quest. ClickNPC does, and moves the state to 2.
  EXPECT_EQ(db->userData.questData[0].State, 1);
  npc->ClickNPC("Forge");
  EXPECT_EQ(db->userData.questData[0].State, 2);
}

TEST_F(MapObjects, ExitsDuringTheUnloadOrWithoutTheHudLogNoError) {
  Townsperson(NPCType::Forge, {0, 0});
  Chest({5, 0});
  MoveTo(hero, {0, 0});
  engine::Destroy(ui->gameObject());
  // Destruction takes effect with the step, so it has to pass before the next move tests contacts
  // without the HUD.
  tw.Step();
  MoveTo(hero, {5, 0});  // the townsperson's exit and the chest's entry, with no HUD
  engine::Destroy(scene->gameObject());
  tw.Step();
  MoveTo(hero, {-5, 0});  // the chest's exit, with no scene either
  // Looks at the whole log since the fixture was built, but only errors count; lower levels are
  // allowed.
  for (const auto& line : tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace

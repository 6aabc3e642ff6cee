/*
 * Runs the main scene on two test-pack maps and checks the townspeople, chests and gates that
 * their backgrounds place in it. A scene test builds a Map, moves the hero or clicks a button,
 * steps the world and then reads the result from the scene, the UI or the database. One test
 * instead damages copies of the background files and checks the messages that come back.
 * Travelling replaces the scene, so its instance has to be fetched again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/assets.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/ui.h"
#include "engine/ui_pointer.h"
#include "platform/locale/localized_string.h"
#include "platform/temp_folder.h"
#include "progression/dialog_ui.h"
#include "support/game_fixture.h"
#include "ui/hud/ui_manager.h"
#include "world/main_scene.h"
#include "world/map/background.h"
#include "world/map/background_data.h"
#include "world/map/gate.h"
#include "world/map/npc.h"
#include "world/map/tresure_box.h"

using engine::GameObject;
using engine::Vec2;

namespace {

const std::string kPack = std::string(QM_TEST_FIXTURES) + "/data/pack";
constexpr int kTown = 1, kMeadow = 2;  // the test pack's maps on the shipped Town and Field backgrounds

struct Map : testing_support::GameFixture {
  explicit Map(int mapId) : GameFixture(kPack) {
    // The map must be chosen before LoadMain, since the scene is built for the map that the
    // database holds as current.
    db->currentMap(mapId);
    LoadMain();
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    // Destroyed objects are left out, so a count taken after a chest has gone covers only those
    // still standing.
    for (T* t : engine::FindObjectsOfType<T>())
      if (engine::IsAlive(t)) out.push_back(t);
    return out;
  }
  NPC* Townsperson(NPCType type) {
    for (NPC* n : All<NPC>())
      if (n->currentNPC == type) return n;
    return nullptr;
  }
  // Puts the body straight at the spot instead of steering it there, then steps three frames so
  // that the areas and the action button catch up before a test reads them.
  void Walk(Vec2 to) {
    scene()->playerObject->GetComponent<engine::Rigidbody2D>()->SetPosition(to);
    tw.Step(3);
  }
  MainScene* scene() { return MainScene::instance(); }
  std::vector<std::string> Dialogs() {
    std::vector<std::string> out;
    for (DialogUI* d : All<DialogUI>())
      if (!d->closing()) out.push_back(d->dialogString);
    return out;
  }
};

TEST(Townspeople, TheTownHoldsEachOnceWithItsFigureMarkersAndNamedButton) {
  Map m(kTown);
  std::map<NPCType, int> seen;
  for (NPC* n : m.All<NPC>()) {
    const std::string name = EnumNameString(n->currentNPC);
    ++seen[n->currentNPC];
    EXPECT_FALSE(n->focus->activeSelf()) << name;
    EXPECT_FALSE(n->talkImage->activeSelf()) << name;
    auto* body = n->transform()->Find("Body")->gameObject()->GetComponent<engine::Animator>();
    ASSERT_NE(body, nullptr) << name;
    EXPECT_EQ(body->skin(), "Sprites/Body/NPC/" + name);
    ASSERT_TRUE(n->NPCButton) << name;
    auto* caption = n->NPCButton->GetComponentInChildren<platform::l10n::LocalizedStringBinding>(true);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->entryKey(), "NPCName_" + name);
  }
  // As many distinct types as the enum has, each counted once, rules out both a missing
  // townsperson and a double.
  EXPECT_EQ(seen.size(), static_cast<size_t>(EnumCount<NPCType>()));
  for (auto [type, count] : seen) EXPECT_EQ(count, 1) << EnumNameString(type);
}

TEST(Townspeople, TappingTheCaptainsButtonRaisesItsTrigger) {
  Map m(kTown);         // the test pack's captain answers with "Dialog_Guard"
  m.tw.StepSeconds(2);  // the camera settles on the hero; the buttons follow their townspeople
  NPC* captain = m.Townsperson(NPCType::Vigilante);
  ASSERT_NE(captain, nullptr);
  ui_test::Pointer ptr(m.tw);
  engine::Rect r = engine::RectOf(captain->NPCButton.get())->canvasRect();
  ptr.Click(r.center());
  m.tw.Step(2);
  // Comparing the whole list also fails if the tap raised a second dialog.
  EXPECT_EQ(m.Dialogs(), std::vector<std::string>({"Dialog_Guard"}));
}

TEST(Townspeople, StandingAtOneOffersTheDialogModeWithItsIcon) {
  Map m(kTown);
  NPC* forge = m.Townsperson(NPCType::Forge);
  m.Walk(forge->transform()->position());
  UIManager* ui = UIManager::instance();
  EXPECT_EQ(m.scene()->nearbyNPC, std::vector<std::string>({"Forge"}));
  EXPECT_TRUE(ui->actionButton->activeSelf());
  ASSERT_TRUE(ui->actionButtonIcon->sprite);
  EXPECT_EQ(ui->actionButtonIcon->sprite->name, "Dialog");
  EXPECT_TRUE(forge->focus->activeSelf());
  EXPECT_TRUE(forge->talkImage->activeSelf());
}

TEST(Chests, AFieldMapsChestsOpenThroughTheActionButtonAndGo) {
  Map m(kMeadow);
  std::vector<TresureBox*> chests = m.All<TresureBox>();
  ASSERT_EQ(chests.size(), 2u);  // the Field background's two
  TresureBox* chest = chests[0];
  // A spot 0.6 below the chest is near enough to reach it, and the size check below makes sure
  // that the button can only mean this chest.
  m.Walk(chest->transform()->position() + Vec2{0, -0.6f});
  EXPECT_EQ(m.scene()->actionButtonType, ActionButtonType::TresureBox);
  ASSERT_EQ(m.scene()->nearbyTresureBoxes.size(), 1u);
  m.scene()->ClickActionButton();
  EXPECT_TRUE(chest->opened());
  EXPECT_FALSE(chest->boxObj->activeSelf());
  EXPECT_TRUE(chest->boxEffectOpen->activeSelf());
  EXPECT_FALSE(UIManager::instance()->actionButton->activeSelf());
  for (auto* c : chest->GetComponentsInChildren<engine::Collider2D>(true)) EXPECT_FALSE(c->enabled());
  // The Ref reads null once the object is destroyed. The raw chest pointer must not be used after
  // the wait.
  engine::Ref<GameObject> gone(chest->gameObject());
  m.tw.StepSeconds(3.1);
  EXPECT_FALSE(gone.get());
  EXPECT_EQ(m.All<TresureBox>().size(), 1u);
}

TEST(Townspeople, TheTownNeedsEachTownspersonOnceAndBrokenEntriesAreRefused) {
  platform::TempFolder folder;
  for (const auto& f : std::filesystem::directory_iterator(BackgroundFolder()))
    std::filesystem::copy_file(f.path(), folder / f.path().filename().string());
  const std::string town = folder / "Town.json";
  std::string text = *engine::Assets::ReadText(town);
  const std::string from = R"("type": "Mailbox")";
  ASSERT_NE(text.find(from), std::string::npos);
  // Turning the mailbox into a second forge breaks the once-each rule twice with one edit: Forge
  // counts 2 and Mailbox 0, hence the two messages expected below.
  text.replace(text.find(from), from.size(), R"("type": "Forge")");
  ASSERT_TRUE(platform::Files::Current().Write(town, text));
  MasterTables tables;
  ASSERT_TRUE(LoadMasterTables(engine::Assets::Root() + "/tables", tables).empty());
  EXPECT_EQ(CheckBackgrounds(tables, folder.str(), MainScene::kScenePlayerPos),
            (std::vector<std::string>{"Maps row 0 (Town): background Town has 2 townspeople Forge, expected 1",
                                      "Maps row 0 (Town): background Town has 0 townspeople Mailbox, expected 1"}));

  // These edits keep the JSON well formed, so the refusal has to come from the checks on the data.
  // The third gives npcs the number 3 and moves the old list under another key.
  struct Case {
    const char* from;
    const char* to;
    const char* reason;
  } cases[] = {
      {R"("type": "Forge")", R"("type": "Smithy")", "npcs entry 2: type must be an NPCType name"},
      {R"("type": "Forge", "x": 18)", R"("type": "Forge", "x": "18")", "npcs entry 2: expected"},
      {R"("npcs": [)", R"("npcs": 3, "unused": [)", "npcs: expected a list"},
  };
  for (const Case& c : cases) {
    std::string broken = text;
    ASSERT_NE(broken.find(c.from), std::string::npos) << c.from;
    // Only the first match is replaced, in a fresh copy of the text, so the damage of one case
    // doesn't carry over to the next.
    broken.replace(broken.find(c.from), std::string(c.from).size(), c.to);
    std::string error;
    EXPECT_FALSE(BackgroundData::Parse("Town", broken, &error)) << c.to;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.to << " -> " << error;
  }
  std::string field = *engine::Assets::ReadText(BackgroundFolder() + "/Field.json");
  // 11 is the length of the searched text, from its opening quote to the bracket. Were the text
  // absent, replace would throw on the npos it is given.
  field.replace(field.find(R"("chests": [)"), 11, R"("chests": {"x": 1}, "unused": [)");
  std::string error;
  EXPECT_FALSE(BackgroundData::Parse("Field", field, &error));
  EXPECT_NE(error.find("chests: expected a list of points"), std::string::npos) << error;
}

TEST(Townspeople, TheHeroHasOneTaggedColliderSoLeavingAnAreaMeansLeavingIt) {
  Map m(kTown);
  int tagged = 0;
  // The search covers the hero's whole hierarchy. With two tagged colliders, one could leave an
  // area while the other was still inside it.
  for (auto* c : m.scene()->playerObject->GetComponentsInChildren<engine::Collider2D>(true))
    tagged += c->CompareTag("Player");
  EXPECT_EQ(tagged, 1);
}

TEST(Gates, TravellingThroughTheActionButtonLogsNoErrorWhileTheSceneGoes) {
  Map m(kTown);
  Gate* east = nullptr;
  for (Gate* g : m.All<Gate>())
    if (g->direction == GateDirection::East) east = g;
  ASSERT_NE(east, nullptr);
  m.Walk(east->transform()->position());
  ASSERT_EQ(m.scene()->actionButtonType, ActionButtonType::Gate);
  // Clearing here limits the final check to lines logged by the click and the scene change.
  m.tw.ClearLogs();
  m.scene()->ClickActionButton();
  m.tw.Step(3);
  EXPECT_EQ(m.db->currentMap(), kMeadow);
  EXPECT_EQ(MainScene::instance()->buildMapId(), kMeadow);
  for (const auto& line : m.tw.logs()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(Chests, ARandomPlaceIsADrawnChildOfTheMarkerAndNoneWithoutOne) {
  Map m(kMeadow);
  Background* bg = m.scene()->background.get();
  ASSERT_NE(bg, nullptr);
  engine::Transform* places = bg->tresurePos->transform();
  ASSERT_EQ(places->childCount(), 3);  // the Field background's three places
  // Queues the next random draw: index 2 is the last of the three places.
  m.tw.random().PushInt(2);
  EXPECT_EQ(bg->GetRandomTresureBox(), places->GetChild(2));
  // Runs from the last child down because each detachment shortens the list; counting up would
  // skip children.
  for (int i = places->childCount() - 1; i >= 0; --i) places->GetChild(i)->SetParent(nullptr);
  EXPECT_EQ(bg->GetRandomTresureBox(), nullptr);
  bg->tresurePos.reset();
  EXPECT_EQ(bg->GetRandomTresureBox(), nullptr);
}

}  // namespace

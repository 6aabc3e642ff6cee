/*
 * Assembles townspeople and chests from code as small object trees. In each, the root carries the
 * behaviour component and a trigger circle for noticing the hero, while children carry the
 * pictures and the solid colliders. The parts that change at run time start hidden and are handed
 * to the component as references, which NPC and TresureBox later switch on and off.
 */
#include "world/map/map_objects.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite.h"
#include "engine/world.h"
#include "ui/widgets/follower_button.h"
#include "world/map/npc.h"
#include "world/map/tresure_box.h"
#include "world/vfx/frame_player.h"

namespace map_objects {

namespace {

constexpr int kGroundLayer = 0;
constexpr int kStandingLayer = 1;
constexpr const char* kMarkers = "Sprites/UI/World";
constexpr const char* kBodies = "Sprites/Body/NPC/";
constexpr const char* kTownsfolk = "Animations/Humanoid/Townsfolk";
constexpr const char* kCommonTiles = "Sprites/Tiles/Common";
constexpr float kTalkRadius = 1.4f;

// `at` is a world position, not an offset from the parent. That is why the builders below pass the
// root's own position again for children that sit exactly on it.
engine::GameObject* Child(engine::Transform* parent, const std::string& name, engine::Vec2 at) {
  engine::GameObject* go = engine::World::Current().CreateGameObject(name, parent);
  go->transform()->SetPosition(at);
  return go;
}

// Figures and chests pass `byY` as true, so they are ordered by their place on the map; rings,
// bubbles and effects pass false and rely on a fixed `order` within their layer.
engine::SpriteRenderer* Draw(engine::GameObject* go, engine::SpritePtr sprite, int layer, int order, bool byY) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingLayer = layer;
  r->sortingOrder = order;
  r->sortByY = byY;
  return r;
}

// Frames "<name>_0", "<name>_1", ... of an effect sheet, looping.
engine::GameObject* Effect(engine::Transform* parent, const std::string& name, engine::Vec2 at, int order, float fps,
                           bool loop) {
  engine::GameObject* go = Child(parent, name, at);
  const std::string sheet = std::string("Sprites/Effects/") + name;
  // The renderer starts on frame 0, the same picture the frame player begins its list with.
  Draw(go, engine::Sprites::Find(sheet, name + "_0"), kStandingLayer, order, false);
  auto* frames = go->AddComponent<FramePlayer>();
  frames->frames = FramePlayer::Frames(sheet, name);
  frames->framesPerSecond = fps;
  frames->loop = loop;
  return go;
}

}  // namespace

NPC* BuildTownsperson(engine::Transform* parent, NPCType type, engine::Vec2 position, engine::Transform* buttons) {
  const std::string name = EnumNameString(type);
  engine::GameObject* root = Child(parent, "NPC" + name, position);
  // NPC::Start reads currentNPC and NPCButton, so both have to be set before it runs.
  auto* npc = root->AddComponent<NPC>();
  npc->currentNPC = type;
  auto* area = root->AddComponent<engine::CircleCollider2D>();
  area->SetIsTrigger(true);
  area->SetRadius(kTalkRadius);
  // Raises the circle from the feet towards the figure: with radius 1.4 it reaches 1.9 above the
  // feet and 0.9 below them.
  area->SetOffset({0, 0.5f});

  engine::GameObject* focus = Child(root->transform(), "Focus", position);
  Draw(focus, engine::Sprites::Find(kMarkers, "FocusRing"), kGroundLayer, 5, false);
  focus->SetActive(false);
  npc->focus = focus;

  // The figure stands in the way like a prop; its feet are a small solid circle.
  engine::GameObject* body = Child(root->transform(), "Body", position);
  Draw(body, engine::Sprites::Find(kBodies + name, "Idle_0"), kStandingLayer, 0, true);
  auto* animator = body->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorControllers::Load(kTownsfolk));
  // The controller is shared by all townspeople; the skin points it at this type's own body sheet,
  // the same one the first Idle_0 picture comes from.
  animator->SetSkin(kBodies + name);
  auto* feet = body->AddComponent<engine::CircleCollider2D>();
  feet->SetRadius(0.35f);
  feet->SetOffset({0, 0.3f});

  engine::GameObject* talk = Child(root->transform(), "TalkImage", position + engine::Vec2{0.9f, 2.1f});
  Draw(talk, engine::Sprites::Find(kMarkers, "TalkBubble"), kStandingLayer, 10, false);
  talk->SetActive(false);
  npc->talkImage = talk;

  // The button lives under `buttons`, not under the townsperson, and follows `body` from there.
  // Without a canvas NPCButton stays null, which NPC::Start accepts; the trigger circle still
  // works.
  if (buttons) {
    widgets::FollowerButton* button =
        widgets::CreateFollowerButton(buttons, "NPCButton" + name, "NPCName_" + name, body, {0, -0.45f, 0}, {92, 16});
    npc->NPCButton = button->button.get();
  }
  return npc;
}

TresureBox* BuildTresureBox(engine::Transform* parent, engine::Vec2 position) {
  engine::GameObject* root = Child(parent, "TresureBox", position);
  auto* box = root->AddComponent<TresureBox>();
  auto* area = root->AddComponent<engine::CircleCollider2D>();
  area->SetIsTrigger(true);
  area->SetRadius(1.0f);
  area->SetOffset({0, 0.4f});

  engine::GameObject* closed = Child(root->transform(), "Closed", position);
  Draw(closed, engine::Sprites::Find(kCommonTiles, "Chest_Closed"), kStandingLayer, 0, true);
  auto* lid = closed->AddComponent<engine::BoxCollider2D>();  // walked around, not through
  lid->SetSize({0.8f, 0.4f});
  // Half the box's height, so its lower edge lies on the chest's foot and only the bottom 0.4
  // blocks the way.
  lid->SetOffset({0, 0.2f});
  box->boxObj = closed;
  box->boxEffectNormal = Effect(root->transform(), "ChestSparkle", position + engine::Vec2{0.2f, 0.9f}, 2, 6, true);

  // Opened: the open chest with the burst over it, until the chest goes.
  engine::GameObject* open = Child(root->transform(), "Open", position);
  Draw(open, engine::Sprites::Find(kCommonTiles, "Chest_Open"), kStandingLayer, 0, true);
  // A child of the open chest, so it stays hidden with it and needs no switch of its own.
  engine::GameObject* burst = Effect(open->transform(), "ChestBurst", position + engine::Vec2{0, 1.1f}, 3, 10, false);
  burst->GetComponent<FramePlayer>()->frames.push_back(nullptr);  // played once, then gone
  open->SetActive(false);
  // The reference holds the whole open chest, not just the burst: one switch in ClickTresureBox
  // shows both.
  box->boxEffectOpen = open;
  return box;
}

}  // namespace map_objects

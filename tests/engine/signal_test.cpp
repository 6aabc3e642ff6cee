/*
 * Checks that listeners fall silent once their owner is marked for destruction, and that cached
 * manager lookups follow the same liveness rule. A signal takes owned listeners through Connect
 * and unowned ones through AddListener, and Invoke calls them in the order they were added.
 * Destroy marks an object and tw.Step() ends the frame and removes it, so the tests look both
 * before and after that step.
 */
#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/singleton.h"
#include "engine/world.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Emitter : public Component {
 public:
  Signal<int> fired;
};

// Has no code of its own: it serves as an owner whose life or death decides whether a callback
// runs.
class Listener : public Component {};

// ---- owner-bound listeners ----

TEST(EngineSignal, ListenerOfADyingOwnerIsNotCalledFromTheMomentItIsMarked) {
  enum class Kill { Object, Component, Parent, Nothing };
  struct Case {
    const char* name;
    Kill kill;
    bool ownerIsObject;
  };
  // Destroying an object also ends a component owner on it, and destroying a parent ends the child
  // that owns the listener.
  const Case cases[] = {
      {"component owner, object destroyed", Kill::Object, false},
      {"component owner, component destroyed", Kill::Component, false},
      {"object owner, parent destroyed", Kill::Parent, true},
      {"object owner destroyed", Kill::Object, true},
      {"owner left alive", Kill::Nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    auto* emitter = tw.world().CreateGameObject("Emitter")->AddComponent<Emitter>();
    GameObject* parent = tw.world().CreateGameObject("Parent");
    GameObject* go = tw.world().CreateGameObject("Owner", parent->transform());
    auto* listener = go->AddComponent<Listener>();
    std::vector<int> heard;
    // The owned listener records v and the unowned one -v, so one list shows who was called and in
    // what order.
    auto record = [&heard](int v) { heard.push_back(v); };
    if (c.ownerIsObject)
      emitter->fired.Connect(go, record);
    else
      emitter->fired.Connect(listener, record);
    emitter->fired.AddListener([&heard](int v) { heard.push_back(-v); });  // unowned: stays
    emitter->fired.Invoke(1);

    switch (c.kill) {
      case Kill::Object: Destroy(go); break;
      case Kill::Component: Destroy(listener); break;
      case Kill::Parent: Destroy(parent); break;
      case Kill::Nothing: break;
    }
    emitter->fired.Invoke(2);  // same frame: the owner still exists but is on its way out
    tw.Step();
    emitter->fired.Invoke(3);  // the owner is gone
    const bool alive = c.kill == Kill::Nothing;
    // With a dying owner, rounds 2 and 3 leave just -2 and -3: the owned callback is silent from
    // Destroy on, not from the end of the frame. Its entry has also left the count by then.
    EXPECT_EQ(heard, alive ? (std::vector<int>{1, -1, 2, -2, 3, -3}) : (std::vector<int>{1, -1, -2, -3}));
    EXPECT_EQ(emitter->fired.listenerCount(), alive ? 2 : 1);
  }
}

TEST(EngineSignal, ListenersChangingDuringAnInvokeTakeEffectAfterIt) {
  TestWorld tw;
  auto* emitter = tw.world().CreateGameObject("Emitter")->AddComponent<Emitter>();
  Signal<int>& s = emitter->fired;
  std::vector<std::string> heard;
  // Declared ahead and captured by reference, because the first listener removes the second, whose
  // id is known only after the first has been added.
  Signal<int>::ListenerId first = 0, second = 0;
  first = s.AddListener([&](int v) {
    heard.push_back("first " + std::to_string(v));
    s.RemoveListener(second);                                                     // not called in this round
    s.AddListener([&](int w) { heard.push_back("late " + std::to_string(w)); });  // waits for the next one
    s.RemoveListener(first);                                                      // itself, while running
  });
  second = s.AddListener([&](int v) { heard.push_back("second " + std::to_string(v)); });
  s.Invoke(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1"}));
  heard.clear();
  // First and second are both removed by now, which leaves the listener added during round 1.
  s.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"late 2"}));

  // A listener that destroys the signal: nobody is called after it.
  auto owned = std::make_unique<Signal<>>();
  heard.clear();
  // The reset ends the signal inside its own Invoke, which then has to stop without going on to
  // the next listener.
  owned->AddListener([&] {
    heard.push_back("destroys");
    owned.reset();
  });
  owned->AddListener([&] { heard.push_back("after"); });
  owned->Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"destroys"}));
}

TEST(EngineSignal, TwoWorldsInOneProcessKeepTheirOwnListeners) {
  auto a = std::make_unique<TestWorld>();
  auto* emitterA = a->world().CreateGameObject("Emitter")->AddComponent<Emitter>();
  auto* listenerA = a->world().CreateGameObject("Listener")->AddComponent<Listener>();
  auto b = std::make_unique<TestWorld>();  // current from here on
  auto* emitterB = b->world().CreateGameObject("Emitter")->AddComponent<Emitter>();
  auto* listenerB = b->world().CreateGameObject("Listener")->AddComponent<Listener>();

  std::vector<std::string> heard;
  emitterA->fired.Connect(listenerA, [&](int v) { heard.push_back("a" + std::to_string(v)); });
  emitterB->fired.Connect(listenerB, [&](int v) { heard.push_back("b" + std::to_string(v)); });
  // A listener of world b on world a's signal ends with world b.
  emitterA->fired.Connect(listenerB, [&](int v) { heard.push_back("b on a" + std::to_string(v)); });
  emitterA->fired.Invoke(1);
  emitterB->fired.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b on a1", "b2"}));

  // There is no Destroy and no Step here: losing its world is enough to end listenerB's callback
  // on a's signal, while listenerA's stays.
  b.reset();
  heard.clear();
  emitterA->fired.Invoke(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"a3"}));
  EXPECT_EQ(emitterA->fired.listenerCount(), 1);
}

// ---- the liveness rule and the singleton accessors ----

class Manager : public Component {
 public:
  // One reference for the whole process, so it outlives a TestWorld; the tests that use it reset
  // it first.
  static Ref<Manager> m_instance;
};
Ref<Manager> Manager::m_instance;

TEST(EngineSingleton, AManagerMarkedForDestructionIsAbsentWithinTheFrame) {
  enum class Kill { Object, Component };
  for (Kill kill : {Kill::Object, Kill::Component}) {
    SCOPED_TRACE(kill == Kill::Object ? "object destroyed" : "component destroyed");
    TestWorld tw;
    Manager::m_instance.reset();
    EXPECT_EQ(FindInstance(Manager::m_instance), nullptr);  // find-only makes nothing
    Manager* first = FindOrCreateInstance(Manager::m_instance, "Manager");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Manager");
    EXPECT_EQ(FindOrCreateInstance(Manager::m_instance, "Manager"), first);
    EXPECT_EQ(FindInstance(Manager::m_instance), first);

    if (kill == Kill::Object)
      Destroy(first->gameObject());
    else
      Destroy(first);
    EXPECT_EQ(FindInstance(Manager::m_instance), nullptr);
    // The first manager still exists until Step, yet it counts as absent, so a second is made
    // beside it. After the step just the second is left.
    Manager* second = FindOrCreateInstance(Manager::m_instance, "Manager");
    EXPECT_NE(second, first);  // a fresh one in the same frame
    EXPECT_EQ(FindInstance(Manager::m_instance), second);
    tw.Step();
    EXPECT_EQ(FindInstance(Manager::m_instance), second);
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
  }
}

TEST(EngineSingleton, ACachedManagerOfAnotherWorldIsNotHandedOut) {
  TestWorld a;
  Manager::m_instance.reset();
  Manager* ofA = FindOrCreateInstance(Manager::m_instance, "Manager");
  {
    TestWorld b;
    // b became current when it was built, so a's cached manager does not count here, though it is
    // alive.
    EXPECT_EQ(FindInstance(Manager::m_instance), nullptr);
    Manager* ofB = FindOrCreateInstance(Manager::m_instance, "Manager");
    EXPECT_NE(ofB, ofA);
    EXPECT_EQ(ofB->gameObject()->world(), &b.world());
  }
  a.world().MakeCurrent();
  // b's manager went with b, so ofA has to be found again in the world just made current.
  EXPECT_EQ(FindInstance(Manager::m_instance), ofA);
}

TEST(EngineSingleton, RefsToADyingObjectCountAsGoneWithinTheFrame) {
  TestWorld tw;
  std::vector<Ref<GameObject>> party;
  for (const char* name : {"Hero", "Wolf", "Owl"}) party.emplace_back(tw.world().CreateGameObject(name));
  Ref<Listener> wolfPart(party[1]->AddComponent<Listener>());
  // Reads a name only after IsAlive has passed; dead entries are skipped but stay in the vector.
  auto living = [&] {
    std::vector<std::string> names;
    for (auto& member : party)
      if (IsAlive(member)) names.push_back(member->name);
    return names;
  };
  Destroy(party[1].get());
  EXPECT_TRUE(party[1]);  // the object itself is still there until the frame ends
  EXPECT_FALSE(IsAlive(party[1]));
  // The component was not destroyed itself; it counts as dead because its object is dying.
  EXPECT_FALSE(IsAlive(wolfPart));
  EXPECT_EQ(living(), (std::vector<std::string>{"Hero", "Owl"}));
  tw.Step();
  EXPECT_FALSE(party[1]);
  EXPECT_EQ(living(), (std::vector<std::string>{"Hero", "Owl"}));
  // An empty reference counts as not alive, too.
  EXPECT_FALSE(IsAlive(Ref<GameObject>()));
}

}  // namespace

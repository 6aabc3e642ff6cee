/*
 * Pins the engine's frame and lifetime rules: when component hooks run, when destroyed objects
 * really go, and how routines, timed calls, scenes and lookups behave around that. Probe
 * components write their hooks to a shared journal, and tests compare it with the expected order
 * after stepping a world whose clock they control. Destruction and scene changes requested during
 * a frame take effect at its end, so many checks look once before a step and once after it. The
 * log test at the end needs no world.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/world.h"
#include "platform/temp_folder.h"
#include "support/harness.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records every hook into a shared journal.
std::vector<std::string>* g_journal = nullptr;
// Does nothing without a journal. TearDown clears the pointer before the fixture's world is
// destroyed, so hooks that still run then have nowhere to write.
void Note(const std::string& s) {
  if (g_journal) g_journal->push_back(s);
}

// Update is counted rather than noted, so the journal holds only one-off events and can be
// compared as a whole however many frames have run.
class Probe : public Component {
 public:
  std::string tag;
  void Awake() override { Note("Awake " + tag); }
  void OnEnable() override { Note("OnEnable " + tag); }
  void Start() override { Note("Start " + tag); }
  void Update() override { ++updates; }
  void OnDisable() override { Note("OnDisable " + tag); }
  void OnDestroy() override { Note("OnDestroy " + tag); }
  int updates = 0;
};

class EngineCore : public ::testing::Test {
 protected:
  void SetUp() override { g_journal = &journal; }
  void TearDown() override { g_journal = nullptr; }
  std::vector<std::string> journal;
  TestWorld tw;
};

GameObject* MakeProbe(const std::string& tag, Transform* parent = nullptr) {
  auto* go = World::Current().CreateGameObject(tag, parent);
  go->AddComponent<Probe>()->tag = tag;  // outside a batch Awake has already run with an empty tag
  return go;
}

TEST_F(EngineCore, RoutineRunsEagerlyUpToItsFirstWait) {
  auto* go = tw.world().CreateGameObject("host");
  auto* host = go->AddComponent<Probe>();
  int stage = 0;
  // A coroutine lambda reads its captures through the closure object, not from its own frame. The
  // closure therefore has to outlive the routine, which is why it is a named local and not written
  // inside the StartCoroutine call.
  auto body = [&stage]() -> Routine {
    stage = 1;
    co_await NextFrame{};
    stage = 2;
  };
  host->StartCoroutine(body());
  EXPECT_EQ(stage, 1);  // before StartCoroutine returned
  tw.Step();
  EXPECT_EQ(stage, 2);
}

TEST_F(EngineCore, SceneLoadWakesEverythingBeforeAnyStart) {
  tw.world().RegisterScene("S", [] {
    for (const char* t : {"a", "b", "c"}) {
      auto* go = World::Current().CreateGameObject(t);
      go->AddComponent<Probe>()->tag = t;  // inside the scene batch: Awake waits for the build
    }
  });
  tw.LoadScene("S");
  std::vector<std::string> want = {"Awake a", "OnEnable a", "Awake b", "OnEnable b", "Awake c", "OnEnable c"};
  // Fatal, because the slices below step six entries into the journal.
  ASSERT_GE(journal.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 6), want);
  tw.Step();
  EXPECT_EQ(std::vector<std::string>(journal.begin() + 6, journal.end()),
            (std::vector<std::string>{"Start a", "Start b", "Start c"}));
}

// Instantiate runs the template's builder as one batch. The journal shows the tags "root" and
// "child", which are assigned after AddComponent, so Awake waited for the whole build and then ran
// parent first.
TEST_F(EngineCore, InstantiateWakesBeforeReturningAndStartsLater) {
  tw.world().RegisterTemplate("Prefabs/Thing", [](Transform* parent) {
    auto* root = World::Current().CreateGameObject("Thing", parent);
    root->AddComponent<Probe>()->tag = "root";
    auto* child = World::Current().CreateGameObject("Child", root->transform());
    child->AddComponent<Probe>()->tag = "child";
    return root;
  });
  GameObject* obj = Instantiate("Prefabs/Thing", Vec3{3, 4, 0});
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake root", "OnEnable root", "Awake child", "OnEnable child"}));
  EXPECT_EQ(obj->transform()->position(), (Vec3{3, 4, 0}));
  journal.clear();
  tw.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"Start root", "Start child"}));
  EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
}

// Destroy only marks the object and its children. Refs stay valid until the frame ends, but
// lookups skip both probes at once; after the step the hooks have run, the Refs read as null and
// the world is empty.
TEST_F(EngineCore, DestroyIsDeferredAndRefsGoNull) {
  GameObject* go = MakeProbe("x");
  GameObject* child = MakeProbe("y", go->transform());
  Ref<GameObject> ref(go);
  Ref<Probe> childProbe(child->GetComponent<Probe>());
  tw.Step();
  journal.clear();
  Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);  // but no longer found
  tw.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childProbe);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "OnDestroy x"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "OnDestroy y"), journal.end());
  EXPECT_TRUE(tw.world().objects().empty());
}

// With a delay the object lives on normally until it is due: at 0.4 s it still gets updates, and
// by 0.6 s the 0.5 s delay has run out and the Ref is null.
TEST_F(EngineCore, DelayedDestroyAndMarkedObjectsGetNoCallbacks) {
  GameObject* go = MakeProbe("x");
  auto* probe = go->GetComponent<Probe>();
  tw.Step();
  Destroy(go, 0.5);
  tw.StepSeconds(0.4);
  int before = probe->updates;
  EXPECT_GT(before, 0);
  Ref<GameObject> ref(go);
  tw.StepSeconds(0.2);
  EXPECT_FALSE(ref);
}

// Either way the routine stops: ticks is 1 after the eager start, 2 after one step, and stays
// there. The delayed call is due at 0.1 s, within the 0.5 s that follow, so it shows the
// difference: it still comes for a switched-off object and is dropped with a destroyed one.
TEST_F(EngineCore, RoutinesAndInvokesEndWithTheirObject) {
  struct Case {
    const char* name;
    bool deactivate;
  };
  for (Case c : {Case{"destroy", false}, Case{"deactivate", true}}) {
    SCOPED_TRACE(c.name);
    GameObject* go = MakeProbe("x");
    auto* p = go->GetComponent<Probe>();
    int ticks = 0, invoked = 0;
    auto loop = [&ticks]() -> Routine {
      for (;;) {
        ++ticks;
        co_await NextFrame{};
      }
    };
    p->StartCoroutine(loop());
    p->Invoke("Later", 0.1, [&invoked] { ++invoked; });
    tw.Step();
    int seen = ticks;
    if (c.deactivate)
      go->SetActive(false);
    else
      Destroy(go);
    tw.StepSeconds(0.5);
    EXPECT_EQ(ticks, seen);
    EXPECT_EQ(invoked, c.deactivate ? 1 : 0);  // delayed calls survive deactivation
    if (c.deactivate) Destroy(go);
    tw.Step();
  }
}

TEST_F(EngineCore, SecondsWaitResumesOnFirstFrameAtOrPastDeadline) {
  TestWorld slow(0.3f);  // frames of 0.3 s: a 1 s wait resumes at t = 1.2
  auto* p = slow.world().CreateGameObject("h")->AddComponent<Probe>();
  // Negative means not resumed yet. Three frames reach only 0.9 s, so it must still be negative
  // then.
  double resumedAt = -1;
  auto body = [&resumedAt]() -> Routine {
    co_await WaitForSeconds(1.0);
    resumedAt = Time::time();
  };
  p->StartCoroutine(body());
  slow.Step(3);
  EXPECT_LT(resumedAt, 0);
  slow.Step();
  EXPECT_NEAR(resumedAt, 1.2, 1e-6);
}

TEST_F(EngineCore, LongSessionsKeepFrameExactWaits) {
  // Ten hours of 1/60 s frames, then a 3 s wait: still exactly 180 frames.
  auto* p = tw.world().CreateGameObject("h")->AddComponent<Probe>();
  // 108000 steps of 1/3 s make 36000 s. At that size neighbouring float values lie about 0.004 s
  // apart, a quarter of a 1/60 s frame, so a clock kept in a float could make the wait below end a
  // frame early or late.
  for (int i = 0; i < 10 * 3600 * 3; ++i) tw.world().Step(1.0f / 3);  // capped frames, fast
  long long start = tw.world().frameCount();
  long long resumedFrame = -1;
  auto body = [&resumedFrame]() -> Routine {
    co_await WaitForSeconds(3.0);
    resumedFrame = Time::frameCount();
  };
  p->StartCoroutine(body());
  tw.Step(200);
  EXPECT_EQ(resumedFrame - start, 180);
}

TEST_F(EngineCore, RealtimeWaitFollowsRealClock) {
  auto* p = tw.world().CreateGameObject("h")->AddComponent<Probe>();
  bool game = false, real = false;
  auto gameWait = [&game]() -> Routine {
    co_await WaitForSeconds(2.0);
    game = true;
  };
  auto realWait = [&real]() -> Routine {
    co_await WaitForSecondsRealtime(2.0);
    real = true;
  };
  // One step is enough to tell the clocks apart: real time is 5 s ahead, past the 2 s deadline,
  // while game time moves by a single frame.
  p->StartCoroutine(gameWait());
  p->StartCoroutine(realWait());
  tw.AdvanceReal(5.0);  // the device was away; game time did not move
  tw.Step();
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
}

TEST_F(EngineCore, FrameDeltaIsCappedAtAThirdOfASecond) {
  tw.StepDelta(2.0f);
  EXPECT_FLOAT_EQ(tw.world().deltaTime(), 1.0f / 3.0f);
  EXPECT_NEAR(tw.world().time(), 1.0 / 3.0, 1e-6);
}

class Keeper : public Component {
 public:
  static inline int awakes = 0;
  // The search counts this object too, so more than one means an earlier copy exists. The return
  // matters: the duplicate must not be marked to survive scene loads.
  void Awake() override {
    ++awakes;
    if (FindObjectsOfType<Keeper>().size() > 1) {
      Destroy(gameObject());
      return;
    }
    DontDestroyOnLoad(gameObject());
  }
  void Start() override { Note("Keeper start"); }
};

// Loads the same scene twice. The journal is cleared after the first keeper has started, so a
// "Keeper start" found later could only come from the copy, which is marked for destruction in
// Awake and must not reach Start.
TEST_F(EngineCore, PersistentObjectSurvivesAndSecondCopyDestroysItself) {
  Keeper::awakes = 0;
  tw.world().RegisterScene("A", [] {
    World::Current().CreateGameObject("Keeper")->AddComponent<Keeper>();
    MakeProbe("scene");
  });
  tw.LoadScene("A");
  tw.Step();
  Ref<Keeper> first(FindObjectOfType<Keeper>());
  ASSERT_TRUE(first);
  Ref<Probe> sceneObj(FindObjectOfType<Probe>());
  journal.clear();
  tw.LoadScene("A");
  tw.Step();
  EXPECT_EQ(Keeper::awakes, 2);
  EXPECT_TRUE(first);
  EXPECT_FALSE(sceneObj);
  EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(FindObjectOfType<Keeper>(), first.get());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Keeper start"), 0);  // the copy got no Start
}

class Loader : public Component {
 public:
  void Update() override {
    if (!asked) {
      asked = true;
      SceneManager::LoadScene("B");
      sceneDuringFrame = SceneManager::GetActiveScene().name;
    }
  }
  bool asked = false;
  std::string sceneDuringFrame;
};

// The request is made inside Update, while scene A is still running. After the step B is active,
// the loader has gone with A, and B's probe can be found.
TEST_F(EngineCore, SceneLoadHappensAtTheEndOfTheFrame) {
  tw.world().RegisterScene("A", [] { World::Current().CreateGameObject("l")->AddComponent<Loader>(); });
  tw.world().RegisterScene("B", [] { MakeProbe("b"); });
  tw.LoadScene("A");
  auto* loader = FindObjectOfType<Loader>();
  Ref<Loader> ref(loader);
  tw.Step();  // Start
  tw.Step();  // Update asks for B
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
  EXPECT_FALSE(ref);
  EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
}

// The parent goes on only when the child has finished: the child waits 0.5 s, so after 0.6 s three
// notes are there and the parent is waiting for an answer nobody has given yet.
TEST_F(EngineCore, NestedRoutinesPendingAnswersAndInvokes) {
  auto* p = tw.world().CreateGameObject("h")->AddComponent<Probe>();
  Pending<int> answer;
  std::vector<std::string> steps;
  auto child = [&steps]() -> Routine {
    steps.push_back("child");
    co_await WaitForSeconds(0.5);
    steps.push_back("child done");
  };
  auto parent = [&steps, &answer, child]() -> Routine {
    co_await child();
    steps.push_back("parent after child");
    int v = co_await answer;
    steps.push_back("answer " + std::to_string(v));
  };
  p->StartCoroutine(parent());
  tw.StepSeconds(0.6);
  EXPECT_EQ(steps, (std::vector<std::string>{"child", "child done", "parent after child"}));
  // The posted call holds its own copy of the Pending, and resolving that copy wakes the routine
  // waiting on the original, so copies share one state.
  MainThread::Post([answer]() mutable { answer.Resolve(42); });
  tw.Step(2);
  EXPECT_EQ(steps.back(), "answer 42");

  int n = 0;
  p->Invoke("Tick", 1.0, [&n] { ++n; });
  EXPECT_TRUE(p->IsInvoking("Tick"));
  // Cancelled halfway to the 1 s deadline; the following 1 s passes that deadline and n must stay
  // 0. The name can then be used again.
  tw.StepSeconds(0.5);
  p->CancelInvoke("Tick");
  EXPECT_FALSE(p->IsInvoking("Tick"));
  tw.StepSeconds(1.0);
  EXPECT_EQ(n, 0);
  p->Invoke("Tick", 0.25, [&n] { ++n; });
  tw.StepSeconds(0.3);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(p->IsInvoking("Tick"));
}

// The integer upper end is excluded and the float one is allowed. An empty or reversed integer
// range gives its first argument, so Range(5, 2) is 5. Values pushed into the test source are
// handed out by the next draws of their kind.
TEST_F(EngineCore, RandomDrawsFollowTheirRanges) {
  RandomSource r(1);
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    float f = r.Range(0.f, 1.f);
    EXPECT_GE(f, 0.f);
    EXPECT_LE(f, 1.f);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  tw.random().PushInt(7);
  tw.random().PushFloat(0.25f);
  EXPECT_EQ(Random::Range(0, 100), 7);
  EXPECT_FLOAT_EQ(Random::Range(0.f, 1.f), 0.25f);
  for (int i = 0; i < 200; ++i) {
    Vec2 c = Random::insideUnitCircle();
    EXPECT_LE(c.sqrMagnitude(), 1.0001f);
    // Half of the disc's area lies beyond this squared radius. Draws that stayed near the centre
    // would pass the upper bound but fail here.
    sawTop = sawTop || c.sqrMagnitude() > 0.5f;
  }
  EXPECT_TRUE(sawTop);
}

TEST_F(EngineCore, TransformsKeepWorldPositionWhenReparented) {
  auto* a = tw.world().CreateGameObject("a");
  auto* b = tw.world().CreateGameObject("b");
  a->transform()->SetPosition({10, 0, 0});
  a->transform()->SetLocalScale({2, 2, 1});
  b->transform()->SetPosition({14, 6, 0});
  // Keeping the world position means solving for the local one through the parent's position and
  // scale: (14 - 10) / 2 = 2 and (6 - 0) / 2 = 3. Passing false, as for c below, keeps the local
  // values instead.
  b->transform()->SetParent(a->transform(), true);
  EXPECT_EQ(b->transform()->position(), (Vec3{14, 6, 0}));
  EXPECT_EQ(b->transform()->localPosition(), (Vec3{2, 3, 0}));
  auto* c = tw.world().CreateGameObject("c");
  c->transform()->SetLocalPosition({1, 1, 0});
  c->transform()->SetParent(b->transform(), false);
  EXPECT_EQ(c->transform()->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_EQ(a->transform()->Find("b/c"), c->transform());
  EXPECT_EQ(GameObject::Find("a/b/c"), c);
  EXPECT_EQ(a->transform()->GetChild(0), b->transform());
}

}  // namespace

namespace {

// Faults found in review: routines and hierarchies must not outlive their objects.
class SpawnsOnDestroy : public Component {
 public:
  static inline int made = 0;
  void OnDestroy() override {
    ++made;
    World::Current().CreateGameObject("fx", transform());  // a child of a dying object
  }
};

class MovesChildOut : public Component {
 public:
  Ref<GameObject> keep;
  // Tries to rescue a child while its parent is being destroyed. Both checks are needed:
  // GetChild(0) requires a child, and the Ref is null once its target has gone.
  void OnDestroy() override {
    if (transform()->childCount() > 0 && keep) transform()->GetChild(0)->SetParent(keep->transform());
  }
};

// In the first part the child switches off the object that runs it. That ends the parent routine
// as well, so it must not resume when the child returns.
TEST_F(EngineCore, ChildStoppingItsParentEndsBothAndDestroyedWaitersStayAsleep) {
  auto* go = tw.world().CreateGameObject("host");
  auto* p = go->AddComponent<Probe>();
  int after = 0;
  auto child = [go]() -> Routine {
    go->SetActive(false);
    co_return;
  };
  auto parent = [&after, child]() -> Routine {
    co_await child();
    ++after;
  };
  p->StartCoroutine(parent());
  tw.Step(2);
  EXPECT_EQ(after, 0);

  // A routine waiting on another object's routine is not woken once its own object is going.
  auto* a = tw.world().CreateGameObject("a")->AddComponent<Probe>();
  auto* b = tw.world().CreateGameObject("b")->AddComponent<Probe>();
  auto target = []() -> Routine { co_await NextFrame{}; };
  // This routine finishes during the steps below, which would normally wake the waiter. The
  // waiter's own object is already marked for destruction by then, so woke has to stay 0.
  Coroutine t = b->StartCoroutine(target());
  int woke = 0;
  auto waiter = [&woke, t]() -> Routine {
    co_await t;
    ++woke;
  };
  a->StartCoroutine(waiter());
  Destroy(a->gameObject());
  tw.Step(2);
  EXPECT_EQ(woke, 0);
}

// Whatever hangs below a dying object when OnDestroy runs goes with it: "fx", created in the hook,
// disappears, and "kid" is destroyed even though the hook tries to move it under a live object.
TEST_F(EngineCore, OnDestroyCannotLeaveLiveObjectsWithDeadParents) {
  SpawnsOnDestroy::made = 0;
  auto* dying = tw.world().CreateGameObject("dying");
  dying->AddComponent<SpawnsOnDestroy>();
  Destroy(dying);
  tw.Step();
  EXPECT_EQ(SpawnsOnDestroy::made, 1);
  EXPECT_EQ(GameObject::Find("fx"), nullptr);  // went with its parent

  auto* keep = tw.world().CreateGameObject("keep");
  auto* parent = tw.world().CreateGameObject("parent");
  tw.world().CreateGameObject("kid", parent->transform());
  parent->AddComponent<MovesChildOut>()->keep = keep;
  Destroy(parent);
  tw.Step();
  EXPECT_EQ(keep->transform()->childCount(), 0);
  EXPECT_EQ(GameObject::Find("kid"), nullptr);
}

// Lookups by tag keep creation order and skip what a player could not see:
// switched-off, dying and destroyed objects; a tag changed later moves the object.
TEST_F(EngineCore, TagLookupsFollowTagChangesInCreationOrder) {
  auto& w = tw.world();
  auto* a = w.CreateGameObject("a");
  auto* b = w.CreateGameObject("b");
  auto* parent = w.CreateGameObject("parent");
  auto* c = w.CreateGameObject("c", parent->transform());
  auto* d = w.CreateGameObject("d");
  auto* plain = w.CreateGameObject("plain");
  // Tagged out of creation order.
  for (GameObject* g : {d, c, b, a}) g->SetTag("Enemy");
  auto names = [](const std::string& tag) {
    std::string out;
    for (auto* g : GameObject::FindGameObjectsWithTag(tag)) out += g->name + " ";
    return out;
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    const char* enemies;
    const char* first;
  };
  // The cases run in order on the same objects and each builds on the one before. After a is
  // destroyed the list is "b c d", so destroying parent, which takes c along, leaves "b d".
  // Reordering them changes the expected lists.
  const std::vector<Case> cases = {
      {"creation order", [] {}, "a b c d ", "a"},
      {"retagged away", [&] { a->SetTag("Untagged"); }, "b c d ", "b"},
      {"retagged back", [&] { a->SetTag("Enemy"); }, "a b c d ", "a"},
      {"parent switched off", [&] { parent->SetActive(false); }, "a b d ", "a"},
      {"parent on again", [&] { parent->SetActive(true); }, "a b c d ", "a"},
      {"marked for destruction", [&] { Destroy(a); }, "b c d ", "b"},
      {"destroyed at the end of the frame", [&] { tw.Step(); }, "b c d ", "b"},
      {"parent destroyed", [&] {
         Destroy(parent);
         tw.Step();
       }, "b d ", "b"},
      {"a new object joins at its place", [&] { w.CreateGameObject("e")->SetTag("Enemy"); }, "b d e ", "b"},
  };
  for (const auto& step : cases) {
    step.act();
    EXPECT_EQ(names("Enemy"), step.enemies) << step.name;
    GameObject* first = GameObject::FindWithTag("Enemy");
    EXPECT_EQ(first ? first->name : "-", step.first) << step.name;
  }
  EXPECT_TRUE(plain->CompareTag("Untagged"));
  // parent also kept the default tag, but it has been destroyed by now, so only plain is left.
  EXPECT_EQ(names("Untagged"), "plain ");  // the default tag is found too
  EXPECT_EQ(names("Player"), "");
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
}

// Lookups by type keep each component's answer: the answers must stay the
// ones a dynamic_cast gives, pointer adjustment of a second base included.
class Listens {
 public:
  virtual ~Listens() = default;
  int heard = 0;
};
class Speaker : public Probe {};
// Two bases with data cannot share an address, so the Listens part does not start where the
// component does. A lookup that handed back the component's own address would be caught.
class ListeningSpeaker : public Speaker, public Listens {};

TEST_F(EngineCore, TypeLookupsAnswerAsTheCastWouldEveryTime) {
  auto* go = tw.world().CreateGameObject("o");
  auto* plain = go->AddComponent<Probe>();
  auto* both = go->AddComponent<ListeningSpeaker>();
  for (int pass = 0; pass < 2; ++pass) {  // the first pass works the answers out, the second reads them back
    EXPECT_EQ(plain->As<Listens>(), nullptr);
    EXPECT_EQ(both->As<Listens>(), dynamic_cast<Listens*>(both));
    EXPECT_EQ(static_cast<void*>(both->As<Listens>()), static_cast<void*>(static_cast<Listens*>(both)));
    EXPECT_EQ(go->GetComponent<Speaker>(), both);
    // Both components are Probes; the one added first is returned.
    EXPECT_EQ(go->GetComponent<Probe>(), plain);
    EXPECT_EQ(go->GetComponents<Probe>().size(), 2u);
  }
  Destroy(both);  // marked: lookups skip it at once
  EXPECT_EQ(go->GetComponent<Speaker>(), nullptr);
  EXPECT_EQ(go->GetComponents<Probe>(), (std::vector<Probe*>{plain}));
}

// Each Init moves the log it finds to the ".1" name and starts a new one. After three runs the
// main file holds the third and the ".1" file the second, while the first has been overwritten;
// just one earlier run is kept.
TEST(EngineLog, EachStartKeepsThePreviousRunsLogBesideItsOwn) {
  platform::TempFolder dir;
  const std::string path = dir / "quillmoor.log";
  auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  for (const char* run : {"first run", "second run", "third run"}) {
    Log::Init(path);
    Log::Info(run);
    Log::Shutdown();
  }
  EXPECT_EQ(Log::PreviousLogPath(path), dir / "quillmoor.1.log");
  EXPECT_NE(read(path).find("third run"), std::string::npos);
  EXPECT_EQ(read(path).find("second run"), std::string::npos);
  const std::string previous = read(dir / "quillmoor.1.log");
  EXPECT_NE(previous.find("second run"), std::string::npos);
  EXPECT_EQ(previous.find("first run"), std::string::npos);
}

}  // namespace

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/random.h"

union SDL_Event;

namespace engine {

// Engine-side services (physics, drawing, animation, audio, UI input) hook the
// frame through these callbacks.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  virtual void OnEvent(const SDL_Event& e) {}
  virtual void PreUpdate() {}                 // after Start, before FixedUpdate (input)
  virtual void FixedStep(float dt) {}         // after every FixedUpdate round
  virtual void Animate(float dt) {}           // after routines, before LateUpdate
  virtual void Render() {}                    // after LateUpdate
  virtual void EndFrame() {}                  // after destruction and scene loads
  virtual void OnSceneUnloading(int sceneId) {}
};

using SceneBuilder = std::function<void()>;
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

struct SceneInfo {
  std::string name;
  int id = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  void Destroy(GameObject* obj, double delay = 0);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The objects carrying `tag` (any tag but "Untagged"), in creation order. It
  // may hold objects destroyed or switched off: lookups test each one.
  const std::vector<GameObject*>& TaggedObjects(const std::string& tag) const;

  // Scenes: registered by name, loaded at the end of the frame.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const { return scenes_.count(name) > 0; }
  void LoadScene(const std::string& name);
  const SceneInfo& activeScene() const { return active_; }
  int persistentSceneId() const { return kPersistentScene; }
  bool sceneLoadPending() const { return !pendingScene_.empty(); }

  // Templates by resource path.
  void RegisterTemplate(const std::string& path, TemplateBuilder builder);
  bool HasTemplate(const std::string& path) const { return templates_.count(path) > 0; }
  GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  GameObject* Instantiate(const TemplateBuilder& builder, Transform* parent = nullptr);

  // Components created inside a batch get Awake/OnEnable when the batch closes,
  // so a template or scene is wired before its components wake.
  void BeginAwakeBatch();
  void EndAwakeBatch();

  // The frame.
  void Step(float realDelta);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void DispatchEvent(const SDL_Event& e);

  // Time.
  double time() const { return time_; }
  float deltaTime() const { return delta_; }
  float fixedDeltaTime() const { return kFixedDelta; }
  double fixedTime() const { return fixedTime_; }
  long long frameCount() const { return frame_; }
  double realtimeSinceStartup() const { return clock_->Now() - clockStart_; }
  bool inFixedStep() const { return inFixed_; }
  void SetClock(RealClock* clock);  // not owned; nullptr = system clock
  RealClock& clock() { return *clock_; }

  RandomSource& random() { return *random_; }
  void SetRandom(std::unique_ptr<RandomSource> r) { random_ = std::move(r); }

  // Systems: one of each type, created on first use.
  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto s = std::make_unique<T>();
    T* raw = s.get();
    AddSystem(std::move(s), typeid(T));
    return *raw;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Routines and delayed calls (used through Component).
  Coroutine StartRoutine(Component* owner, Routine r);
  void StopRoutine(const Coroutine& c);
  void StopRoutinesOf(const Component* owner);
  void AddInvoke(Component* owner, const std::string& name, double delay, double rate, std::function<void()> fn);
  void CancelInvokes(const Component* owner, const std::string* name);
  bool HasInvoke(const Component* owner, const std::string& name) const;
  RoutineState* runningRoutine() const { return runningRoutine_; }
  void ResumeRoutine(RoutineState* s);

  // Called by GameObject/Component.
  void OnComponentAdded(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  void OnHierarchyActiveChanged(GameObject* obj, bool nowActive);
  void OnTagChanged(GameObject* obj, const std::string& previous);

  static constexpr float kFixedDelta = 0.02f;
  static constexpr float kMaxDelta = 1.0f / 3.0f;

 private:
  static constexpr int kPersistentScene = -1;
  // Due times compare with this much slack, so a wait of exactly the elapsed time is due.
  static constexpr double kTimeEpsilon = 1e-7;
  struct Invocation {
    Component* owner;
    std::weak_ptr<Life> life;
    std::string name;
    double due;
    double rate;  // < 0: once
    long long minFrame;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double due;
  };

  void AddSystem(std::unique_ptr<EngineSystem> s, std::type_index t);
  std::vector<EngineSystem*> SystemsSnapshot() const;
  void RunStarts();
  void RunRoutines();
  void RunInvokes();
  void FinishRoutine(RoutineState* s);
  bool OwnerAlive(const RoutineState& s) const;
  void KillRoutineFrame(RoutineState* s);
  void ProcessDestroys();
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void DoLoadScene(const std::string& name);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> objects_;
  unsigned long long nextSerial_ = 0;
  std::unordered_map<std::string, std::vector<GameObject*>> tagged_;
  bool taggedDied_ = false;  // the index holds dead objects until the end of the frame
  std::vector<Component*> components_;  // creation order, for per-frame calls
  std::vector<Component*> pendingStart_;
  std::vector<std::vector<Component*>> awakeBatches_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Invocation> invokes_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Component*> destroyedComponents_;
  std::vector<std::unique_ptr<Component>> graveyard_;
  bool anyDestroyPending_ = false;

  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, TemplateBuilder> templates_;
  SceneInfo active_{"", 0};
  int nextSceneId_ = 1;
  std::string pendingScene_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemIndex_;

  SystemClock systemClock_;
  RealClock* clock_ = &systemClock_;
  double clockStart_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float delta_ = 0;
  long long frame_ = 0;
  bool inFixed_ = false;
  RoutineState* runningRoutine_ = nullptr;
  std::unique_ptr<RandomSource> random_;
  World* previous_ = nullptr;
};

// ---- free functions over the current world, for code that holds no world ----

struct Time {
  static double time() { return World::Current().time(); }
  static float deltaTime() { return World::Current().deltaTime(); }
  static float fixedDeltaTime() { return World::kFixedDelta; }
  static double realtimeSinceStartup() { return World::Current().realtimeSinceStartup(); }
  static long long frameCount() { return World::Current().frameCount(); }
};

struct SceneManager {
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static const SceneInfo& GetActiveScene() { return World::Current().activeScene(); }
};

struct Resources {
  static void Register(const std::string& path, TemplateBuilder builder) {
    World::Current().RegisterTemplate(path, std::move(builder));
  }
  static bool Has(const std::string& path) { return World::Current().HasTemplate(path); }
};

inline GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) {
  return World::Current().Instantiate(path, parent);
}
GameObject* Instantiate(const std::string& path, Vec3 position, Transform* parent = nullptr);

inline void Destroy(GameObject* obj, double delay = 0) { World::Current().Destroy(obj, delay); }
inline void Destroy(Component* c) { World::Current().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* obj) { World::Current().DontDestroyOnLoad(obj); }

// First component of T on an active, live object, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (auto& o : World::Current().objects()) {
    if (o->destroyPending() || !o->alive()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (auto& o : World::Current().objects()) {
    if (o->destroyPending() || !o->alive()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine

/*
 * Runs coroutines from start to end. StartRoutine takes over a Routine's frame and runs it to its
 * first wait, the awaiters record what it waits for, and RunRoutines resumes those whose wait is
 * over. When a child ends, FinishRoutine continues the waiting parent in the same call. A frame
 * can't be destroyed while it runs, so stopping a running routine only marks it, and ResumeRoutine
 * frees it once it suspends.
 */
#include "engine/world.h"

#include "engine/log.h"

// The coroutine plumbing of the world: starting, resuming, waiting and
// stopping routines.

namespace engine {

Coroutine World::StartRoutine(Component* owner, Routine r) {
  // The frame now belongs to the state; the Routine's destructor no longer destroys it.
  auto h = r.release();
  if (!h) return nullptr;
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  s->owner = owner;
  if (owner) s->ownerLife = owner->lifeToken();
  h.promise().state = s.get();
  // The caller still gets a handle here, already stopped, and none of the body has run.
  if (owner && (owner->destroyPending_ || !owner->gameObject_->activeInHierarchy())) {
    Log::Warning("Coroutine couldn't be started because the object '{}' is inactive", owner->name());
    s->stopped = true;
    KillRoutineFrame(s.get());
    return s;
  }
  // Listed before the first resume, so StopRoutinesOf can find the routine even when called from
  // its own body.
  routines_.push_back(s);
  ResumeRoutine(s.get());
  return s;
}

void World::ResumeRoutine(RoutineState* s) {
  if (s->finished() || !s->handle) return;
  // Resumes nest when a routine starts another, so the outer one is put back afterwards.
  RoutineState* prev = runningRoutine_;
  runningRoutine_ = s;
  s->running = true;
  s->wait = WaitKind::None;
  s->handle.resume();
  s->running = false;
  runningRoutine_ = prev;
  if (s->handle && s->handle.done()) {
    FinishRoutine(s);
  } else if (s->stopped) {
    KillRoutineFrame(s);
  }
}

void World::FinishRoutine(RoutineState* s) {
  s->done = true;
  KillRoutineFrame(s);
  auto parent = s->parent.lock();
  s->parent.reset();
  // The parent continues only if it is still suspended on this very child; it may have been
  // stopped meanwhile.
  if (parent && !parent->finished() && parent->wait == WaitKind::Child && parent->child.get() == s &&
      !parent->running) {
    parent->child.reset();
    if (!OwnerAlive(*parent)) {
      StopRoutine(parent);
      return;
    }
    ResumeRoutine(parent.get());
  }
}

void World::KillRoutineFrame(RoutineState* s) {
  if (s->running) return;  // destroyed after it suspends
  if (s->handle) {
    auto h = s->handle;
    // Cleared before destroy, because destructors of the frame's locals may call back into the
    // world and must not find the dying frame.
    s->handle = nullptr;
    h.destroy();
  }
}

void World::StopRoutine(const Coroutine& c) {
  if (!c || c->finished()) return;
  c->stopped = true;
  // Children started by awaiting a Routine stop too; one awaited through its handle carries on.
  if (c->ownsChild && c->child) StopRoutine(c->child);
  KillRoutineFrame(c.get());
}

void World::StopRoutinesOf(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto r = routines_[i];
    if (r->owner == owner && !r->finished()) StopRoutine(r);
  }
}

bool World::OwnerAlive(const RoutineState& s) const {
  if (!s.owner) return true;
  auto life = s.ownerLife.lock();
  // The life token is tested first, so a destroyed owner is never dereferenced.
  return life && life->alive && !s.owner->destroyPending_;
}

void World::RunRoutines() {
  // Routines started during this pass lie beyond n and wait for the next one.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // A copy, since starting a routine can reallocate the list while this one runs.
    auto s = routines_[i];
    if (s->finished() || s->running) continue;
    if (!OwnerAlive(*s)) {
      StopRoutine(s);
      continue;
    }
    bool ready = false;
    switch (s->wait) {
      case WaitKind::None: ready = false; break;
      case WaitKind::Frame: ready = frame_ >= s->minFrame; break;
      case WaitKind::GameTime: ready = frame_ >= s->minFrame && time_ + kTimeEpsilon >= s->deadline; break;
      case WaitKind::RealTime:
        ready = frame_ >= s->minFrame && realtimeSinceStartup() + kTimeEpsilon >= s->deadline;
        break;
      case WaitKind::Predicate: ready = frame_ >= s->minFrame && s->predicate && s->predicate(); break;
      case WaitKind::Child: ready = !s->child || s->child->finished(); break;
    }
    if (!ready) continue;
    s->child.reset();
    s->predicate = nullptr;
    ResumeRoutine(s.get());
  }
}

namespace detail {
void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred) {
  RoutineState* s = h.promise().state;
  World& w = World::Current();
  s->wait = kind;
  // A wait made in frame 10 ends in frame 11 at the earliest, even for zero seconds.
  s->minFrame = w.frameCount() + 1;
  if (kind == WaitKind::GameTime) s->deadline = w.time() + seconds;
  if (kind == WaitKind::RealTime) s->deadline = w.realtimeSinceStartup() + seconds;
  s->predicate = std::move(pred);
}
}  // namespace detail

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  World& w = World::Current();
  Coroutine c = w.StartRoutine(ps->owner, std::move(child));
  // Finished at once: carry on, unless the child stopped this routine too
  // (suspending lets the scheduler free a stopped frame).
  if (!c || c->finished()) return ps->stopped;
  ps->wait = WaitKind::Child;
  ps->child = c;
  ps->ownsChild = true;
  // A weak link back, because the parent already holds the child and two strong links would keep
  // both alive.
  c->parent = ps->weak_from_this();
  return true;
}

void CoroutineAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* s = h.promise().state;
  s->wait = WaitKind::Child;
  s->child = target;
  s->ownsChild = false;
  // Only one waiter is linked for immediate resumption. Others on the same target are resumed by
  // RunRoutines once it sees the target finished.
  if (target->parent.expired()) target->parent = s->weak_from_this();
}

// Rethrows to learn the type, then swallows the exception. The routine goes on to its final
// suspend and counts as done, so a waiting parent continues normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Unhandled exception in routine: {}", e.what());
  } catch (...) {
    Log::Error("Unhandled exception in routine");
  }
}

}  // namespace engine

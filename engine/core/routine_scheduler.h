#pragma once
// Keeps the started routines and resumes each one whose wait is over.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

struct RoutineRecord {
  uint64_t id = 0;
  Ref<Component> owner;
  Component* ownerRaw = nullptr;  // for matching while the owner is being destroyed
  Routine::Handle top;
  std::coroutine_handle<> current;  // the innermost suspended frame
  RoutineWait wait;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  bool released = false;  // frame destroyed, record awaiting removal
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  // Resumes routines waiting on frames, seconds, conditions and operations.
  void ResumeFrame(uint64_t frame, double time);
  // Resumes routines waiting for the end of `frame`.
  void ResumeEndOfFrame(uint64_t frame);
  size_t count() const { return byId_.size(); }

 private:
  bool Ready(const RoutineRecord& r, uint64_t frame, double time, bool endOfFrame) const;
  void Resume(RoutineRecord& r);
  void Release(RoutineRecord& r);
  void Compact();

  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::unordered_map<uint64_t, RoutineRecord*> byId_;
  uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine

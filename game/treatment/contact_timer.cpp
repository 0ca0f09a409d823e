/*
 * Keeps one entry per tool collider, with its open contacts and its seconds. Contact calls find
 * the entry, change the contact count and add time through Count, which accepts each fixed step
 * once. The entry lives from the first contact to the last, so elapsed time is lost when the tool
 * leaves.
 */
#include "game/treatment/contact_timer.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace game {

// The result points into tools_ and holds only until an entry is added or removed.
ContactTimer::Tool* ContactTimer::Find(const engine::Collider& tool) {
  // Tools destroyed without an end call (never heard here) are dropped.
  std::erase_if(tools_, [](const Tool& t) { return !t.collider; });
  for (Tool& t : tools_)
    if (t.collider.get() == &tool) return &t;
  return nullptr;
}

const ContactTimer::Tool* ContactTimer::Find(const engine::Collider& tool) const {
  for (const Tool& t : tools_)
    if (t.collider && t.collider.get() == &tool) return &t;
  return nullptr;
}

void ContactTimer::Count(Tool& t) {
  const engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  const double step = rt->time().fixedTime;
  // Three contacts in one 0.02 s step share the same fixedTime and add 0.02, not 0.06. The initial
  // -1 lets a first step at time 0 count.
  if (t.countedStep == step) return;
  t.countedStep = step;
  t.elapsed += rt->time().fixedDeltaTime;
}

bool ContactTimer::Begin(engine::Collider& tool) {
  Tool* t = Find(tool);
  const bool enter = !t;
  if (enter) {
    tools_.push_back(Tool{engine::Ref<engine::Collider>(&tool)});
    t = &tools_.back();
  }
  ++t->contacts;
  Count(*t);
  return enter;
}

float ContactTimer::Stay(engine::Collider& tool) {
  Tool* t = Find(tool);
  if (!t) return 0;  // a contact begun before the timer was cleared
  Count(*t);
  return t->elapsed;
}

bool ContactTimer::End(engine::Collider& tool) {
  Tool* t = Find(tool);
  if (!t) return false;
  // A tool on two colliders goes from 2 to 1 here and stays; the next end brings 0 and removes it.
  if (--t->contacts > 0) return false;
  std::erase_if(tools_, [&](const Tool& x) { return x.collider.get() == &tool; });
  return true;
}

float ContactTimer::Elapsed(const engine::Collider& tool) const {
  const Tool* t = Find(tool);
  return t ? t->elapsed : 0.f;
}

void ContactTimer::Reset(const engine::Collider& tool) {
  // countedStep is kept, so the current step is not added again after the reset.
  if (Tool* t = Find(tool)) t->elapsed = 0;
}

bool ContactTimer::Touching(const engine::Collider& tool) const { return Find(tool) != nullptr; }

int ContactTimer::touching() const {
  return int(std::count_if(tools_.begin(), tools_.end(), [](const Tool& t) { return bool(t.collider); }));
}

}  // namespace game

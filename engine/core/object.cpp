/*
 * Registers each Object in a slot table on construction and frees its slot on destruction. Handles
 * pair a slot with a generation, which lets Resolve tell a live target from a later object in the
 * same slot.
 */
#include "engine/core/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Main-thread only, like everything that touches scene objects.
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeSlots;
  uint64_t nextInstanceId = 1;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t slot;
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = uint32_t(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[slot].object = this;
  handle_ = {slot, t.slots[slot].generation};
  instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[handle_.slot];
  s.object = nullptr;
  // Outdates old handles before the slot is reused: after {5, 1} is destroyed, the next object
  // there gets {5, 2}, and {5, 1} resolves to nullptr.
  ++s.generation;
  t.freeSlots.push_back(handle_.slot);
}

Object* Object::Resolve(ObjectHandle h) {
  if (h.slot == 0) return nullptr;
  Table& t = table();
  if (h.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.slot];
  return s.generation == h.generation ? s.object : nullptr;
}

std::string DemangledName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

}  // namespace engine

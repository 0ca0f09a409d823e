/*
 * Subscribes to named bus events and puts each delivery into one list, in order of arrival. The
 * three Listen functions differ in the callback type they register and all end in Note, which
 * stamps the time. The queries scan that list afresh on every call and keep no counters of their
 * own.
 */
#include "tests/support/bus_recorder.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "game/base/msg.h"

namespace test_support {

BusRecorder* BusRecorder::Create() {
  engine::SceneObject* o = engine::SceneObject::Create("BusRecorder");
  o->KeepAcrossLoads();
  return o->Add<BusRecorder>();
}

void BusRecorder::Listen(const std::string& name) {
  // A second subscription to the same name would record each send twice.
  if (!listened_.insert(name).second) return;
  game::Msg::Add(name, game::Callback<>([this, name] { Note(name, std::nullopt); }), this);
}

void BusRecorder::ListenInt(const std::string& name) {
  // The suffix keeps this key apart from the plain and flag forms, while the entries heard carry
  // the bare name.
  if (!listened_.insert(name + "(int)").second) return;
  game::Msg::Add(name, game::Callback<int>([this, name](int v) { Note(name, v); }), this);
}

void BusRecorder::ListenBool(const std::string& name) {
  if (!listened_.insert(name + "(bool)").second) return;
  game::Msg::Add(name, game::Callback<bool>([this, name](bool v) { Note(name, v ? 1 : 0); }), this);
}

int BusRecorder::Count(const std::string& name) const {
  return int(std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.name == name; }));
}

int BusRecorder::Count(const std::string& name, int value) const {
  return int(
      std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.name == name && h.value == value; }));
}

double BusRecorder::TimeOf(const std::string& name, int n) const {
  // `n` goes down on matching entries only: with n = 1 the first match lowers it to 0 and the
  // second is returned.
  for (const Heard& h : heard)
    if (h.name == name && n-- == 0) return h.time;
  return -1;
}

std::vector<int> BusRecorder::Values(const std::string& name) const {
  std::vector<int> out;
  for (const Heard& h : heard)
    if (h.name == name) out.push_back(h.value.value_or(0));
  return out;
}

std::vector<std::string> BusRecorder::Names() const {
  std::vector<std::string> out;
  for (const Heard& h : heard) out.push_back(h.name);
  return out;
}

void BusRecorder::Note(const std::string& name, std::optional<int> value) {
  engine::Runtime* rt = engine::Runtime::Current();
  heard.push_back({name, value, rt ? rt->time().unscaledTime : -1});
}

}  // namespace test_support

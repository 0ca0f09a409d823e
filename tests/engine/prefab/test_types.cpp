/*
 * Registers the enum, record and component types that test content is built from, and backs an
 * asset resolver with in-memory maps. Field names given here are the keys used in JSON. When a
 * Probe wakes it inspects every Holder in its tree and appends the verdict to one process-wide
 * log, which tests read afterwards. That log keeps growing until a caller empties it, so entries
 * from earlier tests can still be there.
 */
#include "tests/engine/prefab/test_types.h"

#include <algorithm>

#include "engine/prefab/type_registry.h"

namespace prefab_test {

std::vector<std::string>& WakeLog() {
  static std::vector<std::string> log;
  return log;
}

namespace {
// Everything a Holder's content can set must already be there.
std::string Inspect(const Holder& h) {
  // The checks stop at the first thing missing. Since 7 is Holder's own default count, content
  // checked by a probe has to set another number.
  if (!h.target) return "target unset";
  if (!h.probe) return "probe unset";
  if (!h.sprite) return "sprite unloaded";
  if (h.count == 7) return "count still default";
  return "ok";
}
}  // namespace

void Probe::OnWake() {
  std::string seen = "ok";
  // Look at every Holder of the whole tree this probe belongs to.
  engine::SceneObject* root = object();
  while (root->parent()) root = root->parent();
  for (Holder* h : root->FindAllInChildren<Holder>(true)) {
    std::string s = Inspect(*h);
    // Each bad Holder overwrites seen, so with several the last one visited is reported.
    if (s != "ok") seen = h->object()->name() + " " + s;
  }
  WakeLog().push_back(label + ":" + seen);
}

void Probe::OnEnabled() { WakeLog().push_back(label + ":enabled"); }

MemoryAssets::MemoryAssets() {
  // Both loaders capture this, so the object must stay at its address while they are in use. They
  // read the maps at call time, so entries added after construction are found.
  engine::RegisterDocumentLoaders(resolver, [this](const std::string& key) -> std::optional<engine::Document> {
    auto it = documents.find(key);
    if (it == documents.end()) return std::nullopt;
    return engine::Document{it->second, key + ".json"};
  });
  resolver.SetLoader<FakeSprite>([this](const std::string& key, std::string& error) -> std::shared_ptr<FakeSprite> {
    if (std::find(sprites.begin(), sprites.end(), key) == sprites.end()) {
      error = "no such sprite";
      return nullptr;
    }
    return std::make_shared<FakeSprite>(FakeSprite{key});
  });
}

}  // namespace prefab_test

using namespace prefab_test;

ENGINE_ENUM(prefab_test::Mood) {
  type.Value("Happy", Mood::Happy).Value("Sad", Mood::Sad).Value("Sleepy", Mood::Sleepy);
}

ENGINE_RECORD(prefab_test::Stats) {
  type.Field("hp", &Stats::hp)
      .Field("label", &Stats::label)
      .Field("mood", &Stats::mood)
      .Field("weights", &Stats::weights)
      .Field("icon", &Stats::icon);
}

ENGINE_COMPONENT(prefab_test::Holder) {
  type.Field("count", &Holder::count)
      .Field("big", &Holder::big)
      .Field("speed", &Holder::speed)
      .Field("flag", &Holder::flag)
      .Field("text", &Holder::text)
      .Field("v2", &Holder::v2)
      .Field("v3", &Holder::v3)
      .Field("colour", &Holder::colour)
      .Field("mood", &Holder::mood)
      .Field("numbers", &Holder::numbers)
      .Field("switches", &Holder::switches)
      .Field("stats", &Holder::stats)
      .Field("single", &Holder::single)
      .Field("options", &Holder::options)
      .Field("target", &Holder::target)
      .Field("probe", &Holder::probe)
      .Field("other", &Holder::other)
      .Field("ctrl", &Holder::ctrl)
      .Field("targets", &Holder::targets)
      .Field("sprite", &Holder::sprite)
      .Field("templ", &Holder::templ);
}

ENGINE_COMPONENT(prefab_test::Probe) { type.Field("label", &Probe::label).Field("watched", &Probe::watched); }

ENGINE_COMPONENT(prefab_test::BaseCtrl) {
  type.Field("baseValue", &BaseCtrl::baseValue).Field("baseTarget", &BaseCtrl::baseTarget);
}

// Base brings in the fields registered for BaseCtrl, so baseValue and baseTarget need no second
// listing.
ENGINE_COMPONENT(prefab_test::DerivedCtrl) { type.Base<BaseCtrl>().Field("ownValue", &DerivedCtrl::ownValue); }

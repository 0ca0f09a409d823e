// Skeleton data (bones, parts, skins, animations). Read data holds together
// (every index it keeps points inside its own lists, keys come in time
// order), and every animation of it plays on a skeleton without fault.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "fuzz/support.h"

namespace {

// Passes when no key is earlier than the one before it. Equal times are allowed, so 0, 0.5, 0.5 is
// in order and 0.5, 0.2 is not; an empty list passes.
bool KeysInOrder(const auto& keys) {
  return std::is_sorted(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void CheckIndices(const engine::SkeletonData& d) {
  const int bones = int(d.bones().size()), parts = int(d.parts().size());
  // A parent comes earlier in the list than its child, with -1 for none. Bone 0 can therefore only
  // have -1, no cycle is possible, and one pass in list order meets each parent before its
  // children.
  for (int i = 0; i < bones; ++i) FUZZ_CHECK(d.bones()[size_t(i)].parent >= -1 && d.bones()[size_t(i)].parent < i);
  for (const auto& p : d.parts()) FUZZ_CHECK(p.bone >= 0 && p.bone < bones);
  for (const auto& s : d.skins())
    for (const auto& [part, sprite] : s.sprites) FUZZ_CHECK(part >= 0 && part < parts);
  for (const auto& a : d.animations()) {
    for (const auto& t : a.bones) FUZZ_CHECK(t.bone >= 0 && t.bone < bones && KeysInOrder(t.keys));
    for (const auto& t : a.opacity) FUZZ_CHECK(t.part >= 0 && t.part < parts && KeysInOrder(t.keys));
    for (const auto& t : a.sprites) FUZZ_CHECK(t.part >= 0 && t.part < parts && KeysInOrder(t.keys));
    for (const auto& k : a.drawOrder)
      for (int p : k.order) FUZZ_CHECK(p >= 0 && p < parts);
    FUZZ_CHECK(KeysInOrder(a.drawOrder) && KeysInOrder(a.events));
    FUZZ_CHECK(d.FindAnimation(a.name) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::NextInput();
  engine::SkeletonLoad load = engine::SkeletonData::Parse(fuzz::Text(data, size), "art/fuzz/fuzz.json");
  if (!load) {
    FUZZ_CHECK(!load.error.empty());
    return 0;
  }
  CheckIndices(*load.data);

  engine::Skeleton skeleton(load.data);
  // Each skin is put on in turn, and the last one stays on while the animations play.
  for (const auto& s : load.data->skins()) skeleton.SetSkin(s.name);
  engine::AnimationState state(load.data);
  for (const auto& a : load.data->animations()) {
    // The skeleton and the state are shared by all the animations, so each one starts from
    // whatever pose the last one left.
    state.SetAnimation(0, &a, true);
    // Starts with a step of no time, then reaches 2.6 seconds in growing jumps, so several keys
    // may be passed in one step.
    for (float dt : {0.f, 0.1f, 0.5f, 2.f}) {
      state.Update(dt);
      state.Apply(skeleton);
      skeleton.UpdateWorld();
      for (int p = 0; p < int(load.data->parts().size()); ++p) {
        // The results are dropped: the calls only have to finish without a crash for each part.
        skeleton.PartCorners(p);
        skeleton.PartOpacity(p);
      }
    }
  }
  return 0;
}

#pragma once
// Types the prefab tests build content from, and a resolver serving
// documents and fake sprites from memory.
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefab/prefab.h"

namespace prefab_test {

enum class Mood { Happy, Sad, Sleepy };

struct FakeSprite {
  static constexpr const char* kAssetType = "fakesprite";
  std::string key;
};

struct Stats {
  int hp = 10;
  std::string label = "none";
  Mood mood = Mood::Happy;
  std::vector<float> weights;
  engine::AssetRef<FakeSprite> icon;
};

class Probe;
class BaseCtrl;

// A component with a field of every kind.
class Holder : public engine::Named<Holder> {
 public:
  int count = 7;
  long long big = 0;
  float speed = 0.5f;
  bool flag = false;
  std::string text;
  glm::vec2 v2{0};
  glm::vec3 v3{0};
  glm::vec4 colour{1};
  Mood mood = Mood::Happy;
  std::vector<int> numbers;
  std::vector<bool> switches;
  std::vector<Stats> stats;
  Stats single;
  std::map<std::string, std::string> options;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> probe;
  engine::Ref<Holder> other;
  engine::Ref<BaseCtrl> ctrl;  // filled with a DerivedCtrl
  std::vector<engine::Ref<engine::SceneObject>> targets;
  engine::AssetRef<FakeSprite> sprite;
  engine::AssetRef<engine::Prefab> templ;
};

// Records, when it wakes or is enabled, what it could see of the tree.
class Probe : public engine::Named<Probe> {
 public:
  std::string label;
  engine::Ref<Holder> watched;
  void OnWake() override;
  void OnEnabled() override;
};

// A base with fields of its own and a component deriving from it.
class BaseCtrl : public engine::Named<BaseCtrl> {
 public:
  virtual void Step() = 0;
  int baseValue = 1;
  engine::Ref<engine::SceneObject> baseTarget;
};
class DerivedCtrl : public engine::Named<DerivedCtrl, BaseCtrl> {
 public:
  void Step() override {}
  int ownValue = 2;
};

// Never registered.
class Unregistered : public engine::Named<Unregistered> {};

// What probes saw when they woke: "label:ok" or "label:<what was missing>".
std::vector<std::string>& WakeLog();

// A resolver with prefab and record documents from a map, and fake sprites
// for every key listed in `sprites`.
struct MemoryAssets {
  std::map<std::string, std::string> documents;  // key -> JSON text
  std::vector<std::string> sprites{"ui/star", "ui/moon"};
  engine::AssetResolver resolver;
  MemoryAssets();
};

}  // namespace prefab_test

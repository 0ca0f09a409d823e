#pragma once
// A small animation state machine for one scene object.
//
// An AnimatorController (shared data) names parameters (bools and triggers),
// states and transitions. A state may play a skeletal animation on the
// animator's SkeletonImage (track 0) or a property clip (keyed local x/y,
// rotation, scale, opacity or activity of the object or its children), or
// nothing. Every frame the Animator advances the current state's clock, runs
// the state's behaviours, then takes the first transition whose conditions
// hold: "any state" transitions first, then the state's own, in listed order.
// A trigger stays set until a transition that tests it is taken (or it is
// reset). One transition at most per frame.
//
// Controller file (JSON):
//   {
//     "parameters": [ { "name": "PlayIdle", "type": "bool", "default": false },
//                     { "name": "click1", "type": "trigger" } ],
//     "defaultState": "wait",           // optional: the first state
//     "states": [
//       { "name": "wait" },
//       { "name": "idle", "skeleton": "idle", "loop": false, "speed": 1,
//         "behaviours": ["game::CtrlIdlePlay"] },
//       { "name": "hit", "clip": {
//           "duration": 0.5,
//           "curves": [ { "target": "head", "property": "scaleX",
//                         "keys": [ { "time": 0, "value": 1 },
//                                   { "time": 0.25, "value": 1.2 } ] } ],
//           "events": [ { "time": 0.2, "name": "PlaySound" } ] } }
//     ],
//     "transitions": [
//       { "from": "wait", "to": "idle",
//         "conditions": [ { "parameter": "PlayIdle", "value": true } ] },
//       { "from": "idle", "to": "wait", "exitTime": 1.0, "duration": 0.2 },
//       { "from": "*", "to": "hit", "conditions": [ { "parameter": "click1" } ] }
//     ]
//   }
// Property keys are absolute values (degrees for rotation; "active" is on at
// 0.5 and above) and use the same "curve" kinds as skeleton keys. "exitTime"
// is a normalised time (1 = the state's length once played); "duration" is the
// crossfade given to a skeletal state's animation.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class Animator;
class SkeletonImage;
class SceneObject;

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
};

enum class AnimatedProperty { X, Y, Rotation, ScaleX, ScaleY, Opacity, Active };

struct PropertyCurve {
  std::string target;  // "/"-path below the animator's object; "" for the object itself
  AnimatedProperty property = AnimatedProperty::X;
  std::vector<FloatKey> keys;
};

struct PropertyClip {
  float duration = 0;
  std::vector<PropertyCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time
};

// What a state is doing now, as behaviours and callers see it.
struct AnimatorStateInfo {
  std::string name;
  float time = 0;            // seconds in the state (times its speed)
  float length = 0;          // seconds of its motion; 0 without one
  float normalizedTime = 0;  // time / length; keeps growing past 1 (1 as soon as a motionless state has run)
  bool loop = false;
};

// A hook object attached to a state, with the lifetime of its animator.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
  // Every frame the state is current, after its clock moved.
  virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

// Behaviour types by name, for controllers loaded from files. The game
// registers its behaviours at start-up.
class StateBehaviourRegistry {
 public:
  static void Register(const std::string& typeName, StateBehaviourFactory factory);
  static StateBehaviourFactory Find(const std::string& typeName);
};

struct AnimatorStateData {
  std::string name;
  std::string skeletalAnimation;  // "" for none
  std::shared_ptr<const PropertyClip> clip;
  bool loop = false;
  float speed = 1;
  std::vector<std::string> behaviourNames;             // made through the registry
  std::vector<StateBehaviourFactory> behaviourMakers;  // made directly (controllers built in code)
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // triggers: must be set
};

struct AnimatorTransition {
  std::string from;  // "*" for any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
};

class AnimatorController;
struct AnimatorControllerLoad {
  std::shared_ptr<const AnimatorController> controller;
  std::string error;
  explicit operator bool() const { return controller != nullptr; }
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" for the first state

  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  // Checks that transitions and conditions name existing states and
  // parameters; "" when sound, else the first fault.
  std::string Validate() const;

  // Parses and validates a controller file; errors name `source` and the field.
  static AnimatorControllerLoad Parse(std::string_view json, const std::string& source);
  // An asset path, looked up like skeleton files.
  static AnimatorControllerLoad Load(const std::string& path);
};

class Animator : public Named<Animator> {
 public:
  Animator();
  ~Animator() override;

  // --- Editor fields ---------------------------------------------------------
  std::string controllerPath;  // used when no controller was handed in
  // The graphic skeletal states play on; by default the one on this object.
  Ref<SkeletonImage> skeleton;
  float speed = 1;

  // Starts over with `controller` (parameters at their defaults, the default state).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. Unknown names (or the wrong type) are logged and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Jumps to a state at once (no transition), at a normalised time.
  void Play(std::string_view state, float normalizedTime = 0);
  // The current state (empty name when there is none).
  AnimatorStateInfo CurrentStateInfo() const;
  bool IsInState(std::string_view state) const;

  // Property-clip events by name; `onEvent` hears every one.
  void OnEvent(const std::string& name, std::function<void(const AnimationEvent&)> handler);
  std::function<void(const AnimationEvent&)> onEvent;

  // One frame; the animation system calls it.
  void Advance(float dt);

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct BoundCurve;
  void Bind();
  void Enter(int state, float normalizedTime, float mix);
  void StartSkeletal(float mix);
  SkeletonImage* Target();
  float StateLength(int state) const;
  void ApplyClip(const PropertyClip& clip, float time);
  void FireClipEvents(const PropertyClip& clip, float from, float to, bool loop);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* operation) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> values_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;  // per state
  std::vector<BoundCurve> bound_;  // the current state's curves with their targets
  std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> handlers_;
  int current_ = -1;
  float time_ = 0;
  bool advancedInState_ = false;
  int seenBuild_ = -1;  // the skeleton build the current skeletal state was set on
  bool loadTried_ = false;
};

}  // namespace engine

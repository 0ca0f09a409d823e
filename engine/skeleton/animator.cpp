/*
 * Turns JSON text into a shared, read-only controller of states, parameters and transitions, and
 * runs it as a state machine on a scene object. Parsing rejects malformed fields first, then
 * Validate checks that the names used in defaultState, transitions and conditions exist.
 * SetController hands the result to Bind, which builds the per-animator parameter values and
 * behaviour objects and enters the start state. From then on each Advance moves the clock, applies
 * the clip, fires its events, updates behaviours and takes at most one transition, with Enter as
 * the one way into a state.
 */
#include "engine/skeleton/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/graphic.h"
#include "engine/skeleton/animation_system.h"
#include "engine/skeleton/skeleton_image.h"

namespace engine {

using nlohmann::json;

// --- Behaviour registry ------------------------------------------------------

namespace {
// The map is built on the first call, so types can register from static initialisers in other
// source files whatever order those run in.
std::map<std::string, StateBehaviourFactory>& Registry() {
  static std::map<std::string, StateBehaviourFactory> registry;
  return registry;
}
}  // namespace

// Registering a name again replaces its factory. Behaviours that Bind has already made are not
// touched.
void StateBehaviourRegistry::Register(const std::string& typeName, StateBehaviourFactory factory) {
  Registry()[typeName] = std::move(factory);
}

// Gives an empty function for an unknown name; callers must test it before calling.
StateBehaviourFactory StateBehaviourRegistry::Find(const std::string& typeName) {
  auto it = Registry().find(typeName);
  return it == Registry().end() ? StateBehaviourFactory{} : it->second;
}

// --- Controller --------------------------------------------------------------

int AnimatorController::FindState(std::string_view name) const {
  // A linear search returning the first match, or -1. The index is also the state's position in
  // Animator's behaviours_.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return int(i);
  return -1;
}

// Returns the first fault found, or an empty string if there is none. It runs on parsed
// controllers and again in SetController, so ones built in code are checked too. A controller with
// neither states nor a defaultState passes; Bind then enters nothing.
std::string AnimatorController::Validate() const {
  if (!defaultState.empty() && FindState(defaultState) < 0) return "defaultState: unknown state '" + defaultState + "'";
  for (size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    std::string f = "transitions[" + std::to_string(i) + "]";
    if (t.from != "*" && FindState(t.from) < 0) return f + ".from: unknown state '" + t.from + "'";
    if (FindState(t.to) < 0) return f + ".to: unknown state '" + t.to + "'";
    for (size_t j = 0; j < t.conditions.size(); ++j) {
      const AnimatorCondition& c = t.conditions[j];
      std::string cf = f + ".conditions[" + std::to_string(j) + "]";
      int p = FindParameter(c.parameter);
      if (p < 0) return cf + ".parameter: unknown parameter '" + c.parameter + "'";
      // ConsumeTriggers clears a trigger once its transition is taken, so a condition on one has
      // to ask for it being set.
      if (parameters[size_t(p)].type == AnimatorParameterType::Trigger && !c.value)
        return cf + ".value: a trigger can only be tested for being set";
    }
  }
  return {};
}

namespace {

// Thrown by Reject from any depth of the parsing and caught in Parse, which joins both parts into
// the error text.
struct Fault {
  std::string field, message;
};
[[noreturn]] void Reject(const std::string& field, const std::string& message) { throw Fault{field, message}; }

// Sub and At build the field path shown in errors: from "states[2].clip", Sub with "curves" and
// then At with 0 give "states[2].clip.curves[0]".
std::string Sub(const std::string& base, const std::string& key) { return base + "." + key; }
std::string At(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

const json& Object(const json& v, const std::string& f) {
  if (!v.is_object()) Reject(f, "must be an object");
  return v;
}
const json& Array(const json& v, const std::string& f) {
  if (!v.is_array()) Reject(f, "must be an array");
  return v;
}
// A null value counts as missing. A required string may still be empty, so callers that need text
// check for that themselves.
std::string String(const json& o, const char* key, const std::string& f, bool required) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) {
    if (required) Reject(Sub(f, key), "is missing");
    return {};
  }
  if (!it->is_string()) Reject(Sub(f, key), "must be a string");
  return it->get<std::string>();
}
// Missing and null both give the fallback; a value of another type is an error rather than a
// fallback.
float Number(const json& o, const char* key, float fallback, const std::string& f) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) Reject(Sub(f, key), "must be a number");
  return it->get<float>();
}
bool Bool(const json& o, const char* key, bool fallback, const std::string& f) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) Reject(Sub(f, key), "must be true or false");
  return it->get<bool>();
}

// Names are matched exactly, including case.
AnimatedProperty ParseProperty(const std::string& s, const std::string& f) {
  static const std::pair<const char*, AnimatedProperty> names[] = {{"x", AnimatedProperty::X},
                                                                   {"y", AnimatedProperty::Y},
                                                                   {"rotation", AnimatedProperty::Rotation},
                                                                   {"scaleX", AnimatedProperty::ScaleX},
                                                                   {"scaleY", AnimatedProperty::ScaleY},
                                                                   {"opacity", AnimatedProperty::Opacity},
                                                                   {"active", AnimatedProperty::Active}};
  for (auto& [n, p] : names)
    if (s == n) return p;
  Reject(f, "unknown property '" + s + "' (x, y, rotation, scaleX, scaleY, opacity, active)");
}

// Reads curves and events, both optional, and tracks the latest time seen in either. That time
// becomes the duration unless one is given: keys up to 0.5 and an event at 0.8 make a clip of 0.8.
std::shared_ptr<PropertyClip> ParseClip(const json& c, const std::string& f) {
  Object(c, f);
  auto clip = std::make_shared<PropertyClip>();
  float last = 0;
  if (auto cs = c.find("curves"); cs != c.end()) {
    Array(*cs, Sub(f, "curves"));
    for (size_t i = 0; i < cs->size(); ++i) {
      std::string cf = At(Sub(f, "curves"), i);
      const json& cv = Object((*cs)[i], cf);
      PropertyCurve curve;
      curve.target = String(cv, "target", cf, false);
      curve.property = ParseProperty(String(cv, "property", cf, true), Sub(cf, "property"));
      auto ks = cv.find("keys");
      if (ks == cv.end()) Reject(Sub(cf, "keys"), "is missing");
      Array(*ks, Sub(cf, "keys"));
      float previous = 0;
      for (size_t k = 0; k < ks->size(); ++k) {
        std::string kf = At(Sub(cf, "keys"), k);
        const json& key = Object((*ks)[k], kf);
        FloatKey fk;
        fk.time = Number(key, "time", 0, kf);
        if (fk.time < 0) Reject(Sub(kf, "time"), "must not be negative");
        // ApplyClip finds keys by binary search, which needs them sorted. Equal times are allowed
        // and make a jump: with values 10 and 20 both at time 1, the clip shows 20 from time 1 on.
        if (fk.time < previous) Reject(Sub(kf, "time"), "keys must be in time order");
        previous = fk.time;
        fk.a = Number(key, "value", 0, kf);
        std::string kind = String(key, "curve", kf, false);
        if (kind == "stepped")
          fk.curve = KeyCurve::Stepped;
        else if (!kind.empty() && kind != "linear")
          Reject(Sub(kf, "curve"), "must be \"linear\" or \"stepped\"");
        last = std::max(last, fk.time);
        curve.keys.push_back(fk);
      }
      clip->curves.push_back(std::move(curve));
    }
  }
  if (auto es = c.find("events"); es != c.end()) {
    Array(*es, Sub(f, "events"));
    for (size_t i = 0; i < es->size(); ++i) {
      std::string ef = At(Sub(f, "events"), i);
      const json& e = Object((*es)[i], ef);
      AnimationEvent ev;
      ev.time = Number(e, "time", 0, ef);
      if (ev.time < 0) Reject(Sub(ef, "time"), "must not be negative");
      ev.name = String(e, "name", ef, true);
      if (auto v = e.find("int"); v != e.end() && !v->is_null()) {
        // Only whole-number JSON values pass; 2.0 is stored as a float and is refused.
        if (!v->is_number_integer()) Reject(Sub(ef, "int"), "must be an integer");
        ev.intValue = v->get<int>();
      }
      ev.floatValue = Number(e, "float", 0, ef);
      ev.stringValue = String(e, "string", ef, false);
      last = std::max(last, ev.time);
      clip->events.push_back(std::move(ev));
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps file order for events
    // at the same time, and so the order in which they fire.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }
  // A given duration may be shorter than the last key or event. Playback then stops or wraps
  // before reaching them, and events past the duration do not fire.
  clip->duration = Number(c, "duration", last, f);
  if (clip->duration < 0) Reject(Sub(f, "duration"), "must not be negative");
  return clip;
}

// Fills an empty controller in place and throws Fault at the first bad field. It checks shapes,
// ranges and duplicate names; whether a transition or defaultState names a real state is left to
// Validate, once everything has been read.
void ParseController(const json& root, AnimatorController& c) {
  Object(root, "(document)");
  if (auto ps = root.find("parameters"); ps != root.end()) {
    Array(*ps, "parameters");
    for (size_t i = 0; i < ps->size(); ++i) {
      std::string f = At("parameters", i);
      const json& p = Object((*ps)[i], f);
      AnimatorParameter param;
      param.name = String(p, "name", f, true);
      if (param.name.empty()) Reject(Sub(f, "name"), "must not be empty");
      // Tested before the new entry is added, so it is compared only with earlier ones. Lookups by
      // name return the first match, so a second entry of that name could not be reached.
      if (c.FindParameter(param.name) >= 0) Reject(Sub(f, "name"), "duplicate parameter '" + param.name + "'");
      std::string type = String(p, "type", f, false);
      if (type == "trigger")
        param.type = AnimatorParameterType::Trigger;
      else if (type.empty() || type == "bool")
        param.type = AnimatorParameterType::Bool;
      else
        Reject(Sub(f, "type"), "must be \"bool\" or \"trigger\"");
      // Accepted for both types, but Bind starts a trigger unset whatever is given here.
      param.defaultValue = Bool(p, "default", false, f);
      c.parameters.push_back(std::move(param));
    }
  }
  auto ss = root.find("states");
  if (ss == root.end()) Reject("states", "is missing");
  Array(*ss, "states");
  if (ss->empty()) Reject("states", "must hold at least one state");
  for (size_t i = 0; i < ss->size(); ++i) {
    std::string f = At("states", i);
    const json& s = Object((*ss)[i], f);
    AnimatorStateData state;
    state.name = String(s, "name", f, true);
    // "*" is reserved: as a transition's "from" it means any state.
    if (state.name.empty() || state.name == "*") Reject(Sub(f, "name"), "must be a state name");
    if (c.FindState(state.name) >= 0) Reject(Sub(f, "name"), "duplicate state '" + state.name + "'");
    state.skeletalAnimation = String(s, "skeleton", f, false);
    // A null clip is the same as none. A state with neither a clip nor a skeleton animation is
    // valid and has length 0.
    if (auto cl = s.find("clip"); cl != s.end() && !cl->is_null()) {
      if (!state.skeletalAnimation.empty())
        Reject(Sub(f, "clip"), "a state plays a skeleton animation or a clip, not both");
      state.clip = ParseClip(*cl, Sub(f, "clip"));
    }
    state.loop = Bool(s, "loop", false, f);
    state.speed = Number(s, "speed", 1, f);
    if (auto bs = s.find("behaviours"); bs != s.end()) {
      Array(*bs, Sub(f, "behaviours"));
      for (size_t j = 0; j < bs->size(); ++j) {
        // Only the type is checked here. A name that nobody has registered gives a warning in Bind
        // and does not fail the load.
        if (!(*bs)[j].is_string()) Reject(At(Sub(f, "behaviours"), j), "must be a behaviour type name");
        state.behaviourNames.push_back((*bs)[j].get<std::string>());
      }
    }
    c.states.push_back(std::move(state));
  }
  c.defaultState = String(root, "defaultState", "(document)", false);
  if (auto ts = root.find("transitions"); ts != root.end()) {
    Array(*ts, "transitions");
    for (size_t i = 0; i < ts->size(); ++i) {
      std::string f = At("transitions", i);
      const json& t = Object((*ts)[i], f);
      AnimatorTransition tr;
      tr.from = String(t, "from", f, true);
      tr.to = String(t, "to", f, true);
      // Presence alone turns the exit test on, since 0 is a usable exit time. The unit is state
      // lengths, not seconds: 0.5 on a state of 2 seconds means 1 second.
      if (auto e = t.find("exitTime"); e != t.end() && !e->is_null()) {
        tr.hasExitTime = true;
        tr.exitTime = Number(t, "exitTime", 1, f);
      }
      tr.duration = Number(t, "duration", 0, f);
      if (tr.duration < 0) Reject(Sub(f, "duration"), "must not be negative");
      if (auto cs = t.find("conditions"); cs != t.end()) {
        Array(*cs, Sub(f, "conditions"));
        for (size_t j = 0; j < cs->size(); ++j) {
          std::string cf = At(Sub(f, "conditions"), j);
          const json& cj = Object((*cs)[j], cf);
          // A condition without "value" asks for true, the only value a trigger condition may
          // have.
          tr.conditions.push_back({String(cj, "parameter", cf, true), Bool(cj, "value", true, cf)});
        }
      }
      c.transitions.push_back(std::move(tr));
    }
  }
}

}  // namespace

// The result holds either a controller or an error that starts with the source name. Faults and
// JSON library exceptions are turned into that error here, so callers test the result instead of
// catching.
AnimatorControllerLoad AnimatorController::Parse(std::string_view text, const std::string& source) {
  std::string name = source.empty() ? "(animator)" : source;
  // The last argument turns parse exceptions off; bad text gives a discarded value, tested next.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return {nullptr, name + ": not valid JSON"};
  auto c = std::make_shared<AnimatorController>();
  try {
    ParseController(root, *c);
  } catch (const Fault& f) {
    return {nullptr, name + ": " + f.field + ": " + f.message};
  } catch (const json::exception& e) {
    return {nullptr, name + ": " + e.what()};
  }
  if (std::string fault = c->Validate(); !fault.empty()) return {nullptr, name + ": " + fault};
  return {std::move(c), {}};
}

// A relative path is tried under the data path first and then as given, so a file there wins over
// one of the same name in the working directory. A path starting with "/" is read only as given.
AnimatorControllerLoad AnimatorController::Load(const std::string& path) {
  std::optional<std::string> text;
  if (!path.empty() && path[0] != '/' && !Application::dataPath().empty())
    text = ReadFile(Application::dataPath() + "/" + path);
  if (!text) text = ReadFile(path);
  if (!text) return {nullptr, path + ": cannot be read"};
  return Parse(*text, path);
}

// --- Animator ----------------------------------------------------------------

struct Animator::BoundCurve {
  // The object may go away while the state plays, so ApplyClip tests this each time.
  Ref<SceneObject> target;
  // Points into the controller's own data, so it is valid only while that controller is held. Bind
  // empties the list when the controller changes.
  const PropertyCurve* curve;
};

Animator::Animator() = default;
// Defaulted here, where BoundCurve is a complete type, so that bound_ can be destroyed.
Animator::~Animator() = default;

// Loads from controllerPath only if no controller has been set already. The flag is raised before
// loading, so a failed load is reported once and not tried again on a later wake.
void Animator::OnWake() {
  if (!controller_ && !controllerPath.empty() && !loadTried_) {
    loadTried_ = true;
    AnimatorControllerLoad load = AnimatorController::Load(controllerPath);
    if (!load)
      Log::Error("Animator '" + name() + "': " + load.error);
    else
      SetController(load.controller);
  }
}

void Animator::OnEnabled() { AnimationSystem::Shared().Join(this); }
void Animator::OnDisabled() { AnimationSystem::Shared().Leave(this); }

// Replaces the controller and starts over from its default state. A faulty one is logged and
// treated as null, which leaves the animator idle. The rest of the class can then rely on names
// that resolve.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  if (controller)
    if (std::string fault = controller->Validate(); !fault.empty()) {
      Log::Error("Animator '" + name() + "': " + fault);
      controller.reset();
    }
  controller_ = std::move(controller);
  Bind();
}

void Animator::Bind() {
  // Cleared before anything else: Enter would otherwise call exit hooks through an index that
  // belongs to the old controller. The old state's behaviours therefore get no OnStateExit.
  current_ = -1;
  bound_.clear();
  behaviours_.clear();
  values_.clear();
  if (!controller_) return;
  // values_ runs parallel to the controller's parameters and behaviours_ to its states; both are
  // indexed by the positions that FindParameter and FindState return.
  for (const AnimatorParameter& p : controller_->parameters)
    values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
  for (const AnimatorStateData& s : controller_->states) {
    // Added even for a state without behaviours, to keep the indices in step.
    auto& list = behaviours_.emplace_back();
    for (const std::string& n : s.behaviourNames) {
      if (StateBehaviourFactory make = StateBehaviourRegistry::Find(n))
        list.push_back(make());
      else
        Log::Warning("Animator '" + name() + "': unknown state behaviour '" + n + "'");
    }
    for (const StateBehaviourFactory& make : s.behaviourMakers)
      if (make) list.push_back(make());
  }
  // Without a defaultState the first state starts. The range test covers a controller that has no
  // states.
  int start = controller_->defaultState.empty() ? 0 : controller_->FindState(controller_->defaultState);
  if (start >= 0 && size_t(start) < controller_->states.size()) Enter(start, 0, 0);
}

// The shared lookup of the parameter calls: gives an index into values_, or -1 after a warning if
// the name is unknown or of the other type. The message names the type the parameter really has,
// hence the swapped words.
int Animator::ParameterIndex(std::string_view n, AnimatorParameterType type, const char* operation) const {
  int i = controller_ ? controller_->FindParameter(n) : -1;
  if (i < 0) {
    Log::Warning("Animator '" + name() + "': " + operation + ": parameter '" + std::string(n) + "' does not exist");
    return -1;
  }
  if (controller_->parameters[size_t(i)].type != type) {
    Log::Warning("Animator '" + name() + "': " + operation + ": parameter '" + std::string(n) + "' is a " +
                 (type == AnimatorParameterType::Bool ? "trigger" : "bool"));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view n, bool value) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[size_t(i)] = value;
}

// False both for an unset parameter and for one that cannot be found.
bool Animator::GetBool(std::string_view n) const {
  int i = ParameterIndex(n, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[size_t(i)];
}

// The trigger stays set until a transition that tests it is taken or ResetTrigger is called, so it
// may be set before the state that waits for it.
void Animator::SetTrigger(std::string_view n) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[size_t(i)] = true;
}

void Animator::ResetTrigger(std::string_view n) {
  if (int i = ParameterIndex(n, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[size_t(i)] = false;
}

// Switches at once, without a mix and without looking at transitions. Playing the current state
// restarts it, with its exit and enter hooks. A normalizedTime of 0.5 starts a state of 2 seconds
// at 1 second.
void Animator::Play(std::string_view state, float normalizedTime) {
  int i = controller_ ? controller_->FindState(state) : -1;
  if (i < 0) {
    Log::Warning("Animator '" + name() + "': Play: state '" + std::string(state) + "' does not exist");
    return;
  }
  Enter(i, normalizedTime, 0);
}

// Length in seconds before any speed factor. It is 0 for a state that plays nothing and for a
// skeleton animation whose data or name cannot be found at the moment.
float Animator::StateLength(int state) const {
  const AnimatorStateData& s = controller_->states[size_t(state)];
  if (s.clip) return s.clip->duration;
  if (!s.skeletalAnimation.empty()) {
    SkeletonImage* image = skeleton.get();
    const SkeletonData* data = image ? image->skeletonData() : nullptr;
    if (const Animation* a = data ? data->FindAnimation(s.skeletalAnimation) : nullptr) return a->duration;
  }
  return 0;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
  AnimatorStateInfo info;
  if (current_ < 0) return info;
  const AnimatorStateData& s = controller_->states[size_t(current_)];
  info.name = s.name;
  info.time = time_;
  info.length = StateLength(current_);
  info.loop = s.loop;
  // Not wrapped for loops: 3 seconds into a state of 2 gives 1.5. A state of length 0 reads 0
  // until its first Advance and 1 afterwards, so an exit time of 1 can still be met.
  info.normalizedTime = info.length > 0 ? time_ / info.length : (advancedInState_ ? 1.f : 0.f);
  return info;
}

bool Animator::IsInState(std::string_view state) const {
  return current_ >= 0 && controller_->states[size_t(current_)].name == state;
}

// Handlers are kept by name and belong to the animator, so they survive a change of controller.
// Several may share a name and run in the order added.
void Animator::OnEvent(const std::string& n, std::function<void(const AnimationEvent&)> handler) {
  handlers_.emplace_back(n, std::move(handler));
}

// Looks for a graphic on the animator's own object only while skeleton is empty, so one assigned
// from elsewhere is kept.
SkeletonImage* Animator::Target() {
  if (!skeleton && object()) skeleton = object()->Get<SkeletonImage>();
  return skeleton.get();
}

// Puts the current state's animation on track 0. It needs current_ and time_ to be set already,
// and serves both Enter and the restart in Advance.
void Animator::StartSkeletal(float mix) {
  const AnimatorStateData& s = controller_->states[size_t(current_)];
  SkeletonImage* image = Target();
  if (!image || !image->Initialize(false)) {
    // Marks the animation as not given, so that Advance tries again once the graphic is valid.
    seenBuild_ = -1;
    return;
  }
  seenBuild_ = image->buildCount();
  if (TrackEntry* e = image->state()->SetAnimation(0, s.skeletalAnimation, s.loop)) {
    e->mixDuration = mix;
    // The same product scales dt for time_ in Advance.
    e->timeScale = s.speed * speed;
    // After a rebuild the state is already under way; this puts the new track where the state's
    // clock stands instead of at the beginning.
    if (time_ > 0) e->SetTrackTime(time_);
  }
}

// Leaves the current state, if there is one, and starts another. The mix reaches only skeleton
// animations; a clip takes over at once. Exit hooks run first, while current_ and time_ still
// describe the old state, and enter hooks last, when the new state is bound and posed.
void Animator::Enter(int state, float normalizedTime, float mix) {
  if (current_ >= 0) {
    AnimatorStateInfo old = CurrentStateInfo();
    int leaving = current_;
    for (auto& b : behaviours_[size_t(leaving)]) b->OnStateExit(*this, old);
  }
  // StateLength does not search for the graphic itself, so it has to be found before the start
  // time is worked out.
  Target();
  current_ = state;
  advancedInState_ = false;
  // A negative start counts as 0. With a length of 0 the state starts at 0 whatever was asked for.
  time_ = std::max(0.f, normalizedTime) * StateLength(state);
  const AnimatorStateData& s = controller_->states[size_t(state)];
  // Target paths are resolved once per entry, not every frame. An object that appears later is
  // picked up only when the state is entered again, and one missing target does not stop the other
  // curves.
  bound_.clear();
  if (s.clip)
    for (const PropertyCurve& c : s.clip->curves) {
      SceneObject* target = c.target.empty() ? object() : object()->FindPath(c.target);
      if (!target) {
        Log::Warning("Animator '" + name() + "': state '" + s.name + "': no object '" + c.target + "'");
        continue;
      }
      bound_.push_back({Ref<SceneObject>(target), &c});
    }
  if (!s.skeletalAnimation.empty()) StartSkeletal(mix);
  // Shows the starting pose at once rather than at the next Advance.
  if (s.clip) ApplyClip(*s.clip, time_);
  AnimatorStateInfo info = CurrentStateInfo();
  for (auto& b : behaviours_[size_t(state)]) {
    b->OnStateEnter(*this, info);
    if (current_ != state) return;  // the behaviour moved on
  }
}

// Writes the clip's values at a time to the bound objects. A looping clip wraps, so 2.5 in a clip
// of 1 second reads 0.5; any other holds its end.
void Animator::ApplyClip(const PropertyClip& clip, float time) {
  const AnimatorStateData& s = controller_->states[size_t(current_)];
  float t = clip.duration <= 0 ? 0 : s.loop ? std::fmod(time, clip.duration) : std::min(time, clip.duration);
  for (const BoundCurve& b : bound_) {
    SceneObject* o = b.target.get();
    const auto& keys = b.curve->keys;
    // Before its first key a curve leaves the property alone. The test also ensures that the
    // search below finds a key at or before t, so subtracting 1 cannot go below 0.
    if (!o || keys.empty() || t < keys.front().time) continue;
    // The last key at or before t: with keys at 0, 1 and 3 and t = 1.5, the search stops at index
    // 2 and i is 1.
    size_t i =
        size_t(std::upper_bound(keys.begin(), keys.end(), t, [](float v, const FloatKey& k) { return v < k.time; }) -
               keys.begin()) -
        1;
    float v = keys[i].a;
    // The key's own mode governs the stretch up to the next key, and the last key holds its value.
    // From 10 at time 1 to 20 at time 3, t = 1.5 gives 10 + 10 * 0.25 = 12.5.
    if (i + 1 < keys.size() && keys[i].curve == KeyCurve::Linear) {
      float span = keys[i + 1].time - keys[i].time;
      if (span > 0) v += (keys[i + 1].a - v) * ((t - keys[i].time) / span);
    }
    UiRect& r = o->rect();
    switch (b.curve->property) {
      case AnimatedProperty::X: {
        // Position, rotation and scale are read back and written with one component replaced, so
        // curves on the other axes and values set elsewhere are kept.
        glm::vec3 p = r.localPosition();
        r.SetLocalPosition({v, p.y, p.z});
        break;
      }
      case AnimatedProperty::Y: {
        glm::vec3 p = r.localPosition();
        r.SetLocalPosition({p.x, v, p.z});
        break;
      }
      case AnimatedProperty::Rotation: {
        glm::vec3 e = r.localEulerAngles();
        r.SetLocalEulerAngles({e.x, e.y, v});
        break;
      }
      case AnimatedProperty::ScaleX: {
        glm::vec3 sc = r.localScale();
        r.SetLocalScale({v, sc.y, sc.z});
        break;
      }
      case AnimatedProperty::ScaleY: {
        glm::vec3 sc = r.localScale();
        r.SetLocalScale({sc.x, v, sc.z});
        break;
      }
      case AnimatedProperty::Opacity:
        if (Graphic* g = o->Get<Graphic>()) g->SetAlpha(v);
        break;
      case AnimatedProperty::Active:
        // Values from 0.5 up mean active, so a linear curve from 0 to 1 switches halfway.
        // Comparing first avoids calling SetActive on frames without a change.
        if (o->activeSelf() != (v >= 0.5f)) o->SetActive(v >= 0.5f);
        break;
    }
  }
}

// Fires the events with from < time <= to. Leaving out the start and including the end means that
// adjoining frames neither repeat nor miss an event on their border. Times are unwrapped state
// times, so a looping clip has to be checked once per round.
void Animator::FireClipEvents(const PropertyClip& clip, float from, float to, bool loop) {
  if (clip.events.empty()) return;
  std::vector<const AnimationEvent*> passed;
  const float length = clip.duration;
  if (!loop || length <= 0) {
    for (const AnimationEvent& e : clip.events)
      if (e.time > from && e.time <= std::min(to, length)) passed.push_back(&e);
  } else {
    // With a length of 1 and an event at 0.2, a step from 0.9 to 1.3 covers rounds 0 and 1; the
    // event falls at 0.2 and 1.2, and only the second is fired.
    long first = from < 0 ? 0 : long(std::floor(from / length));
    long last = long(std::floor(to / length));
    // Bounds the work after a huge step: at most the last 101 rounds are looked at.
    first = std::max(first, last - 100);
    for (long k = first; k <= last; ++k)
      for (const AnimationEvent& e : clip.events)
        if (float v = float(k) * length + e.time; e.time <= length && v > from && v <= to) passed.push_back(&e);
  }
  // Copies: a handler may add handlers or change state.
  auto handlers = handlers_;
  auto all = onEvent;
  std::shared_ptr<const AnimatorController> keep = controller_;  // the events live in it
  // Events were collected before any handler ran, so all of them are delivered even if a handler
  // changes the state. The catch-all onEvent goes before the named handlers.
  for (const AnimationEvent* e : passed) {
    if (all) all(*e);
    for (auto& [n, h] : handlers)
      if (n == e->name && h) h(*e);
  }
}

// All conditions must match; a transition without any always holds and depends on its exit time
// alone, if it has one.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller_->FindParameter(c.parameter);
    if (i < 0 || values_[size_t(i)] != c.value) return false;
  }
  return true;
}

// Clears only the triggers this transition tests. Others that are set stay set for a later
// transition.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller_->FindParameter(c.parameter);
    if (i >= 0 && controller_->parameters[size_t(i)].type == AnimatorParameterType::Trigger) values_[size_t(i)] = false;
  }
}

// One frame of the state machine. Event handlers and behaviours may call Play or SetController, so
// after each such step the method checks that it is still in the same state and controller, and
// stops if not. The new state then gets its first time step in the next call.
void Animator::Advance(float dt) {
  if (!controller_ || current_ < 0) return;
  std::shared_ptr<const AnimatorController> keep = controller_;  // survives a SetController from a hook
  const int state = current_;
  const AnimatorStateData& s = controller_->states[size_t(state)];

  // A rebuilt (or late) graphic lost the state's animation: give it again.
  if (!s.skeletalAnimation.empty())
    if (SkeletonImage* image = Target(); image && image->valid() && image->buildCount() != seenBuild_) StartSkeletal(0);

  const float before = time_;
  time_ += dt * speed * s.speed;
  // True once per entry. It passes -1 as the start of the event range below, since with 0 an event
  // at time 0 would be left out.
  const bool first = !advancedInState_;
  advancedInState_ = true;
  if (s.clip) {
    ApplyClip(*s.clip, time_);
    FireClipEvents(*s.clip, first ? -1.f : before, time_, s.loop);
    // The state reference and index taken above describe the old state, so going on would update
    // the wrong behaviours and test the wrong transitions.
    if (current_ != state || controller_ != keep) return;
  }

  // Taken after the clock has moved, so behaviours and exit times see this frame's time.
  AnimatorStateInfo info = CurrentStateInfo();
  for (auto& b : behaviours_[size_t(state)]) {
    b->OnStateUpdate(*this, info);
    if (current_ != state || controller_ != keep) return;
  }

  const std::string& name = s.name;
  // The first pass takes transitions from "*", the second those from the current state. An
  // any-state transition therefore wins over a specific one, and within a pass the earlier entry
  // wins.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : controller_->transitions) {
      bool any = t.from == "*";
      if ((pass == 0) != any || (!any && t.from != name)) continue;
      int to = controller_->FindState(t.to);
      // From any state, a transition into the current state needs a trigger
      // (a held bool would restart the state every frame).
      if (any && to == state) {
        bool triggered = std::any_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
          int i = controller_->FindParameter(c.parameter);
          return i >= 0 && controller_->parameters[size_t(i)].type == AnimatorParameterType::Trigger;
        });
        if (!triggered) continue;
      }
      // A trigger whose exit time has not come yet is not consumed; it stays set and the
      // transition is taken when the time is reached.
      if (!ConditionsHold(t) || (t.hasExitTime && info.normalizedTime < t.exitTime)) continue;
      // Cleared before Enter, so a trigger that an exit or enter hook sets again is kept for the
      // next Advance.
      ConsumeTriggers(t);
      Enter(to, 0, t.duration);
      return;
    }
}

}  // namespace engine

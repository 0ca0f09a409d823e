/*
 * Parses JSON skeleton files into SkeletonData and answers lookups by name. Parse hands the
 * document to SkeletonParser, which reads bones, parts, skins and animations in that order,
 * because later sections name entries of earlier ones and store their indices. A wrong field
 * throws a ParseFault with its path in the document; Parse catches it and returns an error without
 * data, so callers never get a half-filled skeleton.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/files.h"

namespace engine {

using nlohmann::json;

// A null result (no entry for the part) differs from a pointer to an empty string:
// Skeleton::SetupSprite falls back to the setup sprite for the first and hides the part for the
// second.
const std::string* SkinData::SpriteFor(int part) const {
  for (const auto& [p, sprite] : sprites)
    if (p == part) return &sprite;
  return nullptr;
}

// One shared instance that lives until the program ends, so callers may keep the reference.
const Animation& Animation::Empty() {
  static const Animation empty{"<empty>"};
  return empty;
}

namespace {

// Thrown inside the parser only; Parse turns it into an error value.
struct ParseFault {
  std::string field;
  std::string message;
};

// The noreturn attribute lets a function such as ParseCurve end in a Fail call with no return
// after it.
[[noreturn]] void Fail(const std::string& field, const std::string& message) { throw ParseFault{field, message}; }

// Join and Index build the field paths shown in errors: key "x" of the third bone becomes
// bones[2].x.
std::string Join(const std::string& base, const std::string& key) { return base.empty() ? key : base + "." + key; }
std::string Index(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

// Hands its argument back so a check and a reference binding fit in one expression; the reference
// points into the parsed document.
const json& RequireObject(const json& v, const std::string& field) {
  if (!v.is_object()) Fail(field, "must be an object");
  return v;
}

const json& RequireArray(const json& v, const std::string& field) {
  if (!v.is_array()) Fail(field, "must be an array");
  return v;
}

// A missing or null key gives the fallback, but a value of the wrong type is a fault, so a
// mistyped number is reported instead of quietly replaced.
float NumberOr(const json& obj, const char* key, float fallback, const std::string& field) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return fallback;
  if (!it->is_number()) Fail(Join(field, key), "must be a number");
  double d = it->get<double>();
  if (!std::isfinite(d)) Fail(Join(field, key), "must be finite");
  return float(d);
}

// Stricter than NumberOr: null counts as a wrong type here, not as absent. Later lookups go by
// these names, so an empty one is refused.
std::string RequireName(const json& obj, const char* key, const std::string& field) {
  auto it = obj.find(key);
  if (it == obj.end()) Fail(Join(field, key), "is missing");
  if (!it->is_string()) Fail(Join(field, key), "must be a string");
  std::string s = it->get<std::string>();
  if (s.empty()) Fail(Join(field, key), "must not be empty");
  return s;
}

// "#rrggbb" or "#rrggbbaa" (the '#' optional).
glm::vec4 ParseColor(const json& v, const std::string& field) {
  if (!v.is_string()) Fail(field, "must be a colour string like \"#ffcc00\"");
  std::string s = v.get<std::string>();
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) Fail(field, "must have 6 or 8 hex digits");
  // Alpha starts at 1, so a colour with six digits is opaque.
  glm::vec4 c{1.f};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int value = 0;
    for (size_t j = 0; j < 2; ++j) {
      char ch = s[i * 2 + j];
      int digit = (ch >= '0' && ch <= '9')   ? ch - '0'
                  : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                             : -1;
      if (digit < 0) Fail(field, "must have 6 or 8 hex digits");
      // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about
      // 0.502.
      value = value * 16 + digit;
    }
    c[int(i)] = float(value) / 255.f;
  }
  return c;
}

// Values that are not strings and unknown strings both reach the Fail at the end.
KeyCurve ParseCurve(const json& key, const std::string& field) {
  auto it = key.find("curve");
  if (it == key.end() || it->is_null()) return KeyCurve::Linear;
  if (it->is_string()) {
    if (*it == "linear") return KeyCurve::Linear;
    if (*it == "stepped") return KeyCurve::Stepped;
  }
  Fail(Join(field, "curve"), "must be \"linear\" or \"stepped\"");
}

// A missing time counts as 0, which is a fault after a later key: 0.5 followed by no time fails
// when `ordered` is set. Equal times pass, which allows a jump in value. KeyBefore's binary search
// depends on this order.
float KeyTime(const json& key, const std::string& field, float previous, bool ordered) {
  auto it = key.find("time");
  float t = it == key.end() ? 0.f : NumberOr(key, "time", 0.f, field);
  if (t < 0) Fail(Join(field, "time"), "must not be negative");
  if (ordered && t < previous) Fail(Join(field, "time"), "keys must be in time order");
  return t;
}

}  // namespace

// Serves a single Run. The sections append straight to the target's lists, so after a fault the
// target is partly filled and must be dropped, as Parse does.
class SkeletonParser {
 public:
  explicit SkeletonParser(SkeletonData& d) : d_(d) {}

  void Run(const json& root) {
    RequireObject(root, "(document)");
    ParseBones(root);
    ParseParts(root);
    ParseSkins(root);
    // Needs the complete part list, since a draw order key is checked against the number of parts.
    ParseAnimations(root);
  }

 private:
  void ParseBones(const json& root) {
    auto it = root.find("bones");
    if (it == root.end()) Fail("bones", "is missing");
    RequireArray(*it, "bones");
    if (it->empty()) Fail("bones", "must hold at least one bone");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string f = Index("bones", i);
      const json& b = RequireObject((*it)[i], f);
      BoneSetup bone;
      bone.name = RequireName(b, "name", f);
      // The bone is not in the list yet, so a match can only be an earlier one.
      if (d_.FindBone(bone.name) >= 0) Fail(Join(f, "name"), "duplicate bone '" + bone.name + "'");
      if (auto p = b.find("parent"); p != b.end() && !p->is_null()) {
        if (!p->is_string()) Fail(Join(f, "parent"), "must be a string");
        // Searches only the bones read so far, so a bone that names itself or a later bone fails.
        // Every parent index is therefore smaller than its child's, which rules out cycles and
        // lets Skeleton::UpdateWorld work in one pass. A bone without a parent keeps a negative
        // index and counts as a root.
        bone.parent = d_.FindBone(p->get<std::string>());
        if (bone.parent < 0)
          Fail(Join(f, "parent"), "unknown bone '" + p->get<std::string>() + "' (parents come first)");
      }
      bone.x = NumberOr(b, "x", 0, f);
      bone.y = NumberOr(b, "y", 0, f);
      bone.rotation = NumberOr(b, "rotation", 0, f);
      bone.scaleX = NumberOr(b, "scaleX", 1, f);
      bone.scaleY = NumberOr(b, "scaleY", 1, f);
      d_.bones_.push_back(std::move(bone));
    }
  }

  void ParseParts(const json& root) {
    auto it = root.find("parts");
    if (it == root.end()) return;
    RequireArray(*it, "parts");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string f = Index("parts", i);
      const json& p = RequireObject((*it)[i], f);
      PartSetup part;
      part.name = RequireName(p, "name", f);
      // Skins, timelines and draw orders refer to parts by name, and FindPart would only ever
      // reach the first of two equal names.
      if (d_.FindPart(part.name) >= 0) Fail(Join(f, "name"), "duplicate part '" + part.name + "'");
      std::string bone = RequireName(p, "bone", f);
      part.bone = d_.FindBone(bone);
      if (part.bone < 0) Fail(Join(f, "bone"), "unknown bone '" + bone + "'");
      // A part may have no sprite of its own; a skin or a sprite key can still give it one.
      if (auto s = p.find("sprite"); s != p.end() && !s->is_null()) {
        if (!s->is_string()) Fail(Join(f, "sprite"), "must be a string or null");
        part.sprite = s->get<std::string>();
      }
      part.width = NumberOr(p, "width", 0, f);
      part.height = NumberOr(p, "height", 0, f);
      if (part.width < 0 || part.height < 0) Fail(Join(f, part.width < 0 ? "width" : "height"), "must not be negative");
      part.x = NumberOr(p, "x", 0, f);
      part.y = NumberOr(p, "y", 0, f);
      part.rotation = NumberOr(p, "rotation", 0, f);
      if (auto pv = p.find("pivot"); pv != p.end() && !pv->is_null()) {
        // Both numbers are checked before either is read, so a partial pivot is a fault and not
        // half a default.
        if (!pv->is_array() || pv->size() != 2 || !(*pv)[0].is_number() || !(*pv)[1].is_number())
          Fail(Join(f, "pivot"), "must be [x, y]");
        part.pivot = {(*pv)[0].get<float>(), (*pv)[1].get<float>()};
      }
      if (auto c = p.find("color"); c != p.end() && !c->is_null()) part.color = ParseColor(*c, Join(f, "color"));
      part.opacity = NumberOr(p, "opacity", 1, f);
      d_.parts_.push_back(std::move(part));
    }
  }

  void ParseSkins(const json& root) {
    auto it = root.find("skins");
    if (it == root.end()) return;
    RequireArray(*it, "skins");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string f = Index("skins", i);
      const json& s = RequireObject((*it)[i], f);
      SkinData skin;
      skin.name = RequireName(s, "name", f);
      if (auto sp = s.find("sprites"); sp != s.end()) {
        RequireObject(*sp, Join(f, "sprites"));
        for (auto e = sp->begin(); e != sp->end(); ++e) {
          std::string ef = Join(Join(f, "sprites"), e.key());
          int part = d_.FindPart(e.key());
          if (part < 0) Fail(ef, "unknown part '" + e.key() + "'");
          // An empty string is accepted and hides the part under this skin; null is not accepted,
          // unlike in a part's own sprite field.
          if (!e->is_string()) Fail(ef, "must be a sprite path");
          skin.sprites.emplace_back(part, e->get<std::string>());
        }
      }
      d_.skins_.push_back(std::move(skin));
    }
  }

  void ParseAnimations(const json& root) {
    auto it = root.find("animations");
    if (it == root.end()) return;
    RequireArray(*it, "animations");
    for (size_t i = 0; i < it->size(); ++i) {
      std::string f = Index("animations", i);
      const json& a = RequireObject((*it)[i], f);
      Animation anim;
      anim.name = RequireName(a, "name", f);
      // Reset for each animation; otherwise a short one would inherit the length of a longer one
      // before it.
      lastKey_ = 0;
      if (auto b = a.find("bones"); b != a.end()) ParseBoneTimelines(*b, Join(f, "bones"), anim);
      if (auto p = a.find("parts"); p != a.end()) ParsePartTimelines(*p, Join(f, "parts"), anim);
      if (auto o = a.find("drawOrder"); o != a.end()) ParseDrawOrder(*o, Join(f, "drawOrder"), anim);
      if (auto e = a.find("events"); e != a.end()) ParseEvents(*e, Join(f, "events"), anim);
      // A duration in the file wins even when keys lie beyond it. Without one the latest key or
      // event decides: keys up to 0.8 and an event at 1.2 give 1.2, and an animation with neither
      // gets 0.
      if (a.contains("duration")) {
        anim.duration = NumberOr(a, "duration", 0, f);
        if (anim.duration < 0) Fail(Join(f, "duration"), "must not be negative");
      } else {
        anim.duration = lastKey_;
      }
      d_.animations_.push_back(std::move(anim));
    }
  }

  // Reads keys of one numeric timeline; `pair` reads x/y, else "value".
  std::vector<FloatKey> ParseFloatKeys(const json& keys, const std::string& f, bool pair, float defaultValue) {
    RequireArray(keys, f);
    std::vector<FloatKey> out;
    // Starting at 0 adds no limit for the first key, as KeyTime refuses negative times anyway.
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kf = Index(f, i);
      const json& k = RequireObject(keys[i], kf);
      FloatKey key;
      key.time = KeyTime(k, kf, previous, true);
      previous = key.time;
      if (pair) {
        // The default fills an axis the key leaves out with a neutral value: a scale key with only
        // x 2 gets y 1, so the height stays at its setup value.
        key.a = NumberOr(k, "x", defaultValue, kf);
        key.b = NumberOr(k, "y", defaultValue, kf);
      } else {
        key.a = NumberOr(k, "value", defaultValue, kf);
      }
      key.curve = ParseCurve(k, kf);
      out.push_back(key);
      // Raises the running maximum across all timelines of the animation, not just this one.
      lastKey_ = std::max(lastKey_, key.time);
    }
    return out;
  }

  void ParseBoneTimelines(const json& bones, const std::string& f, Animation& anim) {
    RequireObject(bones, f);
    for (auto b = bones.begin(); b != bones.end(); ++b) {
      std::string bf = Join(f, b.key());
      int bone = d_.FindBone(b.key());
      if (bone < 0) Fail(bf, "unknown bone '" + b.key() + "'");
      RequireObject(*b, bf);
      for (auto t = b->begin(); t != b->end(); ++t) {
        std::string tf = Join(bf, t.key());
        BoneTimeline tl;
        tl.bone = bone;
        if (t.key() == "rotate") {
          tl.property = BoneProperty::Rotate;
          tl.keys = ParseFloatKeys(*t, tf, false, 0);
        } else if (t.key() == "translate") {
          tl.property = BoneProperty::Translate;
          tl.keys = ParseFloatKeys(*t, tf, true, 0);
        } else if (t.key() == "scale") {
          tl.property = BoneProperty::Scale;
          // The default is 1 because scale keys multiply the setup scale; rotate and translate
          // keys are added to it, so theirs is 0.
          tl.keys = ParseFloatKeys(*t, tf, true, 1);
        } else {
          Fail(tf, "unknown bone timeline (rotate, translate or scale)");
        }
        // An empty key array is checked for its type and then dropped, so stored timelines hold at
        // least one key.
        if (!tl.keys.empty()) anim.bones.push_back(std::move(tl));
      }
    }
  }

  void ParsePartTimelines(const json& parts, const std::string& f, Animation& anim) {
    RequireObject(parts, f);
    for (auto p = parts.begin(); p != parts.end(); ++p) {
      std::string pf = Join(f, p.key());
      int part = d_.FindPart(p.key());
      if (part < 0) Fail(pf, "unknown part '" + p.key() + "'");
      RequireObject(*p, pf);
      for (auto t = p->begin(); t != p->end(); ++t) {
        std::string tf = Join(pf, t.key());
        if (t.key() == "opacity") {
          // A key without a value means 1, which leaves the part at its setup opacity.
          OpacityTimeline tl{part, ParseFloatKeys(*t, tf, false, 1)};
          if (!tl.keys.empty()) anim.opacity.push_back(std::move(tl));
        } else if (t.key() == "sprite") {
          RequireArray(*t, tf);
          SpriteTimeline tl{part, {}};
          float previous = 0;
          for (size_t i = 0; i < t->size(); ++i) {
            std::string kf = Index(tf, i);
            const json& k = RequireObject((*t)[i], kf);
            SpriteKey key;
            key.time = KeyTime(k, kf, previous, true);
            previous = key.time;
            auto s = k.find("sprite");
            // Leaving the field out is a fault, so that hiding a part has to be written as null.
            // Null leaves key.sprite unset, which SampleAnimation turns into a hidden part.
            if (s == k.end()) Fail(Join(kf, "sprite"), "is missing (null hides the part)");
            if (s->is_string())
              key.sprite = s->get<std::string>();
            else if (!s->is_null())
              Fail(Join(kf, "sprite"), "must be a sprite path or null");
            lastKey_ = std::max(lastKey_, key.time);
            tl.keys.push_back(std::move(key));
          }
          if (!tl.keys.empty()) anim.sprites.push_back(std::move(tl));
        } else {
          Fail(tf, "unknown part timeline (opacity or sprite)");
        }
      }
    }
  }

  void ParseDrawOrder(const json& keys, const std::string& f, Animation& anim) {
    RequireArray(keys, f);
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string kf = Index(f, i);
      const json& k = RequireObject(keys[i], kf);
      DrawOrderKey key;
      key.time = KeyTime(k, kf, previous, true);
      previous = key.time;
      // With no order, or null, key.order stays empty and SampleAnimation goes back to the listed
      // order.
      if (auto o = k.find("order"); o != k.end() && !o->is_null()) {
        std::string of = Join(kf, "order");
        RequireArray(*o, of);
        std::set<int> seen;
        for (size_t j = 0; j < o->size(); ++j) {
          if (!(*o)[j].is_string()) Fail(Index(of, j), "must be a part name");
          int part = d_.FindPart((*o)[j].get<std::string>());
          if (part < 0) Fail(Index(of, j), "unknown part '" + (*o)[j].get<std::string>() + "'");
          if (!seen.insert(part).second) Fail(Index(of, j), "part listed twice");
          key.order.push_back(part);
        }
        // No repeats plus the full count means each part appears once: with three parts, two
        // distinct names fail here, while a repeated name already failed above. The order can then
        // replace a pose's draw order without changing its length.
        if (key.order.size() != d_.parts_.size()) Fail(of, "must list every part exactly once");
      }
      lastKey_ = std::max(lastKey_, key.time);
      anim.drawOrder.push_back(std::move(key));
    }
  }

  void ParseEvents(const json& events, const std::string& f, Animation& anim) {
    RequireArray(events, f);
    for (size_t i = 0; i < events.size(); ++i) {
      std::string ef = Index(f, i);
      const json& e = RequireObject(events[i], ef);
      AnimationEvent ev;
      // Events may be listed in any order, so only negative times are refused; the sort below puts
      // them in time order.
      ev.time = KeyTime(e, ef, 0, false);
      ev.name = RequireName(e, "name", ef);
      if (auto v = e.find("int"); v != e.end() && !v->is_null()) {
        // The check is on how the number is written: 2 passes, but 2.0 is read as a floating-point
        // value and fails.
        if (!v->is_number_integer()) Fail(Join(ef, "int"), "must be an integer");
        ev.intValue = v->get<int>();
      }
      ev.floatValue = NumberOr(e, "float", 0, ef);
      if (auto v = e.find("string"); v != e.end() && !v->is_null()) {
        if (!v->is_string()) Fail(Join(ef, "string"), "must be a string");
        ev.stringValue = v->get<std::string>();
      }
      // Counts towards the default duration, so an event after the last key still falls within the
      // animation.
      lastKey_ = std::max(lastKey_, ev.time);
      anim.events.push_back(std::move(ev));
    }
    // A stable sort keeps events that share a time in the order the file lists them.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  }

  SkeletonData& d_;
  // Latest key or event time, in seconds, of the animation being read.
  float lastKey_ = 0;
};

SkeletonLoad SkeletonData::Parse(std::string_view text, const std::string& source) {
  auto data = std::make_shared<SkeletonData>();
  data->source_ = source;
  // Keeps what comes before the last slash: "figures/cat/cat.json" gives "figures/cat". A source
  // without a slash leaves the folder empty, and ResolveSprite then returns names unchanged.
  if (size_t slash = source.find_last_of('/'); slash != std::string::npos) data->folder_ = source.substr(0, slash);
  std::string name = source.empty() ? "(skeleton)" : source;
  // The final false turns off exceptions, so a syntax error comes back as a discarded value and is
  // tested on the next line.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) return {nullptr, name + ": not valid JSON"};
  try {
    SkeletonParser(*data).Run(root);
  } catch (const ParseFault& fault) {
    return {nullptr, name + ": " + fault.field + ": " + fault.message};
  } catch (const json::exception& e) {
    // Errors raised by the JSON library itself have no field path, so only the source name can be
    // put in front.
    return {nullptr, name + ": " + e.what()};
  }
  // The pointer becomes one to const here, so the data can be shared between skeletons without one
  // changing it for the others.
  return {std::move(data), {}};
}

// Reads exactly the given path and parses on each call; the data folder lookup and the reuse of
// results belong to SkeletonDataCache.
SkeletonLoad SkeletonData::Load(const std::string& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) return {nullptr, path + ": cannot be read"};
  return Parse(*text, path);
}

// Sprite names are relative to the skeleton file: "head.png" in folder "figures/cat" becomes
// "figures/cat/head.png". Empty names and names starting with a slash pass through as they are.
std::string SkeletonData::ResolveSprite(const std::string& sprite) const {
  if (sprite.empty() || sprite[0] == '/' || folder_.empty()) return sprite;
  return folder_ + "/" + sprite;
}

// Returns -1 when nothing matches. The parser also calls this while the list is still growing,
// which is how it finds duplicates and parents listed too late.
int SkeletonData::FindBone(std::string_view name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return int(i);
  return -1;
}

// The index found here is also the part's place in a pose's opacity and sprite lists.
int SkeletonData::FindPart(std::string_view name) const {
  for (size_t i = 0; i < parts_.size(); ++i)
    if (parts_[i].name == name) return int(i);
  return -1;
}

// The pointer refers into this object's list, so it is good only as long as the data lives;
// Skeleton holds a shared pointer to the data alongside its skin pointer.
const SkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (const SkinData& s : skins_)
    if (s.name == name) return &s;
  return nullptr;
}

// The first match in file order is returned, or null for an unknown name, so callers must test the
// result.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const Animation& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

}  // namespace engine

#pragma once
// Skeleton data: the immutable description of a skeletal 2D figure, loaded
// from our own JSON format and shared by every graphic that shows it.
//
// File format (UTF-8 JSON; every length in skeleton units, which the graphic
// maps 1:1 to canvas units; angles in degrees, counter-clockwise; y is up):
//
//   {
//     "bones": [                       // parents come before their children
//       { "name": "root" },
//       { "name": "head", "parent": "root",
//         "x": 0, "y": 120, "rotation": 0, "scaleX": 1, "scaleY": 1 }
//     ],
//     "parts": [                       // the setup draw order, back to front
//       { "name": "face", "bone": "head",
//         "sprite": "face.svg",         // asset path, relative to this file;
//                                       // absent or null: nothing is drawn
//         "width": 200, "height": 180,  // size of the drawn quad
//         "x": 0, "y": 0, "rotation": 0,// placement of the quad on its bone
//         "pivot": [0.5, 0.5],          // the quad's point that sits at (x, y)
//         "color": "#ffffff",           // "#rrggbb" or "#rrggbbaa" tint
//         "opacity": 1 }
//     ],
//     "skins": [                       // alternative sprites for some parts
//       { "name": "blue", "sprites": { "face": "face_blue.svg" } }
//     ],
//     "animations": [                  // looked up by exact name, first wins
//       { "name": "nod",
//         "duration": 1.0,              // optional: defaults to the last key
//         "bones": { "head": {
//           "rotate":    [ { "time": 0, "value": 0 },
//                          { "time": 0.5, "value": 15, "curve": "stepped" } ],
//           "translate": [ { "time": 0, "x": 0, "y": 0 } ],
//           "scale":     [ { "time": 0, "x": 1, "y": 1 } ] } },
//         "parts": { "face": {
//           "opacity": [ { "time": 0, "value": 1 } ],
//           "sprite":  [ { "time": 0.2, "sprite": "face_blink.svg" },
//                        { "time": 0.3, "sprite": "face.svg" },
//                        { "time": 0.9, "sprite": null } ] } },
//         "drawOrder": [ { "time": 0.5, "order": ["face", "hat"] },
//                        { "time": 0.8 } ],
//         "events": [ { "time": 0.5, "name": "step",
//                       "int": 1, "float": 0.5, "string": "left" } ] }
//     ]
//   }
//
// Meaning of the keys:
// - Bone keys are relative to the bone's setup pose: translate adds to x/y,
//   rotate adds to the rotation, scale multiplies the setup scale.
// - "curve" on a key shapes the segment up to the next key: "linear" (the
//   default) interpolates, "stepped" holds the key's value until the next key.
//   Sprite and draw-order keys always hold.
// - Before its first key a timeline leaves its property as it was (setup pose
//   or a lower track); after its last key it holds the last value.
// - A sprite key of null hides the part; the skin does not apply to keyed
//   sprites. A draw-order key lists every part exactly once (back to front);
//   a key without "order" returns to the setup order.
// - Keys of a timeline must be in time order; events may come in any order.
//
// Loading validates everything and reports the first fault with the file and
// the field ("nod.json: animations[0].bones.head.rotate[1].time: keys must be
// in time order").
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCurve { Linear, Stepped };

struct BoneSetup {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for a root
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct PartSetup {
  std::string name;
  int bone = 0;
  std::string sprite;  // empty: nothing drawn in the setup pose
  float width = 0, height = 0;
  float x = 0, y = 0, rotation = 0;
  glm::vec2 pivot{0.5f};
  glm::vec4 color{1.f};  // rgba 0..1; opacity is color.a times `opacity`
  float opacity = 1;
};

struct SkinData {
  std::string name;
  // (part index, sprite path) pairs that replace the parts' setup sprites.
  std::vector<std::pair<int, std::string>> sprites;
  const std::string* SpriteFor(int part) const;
};

// One key of a numeric timeline: `a` (and `b` for x/y pairs) at `time`.
struct FloatKey {
  float time = 0;
  float a = 0, b = 0;
  KeyCurve curve = KeyCurve::Linear;
};

enum class BoneProperty { Translate, Rotate, Scale };

struct BoneTimeline {
  int bone = 0;
  BoneProperty property = BoneProperty::Rotate;
  std::vector<FloatKey> keys;
};

struct OpacityTimeline {
  int part = 0;
  std::vector<FloatKey> keys;
};

struct SpriteKey {
  float time = 0;
  std::optional<std::string> sprite;  // nullopt hides the part
};

struct SpriteTimeline {
  int part = 0;
  std::vector<SpriteKey> keys;
};

struct DrawOrderKey {
  float time = 0;
  std::vector<int> order;  // part indices back to front; empty: the setup order
};

// A named moment of an animation; the values are free for the listener.
struct AnimationEvent {
  float time = 0;
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<OpacityTimeline> opacity;
  std::vector<SpriteTimeline> sprites;
  std::vector<DrawOrderKey> drawOrder;
  std::vector<AnimationEvent> events;  // sorted by time at load

  // The animation of no keys that empty track entries play.
  static const Animation& Empty();
  bool empty() const { return this == &Empty(); }
};

class SkeletonData;
struct SkeletonLoad {
  std::shared_ptr<const SkeletonData> data;
  std::string error;  // set when data is empty
  explicit operator bool() const { return data != nullptr; }
};

class SkeletonData {
 public:
  // Parses the JSON text; `source` names it in error messages and is the path
  // that relative sprite paths are resolved against.
  static SkeletonLoad Parse(std::string_view json, const std::string& source);
  // Reads and parses a file (errors name the file).
  static SkeletonLoad Load(const std::string& path);

  const std::string& source() const { return source_; }
  // Folder of the source file ("" when parsed from text without a folder).
  const std::string& folder() const { return folder_; }
  // A sprite path of this data made relative to the asset root (folder + path).
  std::string ResolveSprite(const std::string& sprite) const;

  const std::vector<BoneSetup>& bones() const { return bones_; }
  const std::vector<PartSetup>& parts() const { return parts_; }
  const std::vector<SkinData>& skins() const { return skins_; }
  const std::vector<Animation>& animations() const { return animations_; }

  // Exact, case-sensitive look-ups in stored order; the first match wins.
  int FindBone(std::string_view name) const;
  int FindPart(std::string_view name) const;
  const SkinData* FindSkin(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class SkeletonParser;
  std::string source_;
  std::string folder_;
  std::vector<BoneSetup> bones_;
  std::vector<PartSetup> parts_;
  std::vector<SkinData> skins_;
  std::vector<Animation> animations_;
};

}  // namespace engine

// Renders the game's short videos from storyboards with the engine's own
// off-screen renderer and encodes them with ffmpeg.
//
//   render_storyboards --storyboards assets/video/storyboards.json
//                      --art assets --out GENERATED/Videos [--only key]
//                      [--size WxH] [--fps N]   (another frame shape than the file's)
//
// A storyboard is a list of layers (a picture or a flat colour) placed on a
// frame that is `size` pixels large, each visible between `from` and `to`
// seconds, fading in and out, and moved by a few simple motions. Templates
// name pictures with ${patient} and ${room}, filled in per video. Each video
// is cached by content: a hash of its resolved storyboard, the bytes of every
// picture it shows and the tool's version; an unchanged video is not redone.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/sha256.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Goes into each ContentHash. When the drawing or the ffmpeg options change, this text has to
// change too, or videos with an unchanged storyboard keep their stamp and are not rendered again.
constexpr const char* kToolVersion = "storyboards-1";

// One movement of a layer, applied by DrawFrame according to kind; a kind it does not know has no
// effect. The unit of amount depends on the kind: a fraction of the frame height for bob and
// shake, a share of the size for pulse, degrees for sway. spin, slide and grow do not use it.
struct Motion {
  std::string kind;  // bob, shake, pulse, spin, slide, grow, sway
  float amount = 0;
  // Seconds for one full wave or turn. For slide and grow it is the longest time the move may
  // take.
  float period = 1;
  // Seconds of the video, not of the layer's own time.
  float from = 0, to = 1e9f;
  glm::vec2 offset{0};  // slide: start offset (fraction of the frame)
};

// One picture or colour area. Lengths are fractions of the frame, so one storyboard fits several
// frame sizes.
struct Layer {
  std::string sprite;  // empty: flat colour
  glm::vec4 color{1, 1, 1, 1};
  bool cover = false;        // fills the frame, keeping the picture's aspect (cropped)
  glm::vec2 at{0.5f, 0.5f};  // centre, fractions of the frame from the bottom-left
  float height = 1;          // fraction of the frame height
  float rotation = 0;        // degrees
  // The large default stands for no end; DrawFrame skips the fade-out of such a layer.
  float from = 0, to = 1e9f;
  float fadeIn = 0, fadeOut = 0;
  bool flip = false;
  std::vector<Motion> motions;
};

// Layers are drawn in list order, so a later one covers an earlier one.
struct Storyboard {
  std::string key;
  float duration = 5;
  glm::vec4 background{0, 0, 0, 1};
  std::vector<Layer> layers;
};

// With patient=fox, "a/${patient}.png" becomes "a/fox.png". A token without a variable stays in
// the text. Variables are filled in the order of their names, so a value may itself hold the token
// of a later name but not of an earlier one.
std::string Substitute(std::string s, const std::map<std::string, std::string>& vars) {
  for (auto& [k, v] : vars) {
    std::string token = "${" + k + "}";
    // The search goes on behind the inserted value, so a value that contains its own token cannot
    // loop for ever.
    for (size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + v.size()))
      s.replace(at, token.size(), v);
  }
  return s;
}

// Copies a template and fills in the strings at any depth. Object keys, numbers and booleans stay
// as they are. A filled-in value remains a string, so a variable cannot supply a number such as
// duration: Parse would throw on it.
json Resolve(const json& node, const std::map<std::string, std::string>& vars) {
  if (node.is_string()) return Substitute(node.get<std::string>(), vars);
  if (node.is_array()) {
    json out = json::array();
    for (auto& e : node) out.push_back(Resolve(e, vars));
    return out;
  }
  if (node.is_object()) {
    json out = json::object();
    for (auto& [k, v] : node.items()) out[k] = Resolve(v, vars);
    return out;
  }
  return node;
}

// Reads RRGGBB or RRGGBBAA with or without a leading #: "#ff8000" gives 1, 0.502, 0 and alpha 1.
// Another length or a value that is not a string gives the fallback. A pair that stoi cannot read
// throws, and main then counts the video as failed.
glm::vec4 Color(const json& j, glm::vec4 fallback) {
  if (!j.is_string()) return fallback;
  std::string h = j.get<std::string>();
  if (!h.empty() && h[0] == '#') h = h.substr(1);
  if (h.size() != 6 && h.size() != 8) return fallback;
  auto byte = [&](int i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.f; };
  return {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.f};
}

// Fields read with value() are optional. "layers" and a motion's "kind" are read with at(), which
// throws when they are missing; main catches that for each video.
Storyboard Parse(const std::string& key, const json& j) {
  Storyboard sb;
  sb.key = key;
  sb.duration = j.value("duration", 5.f);
  sb.background = Color(j.value("background", json()), sb.background);
  for (const json& l : j.at("layers")) {
    Layer layer;
    layer.sprite = l.value("sprite", "");
    layer.color = Color(l.value("color", json()), layer.color);
    layer.cover = l.value("cover", false);
    if (l.contains("at")) layer.at = {l["at"][0].get<float>(), l["at"][1].get<float>()};
    layer.height = l.value("height", 1.f);
    layer.rotation = l.value("rotation", 0.f);
    layer.from = l.value("from", 0.f);
    layer.to = l.value("to", 1e9f);
    layer.fadeIn = l.value("fadeIn", 0.f);
    layer.fadeOut = l.value("fadeOut", 0.f);
    layer.flip = l.value("flip", false);
    const json motions = l.value("motions", json::array());
    for (const json& m : motions) {
      Motion motion;
      motion.kind = m.at("kind").get<std::string>();
      motion.amount = m.value("amount", 0.f);
      // DrawFrame divides by the period, so it is kept above zero.
      motion.period = std::max(0.01f, m.value("period", 1.f));
      motion.from = m.value("from", 0.f);
      motion.to = m.value("to", 1e9f);
      if (m.contains("offset")) motion.offset = {m["offset"][0].get<float>(), m["offset"][1].get<float>()};
      layer.motions.push_back(motion);
    }
    sb.layers.push_back(std::move(layer));
  }
  return sb;
}

// Draws one frame of `sb` at time `t` into `list` (pixels, y up).
void DrawFrame(const Storyboard& sb, float t, int w, int h, engine::DrawList& list) {
  list.AddColorRect({0, 0}, {float(w), float(h)}, sb.background);
  for (const Layer& l : sb.layers) {
    // The end is exclusive: of two layers running 0 to 2 and 2 to 4, just the second shows at t =
    // 2.
    if (t < l.from || t >= l.to) continue;
    float alpha = 1;
    // With from 1 and fadeIn 0.5, t = 1.25 gives alpha 0.5. Where both fades overlap the lower
    // value counts.
    if (l.fadeIn > 0) alpha = std::min(alpha, (t - l.from) / l.fadeIn);
    if (l.fadeOut > 0 && l.to < 1e8f) alpha = std::min(alpha, (l.to - t) / l.fadeOut);
    alpha = std::clamp(alpha, 0.f, 1.f);
    glm::vec2 centre = l.at * glm::vec2(w, h);
    float scale = 1, rotation = l.rotation;
    // Motions add up: shifts and angles are summed and scales multiplied, so a layer can slide in
    // while it pulses.
    for (const Motion& m : l.motions) {
      if (t < m.from || t >= m.to) continue;
      float local = t - m.from;
      // Starts at 0 and peaks after a quarter period. A bob of 0.02 in a frame 720 high then lifts
      // the layer by 14.4 pixels.
      float wave = std::sin(local / m.period * 2 * float(M_PI));
      // The motion's window cut off at the end of the video, so that slide and grow finish in
      // time. From 3 in a video of 5 seconds leaves 2 seconds, and a period of 10 is shortened to
      // those 2.
      float span = std::min(m.to, sb.duration) - m.from;
      float progress = span > 0 ? std::clamp(local / std::min(span, m.period), 0.f, 1.f) : 1.f;
      // Fast at first, then slowing: half-way through, eased is 0.75, so a slide has a quarter of
      // its offset left and a grow shows three quarters of the size.
      float eased = 1 - (1 - progress) * (1 - progress);
      if (m.kind == "bob")
        centre.y += wave * m.amount * h;
      else if (m.kind == "shake")
        centre.x += wave * m.amount * h;
      else if (m.kind == "pulse")
        scale *= 1 + wave * m.amount;
      else if (m.kind == "sway")
        rotation += wave * m.amount;
      else if (m.kind == "spin")
        rotation += local / m.period * 360.f;
      else if (m.kind == "slide")
        centre += m.offset * glm::vec2(w, h) * (1 - eased);
      else if (m.kind == "grow")
        scale *= eased;
    }
    glm::vec4 color = l.color;
    color.a *= alpha;
    // A flat colour is a square of side height unless cover is set, which makes it as wide as the
    // frame. It is drawn upright, without the rotation.
    if (l.sprite.empty()) {
      glm::vec2 size = glm::vec2(l.cover ? float(w) : l.height * h, l.height * h) * scale;
      list.AddColorRect(centre - size * 0.5f, size, color);
      continue;
    }
    // Picture size in frame pixels, then a texture rasterised at that size.
    auto natural = engine::SpriteCache::Shared().LoadTexture(l.sprite);
    if (!natural) continue;
    float aspect = float(natural->width()) / float(std::max(1, natural->height()));
    glm::vec2 size;
    if (l.cover) {
      // Fits the width first and switches to the height if that leaves a gap. In a 1280x720 frame
      // a square picture becomes 1280x1280, while a 2:1 picture would be 640 high and so becomes
      // 1440x720. What sticks out is cropped by the frame.
      size = {float(w), float(w) / aspect};
      if (size.y < h) size = {h * aspect, float(h)};
    } else {
      size = {l.height * h * aspect, l.height * h};
    }
    size *= scale;
    // Asked for after the scale is applied, so the texture matches the size drawn in this frame.
    auto tex = engine::SpriteCache::Shared().LoadTextureForSize(l.sprite, int(std::max(size.x, size.y)));
    if (!tex) continue;
    float r = glm::radians(rotation);
    // The picture's own right and up directions after turning. As y points up, a positive angle
    // turns it anticlockwise.
    glm::vec2 ax{std::cos(r), std::sin(r)}, ay{-std::sin(r), std::cos(r)};
    glm::vec2 hx = ax * size.x * 0.5f, hy = ay * size.y * 0.5f;
    // Bottom-left, top-left, top-right, bottom-right. uv0 belongs to the first corner and uv1 to
    // the third, and flip mirrors the picture by swapping their u values.
    std::array<glm::vec2, 4> corners{centre - hx - hy, centre - hx + hy, centre + hx + hy, centre + hx - hy};
    glm::vec2 uv0{l.flip ? 1.f : 0.f, 0}, uv1{l.flip ? 0.f : 1.f, 1};
    list.AddQuad(tex, corners, uv0, uv1, color);
  }
}

// Takes the storyboard after substitution, so a changed variable alters the hash as a changed
// template does. JSON objects are dumped with sorted keys, so reordering keys in the file causes
// no new render.
std::string ContentHash(const json& resolved, const Storyboard& sb, const fs::path& art) {
  engine::Sha256 h;
  std::string head = std::string(kToolVersion) + resolved.dump();
  h.Update(head);
  for (const Layer& l : sb.layers) {
    if (l.sprite.empty()) continue;
    auto bytes = engine::ReadFile((art / l.sprite).string());
    // Name and length go in ahead of the bytes, which marks where one picture ends and the next
    // begins.
    std::string tag = l.sprite + ":" + (bytes ? std::to_string(bytes->size()) : "missing");
    h.Update(tag);
    if (bytes) h.Update(*bytes);
  }
  return h.HexDigest();
}

// Pipes raw frames into ffmpeg and moves the result into place when the encoder has succeeded.
// After a failure the video from an earlier run is still there.
bool Render(const Storyboard& sb, int w, int h, int fps, const fs::path& out, engine::Renderer& renderer) {
  fs::create_directories(out.parent_path());
  fs::path temp = out;
  // Gives x.mp4.part.mp4: ffmpeg picks the container from the last extension, so the name must
  // still end in .mp4.
  temp += ".part.mp4";
  std::string cmd = "ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgba -s " + std::to_string(w) + "x" +
                    std::to_string(h) + " -r " + std::to_string(fps) +
                    " -i - -c:v libx264 -preset veryfast -crf 26 -g 12 -pix_fmt yuv420p -movflags +faststart '" +
                    temp.string() + "'";
  FILE* pipe = popen(cmd.c_str(), "w");
  if (!pipe) return false;
  // 2.5 seconds at 24 frames per second make 60 frames. Frame f shows the time f / fps, so the
  // last one is at 59/24, just before the end.
  int frames = int(std::lround(sb.duration * fps));
  bool ok = true;
  for (int f = 0; f < frames && ok; ++f) {
    engine::DrawList list;
    DrawFrame(sb, float(f) / fps, w, h, list);
    renderer.Clear(sb.background);
    renderer.Execute(list);
    engine::PixelBuffer px = renderer.ReadPixels();
    size_t bytes = size_t(px.width()) * px.height() * 4;
    // A short write means that ffmpeg has stopped reading, so the loop ends.
    ok = fwrite(px.data(), 1, bytes, pipe) == bytes;
  }
  // pclose stands first so that it runs even when a write has failed. It also waits for ffmpeg to
  // finish the file, which has to happen before the rename.
  ok = (pclose(pipe) == 0) && ok;
  if (!ok) {
    fs::remove(temp);
    return false;
  }
  fs::rename(temp, out);
  return true;
}

}  // namespace

// Works through the videos one by one: resolve, parse, check the pictures, compare the hash,
// render. A video that fails at one of these steps is counted and the next one goes on. Returns 2
// for bad arguments and 1 when something failed.
int main(int argc, char** argv) {
  std::string storyboards, art, out, only, sizeArg, fpsArg;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--storyboards")
      storyboards = argv[i + 1];
    else if (a == "--art")
      art = argv[i + 1];
    else if (a == "--out")
      out = argv[i + 1];
    else if (a == "--only")
      only = argv[i + 1];
    else if (a == "--size")
      sizeArg = argv[i + 1];
    else if (a == "--fps")
      fpsArg = argv[i + 1];
  }
  if (storyboards.empty() || art.empty() || out.empty()) {
    std::fprintf(stderr, "usage: render_storyboards --storyboards FILE --art DIR --out DIR [--only KEY] [--size WxH] [--fps N]\n");
    return 2;
  }
  engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  // Sprite names are relative to the art folder. The hash and the picture check join the two
  // themselves, but DrawFrame hands the sprite cache the bare name, so this must be set before the
  // first frame.
  engine::Application::SetDataPath(art);
  auto text = engine::ReadFile(storyboards);
  if (!text) {
    std::fprintf(stderr, "render_storyboards: cannot read %s\n", storyboards.c_str());
    return 1;
  }
  json doc;
  try {
    doc = json::parse(*text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_storyboards: %s: %s\n", storyboards.c_str(), e.what());
    return 1;
  }
  int w = doc.at("size")[0], h = doc.at("size")[1], fps = doc.value("fps", 24);
  // One set of storyboards rendered in several frame shapes (a 4:3 and a wide cut).
  const bool reshaped = !sizeArg.empty() || !fpsArg.empty();
  // sscanf may have filled in just the width, as with "1280". Zeroing both leads to the error
  // below.
  if (!sizeArg.empty() && std::sscanf(sizeArg.c_str(), "%dx%d", &w, &h) != 2) w = h = 0;
  if (!fpsArg.empty()) fps = std::atoi(fpsArg.c_str());
  // yuv420p stores colour for blocks of 2x2 pixels, so width and height must be even. atoi gives 0
  // for text that is no number, which is refused here too.
  if (w <= 0 || h <= 0 || w % 2 || h % 2 || fps <= 0) {
    std::fprintf(stderr, "render_storyboards: bad --size %s or --fps %s\n", sizeArg.c_str(), fpsArg.c_str());
    return 2;
  }
  // One renderer serves all videos, as they share the frame size.
  auto renderer = engine::Renderer::CreateOffscreen(w, h);
  if (!renderer) return 1;
  int made = 0, kept = 0, failed = 0, total = 0, seen = 0;
  // Counted ahead so that the progress line can say 2/5. A video that is up to date counts as seen
  // as well.
  for (const json& v : doc.at("videos"))
    if (only.empty() || v.at("key") == only) ++total;
  for (const json& v : doc.at("videos")) {
    std::string key = v.at("key");
    if (!only.empty() && key != only) continue;
    ++seen;
    std::map<std::string, std::string> vars;
    // Needs a name of its own: items() refers to the object it is called on, and a temporary would
    // be gone before the loop runs.
    const json varsNode = v.value("vars", json::object());
    for (auto& [k, val] : varsNode.items()) vars[k] = val.get<std::string>();
    json resolved;
    Storyboard sb;
    try {
      resolved = Resolve(doc.at("templates").at(v.at("template").get<std::string>()), vars);
      sb = Parse(key, resolved);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "render_storyboards: %s: %s\n", key.c_str(), e.what());
      ++failed;
      continue;
    }
    // DrawFrame passes over a picture it cannot load, so a missing one has to be caught here or
    // the video would be made without it. The loop does not stop at the first, so one run names
    // them all.
    bool complete = true;
    for (const Layer& l : sb.layers)
      if (!l.sprite.empty() && !fs::exists(fs::path(art) / l.sprite)) {
        std::fprintf(stderr, "render_storyboards: %s: missing picture %s\n", key.c_str(), l.sprite.c_str());
        complete = false;
      }
    if (!complete) {
      ++failed;
      continue;
    }
    // A frame shape given on the command line is part of what makes the video.
    if (reshaped) resolved["frame"] = {w, h, fps};
    std::string hash = ContentHash(resolved, sb, art);
    fs::path file = fs::path(out) / (key + ".mp4");
    fs::path stamp = fs::path(out) / (key + ".mp4.hash");
    auto old = engine::ReadFile(stamp.string());
    // The stamp alone is not enough: if the video was deleted, it is rendered again.
    if (old && *old == hash && fs::exists(file)) {
      ++kept;
      continue;
    }
    // Rendering is the slow part of a first build: say where it is.
    std::printf("videos %d/%d: rendering %s\n", seen, total, key.c_str());
    std::fflush(stdout);
    if (!Render(sb, w, h, fps, file, *renderer)) {
      std::fprintf(stderr, "render_storyboards: %s: encoding failed\n", key.c_str());
      ++failed;
      continue;
    }
    // Written after the video is in place. If a run is cut off in between, the stamp does not
    // match and the video is rendered again.
    engine::WriteFileAtomic(stamp.string(), hash);
    ++made;
  }
  if (made == 0 && failed == 0)
    std::printf("videos: nothing to do, %d up to date\n", kept);
  else
    std::printf("videos: %d rendered, %d unchanged, %d failed\n", made, kept, failed);
  return failed ? 1 : 0;
}

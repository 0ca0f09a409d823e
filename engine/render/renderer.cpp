/*
 * Draws frames by turning draw lists into SDL calls, or into direct pixel writes when the output
 * is a software surface. DrawFrame clears the screen, lets the registered layers and the world
 * graphics fill one list, and hands it to Execute. Execute walks the commands: clips become SDL
 * clip rectangles, triangles go to the direct filler or to SDL_RenderGeometry, and a masked group
 * is drawn into a scratch target, weighted on the CPU and blended back. State holds the bound
 * target and the buffers these steps share. List coordinates count y upwards and SDL's downwards,
 * so y is flipped on the way.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/graphic.h"
#include "engine/render/render_internal.h"
#include "engine/render/soft_fill.h"

namespace engine {

namespace {

// In order of construction: the constructor appends and the destructor erases, so the newest
// renderer is at the back.
std::vector<Renderer*>& LiveRenderers() {
  static auto* v = new std::vector<Renderer*>;  // outlives every static texture
  return *v;
}
// Made by Device() when no other renderer is alive. It sits in the live list too, so Current() has
// to skip it.
Renderer* g_fallback = nullptr;
// Starts at 1 because FindRenderer takes 0 as "none". Serials are not reused, so an old one cannot
// match a newer renderer.
uint64_t g_nextSerial = 1;

// In registration order and not owned; sorting happens on a copy in RegisteredRenderLayers.
std::vector<RenderLayer*>& Layers() {
  static auto* v = new std::vector<RenderLayer*>;
  return *v;
}

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5, stored as 128, and 1.7 gives 255.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A growing in-memory file for encoding PNGs before an atomic write.
struct MemoryFile {
  std::string bytes;
  size_t pos = 0;
};

// Gives SDL_image a stream that ends in memory. `file` must outlive the stream and stays the
// caller's: closing frees the SDL_RWops alone.
SDL_RWops* OpenMemoryWriter(MemoryFile* file) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = file;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return Sint64(static_cast<MemoryFile*>(ctx->hidden.unknown.data1)->bytes.size());
  };
  rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
    auto* f = static_cast<MemoryFile*>(ctx->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(f->pos) : Sint64(f->bytes.size());
    Sint64 p = base + offset;
    // A seek before the start fails and leaves the position as it was; one past the end is
    // allowed.
    if (p < 0) return -1;
    f->pos = size_t(p);
    return p;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
    auto* f = static_cast<MemoryFile*>(ctx->hidden.unknown.data1);
    size_t n = size * num;
    // Grows only when needed, so writing after a seek back overwrites in place. With 10 bytes, pos
    // 8 and n 4 the string becomes 12 long; a gap left by a seek past the end is filled with zero
    // bytes.
    if (f->pos + n > f->bytes.size()) f->bytes.resize(f->pos + n);
    std::copy_n(static_cast<const char*>(data), n, f->bytes.data() + f->pos);
    f->pos += n;
    // SDL2 expects the number of objects written here, not of bytes.
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  return rw;
}

}  // namespace

namespace render_detail {

// Searches the live list, fallback included, so a serial kept after its renderer is gone gives
// null instead of a dangling pointer.
Renderer* FindRenderer(uint64_t serial) {
  if (serial == 0) return nullptr;
  for (Renderer* r : LiveRenderers())
    if (r->serial() == serial) return r;
  return nullptr;
}

SDL_BlendMode ToSdl(BlendMode b) {
  switch (b) {
    case BlendMode::Alpha:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::Additive:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MUL;
    case BlendMode::Replace:
      return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

// Converts to RGBA byte order first, which lets the copy assume 4 bytes a pixel. When the
// conversion fails, `out` is left as it was.
bool SurfaceToPixels(SDL_Surface* surface, PixelBuffer& out) {
  if (!surface) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  out = PixelBuffer(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  // Row by row, because the surface's pitch may be wider than width * 4 bytes.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(rgba->w) * 4,
                reinterpret_cast<uint8_t*>(out.row(y)));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace render_detail

using render_detail::ToSdl;

// --- Layers --------------------------------------------------------------------

RenderLayer::~RenderLayer() {
  // Erasing a pointer that is not in the list does nothing, so a layer that has already
  // unregistered may be destroyed as usual.
  auto& v = Layers();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// A second registration is ignored: the layer is drawn once a frame and keeps its place among
// layers of equal order.
void RegisterRenderLayer(RenderLayer* layer) {
  if (!layer) return;
  auto& v = Layers();
  if (std::find(v.begin(), v.end(), layer) == v.end()) v.push_back(layer);
}

void UnregisterRenderLayer(RenderLayer* layer) {
  auto& v = Layers();
  v.erase(std::remove(v.begin(), v.end(), layer), v.end());
}

// Returns a copy, so a layer may register or unregister during a frame without upsetting
// DrawFrame's loop; the change shows in the next frame. A layer must not be destroyed while such a
// copy is still being walked.
std::vector<RenderLayer*> RegisteredRenderLayers() {
  std::vector<RenderLayer*> out = Layers();
  std::stable_sort(out.begin(), out.end(),
                   [](RenderLayer* a, RenderLayer* b) { return a->renderOrder() < b->renderOrder(); });
  return out;
}

// A scale and an offset; the camera's rotation has no part in it. With orthographicSize 5 and an
// 800x600 target the view is 10 units high and 13.33 wide, so both scales are 60. A camera at
// (0,0) puts the world's origin at pixel (400,300), and the point (1,2) at (460,420). A camera
// without an object looks at the origin.
glm::mat4 WorldToPixels(const Camera& camera, int width, int height) {
  glm::vec3 center = camera.object() ? camera.object()->rect().position() : glm::vec3(0);
  float viewH = camera.orthographicSize * 2.f;
  float viewW = height > 0 ? viewH * float(width) / float(height) : viewH;
  glm::mat4 m(1.f);
  // A view without extent falls back to one pixel per unit instead of dividing by zero.
  float sx = viewW > 0 ? float(width) / viewW : 1.f, sy = viewH > 0 ? float(height) / viewH : 1.f;
  m[0][0] = sx;
  m[1][1] = sy;
  m[3][0] = float(width) * 0.5f - center.x * sx;
  m[3][1] = float(height) * 0.5f - center.y * sy;
  return m;
}

// --- Renderer --------------------------------------------------------------------

struct Renderer::State {
  // Cleared and refilled by DrawFrame.
  DrawList frameList;
  // Not owned and free of duplicates; a texture has to leave through Detach before it dies.
  std::vector<Texture*> attached;
  // Rewritten by DrawTriangles for the command in hand; kept here to reuse the memory.
  std::vector<SDL_Vertex> sdlVertices;
  std::vector<int> sdlIndices;
  // Null means the screen. Kept in step with SDL's own target by BindTarget, Detach and Resize.
  RenderTarget* bound = nullptr;
  // One scratch target and one result texture per nesting depth of alpha masks.
  std::vector<std::shared_ptr<RenderTarget>> maskTargets;
  std::vector<std::shared_ptr<Texture>> maskResults;
  // How many ComposeMask calls are running, which is also the index of the next free scratch slot.
  int maskDepth = 0;
  render_detail::FillScratch fill;
};

// Where the commands being executed land: the bound target's height and the
// pixel of the list's space at the target's origin (non-zero inside masks).
struct ExecContext {
  glm::vec2 origin{0};
  // For the screen this is the game's size, not the output's. The height is what y is flipped
  // against.
  int width = 0, height = 0;
};

// A friend of Renderer, so these steps reach its private state without being declared in the
// header. Execute and ComposeMask call each other, one level deeper per nested mask, and pass on
// the command index by reference.
struct RendererAccess {
  static void Execute(Renderer& r, const DrawList& list, size_t& i, bool untilPopMask, const ExecContext& ctx,
                      const glm::vec4* outerClip);
  static void DrawTriangles(Renderer& r, const DrawList& list, const DrawCommand& c, const ExecContext& ctx);
  static void ComposeMask(Renderer& r, const DrawList& list, size_t& i, const ExecContext& ctx, const glm::vec4* clip);
  // False when the clip leaves nothing to draw.
  static bool ApplyClip(Renderer& r, const glm::vec4* clip, const ExecContext& ctx);
  static void DrawWorld(Renderer& r, DrawList& list, const RenderView& view);
};

// Puts the object in the live list before renderer_ is set, so the factories construct it only
// after SDL's renderer exists and fill in the pointer straight away.
Renderer::Renderer() : serial_(g_nextSerial++), state_(std::make_unique<State>()) { LiveRenderers().push_back(this); }

Renderer::~Renderer() {
  state_->maskTargets.clear();
  state_->maskResults.clear();
  // Textures keep their pictures (render targets read theirs back) and
  // forget the GPU sides, which SDL_DestroyRenderer frees.
  std::vector<Texture*> attached = state_->attached;
  // Must run before SDL_DestroyRenderer, because keeping a picture can mean reading it back. The
  // loop walks a copy, so a Detach during it cannot invalidate the iteration.
  for (Texture* t : attached) t->DetachGpu();
  auto& live = LiveRenderers();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Lets Device() make a new fallback later instead of returning a dead pointer.
  if (g_fallback == this) g_fallback = nullptr;
  // The renderer goes before the surface, since a software renderer draws into that surface's
  // memory.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync) {
  if (!window) {
    Log::Error("Renderer: no window");
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  // Vsync is left out of the software attempt. Both attempts ask for target textures, which render
  // targets and masks draw into.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    Log::Error(std::string("Renderer: cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Renderer> out(new Renderer());
  out->renderer_ = r;
  // The window stays the caller's; the destructor does not destroy it.
  out->window_ = window;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return out;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Renderer: bad off-screen size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, render_detail::kTargetFormat);
  if (!s) {
    Log::Error(std::string("Renderer: cannot create the off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    Log::Error(std::string("Renderer: cannot create the software renderer: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  std::unique_ptr<Renderer> out(new Renderer());
  out->renderer_ = r;
  // A non-null surface_ is what makes this renderer off-screen: it allows Resize and direct
  // filling and turns Present into a no-op.
  out->surface_ = s;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return out;
}

// Searches from the back for the newest, passing over the fallback.
Renderer* Renderer::Current() {
  auto& live = LiveRenderers();
  for (auto it = live.rbegin(); it != live.rend(); ++it)
    if (*it != g_fallback) return *it;
  return nullptr;
}

// Current() is asked first, so an ordinary renderer takes over from the fallback as soon as one
// exists. If the fallback cannot be made, the pointer stays null and the next call tries again.
Renderer* Renderer::Device() {
  if (Renderer* r = Current()) return r;
  if (!g_fallback) g_fallback = CreateOffscreen(16, 16).release();  // kept for the run
  return g_fallback;
}

void Renderer::SetLogicalSize(int width, int height) {
  logicalWidth_ = std::max(0, width);
  logicalHeight_ = std::max(0, height);
  // Either both sides are set or neither is: 320x0 turns the logical size off. Other methods rely
  // on this and test the width alone.
  if (logicalWidth_ == 0 || logicalHeight_ == 0) logicalWidth_ = logicalHeight_ = 0;
}

glm::ivec2 Renderer::outputSize() const {
  if (surface_) return {surface_->w, surface_->h};
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {w, h};
}

GameView Renderer::gameView() const {
  const glm::ivec2 out = outputSize();
  if (logicalWidth_ <= 0) return {0, 0, out.x, out.y};
  return FitGameView(out, {logicalWidth_, logicalHeight_});
}

// SDL's own logical size would do the same drawing, but it also rewrites the
// coordinates of mouse and finger events, and the program maps those itself.
// The viewport is set in output pixels (at scale 1), then the scale makes
// the game's pixels fill it.
void Renderer::ApplyGameView() {
  if (logicalWidth_ <= 0) return;
  const GameView v = gameView();
  // An output without area would give a scale of 0, so the view is left as it is.
  if (v.w <= 0 || v.h <= 0) return;
  SDL_RenderSetScale(renderer_, 1.f, 1.f);
  const SDL_Rect rect{v.x, v.y, v.w, v.h};
  SDL_RenderSetViewport(renderer_, &rect);
  // A 320x180 game in a 1280x720 view gets a scale of 4 both ways.
  SDL_RenderSetScale(renderer_, float(v.w) / float(logicalWidth_), float(v.h) / float(logicalHeight_));
}

int Renderer::width() const { return logicalWidth_ > 0 ? logicalWidth_ : outputSize().x; }

int Renderer::height() const { return logicalHeight_ > 0 ? logicalHeight_ : outputSize().y; }

bool Renderer::Resize(int width, int height) {
  if (!surface_) {
    Log::Warning("Renderer::Resize: only off-screen renderers resize; a window follows its own size");
    return false;
  }
  if (width <= 0 || height <= 0) return false;
  // The same size keeps the surface and its contents.
  if (width == surface_->w && height == surface_->h) return true;
  // The new surface and renderer are made before the old ones are touched, so a failure leaves
  // this renderer working as before.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, render_detail::kTargetFormat);
  if (!s) return false;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    SDL_FreeSurface(s);
    return false;
  }
  // The software renderer belongs to its surface: move every texture off the old one.
  state_->maskTargets.clear();
  state_->maskResults.clear();
  std::vector<Texture*> attached = state_->attached;
  // Done while the old SDL renderer still exists, as in the destructor.
  for (Texture* t : attached) t->DetachGpu();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
  renderer_ = r;
  surface_ = s;
  // The new SDL renderer starts out drawing to its surface, and the old one's draw state does not
  // carry over.
  state_->bound = nullptr;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return true;
}

// DrawTriangles asks twice: first without SDL's texture, to rule out commands before preparing
// anything, then with it to check the pixel format.
bool Renderer::DirectFillApplies(const Texture* texture, SDL_Texture* prepared) const {
  // Only an off-screen renderer has a surface to write to, and that surface is the screen, so
  // drawing into a bound target is left to SDL.
  if (!surface_ || !directFill_ || state_->bound) return false;
  // A logical size other than the surface's scales or moves SDL's drawing.
  if (logicalWidth_ > 0 && (logicalWidth_ != surface_->w || logicalHeight_ != surface_->h)) return false;
  // Canvas hands out the pixels as 32-bit words without locking, which fits this format alone.
  if (SDL_MUSTLOCK(surface_) || surface_->format->format != render_detail::kTargetFormat) return false;
  if (!texture) return true;
  if (texture->isRenderTarget()) return false;
  // Our filler reads RGBA texels; pictures already in the screen's own order
  // (video frames) are plain copies SDL does as fast.
  Uint32 format = 0;
  return !prepared ||
         (SDL_QueryTexture(prepared, &format, nullptr, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_RGBA32);
}

// A snapshot of the surface and the current clip, so it has to be taken after ApplyClip. Needs
// surface_; DirectFillApplies checks that, and also rules out a scaled view, so the clip is in
// surface pixels.
render_detail::ArgbCanvas Renderer::Canvas() const {
  render_detail::ArgbCanvas c;
  c.pixels = static_cast<uint32_t*>(surface_->pixels);
  // Counted in pixels, not bytes: a pitch of 400 gives 100.
  c.stride = surface_->pitch / 4;
  c.width = surface_->w;
  c.height = surface_->h;
  c.clip = {0, 0, c.width, c.height};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_IntersectRect(&clip, &c.clip, &c.clip);
    c.clipped = true;
  }
  return c;
}

void Renderer::Attach(Texture* t) {
  if (std::find(state_->attached.begin(), state_->attached.end(), t) == state_->attached.end())
    state_->attached.push_back(t);
}

void Renderer::Detach(Texture* t) {
  auto& v = state_->attached;
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
  // A bound target that goes away sends drawing back to the screen, so neither SDL nor `bound`
  // keeps pointing at it.
  if (state_->bound == t) {
    SDL_SetRenderTarget(renderer_, nullptr);
    state_->bound = nullptr;
  }
}

bool Renderer::BindTarget(RenderTarget* target) {
  SDL_Texture* t = nullptr;
  if (target) {
    t = target->Prepare(*this);
    if (!t) return false;
  }
  // Compares with SDL's own target rather than with `bound`, and skips the switch when nothing
  // changes. On failure `bound` keeps its old value.
  if (SDL_GetRenderTarget(renderer_) != t && SDL_SetRenderTarget(renderer_, t) != 0) {
    Log::Error(std::string("Renderer: cannot draw into the target: ") + SDL_GetError());
    return false;
  }
  state_->bound = target;
  return true;
}

// Returns to the target that was bound before, so it can be called in the middle of other drawing.
// The clip is left switched off.
void Renderer::Clear(glm::vec4 color, RenderTarget* target) {
  if (!target) stats_ = {};  // a new picture on the screen: count afresh
  RenderTarget* previous = state_->bound;
  if (!BindTarget(target)) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
  BindTarget(previous);
}

void Renderer::Execute(const DrawList& list, RenderTarget* target) {
  RenderTarget* previous = state_->bound;
  if (!BindTarget(target)) return;
  // The origin stays at 0: at the top level, list coordinates are the target's own pixels.
  ExecContext ctx;
  ctx.width = target ? target->width() : width();
  ctx.height = target ? target->height() : height();
  size_t i = 0;
  RendererAccess::Execute(*this, list, i, false, ctx, nullptr);
  // A clip the list never popped must not reach later drawing.
  SDL_RenderSetClipRect(renderer_, nullptr);
  BindTarget(previous);
}

// Runs commands from `i` to the end of the list or, inside a mask, to the PopMask that closes it,
// leaving `i` on that command. `outerClip` is in the list's space and null when there is none.
void RendererAccess::Execute(Renderer& r, const DrawList& list, size_t& i, bool untilPopMask, const ExecContext& ctx,
                             const glm::vec4* outerClip) {
  const auto& cmds = list.commands();
  // The top rectangle alone is in force; it is not intersected here with those beneath it.
  std::vector<glm::vec4> clips;
  if (outerClip) clips.push_back(*outerClip);
  // Protects the outer clip from surplus pops: with one given, base is 1 and the stack never gets
  // shorter.
  size_t base = clips.size();
  // When the clip is empty, ApplyClip leaves SDL's old rectangle in place, so triangles have to be
  // skipped until the clip changes.
  bool visible = ApplyClip(r, outerClip, ctx);
  for (; i < cmds.size(); ++i) {
    const DrawCommand& c = cmds[i];
    switch (c.kind) {
      case DrawCommand::Kind::Triangles:
        if (visible) DrawTriangles(r, list, c, ctx);
        break;
      case DrawCommand::Kind::PushClip:
        clips.push_back(c.clip);
        visible = ApplyClip(r, &clips.back(), ctx);
        break;
      case DrawCommand::Kind::PopClip:
        if (clips.size() > base) clips.pop_back();
        visible = ApplyClip(r, clips.empty() ? nullptr : &clips.back(), ctx);
        break;
      case DrawCommand::Kind::PushMask:
        // Called even when nothing is visible, because it also moves `i` to the matching PopMask.
        ComposeMask(r, list, i, ctx, clips.empty() ? nullptr : &clips.back());
        // Composing a mask changes SDL's clip, so the current one is applied again.
        visible = ApplyClip(r, clips.empty() ? nullptr : &clips.back(), ctx);
        break;
      case DrawCommand::Kind::PopMask:
        // A PopMask without an open mask is ignored.
        if (untilPopMask) return;
        break;
    }
  }
}

// x and y of `clip` are its low corner, z and w its high one. It is shifted by the origin,
// rounded, cut to the target and flipped: in a 200x100 target, (10,20)-(60,50) becomes the SDL
// rectangle at x 10, y 50, 50 wide and 30 high.
bool RendererAccess::ApplyClip(Renderer& r, const glm::vec4* clip, const ExecContext& ctx) {
  if (!clip) {
    SDL_RenderSetClipRect(r.renderer_, nullptr);
    return true;
  }
  int x0 = int(std::lround(clip->x - ctx.origin.x)), x1 = int(std::lround(clip->z - ctx.origin.x));
  int y0 = int(std::lround(clip->y - ctx.origin.y)), y1 = int(std::lround(clip->w - ctx.origin.y));
  x0 = std::max(x0, 0), y0 = std::max(y0, 0);
  x1 = std::min(x1, ctx.width), y1 = std::min(y1, ctx.height);
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect sr = render_detail::ToSdlRect({x0, y0, x1 - x0, y1 - y0}, ctx.height);
  SDL_RenderSetClipRect(r.renderer_, &sr);
  return true;
}

// Converts the command's vertices to SDL's form, then draws its triangles in order, each through
// the direct filler or through SDL. A failure drops the rest of the command and leaves it out of
// the draw call count.
void RendererAccess::DrawTriangles(Renderer& r, const DrawList& list, const DrawCommand& c, const ExecContext& ctx) {
  if (c.indexCount == 0) return;
  if (c.texture && c.texture.get() == r.state_->bound) {
    Log::Warning("Renderer: a render target cannot be drawn into itself");
    return;
  }
  auto& sv = r.state_->sdlVertices;
  auto& si = r.state_->sdlIndices;
  sv.resize(c.vertexCount);
  si.resize(c.indexCount);
  const Vertex* src = list.vertices().data() + c.firstVertex;
  const float h = float(ctx.height);
  for (uint32_t k = 0; k < c.vertexCount; ++k) {
    const Vertex& v = src[k];
    SDL_Vertex& d = sv[k];
    // Flips y: at height 100, y 30 becomes 70. The v coordinate is flipped the same way.
    d.position = {v.position.x - ctx.origin.x, h - (v.position.y - ctx.origin.y)};
    d.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    d.tex_coord = {v.uv.x, 1.f - v.uv.y};
  }
  const uint32_t* idx = list.indices().data() + c.firstIndex;
  // List indices count from the list's first vertex and SDL's from the command's: with firstVertex
  // 40, index 42 becomes 2. A command must therefore refer to its own vertices alone.
  for (uint32_t k = 0; k < c.indexCount; ++k) si[k] = int(idx[k] - c.firstVertex);

  // SDL's side of the texture, made on the first triangle SDL draws.
  SDL_Texture* tex = nullptr;
  bool prepared = false;
  // Prepares the texture at most once per command, however many runs it is called for. An empty
  // run succeeds without preparing anything.
  auto sdlDraw = [&](const int* indices, int count) {
    if (count <= 0) return true;
    if (!prepared) {
      prepared = true;
      if (c.texture) {
        tex = c.texture->Prepare(r);
        if (tex) SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
      } else {
        // Geometry without a texture takes its blending from the renderer's draw mode; textured
        // geometry takes it from the texture.
        SDL_SetRenderDrawBlendMode(r.renderer_, ToSdl(c.blend));
      }
    }
    if (c.texture && !tex) return false;
    if (SDL_RenderGeometry(r.renderer_, tex, sv.data(), int(sv.size()), indices, count) != 0) {
      Log::Error(std::string("Renderer: geometry failed: ") + SDL_GetError());
      return false;
    }
    return true;
  };

  bool ok = true;
  render_detail::RgbaSource source;
  bool direct = r.DirectFillApplies(c.texture.get(), nullptr);
  if (direct && c.texture) {
    // Keeps sdlDraw from preparing the texture again when some triangles still go through SDL.
    prepared = true;
    tex = c.texture->Prepare(r);
    if (tex) SDL_SetTextureBlendMode(tex, ToSdl(c.blend));
    // The texels SDL holds (pending edits uploaded by Prepare).
    void* locked = nullptr;
    int pitch = 0;
    // If the texture cannot be prepared, has another format or cannot be locked, the whole command
    // goes through SDL below and `source` is not used.
    direct = tex && r.DirectFillApplies(c.texture.get(), tex) && SDL_LockTexture(tex, nullptr, &locked, &pitch) == 0;
    source = {static_cast<const uint8_t*>(locked), pitch, c.texture->width(), c.texture->height(),
              c.texture->filter == TextureFilter::Linear};
    if (direct) SDL_UnlockTexture(tex);  // SDL's software textures are plain memory: reading stays valid
  }
  if (direct) {
    // Upright quads and single triangles straight into the screen's pixels;
    // the rest in runs through SDL, in order.
    render_detail::ArgbCanvas canvas = r.Canvas();
    const render_detail::RgbaSource* picture = c.texture ? &source : nullptr;
    // Whole triangles only: 8 indices give 6.
    const int n = int(c.indexCount) / 3 * 3;
    int pending = 0;     // first index not drawn yet
    bool queued = true;  // SDL may hold drawing not flushed yet
    // Gives SDL the triangles before `upTo` and flushes them before we write pixels ourselves. SDL
    // batches its drawing, so without the flush older triangles would land on top of newer ones.
    // `queued` starts true because earlier commands may still be in the batch.
    auto drawPending = [&](int upTo) {
      if (pending < upTo) {
        ok = sdlDraw(si.data() + pending, upTo - pending);
        queued = true;
      }
      pending = upTo;
      if (queued) SDL_RenderFlush(r.renderer_);
      queued = false;
    };
    auto corners = [&](int k, const SDL_Vertex* out[3]) {
      for (int j = 0; j < 3; ++j) out[j] = &sv[size_t(si[k + j])];
    };
    // SDL pairs a triangle with the next into a rectangle copy; one that may
    // pair with a neighbour stays SDL's.
    auto pairs = [&](int k) {
      // Indices k to k+5 hold the two triangles compared; a pair reaching past either end does not
      // count.
      if (k < 0 || k + 6 > n) return false;
      const SDL_Vertex *a[3], *b[3];
      corners(k, a), corners(k + 3, b);
      return render_detail::MayFormRectangle(a, b);
    };
    for (int k = 0; k + 3 <= n && ok;) {
      if (k + 6 <= n) {
        const int b = si[k];
        // The two triangles of a quad on four consecutive vertices, such as 4,5,6 and 4,6,7. The
        // last test keeps b + 3 inside the vertex buffer.
        const bool quad = si[k + 1] == b + 1 && si[k + 2] == b + 2 && si[k + 3] == b && si[k + 4] == b + 2 &&
                          si[k + 5] == b + 3 && b + 3 < int(sv.size());
        if (quad && pairs(k)) {
          drawPending(k);
          // When the filler declines, `pending` stays at k and the quad joins SDL's next run, so
          // the order holds.
          if (render_detail::DrawUprightQuad(canvas, r.state_->fill, picture, c.blend, sv.data() + b)) {
            pending = k + 6;
            r.stats_.directQuads++;
          }
          k += 6;
          continue;
        }
      }
      // Drawn directly only if it can pair with neither the triangle before nor the one after.
      if (!pairs(k - 3) && !pairs(k)) {
        const SDL_Vertex* v[3];
        corners(k, v);
        drawPending(k);
        if (render_detail::DrawTriangle(canvas, r.state_->fill, picture, c.blend, v)) {
          pending = k + 3;
          r.stats_.directTriangles++;
        }
      }
      k += 3;
    }
    // What the filler left at the end, including indices beyond the last whole triangle.
    if (ok) ok = sdlDraw(si.data() + pending, int(c.indexCount) - pending);
  } else {
    ok = sdlDraw(si.data(), int(si.size()));
  }
  if (!ok) return;
  // One per command, even if it was split into several SDL runs and direct fills.
  r.stats_.drawCalls++;
  r.stats_.triangles += int(c.indexCount / 3);
}

namespace {

// Opacity of `mask` at uv (bilinear, edges clamped), 0..1.
float SampleAlpha(const PixelBuffer& mask, glm::vec2 uv) {
  // Texel centres lie at half positions, hence the 0.5: at width 4, uv.x 0.5 gives 1.5, halfway
  // between texels 1 and 2. At uv 0 the left neighbour is -1 and is clamped to 0. The mask must
  // not be empty.
  float fx = uv.x * float(mask.width()) - 0.5f, fy = uv.y * float(mask.height()) - 0.5f;
  int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  float tx = fx - float(x0), ty = fy - float(y0);
  auto a = [&](int x, int y) {
    x = std::clamp(x, 0, mask.width() - 1);
    y = std::clamp(y, 0, mask.height() - 1);
    return float(mask.at(x, y).a);
  };
  // at() counts rows from the bottom, so y0 + 1 is the upper row.
  float top = a(x0, y0 + 1) * (1 - tx) + a(x0 + 1, y0 + 1) * tx;
  float bottom = a(x0, y0) * (1 - tx) + a(x0 + 1, y0) * tx;
  return (bottom * (1 - ty) + top * ty) / 255.f;
}

}  // namespace

// Draws the masked commands into a scratch target the size of the visible part, reads it back,
// multiplies its opacity by the mask and blends the result onto the outer target. On every path
// `i` ends at the matching PopMask, or at the list's end if there is none, so the caller's loop
// goes on after the group.
void RendererAccess::ComposeMask(Renderer& r, const DrawList& list, size_t& i, const ExecContext& ctx,
                                 const glm::vec4* clip) {
  const auto& cmds = list.commands();
  const DrawCommand& m = cmds[i];
  // The masked commands run up to the matching PopMask.
  size_t end = i + 1;
  // Counts nested masks: in push, push, pop, pop the outer mask ends at the second pop.
  for (int depth = 1; end < cmds.size(); ++end) {
    if (cmds[end].kind == DrawCommand::Kind::PushMask) depth++;
    if (cmds[end].kind == DrawCommand::Kind::PopMask && --depth == 0) break;
  }
  // The mask quad's bounding box, within the clip and the target.
  glm::vec2 lo = m.maskCorners[0], hi = m.maskCorners[0];
  for (auto& p : m.maskCorners) lo = glm::min(lo, p), hi = glm::max(hi, p);
  if (clip) lo = glm::max(lo, glm::vec2(clip->x, clip->y)), hi = glm::min(hi, glm::vec2(clip->z, clip->w));
  lo = glm::max(lo, ctx.origin);
  hi = glm::min(hi, ctx.origin + glm::vec2(ctx.width, ctx.height));
  // Rounds outwards so partly covered pixels stay in: 10.3 to 20.2 becomes 10 to 21, 11 pixels
  // wide.
  int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
  int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) {
    i = end;
    return;
  }

  // The mask picture, read before any target switch.
  PixelBuffer maskPixels;
  if (m.texture) {
    // Without a texture, or with one that cannot be read, maskPixels stays empty and the quad's
    // shape alone cuts the content.
    if (m.texture->isRenderTarget() || m.texture->readable()) maskPixels = m.texture->ReadPixels();
    if (maskPixels.empty()) {
      static bool warned = false;
      if (!warned) Log::Warning("Renderer: alpha mask '" + m.texture->name() + "' is not readable; its quad clips");
      warned = true;
    }
  }

  Renderer::State& s = *r.state_;
  // Claims a slot for this nesting level. A mask inside this one takes depth + 1 and so cannot
  // overwrite this scratch. Both ways out below this point give the slot back.
  int depth = s.maskDepth++;
  if (int(s.maskTargets.size()) <= depth) s.maskTargets.resize(depth + 1), s.maskResults.resize(depth + 1);
  // A nested mask may grow the vector during Execute below and leave this reference stale, so it
  // must not be used after that call.
  auto& scratch = s.maskTargets[depth];
  if (!scratch || scratch->width() != w || scratch->height() != h) scratch = RenderTarget::Create(w, h);
  RenderTarget* outer = s.bound;
  if (!scratch || !r.BindTarget(scratch.get())) {
    s.maskDepth--;
    i = end;
    return;
  }
  SDL_RenderSetClipRect(r.renderer_, nullptr);
  // Clears to transparent black, so the alpha found afterwards is what the content itself drew.
  SDL_SetRenderDrawBlendMode(r.renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r.renderer_, 0, 0, 0, 0);
  SDL_RenderClear(r.renderer_);

  ExecContext inner;
  // List point (x0, y0) becomes the scratch's bottom left pixel.
  inner.origin = {float(x0), float(y0)};
  inner.width = w;
  inner.height = h;
  size_t k = i + 1;
  // `clip` is still in the list's space; the inner context shifts it. `k` is a copy, because `i`
  // is set from `end` at the finish.
  Execute(r, list, k, true, inner, clip);

  PixelBuffer content(w, h);
  SDL_RenderSetClipRect(r.renderer_, nullptr);
  // Reads the bound target, which is this scratch again even after nested masks, since each of
  // them rebinds its outer target.
  SDL_RenderReadPixels(r.renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, content.data(), content.pitchBytes());

  // Blending onto transparent black left premultiplied colour; undo that and
  // scale opacity by the mask's coverage.
  const glm::vec2 bl = m.maskCorners[0], u = m.maskCorners[3] - bl, v = m.maskCorners[1] - bl;
  const float det = u.x * v.y - u.y * v.x;
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      Rgba8& c = content.at(px, py);
      if (c.a == 0) continue;
      float cover = 0;
      // A quad without area covers nothing, and the content disappears.
      if (std::abs(det) > 1e-6f) {
        glm::vec2 q = glm::vec2(x0 + px + 0.5f, y0 + py + 0.5f) - bl;
        // Solves q = a * u + b * v, which gives the pixel centre's place in the quad. With edges
        // (100,0) and (0,50) and q (50.5,25.5), det is 5000, a is 0.505 and b is 0.51. Outside
        // 0..1 the cover stays 0.
        float a = (q.x * v.y - q.y * v.x) / det, b = (u.x * q.y - u.y * q.x) / det;
        if (a >= 0 && a <= 1 && b >= 0 && b <= 1)
          cover = maskPixels.empty()
                      ? 1.f
                      : SampleAlpha(maskPixels, m.maskUvMin + glm::vec2(a, b) * (m.maskUvMax - m.maskUvMin));
      }
      float alpha = float(c.a);
      // Red 100 at alpha 128 goes back to 199. The limit of 255 catches channels brighter than
      // their alpha, which additive drawing can leave.
      auto un = [&](uint8_t ch) { return uint8_t(std::min(255.f, std::round(float(ch) * 255.f / alpha))); };
      c = {un(c.r), un(c.g), un(c.b), uint8_t(std::lround(alpha * cover))};
    }

  auto& result = s.maskResults[depth];
  if (!result || result->width() != w || result->height() != h) result = Texture::Create(w, h, true);
  result->SetPixels(content);
  // Back to the outer target before the result is drawn. Its clip was switched off for the
  // read-back and is applied again.
  r.BindTarget(outer);
  ApplyClip(r, clip, ctx);
  if (SDL_Texture* t = result->Prepare(r)) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The outer target may itself be a mask's scratch, so its origin is taken off.
    SDL_Rect dst = render_detail::ToSdlRect({int(x0 - ctx.origin.x), int(y0 - ctx.origin.y), w, h}, ctx.height);
    SDL_RenderCopy(r.renderer_, t, nullptr, &dst);
    r.stats_.drawCalls++;
  }
  r.stats_.maskPasses++;
  s.maskDepth--;
  i = end;
}

// Adds the visible world graphics to the list; without a runtime or a camera it adds nothing.
void RendererAccess::DrawWorld(Renderer& r, DrawList& list, const RenderView& view) {
  Runtime* rt = Runtime::Current();
  if (!rt || !view.camera) return;
  std::vector<Graphic*> graphics;
  for (Graphic* g : rt->FindAll<Graphic>(false))
    if (g->worldSpace() && g->IsVisible()) graphics.push_back(g);
  // Lower sortingOrder first, then larger z, so at equal order z 5 is drawn before z 2. Full ties
  // keep the order in which FindAll returned them.
  std::stable_sort(graphics.begin(), graphics.end(), [](Graphic* a, Graphic* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->rect().position().z > b->rect().position().z;  // further away first
  });
  for (Graphic* g : graphics) {
    // Set again for each graphic, so a matrix one of them leaves behind does not reach the next.
    list.SetMatrix(view.worldToPixels);
    g->Draw(list);
  }
}

void Renderer::DrawFrame() {
  ++framesDrawn_;
  int w = width(), h = height();
  // Set before the camera and the layers are asked, so they work with this frame's size.
  if (Runtime* rt = Runtime::Current()) rt->SetScreenSize(w, h);
  RenderView view;
  view.width = w;
  view.height = h;
  view.camera = Camera::Main();
  if (view.camera) view.worldToPixels = WorldToPixels(*view.camera, w, h);
  const glm::vec4 background = view.camera ? view.camera->background : fallbackBackground;
  // The bars around the game, if any, take the scene's background too.
  BindTarget(nullptr);
  // The clear needs the whole output; the game's view is applied after it, for the drawing alone.
  ResetView();
  Clear(background);
  ApplyGameView();

  DrawList& list = state_->frameList;
  list.Clear();
  std::vector<RenderLayer*> layers = RegisteredRenderLayers();
  // Starts out true when the world layer is off, so neither call below draws it.
  bool worldDone = !worldLayerEnabled_;
  auto drawWorld = [&] {
    list.SetMatrix(glm::mat4(1.f));
    RendererAccess::DrawWorld(*this, list, view);
    worldDone = true;
  };
  for (RenderLayer* layer : layers) {
    // The world goes in before the first layer above 0: with orders -5, 0 and 10, it lands between
    // 0 and 10.
    if (!worldDone && layer->renderOrder() > 0) drawWorld();
    list.SetMatrix(glm::mat4(1.f));
    layer->Draw(list, view);
  }
  // No layer was above 0, so the world comes last.
  if (!worldDone) drawWorld();
  list.SetMatrix(glm::mat4(1.f));
  // Up to here the layers have only filled the list; their drawing reaches SDL now.
  Execute(list, nullptr);
}

void Renderer::Present() {
  if (surface_) return;
  SDL_RenderPresent(renderer_);
  // SDL maps the coordinates of finger events against the renderer's
  // viewport as they arrive; between frames it covers the whole window, so
  // they arrive in window terms like the mouse's (the next frame sets it again).
  ResetView();
}

void Renderer::ResetView() {
  if (logicalWidth_ <= 0) return;
  SDL_RenderSetScale(renderer_, 1.f, 1.f);
  SDL_RenderSetViewport(renderer_, nullptr);
}

// Const for callers, though it switches SDL's target and view for the read. SDL reads the current
// viewport when given no rectangle, so the view is set to the game's area first. A failed read is
// logged and the buffer is still returned at its full size.
PixelBuffer Renderer::ReadPixels() const {
  auto* self = const_cast<Renderer*>(this);
  RenderTarget* previous = state_->bound;
  self->BindTarget(nullptr);
  self->ApplyGameView();
  const GameView v = gameView();
  PixelBuffer out(v.w, v.h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), out.pitchBytes()) != 0)
    Log::Error(std::string("Renderer: read-back failed: ") + SDL_GetError());
  self->BindTarget(previous);
  return out;
}

PixelBuffer Renderer::ReadScreen() const {
  auto* self = const_cast<Renderer*>(this);
  RenderTarget* previous = state_->bound;
  self->BindTarget(nullptr);
  self->ResetView();
  // Asked after the switch to the screen: for a window, SDL reports the bound target's size while
  // one is set.
  const glm::ivec2 size = outputSize();
  PixelBuffer out(size.x, size.y);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), out.pitchBytes()) != 0)
    Log::Error(std::string("Renderer: read-back failed: ") + SDL_GetError());
  // Puts the game's view back so drawing can go on in the middle of a frame.
  self->ApplyGameView();
  self->BindTarget(previous);
  return out;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  PixelBuffer px = ReadScreen();
  // The surface borrows px's memory without copying it, so px has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), px.width(), px.height(), 32, px.pitchBytes(),
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error(std::string("Screenshot: ") + SDL_GetError());
    return false;
  }
  MemoryFile file;
  SDL_RWops* rw = OpenMemoryWriter(&file);
  // The 1 makes SDL_image close the stream, so it is not closed here as well; the bytes stay in
  // `file`.
  int rc = rw ? IMG_SavePNG_RW(s, rw, 1) : -1;
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("Screenshot: cannot encode " + path + ": " + IMG_GetError());
    return false;
  }
  // The PNG is complete in memory before the disk is touched, so a failed encode leaves an
  // existing file alone.
  return WriteFileAtomic(path, file.bytes);
}

}  // namespace engine

/*
 * Moves pictures between CPU pixels and SDL textures, for plain textures, render targets,
 * whole-frame textures and sprites. Edits land in `cpu_` and grow `pending_`; `Apply` or the next
 * `Prepare` uploads that rectangle, and `Prepare` builds the GPU side through the virtual
 * `CreateGpu` when there is none or another renderer asks. `gpuOwner_` holds the serial of the
 * renderer that made `gpu_`, and it is looked up before any SDL call that frees or reads the
 * texture. Code that touches `cpu_` calls `MakePixels` first, because a deferred picture or a
 * video frame may not have been converted yet. Render targets reverse the flow: the device holds
 * the picture and `cpu_` only carries it from one renderer to the next.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_internal.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_cache.h"

namespace engine {

using render_detail::FindRenderer;
using render_detail::ToSdlRect;

Rgba8 Rgba8::FromColor(glm::vec4 c) {
  // Clamping comes before scaling so the cast to 8 bits cannot wrap: 1.2 gives 255, and 0.5 gives
  // 127.5, which rounds to 128.
  auto ch = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Empty sides must be skipped, or a blank rectangle at (0, 0) would stretch the result to the
// origin. The result also covers the gap between the two: {0,0,2,2} and {5,5,1,1} give {0,0,6,6}.
PixelRect PixelRect::Union(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that are apart or only share an edge give the all-zero rectangle, never a negative
  // size.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Negative sizes become 0. The product is taken in `size_t`, so a large picture does not overflow
// `int`, and it relies on `width_` and `height_` being declared before `data_`.
PixelBuffer::PixelBuffer(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), data_(size_t(width_) * height_, fill) {}

void PixelBuffer::Fill(Rgba8 c) { std::fill(data_.begin(), data_.end(), c); }

// --- Texture ---------------------------------------------------------------

Texture::Texture(int width, int height, bool readable)
    : width_(std::max(0, width)), height_(std::max(0, height)), readable_(readable), cpu_(width_, height_) {}

// Calls `ReleaseGpu` rather than the virtual `DetachGpu`, so destroying a render target does no
// read-back.
Texture::~Texture() { ReleaseGpu(); }

std::shared_ptr<Texture> Texture::Create(int width, int height, bool readable) {
  if (width <= 0 || height <= 0) {
    Log::Error("Texture::Create: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  return std::shared_ptr<Texture>(new Texture(width, height, readable));
}

std::shared_ptr<Texture> Texture::FromPixels(PixelBuffer pixels, bool readable) {
  if (pixels.empty()) {
    Log::Error("Texture::FromPixels: empty picture");
    return nullptr;
  }
  // Built as 0 x 0 so that no blank buffer is allocated only to be replaced. The size is then read
  // from `pixels` before the move empties it.
  auto t = std::shared_ptr<Texture>(new Texture(0, 0, readable));
  t->width_ = pixels.width();
  t->height_ = pixels.height();
  t->cpu_ = std::move(pixels);
  return t;
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, std::function<PixelBuffer()> make, bool readable) {
  if (width <= 0 || height <= 0 || !make) {
    Log::Error("Texture::Deferred: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  auto t = std::shared_ptr<Texture>(new Texture(0, 0, readable));
  t->width_ = width;
  t->height_ = height;
  // `cpu_` stays empty while the size is already known, so callers can use width and height
  // without running `make`.
  t->make_ = std::move(make);
  return t;
}

std::function<PixelBuffer()> Texture::ReplaceMake(std::function<PixelBuffer()> instead) {
  if (!make_ || !instead) return {};
  std::function<PixelBuffer()> made = std::move(make_);
  make_ = std::move(instead);
  return made;
}

void Texture::RunMake() const {
  // Textures are only ever made as mutable objects (Create, FromPixels,
  // Deferred): filling the CPU copy in from a const reader is safe.
  auto* self = const_cast<Texture*>(this);
  std::function<PixelBuffer()> make = std::move(self->make_);
  // `make_` is cleared before the call, so `MakePixels` reached from inside `make` does not start
  // it again. The explicit null is needed because a moved-from `std::function` has no defined
  // content.
  self->make_ = nullptr;
  PixelBuffer px = make();
  if (px.width() == width_ && px.height() == height_) {
    self->cpu_ = std::move(px);
    return;
  }
  if (!px.empty())
    Log::Error("Texture '" + name_ + "': its picture came out " + std::to_string(px.width()) + "x" +
               std::to_string(px.height()) + " instead of " + std::to_string(width_) + "x" + std::to_string(height_));
  PixelBuffer fitted(width_, height_);
  const int w = std::min(width_, px.width());
  // Copies the overlapping top-left part. A 6x4 picture in a 4x8 texture fills 4 columns of the
  // top 4 rows, and the rest stays transparent. An empty picture copies no rows.
  for (int row = 0; row < std::min(height_, px.height()); ++row) std::copy_n(px.row(row), w, fitted.row(row));
  self->cpu_ = std::move(fitted);
}

Rgba8 Texture::GetPixel(int x, int y) const {
  MakePixels();
  // An unreadable texture whose copy was dropped has an empty `cpu_`, so every position counts as
  // out of bounds here.
  if (!cpu_.InBounds(x, y)) return {};
  return cpu_.at(x, y);
}

void Texture::SetPixel(int x, int y, Rgba8 c) {
  MakePixels();
  if (!cpu_.InBounds(x, y)) return;
  cpu_.at(x, y) = c;
  MarkChanged({x, y, 1, 1});
}

bool Texture::SetPixels(const PixelBuffer& pixels) {
  if (pixels.width() != width_ || pixels.height() != height_) {
    Log::Error("Texture::SetPixels: size " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) +
               " does not match " + std::to_string(width_) + "x" + std::to_string(height_) + " (" + name_ + ")");
    return false;
  }
  // The pending `make` is dropped unrun, since all its pixels are being replaced. Left in place,
  // it would overwrite the new picture at the next `MakePixels`.
  make_ = nullptr;
  cpu_ = pixels;
  MarkAllChanged();
  return true;
}

void Texture::MarkChanged(PixelRect r) {
  // Clipping first keeps `pending_` inside the texture, which `Upload` needs for its pointer
  // arithmetic. A rectangle wholly outside becomes empty and changes nothing.
  r = r.Intersect({0, 0, width_, height_});
  pending_ = pending_.Union(r);
}

void Texture::Apply() {
  if (pending_.empty()) return;
  if (!gpu_) return;  // the whole picture goes up when the GPU side is made
  Upload(pending_);
  pending_ = {};
}

void Texture::Upload(PixelRect r) {
  // Has to precede the empty check, because a deferred texture has an empty `cpu_` until this
  // runs.
  MakePixels();
  if (!gpu_ || r.empty() || cpu_.empty()) return;
  if (isRenderTarget()) {
    // A target's picture lives on the device; its CPU copy is only a read-back.
    Log::Warning("RenderTarget '" + name_ + "': pixel edits are not uploaded; draw into it or edit a copy");
    return;
  }
  SDL_Rect sr = ToSdlRect(r, height_);
  // `sr` counts rows from the top, as storage does. The pointer is to the rectangle's first pixel,
  // while the pitch stays that of a full row so SDL steps over the pixels outside it.
  const Rgba8* first = cpu_.row(sr.y) + sr.x;
  if (SDL_UpdateTexture(gpu_, &sr, first, cpu_.pitchBytes()) != 0) {
    Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
    return;
  }
  stats_.uploads++;
  stats_.pixels += r.area();
  stats_.lastRect = r;
}

PixelBuffer Texture::ReadPixels() const {
  MakePixels();
  return cpu_;
}

SDL_Texture* Texture::Prepare(Renderer& renderer) {
  // The virtual call lets a render target read its picture back before the old GPU side goes;
  // `CreateGpu` below then restores it on the new renderer.
  if (gpu_ && gpuOwner_ != renderer.serial()) DetachGpu();
  if (!gpu_) {
    if (!CreateGpu(renderer)) return nullptr;
    gpuOwner_ = renderer.serial();
    // Paired with the `Detach` in `ReleaseGpu`, which finds this renderer through the serial
    // stored just above.
    renderer.Attach(this);
  } else if (!pending_.empty()) {
    Upload(pending_);
    pending_ = {};
  }
  // Set on every call because `filter` is a public field that can change between draws without
  // marking anything.
  SDL_SetTextureScaleMode(gpu_, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return gpu_;
}

bool Texture::CreateGpu(Renderer& renderer) {
  MakePixels();
  if (cpu_.empty()) {
    Log::Error("Texture '" + name_ + "' has no pixels left to upload (unreadable texture moved to another renderer)");
    // A blank picture of the right size lets the upload below go ahead, so the texture draws as
    // transparent instead of failing.
    cpu_ = PixelBuffer(width_, height_);
  }
  // Streaming on the off-screen renderer: its own filler reads the pixels SDL
  // holds (SDL_LockTexture), so what it draws is what SDL would draw.
  const SDL_TextureAccess access = renderer.offscreen() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  gpu_ = SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_RGBA32, access, width_, height_);
  if (!gpu_) {
    Log::Error("Texture '" + name_ + "': " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
  // Needs `gpu_` to be set already, since `Upload` returns early without it. The whole picture
  // goes up, which covers any pending edits.
  Upload({0, 0, width_, height_});
  pending_ = {};
  if (!readable_) cpu_ = PixelBuffer();
  return true;
}

void Texture::ReleaseGpu() {
  if (!gpu_) return;
  // SDL destroys a renderer's textures together with the renderer, so once the owner is gone the
  // pointer is only forgotten. Destroying it again would touch freed memory.
  if (Renderer* owner = FindRenderer(gpuOwner_)) {
    SDL_DestroyTexture(gpu_);
    owner->Detach(this);
  }
  gpu_ = nullptr;
  gpuOwner_ = 0;
}

void Texture::DetachGpu() { ReleaseGpu(); }

// --- RenderTarget ------------------------------------------------------------

RenderTarget::RenderTarget(int width, int height) : Texture(width, height, true) {}

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("RenderTarget::Create: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  auto t = std::shared_ptr<RenderTarget>(new RenderTarget(width, height));
  // The GPU side is made right away, so a missing device or a failed texture shows up here as null
  // rather than at the first draw.
  if (!t->Bind()) return nullptr;
  return t;
}

bool RenderTarget::CreateGpu(Renderer& renderer) {
  gpu_ = SDL_CreateTexture(renderer.sdl(), render_detail::kTargetFormat, SDL_TEXTUREACCESS_TARGET, width_, height_);
  if (!gpu_) {
    Log::Error("RenderTarget '" + name_ + "': " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
  // The starting picture: what the target held before (moved from another
  // renderer), else transparent.
  if (!contentOnCpu_) cpu_ = PixelBuffer(width_, height_);
  std::vector<uint32_t> native(size_t(width_) * height_);
  // SDL is given words in the target format, so the RGBA bytes are converted first; both layouts
  // use 4 bytes a pixel.
  SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGBA32, cpu_.data(), cpu_.pitchBytes(),
                    render_detail::kTargetFormat, native.data(), width_ * 4);
  SDL_UpdateTexture(gpu_, nullptr, native.data(), width_ * 4);
  // From here the device has the current picture, and `ReadPixels` goes there while `gpu_` is set.
  contentOnCpu_ = false;
  pending_ = {};
  return true;
}

SDL_Texture* RenderTarget::Bind() {
  Renderer* device = Renderer::Device();
  if (!device) {
    Log::Error("RenderTarget: no graphics device");
    return nullptr;
  }
  // If the device has changed since the last draw, this moves the target and its picture over to
  // the new one.
  return Prepare(*device);
}

void RenderTarget::DetachGpu() {
  if (!gpu_) return;
  // Keep the picture: the renderer is going away or another one takes over.
  if (FindRenderer(gpuOwner_)) {
    // Must come before `ReleaseGpu`, as the read-back needs both `gpu_` and its live renderer.
    cpu_ = ReadPixels();
    contentOnCpu_ = true;
  }
  ReleaseGpu();
}

void RenderTarget::Clear(glm::vec4 color) {
  if (!Bind()) return;
  Renderer::Device()->Clear(color, this);
}

void RenderTarget::DrawQuad(Texture& texture, glm::vec2 center, glm::vec2 size, glm::vec4 color, BlendMode blend,
                            glm::vec2 uvMin, glm::vec2 uvMax) {
  DrawList list;
  // The list holds shared owners; this texture is owned by the caller for the call.
  std::shared_ptr<Texture> borrowed(&texture, [](Texture*) {});
  // `AddRect` takes a corner, so half the size is subtracted: centre (50, 50) with size (20, 10)
  // starts at (40, 45). The non-owning pointer is enough because the list is drawn before this
  // function returns.
  list.AddRect(borrowed, center - size * 0.5f, size, color, uvMin, uvMax, blend);
  Draw(list);
  // Counts `DrawQuad` calls alone; quads in a list passed to `Draw`, or the one `CopyFrom` adds,
  // are not included.
  quadsDrawn_++;
}

void RenderTarget::Draw(const DrawList& list) {
  if (!Bind()) return;
  Renderer::Device()->Execute(list, this);
}

void RenderTarget::CopyFrom(Texture& source) {
  DrawList list;
  std::shared_ptr<Texture> borrowed(&source, [](Texture*) {});
  // `Replace` writes the source's alpha as it is, where alpha blending would let the old picture
  // show through transparent parts.
  list.AddRect(borrowed, {0, 0}, {float(width_), float(height_)}, glm::vec4(1), {0, 0}, {1, 1}, BlendMode::Replace);
  Draw(list);
}

bool RenderTarget::CopyTo(Texture& destination) const {
  if (destination.width() != width_ || destination.height() != height_) {
    Log::Error("RenderTarget::CopyTo: sizes differ (" + name_ + " -> " + destination.name() + ")");
    return false;
  }
  if (!destination.SetPixels(ReadPixels())) return false;
  // Uploads now if the destination has a GPU side; otherwise the edit waits until one is made.
  destination.Apply();
  return true;
}

PixelBuffer RenderTarget::ReadPixels() const {
  // Without a GPU side the picture is the one saved by `DetachGpu`, or transparent if none was
  // saved.
  if (!gpu_) return contentOnCpu_ ? cpu_ : PixelBuffer(width_, height_);
  Renderer* owner = FindRenderer(gpuOwner_);
  if (!owner) return PixelBuffer(width_, height_);
  PixelBuffer out(width_, height_);
  auto* self = const_cast<RenderTarget*>(this);
  SDL_Texture* previous = SDL_GetRenderTarget(owner->sdl());
  // SDL reads from whichever target is bound, so this one is bound for the read and the previous
  // one put back afterwards. Otherwise later drawing would land in this target.
  SDL_SetRenderTarget(owner->sdl(), self->gpu_);
  if (SDL_RenderReadPixels(owner->sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), out.pitchBytes()) != 0)
    Log::Error(std::string("RenderTarget read-back failed: ") + SDL_GetError());
  SDL_SetRenderTarget(owner->sdl(), previous);
  return out;
}

// --- FrameTexture ------------------------------------------------------------

FrameTexture::FrameTexture(int width, int height, bool readable) : Texture(0, 0, readable) {
  width_ = width;
  height_ = height;
}

std::shared_ptr<FrameTexture> FrameTexture::Create(int width, int height, bool readable) {
  if (width <= 0 || height <= 0) {
    Log::Error("FrameTexture::Create: bad size " + std::to_string(width) + "x" + std::to_string(height));
    return nullptr;
  }
  auto t = std::shared_ptr<FrameTexture>(new FrameTexture(width, height, readable));
  std::vector<uint32_t> clear(size_t(width) * height, 0);
  // Going through `SetFrame` fills `words_` with zeros, so the texture is transparent and ready to
  // draw before the first real frame.
  t->SetFrame(clear.data());
  return t;
}

void FrameTexture::SetFrame(const uint32_t* words) {
  const size_t count = size_t(width_) * height_;
  const SDL_Rect all{0, 0, width_, height_};
  // Unsent edits belong to the old picture. Kept, they would be uploaded over the new frame.
  pending_ = {};
  cpu_ = PixelBuffer();
  // The direct path: the words go to SDL without being stored, so the caller's buffer is needed
  // only during the call.
  if (gpu_ && !readable_) {
    words_ = {};
    make_ = nullptr;
    SendWords(all, words);
    return;
  }
  words_.assign(words, words + count);
  // The RGBA copy, made when read.
  make_ = [this] {
    PixelBuffer px(width_, height_);
    if (words_.size() == size_t(width_) * height_)
      SDL_ConvertPixels(width_, height_, render_detail::kTargetFormat, words_.data(), width_ * 4,
                        SDL_PIXELFORMAT_RGBA32, px.data(), px.pitchBytes());
    return px;
  };
  // Only a readable texture gets here with a GPU side, so its frame is both kept and sent.
  if (gpu_) SendWords(all, words_.data());
}

void FrameTexture::SendWords(const SDL_Rect& sr, const uint32_t* words) {
  // `words` points at the whole picture, so the rectangle's start is added here; callers must not
  // offset it themselves.
  if (SDL_UpdateTexture(gpu_, &sr, words + size_t(sr.y) * width_ + sr.x, width_ * 4) != 0) {
    Log::Error(std::string("Frame upload failed: ") + SDL_GetError());
    return;
  }
  stats_.uploads++;
  stats_.pixels += int64_t(sr.w) * sr.h;
  // Turned back to bottom-left coordinates: in a texture 100 high, a rectangle 20 high at row 70
  // from the top has y = 100 - (70 + 20) = 10.
  stats_.lastRect = {sr.x, height_ - (sr.y + sr.h), sr.w, sr.h};
}

bool FrameTexture::CreateGpu(Renderer& renderer) {
  gpu_ = SDL_CreateTexture(renderer.sdl(), render_detail::kTargetFormat, SDL_TEXTUREACCESS_STREAMING, width_, height_);
  if (!gpu_) {
    Log::Error("FrameTexture '" + name_ + "': " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
  const size_t count = size_t(width_) * height_;
  // A CPU copy that was made holds the picture, with any edits.
  if (!make_ && !cpu_.empty()) {
    // Rebuilt from the RGBA copy, which may hold edits that `words_` has not received.
    words_.resize(count);
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_RGBA32, cpu_.data(), cpu_.pitchBytes(),
                      render_detail::kTargetFormat, words_.data(), width_ * 4);
  }
  if (words_.size() != count) words_.assign(count, 0);  // moved on without a copy: blank until the next frame
  SendWords({0, 0, width_, height_}, words_.data());
  pending_ = {};
  // `words_`, `cpu_` and `make_` go together: a leftover `make_` would find no words and produce a
  // blank picture.
  if (!readable_) {
    words_ = {};
    cpu_ = PixelBuffer();
    make_ = nullptr;
  }
  return true;
}

void FrameTexture::Upload(PixelRect r) {
  MakePixels();
  if (!gpu_ || r.empty() || cpu_.empty()) return;
  // CPU edits: converted to words (into the kept picture when there is one).
  const SDL_Rect sr = ToSdlRect(r, height_);
  std::vector<uint32_t> scratch;
  uint32_t* picture = words_.data();
  if (words_.size() != size_t(width_) * height_) {
    // Sized for the whole picture although only the rectangle is filled, so the same offsets work
    // for `scratch` and `words_`. Where `words_` is kept, converting into it keeps it in step with
    // the edits.
    scratch.resize(size_t(width_) * height_);
    picture = scratch.data();
  }
  uint32_t* first = picture + size_t(sr.y) * width_ + sr.x;
  SDL_ConvertPixels(sr.w, sr.h, SDL_PIXELFORMAT_RGBA32, cpu_.row(sr.y) + sr.x, cpu_.pitchBytes(),
                    render_detail::kTargetFormat, first, width_ * 4);
  SendWords(sr, picture);
}

// --- Sprite ------------------------------------------------------------------

Sprite::Sprite(std::shared_ptr<Texture> t, float ppu) : texture(std::move(t)), pixelsPerUnit(ppu) {
  if (texture) size = glm::vec2(texture->size());
}

std::shared_ptr<Texture> Sprite::TextureFor(glm::vec2 drawnPixels) const {
  if (!vector || sourcePath.empty()) return texture;
  float longer = std::max(std::abs(drawnPixels.x), std::abs(drawnPixels.y));
  // Written as a negated test so that a NaN in `longer` also falls back to `texture`, before the
  // conversion to `int` below.
  if (!(longer > 0.5f)) return texture;
  // The longer side is rounded up, so 100.2 x 40 asks for 101. If the cache returns null, the
  // sprite's own texture is drawn instead.
  auto t = SpriteCache::Shared().LoadTextureForSize(sourcePath, int(std::ceil(longer)));
  return t ? t : texture;
}

}  // namespace engine

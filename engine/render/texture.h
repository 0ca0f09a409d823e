#pragma once
// Pictures the renderer can draw: textures (a GPU side held as an SDL_Texture
// plus a CPU copy that can be read and edited), off-screen render targets, and
// sprites (a region of a texture with a pivot and a size in units).
//
// Pixel coordinates. Every pixel coordinate and rectangle in this API counts
// x from the left and y from the BOTTOM row, the same way screen, UI and world
// coordinates grow (y up). Storage keeps rows top row first, as image files and
// SDL surfaces do; `PixelBuffer::at` does the flip. Texture coordinates (uv)
// follow the same rule: (0, 0) is the bottom-left corner, (1, 1) the top-right.
//
// Alpha is straight (not premultiplied), 8 bits per channel, RGBA byte order.
//
// GPU sides. A texture does not need a renderer to exist: its GPU side is made
// on the first draw by a renderer (and remade if a different renderer draws it).
// Render targets need a device to draw into; they use `Renderer::Device()` (the
// newest live renderer, or a small off-screen one made on demand).
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Renderer;
class DrawList;

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
  // From a 0..1 colour, rounded and clamped.
  static Rgba8 FromColor(glm::vec4 c);
  glm::vec4 ToColor() const { return glm::vec4(r, g, b, a) / 255.f; }
};

// A rectangle of whole pixels, bottom-left based (see above).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int area() const { return empty() ? 0 : w * h; }
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  // The smallest rectangle holding both (an empty side is ignored).
  PixelRect Union(const PixelRect& o) const;
  PixelRect Intersect(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// CPU pixels of a picture. Rows are stored top row first; at(x, y) counts y
// from the bottom.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  PixelBuffer(int width, int height, Rgba8 fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  Rgba8& at(int x, int y) { return data_[size_t(height_ - 1 - y) * width_ + x]; }
  const Rgba8& at(int x, int y) const { return data_[size_t(height_ - 1 - y) * width_ + x]; }
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Fill(Rgba8 c);
  // Raw storage, top row first (for SDL surfaces and file formats).
  Rgba8* data() { return data_.data(); }
  const Rgba8* data() const { return data_.data(); }
  int pitchBytes() const { return width_ * 4; }
  // Row `rowFromTop` of the storage.
  Rgba8* row(int rowFromTop) { return data_.data() + size_t(rowFromTop) * width_; }
  const Rgba8* row(int rowFromTop) const { return data_.data() + size_t(rowFromTop) * width_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba8> data_;
};

enum class BlendMode {
  Alpha,     // straight alpha over what is there (the default for everything)
  Additive,  // adds colour times alpha
  Multiply,  // multiplies the colour below
  Replace,   // writes colour and alpha as they are (copies, clears)
};

enum class TextureFilter { Linear, Nearest };

// Counters of what went to the GPU, for tests and benchmarks.
struct UploadStats {
  int uploads = 0;     // SDL_UpdateTexture calls
  int64_t pixels = 0;  // pixels sent, summed over uploads
  PixelRect lastRect;  // the rectangle of the latest upload
};

class Texture {
 public:
  // An empty texture of w x h, every pixel (0, 0, 0, 0). `readable` keeps the
  // CPU copy after the GPU side is made; an unreadable texture drops it then.
  static std::shared_ptr<Texture> Create(int width, int height, bool readable = true);
  // A texture holding `pixels`.
  static std::shared_ptr<Texture> FromPixels(PixelBuffer pixels, bool readable = true);
  // A texture of w x h whose pixels `make` gives the first time they are
  // read, edited or drawn (a picture file that is costly to decode and may
  // never be needed). A picture of another size is fitted into w x h from the
  // top-left, logged; an empty one leaves the texture transparent.
  static std::shared_ptr<Texture> Deferred(int width, int height, std::function<PixelBuffer()> make,
                                           bool readable = true);

  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture();

  int width() const { return width_; }
  int height() const { return height_; }
  glm::ivec2 size() const { return {width_, height_}; }
  virtual bool isRenderTarget() const { return false; }
  // True while the CPU copy exists (always for readable textures).
  bool readable() const { return readable_ || !gpu_; }
  // False while a deferred texture's pixels have not been made.
  bool pixelsMade() const { return !make_; }
  // Hands a deferred texture's `make` out, to be run elsewhere (a warming
  // thread), and puts `instead` in its place: the texture's pixels are what
  // `instead` gives when first needed (it may wait for the other run). Empty,
  // and nothing replaced, once the pixels are made.
  std::function<PixelBuffer()> ReplaceMake(std::function<PixelBuffer()> instead);
  // A name for logs ("sprites/tooth.svg@256").
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  TextureFilter filter = TextureFilter::Linear;

  // --- CPU copy (readable textures) --------------------------------------
  // Edits here show once `Apply()` sends them. Editing `pixels()` directly
  // needs a `MarkChanged` of the edited rectangle; SetPixel marks by itself.
  PixelBuffer& pixels() {
    MakePixels();
    return cpu_;
  }
  const PixelBuffer& pixels() const {
    MakePixels();
    return cpu_;
  }
  // Out-of-range reads give (0, 0, 0, 0); out-of-range writes are ignored.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 c);
  // Replaces every pixel; sizes must match (false, logged, otherwise).
  bool SetPixels(const PixelBuffer& pixels);
  void MarkChanged(PixelRect r);
  void MarkAllChanged() { MarkChanged({0, 0, width_, height_}); }
  // The rectangle waiting for upload (empty when in sync).
  PixelRect pendingRect() const { return pending_; }
  // Sends the changed rectangle (only that) to the GPU side. Without a GPU side
  // yet, nothing is sent: the whole picture goes up when one is made.
  void Apply();

  // What the texture shows: the CPU copy, or for render targets the GPU side.
  virtual PixelBuffer ReadPixels() const;

  const UploadStats& uploadStats() const { return stats_; }
  void ResetUploadStats() { stats_ = {}; }

  // The SDL texture for `renderer`, made or remade as needed, with pending
  // changes uploaded. Renderer code only.
  SDL_Texture* Prepare(Renderer& renderer);
  // Forgets the GPU side (its renderer is going away). Renderer code only.
  virtual void DetachGpu();

 protected:
  Texture(int width, int height, bool readable);
  // Makes the GPU side on `renderer` (textures: a static texture from the CPU copy).
  virtual bool CreateGpu(Renderer& renderer);
  void ReleaseGpu();
  // Sends rectangle `r` of the CPU copy to the GPU side.
  virtual void Upload(PixelRect r);
  // Runs a deferred texture's `make` once.
  void MakePixels() const {
    if (make_) RunMake();
  }
  void RunMake() const;

  int width_ = 0, height_ = 0;
  bool readable_ = true;
  std::string name_;
  PixelBuffer cpu_;
  std::function<PixelBuffer()> make_;  // set until a deferred texture has its pixels
  PixelRect pending_;
  UploadStats stats_;
  SDL_Texture* gpu_ = nullptr;
  uint64_t gpuOwner_ = 0;  // serial of the renderer holding gpu_
};

// An off-screen picture drawn on the graphics device. Draw into it (quads,
// lists, copies) and read it back; CPU pixel edits (SetPixel, pixels()) do not
// reach it: edit a texture and CopyFrom that instead. When its renderer goes
// away (or another renderer draws it) the picture is read back and carried over.
class RenderTarget : public Texture {
 public:
  // A render target of w x h, cleared to (0, 0, 0, 0). Null (logged) if the
  // device cannot make one.
  static std::shared_ptr<RenderTarget> Create(int width, int height);
  bool isRenderTarget() const override { return true; }

  void Clear(glm::vec4 color);
  // Draws `texture` (uv rectangle `uvMin`..`uvMax`) as one quad centred on
  // `center` (target pixels, y up) of `size` pixels, tinted by `color`.
  void DrawQuad(Texture& texture, glm::vec2 center, glm::vec2 size, glm::vec4 color, BlendMode blend = BlendMode::Alpha,
                glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});
  // Draws a whole list (its vertices in target pixels, y up).
  void Draw(const DrawList& list);
  // Copies `source` over the whole target (replacing alpha too), stretched to fit.
  void CopyFrom(Texture& source);
  // Writes what the target holds into `destination`'s CPU copy and uploads
  // it. Sizes must match (false, logged, otherwise).
  bool CopyTo(Texture& destination) const;

  PixelBuffer ReadPixels() const override;
  void DetachGpu() override;
  // Quads drawn since creation (for tests and benchmarks).
  int64_t quadsDrawn() const { return quadsDrawn_; }

 private:
  RenderTarget(int width, int height);
  bool CreateGpu(Renderer& renderer) override;
  SDL_Texture* Bind();  // the GPU side on the device, made if needed

  bool contentOnCpu_ = false;  // the CPU copy holds the picture (no GPU side yet)
  int64_t quadsDrawn_ = 0;
};

// A picture replaced whole many times a second (video frames). Its pixels
// arrive as packed 32-bit words 0xAARRGGBB in native byte order, the format
// drawing targets use, and go to the GPU side as they are: a frame drawn at
// its own size is a plain copy. The RGBA CPU copy is only made when someone
// reads or edits it. An unreadable frame texture keeps no copy of its own
// once it has a GPU side (the next frame replaces the picture anyway).
class FrameTexture : public Texture {
 public:
  static std::shared_ptr<FrameTexture> Create(int width, int height, bool readable = true);
  // Replaces the whole picture with width * height words, rows top first.
  void SetFrame(const uint32_t* words);

 protected:
  bool CreateGpu(Renderer& renderer) override;
  void Upload(PixelRect r) override;

 private:
  FrameTexture(int width, int height, bool readable);
  // Words of the picture, top row first: kept without a GPU side, or always
  // when readable.
  std::vector<uint32_t> words_;
  // Sends the rows of rectangle `sr` (SDL, top-left based) of `words` (the
  // whole picture's words) up.
  void SendWords(const SDL_Rect& sr, const uint32_t* words);
};

// A region of a texture with a pivot and a size in units. For vector sources
// the texture may be rasterised at another resolution than `size` says; see
// `TextureFor`.
class Sprite {
 public:
  // Content names sprites by resource path under this kind.
  static constexpr const char* kAssetType = "sprite";
  Sprite() = default;
  // The whole texture, pivot in the centre, size = texture pixels.
  explicit Sprite(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.f);

  std::string name;
  std::shared_ptr<Texture> texture;
  // Region of `texture` in texture coordinates (0..1, y up).
  glm::vec2 uvMin{0, 0}, uvMax{1, 1};
  // The authored size in pixels (the "native size" of an image showing it).
  glm::vec2 size{0, 0};
  // Pivot inside the region, 0..1 from the bottom-left.
  glm::vec2 pivot{0.5f, 0.5f};
  // Pixels of `size` per world unit, for sprites placed in the world.
  float pixelsPerUnit = 100.f;
  // For sprites loaded from a file: where to rasterise sharper copies from.
  std::string sourcePath;
  bool vector = false;  // an SVG source: any resolution can be made

  // The texture to draw when the sprite covers `drawnPixels` on screen. Vector
  // sprites are rasterised near that size (cached in steps); others return
  // `texture`. Never null when `texture` is set.
  std::shared_ptr<Texture> TextureFor(glm::vec2 drawnPixels) const;
  // Size in world units (size / pixelsPerUnit).
  glm::vec2 worldSize() const { return size / pixelsPerUnit; }
};

}  // namespace engine

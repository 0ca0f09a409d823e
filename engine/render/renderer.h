#pragma once
// The renderer: SDL2 drawing for a window or off-screen (a software renderer
// on an SDL_Surface, for headless runs and tests). Both run the same drawing
// code, so a headless screenshot shows exactly what a window would.
//
// A frame: clear to the background (the main camera's, else black; bars
// around a logical size included), then ask
// every render layer, in ascending `renderOrder()` (ties: registration order),
// to fill the frame's draw list, then execute the list. The renderer owns one
// built-in layer that draws world graphics (`Graphic::worldSpace()`) through
// the main camera, after every layer of order <= 0 and before those above 0;
// the UI's canvas system registers itself as another layer (overlay canvases
// above 0).
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/game_view.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
namespace render_detail {
struct ArgbCanvas;
}

// What a layer needs to place its geometry on the target.
struct RenderView {
  int width = 0, height = 0;       // target pixels
  const Camera* camera = nullptr;  // the main camera, if any
  glm::mat4 worldToPixels{1};      // through `camera` (identity without one)
};

// Something that draws a part of the frame. Register it to be asked each frame.
class RenderLayer {
 public:
  virtual ~RenderLayer();
  // Lower orders draw first (beneath).
  virtual int renderOrder() const = 0;
  // Adds this layer's drawing to `list` (its matrix is identity: pixels).
  virtual void Draw(DrawList& list, const RenderView& view) = 0;
};

// Layers known to every renderer. A layer registers itself while it should
// draw (the UI's canvas system from its enable to its disable) and must
// unregister before it is destroyed (the destructor does it as a safety net).
void RegisterRenderLayer(RenderLayer* layer);
void UnregisterRenderLayer(RenderLayer* layer);
std::vector<RenderLayer*> RegisteredRenderLayers();  // in drawing order

// The matrix from world units to target pixels through `camera` for a target
// of `width` x `height` (the same mapping as Camera::WorldToScreen).
glm::mat4 WorldToPixels(const Camera& camera, int width, int height);

struct FrameStats {
  int drawCalls = 0;  // SDL geometry calls
  int triangles = 0;
  int maskPasses = 0;       // alpha masks composed
  int directQuads = 0;      // upright quads our own filler drew (off-screen)
  int directTriangles = 0;  // single triangles it drew
};

class Renderer {
 public:
  // A renderer for `window` (accelerated if available, else software).
  // Null (logged) on failure.
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync = true);
  // An off-screen renderer drawing into a w x h RGBA surface.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The newest live renderer, or null.
  static Renderer* Current();
  // The renderer that render targets draw with: Current(), or a small
  // off-screen renderer made on first need (and dropped with the last texture
  // at exit). Never null unless SDL cannot make a software renderer.
  static Renderer* Device();

  bool offscreen() const { return surface_ != nullptr; }
  // The game's size in pixels: the logical size when one is set, else the
  // output's (the window's drawable size, or the surface's).
  int width() const;
  int height() const;
  glm::ivec2 size() const { return {width(), height()}; }
  // Off-screen only: a new surface of that size (contents cleared).
  bool Resize(int width, int height);
  // The game draws at this size, scaled whole into the middle of the output
  // (the play area of a screen of another shape, or a fixed game size in a
  // smaller window), with bars in the scene's background colour where the
  // shapes differ. 0x0 turns it off. Window events keep their window
  // coordinates: WindowToGame (game_view.h) maps them.
  void SetLogicalSize(int width, int height);
  // The drawable's size in pixels (a window's, or the surface's).
  glm::ivec2 outputSize() const;
  // Where the game is drawn in the output now, in output pixels (the whole
  // output without a logical size).
  GameView gameView() const;
  // A number unique to this renderer for the run.
  uint64_t serial() const { return serial_; }
  SDL_Renderer* sdl() const { return renderer_; }

  // --- Frames ------------------------------------------------------------
  // Clears, collects every layer's drawing and executes it. Sets the current
  // runtime's screen size to the output size first, when a runtime exists.
  void DrawFrame();
  // Frames DrawFrame has drawn so far (whether a run draws every frame).
  uint64_t framesDrawn() const { return framesDrawn_; }
  // Shows the frame (windows; nothing for off-screen).
  void Present();
  // The built-in world layer can be turned off (a UI-only tool).
  void SetWorldLayerEnabled(bool on) { worldLayerEnabled_ = on; }
  // Off-screen: upright quads and triangles are drawn by our own filler
  // straight into the screen's pixels (the same pixels SDL's software renderer gives, faster).
  // Off hands everything to SDL (tests compare both ways).
  void SetDirectFill(bool on) { directFill_ = on; }
  // Clear colour when there is no main camera.
  glm::vec4 fallbackBackground{0, 0, 0, 1};

  // --- Lower level (frames, render targets, tests) -------------------------
  // Clears the screen or `target`. Clearing the screen also restarts the
  // frame statistics.
  void Clear(glm::vec4 color, RenderTarget* target = nullptr);
  // Executes `list` onto the screen or into `target` (vertex positions in that
  // target's pixels). Balances unclosed clips and masks.
  void Execute(const DrawList& list, RenderTarget* target = nullptr);
  // What this renderer drew (screen and targets) since the screen was last
  // cleared (DrawFrame clears it).
  const FrameStats& lastFrameStats() const { return stats_; }

  // --- Reading back --------------------------------------------------------
  // The pixels drawn so far this frame (before Present on a window): the
  // game's area as the output shows it (a scaled window gives a picture of
  // the window's size, without the bars).
  PixelBuffer ReadPixels() const;
  // The whole output as it is shown, bars included.
  PixelBuffer ReadScreen() const;
  // Writes ReadScreen() as a PNG (what the screen shows); false (logged) on failure.
  bool SaveScreenshot(const std::string& path) const;

  // Renderer code: textures with a GPU side here (detached when it goes).
  void Attach(Texture* t);
  void Detach(Texture* t);
  // Makes `target` (null: the screen) the drawing target; false (logged) on failure.
  bool BindTarget(RenderTarget* target);

 private:
  struct State;  // drawing internals, in renderer.cpp
  Renderer();
  friend struct RendererAccess;
  // With a logical size: points the screen's drawing at gameView().
  void ApplyGameView();
  // With a logical size: the screen's drawing covers the whole output again.
  void ResetView();
  // Whether our own filler may draw a command of `texture` (null: flat
  // colour) now; `prepared` is SDL's side of it once made (its pixel format
  // decides), null before.
  bool DirectFillApplies(const Texture* texture, SDL_Texture* prepared) const;
  render_detail::ArgbCanvas Canvas() const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  uint64_t serial_ = 0;
  uint64_t framesDrawn_ = 0;
  bool worldLayerEnabled_ = true;
  bool directFill_ = true;
  int logicalWidth_ = 0, logicalHeight_ = 0;
  FrameStats stats_;
  std::unique_ptr<State> state_;
};

}  // namespace engine

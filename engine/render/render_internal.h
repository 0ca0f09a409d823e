#pragma once
// Internals shared by the render module's sources (not for other modules).
#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/render/texture.h"

namespace engine {

class Renderer;

namespace render_detail {

// Pixel format of drawing targets (the off-screen screen and render targets).
// SDL's software blitters have fast paths (scaling, tint, blending) only for
// a few destination formats; ARGB8888 is one, RGBA byte order is not.
constexpr Uint32 kTargetFormat = SDL_PIXELFORMAT_ARGB8888;

// The live renderer with that serial, or null.
Renderer* FindRenderer(uint64_t serial);
SDL_BlendMode ToSdl(BlendMode b);
// Copies an SDL surface of any format into RGBA pixels (y flipped to our rows).
bool SurfaceToPixels(SDL_Surface* surface, PixelBuffer& out);
// The SDL rectangle (top-left based) of a bottom-left based rectangle in a
// picture `height` pixels tall.
inline SDL_Rect ToSdlRect(const PixelRect& r, int height) { return SDL_Rect{r.x, height - (r.y + r.h), r.w, r.h}; }

}  // namespace render_detail
}  // namespace engine

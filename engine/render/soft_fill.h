#pragma once
// Our own filler for upright quads and triangles on the off-screen (software)
// screen.
//
// SDL's software renderer turns an upright quad (two triangles in the order
// DrawList::AddQuad stores them, one colour, uv not mirrored) into a rectangle
// copy or fill, and goes through generic blitters, temporary surfaces and a
// second scaling pass for it. This draws the same rectangle straight into the
// screen's 32-bit pixels in one pass, with the same rectangle rounding, the
// same texel choice (nearest and linear) and the same blend and modulate
// arithmetic, so the pixels come out identical (tests/engine/render compares
// both ways). Whatever SDL would draw another way (mirrored uv, a scaled copy
// cut by the clip rectangle, pictures narrower than two texels when
// filtered, uv cut to no whole texel) is left to SDL: DrawUprightQuad says so
// by returning false.
//
// Every other triangle SDL fills one by one (rotated quads, meshes); its
// arithmetic is all integer (corners and uv cut to whole pixels and texels),
// which DrawTriangle follows exactly, stepping spans without a division per
// pixel.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace engine::render_detail {

// The screen's pixels, ARGB8888 (kTargetFormat), rows top first.
struct ArgbCanvas {
  uint32_t* pixels = nullptr;
  int stride = 0;  // pixels per row
  int width = 0, height = 0;
  SDL_Rect clip{0, 0, 0, 0};  // where drawing may land, inside the canvas
  bool clipped = false;       // a clip rectangle is in force
};

// A picture read from: RGBA bytes, rows top first (the pixels SDL holds for
// the texture).
struct RgbaSource {
  const uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes per row
  int width = 0, height = 0;
  bool linear = false;  // filtered when scaled
};

// Scratch rows reused between quads (no allocation per frame).
struct FillScratch {
  std::vector<uint32_t> row;
  std::vector<int32_t> columns;
  std::vector<uint8_t> fractions;
  std::vector<int32_t> pairWeights;  // (128 - fraction) | fraction << 16
  std::vector<int16_t> weighted;     // two rows of texels weighted together, channel by channel
};

// Draws the quad of `v` (four SDL vertices: top-left, top-right,
// bottom-right, bottom-left, as SDL gets them) with `texture` (null: flat
// colour) as SDL's software renderer would. False, having drawn nothing, when
// the quad is not one this path reproduces exactly: the caller hands it to SDL.
bool DrawUprightQuad(ArgbCanvas& canvas, FillScratch& scratch, const RgbaSource* texture, BlendMode blend,
                     const SDL_Vertex v[4]);

// Whether SDL may take the two triangles `a` and `b` (three vertices each) for
// one rectangle: all six corners on two columns and two rows. SDL draws such a
// pair as a rectangle copy and not as two triangles, so the caller leaves it
// (and any triangle next to it in the list) to SDL.
bool MayFormRectangle(const SDL_Vertex* const a[3], const SDL_Vertex* const b[3]);

// Draws the triangle `v` (one colour on all three corners) with `texture`
// (null: flat colour) as SDL's software geometry path would: corners cut to
// whole pixels, pixel centres inside by the top-left rule, the nearest texel
// of whole-texel corner coordinates (the largest of each axis pulled in by
// one), and the general blitter's arithmetic. False, having drawn nothing,
// for a triangle this path does not reproduce (corner colours that differ,
// uv outside the picture, corners far off the screen): the caller hands it
// to SDL.
bool DrawTriangle(ArgbCanvas& canvas, FillScratch& scratch, const RgbaSource* texture, BlendMode blend,
                  const SDL_Vertex* const v[3]);

}  // namespace engine::render_detail

#include "engine/render/soft_fill.h"

#include <algorithm>

namespace engine::render_detail {

namespace {

// How a source pixel lands on the screen.
struct Paint {
  unsigned r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulate
  BlendMode blend = BlendMode::Alpha;
  // SDL's plain per-pixel-alpha blitter (alpha blend, nothing modulated, no
  // scaling on the way) rounds differently from its general one.
  bool plainAlpha = false;
};

inline uint32_t Pack(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// One row of `n` RGBA source pixels over `dst` with the plain alpha blitter's
// arithmetic: transparent texels leave the screen alone, opaque ones replace
// it, the rest move each channel by (s - d) * a / 256.
void BlendRowPlain(uint32_t* dst, const uint8_t* src, int n) {
  for (int i = 0; i < n; ++i, src += 4) {
    const unsigned sa = src[3];
    if (sa == 0) continue;
    if (sa == 255) {
      dst[i] = Pack(255, src[0], src[1], src[2]);
      continue;
    }
    const uint32_t d = dst[i];
    const int dr = int(d >> 16 & 255), dg = int(d >> 8 & 255), db = int(d & 255);
    const unsigned da = d >> 24;
    const int a = int(sa);
    const unsigned r = unsigned((((int(src[0]) - dr) * a) >> 8) + dr);
    const unsigned g = unsigned((((int(src[1]) - dg) * a) >> 8) + dg);
    const unsigned b = unsigned((((int(src[2]) - db) * a) >> 8) + db);
    dst[i] = Pack((sa + ((da * (255 - sa)) >> 8)) & 255, r & 255, g & 255, b & 255);
  }
}

// The general blitter's arithmetic: modulate, premultiply (alpha and
// additive), then the blend, every step rounded down by a division by 255.
void BlendRowGeneral(uint32_t* dst, const uint8_t* src, int n, const Paint& p) {
  for (int i = 0; i < n; ++i, src += 4) {
    unsigned sr = src[0] * p.r / 255, sg = src[1] * p.g / 255, sb = src[2] * p.b / 255;
    const unsigned sa = src[3] * p.a / 255;
    const uint32_t d = dst[i];
    unsigned dr = d >> 16 & 255, dg = d >> 8 & 255, db = d & 255, da = d >> 24;
    switch (p.blend) {
      case BlendMode::Alpha: {
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const unsigned ia = 255 - sa;
        dr = sr + ia * dr / 255, dg = sg + ia * dg / 255, db = sb + ia * db / 255, da = sa + ia * da / 255;
        break;
      }
      case BlendMode::Additive:
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
        break;
      case BlendMode::Multiply: {
        const unsigned ia = 255 - sa;
        dr = std::min(255u, (sr * dr + dr * ia) / 255), dg = std::min(255u, (sg * dg + dg * ia) / 255);
        db = std::min(255u, (sb * db + db * ia) / 255), da = std::min(255u, (sa * da + da * ia) / 255);
        break;
      }
      case BlendMode::Replace:
        dr = sr, dg = sg, db = sb, da = sa;
        break;
    }
    dst[i] = Pack(da, dr, dg, db);
  }
}

void BlendRow(uint32_t* dst, const uint8_t* src, int n, const Paint& p) {
  if (p.plainAlpha)
    BlendRowPlain(dst, src, n);
  else
    BlendRowGeneral(dst, src, n, p);
}

// A flat colour alpha-blended over a span (the renderer's rectangle fill):
// colour premultiplied once, then d * (255 - a) / 255 added.
void FillSpanAlpha(uint32_t* dst, int n, unsigned r, unsigned g, unsigned b, unsigned a) {
  r = r * a / 255, g = g * a / 255, b = b * a / 255;
  const unsigned ia = 255 - a;
  if (ia == 0) {
    std::fill_n(dst, n, Pack(a, r, g, b));
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t d = dst[i];
    dst[i] = Pack(ia * (d >> 24) / 255 + a, ia * (d >> 16 & 255) / 255 + r, ia * (d >> 8 & 255) / 255 + g,
                  ia * (d & 255) / 255 + b);
  }
}

bool Inside(const SDL_Rect& r, const SDL_Rect& outer) {
  return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The linear stretch's sampling along one axis for `dst` pixels from `src`
// texels (16.16 fixed point, 7-bit weights): for each output pixel the left
// texel and the weight of the one after it (0..128). Ends past the first or
// last texel centre hold the edge texel.
struct LinearAxis {
  int64_t start = 0;
  int step = 0;
};

LinearAxis LinearSetup(int src, int dst) {
  LinearAxis a;
  a.step = int((int64_t(src) << 16) / dst);
  // First pixel centre, rounded as a product of the step and one half.
  a.start = ((int64_t(a.step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  return a;
}

inline void LinearSample(const LinearAxis& a, int i, int src, int& index, int& weight) {
  const int64_t fp = a.start + int64_t(i) * a.step;
  if (fp < 0) {
    index = 0, weight = 0;
    return;
  }
  index = int(fp >> 16);
  if (index > src - 2) {
    index = src - 2, weight = 128;
    return;
  }
  weight = int((fp >> 9) & 127);
}

}  // namespace

bool DrawUprightQuad(ArgbCanvas& canvas, FillScratch& scratch, const RgbaSource* texture, BlendMode blend,
                     const SDL_Vertex v[4]) {
  // The shape SDL copies as a rectangle: top-left, top-right, bottom-right,
  // bottom-left, edges on the axes, one colour, uv growing right and down.
  const SDL_Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[3];
  if (tl.position.y != tr.position.y || br.position.y != bl.position.y || tl.position.x != bl.position.x ||
      tr.position.x != br.position.x)
    return false;
  if (!(br.position.x > tl.position.x && br.position.y > tl.position.y)) return false;
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  if (!same(tl.color, tr.color) || !same(tl.color, br.color) || !same(tl.color, bl.color)) return false;
  const SDL_Color color = tl.color;
  // SDL keeps whole pixels, each of x, y, width and height cut towards zero.
  const SDL_Rect dst{int(tl.position.x), int(tl.position.y), int(br.position.x - tl.position.x),
                     int(br.position.y - tl.position.y)};

  if (!texture) {
    if (blend != BlendMode::Alpha) return false;
    // A rectangle fill is at least one pixel wide and tall.
    const SDL_Rect area = Intersect({dst.x, dst.y, std::max(dst.w, 1), std::max(dst.h, 1)}, canvas.clip);
    for (int y = area.y; y < area.y + area.h; ++y)
      FillSpanAlpha(canvas.pixels + size_t(y) * canvas.stride + area.x, area.w, color.r, color.g, color.b, color.a);
    return true;
  }

  if (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x || tl.tex_coord.y != tr.tex_coord.y ||
      bl.tex_coord.y != br.tex_coord.y)
    return false;
  if (!(br.tex_coord.x > tl.tex_coord.x && br.tex_coord.y > tl.tex_coord.y)) return false;
  // uv past the picture's edges: SDL cuts the source and not the rectangle.
  if (tl.tex_coord.x < 0 || tl.tex_coord.y < 0 || br.tex_coord.x > 1 || br.tex_coord.y > 1) return false;
  const int tw = texture->width, th = texture->height;
  if (tw <= 0 || th <= 0) return false;
  // The source rectangle in whole texels; uv between texels is left to SDL,
  // whose rounding of it we do not follow.
  const float u0 = tl.tex_coord.x * float(tw), v0 = tl.tex_coord.y * float(th);
  const float u1 = br.tex_coord.x * float(tw), v1 = br.tex_coord.y * float(th);
  auto whole = [](float f) { return f == float(int(f)); };
  if (!whole(u0) || !whole(v0) || !whole(u1) || !whole(v1)) return false;
  SDL_Rect src{int(u0), int(v0), int(u1) - int(u0), int(v1) - int(v0)};
  src = Intersect(src, SDL_Rect{0, 0, tw, th});
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;

  Paint paint;
  paint.r = color.r, paint.g = color.g, paint.b = color.b, paint.a = color.a;
  paint.blend = blend;
  const bool modulated = (color.r & color.g & color.b & color.a) != 255;
  const uint8_t* texels = texture->pixels;
  const size_t texPitch = size_t(texture->pitch);
  const SDL_Rect area = Intersect(dst, canvas.clip);
  if (area.w <= 0 || area.h <= 0) return true;
  const int skipX = area.x - dst.x, skipY = area.y - dst.y;

  if (src.w == dst.w && src.h == dst.h) {
    // A copy texel for texel.
    paint.plainAlpha = blend == BlendMode::Alpha && !modulated;
    for (int y = 0; y < area.h; ++y)
      BlendRow(canvas.pixels + size_t(area.y + y) * canvas.stride + area.x,
               texels + size_t(src.y + skipY + y) * texPitch + size_t(src.x + skipX) * 4, area.w, paint);
    return true;
  }

  // Scaled. A rectangle reaching past the screen is scaled whole into a
  // picture of its own and then copied (so clipping cannot shift its texels);
  // one inside the screen is scaled into place. A clip rectangle cutting a
  // scaled one makes SDL scale another part of the source: that stays SDL's.
  const bool offScreen = dst.x < 0 || dst.y < 0 || dst.x + dst.w > canvas.width || dst.y + dst.h > canvas.height;
  if (canvas.clipped && !Inside(dst, canvas.clip)) return false;
  const bool linear = texture->linear;
  // Filtered, the second copy is an unscaled one; nearest scaling in place
  // goes through the general blitter.
  paint.plainAlpha = (linear || offScreen) && blend == BlendMode::Alpha && !modulated;
  scratch.row.resize(size_t(area.w));
  uint8_t* row = reinterpret_cast<uint8_t*>(scratch.row.data());

  if (!linear) {
    const uint32_t incX = uint32_t((int64_t(src.w) << 16) / dst.w), incY = uint32_t((int64_t(src.h) << 16) / dst.h);
    scratch.columns.resize(size_t(area.w));
    for (int i = 0; i < area.w; ++i) scratch.columns[i] = src.x + int((incX / 2 + uint32_t(skipX + i) * incX) >> 16);
    for (int y = 0; y < area.h; ++y) {
      const int sy = src.y + int((incY / 2 + uint32_t(skipY + y) * incY) >> 16);
      const uint32_t* line = reinterpret_cast<const uint32_t*>(texels + size_t(sy) * texPitch);
      for (int i = 0; i < area.w; ++i) scratch.row[i] = line[scratch.columns[i]];
      BlendRow(canvas.pixels + size_t(area.y + y) * canvas.stride + area.x, row, area.w, paint);
    }
    return true;
  }

  if (src.w < 2 || src.h < 2) return false;
  const LinearAxis ax = LinearSetup(src.w, dst.w), ay = LinearSetup(src.h, dst.h);
  scratch.columns.resize(size_t(area.w));
  scratch.fractions.resize(size_t(area.w));
  for (int i = 0; i < area.w; ++i) {
    int index, weight;
    LinearSample(ax, skipX + i, src.w, index, weight);
    scratch.columns[i] = (src.x + index) * 4;
    scratch.fractions[i] = uint8_t(weight);
  }
  for (int y = 0; y < area.h; ++y) {
    int index, wy;
    LinearSample(ay, skipY + y, src.h, index, wy);
    const uint8_t* r0;
    const uint8_t* r1;
    // Rows past the first or last texel centre take that row alone.
    const int64_t fp = ay.start + int64_t(skipY + y) * ay.step;
    if (fp < 0 || (fp >> 16) > src.h - 2) {
      const int edge = fp < 0 ? 0 : src.h - 1;
      r0 = r1 = texels + size_t(src.y + edge) * texPitch;
      wy = 0;
    } else {
      r0 = texels + size_t(src.y + index) * texPitch;
      r1 = r0 + texPitch;
    }
    const int wy1 = 128 - wy;
    // Both directions weighted before one rounding down (SDL's vector path,
    // which the edges share).
    for (int i = 0; i < area.w; ++i) {
      const int c = scratch.columns[i], wx = scratch.fractions[i], wx1 = 128 - wx;
      uint8_t* out = row + size_t(i) * 4;
      for (int k = 0; k < 4; ++k) {
        const int left = r0[c + k] * wy1 + r1[c + k] * wy;
        const int right = r0[c + 4 + k] * wy1 + r1[c + 4 + k] * wy;
        out[k] = uint8_t((left * wx1 + right * wx) >> 14);
      }
    }
    BlendRow(canvas.pixels + size_t(area.y + y) * canvas.stride + area.x, row, area.w, paint);
  }
  return true;
}

}  // namespace engine::render_detail

#include "engine/render/soft_fill.h"

#include <algorithm>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Source pixels are read as 32-bit words: RGBA bytes, red lowest.
static_assert(std::endian::native == std::endian::little, "texels are read as little-endian words");
inline unsigned R(uint32_t s) { return s & 255; }
inline unsigned G(uint32_t s) { return s >> 8 & 255; }
inline unsigned B(uint32_t s) { return s >> 16 & 255; }
inline unsigned A(uint32_t s) { return s >> 24; }

// The loops below are written without branches so that they vectorise.

// x / 255 without a division, exact for every x up to 65534 (any product of
// two bytes).
inline unsigned Div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }

// One row of `n` source pixels over `dst` with the plain alpha blitter's
// arithmetic: transparent texels leave the screen alone, opaque ones replace
// it, the rest move each channel by (s - d) * a / 256, rounded down (written
// here as (s * a + d * (256 - a)) / 256, which is the same and never negative).
void BlendRowPlain(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a step in 16-bit channels: s * a + d * (256 - a) < 65536.
  const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256), k255 = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
  // RGBA texels to the screen's B, G, R, A byte order.
  auto swizzle = [](__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
  };
  auto mix = [&](__m128i sv, __m128i dv) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sv, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i colour =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dv, _mm_sub_epi16(k256, a))), 8);
    const __m128i alpha = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(k255, a)), 8));
    return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, colour));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i sa = _mm_and_si128(s, alphaBits);
    const __m128i clear = _mm_cmpeq_epi32(sa, zero), opaque = _mm_cmpeq_epi32(sa, alphaBits);
    // Four clear texels leave the screen alone, four opaque ones replace it.
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i sl = swizzle(_mm_unpacklo_epi8(s, zero)), sh = swizzle(_mm_unpackhi_epi8(s, zero));
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(sl, sh));
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i mixed = _mm_packus_epi16(mix(sl, _mm_unpacklo_epi8(d, zero)), mix(sh, _mm_unpackhi_epi8(d, zero)));
    __m128i out = _mm_or_si128(_mm_and_si128(opaque, _mm_packus_epi16(sl, sh)), _mm_andnot_si128(opaque, mixed));
    out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i], d = dst[i];
    const unsigned sa = A(s), ia = 256 - sa;
    const unsigned r = (R(s) * sa + (d >> 16 & 255) * ia) >> 8;
    const unsigned g = (G(s) * sa + (d >> 8 & 255) * ia) >> 8;
    const unsigned b = (B(s) * sa + (d & 255) * ia) >> 8;
    const unsigned a = sa + (((d >> 24) * (255 - sa)) >> 8);
    const uint32_t mixed = Pack(a, r, g, b), opaque = Pack(255, R(s), G(s), B(s));
    dst[i] = sa == 0 ? d : sa == 255 ? opaque : mixed;
  }
}

// The general blitter's arithmetic: modulate, premultiply (alpha and
// additive), then the blend, every step rounded down by a division by 255.
template <BlendMode kBlend>
void BlendRowGeneral(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, const Paint& p) {
  const unsigned mr = p.r, mg = p.g, mb = p.b, ma = p.a;
  int i = 0;
#if defined(__SSE2__)
  if constexpr (kBlend == BlendMode::Alpha) {
    // Four pixels a step in 16-bit channels (every product is of two bytes).
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), k255 = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i mod = _mm_set_epi16(short(ma), short(mr), short(mg), short(mb), short(ma), short(mr), short(mg),
                                      short(mb));  // in the screen's B, G, R, A order
    auto div255 = [&](__m128i x) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
    };
    auto swizzle = [](__m128i x) {
      return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    };
    auto blend = [&](__m128i sv, __m128i dv) {
      const __m128i m = div255(_mm_mullo_epi16(swizzle(sv), mod));
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
      const __m128i premultiplied = div255(_mm_mullo_epi16(m, a));
      const __m128i source = _mm_or_si128(_mm_and_si128(alphaLanes, m), _mm_andnot_si128(alphaLanes, premultiplied));
      return _mm_add_epi16(source, div255(_mm_mullo_epi16(dv, _mm_sub_epi16(k255, a))));
    };
    // Whole steps of transparent texels leave the screen as it is and,
    // unmodulated, opaque ones replace it (the arithmetic gives exactly that).
    const bool unmodulated = (mr & mg & mb & ma) == 255;
    const __m128i alphaBits = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i sa = _mm_and_si128(s, alphaBits);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
      if (unmodulated && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaBits)) == 0xFFFF) {
        const __m128i lo = swizzle(_mm_unpacklo_epi8(s, zero)), hi = swizzle(_mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
      const __m128i lo = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t s = src[i], d = dst[i];
    unsigned sr = Div255(R(s) * mr), sg = Div255(G(s) * mg), sb = Div255(B(s) * mb);
    const unsigned sa = Div255(A(s) * ma), ia = 255 - sa;
    unsigned dr = d >> 16 & 255, dg = d >> 8 & 255, db = d & 255, da = d >> 24;
    if constexpr (kBlend == BlendMode::Alpha || kBlend == BlendMode::Additive) {
      // (x * 255 / 255 is x: premultiplying by an opaque alpha changes nothing)
      sr = Div255(sr * sa), sg = Div255(sg * sa), sb = Div255(sb * sa);
    }
    if constexpr (kBlend == BlendMode::Alpha) {
      dr = sr + Div255(ia * dr), dg = sg + Div255(ia * dg), db = sb + Div255(ia * db), da = sa + Div255(ia * da);
    } else if constexpr (kBlend == BlendMode::Additive) {
      dr = std::min(255u, sr + dr), dg = std::min(255u, sg + dg), db = std::min(255u, sb + db);
    } else if constexpr (kBlend == BlendMode::Multiply) {
      dr = std::min(255u, (sr * dr + dr * ia) / 255), dg = std::min(255u, (sg * dg + dg * ia) / 255);
      db = std::min(255u, (sb * db + db * ia) / 255), da = std::min(255u, (sa * da + da * ia) / 255);
    } else {
      dr = sr, dg = sg, db = sb, da = sa;
    }
    dst[i] = Pack(da, dr, dg, db);
  }
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n, const Paint& p) {
  if (p.plainAlpha) return BlendRowPlain(dst, src, n);
  switch (p.blend) {
    case BlendMode::Alpha:
      return BlendRowGeneral<BlendMode::Alpha>(dst, src, n, p);
    case BlendMode::Additive:
      return BlendRowGeneral<BlendMode::Additive>(dst, src, n, p);
    case BlendMode::Multiply:
      return BlendRowGeneral<BlendMode::Multiply>(dst, src, n, p);
    case BlendMode::Replace:
      return BlendRowGeneral<BlendMode::Replace>(dst, src, n, p);
  }
}

// A flat colour alpha-blended over a span (the renderer's rectangle fill):
// colour premultiplied once, then d * (255 - a) / 255 added.
void FillSpanAlpha(uint32_t* __restrict dst, int n, unsigned r, unsigned g, unsigned b, unsigned a) {
  r = r * a / 255, g = g * a / 255, b = b * a / 255;
  const unsigned ia = 255 - a;
  if (ia == 0) {
    std::fill_n(dst, n, Pack(a, r, g, b));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a step in 16-bit channels (ia * d + 1 + (ia * d >> 8) stays
  // below 65536).
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), factor = _mm_set1_epi16(short(ia));
  const __m128i add = _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
  auto scale = [&](__m128i channels) {
    const __m128i x = _mm_mullo_epi16(channels, factor);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), add);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = scale(_mm_unpacklo_epi8(d, zero)), hi = scale(_mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t d = dst[i];
    dst[i] = Pack(Div255(ia * (d >> 24)) + a, Div255(ia * (d >> 16 & 255)) + r, Div255(ia * (d >> 8 & 255)) + g,
                  Div255(ia * (d & 255)) + b);
  }
}

// A flat colour alpha-blended over a span the way SDL's triangle filler
// gives it: alpha 0 leaves the screen alone, 255 replaces it, else every channel is
// c * a / 256 + d * (255 - a) / 256, each rounded down, alpha counted as 255.
void FillSpanTriangleAlpha(uint32_t* __restrict dst, int n, unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a == 0) return;
  if (a == 255) {
    std::fill_n(dst, n, Pack(255, r, g, b));
    return;
  }
  const unsigned ia = 255 - a;
  const uint32_t base = Pack(255 * a >> 8, r * a >> 8, g * a >> 8, b * a >> 8);
  for (int i = 0; i < n; ++i) {
    const uint32_t d = dst[i];
    dst[i] = base + Pack((d >> 24) * ia >> 8, (d >> 16 & 255) * ia >> 8, (d >> 8 & 255) * ia >> 8, (d & 255) * ia >> 8);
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
  // The source rectangle in whole texels, both ends cut towards zero (uv
  // between texels included). One cut to nothing is drawn another way: SDL's.
  const float u0 = tl.tex_coord.x * float(tw), v0 = tl.tex_coord.y * float(th);
  const float u1 = br.tex_coord.x * float(tw), v1 = br.tex_coord.y * float(th);
  SDL_Rect src{int(u0), int(v0), int(u1) - int(u0), int(v1) - int(v0)};
  src = Intersect(src, SDL_Rect{0, 0, tw, th});
  if (src.w <= 0 || src.h <= 0) return false;
  if (dst.w <= 0 || dst.h <= 0) return true;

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
               reinterpret_cast<const uint32_t*>(texels + size_t(src.y + skipY + y) * texPitch) + src.x + skipX, area.w,
               paint);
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

  if (!linear) {
    const uint32_t incX = uint32_t((int64_t(src.w) << 16) / dst.w), incY = uint32_t((int64_t(src.h) << 16) / dst.h);
    scratch.columns.resize(size_t(area.w));
    for (int i = 0; i < area.w; ++i) scratch.columns[i] = src.x + int((incX / 2 + uint32_t(skipX + i) * incX) >> 16);
    for (int y = 0; y < area.h; ++y) {
      const int sy = src.y + int((incY / 2 + uint32_t(skipY + y) * incY) >> 16);
      const uint32_t* line = reinterpret_cast<const uint32_t*>(texels + size_t(sy) * texPitch);
      for (int i = 0; i < area.w; ++i) scratch.row[i] = line[scratch.columns[i]];
      BlendRow(canvas.pixels + size_t(area.y + y) * canvas.stride + area.x, scratch.row.data(), area.w, paint);
    }
    return true;
  }

  if (src.w < 2 || src.h < 2) return false;
  const LinearAxis ax = LinearSetup(src.w, dst.w), ay = LinearSetup(src.h, dst.h);
  scratch.columns.resize(size_t(area.w));
  scratch.fractions.resize(size_t(area.w));
  scratch.pairWeights.resize(size_t(area.w));
  for (int i = 0; i < area.w; ++i) {
    int index, weight;
    LinearSample(ax, skipX + i, src.w, index, weight);
    scratch.columns[i] = src.x + index;
    scratch.fractions[i] = uint8_t(weight);
    scratch.pairWeights[i] = (128 - weight) | weight << 16;
  }
  for (int y = 0; y < area.h; ++y) {
    int index, wy;
    LinearSample(ay, skipY + y, src.h, index, wy);
    const uint32_t* r0;
    const uint32_t* r1;
    // Rows past the first or last texel centre take that row alone.
    const int64_t fp = ay.start + int64_t(skipY + y) * ay.step;
    if (fp < 0 || (fp >> 16) > src.h - 2) {
      const int edge = fp < 0 ? 0 : src.h - 1;
      r0 = r1 = reinterpret_cast<const uint32_t*>(texels + size_t(src.y + edge) * texPitch);
      wy = 0;
    } else {
      r0 = reinterpret_cast<const uint32_t*>(texels + size_t(src.y + index) * texPitch);
      r1 = reinterpret_cast<const uint32_t*>(texels + size_t(src.y + index + 1) * texPitch);
    }
    const unsigned wy0 = unsigned(wy), wy1 = 128 - wy0;
    // Both directions weighted before one rounding down (SDL's vector path,
    // which the edges share): each channel is
    // ((left0 * wy1 + left1 * wy) * wx1 + (right0 * wy1 + right1 * wy) * wx) >> 14.
    uint32_t* __restrict out = scratch.row.data();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vy1 = _mm_set1_epi16(short(wy1)), vy0 = _mm_set1_epi16(short(wy0));
    const int first = scratch.columns[0], span = scratch.columns[area.w - 1] + 2 - first;
    if (span <= 2 * area.w) {
      // Enlarged (or near its size): the two rows weighted once a texel, then
      // each pixel weighs two neighbours of that (the same sums).
      scratch.weighted.resize(size_t(span) * 4 + 8);
      int16_t* weighted = scratch.weighted.data();
      int t = 0;
      for (; t + 4 <= span; t += 4) {
        const __m128i top = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + first + t));
        const __m128i bottom = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + first + t));
        auto weigh = [&](__m128i a, __m128i b) {
          return _mm_add_epi16(_mm_mullo_epi16(a, vy1), _mm_mullo_epi16(b, vy0));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(weighted + t * 4),
                         weigh(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(weighted + t * 4 + 8),
                         weigh(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero)));
      }
      for (; t < span; ++t)
        for (int shift = 0, ch = 0; shift < 32; shift += 8, ++ch)
          weighted[t * 4 + ch] = int16_t((r0[first + t] >> shift & 255) * wy1 + (r1[first + t] >> shift & 255) * wy0);
      // Two pixels a step: each the left and right sums of its channels
      // weighed by (128 - wx, wx), shifted down, packed to bytes.
      const int32_t* __restrict columns = scratch.columns.data();
      const int32_t* __restrict pairWeights = scratch.pairWeights.data();
      auto pixel = [&](int i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weighted + (columns[i] - first) * 4));
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));  // left, right per channel
        return _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(pairWeights[i])), 14);
      };
      int i = 0;
      for (; i + 2 <= area.w; i += 2) {
        const __m128i two = _mm_packs_epi32(pixel(i), pixel(i + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two, two));
      }
      if (i < area.w) {
        const __m128i one = _mm_packs_epi32(pixel(i), pixel(i));
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(one, one)));
      }
    } else
      for (int i = 0; i < area.w; ++i) {
        const int c = scratch.columns[i];
        const unsigned wx = scratch.fractions[i];
        // Texels c and c + 1 of both rows, as 16-bit channels.
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + c)), zero);
        const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + c)), zero);
        const __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, vy1), _mm_mullo_epi16(bottom, vy0));
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));  // left, right per channel
        __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32(int((128 - wx) | wx << 16)));
        sum = _mm_srli_epi32(sum, 14);
        sum = _mm_packs_epi32(sum, sum);
        out[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
      }
#else
    for (int i = 0; i < area.w; ++i) {
      const int c = scratch.columns[i];
      const unsigned wx = scratch.fractions[i], wx1 = 128 - wx;
      const uint32_t a0 = r0[c], a1 = r0[c + 1], b0 = r1[c], b1 = r1[c + 1];
      uint32_t v = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const unsigned left = (a0 >> shift & 255) * wy1 + (b0 >> shift & 255) * wy0;
        const unsigned right = (a1 >> shift & 255) * wy1 + (b1 >> shift & 255) * wy0;
        v |= ((left * wx1 + right * wx) >> 14) << shift;
      }
      out[i] = v;
    }
#endif
    BlendRow(canvas.pixels + size_t(area.y + y) * canvas.stride + area.x, scratch.row.data(), area.w, paint);
  }
  return true;
}

namespace {

// Division rounded down, for d > 0.
inline int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline int FloorDiv32(int n, int d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// SDL keeps triangle corners in fixed point with one fractional bit (whole
// pixels doubled), so pixel centres fall on odd numbers. Corners from
// farther out than this would overflow its 32-bit edge arithmetic (and
// ours).
constexpr float kTriangleReach = 4000.f;

struct Corner {
  int64_t x, y;
};

inline int64_t Cross(Corner a, Corner b, int64_t cx, int64_t cy) {
  return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// One texel coordinate interpolated along a span: q + r / area, stepped
// exactly without a division per pixel (every part fits 32 bits for corners
// within kTriangleReach).
struct TexelStep {
  int q = 0, r = 0, dq = 0, dr = 0;
  // The step of `stepNumerator` / `area` a pixel.
  TexelStep(int64_t stepNumerator, int64_t area) {
    const int64_t whole = FloorDiv(stepNumerator, area);
    dq = int(whole), dr = int(stepNumerator - whole * area);
  }
  // Starting at `numerator` / `area` (never negative inside a triangle).
  TexelStep At(int64_t numerator, int64_t area) const {
    TexelStep t = *this;
    t.q = int(numerator / area), t.r = int(numerator % area);
    return t;
  }
};

// The nearest texels along a span of `n` pixels; `u4` and `v4` hold the
// steps of four pixels.
void GatherSpan(uint32_t* __restrict out, int n, const uint8_t* texels, int pitch, int area, TexelStep u, TexelStep v,
                const TexelStep& u4, const TexelStep& v4) {
  ptrdiff_t row = ptrdiff_t(v.q) * pitch;
  const ptrdiff_t rowStep = ptrdiff_t(v.dq) * pitch;
  int column = u.q, ur = u.r, vr = v.r;
  auto next = [&] {
    column += u.dq, ur += u.dr, row += rowStep, vr += v.dr;
    const bool carryU = ur >= area, carryV = vr >= area;
    column += carryU, ur -= carryU ? area : 0;
    row += carryV ? pitch : 0, vr -= carryV ? area : 0;
  };
  int i = 0;
#if defined(__SSE2__)
  if (n >= 8 && pitch % 4 == 0) {
    // Four pixels side by side, each lane stepping four at a time; offsets in
    // texels.
    const int pitchTexels = pitch / 4;
    alignas(16) int lanes[4][4];  // column, its remainder, row offset, its remainder
    for (int k = 0; k < 4; ++k, next())
      lanes[0][k] = column, lanes[1][k] = ur, lanes[2][k] = int(row / 4), lanes[3][k] = vr;
    __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[0]));
    __m128i cr = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[1]));
    __m128i r = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[2]));
    __m128i rr = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[3]));
    const __m128i dc = _mm_set1_epi32(u4.dq), dcr = _mm_set1_epi32(u4.dr);
    const __m128i dr = _mm_set1_epi32(v4.dq * pitchTexels), drr = _mm_set1_epi32(v4.dr);
    const __m128i whole = _mm_set1_epi32(area), below = _mm_set1_epi32(area - 1), down = _mm_set1_epi32(pitchTexels);
    const uint32_t* t = reinterpret_cast<const uint32_t*>(texels);
    for (; i + 4 <= n; i += 4) {
      const __m128i at = _mm_add_epi32(r, c);
      out[i] = t[_mm_cvtsi128_si32(at)];
      out[i + 1] = t[_mm_cvtsi128_si32(_mm_srli_si128(at, 4))];
      out[i + 2] = t[_mm_cvtsi128_si32(_mm_srli_si128(at, 8))];
      out[i + 3] = t[_mm_cvtsi128_si32(_mm_srli_si128(at, 12))];
      c = _mm_add_epi32(c, dc), cr = _mm_add_epi32(cr, dcr);
      const __m128i carryU = _mm_cmpgt_epi32(cr, below);
      c = _mm_sub_epi32(c, carryU), cr = _mm_sub_epi32(cr, _mm_and_si128(carryU, whole));
      r = _mm_add_epi32(r, dr), rr = _mm_add_epi32(rr, drr);
      const __m128i carryV = _mm_cmpgt_epi32(rr, below);
      r = _mm_add_epi32(r, _mm_and_si128(carryV, down)), rr = _mm_sub_epi32(rr, _mm_and_si128(carryV, whole));
    }
    // The rest from the first lane.
    column = _mm_cvtsi128_si32(c), ur = _mm_cvtsi128_si32(cr);
    row = ptrdiff_t(_mm_cvtsi128_si32(r)) * 4, vr = _mm_cvtsi128_si32(rr);
  }
#endif
  for (; i < n; ++i) {
    out[i] = reinterpret_cast<const uint32_t*>(texels + row)[column];
    next();
  }
}

}  // namespace

bool MayFormRectangle(const SDL_Vertex* const a[3], const SDL_Vertex* const b[3]) {
  float xs[2], ys[2];
  int nx = 0, ny = 0;
  auto add = [](float(&set)[2], int& n, float v) {
    for (int i = 0; i < n; ++i)
      if (set[i] == v) return true;
    if (n == 2) return false;
    set[n++] = v;
    return true;
  };
  for (const SDL_Vertex* const* t : {a, b})
    for (int i = 0; i < 3; ++i)
      if (!add(xs, nx, t[i]->position.x) || !add(ys, ny, t[i]->position.y)) return false;
  return true;
}

bool DrawTriangle(ArgbCanvas& canvas, FillScratch& scratch, const RgbaSource* texture, BlendMode blend,
                  const SDL_Vertex* const v[3]) {
  auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  const SDL_Color color = v[0]->color;
  if (!same(color, v[1]->color) || !same(color, v[2]->color)) return false;
  Corner d[3], s[3] = {};
  for (int i = 0; i < 3; ++i) {
    const SDL_FPoint p = v[i]->position;
    if (!(std::abs(p.x) < kTriangleReach && std::abs(p.y) < kTriangleReach)) return false;
    d[i] = {int64_t(int(p.x)) * 2, int64_t(int(p.y)) * 2};
  }
  const int tw = texture ? texture->width : 0, th = texture ? texture->height : 0;
  if (texture) {
    if (tw <= 0 || th <= 0) return false;
    for (int i = 0; i < 3; ++i) {
      const SDL_FPoint uv = v[i]->tex_coord;
      if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) return false;
      s[i] = {int(uv.x * float(tw)), int(uv.y * float(th))};
    }
    // The largest coordinate of each axis counts as the texel before it,
    // unless all three corners share it.
    auto pullIn = [&](int64_t Corner::*axis, int size) {
      const int64_t lo = std::min({s[0].*axis, s[1].*axis, s[2].*axis});
      const int64_t hi = std::max({s[0].*axis, s[1].*axis, s[2].*axis});
      for (Corner& c : s)
        if (hi > lo && c.*axis == hi) --(c.*axis);
      return std::max({s[0].*axis, s[1].*axis, s[2].*axis}) < size;
    };
    // (All three on the picture's far edge would read past it: SDL's.)
    if (!pullIn(&Corner::x, tw) || !pullIn(&Corner::y, th)) return false;
  }

  int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
  if (area == 0) return true;  // nothing to draw
  const int64_t sign = area > 0 ? 1 : -1;
  area *= sign;
  // An edge owns the pixel centres on it when it is a top or left edge.
  auto owns = [&](Corner a, Corner b) {
    if (sign > 0) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
  };
  const int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
  const int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
  const SDL_Rect box =
      Intersect({int(minX >> 1), int(minY >> 1), int((maxX - minX) >> 1), int((maxY - minY) >> 1)}, canvas.clip);
  if (box.w <= 0 || box.h <= 0) return true;

  // Edge i is opposite corner i; w[i] at the box's first pixel centre, and
  // its steps one pixel right and one down.
  const int opposite[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  int64_t w[3], stepX[3], stepY[3], bias[3];
  const int64_t px = 2 * int64_t(box.x) + 1, py = 2 * int64_t(box.y) + 1;
  for (int i = 0; i < 3; ++i) {
    const Corner a = d[opposite[i][0]], b = d[opposite[i][1]];
    w[i] = Cross(a, b, px, py) * sign;
    stepX[i] = -2 * (b.y - a.y) * sign;
    stepY[i] = 2 * (b.x - a.x) * sign;
    bias[i] = owns(a, b) ? 0 : -1;
  }

  Paint paint;
  paint.r = color.r, paint.g = color.g, paint.b = color.b, paint.a = color.a;
  paint.blend = blend;
  // A flat colour under another blend goes through the general blitter as
  // a texel of that colour, unmodulated.
  const bool flatAlpha = !texture && blend == BlendMode::Alpha;
  const uint32_t flatTexel =
      uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 | uint32_t(color.a) << 24;
  if (!texture) paint.r = paint.g = paint.b = paint.a = 255;
  scratch.row.resize(size_t(box.w));
  // Texel coordinates: s2 plus the weights of corners 0 and 1 times their
  // offsets from corner 2, over the area.
  const int64_t ex = s[0].x - s[2].x, fx = s[1].x - s[2].x, ey = s[0].y - s[2].y, fy = s[1].y - s[2].y;
  const int64_t du = stepX[0] * ex + stepX[1] * fx, dv = stepX[0] * ey + stepX[1] * fy;
  const TexelStep stepU(du, area), stepV(dv, area), stepU4(4 * du, area), stepV4(4 * dv, area);

  for (int y = 0; y < box.h; ++y) {
    // The run of pixel centres inside all three edges.
    // (32-bit divisions: every edge value on the screen fits, corners being
    // within kTriangleReach.)
    int lo = 0, hi = box.w - 1;
    for (int i = 0; i < 3; ++i) {
      const int at = int(w[i] + bias[i]), step = int(stepX[i]);
      if (step > 0) {
        lo = std::max(lo, FloorDiv32(-at + step - 1, step));
      } else if (step < 0) {
        hi = std::min(hi, FloorDiv32(at, -step));
      } else if (at < 0) {
        hi = -1;
      }
    }
    if (lo <= hi) {
      const int n = int(hi - lo + 1);
      uint32_t* out = canvas.pixels + size_t(box.y + y) * canvas.stride + box.x + lo;
      if (flatAlpha) {
        FillSpanTriangleAlpha(out, n, color.r, color.g, color.b, color.a);
      } else {
        uint32_t* row = scratch.row.data();
        if (texture) {
          const int64_t w0 = w[0] + lo * stepX[0], w1 = w[1] + lo * stepX[1];
          GatherSpan(row, n, texture->pixels, texture->pitch, int(area),
                     stepU.At(w0 * ex + w1 * fx + s[2].x * area, area),
                     stepV.At(w0 * ey + w1 * fy + s[2].y * area, area), stepU4, stepV4);
        } else {
          std::fill_n(row, n, flatTexel);
        }
        BlendRow(out, row, n, paint);
      }
    }
    for (int i = 0; i < 3; ++i) w[i] += stepY[i];
  }
  return true;
}

}  // namespace engine::render_detail

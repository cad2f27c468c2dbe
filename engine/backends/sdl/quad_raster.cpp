// The quad rasteriser. A sprite's quad is a parallelogram with an affine texture mapping, so one
// mapping serves the whole quad; other quads are split into two triangles, each exact. The
// inner loops are templates per blend kind and tint, so the common case (an untinted sprite)
// does no work for tinting.
#include "engine/backends/sdl/quad_raster.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace engine {

namespace {

// round(x / 255) for x in 0..65025, exactly.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// The same on two 16-bit lanes at once (bits 0..15 and 16..31).
inline uint32_t div255x2(uint32_t x) {
  x += 0x00800080u;
  return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// dst + (src - dst) * a / 256 on the red-blue lanes at once and on green, with a of 255 taken
// as 256 so an opaque pixel replaces its target exactly. Within 1 of the exact blend.
inline uint32_t blendPixel(uint32_t src, uint32_t dst, uint32_t a) {
  a += a >> 7;
  const uint32_t drb = dst & 0x00ff00ffu, dg = dst & 0x0000ff00u;
  const uint32_t rb = (drb + ((((src & 0x00ff00ffu) - drb) * a) >> 8)) & 0x00ff00ffu;
  const uint32_t g = (dg + ((((src & 0x0000ff00u) - dg) * a) >> 8)) & 0x0000ff00u;
  return (dst & 0xff000000u) | rb | g;
}

struct Span {
  uint32_t* dst;
  int count;
  int32_t u, v, du, dv;  // texels in 16.16
};

template <BlendKind K, bool Tint, bool Fade>
inline void writePixel(uint32_t& d, uint32_t src, Color4B c) {
  uint32_t a = src >> 24;
  if constexpr (Fade) a = div255(a * c.a);
  if constexpr (Tint) {
    const uint32_t r = div255(((src >> 16) & 0xffu) * c.r), g = div255(((src >> 8) & 0xffu) * c.g),
                   b = div255((src & 0xffu) * c.b);
    src = (r << 16) | (g << 8) | b;
  }
  if constexpr (K == BlendKind::Copy) {
    d = (d & 0xff000000u) | (src & 0x00ffffffu);
  } else if constexpr (K == BlendKind::Blend) {
    if (a == 0) return;
    d = a == 255 ? (d & 0xff000000u) | (src & 0x00ffffffu) : blendPixel(src, d, a);
  } else if constexpr (K == BlendKind::Add) {
    if (a == 0) return;
    const uint32_t r = std::min(255u, ((d >> 16) & 0xffu) + div255(((src >> 16) & 0xffu) * a));
    const uint32_t g = std::min(255u, ((d >> 8) & 0xffu) + div255(((src >> 8) & 0xffu) * a));
    const uint32_t b = std::min(255u, (d & 0xffu) + div255((src & 0xffu) * a));
    d = (d & 0xff000000u) | (r << 16) | (g << 8) | b;
  } else {
    const uint32_t r = div255(((d >> 16) & 0xffu) * ((src >> 16) & 0xffu));
    const uint32_t g = div255(((d >> 8) & 0xffu) * ((src >> 8) & 0xffu));
    const uint32_t b = div255((d & 0xffu) * (src & 0xffu));
    d = (d & 0xff000000u) | (r << 16) | (g << 8) | b;
  }
}

// Four pixels of an untinted blend at once (SSE2, which every x86-64 has): the per-pixel work
// of a busy screen is almost all here.
template <bool Fade, class Fetch>
int blendFour(uint32_t* dst, int count, Fetch texel, Color4B c) {
  const __m128i zero = _mm_setzero_si128(), rgbMask = _mm_set1_epi32(0x00ffffff);
  const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i fade = _mm_set1_epi16(static_cast<short>(c.a + (c.a >> 7)));
  const __m128i full = _mm_set1_epi16(256);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint32_t p0 = texel(), p1 = texel(), p2 = texel(), p3 = texel();
    const __m128i src = _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0));
    // Sprites are mostly clear or solid: four clear texels leave the target as it is, and four
    // solid ones of an unfaded sprite replace it, exactly as the blend below would.
    const int alphaBits = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(src, alphaMask), zero)) & 0x8888;
    if (alphaBits == 0x8888) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if constexpr (!Fade) {
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(src, rgbMask), _mm_set1_epi32(-1))) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(_mm_and_si128(src, rgbMask), _mm_andnot_si128(rgbMask, d)));
        continue;
      }
    }
    __m128i sl = _mm_unpacklo_epi8(src, zero), sh = _mm_unpackhi_epi8(src, zero);
    __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    // Each pixel's alpha in all four of its lanes, then 0..255 taken to 0..256.
    __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xff), 0xff);
    __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xff), 0xff);
    al = _mm_add_epi16(al, _mm_srli_epi16(al, 7));
    ah = _mm_add_epi16(ah, _mm_srli_epi16(ah, 7));
    if constexpr (Fade) {
      al = _mm_srli_epi16(_mm_mullo_epi16(al, fade), 8);
      ah = _mm_srli_epi16(_mm_mullo_epi16(ah, fade), 8);
    }
    // src * a + dst * (256 - a) stays below 65536, so 16-bit lanes hold it.
    const __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(full, al))), 8);
    const __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(full, ah))), 8);
    const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(l, h), rgbMask), _mm_andnot_si128(rgbMask, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  return i;
}

// The same blend eight pixels at a time on machines with AVX2, checked once at run time. The
// arithmetic is blendFour's lane for lane, so the pixels do not depend on the machine; the
// texels are gathered, which is where the four-pixel path spends its time.
std::atomic<WideSimd> wideMode{WideSimd::Auto};

bool haveAvx2() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  // Measured on a first-generation EPYC: the four-pixel path is about 6 % faster there.
  static const bool pays = avx2 && !__builtin_cpu_is("znver1");
  switch (wideMode.load(std::memory_order_relaxed)) {
    case WideSimd::Auto: return pays;
    case WideSimd::On: return avx2;
    case WideSimd::Off: return false;
  }
  return false;
}

template <bool Fade>
__attribute__((target("avx2"))) inline __m256i blendEightPixels(__m256i src, __m256i d, Color4B c, bool& skip) {
  const __m256i zero = _mm256_setzero_si256(), rgbMask = _mm256_set1_epi32(0x00ffffff);
  const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
  const __m256i full = _mm256_set1_epi16(256);
  skip = false;
  const unsigned clear = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(src, alphaMask), zero)));
  if ((clear & 0x88888888u) == 0x88888888u) {
    skip = true;
    return d;
  }
  if constexpr (!Fade) {
    if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(src, rgbMask), _mm256_set1_epi32(-1)))) == 0xffffffffu)
      return _mm256_or_si256(_mm256_and_si256(src, rgbMask), _mm256_andnot_si256(rgbMask, d));
  }
  __m256i sl = _mm256_unpacklo_epi8(src, zero), sh = _mm256_unpackhi_epi8(src, zero);
  __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
  __m256i al = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sl, 0xff), 0xff);
  __m256i ah = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xff), 0xff);
  al = _mm256_add_epi16(al, _mm256_srli_epi16(al, 7));
  ah = _mm256_add_epi16(ah, _mm256_srli_epi16(ah, 7));
  if constexpr (Fade) {
    const __m256i fade = _mm256_set1_epi16(static_cast<short>(c.a + (c.a >> 7)));
    al = _mm256_srli_epi16(_mm256_mullo_epi16(al, fade), 8);
    ah = _mm256_srli_epi16(_mm256_mullo_epi16(ah, fade), 8);
  }
  const __m256i l = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sl, al), _mm256_mullo_epi16(dl, _mm256_sub_epi16(full, al))), 8);
  const __m256i h = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sh, ah), _mm256_mullo_epi16(dh, _mm256_sub_epi16(full, ah))), 8);
  return _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(l, h), rgbMask), _mm256_andnot_si256(rgbMask, d));
}

// An unrotated span: texels row[(u + k du) >> 16]. Advances u past the pixels done.
template <class Op>
__attribute__((target("avx2"))) int eightFromRow(uint32_t* dst, int count, const uint32_t* row, int32_t rowWidth,
                                                 int32_t& u, int32_t du, Color4B c) {
  const __m256i steps = _mm256_mullo_epi32(_mm256_set1_epi32(du), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(du) * 8u));
  __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), steps);
  // A picture drawn at its size or larger steps at most one texel a pixel, so eight pixels take
  // their texels from eight in a row: one load and a shuffle instead of a gather; down to half
  // its size, from sixteen in a row: two of each. That is where those texels lie inside the row;
  // the gather stays for the row's last few and for smaller or mirrored pictures.
  const bool magnified = du >= 0 && du <= 65536;
  const bool halved = du > 65536 && du <= 131072;
  const __m256i eight = _mm256_set1_epi32(8), seven = _mm256_set1_epi32(7);
  uint32_t lane0 = static_cast<uint32_t>(u);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i src;
    const int32_t first = static_cast<int32_t>(lane0) >> 16;
    if (magnified && first + 8 <= rowWidth) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
      src = _mm256_permutevar8x32_epi32(block, _mm256_sub_epi32(_mm256_srai_epi32(us, 16), _mm256_set1_epi32(first)));
    } else if (halved && first + 16 <= rowWidth) {
      const __m256i at = _mm256_sub_epi32(_mm256_srai_epi32(us, 16), _mm256_set1_epi32(first));  // 0..15
      const __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first)), at);
      const __m256i high =
          _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 8)), _mm256_sub_epi32(at, eight));
      src = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(at, seven));
    } else {
      src = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), _mm256_srai_epi32(us, 16), 4);
    }
    lane0 += static_cast<uint32_t>(du) * 8u;
    us = _mm256_add_epi32(us, stride);
    bool skip;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i out = Op::pixels(src, d, c, skip);
    if (!skip) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
  u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * static_cast<uint32_t>(i));
  return i;
}

// A rotated span: each texel clamped to the image. Advances u and v past the pixels done.
template <class Op>
__attribute__((target("avx2"))) int eightClamped(uint32_t* dst, int count, const uint8_t* base, int pitch,
                                                 int32_t maxU, int32_t maxV, int32_t& u, int32_t& v, int32_t du,
                                                 int32_t dv, Color4B c) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(_mm256_set1_epi32(du), lanes));
  __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(_mm256_set1_epi32(dv), lanes));
  const __m256i strideU = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(du) * 8u));
  const __m256i strideV = _mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(dv) * 8u));
  const __m256i zero = _mm256_setzero_si256(), hiU = _mm256_set1_epi32(maxU), hiV = _mm256_set1_epi32(maxV);
  const __m256i rowWords = _mm256_set1_epi32(pitch / 4);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(us, 16), zero), hiU);
    const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vs, 16), zero), hiV);
    const __m256i src = _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), _mm256_add_epi32(_mm256_mullo_epi32(ty, rowWords), tx), 4);
    us = _mm256_add_epi32(us, strideU);
    vs = _mm256_add_epi32(vs, strideV);
    bool skip;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i out = Op::pixels(src, d, c, skip);
    if (!skip) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
  }
  u = static_cast<int32_t>(static_cast<uint32_t>(u) + static_cast<uint32_t>(du) * static_cast<uint32_t>(i));
  v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(dv) * static_cast<uint32_t>(i));
  return i;
}

// round(x / 255) on eight 16-bit lanes, exactly as div255 does it for 0..65025.
inline __m128i div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four tinted or additive pixels at once, by exactly the rule writePixel follows for one: the
// tint, the fade and the additive sum are all exact divisions by 255, and the blend is the
// exact floor of src * a + dst * (256 - a), which is what blendPixel's packed lanes compute.
template <BlendKind K, bool Tint, bool Fade, class Fetch>
int shadeFour(uint32_t* dst, int count, Fetch texel, Color4B c) {
  static_assert(K == BlendKind::Blend || K == BlendKind::Add);
  const __m128i zero = _mm_setzero_si128(), rgbMask = _mm_set1_epi32(0x00ffffff);
  // Lanes run b, g, r, a for each of two pixels; the alpha lane's factor leaves it as it is.
  const __m128i tint = _mm_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
  const __m128i fade = _mm_set1_epi16(c.a);
  const __m128i full = _mm_set1_epi16(256);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint32_t p0 = texel(), p1 = texel(), p2 = texel(), p3 = texel();
    const __m128i src = _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1), static_cast<int>(p0));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i sl = _mm_unpacklo_epi8(src, zero), sh = _mm_unpackhi_epi8(src, zero);
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xff), 0xff);
    __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xff), 0xff);
    if constexpr (Fade) {
      al = div255x8(_mm_mullo_epi16(al, fade));
      ah = div255x8(_mm_mullo_epi16(ah, fade));
    }
    if constexpr (Tint) {
      sl = div255x8(_mm_mullo_epi16(sl, tint));
      sh = div255x8(_mm_mullo_epi16(sh, tint));
    }
    __m128i l, h;
    if constexpr (K == BlendKind::Blend) {
      al = _mm_add_epi16(al, _mm_srli_epi16(al, 7));
      ah = _mm_add_epi16(ah, _mm_srli_epi16(ah, 7));
      l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(full, al))), 8);
      h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(full, ah))), 8);
    } else {
      // At most 510 per lane; the pack below saturates it to 255.
      l = _mm_add_epi16(dl, div255x8(_mm_mullo_epi16(sl, al)));
      h = _mm_add_epi16(dh, div255x8(_mm_mullo_epi16(sh, ah)));
    }
    const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(l, h), rgbMask), _mm_andnot_si128(rgbMask, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
  return i;
}

// round(x / 255) on sixteen 16-bit lanes, as div255x8 does it on eight.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The eight-pixel loops' pixel work: the untinted blend, and shadeFour's rule lane for lane on
// eight pixels (the unpacks and packs work within each half, so pixels keep their places).
template <bool Fade>
struct BlendEight {
  __attribute__((target("avx2"))) static __m256i pixels(__m256i src, __m256i d, Color4B c, bool& skip) {
    return blendEightPixels<Fade>(src, d, c, skip);
  }
};

template <BlendKind K, bool Tint, bool Fade>
struct ShadeEight {
  __attribute__((target("avx2"))) static __m256i pixels(__m256i src, __m256i d, Color4B c, bool& skip) {
    const __m256i zero = _mm256_setzero_si256(), rgbMask = _mm256_set1_epi32(0x00ffffff);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    // Eight clear texels leave the target as it is, as the blend below would.
    skip = (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(src, alphaMask), zero))) &
            0x88888888u) == 0x88888888u;
    if (skip) return d;
    const __m256i tint = _mm256_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
    const __m256i fade = _mm256_set1_epi16(c.a);
    const __m256i full = _mm256_set1_epi16(256);
    __m256i sl = _mm256_unpacklo_epi8(src, zero), sh = _mm256_unpackhi_epi8(src, zero);
    const __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
    __m256i al = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sl, 0xff), 0xff);
    __m256i ah = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xff), 0xff);
    if constexpr (Fade) {
      al = div255x16(_mm256_mullo_epi16(al, fade));
      ah = div255x16(_mm256_mullo_epi16(ah, fade));
    }
    if constexpr (Tint) {
      sl = div255x16(_mm256_mullo_epi16(sl, tint));
      sh = div255x16(_mm256_mullo_epi16(sh, tint));
    }
    __m256i l, h;
    if constexpr (K == BlendKind::Blend) {
      al = _mm256_add_epi16(al, _mm256_srli_epi16(al, 7));
      ah = _mm256_add_epi16(ah, _mm256_srli_epi16(ah, 7));
      l = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sl, al), _mm256_mullo_epi16(dl, _mm256_sub_epi16(full, al))), 8);
      h = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(sh, ah), _mm256_mullo_epi16(dh, _mm256_sub_epi16(full, ah))), 8);
    } else {
      l = _mm256_add_epi16(dl, div255x16(_mm256_mullo_epi16(sl, al)));
      h = _mm256_add_epi16(dh, div255x16(_mm256_mullo_epi16(sh, ah)));
    }
    return _mm256_or_si256(_mm256_and_si256(_mm256_packus_epi16(l, h), rgbMask), _mm256_andnot_si256(rgbMask, d));
  }
};

// An opaque picture's texels over the target, its alpha bytes kept: a background stretched to
// a window that is not the design's size is all copy, one pixel at a time before.
struct CopyEight {
  __attribute__((target("avx2"))) static __m256i pixels(__m256i src, __m256i d, Color4B, bool& skip) {
    skip = false;
    const __m256i rgbMask = _mm256_set1_epi32(0x00ffffff);
    return _mm256_or_si256(_mm256_and_si256(src, rgbMask), _mm256_andnot_si256(rgbMask, d));
  }
};

// Which eight-pixel op a span kind has: the blends and the additive ones, tinted or not, and the
// untinted copy.
template <BlendKind K, bool Tint, bool Fade>
using EightOp = std::conditional_t<
    K == BlendKind::Copy, CopyEight,
    std::conditional_t<K == BlendKind::Blend && !Tint, BlendEight<Fade>, ShadeEight<K, Tint, Fade>>>;
template <BlendKind K, bool Tint>
constexpr bool kHasEight = K == BlendKind::Blend || K == BlendKind::Add || (K == BlendKind::Copy && !Tint);

// Which four-pixel path a span kind has (none for the rare multiply and tinted copy).
template <BlendKind K, bool Tint, bool Fade, class Fetch>
int groupsOfFour(uint32_t* dst, int count, Fetch texel, Color4B c) {
  if constexpr (K == BlendKind::Blend && !Tint) return blendFour<Fade>(dst, count, texel, c);
  else if constexpr (K == BlendKind::Blend || K == BlendKind::Add) return shadeFour<K, Tint, Fade>(dst, count, texel, c);
  else return 0;
}

template <BlendKind K, bool Tint, bool Fade>
void drawSpan(const Span& s, const RasterTexture& t, Color4B c) {
  // Everything in locals: stores through dst cannot then change what the loops read.
  uint32_t* __restrict dst = s.dst;
  const int count = s.count;
  const int32_t du = s.du, dv = s.dv;
  const int32_t maxU = t.width - 1, maxV = t.height - 1;
  const auto* base = reinterpret_cast<const uint8_t*>(t.pixels);
  const int pitch = t.pitch;
  int32_t u = s.u, v = s.v;
  const int64_t lastU = int64_t(u) + int64_t(du) * (count - 1);
  const bool uInside = (u >> 16) >= 0 && (u >> 16) <= maxU && (lastU >> 16) >= 0 && (lastU >> 16) <= maxU;
  if (dv == 0 && uInside) {
    // An unrotated quad: one texture row for the whole span and no clamping.
    const auto* __restrict row = reinterpret_cast<const uint32_t*>(base + std::clamp(v >> 16, 0, maxV) * pitch);
    int i = 0;
    if constexpr (K == BlendKind::Copy && !Tint) {
      // A background drawn at its own size: whole rows at memory speed.
      if (du == 65536) {
        const uint32_t* __restrict from = row + (u >> 16);
        for (; i < count; ++i) dst[i] = (dst[i] & 0xff000000u) | (from[i] & 0x00ffffffu);
        return;
      }
    }
    if constexpr (kHasEight<K, Tint>)
      if (haveAvx2()) i = eightFromRow<EightOp<K, Tint, Fade>>(dst, count, row, t.width, u, du, c);
    i += groupsOfFour<K, Tint, Fade>(dst + i, count - i, [&] { const uint32_t p = row[u >> 16]; u += du; return p; }, c);
    for (; i < count; ++i, u += du) writePixel<K, Tint, Fade>(dst[i], row[u >> 16], c);
    return;
  }
  // Rotated quads: each texel clamped to the image, as the mapping may step just outside it.
  auto texel = [&] {
    const int32_t tx = std::clamp(u >> 16, 0, maxU), ty = std::clamp(v >> 16, 0, maxV);
    u += du;
    v += dv;
    return reinterpret_cast<const uint32_t*>(base + ty * pitch)[tx];
  };
  int i = 0;
  if constexpr (kHasEight<K, Tint>)
    if (haveAvx2()) i = eightClamped<EightOp<K, Tint, Fade>>(dst, count, base, pitch, maxU, maxV, u, v, du, dv, c);
  i += groupsOfFour<K, Tint, Fade>(dst + i, count - i, texel, c);
  for (; i < count; ++i) writePixel<K, Tint, Fade>(dst[i], texel(), c);
}

using SpanFn = void (*)(const Span&, const RasterTexture&, Color4B);

template <BlendKind K>
SpanFn pick(bool tint, bool fade) {
  if (tint) return fade ? &drawSpan<K, true, true> : &drawSpan<K, true, false>;
  return fade ? &drawSpan<K, false, true> : &drawSpan<K, false, false>;
}

SpanFn spanFor(BlendKind k, Color4B c, bool opaqueTexture) {
  const bool tint = c.r != 255 || c.g != 255 || c.b != 255;
  const bool fade = c.a != 255;
  // An opaque, unfaded image blends as a plain copy.
  if (k == BlendKind::Blend && opaqueTexture && !fade) k = BlendKind::Copy;
  switch (k) {
    case BlendKind::Blend: return pick<BlendKind::Blend>(tint, fade);
    case BlendKind::Add: return pick<BlendKind::Add>(tint, fade);
    case BlendKind::Mod: return pick<BlendKind::Mod>(tint, fade);
    case BlendKind::Copy: return pick<BlendKind::Copy>(tint, false);
  }
  return nullptr;
}

// u and v (in texels) as affine functions of the pixel position.
struct Mapping {
  float u0, dudx, dudy, v0, dvdx, dvdy;  // u = u0 + dudx * x + dudy * y
};

bool mappingFrom(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float tw, float th, Mapping& m) {
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(det) > 1e-9f)) return false;
  const float au = a.u * tw, bu = b.u * tw, cu = c.u * tw;
  const float av = a.v * th, bv = b.v * th, cv = c.v * th;
  m.dudx = ((bu - au) * (c.y - a.y) - (cu - au) * (b.y - a.y)) / det;
  m.dudy = ((cu - au) * (b.x - a.x) - (bu - au) * (c.x - a.x)) / det;
  m.dvdx = ((bv - av) * (c.y - a.y) - (cv - av) * (b.y - a.y)) / det;
  m.dvdy = ((cv - av) * (b.x - a.x) - (bv - av) * (c.x - a.x)) / det;
  m.u0 = au - m.dudx * a.x - m.dudy * a.y;
  m.v0 = av - m.dvdx * a.x - m.dvdy * a.y;
  return true;
}

// ceil and floor of a float known to lie well inside int's range, by truncation and one
// compare: what std::ceil and std::floor give, without the sequence the compiler must emit for
// them on plain x86-64 (no SSE4.1 rounding), which cost a fifth of a busy frame's row set-up.
inline int ceilToInt(float v) {
  const int t = static_cast<int>(v);
  return t + (v > static_cast<float>(t));
}
inline int floorToInt(float v) {
  const int t = static_cast<int>(v);
  return t - (v < static_cast<float>(t));
}
// Texel positions in 16.16 stay far inside int32 for any picture the cache accepts (4096 px);
// a wild mapping is held at the edge of the range instead of overflowing.
inline int32_t fixedFloor(float v) { return floorToInt(std::clamp(v, -1073741824.0f, 1073741824.0f)); }

// One edge of a polygon, kept from its upper end (smaller y) so that two polygons sharing it
// compute the same x on every row.
struct Edge {
  float ax, ay, by, slope;  // x = ax + (y - ay) * slope for ay <= y < by
};

// Fills the convex polygon `p` (n corners, at most 4) row by row. A row's pixel centre y is
// inside an edge when it lies in [low end, high end): each edge counts for the rows it spans
// once, so neighbouring polygons neither overlap nor leave gaps.
void fillConvex(const RasterTarget& tg, const RasterVertex* p, int n, const Mapping& m, const RasterTexture& tex,
                Color4B colour, SpanFn span) {
  Edge edges[4];
  int edgeCount = 0;
  float minY = p[0].y, maxY = p[0].y;
  for (int i = 0; i < n; ++i) {
    minY = std::min(minY, p[i].y);
    maxY = std::max(maxY, p[i].y);
    const RasterVertex* a = &p[i];
    const RasterVertex* b = &p[(i + 1) % n];
    if (a->y == b->y) continue;
    if (a->y > b->y) std::swap(a, b);
    edges[edgeCount++] = {a->x, a->y, b->y, (b->x - a->x) / (b->y - a->y)};
  }
  const int y0 = std::max({0, tg.firstRow, static_cast<int>(std::ceil(minY - 0.5f))});
  const int y1 = std::min({tg.height, tg.endRow, static_cast<int>(std::ceil(maxY - 0.5f))});
  const int32_t du = static_cast<int32_t>(m.dudx * 65536.0f), dv = static_cast<int32_t>(m.dvdx * 65536.0f);
  const float edgeLimit = static_cast<float>(tg.width) + 1;
  // The pixel columns of a row whose edges cross it between xl and xr. Held to just outside the
  // target first, so the conversion is always in range; the max and min then give what they
  // would for any value.
  auto columns = [&](float xl, float xr, int& x0, int& x1) {
    x0 = std::max(0, ceilToInt(std::clamp(xl - 0.5f, -1.0f, edgeLimit)));
    x1 = std::min(tg.width, ceilToInt(std::clamp(xr - 0.5f, -1.0f, edgeLimit)));
  };
  // An upright rectangle (most sprites) has two vertical edges over its whole height: every row
  // has the same columns, found once. A vertical edge's x is ax + (yc - ay) * 0, which is ax.
  const bool upright = edgeCount == 2 && edges[0].slope == 0 && edges[1].slope == 0 && edges[0].ay == minY &&
                       edges[1].ay == minY && edges[0].by == maxY && edges[1].by == maxY;
  int uprightX0 = 0, uprightX1 = 0;
  if (upright) {
    const float xl = std::min(edges[0].ax, edges[1].ax), xr = std::max(edges[0].ax, edges[1].ax);
    if (!(xr > xl)) return;
    columns(xl, xr, uprightX0, uprightX1);
    if (uprightX1 <= uprightX0) return;
  }
  // The texel positions are affine in the pixel position, so over the rows and columns drawn
  // they lie between their values at the corners of that box: when those are all far inside
  // int32, no row needs fixedFloor's clamp (a quarter of its range is left for rounding).
  bool tame = false;
  if (y1 > y0) {
    const float bx[2] = {0.5f, static_cast<float>(tg.width) - 0.5f};
    const float by[2] = {y0 + 0.5f, y1 - 0.5f};
    tame = true;
    for (float cx : bx)
      for (float cy : by) {
        const float fu = (m.u0 + m.dudx * cx + m.dudy * cy) * 65536.0f;
        const float fv = (m.v0 + m.dvdx * cx + m.dvdy * cy) * 65536.0f;
        tame = tame && std::fabs(fu) < 536870912.0f && std::fabs(fv) < 536870912.0f;
      }
  }
  for (int y = y0; y < y1; ++y) {
    const float yc = y + 0.5f;
    int x0 = uprightX0, x1 = uprightX1;
    if (!upright) {
      float xl = INFINITY, xr = -INFINITY;
      for (int i = 0; i < edgeCount; ++i) {
        const Edge& e = edges[i];
        if (yc < e.ay || yc >= e.by) continue;
        const float x = e.ax + (yc - e.ay) * e.slope;
        xl = std::min(xl, x);
        xr = std::max(xr, x);
      }
      if (!(xr > xl)) continue;
      columns(xl, xr, x0, x1);
      if (x1 <= x0) continue;
    }
    const float xc = x0 + 0.5f;
    Span s;
    s.dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(tg.pixels) + y * tg.pitch) + x0;
    s.count = x1 - x0;
    const float fu = (m.u0 + m.dudx * xc + m.dudy * yc) * 65536.0f;
    const float fv = (m.v0 + m.dvdx * xc + m.dvdy * yc) * 65536.0f;
    s.u = tame ? floorToInt(fu) : fixedFloor(fu);
    s.v = tame ? floorToInt(fv) : fixedFloor(fv);
    s.du = du;
    s.dv = dv;
    span(s, tex, colour);
  }
}

bool close(float a, float b) { return std::fabs(a - b) <= 1e-3f * (1 + std::fabs(a) + std::fabs(b)); }

}  // namespace

void setWideSimd(WideSimd mode) { wideMode.store(mode); }
bool wideSimdInUse() { return haveAvx2(); }

void drawQuad(const RasterTarget& target, const RasterVertex v[4], const RasterTexture& texture, Color4B colour,
              BlendKind blend) {
  if (!target.pixels || !texture.pixels || texture.width <= 0 || texture.height <= 0) return;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) || !std::isfinite(v[i].v)) return;
  const SpanFn span = spanFor(blend, colour, texture.opaque);
  const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
  // Texture coordinates are only exact across a quad when they follow its shape; a sprite's
  // always do.
  const bool parallelogram = close(v[0].x + v[2].x, v[1].x + v[3].x) && close(v[0].y + v[2].y, v[1].y + v[3].y) &&
                             close(v[0].u + v[2].u, v[1].u + v[3].u) && close(v[0].v + v[2].v, v[1].v + v[3].v);
  Mapping m;
  if (parallelogram) {
    if (mappingFrom(v[0], v[1], v[3], tw, th, m)) fillConvex(target, v, 4, m, texture, colour, span);
    return;
  }
  const RasterVertex first[3] = {v[0], v[1], v[2]}, second[3] = {v[0], v[2], v[3]};
  if (mappingFrom(first[0], first[1], first[2], tw, th, m)) fillConvex(target, first, 3, m, texture, colour, span);
  if (mappingFrom(second[0], second[1], second[2], tw, th, m)) fillConvex(target, second, 3, m, texture, colour, span);
}

}  // namespace engine

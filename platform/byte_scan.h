#pragma once
// The first of two bytes in a buffer, in one pass: where a line ends at a LF
// or at a CR, the two memchr calls it would take look at every byte twice.
// Thirty-two bytes a step on processors with SSE2 (every x86-64), a byte
// a step elsewhere.
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first byte in [from, end) that is a or b, or end.
inline const unsigned char* findEitherByte(const unsigned char* from, const unsigned char* end, unsigned char a,
                                           unsigned char b) {
  const unsigned char* p = from;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
  const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
  auto found = [&](const unsigned char* at) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB))));
  };
  // Two blocks a step: one branch for 32 bytes.
  for (; end - p >= 32; p += 32)
    if (unsigned mask = found(p) | found(p + 16) << 16) return p + __builtin_ctz(mask);
  if (end - p >= 16) {
    if (unsigned mask = found(p)) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p < end; ++p)
    if (*p == a || *p == b) return p;
  return end;
}

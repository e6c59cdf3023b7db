#pragma once
// Searches of a buffer for the bytes that matter, each in one pass: where a
// line ends at a LF or at a CR, the two memchr calls it would take look at
// every byte twice. Thirty-two bytes a step on processors with SSE2 (every
// x86-64), a byte a step elsewhere.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
// The first byte in [p, end) that found (a mask of the sixteen bytes at a
// place) marks, two blocks a step: one branch for 32 bytes. Null when none
// is marked before the last 15 bytes or fewer, which p is moved to.
template <typename Found>
inline const unsigned char* firstMarked(const unsigned char*& p, const unsigned char* end, Found found) {
  for (; end - p >= 32; p += 32)
    if (unsigned mask = found(p) | found(p + 16) << 16) return p + __builtin_ctz(mask);
  if (end - p >= 16) {
    if (unsigned mask = found(p)) return p + __builtin_ctz(mask);
    p += 16;
  }
  return nullptr;
}

inline __m128i blockAt(const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
#endif

// The first byte in [from, end) that is a or b, or end.
inline const unsigned char* findEitherByte(const unsigned char* from, const unsigned char* end, unsigned char a,
                                           unsigned char b) {
  const unsigned char* p = from;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(static_cast<char>(a));
  const __m128i wantB = _mm_set1_epi8(static_cast<char>(b));
  auto found = [&](const unsigned char* at) {
    __m128i block = blockAt(at);
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB))));
  };
  if (const unsigned char* hit = firstMarked(p, end, found)) return hit;
#endif
  for (; p < end; ++p)
    if (*p == a || *p == b) return p;
  return end;
}

// The first byte in [from, end) below 0x20 but TAB, and but LF and CR too
// where the line ends pass; or end.
inline const unsigned char* findBelowSpace(const unsigned char* from, const unsigned char* end, bool lineEndsPass) {
  const unsigned char* p = from;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  auto found = [&](const unsigned char* at) {
    __m128i block = blockAt(at);
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(block, below), block);
    __m128i passing = _mm_cmpeq_epi8(block, tab);
    if (lineEndsPass)
      passing = _mm_or_si128(passing, _mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(passing, control)));
  };
  if (const unsigned char* hit = firstMarked(p, end, found)) return hit;
#endif
  for (; p < end; ++p)
    if (*p < 0x20 && *p != '\t' && !(lineEndsPass && (*p == '\n' || *p == '\r'))) return p;
  return end;
}

// The first byte in [from, end) that ends a line or is a control character
// a download's text does not keep, or end. Where a line holds none, one
// pass finds its end and tells it clean.
inline const unsigned char* findLineStop(const unsigned char* from, const unsigned char* end) {
  return findBelowSpace(from, end, false);
}

// The length of the run of ASCII bytes that text (length bytes) starts
// with: sixty-four bytes a step with SSE2, eight elsewhere.
inline size_t asciiLength(const unsigned char* text, size_t length) {
  const unsigned char* p = text;
  const unsigned char* end = text + length;
#if defined(__SSE2__)
  for (; end - p >= 64; p += 64) {
    __m128i any = _mm_or_si128(_mm_or_si128(blockAt(p), blockAt(p + 16)), _mm_or_si128(blockAt(p + 32), blockAt(p + 48)));
    if (_mm_movemask_epi8(any)) break;
  }
  auto found = [](const unsigned char* at) { return static_cast<unsigned>(_mm_movemask_epi8(blockAt(at))); };
  if (const unsigned char* hit = firstMarked(p, end, found)) return static_cast<size_t>(hit - text);
#endif
  for (uint64_t eight; end - p >= 8 && (std::memcpy(&eight, p, 8), (eight & 0x8080808080808080ull) == 0);) p += 8;
  while (p < end && *p < 0x80) ++p;
  return static_cast<size_t>(p - text);
}

// Copies the bytes of [from, end) that come before the first a or b to out
// and returns where that byte stands, or end: a search and a copy in one
// pass. Thirty-two bytes a step on processors with SSE2, which may store
// up to 32 bytes past those copied: out needs that much room beyond them.
constexpr size_t copyOverrun = 32;
inline const char* copyUntilEitherByte(char* out, const char* from, const char* end, char a, char b) {
  const char* p = from;
#if defined(__SSE2__)
  const __m128i wantA = _mm_set1_epi8(a);
  const __m128i wantB = _mm_set1_epi8(b);
  auto found = [&](__m128i block) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, wantA), _mm_cmpeq_epi8(block, wantB))));
  };
  for (; end - p >= 32; p += 32, out += 32) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high);
    if (unsigned mask = found(low) | found(high) << 16) return p + __builtin_ctz(mask);
  }
  if (end - p >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    if (unsigned mask = found(block)) return p + __builtin_ctz(mask);
    p += 16;
    out += 16;
  }
#endif
  for (; p < end && *p != a && *p != b; ++p) *out++ = *p;
  return p;
}

// Where needle (length bytes, at least one) first stands whole in
// [from, end), or null: each place of its first byte is found with memchr
// and the rest compared there. For the short separators of a download,
// many times faster than the C library's memmem.
inline const char* findBytes(const char* from, const char* end, const char* needle, size_t length) {
  for (const char* p = from; static_cast<size_t>(end - p) >= length; ++p) {
    p = static_cast<const char*>(std::memchr(p, needle[0], static_cast<size_t>(end - p) - length + 1));
    if (!p) return nullptr;
    if (std::memcmp(p + 1, needle + 1, length - 1) == 0) return p;
  }
  return nullptr;
}

// A control character of a download's text: C0 but TAB and the line ends
// (a zero byte among them). Text fields never keep one.
inline bool isDroppedControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// True when [from, end) holds such a character.
inline bool holdsControl(const unsigned char* from, const unsigned char* end) {
  return findBelowSpace(from, end, true) != end;
}

// Takes those characters out of the length bytes of text, in place; the
// new length is returned, length less what went. Nothing moves before the
// first of them, which one pass finds.
inline size_t dropControls(char* text, size_t length) {
  auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t kept = static_cast<size_t>(findBelowSpace(bytes, bytes + length, true) - bytes);
  for (size_t i = kept; i < length; ++i)
    if (!isDroppedControl(bytes[i])) text[kept++] = text[i];
  return kept;
}

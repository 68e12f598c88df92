/*
 * Tells from the first bytes of a buffer whether a whole message frame has arrived, and gives its
 * encoding, type and lengths. The first byte picks the path: '2' goes to OrvDetectFrame2, '1' to
 * the text header code here, and any other byte is malformed. A text header is first tried against
 * one fixed 16-byte layout, and only when that fails is it parsed field by field.
 */
#include "msglib/core/FrameDetect.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldCodec.h"

// Fields may come in any order, other tags are skipped and a repeated tag overwrites the earlier
// value. Success needs both the length and the type by the time the text ends. The outputs may
// already be changed when it returns false.
bool OrvParseTextHeader(const char* text, const char* end, int& bodyLen, int& msgType,
                        int& consumed) {
  consumed = 0;
  if (!text) return false;
  bool sawLength = false;
  bool sawType = false;
  for (;;) {
    int tag = 0;
    std::string_view value;
    int n = OrvParseField(text + consumed, end, tag, value);
    if (n == 0) return sawLength && sawType;
    if (n < 0) return false;
    consumed += n;
    if (tag == MsgTags::MsgBodyLen) {
      bodyLen = OrvFieldToInt(value);
      if (bodyLen < 0 || bodyLen > kMaxTextBodyLen) return false;
      sawLength = true;
    } else if (tag == MsgTags::MsgType) {
      msgType = OrvFieldToInt(value);
      sawType = true;
    }
  }
}

// Reads 16 bytes with no length to check against, so the caller must have that many.
bool OrvIsWrittenHeader(const char* bytes) {
  // "1=", "~2=" and the closing "~" where the layout has them, and digits everywhere else.
  static constexpr char kLayout[] = "1=000000~2=0000~";
  constexpr unsigned kFixedAt = 0x8703;  // bytes 0, 1, 8, 9, 10 and 15
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i layout = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLayout));
  const auto fixed = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, layout)));
  // A byte is a digit when max(byte, '0') and min(byte, '9') both leave it unchanged; the
  // comparison is unsigned, so bytes from 0x80 up fail.
  const auto digits = static_cast<unsigned>(_mm_movemask_epi8(
      _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(chunk, _mm_set1_epi8('0')), chunk),
                    _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8('9')), chunk))));
  return (fixed & kFixedAt) == kFixedAt && (digits | kFixedAt) == 0xFFFF;
#else
  for (unsigned i = 0; i < 16; ++i) {
    const bool digit = bytes[i] >= '0' && bytes[i] <= '9';
    if ((kFixedAt >> i & 1) ? bytes[i] != kLayout[i] : !digit) return false;
  }
  return true;
#endif
}

bool OrvReadWrittenHeader(const char* bytes, int& bodyLen, int& msgType) {
  if (!OrvIsWrittenHeader(bytes)) return false;
  // Each number as eight digits, with zeros in front of it.
  std::uint64_t low;
  std::uint64_t high;
  std::memcpy(&low, bytes, sizeof low);
  std::memcpy(&high, bytes + 8, sizeof high);
  if constexpr (std::endian::native == std::endian::big) {
    low = __builtin_bswap64(low);
    high = __builtin_bswap64(high);
  }
  // "1=" becomes "00": "1=000123" is read as "00000123", giving 123.
  bodyLen = OrvEightDigits((low & ~0xFFFFull) | 0x3030ull);
  // The shift drops the closing "~" and the mask replaces what precedes the digits: "~2=0042~" is
  // read as "00000042", giving 42.
  msgType = OrvEightDigits((high << 8 & ~0xFFFFFFFFull) | 0x30303030ull);
  return true;
}

FrameStatus OrvDetectFrame(const char* bytes, std::size_t available, FrameInfo& info) {
  info = FrameInfo{};
  if (!bytes || available == 0) return FrameStatus::NeedMore;
  if (bytes[0] == '2') {
    if (available >= kBinHeaderLen) return OrvDetectFrame2(bytes, available, info);
    info.encoding = '2';
    return FrameStatus::NeedMore;
  }
  if (bytes[0] == '1') {
    info.encoding = '1';
    if (available < kTextHeaderLen) return FrameStatus::NeedMore;
    int consumed = 0;
    // A failed fast read leaves both outputs untouched.
    if (!OrvReadWrittenHeader(bytes, info.bodyLen, info.msgType) &&
        !OrvParseTextHeader(bytes, bytes + kTextHeaderLen, info.bodyLen, info.msgType, consumed)) {
      return FrameStatus::Malformed;
    }
    info.msgLen = info.bodyLen + kTextHeaderLen;
    // On NeedMore here, info already holds the type and full length.
    return available >= static_cast<std::size_t>(info.msgLen) ? FrameStatus::Complete
                                                              : FrameStatus::NeedMore;
  }
  return FrameStatus::Malformed;
}

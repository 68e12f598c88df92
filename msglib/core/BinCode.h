#pragma once
// CBinCode: the compact binary forms of single values, used by the "2" frame, the bitmap bodies
// of text frames and the binary list records. Each coder works on a cursor that knows where its
// buffer ends: a writer never writes past its buffer and a reader never reads past the received
// frame. The first coder that would cross the end marks the cursor failed; from then on every
// coder on that cursor does nothing and returns false, so a record can be coded field by field
// and checked once at the end.
//
// Multi-byte fixed-width numbers are little-endian. Stop-bit runs (integers, texts, presence
// bitmaps) end at the first byte with bit 7 set; a run that reaches the end of the frame first
// is malformed.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "msglib/core/PackedTime.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// Read position in received bytes.
struct CBinReader {
  const BYTE* pos = nullptr;
  const BYTE* end = nullptr;
  bool failed = false;

  CBinReader() = default;
  CBinReader(const void* data, std::size_t size)
      : pos(static_cast<const BYTE*>(data)), end(static_cast<const BYTE*>(data) + size) {}

  bool Ok() const { return !failed; }
  // Runs `read` (an out-of-line reader) on a copy of this reader and takes its state back. A
  // reader whose address is never taken stays in registers through an inline decode; one handed
  // to calls by reference is reloaded after each store of a decoded byte, which may alias it.
  // A read that succeeded left the reader as it was, not failed: said here, a decode that
  // stops at its first failure needs no test of the reader after each field.
  template <typename Read>
  [[gnu::always_inline]] bool Detached(Read&& read) {
    CBinReader copy = *this;
    const bool ok = read(copy);
    *this = copy;
    return ok && !failed;
  }
  std::size_t Remaining() const { return failed ? 0 : static_cast<std::size_t>(end - pos); }
  // True when `n` more bytes can be read; marks the reader failed otherwise.
  bool Need(std::size_t n) {
    if (failed || static_cast<std::size_t>(end - pos) < n) {
      failed = true;
      return false;
    }
    return true;
  }
  bool Skip(std::size_t n) {
    if (!Need(n)) return false;
    pos += n;
    return true;
  }
};

// Write position in a caller's fixed buffer. Running out of room fails the encode: the formats
// that use these buffers have hard limits (255-byte "2" bodies, 256-byte quote bodies).
struct CBinWriter {
  BYTE* begin = nullptr;
  BYTE* pos = nullptr;
  BYTE* end = nullptr;
  bool failed = false;

  CBinWriter(void* data, std::size_t capacity)
      : begin(static_cast<BYTE*>(data)),
        pos(static_cast<BYTE*>(data)),
        end(static_cast<BYTE*>(data) + capacity) {}

  bool Ok() const { return !failed; }
  std::size_t Size() const { return static_cast<std::size_t>(pos - begin); }
  bool Room(std::size_t n) {
    if (failed || static_cast<std::size_t>(end - pos) < n) {
      failed = true;
      return false;
    }
    return true;
  }
  bool Put(const void* bytes, std::size_t n) {
    if (!Room(n)) return false;
    if (n) std::memcpy(pos, bytes, n);
    pos += n;
    return true;
  }
};

// Appends `n` bytes, each count below 16 with its own append: its length known where it is
// compiled, the copy is a move or two inline, where a call of memcpy costs more than copying a
// symbol. A quote's texts are almost all that short.
inline void AppendText(std::string& s, const char* text, std::size_t n) {
  switch (n) {
    case 0:
      return;
    case 1:
      s.append(text, 1);
      return;
    case 2:
      s.append(text, 2);
      return;
    case 3:
      s.append(text, 3);
      return;
    case 4:
      s.append(text, 4);
      return;
    case 5:
      s.append(text, 5);
      return;
    case 6:
      s.append(text, 6);
      return;
    case 7:
      s.append(text, 7);
      return;
    case 8:
      s.append(text, 8);
      return;
    case 9:
      s.append(text, 9);
      return;
    case 10:
      s.append(text, 10);
      return;
    case 11:
      s.append(text, 11);
      return;
    case 12:
      s.append(text, 12);
      return;
    case 13:
      s.append(text, 13);
      return;
    case 14:
      s.append(text, 14);
      return;
    case 15:
      s.append(text, 15);
      return;
    default:
      s.append(text, n);
      return;
  }
}

// `text` into `s`: a new message's texts are empty, and emptying one and appending is a copy
// and a length, where assign's general replace also weighs overlap and moves the tail. A text
// taken from the string's own room goes the general way.
inline void AssignText(std::string& s, const char* text, std::size_t n) {
  const auto own = reinterpret_cast<std::uintptr_t>(s.data());
  const auto from = reinterpret_cast<std::uintptr_t>(text);
  if (from + n > own && from <= own + s.capacity()) [[unlikely]] {
    s.assign(text, n);
    return;
  }
  s.clear();
  AppendText(s, text, n);
}

class CBinCode {
 public:
  // Stop-bit integers: 1 to 5 bytes, most significant group first, bit 7 on the last byte, the
  // sign in bit 6 of the first.
  static int IntSize(int value) {
    if (value >= -64 && value <= 63) return 1;
    if (value >= -8192 && value <= 8191) return 2;
    if (value >= -1048576 && value <= 1048575) return 3;
    if (value >= -134217728 && value <= 134217727) return 4;
    return 5;
  }
  static bool EncodeInt(CBinWriter& out, int value) {
    int n = IntSize(value);
    if (!out.Room(static_cast<std::size_t>(n))) return false;
    for (int shift = 7 * (n - 1); shift > 0; shift -= 7) {
      *out.pos++ = static_cast<BYTE>((value >> shift) & 0x7F);
    }
    *out.pos++ = static_cast<BYTE>((value & 0x7F) | 0x80);
    return true;
  }
  // A stop-bit integer read straight off the bytes [p, end), for a decoder that keeps its own
  // cursor and stops at its first failed field: where the run ends (null when it does not end
  // within five bytes and the frame, or `p` is at the end) and its value (0 then). Nothing is
  // handed over by address, so cursor and value stay in registers. With five bytes at hand (most
  // numbers of a frame) none is checked against the end: the run ends within them or is
  // malformed (a run longer than five bytes cannot come from an encoder). Nearer the end (the
  // frame's last number) each byte is checked before it is read.
  struct SIntAt {
    const BYTE* next;
    int value;
  };
  [[gnu::always_inline]] static SIntAt ReadInt(const BYTE* p, const BYTE* end) {
    int value = 0;
    const std::ptrdiff_t left = end - p;
    const BYTE* next = nullptr;
    if (left >= 5) [[likely]] {
      next = IntRunEnd<false>(p, left, value);
    } else if (left > 0) {
      next = IntRunEnd<true>(p, left, value);
    }
    return {next, value};
  }
  // ReadInt on a reader, inline, as it is most of a quote's fields. A failed reader, an empty
  // one and a malformed run take the checked reader out of line.
  [[gnu::always_inline]] static bool DecodeInt(CBinReader& in, int& value) {
    if (!in.failed) {
      const SIntAt at = ReadInt(in.pos, in.end);
      if (at.next != nullptr) [[likely]] {
        in.pos = at.next;
        value = at.value;
        return true;
      }
    }
    return in.Detached([&](CBinReader& r) { return DecodeIntLong(r, value); });
  }

  // Stop-bit texts: 7-bit characters with bit 7 set on the last; an empty text is 0x80. A text
  // with a character of bit 7 set cannot be carried and fails the encode.
  static bool EncodeStopBitString(CBinWriter& out, std::string_view text);
  static bool DecodeStopBitString(CBinReader& in, CString& text);

  // Presence bitmaps as stop-bit runs. Encoding sets bit 7 of the last of `n` bytes in the
  // caller's array too. Decoding clears `n` bytes of `bytes`, keeps the first `n` bytes of the
  // run as they are (bit 7 included) and moves past the whole run; it returns the number kept,
  // or -1 when the run does not end within the frame.
  static bool EncodeStopBitBytes(CBinWriter& out, BYTE* bytes, int n);
  static int DecodeStopBitBytes(CBinReader& in, BYTE* bytes, int n) {
    // Every bitmap of a frame but a malformed one ends within the bytes asked for, and they are
    // at hand: read inline, the callers' sizes being known where they call. With eight bytes
    // at hand the run's stop is found in one word (the lowest byte of a little-endian word is
    // the first in memory), and the bytes kept are stored as one.
    const BYTE* const p = in.pos;
    if constexpr (std::endian::native == std::endian::little) {
      if (!in.failed && n > 0 && n <= 8 && in.end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        const std::uint64_t asked = n == 8 ? ~0ull : (1ull << (8 * n)) - 1;
        if (const std::uint64_t stops = word & 0x8080808080808080ull & asked) {
          const int kept = std::countr_zero(stops) / 8 + 1;
          word &= kept == 8 ? ~0ull : (1ull << (8 * kept)) - 1;
          std::memcpy(bytes, &word, static_cast<std::size_t>(n));
          in.pos = p + kept;
          return kept;
        }
      }
    }
    if (!in.failed && n > 0 && in.end - p >= n) {
      for (int i = 0; i < n; ++i) {
        const BYTE b = p[i];
        bytes[i] = b;
        if (b & 0x80) {
          for (int j = i + 1; j < n; ++j) bytes[j] = 0;
          in.pos = p + i + 1;
          return i + 1;
        }
      }
    }
    int kept = -1;
    in.Detached([&](CBinReader& r) { return (kept = DecodeStopBitBytesLong(r, bytes, n)) >= 0; });
    return kept;
  }

  // A length byte and that many bytes; a text of 256 bytes or more is cut to its first 255.
  static bool EncodeShortString(CBinWriter& out, std::string_view text);
  static bool DecodeShortString(CBinReader& in, CString& text);
  // A 4-byte length and that many bytes.
  static bool EncodeLongString(CBinWriter& out, std::string_view text);
  static bool DecodeLongString(CBinReader& in, CString& text);

  // HHMMSS as three bytes and an eight-digit date as four, one byte per pair of digits; decoded
  // as "%02d" per byte. A time decoded into a CPackedTime keeps its bytes until it is read.
  static bool EncodeTime(CBinWriter& out, std::string_view hhmmss);
  static bool DecodeTime(CBinReader& in, CString& hhmmss);
  [[gnu::always_inline]] static bool DecodeTime(CBinReader& in, CPackedTime& hhmmss) {
    if (!in.Need(3)) return false;
    hhmmss.SetPairs(in.pos);
    in.pos += 3;
    return true;
  }
  static bool EncodeDate(CBinWriter& out, std::string_view yyyymmdd);
  static bool DecodeDate(CBinReader& in, CString& yyyymmdd);
  // "%02d" of each of `count` bytes (at most kMaxDigitPairs), appended to `out`.
  static constexpr int kMaxDigitPairs = 4;
  static void AppendDigitPairs(std::string& out, const BYTE* bytes, int count);

  // Fixed-width forms of the bitmap bodies. The readers are forced inline: one called with
  // the decode's reader would keep that reader in memory for the whole decode.
  static bool EncodeByte(CBinWriter& out, int value) {
    if (!out.Room(1)) return false;
    *out.pos++ = static_cast<BYTE>(value);
    return true;
  }
  [[gnu::always_inline]] static bool DecodeByte(CBinReader& in, BYTE& value) {
    if (!in.Need(1)) return false;
    value = *in.pos++;
    return true;
  }
  static bool EncodeInt16(CBinWriter& out, int value) {
    BYTE b[2] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8)};
    return out.Put(b, 2);
  }
  [[gnu::always_inline]] static bool DecodeUInt16(CBinReader& in, int& value) {
    if (!in.Need(2)) return false;
    value = in.pos[0] | (in.pos[1] << 8);
    in.pos += 2;
    return true;
  }
  static bool DecodeInt16(CBinReader& in, int& value) {
    if (!DecodeUInt16(in, value)) return false;
    value = static_cast<std::int16_t>(value);
    return true;
  }
  static bool EncodeInt32(CBinWriter& out, int value) {
    auto u = static_cast<std::uint32_t>(value);
    BYTE b[4] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                 static_cast<BYTE>(u >> 24)};
    return out.Put(b, 4);
  }
  [[gnu::always_inline]] static bool DecodeInt32(CBinReader& in, int& value) {
    if (!in.Need(4)) return false;
    std::uint32_t u = static_cast<std::uint32_t>(in.pos[0]) |
                      (static_cast<std::uint32_t>(in.pos[1]) << 8) |
                      (static_cast<std::uint32_t>(in.pos[2]) << 16) |
                      (static_cast<std::uint32_t>(in.pos[3]) << 24);
    value = static_cast<int>(u);
    in.pos += 4;
    return true;
  }
  // The IEEE-754 double as stored, little-endian like every other field.
  static bool EncodeDouble(CBinWriter& out, double value) {
    std::uint64_t u;
    std::memcpy(&u, &value, sizeof u);
    BYTE b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<BYTE>(u >> (8 * i));
    return out.Put(b, 8);
  }
  [[gnu::always_inline]] static bool DecodeDouble(CBinReader& in, double& value) {
    if (!in.Need(8)) return false;
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | in.pos[i];
    std::memcpy(&value, &u, sizeof value);
    in.pos += 8;
    return true;
  }
  // A count byte and that many bytes; the reader keeps at most `capacity` of them (the rest of
  // `bytes` is left as it was) and skips the others.
  static bool EncodeCountedBytes(CBinWriter& out, const BYTE* bytes, int count);
  [[gnu::always_inline]] static bool DecodeCountedBytes(CBinReader& in, BYTE* bytes, int capacity) {
    // The usual count fits the caller's room and the frame: read inline.
    const BYTE* const p = in.pos;
    if (!in.failed && in.end - p >= 1) {
      const int n = p[0];
      if (n <= capacity && in.end - p > n) {
        for (int i = 0; i < n; ++i) bytes[i] = p[1 + i];
        in.pos = p + 1 + n;
        return true;
      }
    }
    return in.Detached([&](CBinReader& r) { return DecodeCountedBytesLong(r, bytes, capacity); });
  }

 private:
  // The run at `p`, which ends within five bytes or is malformed (null, nothing taken); near
  // the end, within the `left` bytes there. The first byte's seven bits are sign-extended from
  // bit 6; each later byte is added whole, stop bit included: the bytes before the last have it
  // clear, and the last one's is taken off once (added, not or-ed, so that a negative number's
  // sign bits above it stay as they are).
  template <bool kNearEnd>
  [[gnu::always_inline]] static const BYTE* IntRunEnd(const BYTE* p, std::ptrdiff_t left,
                                                      int& value) {
    std::uint32_t v =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(std::uint32_t{p[0]} << 25) >> 25);
    if (p[0] & 0x80) {
      value = static_cast<int>(v);
      return p + 1;
    }
#pragma GCC unroll 4
    for (int i = 1; i < 5; ++i) {
      if (kNearEnd && i == left) return nullptr;
      v = (v << 7) + p[i];
      if (p[i] & 0x80) {
        value = static_cast<int>(v - 0x80u);
        return p + i + 1;
      }
    }
    return nullptr;
  }
  // DecodeInt for a failed or empty reader and a run that does not end within five bytes or
  // the frame.
  static bool DecodeIntLong(CBinReader& in, int& value);
  // DecodeCountedBytes for a count beyond the caller's room or the frame, or a failed reader.
  static bool DecodeCountedBytesLong(CBinReader& in, BYTE* bytes, int capacity);
  // DecodeStopBitBytes for a run longer than `n`, one nearer the frame's end than `n` bytes, or
  // a failed reader.
  static int DecodeStopBitBytesLong(CBinReader& in, BYTE* bytes, int n);
};

// Presence bitmap of the "2" bodies: field i is bit 0x40 >> (i % 7) of byte i / 7.
inline void SetPresenceBit(BYTE* bitmap, int field) {
  bitmap[field / 7] |= static_cast<BYTE>(0x40 >> (field % 7));
}
inline bool IsPresenceBitSet(const BYTE* bitmap, int bytes, int field) {
  return field / 7 < bytes && (bitmap[field / 7] & (0x40 >> (field % 7))) != 0;
}

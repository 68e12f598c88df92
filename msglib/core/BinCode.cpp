/*
 * Codes texts, digit pairs, presence bitmaps and counted byte runs, and holds the checked readers
 * that the header's inline ones fall back to. An encoder generally tests room for its whole field
 * before storing a byte, so a field that does not fit leaves no partial output. The decoders take
 * their bytes from the cursor in the same order, and a failure marks that cursor, which stops
 * every later coder on it. The caller may therefore run a record through and look at the cursor
 * once, but must not use values decoded after the failure.
 */
#include "msglib/core/BinCode.h"

#include <bit>

namespace {

// The value of the two digits at `first` as atoi would read them: it stops at the first
// character that is not a digit.
int DigitPair(std::string_view text, std::size_t first) {
  // A pair past the end of the text gives 0, and a lone digit counts as units: "93015" in three
  // pairs becomes 93, 1, 5 and is read back as "930105".
  int value = 0;
  for (std::size_t i = first; i < first + 2 && i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool EncodeDigitPairs(CBinWriter& out, std::string_view text, int pairs) {
  if (!out.Room(static_cast<std::size_t>(pairs))) return false;
  for (int i = 0; i < pairs; ++i)
    *out.pos++ = static_cast<BYTE>(DigitPair(text, std::size_t{2} * static_cast<std::size_t>(i)));
  return true;
}

bool DecodeDigitPairs(CBinReader& in, CString& text, int pairs) {
  if (!in.Need(static_cast<std::size_t>(pairs))) return false;
  std::string& s = text.Str();
  s.clear();
  // Reads the bytes unchecked, relying on the test above. `pairs` must not exceed kMaxDigitPairs,
  // or the cursor would move past bytes that never reached the text.
  CBinCode::AppendDigitPairs(s, in.pos, pairs);
  in.pos += pairs;
  return true;
}

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

bool CBinCode::EncodeStopBitString(CBinWriter& out, std::string_view text) {
  if (text.empty()) return EncodeByte(out, 0x80);
  // Checked before anything is stored, because a set bit 7 inside the text would end the run early
  // for the reader.
  for (char c : text) {
    if (static_cast<BYTE>(c) & 0x80) {
      out.failed = true;
      return false;
    }
  }
  if (!out.Put(text.data(), text.size())) return false;
  // The text is not empty here, so the byte before the cursor is its last character: "AB" goes out
  // as 0x41 0xC2.
  out.pos[-1] |= 0x80;
  return true;
}

bool CBinCode::DecodeIntLong(CBinReader& in, int& value) {
  if (!in.Need(1)) return false;
  const BYTE* p = in.pos;
  // Starting from all ones for a negative number lets the shifts carry the sign down: 0x7F 0x80
  // gives 0xFFFFFFFF, then 0xFFFFFF80, which is -128.
  std::uint32_t v = (*p & 0x40) ? 0xFFFFFFFFu : 0u;
  for (int i = 0; i < 5 && p != in.end; ++i) {
    const BYTE b = *p++;
    v = (v << 7) | (b & 0x7Fu);
    if (b & 0x80) {
      in.pos = p;
      value = static_cast<int>(v);
      return true;
    }
  }
  // Malformed: past what was read, as the inline reader leaves it.
  in.pos = p;
  in.failed = true;
  return false;
}

bool CBinCode::DecodeStopBitString(CBinReader& in, CString& text) {
  if (!in.Need(1)) return false;
  const BYTE* stop = in.pos;
  // Eight, then four bytes a test while they remain: most texts (object names, symbols) stop
  // within a word or two. The lowest byte of a little-endian word is the first in memory.
  bool found = false;
  if constexpr (std::endian::native == std::endian::little) {
    // The argument only chooses the word's width; its value is overwritten by the copy from the
    // frame.
    auto stopIn = [&](auto word) {
      std::memcpy(&word, stop, sizeof word);
      const auto stops = word & static_cast<decltype(word)>(0x8080808080808080ull);
      if (stops == 0) return false;
      // Bit number to byte number: in 0x49 0x42 0xCD the lowest stop is bit 23, and 23 >> 3 steps
      // to the third byte.
      stop += std::countr_zero(stops) >> 3;
      return true;
    };
    while (!found && in.end - stop >= 8) {
      found = stopIn(std::uint64_t{});
      if (!found) stop += 8;
    }
    // At most seven bytes are left unsearched here, so one four-byte test is enough and the byte
    // loop gets three at most.
    if (!found && in.end - stop >= 4) {
      found = stopIn(std::uint32_t{});
      if (!found) stop += 4;
    }
  }
  if (!found) {
    while (stop < in.end && !(*stop & 0x80)) ++stop;
    if (stop == in.end) {
      in.failed = true;
      return false;
    }
  }
  std::string& s = text.Str();
  // Only a run that is 0x80 alone means empty; a longer run ending in 0x80 keeps a NUL as its last
  // character.
  if (stop == in.pos && *stop == 0x80) {
    s.clear();
  } else {
    AssignText(s, reinterpret_cast<const char*>(in.pos),
               static_cast<std::size_t>(stop - in.pos + 1));
    // The stop bit is cleared in the copy, so the received frame stays unchanged.
    s.back() = static_cast<char>(*stop & 0x7F);
  }
  in.pos = stop + 1;
  return true;
}

bool CBinCode::EncodeStopBitBytes(CBinWriter& out, BYTE* bytes, int n) {
  if (n <= 0) {
    out.failed = true;
    return false;
  }
  bytes[n - 1] |= 0x80;
  return out.Put(bytes, static_cast<std::size_t>(n));
}

int CBinCode::DecodeStopBitBytesLong(CBinReader& in, BYTE* bytes, int n) {
  if (n > 0) std::memset(bytes, 0, static_cast<std::size_t>(n));
  if (!in.Need(1)) return -1;
  int kept = 0;
  while (in.pos < in.end) {
    BYTE b = *in.pos++;
    // Bytes beyond `n` are consumed but dropped, so the next field starts in the right place: with
    // `n` 2, the run 0x01 0x02 0x83 returns 2 and moves the cursor by 3.
    if (kept < n) bytes[kept++] = b;
    if (b & 0x80) return kept;
  }
  in.failed = true;
  return -1;
}

bool CBinCode::EncodeShortString(CBinWriter& out, std::string_view text) {
  std::size_t n = text.size() > 255 ? 255 : text.size();
  if (!out.Room(1 + n)) return false;
  *out.pos++ = static_cast<BYTE>(n);
  return out.Put(text.data(), n);
}

bool CBinCode::DecodeShortString(CBinReader& in, CString& text) {
  if (!in.Need(1)) return false;
  // The count is only peeked at, so a text cut short leaves the cursor on its count byte.
  std::size_t n = in.pos[0];
  if (!in.Need(1 + n)) return false;
  AssignText(text.Str(), reinterpret_cast<const char*>(in.pos + 1), n);
  in.pos += 1 + n;
  return true;
}

bool CBinCode::EncodeLongString(CBinWriter& out, std::string_view text) {
  if (text.size() > 0x7FFFFFFFu) {
    out.failed = true;
    return false;
  }
  if (!out.Room(4 + text.size())) return false;
  // Cannot fail, as the room for length and text was tested together.
  EncodeInt32(out, static_cast<int>(text.size()));
  return out.Put(text.data(), text.size());
}

bool CBinCode::DecodeLongString(CBinReader& in, CString& text) {
  int n = 0;
  if (!DecodeInt32(in, n)) return false;
  // The length is checked against what the frame holds before anything is allocated.
  if (n < 0 || !in.Need(static_cast<std::size_t>(n))) {
    in.failed = true;
    return false;
  }
  text.Str().assign(reinterpret_cast<const char*>(in.pos), static_cast<std::size_t>(n));
  in.pos += n;
  return true;
}

void CBinCode::AppendDigitPairs(std::string& out, const BYTE* bytes, int count) {
  // Written aside and appended once: the text's length is then checked once, not per digit.
  char text[3 * kMaxDigitPairs];
  char* at = text;
  for (int i = 0; i < count && i < kMaxDigitPairs; ++i) {
    const std::size_t value = bytes[i];
    // A byte of 100 or more takes three characters, as "%02d" would print it: 123 gives '1' and
    // then "23". Hence three places per byte in the buffer.
    if (value >= 100) *at++ = static_cast<char>('0' + value / 100);
    std::memcpy(at, kTwoDigits + 2 * (value % 100), 2);
    at += 2;
  }
  out.append(text, at);
}

bool CBinCode::EncodeTime(CBinWriter& out, std::string_view hhmmss) {
  return EncodeDigitPairs(out, hhmmss, 3);
}
bool CBinCode::DecodeTime(CBinReader& in, CString& hhmmss) {
  return DecodeDigitPairs(in, hhmmss, 3);
}
bool CBinCode::EncodeDate(CBinWriter& out, std::string_view yyyymmdd) {
  return EncodeDigitPairs(out, yyyymmdd, 4);
}
bool CBinCode::DecodeDate(CBinReader& in, CString& yyyymmdd) {
  return DecodeDigitPairs(in, yyyymmdd, 4);
}

bool CBinCode::EncodeCountedBytes(CBinWriter& out, const BYTE* bytes, int count) {
  if (count < 0 || count > 255 || !out.Room(1 + static_cast<std::size_t>(count))) {
    out.failed = true;
    return false;
  }
  *out.pos++ = static_cast<BYTE>(count);
  return out.Put(bytes, static_cast<std::size_t>(count));
}

bool CBinCode::DecodeCountedBytesLong(CBinReader& in, BYTE* bytes, int capacity) {
  if (!in.Need(1)) return false;
  std::size_t n = in.pos[0];
  if (!in.Need(1 + n)) return false;
  // With a count of 5 and room for 3, three bytes are copied and the cursor still moves by 6.
  std::size_t keep =
      n < static_cast<std::size_t>(capacity) ? n : static_cast<std::size_t>(capacity);
  if (keep) std::memcpy(bytes, in.pos + 1, keep);
  in.pos += 1 + n;
  return true;
}

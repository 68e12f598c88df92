#pragma once
// Binary field tables: how a bitmap body, a binary list record or a "2" body declares its fields
// once, as data, and gets its encoder, decoder and Clear from it. The text-field counterpart is
// msglib/core/FieldTable.h; this one walks CBinCode instead of tag=value text.
//
// A class lists its fields in bit order in a CBinFieldTable at namespace scope of its .cpp:
//
//   const CBinFieldTable<CBookItem> kBookItemBits = {
//       Bin(0, BinForm::Byte, &CBookItem::Side),                  // written when not 0
//       Bin(2, BinForm::Price32, &CBookItem::Price),              // scaled by the caller's code
//       Bin(6, BinForm::Int32, &CBookItem::EntryId).Default(-1).Send(BinSend::NonNegative),
//       Bin(8, BinForm::Price32, &CFoo::Bid).ScaledBy(&CFoo::PriceDisplay)
//           .When(HasFlag<&CFoo::Presence, 0, 0x02>),              // sent when a flag says so
//       CountedBytes<&CFoo::Presence>(38),                         // count byte, then the bytes
//       BinCustom<CFoo>(28, WritePair, ReadPair),                  // a rule of its own
//   };
//
// The same table serves every presence scheme: a bitmap body marks field n in bit n % 8 of mask
// byte n / 8, a "2" body in bit 0x40 >> n % 7 of byte n / 7. The encoder calls `mark(bit)` for
// each field it writes, the decoder asks `has(bit)` for each field it knows; a field is never
// marked without being written, since fields carry no lengths of their own.
//
// Every coder is bounded: the writer fails when its buffer is full, the reader when the frame
// (or the record) ends before a field does. Decode then returns false; what was read stays.

#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/BinCode.h"
#include "msglib/core/BitmapBody.h"
#include "msglib/core/BodyCompression.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "utility/Price.h"

enum class BinForm : unsigned char {
  Byte,          // a char, BYTE or int in one byte; an int reads zero-extended unless Signed()
  Int16,         // reads unsigned unless Signed()
  Int32,         // little-endian two's complement
  Price32,       // int32 of EncodePrice under the price display code
  Double,        // IEEE-754 as stored, little-endian
  ShortText,     // length byte, then at most 255 bytes
  LongText,      // 4-byte length, then the bytes
  StopBitText,   // 7-bit bytes, bit 7 on the last
  Time,          // HHMMSS as three bytes
  Date,          // YYYYMMDD as four bytes
  StopBitInt,    // 1 to 5 bytes
  StopBitPrice,  // stop-bit integer of EncodePrice
  Counted,       // count byte, then the bytes; the reader keeps what fits its member
  Custom,
};

// When a field is written. NotDefault: texts when they differ from their default text (empty
// unless DefaultText says otherwise), numbers and characters when they differ from the default.
// NonNegative: numbers when 0 or more. When: a predicate of the object decides. Never: read only.
enum class BinSend : unsigned char { NotDefault, Always, NonNegative, When, Never };

template <class M>
struct BinMemberOf;
template <class C, class V>
struct BinMemberOf<V C::*> {
  using Class = C;
  using Value = V;
};

template <class T>
struct CBinFieldSpec {
  int bit = 0;
  BinForm form = BinForm::Byte;
  BinSend send = BinSend::NotDefault;
  bool isSigned = false;
  int count = 0;  // Counted: the bytes the member holds
  double defaultValue = 0;
  const char* defaultText = "";
  CString T::*text = nullptr;
  // A text the class keeps its own way, read and stored through these.
  const CString& (*getText)(const T&) = nullptr;
  void (*setText)(T&, const CString&) = nullptr;
  int T::*integer = nullptr;
  char T::*character = nullptr;
  BYTE T::*byte = nullptr;
  double T::*real = nullptr;
  BYTE* (*bytes)(T&) = nullptr;
  int T::*display = nullptr;  // price display code; null: the code the caller passes
  bool (*when)(const T&) = nullptr;
  bool (*write)(const T&, CBinWriter&, int display) = nullptr;
  bool (*read)(T&, CBinReader&, int display) = nullptr;

  CBinFieldSpec Default(double value) const {
    CBinFieldSpec s = *this;
    s.defaultValue = value;
    return s;
  }
  CBinFieldSpec DefaultText(const char* value) const {
    CBinFieldSpec s = *this;
    s.defaultText = value;
    return s;
  }
  CBinFieldSpec Send(BinSend value) const {
    CBinFieldSpec s = *this;
    s.send = value;
    return s;
  }
  CBinFieldSpec When(bool (*predicate)(const T&)) const {
    CBinFieldSpec s = *this;
    s.send = BinSend::When;
    s.when = predicate;
    return s;
  }
  CBinFieldSpec Signed() const {
    CBinFieldSpec s = *this;
    s.isSigned = true;
    return s;
  }
  CBinFieldSpec ScaledBy(int T::*code) const {
    CBinFieldSpec s = *this;
    s.display = code;
    return s;
  }
};

// The field of `member` in `form`; where the value lives follows from the member's type.
template <class T, class V>
CBinFieldSpec<T> Bin(int bit, BinForm form, V T::*member) {
  CBinFieldSpec<T> s;
  s.bit = bit;
  s.form = form;
  if constexpr (std::is_same_v<V, CString>) {
    s.text = member;
  } else if constexpr (std::is_same_v<V, int>) {
    s.integer = member;
  } else if constexpr (std::is_same_v<V, char>) {
    s.character = member;
  } else if constexpr (std::is_same_v<V, BYTE>) {
    s.byte = member;
  } else {
    static_assert(std::is_same_v<V, double>, "a field is a CString, int, char, BYTE or double");
    s.real = member;
  }
  return s;
}
// A text the class keeps its own way.
template <class T>
CBinFieldSpec<T> BinText(int bit, BinForm form, const CString& (*get)(const T&),
                         void (*set)(T&, const CString&)) {
  CBinFieldSpec<T> s;
  s.bit = bit;
  s.form = form;
  s.getText = get;
  s.setText = set;
  return s;
}

// Counted bytes of a BYTE member or BYTE array member, always written with the member's size
// as the count.
template <auto Member>
auto CountedBytes(int bit) {
  using T = typename BinMemberOf<decltype(Member)>::Class;
  using V = typename BinMemberOf<decltype(Member)>::Value;
  static_assert(std::is_same_v<std::remove_extent_t<V>, BYTE>);
  CBinFieldSpec<T> s;
  s.bit = bit;
  s.form = BinForm::Counted;
  s.send = BinSend::Always;
  s.count = std::is_array_v<V> ? static_cast<int>(std::extent_v<V>) : 1;
  s.bytes = [](T& t) -> BYTE* {
    if constexpr (std::is_array_v<V>) {
      return t.*Member;
    } else {
      return &(t.*Member);
    }
  };
  return s;
}

// Counted bytes holding the low `count` bytes of an int member, little-endian.
template <class T>
CBinFieldSpec<T> CountedInt(int bit, int count, int T::*member) {
  CBinFieldSpec<T> s;
  s.bit = bit;
  s.form = BinForm::Counted;
  s.send = BinSend::Always;
  s.count = count;
  s.integer = member;
  return s;
}

// A field with rules of its own: `write` writes the whole field, `read` reads it; both return
// false when the buffer or the frame ends first. Sent when `when` says so (always without one).
template <class T>
CBinFieldSpec<T> BinCustom(int bit, bool (*write)(const T&, CBinWriter&, int),
                           bool (*read)(T&, CBinReader&, int), bool (*when)(const T&) = nullptr) {
  CBinFieldSpec<T> s;
  s.bit = bit;
  s.form = BinForm::Custom;
  s.send = when ? BinSend::When : BinSend::Always;
  s.when = when;
  s.write = write;
  s.read = read;
  return s;
}

// Predicates for When(): a bit of a presence byte array, or of a flag member.
template <auto Member, int Index, int Mask>
bool HasFlag(const typename BinMemberOf<decltype(Member)>::Class& t) {
  return ((t.*Member)[Index] & Mask) != 0;
}
template <auto Member, int Mask>
bool HasBits(const typename BinMemberOf<decltype(Member)>::Class& t) {
  return (static_cast<unsigned>(t.*Member) & static_cast<unsigned>(Mask)) != 0;
}

template <class T>
class CBinFieldTable {
 public:
  CBinFieldTable(std::initializer_list<CBinFieldSpec<T>> fields) : m_fields(fields) {}

  const std::vector<CBinFieldSpec<T>>& Fields() const { return m_fields; }

  // Writes every field of `obj` that is to be sent, up to `lastBit`, calling mark(bit) for each.
  // `display` scales the prices of rows without a code member of their own. False when the
  // buffer is full or a value cannot be written in its form.
  template <class Mark>
  bool Encode(const T& obj, CBinWriter& out, Mark&& mark, int display = 14,
              int lastBit = INT_MAX) const {
    for (const auto& f : m_fields) {
      if (f.bit > lastBit) break;
      if (!Sent(obj, f)) continue;
      if (!Write(obj, f, out, display)) return false;
      mark(f.bit);
    }
    return out.Ok();
  }

  // Reads the fields for which has(bit) holds, up to `lastBit`. Prices are scaled by the code
  // held at that moment, so a code read earlier in the body applies to them. False when the
  // frame ends inside a field.
  template <class Has>
  bool Decode(T& obj, CBinReader& in, Has&& has, int display = 14, int lastBit = INT_MAX) const {
    for (const auto& f : m_fields) {
      if (f.bit > lastBit) break;
      if (!has(f.bit)) continue;
      if (!Read(obj, f, in, display)) return false;
    }
    return in.Ok();
  }

  // Every member of the table back to its default; custom rows are the class's to clear.
  void Clear(T& obj) const {
    for (const auto& f : m_fields) {
      if (f.text) {
        (obj.*f.text) = f.defaultText;
      } else if (f.setText) {
        f.setText(obj, CString(f.defaultText));
      } else if (f.integer) {
        obj.*f.integer = static_cast<int>(f.defaultValue);
      } else if (f.character) {
        obj.*f.character = static_cast<char>(f.defaultValue);
      } else if (f.byte) {
        obj.*f.byte = static_cast<BYTE>(f.defaultValue);
      } else if (f.real) {
        obj.*f.real = f.defaultValue;
      } else if (f.bytes) {
        std::memset(f.bytes(obj), 0, static_cast<std::size_t>(f.count));
      }
    }
  }

 private:
  static double NumberOf(const T& obj, const CBinFieldSpec<T>& f) {
    if (f.integer) return obj.*f.integer;
    if (f.character) return obj.*f.character;
    if (f.byte) return obj.*f.byte;
    if (f.real) return obj.*f.real;
    return 0;
  }

  static const CString& TextOf(const T& obj, const CBinFieldSpec<T>& f) {
    return f.text ? obj.*f.text : f.getText(obj);
  }

  // Decodes a text straight into its member, or into a copy the class then stores.
  static bool ReadText(T& obj, const CBinFieldSpec<T>& f, CBinReader& in,
                       bool (*decode)(CBinReader&, CString&)) {
    if (f.text) return decode(in, obj.*f.text);
    CString text;
    const bool ok = decode(in, text);
    if (ok) f.setText(obj, text);
    return ok;
  }

  static bool Sent(const T& obj, const CBinFieldSpec<T>& f) {
    switch (f.send) {
      case BinSend::Always:
        return true;
      case BinSend::Never:
        return false;
      case BinSend::When:
        return f.when && f.when(obj);
      case BinSend::NonNegative:
        return NumberOf(obj, f) >= 0;
      case BinSend::NotDefault:
        if (f.text || f.getText) return TextOf(obj, f).Str() != f.defaultText;
        return NumberOf(obj, f) != f.defaultValue;
    }
    return false;
  }

  static int DisplayOf(const T& obj, const CBinFieldSpec<T>& f, int display) {
    return f.display ? obj.*f.display : display;
  }

  static bool Write(const T& obj, const CBinFieldSpec<T>& f, CBinWriter& out, int display) {
    switch (f.form) {
      case BinForm::Byte:
        return CBinCode::EncodeByte(out, static_cast<int>(NumberOf(obj, f)));
      case BinForm::Int16:
        return CBinCode::EncodeInt16(out, obj.*f.integer);
      case BinForm::Int32:
        return CBinCode::EncodeInt32(out, obj.*f.integer);
      case BinForm::Price32:
        return CBinCode::EncodeInt32(out, EncodePrice(obj.*f.real, DisplayOf(obj, f, display)));
      case BinForm::Double:
        return CBinCode::EncodeDouble(out, obj.*f.real);
      case BinForm::ShortText:
        return CBinCode::EncodeShortString(out, TextOf(obj, f).Str());
      case BinForm::LongText:
        return CBinCode::EncodeLongString(out, TextOf(obj, f).Str());
      case BinForm::StopBitText:
        return CBinCode::EncodeStopBitString(out, TextOf(obj, f).Str());
      case BinForm::Time:
        return CBinCode::EncodeTime(out, TextOf(obj, f).Str());
      case BinForm::Date:
        return CBinCode::EncodeDate(out, TextOf(obj, f).Str());
      case BinForm::StopBitInt:
        return CBinCode::EncodeInt(out, obj.*f.integer);
      case BinForm::StopBitPrice:
        return CBinCode::EncodeInt(out, EncodePrice(obj.*f.real, DisplayOf(obj, f, display)));
      case BinForm::Counted: {
        BYTE word[4] = {};
        const BYTE* from = word;
        if (f.bytes) {
          from = f.bytes(const_cast<T&>(obj));  // only read
        } else {
          auto v = static_cast<unsigned>(obj.*f.integer);
          for (int i = 0; i < 4; ++i) word[i] = static_cast<BYTE>(v >> (8 * i));
        }
        return CBinCode::EncodeCountedBytes(out, from, f.count);
      }
      case BinForm::Custom:
        return f.write && f.write(obj, out, display);
    }
    return false;
  }

  static bool Read(T& obj, const CBinFieldSpec<T>& f, CBinReader& in, int display) {
    switch (f.form) {
      case BinForm::Byte: {
        BYTE b = 0;
        if (!CBinCode::DecodeByte(in, b)) return false;
        if (f.character) {
          obj.*f.character = static_cast<char>(b);
        } else if (f.byte) {
          obj.*f.byte = b;
        } else if (f.integer) {
          obj.*f.integer = f.isSigned ? static_cast<signed char>(b) : b;
        }
        return true;
      }
      case BinForm::Int16:
        return f.isSigned ? CBinCode::DecodeInt16(in, obj.*f.integer)
                          : CBinCode::DecodeUInt16(in, obj.*f.integer);
      case BinForm::Int32:
        return CBinCode::DecodeInt32(in, obj.*f.integer);
      case BinForm::Price32: {
        int v = 0;
        if (!CBinCode::DecodeInt32(in, v)) return false;
        obj.*f.real = DecodePrice(v, DisplayOf(obj, f, display));
        return true;
      }
      case BinForm::Double:
        return CBinCode::DecodeDouble(in, obj.*f.real);
      case BinForm::ShortText:
        return ReadText(obj, f, in, &CBinCode::DecodeShortString);
      case BinForm::LongText:
        return ReadText(obj, f, in, &CBinCode::DecodeLongString);
      case BinForm::StopBitText:
        return ReadText(obj, f, in, &CBinCode::DecodeStopBitString);
      case BinForm::Time:
        return ReadText(obj, f, in, &CBinCode::DecodeTime);
      case BinForm::Date:
        return ReadText(obj, f, in, &CBinCode::DecodeDate);
      case BinForm::StopBitInt:
        return CBinCode::DecodeInt(in, obj.*f.integer);
      case BinForm::StopBitPrice: {
        int v = 0;
        if (!CBinCode::DecodeInt(in, v)) return false;
        obj.*f.real = DecodePrice(v, DisplayOf(obj, f, display));
        return true;
      }
      case BinForm::Counted: {
        if (f.bytes) return CBinCode::DecodeCountedBytes(in, f.bytes(obj), f.count);
        // The bytes that arrive replace the low bytes of the word; the others stay.
        BYTE word[4] = {};
        auto v = static_cast<unsigned>(obj.*f.integer);
        for (int i = 0; i < 4; ++i) word[i] = static_cast<BYTE>(v >> (8 * i));
        if (!CBinCode::DecodeCountedBytes(in, word, f.count)) return false;
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | word[i];
        obj.*f.integer = static_cast<int>(v);
        return true;
      }
      case BinForm::Custom:
        return f.read && f.read(obj, in, display);
    }
    return false;
  }

  std::vector<CBinFieldSpec<T>> m_fields;
};

// A bitmap body or list record of `table`'s fields appended to `out`: prefix (0, 1 or 2 bytes
// holding the record's whole length), mask-length byte, mask, fields. Returns the bytes
// appended, or 0 when the record does not fit its prefix or a value cannot be written.
template <class T>
std::size_t OrvAppendBitmapRecord(CString& out, const CBinFieldTable<T>& table, const T& obj,
                                  int maskBytes, int prefixBytes, int display = 14,
                                  int lastBit = INT_MAX) {
  auto attempt = [&](BYTE* buffer, std::size_t capacity) -> std::size_t {
    CBitmapBodyWriter body(buffer, capacity, maskBytes, prefixBytes);
    if (!table.Encode(
            obj, body.Out(), [&](int bit) { body.Mark(bit); }, display, lastBit)) {
      return 0;
    }
    std::size_t size = body.Finish();
    if (size) out.Str().append(reinterpret_cast<const char*>(buffer), size);
    return size;
  };
  // Most records are short; longer ones (long texts, long lists) are written again in more
  // room, up to what the prefix can tell, or what a body may hold before compression.
  BYTE small[1024];
  if (std::size_t size = attempt(small, sizeof small)) return size;
  const std::size_t limit = prefixBytes == 1   ? 0xFF
                            : prefixBytes == 2 ? 0xFFFF
                                               : static_cast<std::size_t>(kMaxOrigBodyLen);
  if (limit <= sizeof small) return 0;
  for (std::size_t room = 0x10000; room / 16 < limit; room *= 16) {
    if (room > limit) room = limit;
    auto large = std::make_unique_for_overwrite<BYTE[]>(room);
    if (std::size_t size = attempt(large.get(), room)) return size;
    if (room == limit) break;
  }
  return 0;
}

// Reads a bitmap body or list record of `table`'s fields from [data, end). For a record, the
// result is its length from the prefix, which the caller steps over; for a plain body, the
// bytes read. -1 when the record or a field runs past `end`, or a record length is too short
// to step over.
template <class T>
int OrvReadBitmapRecord(const char* data, const char* end, const CBinFieldTable<T>& table, T& obj,
                        int knownMaskBytes, int prefixBytes, int display = 14,
                        int lastBit = INT_MAX) {
  if (!data || !end || end < data) return -1;
  std::size_t size = static_cast<std::size_t>(end - data);
  CBitmapBodyReader body(data, size, knownMaskBytes, prefixBytes);
  if (!body.Ok()) return -1;
  CBinReader& in = body.In();
  if (!table.Decode(
          obj, in, [&](int bit) { return body.Has(bit); }, display, lastBit))
    return -1;
  if (prefixBytes) return static_cast<int>(body.RecordLen());
  return static_cast<int>(reinterpret_cast<const char*>(in.pos) - data);
}

// A text message whose body is one bitmap record of `table`'s fields without a length prefix,
// right behind 12=1~ (or at the start of what inflates), where reasons would stand: a message
// with reasons is not sent. The record is compressed when the message is; `reserve` is its
// expected size.
template <class M>
bool OrvEncodeBitmapBodyMsg(M& msg, CString& out, const CBinFieldTable<M>& table, int maskBytes,
                            std::size_t reserve) {
  if (!msg.Reasons.empty() || !msg.RejectReasons.empty()) return false;
  if (!msg.CBaseMsg::OrvEncode(out)) return false;
  CString body;
  body.Str().reserve(reserve);
  if (!OrvAppendBitmapRecord(body, table, msg, maskBytes, 0)) {
    out.Empty();
    return false;
  }
  return msg.OrvAppendBody(out, body.Str()) && msg.OrvFinalEncode(out);
}

// Reads such a body from the received frame, inflated first when `compressed`.
template <class M>
bool OrvDecodeBitmapBodyMsg(M& msg, const CBinFieldTable<M>& table, int maskBytes,
                            bool compressed = false) {
  std::string inflated;
  const char* body = nullptr;
  const char* end = nullptr;
  if (compressed) {
    if (!msg.OrvInflateBody(inflated)) return false;
    body = inflated.data();
    end = body + inflated.size();
  } else {
    if (!msg.BodyInFrame()) return false;
    body = msg.GetRawMsg() + msg.ParsePos;
    end = msg.GetRawMsg() + msg.GetRawLen();
  }
  return OrvReadBitmapRecord(body, end, table, msg, maskBytes, 0) >= 0;
}

// A "2" body: `presenceBytes` presence bytes (field n in bit 0x40 >> n % 7 of byte n / 7, bit 7
// on the last byte), then the fields. `presence` receives the bitmap as written.
template <class T>
bool OrvWritePresenceBody(CBinWriter& out, const CBinFieldTable<T>& table, const T& obj,
                          BYTE* presence, int presenceBytes, int display = 14) {
  std::memset(presence, 0, static_cast<std::size_t>(presenceBytes));
  BYTE* at = out.pos;
  if (!out.Room(static_cast<std::size_t>(presenceBytes))) return false;
  out.pos += presenceBytes;
  int top = presenceBytes * 7 - 1;
  if (!table.Encode(
          obj, out, [&](int field) { SetPresenceBit(presence, field); }, display, top)) {
    return false;
  }
  CBinWriter bitmap(at, static_cast<std::size_t>(presenceBytes));
  return CBinCode::EncodeStopBitBytes(bitmap, presence, presenceBytes);
}

// Reads a "2" body: the presence run (its first `presenceBytes` bytes kept in `presence`), then
// the fields it announces. False when the run or a field runs past the frame.
template <class T>
bool OrvReadPresenceBody(CBinReader& in, const CBinFieldTable<T>& table, T& obj, BYTE* presence,
                         int presenceBytes, int display = 14) {
  int kept = CBinCode::DecodeStopBitBytes(in, presence, presenceBytes);
  if (kept < 0) return false;
  return table.Decode(
      obj, in, [&](int field) { return IsPresenceBitSet(presence, kept, field); }, display,
      kept * 7 - 1);
}

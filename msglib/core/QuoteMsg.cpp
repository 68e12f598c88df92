#include "msglib/core/QuoteMsg.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "msglib/core/BitmapBody.h"
#include "platform/base/FlatHash.h"
#include "utility/Price.h"

namespace {

constexpr int kTextMaskBytes = 8;
constexpr int kBitmap2Bytes = 6;

bool EncodePrice32(CBinWriter& out, double price, int display) {
  return CBinCode::EncodeInt32(out, EncodePrice(price, display));
}
bool EncodePriceStopBit(CBinWriter& out, double price, int display) {
  return CBinCode::EncodeInt(out, EncodePrice(price, display));
}
bool DecodeCompactText(CBinReader& in, CCompactText& text) {
  CString decoded;
  if (!CBinCode::DecodeStopBitString(in, decoded)) return false;
  text = decoded;
  return true;
}
// A quote body read straight: the cursor and the frame's end, nothing else, so that both stay
// in registers through the decode (nothing takes their address). Each read is false, and takes
// nothing, when its field does not end within the frame. A decode stops at its first failed
// field, so no read carries a failed state for the next; the prices take the code's scale
// (PriceScale), found once per quote.
struct SStraightReader {
  const BYTE* pos;
  const BYTE* end;

  // `read` (a coder of CBinCode) on a reader of its own, from the cursor. Inline coders fold to
  // the cursor's own tests; one out of line gets the copy's address, not the cursor's.
  template <typename Read>
  [[gnu::always_inline]] bool Off(Read&& read) {
    CBinReader r(pos, static_cast<std::size_t>(end - pos));
    if (!read(r)) return false;
    pos = r.pos;
    return true;
  }
  [[gnu::always_inline]] bool Byte(BYTE& b) {
    if (pos == end) return false;
    b = *pos++;
    return true;
  }
  [[gnu::always_inline]] bool UByte(int& value) {
    BYTE b = 0;
    if (!Byte(b)) return false;
    value = b;
    return true;
  }
  [[gnu::always_inline]] bool Char(char& c) {
    BYTE b = 0;
    if (!Byte(b)) return false;
    c = static_cast<char>(b);
    return true;
  }
  [[gnu::always_inline]] bool Int(int& value) {
    const CBinCode::SIntAt at = CBinCode::ReadInt(pos, end);
    if (at.next == nullptr) return false;
    value = at.value;
    pos = at.next;
    return true;
  }
  // A price of the "2" body, a stop-bit integer, or of the bitmap body, 32 bits.
  [[gnu::always_inline]] bool Price(double& price, SPriceScale scale, bool fixedWidth = false) {
    int value = 0;
    if (!(fixedWidth ? Int32(value) : Int(value))) return false;
    price = DecodePriceBy(value, scale);
    return true;
  }
  // The fixed-width forms of the bitmap body.
  [[gnu::always_inline]] bool UInt16(int& value) {
    if (end - pos < 2) return false;
    value = pos[0] | pos[1] << 8;
    pos += 2;
    return true;
  }
  [[gnu::always_inline]] bool Int32(int& value) {
    if (end - pos < 4) return false;
    value = static_cast<int>(
        static_cast<std::uint32_t>(pos[0]) | static_cast<std::uint32_t>(pos[1]) << 8 |
        static_cast<std::uint32_t>(pos[2]) << 16 | static_cast<std::uint32_t>(pos[3]) << 24);
    pos += 4;
    return true;
  }
  [[gnu::always_inline]] bool Price32(double& price, SPriceScale scale) {
    return Price(price, scale, true);
  }
  // A length byte and that many bytes (DecodeShortString), inline: a quote's symbol is one, and
  // the call and its reader's copy cost as much as the copy of a few bytes.
  [[gnu::always_inline]] bool ShortText(CString& text) {
    if (pos == end) return false;
    const std::size_t n = *pos;
    if (static_cast<std::size_t>(end - pos) - 1 < n) return false;
    AssignText(text.Str(), reinterpret_cast<const char*>(pos + 1), n);
    pos += 1 + n;
    return true;
  }
  [[gnu::always_inline]] bool Counted(BYTE* bytes, int capacity) {
    return Off([&](CBinReader& r) { return CBinCode::DecodeCountedBytes(r, bytes, capacity); });
  }
  [[gnu::always_inline]] bool Time(CPackedTime& time) {
    if (end - pos < 3) return false;
    time.SetPairs(pos);
    pos += 3;
    return true;
  }
  [[gnu::always_inline]] bool Double(double& value) {
    return Off([&](CBinReader& r) { return CBinCode::DecodeDouble(r, value); });
  }
  // Texts are read out of line.
  [[gnu::always_inline]] bool Text(CString& text) {
    return Off([&](CBinReader& r) { return CBinCode::DecodeStopBitString(r, text); });
  }
  [[gnu::always_inline]] bool Text(CCompactText& text) {
    return Off([&](CBinReader& r) { return DecodeCompactText(r, text); });
  }
};

// The tick word as received, and the ticks it stands for.
void ReadTickWord(int word, CQuoteMsg& quote) {
  quote.TickWord = static_cast<WORD>(word);
  OrvReadTickWord(quote.TickWord, quote);
}

// Writes the "2" bitmap into the bytes reserved for it at `at`, the fields behind them: the
// bitmap takes what its last set byte needs, and the fields move up when that is more than was
// reserved. False when the frame has no room left for them.
bool PlaceBitmap2(CBinWriter& w, BYTE* at, int reserved, BYTE (&bitmap)[kBitmap2Bytes]) {
  int used = kBitmap2Bytes;
  while (used > 1 && bitmap[used - 1] == 0) --used;
  if (used > reserved) {
    BYTE* const fieldsAt = at + reserved;
    const std::size_t shift = static_cast<std::size_t>(used - reserved);
    if (!w.Room(shift)) return false;
    std::memmove(fieldsAt + shift, fieldsAt, static_cast<std::size_t>(w.pos - fieldsAt));
    w.pos += shift;
    reserved = used;
  }
  CBinWriter out(at, static_cast<std::size_t>(reserved));
  CBinCode::EncodeStopBitBytes(out, bitmap, reserved);
  return true;
}

// The fields a bitmap body holds: its mask as one word, field n at bit n.
struct SBitmapFields {
  std::uint64_t mask;
  [[gnu::always_inline]] bool Has(int field) const { return (mask >> field) & 1; }
};

// Each phase of a bitmap body, in the order its fields travel. Once a field has failed, every
// later one would fail too: a phase stops at its first failure and the decode with it.
[[gnu::always_inline]] inline bool ReadBitmapSymbolAndLast(SStraightReader& in, SBitmapFields f,
                                                           SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(2) && !in.Char(q.QuoteKind)) return false;
  if (f.Has(3) && !in.ShortText(q.Sym)) return false;
  if (f.Has(4) && !in.Char(q.MarketLetter)) return false;
  if (f.Has(5) && !in.Char(q.LastMarket)) return false;
  if (f.Has(6) && !in.Price32(q.LastPrice, scale)) return false;
  if (f.Has(7) && !in.Int32(q.LastSize)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadBitmapBook(SStraightReader& in, SBitmapFields f,
                                                  SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(8) && !in.Char(q.BidMarket)) return false;
  if (f.Has(9) && !in.Price32(q.BidPrice, scale)) return false;
  if (f.Has(10) && !in.Int32(q.BidSize)) return false;
  if (f.Has(11) && !in.Char(q.AskMarket)) return false;
  if (f.Has(12) && !in.Price32(q.AskPrice, scale)) return false;
  if (f.Has(13) && !in.Int32(q.AskSize)) return false;
  if (f.Has(14) && !in.ShortText(q.TextS1)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadBitmapSession(SStraightReader& in, SBitmapFields f,
                                                     SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(15) && !in.Price32(q.HighPrice, scale)) return false;
  if (f.Has(16) && !in.Price32(q.LowPrice, scale)) return false;
  if (f.Has(17) && !in.Price32(q.OpenPrice, scale)) return false;
  if (f.Has(18) && !in.Int32(q.Volume)) return false;
  if (f.Has(19) && !in.UInt16(q.ConditionCode)) return false;
  if (f.Has(20) && !in.Time(q.UpdateTime)) return false;
  if (f.Has(21)) {
    int word = 0;
    if (!in.UInt16(word)) return false;
    ReadTickWord(word, q);
  }
  if (f.Has(22) && !in.Counted(q.Presence, 2)) return false;
  return true;
}
// The fields past the tick word and the flags, set by almost no feed.
[[gnu::always_inline]] inline bool ReadBitmapRare(SStraightReader& in, SBitmapFields f,
                                                  CQuoteMsg& q) {
  if (f.Has(23) && !in.ShortText(q.Country)) return false;
  if (f.Has(24) && !in.UInt16(q.Level)) return false;
  if (f.Has(25) && !in.UInt16(q.NumberI5)) return false;
  if (f.Has(26) && !in.Int32(q.AltLastSize)) return false;
  if (f.Has(27) && !in.Double(q.TradedValue)) return false;
  if (f.Has(28) && !in.Double(q.ValueD2)) return false;
  if (f.Has(29) && !in.Double(q.ValueD3)) return false;
  if (f.Has(30) && !in.Double(q.ValueD4)) return false;
  if (f.Has(31) && !in.Int32(q.NumberI7)) return false;
  if (f.Has(32) && !in.Text(q.TextS4)) return false;
  return true;
}

// The fields a "2" frame holds: its bitmap's bytes kept as one word, read back as they were
// stored (four and two bytes), so that each field's test is a test of one bit of a register.
// Field n is bit 6 - n % 7 of byte n / 7; the bytes past the run's end are clear, so a test
// needs no count of bytes kept.
struct SFrame2Fields {
  std::uint64_t bits;
  static constexpr int Bit(int field) { return 8 * (field / 7) + 6 - field % 7; }
  // The bits of fields `first` to `last`.
  static constexpr std::uint64_t Span(int first, int last) {
    std::uint64_t span = 0;
    for (int field = first; field <= last; ++field) span |= std::uint64_t{1} << Bit(field);
    return span;
  }
  [[gnu::always_inline]] bool Has(int field) const { return (bits >> Bit(field)) & 1; }
  // One test for a stretch of fields that almost no feed sets (a Span), rather than one each.
  [[gnu::always_inline]] bool Any(std::uint64_t span) const { return (bits & span) != 0; }
  // The last byte's fields are set by almost no feed: one test for all seven.
  [[gnu::always_inline]] bool AnyRare() const { return (bits & 0x7F0000000000) != 0; }
};
// The stretches almost no feed sets: the market letter and kind when they differ from the
// object name's, the traded value, condition and a symbol other than the name's, and the extra
// fields on either side of the open price.
constexpr std::uint64_t kFrame2OwnLetterAndKind = SFrame2Fields::Span(12, 13);
constexpr std::uint64_t kFrame2ValueConditionSym = SFrame2Fields::Span(18, 20);
constexpr std::uint64_t kFrame2ExtraBeforeOpen = SFrame2Fields::Span(23, 28);
constexpr std::uint64_t kFrame2ExtraAfterOpen = SFrame2Fields::Span(30, 34);
static_assert(SFrame2Fields::Span(35, 41) == 0x7F0000000000);

// The "2" bitmap as DecodeStopBitBytes keeps it in `bitmap` (the bytes of its stop-bit run up
// to six, bit 7 included, the rest clear), and the same bytes as one word in `bits`, taken from
// the frame's bytes rather than read back from the member. False when the run does not end
// within the frame.
[[gnu::always_inline]] inline bool ReadBitmap2(SStraightReader& in, BYTE (&bitmap)[kBitmap2Bytes],
                                               std::uint64_t& bits) {
  static_assert(kBitmap2Bytes == 6);
  if (std::endian::native == std::endian::little && in.end - in.pos >= 8) {
    std::uint64_t word;
    std::memcpy(&word, in.pos, sizeof word);
    if (const std::uint64_t stops = word & 0x808080808080ull) {
      const int kept = std::countr_zero(stops) / 8 + 1;
      bits = word & ((std::uint64_t{1} << (8 * kept)) - 1);
      std::memcpy(bitmap, &bits, kBitmap2Bytes);
      in.pos += kept;
      return true;
    }
  }
  if (!in.Off([&](CBinReader& r) { return CBinCode::DecodeStopBitBytes(r, bitmap, 6) >= 0; })) {
    return false;
  }
  std::uint32_t low;
  std::uint16_t high;
  std::memcpy(&low, bitmap, sizeof low);
  std::memcpy(&high, bitmap + 4, sizeof high);
  bits = low | std::uint64_t{high} << 32;
  return true;
}

// Each phase of a "2" frame, in the order its fields travel; a phase stops at its first
// failure, as every later field would fail too.
[[gnu::always_inline]] inline bool ReadFrame2Book(SStraightReader& in, SFrame2Fields f,
                                                  SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(2) && !in.Char(q.BidMarket)) return false;
  if (f.Has(3) && !in.Price(q.BidPrice, scale)) return false;
  if (f.Has(4) && !in.Int(q.BidSize)) return false;
  if (f.Has(5) && !in.Char(q.AskMarket)) return false;
  if (f.Has(6) && !in.Price(q.AskPrice, scale)) return false;
  if (f.Has(7) && !in.Int(q.AskSize)) return false;
  if (f.Has(8) && !in.Text(q.TextS1)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadFrame2State(SStraightReader& in, SFrame2Fields f,
                                                   CQuoteMsg& q) {
  if (f.Has(9)) {
    int word = 0;
    if (!in.Off([&](CBinReader& r) { return CBinCode::DecodeUInt16(r, word); })) return false;
    ReadTickWord(word, q);
  }
  if (f.Has(10) && !in.Counted(q.Presence, 2)) return false;
  if (f.Has(11) && !in.Time(q.UpdateTime)) return false;
  if (!f.Any(kFrame2OwnLetterAndKind)) return true;
  if (f.Has(12) && !in.Char(q.MarketLetter)) return false;
  if (f.Has(13) && !in.Char(q.QuoteKind)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadFrame2Trade(SStraightReader& in, SFrame2Fields f,
                                                   SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(14) && !in.Char(q.LastMarket)) return false;
  if (f.Has(15) && !in.Price(q.LastPrice, scale)) return false;
  if (f.Has(16) && !in.Int(q.LastSize)) return false;
  if (f.Has(17) && !in.Int(q.Volume)) return false;
  if (f.Any(kFrame2ValueConditionSym)) {
    if (f.Has(18) && !in.Double(q.TradedValue)) return false;
    if (f.Has(19) && !in.Int(q.ConditionCode)) return false;
    if (f.Has(20) && !in.Text(q.Sym)) return false;
  }
  if (f.Has(21) && !in.Price(q.HighPrice, scale)) return false;
  if (f.Has(22) && !in.Price(q.LowPrice, scale)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadFrame2Extra(SStraightReader& in, SFrame2Fields f,
                                                   SPriceScale scale, CQuoteMsg& q) {
  if (f.Any(kFrame2ExtraBeforeOpen)) {
    if (f.Has(23) && !in.UByte(q.Level)) return false;
    if (f.Has(24) && !in.Int(q.NumberI5)) return false;
    if (f.Has(25) && !in.Double(q.ValueD2)) return false;
    if (f.Has(26) && !in.Double(q.ValueD3)) return false;
    if (f.Has(27) && !in.Double(q.ValueD4)) return false;
    if (f.Has(28) && !in.Int(q.AltLastSize)) return false;
  }
  if (f.Has(29) && !in.Price(q.OpenPrice, scale)) return false;
  if (!f.Any(kFrame2ExtraAfterOpen)) return true;
  if (f.Has(30) && !in.Int(q.NumberI7)) return false;
  if (f.Has(31) && !in.Text(q.TextS4)) return false;
  if (f.Has(32) && !in.Text(q.Country)) return false;
  if (f.Has(33) && !in.Int(q.NumberM2)) return false;
  if (f.Has(34) && !in.Text(q.TextS5)) return false;
  return true;
}
[[gnu::always_inline]] inline bool ReadFrame2Rare(SStraightReader& in, SFrame2Fields f,
                                                  SPriceScale scale, CQuoteMsg& q) {
  if (f.Has(35) && !in.Text(q.TextS10)) return false;
  if (f.Has(36) && !in.Text(q.TextS11)) return false;
  if (f.Has(37) && !in.Text(q.TextS12)) return false;
  if (f.Has(38) && !in.Text(q.TextS13)) return false;
  if (f.Has(39) && !in.Int(q.NumberI11)) return false;
  if (f.Has(40)) {
    BYTE flag = 0;
    if (!in.Off([&](CBinReader& r) { return CBinCode::DecodeCountedBytes(r, &flag, 1); })) {
      return false;
    }
    q.FlagChar = static_cast<char>(flag);
  }
  if (f.Has(41) && !in.Price(q.PriceP6, scale)) return false;
  return true;
}

}  // namespace

CQuoteMsg::CQuoteMsg() : CBaseMsg(MsgTypes::QuoteMsg) { Binary = true; }

CQuoteMsg::CQuoteMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  // A reader cutting a quote frame straight into the quote passes none.
  if (received) TransferData(received);
}

void CQuoteMsg::TakeKeyHashes() {
  KeyHashes.sym = FlatHash<CString>()(Sym);
  KeyHashes.object = FlatHash<CString>()(Object);
  KeyHashes.taken = true;
}

void CQuoteMsg::ApplyDefaultObject() {
  if (!Object.IsEmpty()) return;
  Object = Sym;
  Object += '@';
  if (QuoteKind == '2' || QuoteKind == 'B') {
    Object += '2';
  } else if (MarketLetter != 0) {
    Object += MarketLetter;
  }
}

bool CQuoteMsg::OrvEncode(CString& out) {
  // The receiver reads the body right behind 12=1~, where reasons would stand.
  if (!Reasons.empty() || !RejectReasons.empty()) return false;
  ApplyDefaultObject();
  if (!CBaseMsg::OrvEncode(out)) return false;

  BYTE buffer[kMaxTextBody];
  CBitmapBodyWriter body(buffer, sizeof buffer, kTextMaskBytes);
  CBinWriter& w = body.Out();
  const int display = PriceDisplay;
  const BYTE p0 = Presence[0];
  const BYTE p1 = Presence[1];
  auto put = [&](int bit, bool present, auto&& write) {
    if (present && w.Ok()) {
      write();
      body.Mark(bit);
    }
  };
  TickWord = OrvUpdateTickWord(TickWord, *this);
  put(0, true, [&] { CBinCode::EncodeByte(w, MarketCode); });
  put(1, PriceDisplay != 14, [&] { CBinCode::EncodeByte(w, PriceDisplay); });
  put(2, QuoteKind != 0, [&] { CBinCode::EncodeByte(w, QuoteKind); });
  put(3, !Sym.IsEmpty(), [&] { CBinCode::EncodeShortString(w, Sym.Str()); });
  put(4, MarketLetter != 0, [&] { CBinCode::EncodeByte(w, MarketLetter); });
  put(5, LastMarket != 0, [&] { CBinCode::EncodeByte(w, LastMarket); });
  put(6, p0 & (kHasLast | kHasAltLast), [&] { EncodePrice32(w, LastPrice, display); });
  put(7, LastSize >= 0, [&] { CBinCode::EncodeInt32(w, LastSize); });
  put(8, BidMarket != 0, [&] { CBinCode::EncodeByte(w, BidMarket); });
  put(9, p0 & kHasBid, [&] { EncodePrice32(w, BidPrice, display); });
  put(10, BidSize >= 0, [&] { CBinCode::EncodeInt32(w, BidSize); });
  put(11, AskMarket != 0, [&] { CBinCode::EncodeByte(w, AskMarket); });
  put(12, p0 & kHasAsk, [&] { EncodePrice32(w, AskPrice, display); });
  put(13, AskSize >= 0, [&] { CBinCode::EncodeInt32(w, AskSize); });
  put(14, !TextS1.IsEmpty(), [&] { CBinCode::EncodeShortString(w, TextS1.Str()); });
  put(15, p0 & kHasHigh, [&] { EncodePrice32(w, HighPrice, display); });
  put(16, p0 & kHasLow, [&] { EncodePrice32(w, LowPrice, display); });
  put(17, p0 & kHasOpen, [&] { EncodePrice32(w, OpenPrice, display); });
  put(18, Volume >= 0, [&] { CBinCode::EncodeInt32(w, Volume); });
  put(19, ConditionCode != 0, [&] { CBinCode::EncodeInt16(w, ConditionCode); });
  put(20, !UpdateTime.IsEmpty(), [&] { CBinCode::EncodeTime(w, UpdateTime.Str()); });
  put(21, true, [&] { CBinCode::EncodeInt16(w, TickWord); });
  put(22, true, [&] { CBinCode::EncodeCountedBytes(w, Presence, 2); });
  put(23, Country != "US", [&] { CBinCode::EncodeShortString(w, Country.Str()); });
  put(24, Level != 0, [&] { CBinCode::EncodeInt16(w, Level); });
  put(25, NumberI5 != 0, [&] { CBinCode::EncodeInt16(w, NumberI5); });
  put(26, AltLastSize >= 0, [&] { CBinCode::EncodeInt32(w, AltLastSize); });
  put(27, p0 & kHasTradedValue, [&] { CBinCode::EncodeDouble(w, TradedValue); });
  put(28, p1 & kHasD2, [&] { CBinCode::EncodeDouble(w, ValueD2); });
  put(29, p1 & kHasD3, [&] { CBinCode::EncodeDouble(w, ValueD3); });
  put(30, p1 & kHasD4, [&] { CBinCode::EncodeDouble(w, ValueD4); });
  put(31, NumberI7 != 0, [&] { CBinCode::EncodeInt32(w, NumberI7); });
  put(32, !TextS4.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS4.Str()); });
  std::size_t size = body.Finish();
  if (size == 0) {
    out.Empty();
    return false;
  }
  out.Str().append(reinterpret_cast<const char*>(buffer), size);
  return OrvFinalEncode(out);
}

bool CQuoteMsg::OrvDecode() {
  const char* raw = GetRawMsg();
  if (raw && GetRawLen() > 0 && raw[0] == '2') return DecodeFrame2(false);
  return DecodeBitmapText();
}

bool CQuoteMsg::DecodeBitmapTextTakingKeyHashes() {
  if (!DecodeBitmapText()) return false;
  TakeKeyHashes();
  return true;
}

bool CQuoteMsg::DecodeBitmapText() {
  if (!BodyInFrame()) return false;
  const BYTE* const body = reinterpret_cast<const BYTE*>(GetRawMsg()) + ParsePos;
  SStraightReader in{body, body + (GetRawLen() - ParsePos)};
  // The mask as one word (field n is bit n), its first kTextMaskBytes bytes: a longer mask is
  // skipped, a shorter one reads as clear beyond its end.
  BYTE maskBytes = 0;
  if (!in.Byte(maskBytes) || in.end - in.pos < maskBytes) return false;
  static_assert(kTextMaskBytes == 8);
  std::uint64_t mask = 0;
  if (std::endian::native == std::endian::little && maskBytes >= kTextMaskBytes) {
    // The mask every encoder writes, eight bytes or more: one load (the lowest byte of a
    // little-endian word is the first in memory).
    std::memcpy(&mask, in.pos, sizeof mask);
  } else {
    const int kept = maskBytes < kTextMaskBytes ? maskBytes : kTextMaskBytes;
    for (int i = 0; i < kept; ++i) mask |= std::uint64_t{in.pos[i]} << (8 * i);
  }
  in.pos += maskBytes;
  const SBitmapFields fields{mask};
  if (fields.Has(0) && !in.UByte(MarketCode)) return false;
  if (fields.Has(1) && !in.UByte(PriceDisplay)) return false;
  const SPriceScale scale = PriceScale(PriceDisplay);
  if (!ReadBitmapSymbolAndLast(in, fields, scale, *this) ||
      !ReadBitmapBook(in, fields, scale, *this) || !ReadBitmapSession(in, fields, scale, *this)) {
    return false;
  }
  // The rare fields: one test for all.
  return (mask >> 23) == 0 || ReadBitmapRare(in, fields, *this);
}

int CQuoteMsg::OrvEncode2(BYTE* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  ApplyDefaultObject();
  std::string_view name = Object.Str();
  std::size_t at = name.find('@');
  std::string_view objectSym = name.substr(0, at);
  char letter = (at != std::string_view::npos && at + 1 < name.size()) ? name[at + 1] : 0;
  const BYTE p0 = Presence[0];
  const BYTE p1 = Presence[1];
  const bool lastFlagged = p0 & (kHasLast | kHasAltLast);
  const char lastMarket = lastFlagged ? LastMarket : 0;
  const int display = PriceDisplay;

  CBinWriter w(buffer,
               static_cast<std::size_t>(capacity < kMaxFrame2Len ? capacity : kMaxFrame2Len));
  if (CBaseMsg::OrvEncode2(w) == 0) return 0;
  int reserved = (p0 & (kHasBid | kHasAsk)) ? 2 : lastFlagged ? 3 : kBitmap2Bytes;
  std::memset(Bitmap2, 0, sizeof Bitmap2);
  BYTE* bitmapAt = w.pos;
  if (!w.Room(static_cast<std::size_t>(reserved))) return 0;
  w.pos += reserved;
  auto put = [&](int field, bool present, auto&& write) {
    if (present && w.Ok()) {
      write();
      SetPresenceBit(Bitmap2, field);
    }
  };
  TickWord = OrvUpdateTickWord(TickWord, *this);
  put(0, true, [&] { CBinCode::EncodeByte(w, MarketCode); });
  put(1, PriceDisplay != 14, [&] { CBinCode::EncodeByte(w, PriceDisplay); });
  put(2, BidMarket != 0, [&] { CBinCode::EncodeByte(w, BidMarket); });
  put(3, p0 & kHasBid, [&] { EncodePriceStopBit(w, BidPrice, display); });
  put(4, BidSize >= 0, [&] { CBinCode::EncodeInt(w, BidSize); });
  put(5, AskMarket != 0, [&] { CBinCode::EncodeByte(w, AskMarket); });
  put(6, p0 & kHasAsk, [&] { EncodePriceStopBit(w, AskPrice, display); });
  put(7, AskSize >= 0, [&] { CBinCode::EncodeInt(w, AskSize); });
  put(8, !TextS1.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS1.Str()); });
  put(9, true, [&] { CBinCode::EncodeInt16(w, TickWord); });
  put(10, true, [&] { CBinCode::EncodeCountedBytes(w, Presence, 2); });
  put(11, !UpdateTime.IsEmpty(), [&] { CBinCode::EncodeTime(w, UpdateTime.Str()); });
  put(12, MarketLetter != 0 && MarketLetter != letter,
      [&] { CBinCode::EncodeByte(w, MarketLetter); });
  put(13, letter != '2' && letter != 'O' && letter != '^' && QuoteKind != 0 && QuoteKind != 'S',
      [&] { CBinCode::EncodeByte(w, QuoteKind); });
  put(14, lastMarket != 0, [&] { CBinCode::EncodeByte(w, lastMarket); });
  put(15, lastFlagged, [&] { EncodePriceStopBit(w, LastPrice, display); });
  put(16, LastSize >= 0, [&] { CBinCode::EncodeInt(w, LastSize); });
  put(17, Volume >= 0, [&] { CBinCode::EncodeInt(w, Volume); });
  put(18, p0 & kHasTradedValue, [&] { CBinCode::EncodeDouble(w, TradedValue); });
  put(19, ConditionCode != 0, [&] { CBinCode::EncodeInt(w, ConditionCode); });
  put(20, Sym.Str() != objectSym, [&] { CBinCode::EncodeStopBitString(w, Sym.Str()); });
  put(21, p0 & kHasHigh, [&] { EncodePriceStopBit(w, HighPrice, display); });
  put(22, p0 & kHasLow, [&] { EncodePriceStopBit(w, LowPrice, display); });
  put(23,
      letter != '&' && letter != '*' && letter != '2' && letter != 'O' && letter != '^' &&
          Level != 0 && Level != 1,
      [&] { CBinCode::EncodeByte(w, Level); });
  put(24, NumberI5 != 0, [&] { CBinCode::EncodeInt(w, NumberI5); });
  put(25, p1 & kHasD2, [&] { CBinCode::EncodeDouble(w, ValueD2); });
  put(26, p1 & kHasD3, [&] { CBinCode::EncodeDouble(w, ValueD3); });
  put(27, p1 & kHasD4, [&] { CBinCode::EncodeDouble(w, ValueD4); });
  put(28, AltLastSize >= 0, [&] { CBinCode::EncodeInt(w, AltLastSize); });
  put(29, p0 & kHasOpen, [&] { EncodePriceStopBit(w, OpenPrice, display); });
  put(30, NumberI7 != 0, [&] { CBinCode::EncodeInt(w, NumberI7); });
  put(31, !TextS4.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS4.Str()); });
  put(32, Country != "US", [&] { CBinCode::EncodeStopBitString(w, Country.Str()); });
  put(33, NumberM2 != 0, [&] { CBinCode::EncodeInt(w, NumberM2); });
  put(34, !TextS5.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS5.Str()); });
  put(35, !TextS10.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS10.Str()); });
  put(36, !TextS11.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS11.Str()); });
  put(37, !TextS12.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS12.Str()); });
  put(38, !TextS13.IsEmpty(), [&] { CBinCode::EncodeStopBitString(w, TextS13.Str()); });
  put(39, NumberI11 != 0, [&] { CBinCode::EncodeInt(w, NumberI11); });
  put(40, p1 & kHasFlagChar, [&] {
    BYTE c = static_cast<BYTE>(FlagChar);
    CBinCode::EncodeCountedBytes(w, &c, 1);
  });
  put(41, p1 & kHasP6, [&] { EncodePriceStopBit(w, PriceP6, display); });
  if (!w.Ok() || !PlaceBitmap2(w, bitmapAt, reserved, Bitmap2)) return 0;
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CQuoteMsg::OrvDecode2() { return DecodeFrame2(false); }

bool CQuoteMsg::DecodeFrame2(bool takeKeyHashes) {
  if (!BodyInFrame()) return false;
  const BYTE* const body = reinterpret_cast<const BYTE*>(GetRawMsg()) + ParsePos;
  SStraightReader in{body, body + (GetRawLen() - ParsePos)};
  std::uint64_t bits = 0;
  if (!ReadBitmap2(in, Bitmap2, bits)) return false;
  const SFrame2Fields fields{bits};
  const bool read = [&]() __attribute__((always_inline)) {
    if (fields.Has(0) && !in.UByte(MarketCode)) return false;
    if (fields.Has(1) && !in.UByte(PriceDisplay)) return false;
    const SPriceScale scale = PriceScale(PriceDisplay);
    if (!ReadFrame2Book(in, fields, scale, *this) || !ReadFrame2State(in, fields, *this) ||
        !ReadFrame2Trade(in, fields, scale, *this) || !ReadFrame2Extra(in, fields, scale, *this)) {
      return false;
    }
    return !fields.AnyRare() || ReadFrame2Rare(in, fields, scale, *this);
  }
  ();
  FillFromObject(takeKeyHashes && read);
  return read;
}

void CQuoteMsg::FillFromObject(bool takeKeyHashes) {
  const std::string& name = Object.Str();
  const char* const data = name.data();
  const std::size_t size = name.size();
  char letter = size == 0 ? 0 : data[size - 1];
  // How many of the name's first bytes the symbol was taken from here, if it was: its hash is
  // then taken from those bytes, without reading the symbol back.
  constexpr std::size_t kNotFromName = ~std::size_t{0};
  std::size_t symBytes = kNotFromName;
  // The symbol is filled only while empty, and from another string's bytes: appended, with no
  // emptying and no test of overlap.
  if (Sym.IsEmpty() || MarketLetter == 0) {
    // An object name is a few bytes: a loop finds its '@' in less than a call of memchr.
    std::size_t at = 0;
    while (at < size && data[at] != '@') ++at;
    if (at < size) {
      // A symbol the frame carried stays: it was sent because it differs from the name's.
      if (Sym.IsEmpty()) {
        AppendText(Sym.Str(), data, at);
        symBytes = at;
      }
      if (at + 1 < size) {
        letter = data[at + 1];
        if (MarketLetter == 0) MarketLetter = letter;
      }
    } else if (Sym.IsEmpty()) {
      // The encoder leaves the symbol out when it is the whole object name.
      AppendText(Sym.Str(), data, size);
      symBytes = size;
    }
  }
  if (QuoteKind == 0) {
    QuoteKind = letter == '2' ? '2' : (letter == 'O' || letter == '^') ? 'O' : 'S';
  }
  if (Level == 0) Level = (letter == '2' || letter == '^') ? 2 : 1;
  if (TextS5.IsEmpty() && !TextS1.IsEmpty()) TextS5 = TextS1;
  if (takeKeyHashes) {
    const bool fromName = symBytes != kNotFromName;
    KeyHashes.sym =
        FlatHashBytes(fromName ? data : Sym.GetString(), fromName ? symBytes : Sym.Str().size());
    KeyHashes.object = FlatHashBytes(data, size);
    KeyHashes.taken = true;
  }
}

#include "msglib/core/QuoteMsg.h"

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
// The decoders take the code's scale (PriceScale), found once per quote.
bool DecodePrice32(CBinReader& in, double& price, SPriceScale scale) {
  int value = 0;
  if (!CBinCode::DecodeInt32(in, value)) return false;
  price = DecodePriceBy(value, scale);
  return true;
}
bool EncodePriceStopBit(CBinWriter& out, double price, int display) {
  return CBinCode::EncodeInt(out, EncodePrice(price, display));
}
// Inline: it is most of a "2" quote's fields, and a call apiece cost more than its body.
[[gnu::always_inline]] inline bool DecodePriceStopBit(CBinReader& in, double& price,
                                                      SPriceScale scale) {
  int value = 0;
  if (!CBinCode::DecodeInt(in, value)) return false;
  price = DecodePriceBy(value, scale);
  return true;
}
bool DecodeCompactText(CBinReader& in, CCompactText& text) {
  CString decoded;
  if (!CBinCode::DecodeStopBitString(in, decoded)) return false;
  text = decoded;
  return true;
}
// A stop-bit text read out of line on a copy of the reader (CBinReader::Detached).
[[gnu::always_inline]] inline bool DecodeText(CBinReader& in, CString& text) {
  return in.Detached([&](CBinReader& r) { return CBinCode::DecodeStopBitString(r, text); });
}
[[gnu::always_inline]] inline bool DecodeText(CBinReader& in, CCompactText& text) {
  return in.Detached([&](CBinReader& r) { return DecodeCompactText(r, text); });
}
bool DecodeChar(CBinReader& in, char& c) {
  BYTE b = 0;
  if (!CBinCode::DecodeByte(in, b)) return false;
  c = static_cast<char>(b);
  return true;
}
// The tick word as received, and the ticks it stands for.
void ReadTickWord(int word, CQuoteMsg& quote) {
  quote.TickWord = static_cast<WORD>(word);
  OrvReadTickWord(quote.TickWord, quote);
}
bool DecodeUByte(CBinReader& in, int& value) {
  BYTE b = 0;
  if (!CBinCode::DecodeByte(in, b)) return false;
  value = b;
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
  if (raw && GetRawLen() > 0 && raw[0] == '2') return OrvDecode2();
  return DecodeBitmapText();
}

bool CQuoteMsg::DecodeBitmapText() {
  if (!BodyInFrame()) return false;
  CBitmapBodyReader body(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos),
                         kTextMaskBytes);
  CBinReader& in = body.In();
  int word = 0;
  if (body.Has(0)) DecodeUByte(in, MarketCode);
  if (body.Has(1)) DecodeUByte(in, PriceDisplay);
  const SPriceScale scale = PriceScale(PriceDisplay);
  if (body.Has(2)) DecodeChar(in, QuoteKind);
  if (body.Has(3)) CBinCode::DecodeShortString(in, Sym);
  if (body.Has(4)) DecodeChar(in, MarketLetter);
  if (body.Has(5)) DecodeChar(in, LastMarket);
  if (body.Has(6)) DecodePrice32(in, LastPrice, scale);
  if (body.Has(7)) CBinCode::DecodeInt32(in, LastSize);
  if (body.Has(8)) DecodeChar(in, BidMarket);
  if (body.Has(9)) DecodePrice32(in, BidPrice, scale);
  if (body.Has(10)) CBinCode::DecodeInt32(in, BidSize);
  if (body.Has(11)) DecodeChar(in, AskMarket);
  if (body.Has(12)) DecodePrice32(in, AskPrice, scale);
  if (body.Has(13)) CBinCode::DecodeInt32(in, AskSize);
  if (body.Has(14)) CBinCode::DecodeShortString(in, TextS1);
  if (body.Has(15)) DecodePrice32(in, HighPrice, scale);
  if (body.Has(16)) DecodePrice32(in, LowPrice, scale);
  if (body.Has(17)) DecodePrice32(in, OpenPrice, scale);
  if (body.Has(18)) CBinCode::DecodeInt32(in, Volume);
  if (body.Has(19)) CBinCode::DecodeUInt16(in, ConditionCode);
  if (body.Has(20)) CBinCode::DecodeTime(in, UpdateTime);
  if (body.Has(21) && CBinCode::DecodeUInt16(in, word)) ReadTickWord(word, *this);
  if (body.Has(22)) CBinCode::DecodeCountedBytes(in, Presence, 2);
  if (body.Has(23)) CBinCode::DecodeShortString(in, Country);
  if (body.Has(24)) CBinCode::DecodeUInt16(in, Level);
  if (body.Has(25)) CBinCode::DecodeUInt16(in, NumberI5);
  if (body.Has(26)) CBinCode::DecodeInt32(in, AltLastSize);
  if (body.Has(27)) CBinCode::DecodeDouble(in, TradedValue);
  if (body.Has(28)) CBinCode::DecodeDouble(in, ValueD2);
  if (body.Has(29)) CBinCode::DecodeDouble(in, ValueD3);
  if (body.Has(30)) CBinCode::DecodeDouble(in, ValueD4);
  if (body.Has(31)) CBinCode::DecodeInt32(in, NumberI7);
  if (body.Has(32)) CBinCode::DecodeStopBitString(in, TextS4);
  return in.Ok();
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
  BYTE* fieldsAt = w.pos;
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
  if (!w.Ok()) return 0;

  // The bitmap takes what its last set byte needs; fields beyond the reserved bytes move up.
  int used = kBitmap2Bytes;
  while (used > 1 && Bitmap2[used - 1] == 0) --used;
  if (used > reserved) {
    std::size_t shift = static_cast<std::size_t>(used - reserved);
    if (!w.Room(shift)) return 0;
    std::memmove(fieldsAt + shift, fieldsAt, static_cast<std::size_t>(w.pos - fieldsAt));
    w.pos += shift;
    reserved = used;
  }
  CBinWriter bitmap(bitmapAt, static_cast<std::size_t>(reserved));
  CBinCode::EncodeStopBitBytes(bitmap, Bitmap2, reserved);
  int total = static_cast<int>(w.Size());
  return OrvFinalEncode2(buffer, total) ? total : 0;
}

bool CQuoteMsg::OrvDecode2() {
  if (!BodyInFrame()) return false;
  CBinReader in(GetRawMsg() + ParsePos, static_cast<std::size_t>(GetRawLen() - ParsePos));
  if (CBinCode::DecodeStopBitBytes(in, Bitmap2, kBitmap2Bytes) < 0) return false;
  // Once a coder has failed, every later one would do nothing: the fields stop at the first
  // failure, and the rest of them need not test the reader for it.
  const bool read = [&]() __attribute__((always_inline)) {
    // The bytes past the run's end are clear, so a field's test needs no count of bytes kept. The
    // bytes are tested one at a time as they were stored: a wider read of them would wait for
    // the stores.
    auto has = [this](int field) { return (Bitmap2[field / 7] & (0x40 >> field % 7)) != 0; };
    int word = 0;
    BYTE flag = 0;
    if (has(0) && !DecodeUByte(in, MarketCode)) return false;
    if (has(1) && !DecodeUByte(in, PriceDisplay)) return false;
    const SPriceScale scale = PriceScale(PriceDisplay);
    if (has(2) && !DecodeChar(in, BidMarket)) return false;
    if (has(3) && !DecodePriceStopBit(in, BidPrice, scale)) return false;
    if (has(4) && !CBinCode::DecodeInt(in, BidSize)) return false;
    if (has(5) && !DecodeChar(in, AskMarket)) return false;
    if (has(6) && !DecodePriceStopBit(in, AskPrice, scale)) return false;
    if (has(7) && !CBinCode::DecodeInt(in, AskSize)) return false;
    if (has(8) && !DecodeText(in, TextS1)) return false;
    if (has(9)) {
      if (!CBinCode::DecodeUInt16(in, word)) return false;
      ReadTickWord(word, *this);
    }
    if (has(10) && !CBinCode::DecodeCountedBytes(in, Presence, 2)) return false;
    if (has(11) &&
        !in.Detached([&](CBinReader& r) { return CBinCode::DecodeTime(r, UpdateTime); })) {
      return false;
    }
    if (has(12) && !DecodeChar(in, MarketLetter)) return false;
    if (has(13) && !DecodeChar(in, QuoteKind)) return false;
    if (has(14) && !DecodeChar(in, LastMarket)) return false;
    if (has(15) && !DecodePriceStopBit(in, LastPrice, scale)) return false;
    if (has(16) && !CBinCode::DecodeInt(in, LastSize)) return false;
    if (has(17) && !CBinCode::DecodeInt(in, Volume)) return false;
    if (has(18) && !CBinCode::DecodeDouble(in, TradedValue)) return false;
    if (has(19) && !CBinCode::DecodeInt(in, ConditionCode)) return false;
    if (has(20) && !DecodeText(in, Sym)) return false;
    if (has(21) && !DecodePriceStopBit(in, HighPrice, scale)) return false;
    if (has(22) && !DecodePriceStopBit(in, LowPrice, scale)) return false;
    if (has(23) && !DecodeUByte(in, Level)) return false;
    if (has(24) && !CBinCode::DecodeInt(in, NumberI5)) return false;
    if (has(25) && !CBinCode::DecodeDouble(in, ValueD2)) return false;
    if (has(26) && !CBinCode::DecodeDouble(in, ValueD3)) return false;
    if (has(27) && !CBinCode::DecodeDouble(in, ValueD4)) return false;
    if (has(28) && !CBinCode::DecodeInt(in, AltLastSize)) return false;
    if (has(29) && !DecodePriceStopBit(in, OpenPrice, scale)) return false;
    if (has(30) && !CBinCode::DecodeInt(in, NumberI7)) return false;
    if (has(31) && !DecodeText(in, TextS4)) return false;
    if (has(32) && !DecodeText(in, Country)) return false;
    if (has(33) && !CBinCode::DecodeInt(in, NumberM2)) return false;
    if (has(34) && !DecodeText(in, TextS5)) return false;
    // The last byte's fields are set by almost no feed: one test for all seven.
    if ((Bitmap2[5] & 0x7F) == 0) return true;
    if (has(35) && !DecodeText(in, TextS10)) return false;
    if (has(36) && !DecodeText(in, TextS11)) return false;
    if (has(37) && !DecodeText(in, TextS12)) return false;
    if (has(38) && !DecodeText(in, TextS13)) return false;
    if (has(39) && !CBinCode::DecodeInt(in, NumberI11)) return false;
    if (has(40)) {
      if (!CBinCode::DecodeCountedBytes(in, &flag, 1)) return false;
      FlagChar = static_cast<char>(flag);
    }
    if (has(41) && !DecodePriceStopBit(in, PriceP6, scale)) return false;
    return true;
  }
  ();
  FillFromObject();
  return read;
}

void CQuoteMsg::FillFromObject() {
  std::string_view name = Object.Str();
  char letter = name.empty() ? 0 : name.back();
  if (Sym.IsEmpty() || MarketLetter == 0) {
    // An object name is a few bytes: a loop finds its '@' in less than a call of memchr.
    std::size_t at = 0;
    while (at < name.size() && name[at] != '@') ++at;
    if (at < name.size()) {
      AssignText(Sym.Str(), name.data(), at);
      if (at + 1 < name.size()) {
        letter = name[at + 1];
        if (MarketLetter == 0) MarketLetter = letter;
      }
    } else if (Sym.IsEmpty()) {
      // The encoder leaves the symbol out when it is the whole object name.
      AssignText(Sym.Str(), name.data(), name.size());
    }
  }
  if (QuoteKind == 0) {
    QuoteKind = letter == '2' ? '2' : (letter == 'O' || letter == '^') ? 'O' : 'S';
  }
  if (Level == 0) Level = (letter == '2' || letter == '^') ? 2 : 1;
  if (TextS5.IsEmpty() && !TextS1.IsEmpty()) TextS5 = TextS1;
}

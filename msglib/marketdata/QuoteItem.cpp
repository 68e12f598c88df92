#include "msglib/marketdata/QuoteItem.h"

#include <array>
#include <cstring>

#include "msglib/core/QuoteMsg.h"
#include "msglib/core/QuoteTickWord.h"
#include "msglib/marketdata/BinFieldTable.h"
#include "utility/Price.h"

namespace {

using Q = CQuoteItem;

constexpr int kMaskBytes = 12;
constexpr int kLastForm1Field = 82;

CQuoteTicks TicksOf(const Q& q) {
  return {q.LastTick, q.BidTick, q.AskTick, q.TradeIndicator, q.TradeVsQuote};
}

bool WriteTickWord(const Q& q, CBinWriter& out, int) {
  return CBinCode::EncodeInt16(out, q.TickWord);
}
bool ReadTickWord(Q& q, CBinReader& in, int) {
  int word = 0;
  if (!CBinCode::DecodeUInt16(in, word)) return false;
  q.TickWord = static_cast<WORD>(word);
  CQuoteTicks ticks = TicksOf(q);
  OrvReadTickWord(q.TickWord, ticks);
  q.LastTick = ticks.LastTick;
  q.BidTick = ticks.BidTick;
  q.AskTick = ticks.AskTick;
  q.TradeIndicator = ticks.TradeIndicator;
  q.TradeVsQuote = ticks.TradeVsQuote;
  return true;
}

// The 52-week range travels as one field: both prices, whichever of them is set.
bool Has52Week(const Q& q) { return q.High52Week != 0 || q.Low52Week != 0; }
bool Write52Week(const Q& q, CBinWriter& out, int) {
  return CBinCode::EncodeInt32(out, EncodePrice(q.High52Week, q.PriceDisplay)) &&
         CBinCode::EncodeInt32(out, EncodePrice(q.Low52Week, q.PriceDisplay));
}
bool Read52Week(Q& q, CBinReader& in, int) {
  int high = 0;
  int low = 0;
  if (!CBinCode::DecodeInt32(in, high) || !CBinCode::DecodeInt32(in, low)) return false;
  q.High52Week = DecodePrice(high, q.PriceDisplay);
  q.Low52Week = DecodePrice(low, q.PriceDisplay);
  return true;
}

// Price P4 carries its own display code in front of it.
bool HasP4(const Q& q) { return q.PriceP4 != 0; }
bool WriteP4(const Q& q, CBinWriter& out, int) {
  return CBinCode::EncodeByte(out, q.P4Display) &&
         CBinCode::EncodeInt32(out, EncodePrice(q.PriceP4, q.P4Display));
}
bool ReadP4(Q& q, CBinReader& in, int) {
  BYTE code = 0;
  int value = 0;
  if (!CBinCode::DecodeByte(in, code) || !CBinCode::DecodeInt32(in, value)) return false;
  q.P4Display = code;
  q.PriceP4 = DecodePrice(value, code);
  return true;
}

// Where each text lives: a member, or a slot of the pack with the text it reads as unset.
struct TextPlace {
  CString Q::*plain = nullptr;
  CCompactText Q::*compact = nullptr;
  int slot = -1;
  const char* fallback = "";
};
constexpr TextPlace Plain(CString Q::*member) { return {member, nullptr, -1, ""}; }
constexpr TextPlace Compact(CCompactText Q::*member) { return {nullptr, member, -1, ""}; }
constexpr TextPlace Packed(int slot, const char* fallback = "") {
  return {nullptr, nullptr, slot, fallback};
}

constexpr TextPlace kTextPlaces[Q::kTextFields] = {
    Plain(&Q::Sym),
    Compact(&Q::LastTime),
    Compact(&Q::BidTime),
    Compact(&Q::AskTime),
    Compact(&Q::TextS1),
    Packed(0),  // S2
    Packed(1),  // T1
    Compact(&Q::TextS3),
    Packed(2, "US"),  // country
    Plain(&Q::Underlying),
    Compact(&Q::ExpirationDate),
    Compact(&Q::TextS4),
    Packed(13),  // dividend date 1
    Packed(14),  // dividend date 2
    Packed(15),  // dividend date 3
    Packed(16),  // dividend date 4
    Packed(3),   // S5
    Packed(4),   // S6
    Packed(5),   // S7
    Packed(6),   // S8
    Packed(7),   // S9
    Packed(8),   // S10
    Packed(9),   // S11
    Packed(10),  // S12
    Packed(11),  // S13
    Packed(12),  // S14
};

const TextPlace& PlaceOf(Q::TextField field) {
  return kTextPlaces[static_cast<std::size_t>(field)];
}

// What a packed text reads as while it is not set.
const CString& UnsetText(Q::TextField field) {
  static const auto texts = [] {
    std::array<CString, Q::kTextFields> unset;
    for (std::size_t i = 0; i < unset.size(); ++i) unset[i] = kTextPlaces[i].fallback;
    return unset;
  }();
  return texts[static_cast<std::size_t>(field)];
}

template <Q::TextField Field>
CBinFieldSpec<Q> TextRow(int bit, BinForm form) {
  return BinText<Q>(
      bit, form, [](const Q& q) -> const CString& { return q.GetText(Field); },
      [](Q& q, const CString& text) { q.SetText(Field, text); });
}

template <double Q::*Price>
CBinFieldSpec<Q> PriceField(int bit) {
  return Bin(bit, BinForm::Price32, Price).ScaledBy(&Q::PriceDisplay);
}

const CBinFieldTable<Q> kQuoteItemBits = {
    Bin(0, BinForm::Byte, &Q::MarketCode).Send(BinSend::Always),
    Bin(1, BinForm::Byte, &Q::PriceDisplay).Default(14),
    Bin(2, BinForm::Byte, &Q::QuoteKind),
    Bin(3, BinForm::ShortText, &Q::Sym),
    Bin(4, BinForm::Byte, &Q::CharC1),
    Bin(5, BinForm::Byte, &Q::MarketLetter),
    Bin(6, BinForm::Byte, &Q::LastMarket),
    PriceField<&Q::LastPrice>(7).When(HasFlag<&Q::Presence, 0, Q::kHasLast>),
    Bin(8, BinForm::Int32, &Q::LastSize).Send(BinSend::NonNegative),
    TextRow<Q::TextField::LastTime>(9, BinForm::Time),
    Bin(10, BinForm::Byte, &Q::BidMarket),
    PriceField<&Q::BidPrice>(11).When(HasFlag<&Q::Presence, 0, Q::kHasBid>),
    Bin(12, BinForm::Int32, &Q::BidSize).Send(BinSend::NonNegative),
    TextRow<Q::TextField::BidTime>(13, BinForm::Time),
    Bin(14, BinForm::Byte, &Q::AskMarket),
    PriceField<&Q::AskPrice>(15).When(HasFlag<&Q::Presence, 0, Q::kHasAsk>),
    Bin(16, BinForm::Int32, &Q::AskSize).Send(BinSend::NonNegative),
    TextRow<Q::TextField::AskTime>(17, BinForm::Time),
    TextRow<Q::TextField::TextS1>(18, BinForm::ShortText),
    PriceField<&Q::HighPrice>(19).When(HasFlag<&Q::Presence, 0, Q::kHasHigh>),
    PriceField<&Q::LowPrice>(20).When(HasFlag<&Q::Presence, 0, Q::kHasLow>),
    PriceField<&Q::OpenPrice>(21).When(HasFlag<&Q::Presence, 0, Q::kHasOpen>),
    PriceField<&Q::ClosePrice>(22).When(HasFlag<&Q::Presence, 0, Q::kHasClose>),
    Bin(23, BinForm::Int32, &Q::Volume).Send(BinSend::NonNegative),
    Bin(24, BinForm::Int16, &Q::ConditionCode).Signed(),
    BinCustom<Q>(25, WriteTickWord, ReadTickWord),
    CountedBytes<&Q::Status>(26),
    TextRow<Q::TextField::TextS2>(27, BinForm::ShortText),
    BinCustom<Q>(28, Write52Week, Read52Week, Has52Week),
    PriceField<&Q::PriceP3>(29),
    Bin(30, BinForm::Int32, &Q::NumberI1),
    Bin(31, BinForm::Int16, &Q::NumberI2),
    BinCustom<Q>(32, WriteP4, ReadP4, HasP4),
    TextRow<Q::TextField::DateT1>(33, BinForm::Date),
    Bin(34, BinForm::Byte, &Q::DivFreq),
    PriceField<&Q::PriceP5>(35),
    Bin(36, BinForm::Int32, &Q::NumberI4),
    TextRow<Q::TextField::TextS3>(37, BinForm::ShortText),
    CountedBytes<&Q::Presence>(38),
    TextRow<Q::TextField::Country>(39, BinForm::ShortText).DefaultText("US"),
    Bin(40, BinForm::Int16, &Q::NumberI5),
    Bin(41, BinForm::Int32, &Q::NumberI6),
    Bin(42, BinForm::Double, &Q::TradedValue),
    Bin(43, BinForm::Byte, &Q::CharC2),
    Bin(44, BinForm::Double, &Q::ValueD2).When(HasFlag<&Q::Presence, 1, Q::kHasD2>),
    Bin(45, BinForm::Double, &Q::ValueD3).When(HasFlag<&Q::Presence, 1, Q::kHasD3>),
    Bin(46, BinForm::Double, &Q::ValueD4).When(HasFlag<&Q::Presence, 1, Q::kHasD4>),
    Bin(47, BinForm::ShortText, &Q::Underlying),
    TextRow<Q::TextField::ExpirationDate>(48, BinForm::Date),
    Bin(49, BinForm::Double, &Q::StrikePrice),
    Bin(50, BinForm::Int32, &Q::NumberI7),
    Bin(51, BinForm::Byte, &Q::Instrument).Default('E'),
    TextRow<Q::TextField::TextS4>(52, BinForm::ShortText),
    Bin(53, BinForm::StopBitInt, &Q::NumberI8),
    Bin(54, BinForm::Double, &Q::DivAmount1),
    Bin(55, BinForm::Double, &Q::DivAmount2),
    Bin(56, BinForm::Double, &Q::DivAmount3),
    Bin(57, BinForm::Double, &Q::DivAmount4),
    TextRow<Q::TextField::DivDate1>(58, BinForm::Date),
    TextRow<Q::TextField::DivDate2>(59, BinForm::Date),
    TextRow<Q::TextField::DivDate3>(60, BinForm::Date),
    TextRow<Q::TextField::DivDate4>(61, BinForm::Date),
    Bin(62, BinForm::Double, &Q::ValueD9),
    Bin(63, BinForm::Byte, &Q::AltLastMarket),
    PriceField<&Q::AltLastPrice>(64).When(HasFlag<&Q::Presence, 1, Q::kHasAltLast>),
    Bin(65, BinForm::Int32, &Q::AltLastSize).Send(BinSend::NonNegative),
    Bin(66, BinForm::Byte, &Q::AltTradeVsQuote),
    Bin(67, BinForm::Byte, &Q::NumberI9),
    TextRow<Q::TextField::TextS5>(68, BinForm::ShortText),
    Bin(69, BinForm::Byte, &Q::PutCall),
    Bin(70, BinForm::Int32, &Q::NumberI10),
    TextRow<Q::TextField::TextS6>(71, BinForm::ShortText),
    TextRow<Q::TextField::TextS7>(72, BinForm::ShortText),
    TextRow<Q::TextField::TextS8>(73, BinForm::ShortText),
    TextRow<Q::TextField::TextS9>(74, BinForm::ShortText),
    TextRow<Q::TextField::TextS10>(75, BinForm::ShortText),
    TextRow<Q::TextField::TextS11>(76, BinForm::ShortText),
    TextRow<Q::TextField::TextS12>(77, BinForm::ShortText),
    TextRow<Q::TextField::TextS13>(78, BinForm::ShortText),
    Bin(79, BinForm::Int32, &Q::NumberI11),
    Bin(80, BinForm::Int32, &Q::NumberI12),
    Bin(81, BinForm::Int32, &Q::NumberI13),
    PriceField<&Q::PriceP6>(82).When(HasFlag<&Q::Presence, 2, Q::kHasP6>),
    TextRow<Q::TextField::TextS14>(83, BinForm::ShortText),
    Bin(84, BinForm::Int32, &Q::NumberI14),
};

}  // namespace

int CQuoteItem::OrvEncode(CString& out) { return Encode(out, kForm1); }
int CQuoteItem::OrvEncode2(CString& out) { return Encode(out, kForm2); }
int CQuoteItem::OrvDecode(const char* data, const char* end) { return Decode(data, end, kForm1); }
int CQuoteItem::OrvDecode2(const char* data, const char* end) { return Decode(data, end, kForm2); }

int CQuoteItem::Encode(CString& out, int prefixBytes) {
  // Every price sent under the record's code must fit 31 bits at it.
  const struct {
    bool sent;
    double price;
  } scaled[] = {
      {(Presence[0] & kHasLast) != 0, LastPrice},
      {(Presence[0] & kHasBid) != 0, BidPrice},
      {(Presence[0] & kHasAsk) != 0, AskPrice},
      {(Presence[0] & kHasHigh) != 0, HighPrice},
      {(Presence[0] & kHasLow) != 0, LowPrice},
      {(Presence[0] & kHasOpen) != 0, OpenPrice},
      {(Presence[0] & kHasClose) != 0, ClosePrice},
      {High52Week != 0, High52Week},
      {Low52Week != 0, Low52Week},
      {(Presence[1] & kHasAltLast) != 0, AltLastPrice},
      {(Presence[2] & kHasP6) != 0, PriceP6},
  };
  for (const auto& p : scaled) {
    if (p.sent) AdjustPriceDisplay(p.price, PriceDisplay);
  }
  TickWord = OrvUpdateTickWord(TickWord, TicksOf(*this));
  int last = prefixBytes == kForm1 ? kLastForm1Field : INT_MAX;
  std::size_t size =
      OrvAppendBitmapRecord(out, kQuoteItemBits, *this, kMaskBytes, prefixBytes, 14, last);
  return size ? static_cast<int>(size) : -1;
}

int CQuoteItem::Decode(const char* data, const char* end, int prefixBytes) {
  int last = prefixBytes == kForm1 ? kLastForm1Field : INT_MAX;
  int length =
      OrvReadBitmapRecord(data, end, kQuoteItemBits, *this, kMaskBytes, prefixBytes, 14, last);
  // One buffer for both: most records carry no text S5 of their own.
  if (GetText(TextField::TextS5).IsEmpty()) ShareText(TextField::TextS5, TextS1);
  return length;
}

const CString& CQuoteItem::GetText(TextField field) const {
  const TextPlace& place = PlaceOf(field);
  if (place.plain) return this->*place.plain;
  if (place.compact) return (this->*place.compact).Get();
  return m_packed.Get(place.slot, UnsetText(field));
}

void CQuoteItem::SetText(TextField field, const CString& text) {
  const TextPlace& place = PlaceOf(field);
  if (place.plain) {
    this->*place.plain = text;
  } else if (place.compact) {
    this->*place.compact = text;
  } else {
    m_packed.Set(place.slot, text, place.fallback);
  }
}

const CCompactText* CQuoteItem::FindSharedText(TextField field) const {
  const TextPlace& place = PlaceOf(field);
  if (place.compact) return &(this->*place.compact);
  if (place.plain) return nullptr;
  return m_packed.FindShared(place.slot);
}

void CQuoteItem::ShareText(TextField field, const CCompactText& text) {
  const TextPlace& place = PlaceOf(field);
  if (place.plain) {
    this->*place.plain = text.Get();
  } else if (place.compact) {
    this->*place.compact = text;
  } else {
    m_packed.Share(place.slot, text, place.fallback);
  }
}

void CQuoteItem::FillQuoteMsg(CQuoteMsg& quote) const {
  quote.Clear();
  quote.MsgType = MsgTypes::QuoteMsg;
  quote.MarketCode = MarketCode;
  quote.PriceDisplay = PriceDisplay;
  quote.QuoteKind = QuoteKind;
  quote.Sym = Sym;
  quote.MarketLetter = MarketLetter;
  quote.LastMarket = LastMarket;
  quote.LastPrice = LastPrice;
  quote.LastSize = LastSize;
  quote.LastTick = LastTick;
  quote.TradeIndicator = TradeIndicator;
  quote.BidMarket = BidMarket;
  quote.BidPrice = BidPrice;
  quote.BidSize = BidSize;
  quote.BidTick = BidTick;
  quote.AskMarket = AskMarket;
  quote.AskPrice = AskPrice;
  quote.AskSize = AskSize;
  quote.AskTick = AskTick;
  quote.TextS1 = TextS1;
  quote.HighPrice = HighPrice;
  quote.LowPrice = LowPrice;
  quote.OpenPrice = OpenPrice;
  quote.Volume = Volume;
  quote.TradeVsQuote = TradeVsQuote;
  quote.ConditionCode = ConditionCode;
  quote.Country = GetText(TextField::Country);
  quote.NumberI5 = NumberI5;
  quote.TradedValue = TradedValue;
  quote.ValueD2 = ValueD2;
  quote.ValueD3 = ValueD3;
  quote.ValueD4 = ValueD4;
  quote.NumberI7 = NumberI7;
  quote.TextS4 = TextS4;
  quote.TextS5 = GetText(TextField::TextS5);
  quote.TextS10 = GetText(TextField::TextS10);
  quote.TextS11 = GetText(TextField::TextS11);
  quote.TextS12 = GetText(TextField::TextS12);
  quote.TextS13 = GetText(TextField::TextS13);
  quote.NumberI11 = NumberI11;
  quote.PriceP6 = PriceP6;
  quote.Level = 0;
}

/*
 * Converts a symbol's full quote record to and from its bitmap form, gives uniform access to its
 * texts and copies it into a quote message. The table kQuoteItemBits ties each bit to a member, a
 * text or an out-of-line number, and both directions run over it. Encode first settles the price
 * display code and the tick word, because the table's writers take both from the item as they
 * stand; it therefore changes the item. Decode fills the item and then lets text S5 share S1's
 * buffer where S5 is empty. The texts live in three kinds of storage, and kTextPlaces decides
 * which one GetText, SetText and the sharing calls use.
 */
#include "msglib/marketdata/QuoteItem.h"

#include <array>
#include <cstring>

#include "msglib/core/QuoteMsg.h"
#include "msglib/core/QuoteTickWord.h"
#include "msglib/marketdata/BinFieldTable.h"
#include "utility/Price.h"

namespace {

// Twelve bytes hold up to 96 bits; the table uses bits 0 to 84.
constexpr int kQuoteItemMaskBytes = 12;
// Passed as the last field of a form 1 record, so bits 83 and 84, and any added after them, stay
// out of that form.
constexpr int kLastForm1Field = 82;

// The values are given by position, in the member order of CQuoteTicks. They are all characters
// here, so two of them swapped would still compile.
CQuoteTicks TicksOf(const CQuoteItem& q) {
  return {q.LastTick, q.BidTick, q.AskTick, q.TradeIndicator, q.TradeVsQuote};
}

bool WriteTickWord(const CQuoteItem& q, CBinWriter& out, int) {
  // The word goes out as stored; Encode has brought it up to date with the tick members just
  // before.
  return CBinCode::EncodeInt16(out, q.TickWord);
}
bool ReadTickWord(CQuoteItem& q, CBinReader& in, int) {
  int word = 0;
  // Read as unsigned, so 0x8001 arrives as 32769 and the cast to WORD keeps its bits. A failed
  // read returns before anything in the item changes.
  if (!CBinCode::DecodeUInt16(in, word)) return false;
  q.TickWord = static_cast<WORD>(word);
  // Starts from the item's present ticks, so whatever OrvReadTickWord does not set is copied back
  // unchanged.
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
bool Has52Week(const CQuoteItem& q) { return q.High52Week != 0 || q.Low52Week != 0; }
bool Write52Week(const CQuoteItem& q, CBinWriter& out, int) {
  // High goes first and low second, without a marker between them; Read52Week relies on that
  // order. If only the high is set, the low still travels, as 0.
  return CBinCode::EncodeInt32(out, EncodePrice(q.High52Week, q.PriceDisplay)) &&
         CBinCode::EncodeInt32(out, EncodePrice(q.Low52Week, q.PriceDisplay));
}
bool Read52Week(CQuoteItem& q, CBinReader& in, int) {
  int high = 0;
  int low = 0;
  // Both values are read before either is stored, so a record that ends between them leaves the
  // old range whole.
  if (!CBinCode::DecodeInt32(in, high) || !CBinCode::DecodeInt32(in, low)) return false;
  q.High52Week = DecodePrice(high, q.PriceDisplay);
  q.Low52Week = DecodePrice(low, q.PriceDisplay);
  return true;
}

// Price P4 carries its own display code in front of it.
bool HasP4(const CQuoteItem& q) { return q.PriceP4() != 0; }
bool WriteP4(const CQuoteItem& q, CBinWriter& out, int) {
  // The display code has to lead, as ReadP4 needs it to scale the number that follows. It is
  // separate from PriceDisplay, which Encode may lower.
  return CBinCode::EncodeByte(out, q.P4Display()) &&
         CBinCode::EncodeInt32(out, EncodePrice(q.PriceP4(), q.P4Display()));
}
bool ReadP4(CQuoteItem& q, CBinReader& in, int) {
  BYTE code = 0;
  int value = 0;
  if (!CBinCode::DecodeByte(in, code) || !CBinCode::DecodeInt32(in, value)) return false;
  q.SetP4Display(code);
  // Scaled with the code just read, not with the record's PriceDisplay.
  q.SetPriceP4(DecodePrice(value, code));
  return true;
}

// Where each text lives: a member, or a slot of the pack with the text it reads as unset.
struct TextPlace {
  // A place uses one of plain, compact and slot. The code tests the two pointers and otherwise
  // takes the slot, so an entry with nothing set would hand slot -1 to the pack.
  CString CQuoteItem::*plain = nullptr;
  CCompactText CQuoteItem::*compact = nullptr;
  int slot = -1;
  // Matters for packed texts only; a plain or compact text is returned as its member holds it.
  const char* fallback = "";
};
constexpr TextPlace Plain(CString CQuoteItem::*member) { return {member, nullptr, -1, ""}; }
constexpr TextPlace Compact(CCompactText CQuoteItem::*member) { return {nullptr, member, -1, ""}; }
constexpr TextPlace Packed(int slot, const char* fallback = "") {
  return {nullptr, nullptr, slot, fallback};
}

// Indexed by the value of TextField, so the rows must keep the order of that enum. Slot numbers
// are independent of it: DivDate1 is row 12 but slot 13, while S5 is row 16 but slot 3. No slot
// may appear twice, or two texts would overwrite each other. A row left out at the end would
// compile and become an entry with slot -1.
constexpr TextPlace kTextPlaces[CQuoteItem::kTextFields] = {
    Plain(&CQuoteItem::Sym),
    Compact(&CQuoteItem::LastTime),
    Compact(&CQuoteItem::BidTime),
    Compact(&CQuoteItem::AskTime),
    Compact(&CQuoteItem::TextS1),
    Packed(0),  // S2
    Packed(1),  // T1
    Compact(&CQuoteItem::TextS3),
    Packed(2, "US"),  // country
    Plain(&CQuoteItem::Underlying),
    Compact(&CQuoteItem::ExpirationDate),
    Compact(&CQuoteItem::TextS4),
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

const TextPlace& PlaceOf(CQuoteItem::TextField field) {
  // The index is not checked, so the field must be one of the enum's named values.
  return kTextPlaces[static_cast<std::size_t>(field)];
}

// What a packed text reads as while it is not set.
const CString& UnsetText(CQuoteItem::TextField field) {
  // Built once, on first use, and kept for the life of the program. GetText returns a reference,
  // so the default text needs an object that outlives the call; a CString made on the spot would
  // be gone by then.
  static const auto texts = [] {
    std::array<CString, CQuoteItem::kTextFields> unset;
    for (std::size_t i = 0; i < unset.size(); ++i) unset[i] = kTextPlaces[i].fallback;
    return unset;
  }();
  return texts[static_cast<std::size_t>(field)];
}

template <CQuoteItem::TextField Field>
CBinFieldSpec<CQuoteItem> TextRow(int bit, BinForm form) {
  // The field is a template argument rather than a parameter, so the two functions capture nothing
  // and each row gets its own pair. Reading and writing go through GetText and SetText, which
  // makes the storage of the text invisible to the table.
  return BinText<CQuoteItem>(
      bit, form, [](const CQuoteItem& q) -> const CString& { return q.GetText(Field); },
      [](CQuoteItem& q, const CString& text) { q.SetText(Field, text); });
}

template <double CQuoteItem::*Price>
CBinFieldSpec<CQuoteItem> PriceField(int bit) {
  // Ties the price to PriceDisplay, which is bit 1 of the table and so comes before the prices in
  // field order.
  return Bin(bit, BinForm::Price32, Price).ScaledBy(&CQuoteItem::PriceDisplay);
}

// A number the item keeps out of line, reached through its accessors: written and read as Bin()
// writes and reads a member of the same form (prices scaled by the item's display code), and
// sent when it is not 0 unless `sent` decides.
template <auto Get>
bool ExtraNotZero(const CQuoteItem& q) {
  // Compares by value, so a price of -0, which SetExtra does store, counts as 0 here and is not
  // sent.
  return static_cast<double>((q.*Get)()) != 0;
}
template <auto Get>
bool ExtraNonNegative(const CQuoteItem& q) {
  // For a number where 0 is a real value: a size of 0 is sent and a negative one is left out.
  return (q.*Get)() >= 0;
}

// The form is fixed at compile time, so only the matching branch is compiled for each number. That
// lets one template serve getters that return double and getters that return int. The branches
// must mirror those of ReadExtra, or the two ends would disagree on the bytes.
template <auto Get, BinForm Form>
bool WriteExtra(const CQuoteItem& q, CBinWriter& out, int) {
  const auto value = (q.*Get)();
  if constexpr (Form == BinForm::Double) {
    return CBinCode::EncodeDouble(out, value);
  } else if constexpr (Form == BinForm::Price32) {
    return CBinCode::EncodeInt32(out, EncodePrice(value, q.PriceDisplay));
  } else if constexpr (Form == BinForm::Int32) {
    return CBinCode::EncodeInt32(out, value);
  } else if constexpr (Form == BinForm::Int16) {
    return CBinCode::EncodeInt16(out, value);
  } else if constexpr (Form == BinForm::Byte) {
    return CBinCode::EncodeByte(out, value);
  } else {
    // Stops the build for a form this template has no branch for, instead of writing it as a
    // stop-bit number.
    static_assert(Form == BinForm::StopBitInt);
    return CBinCode::EncodeInt(out, value);
  }
}

template <auto Get, auto Set, BinForm Form>
bool ReadExtra(CQuoteItem& q, CBinReader& in, int) {
  // Takes the getter's type, double or int, and starts at zero.
  decltype((q.*Get)()) value{};
  bool ok = false;
  if constexpr (Form == BinForm::Double) {
    ok = CBinCode::DecodeDouble(in, value);
  } else if constexpr (Form == BinForm::Price32) {
    int scaled = 0;
    ok = CBinCode::DecodeInt32(in, scaled);
    // The display code must already be in the item: with the field order of the table, bit 1 has
    // been read by now if the record carries it.
    if (ok) value = DecodePrice(scaled, q.PriceDisplay);
  } else if constexpr (Form == BinForm::Int32) {
    ok = CBinCode::DecodeInt32(in, value);
  } else if constexpr (Form == BinForm::Int16) {
    // Read as unsigned, so the 16 bits 0xFFFF come back as 65535 and not as -1.
    ok = CBinCode::DecodeUInt16(in, value);
  } else if constexpr (Form == BinForm::Byte) {
    // Decoded into a BYTE first because the value itself is an int; the result lies between 0 and
    // 255.
    BYTE byte = 0;
    ok = CBinCode::DecodeByte(in, byte);
    value = byte;
  } else {
    static_assert(Form == BinForm::StopBitInt);
    ok = CBinCode::DecodeInt(in, value);
  }
  // A failed read leaves the old number in place. Storing through the setter also means that a
  // value equal to its default does not make the item allocate room for the rare numbers.
  if (ok) (q.*Set)(value);
  return ok;
}

// Without a test of its own a field is sent when its getter returns something other than 0. The
// rows that pass one, such as values D2 to D4, go by a presence flag, so that a 0 can be sent as a
// real value.
template <auto Get, auto Set, BinForm Form>
CBinFieldSpec<CQuoteItem> ExtraField(int bit, bool (*sent)(const CQuoteItem&) = ExtraNotZero<Get>) {
  return BinCustom<CQuoteItem>(bit, WriteExtra<Get, Form>, ReadExtra<Get, Set, Form>, sent);
}

// The bit numbers and forms are the wire format: both ends must agree on them, so an existing row
// cannot be renumbered or given another form on one side alone. For the flagged prices the
// Presence bytes decide, not the value, so whoever sets such a price must set its flag as well.
// ConditionCode is marked signed because its default is -1, which would otherwise come back from
// 16 bits as 65535.
const CBinFieldTable<CQuoteItem> kQuoteItemBits = {
    Bin(0, BinForm::Byte, &CQuoteItem::MarketCode).Send(BinSend::Always),
    Bin(1, BinForm::Byte, &CQuoteItem::PriceDisplay).Default(14),
    Bin(2, BinForm::Byte, &CQuoteItem::QuoteKind),
    Bin(3, BinForm::ShortText, &CQuoteItem::Sym),
    Bin(4, BinForm::Byte, &CQuoteItem::CharC1),
    Bin(5, BinForm::Byte, &CQuoteItem::MarketLetter),
    Bin(6, BinForm::Byte, &CQuoteItem::LastMarket),
    PriceField<&CQuoteItem::LastPrice>(7).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasLast>),
    Bin(8, BinForm::Int32, &CQuoteItem::LastSize).Send(BinSend::NonNegative),
    TextRow<CQuoteItem::TextField::LastTime>(9, BinForm::Time),
    Bin(10, BinForm::Byte, &CQuoteItem::BidMarket),
    PriceField<&CQuoteItem::BidPrice>(11).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasBid>),
    Bin(12, BinForm::Int32, &CQuoteItem::BidSize).Send(BinSend::NonNegative),
    TextRow<CQuoteItem::TextField::BidTime>(13, BinForm::Time),
    Bin(14, BinForm::Byte, &CQuoteItem::AskMarket),
    PriceField<&CQuoteItem::AskPrice>(15).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasAsk>),
    Bin(16, BinForm::Int32, &CQuoteItem::AskSize).Send(BinSend::NonNegative),
    TextRow<CQuoteItem::TextField::AskTime>(17, BinForm::Time),
    TextRow<CQuoteItem::TextField::TextS1>(18, BinForm::ShortText),
    PriceField<&CQuoteItem::HighPrice>(19).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasHigh>),
    PriceField<&CQuoteItem::LowPrice>(20).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasLow>),
    PriceField<&CQuoteItem::OpenPrice>(21).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasOpen>),
    PriceField<&CQuoteItem::ClosePrice>(22).When(
        HasFlag<&CQuoteItem::Presence, 0, CQuoteItem::kHasClose>),
    Bin(23, BinForm::Int32, &CQuoteItem::Volume).Send(BinSend::NonNegative),
    Bin(24, BinForm::Int16, &CQuoteItem::ConditionCode).Signed(),
    BinCustom<CQuoteItem>(25, WriteTickWord, ReadTickWord),
    CountedBytes<&CQuoteItem::Status>(26),
    TextRow<CQuoteItem::TextField::TextS2>(27, BinForm::ShortText),
    BinCustom<CQuoteItem>(28, Write52Week, Read52Week, Has52Week),
    ExtraField<&CQuoteItem::PriceP3, &CQuoteItem::SetPriceP3, BinForm::Price32>(29),
    ExtraField<&CQuoteItem::NumberI1, &CQuoteItem::SetNumberI1, BinForm::Int32>(30),
    ExtraField<&CQuoteItem::NumberI2, &CQuoteItem::SetNumberI2, BinForm::Int16>(31),
    BinCustom<CQuoteItem>(32, WriteP4, ReadP4, HasP4),
    TextRow<CQuoteItem::TextField::DateT1>(33, BinForm::Date),
    ExtraField<&CQuoteItem::DivFreq, &CQuoteItem::SetDivFreq, BinForm::Byte>(34),
    ExtraField<&CQuoteItem::PriceP5, &CQuoteItem::SetPriceP5, BinForm::Price32>(35),
    ExtraField<&CQuoteItem::NumberI4, &CQuoteItem::SetNumberI4, BinForm::Int32>(36),
    TextRow<CQuoteItem::TextField::TextS3>(37, BinForm::ShortText),
    CountedBytes<&CQuoteItem::Presence>(38),
    TextRow<CQuoteItem::TextField::Country>(39, BinForm::ShortText).DefaultText("US"),
    ExtraField<&CQuoteItem::NumberI5, &CQuoteItem::SetNumberI5, BinForm::Int16>(40),
    ExtraField<&CQuoteItem::NumberI6, &CQuoteItem::SetNumberI6, BinForm::Int32>(41),
    Bin(42, BinForm::Double, &CQuoteItem::TradedValue),
    Bin(43, BinForm::Byte, &CQuoteItem::CharC2),
    ExtraField<&CQuoteItem::ValueD2, &CQuoteItem::SetValueD2, BinForm::Double>(
        44, HasFlag<&CQuoteItem::Presence, 1, CQuoteItem::kHasD2>),
    ExtraField<&CQuoteItem::ValueD3, &CQuoteItem::SetValueD3, BinForm::Double>(
        45, HasFlag<&CQuoteItem::Presence, 1, CQuoteItem::kHasD3>),
    ExtraField<&CQuoteItem::ValueD4, &CQuoteItem::SetValueD4, BinForm::Double>(
        46, HasFlag<&CQuoteItem::Presence, 1, CQuoteItem::kHasD4>),
    Bin(47, BinForm::ShortText, &CQuoteItem::Underlying),
    TextRow<CQuoteItem::TextField::ExpirationDate>(48, BinForm::Date),
    ExtraField<&CQuoteItem::StrikePrice, &CQuoteItem::SetStrikePrice, BinForm::Double>(49),
    ExtraField<&CQuoteItem::NumberI7, &CQuoteItem::SetNumberI7, BinForm::Int32>(50),
    Bin(51, BinForm::Byte, &CQuoteItem::Instrument).Default('E'),
    TextRow<CQuoteItem::TextField::TextS4>(52, BinForm::ShortText),
    ExtraField<&CQuoteItem::NumberI8, &CQuoteItem::SetNumberI8, BinForm::StopBitInt>(53),
    ExtraField<&CQuoteItem::DivAmount1, &CQuoteItem::SetDivAmount1, BinForm::Double>(54),
    ExtraField<&CQuoteItem::DivAmount2, &CQuoteItem::SetDivAmount2, BinForm::Double>(55),
    ExtraField<&CQuoteItem::DivAmount3, &CQuoteItem::SetDivAmount3, BinForm::Double>(56),
    ExtraField<&CQuoteItem::DivAmount4, &CQuoteItem::SetDivAmount4, BinForm::Double>(57),
    TextRow<CQuoteItem::TextField::DivDate1>(58, BinForm::Date),
    TextRow<CQuoteItem::TextField::DivDate2>(59, BinForm::Date),
    TextRow<CQuoteItem::TextField::DivDate3>(60, BinForm::Date),
    TextRow<CQuoteItem::TextField::DivDate4>(61, BinForm::Date),
    ExtraField<&CQuoteItem::ValueD9, &CQuoteItem::SetValueD9, BinForm::Double>(62),
    Bin(63, BinForm::Byte, &CQuoteItem::AltLastMarket),
    ExtraField<&CQuoteItem::AltLastPrice, &CQuoteItem::SetAltLastPrice, BinForm::Price32>(
        64, HasFlag<&CQuoteItem::Presence, 1, CQuoteItem::kHasAltLast>),
    ExtraField<&CQuoteItem::AltLastSize, &CQuoteItem::SetAltLastSize, BinForm::Int32>(
        65, ExtraNonNegative<&CQuoteItem::AltLastSize>),
    Bin(66, BinForm::Byte, &CQuoteItem::AltTradeVsQuote),
    ExtraField<&CQuoteItem::NumberI9, &CQuoteItem::SetNumberI9, BinForm::Byte>(67),
    TextRow<CQuoteItem::TextField::TextS5>(68, BinForm::ShortText),
    Bin(69, BinForm::Byte, &CQuoteItem::PutCall),
    Bin(70, BinForm::Int32, &CQuoteItem::NumberI10),
    TextRow<CQuoteItem::TextField::TextS6>(71, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS7>(72, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS8>(73, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS9>(74, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS10>(75, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS11>(76, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS12>(77, BinForm::ShortText),
    TextRow<CQuoteItem::TextField::TextS13>(78, BinForm::ShortText),
    ExtraField<&CQuoteItem::NumberI11, &CQuoteItem::SetNumberI11, BinForm::Int32>(79),
    ExtraField<&CQuoteItem::NumberI12, &CQuoteItem::SetNumberI12, BinForm::Int32>(80),
    ExtraField<&CQuoteItem::NumberI13, &CQuoteItem::SetNumberI13, BinForm::Int32>(81),
    ExtraField<&CQuoteItem::PriceP6, &CQuoteItem::SetPriceP6, BinForm::Price32>(
        82, HasFlag<&CQuoteItem::Presence, 2, CQuoteItem::kHasP6>),
    TextRow<CQuoteItem::TextField::TextS14>(83, BinForm::ShortText),
    ExtraField<&CQuoteItem::NumberI14, &CQuoteItem::SetNumberI14, BinForm::Int32>(84),
};

}  // namespace

// What the accessors read while an item holds no rare numbers. SetExtra compares against the same
// object, so a changed default in SExtras changes both what an unset number reads as and which
// values take no room.
const CQuoteItem::SExtras CQuoteItem::kNoExtras;

// kForm1 and kForm2 are also the prefix length in bytes, so one argument gives Encode and Decode
// both the form and the prefix.
int CQuoteItem::OrvEncode(CString& out) { return Encode(out, kForm1); }
int CQuoteItem::OrvEncode2(CString& out) { return Encode(out, kForm2); }
int CQuoteItem::OrvDecode(const char* data, const char* end) { return Decode(data, end, kForm1); }
int CQuoteItem::OrvDecode2(const char* data, const char* end) { return Decode(data, end, kForm2); }

// Changes the item as well as the output: PriceDisplay may end up lower and TickWord is rebuilt,
// so an item shared with other threads needs its lock held for writing.
int CQuoteItem::Encode(CString& out, int prefixBytes) {
  // Every price sent under the record's code must fit 31 bits at it.
  const struct {
    // Repeats the condition under which the table sends the price. An unsent price must not count,
    // or a stale large value would cost the others their precision.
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
      {(Presence[1] & kHasAltLast) != 0, AltLastPrice()},
      {(Presence[2] & kHasP6) != 0, PriceP6()},
  };
  // Runs to the end before anything is written, because the prices share one code and that code is
  // itself a field. If the last price fits at 14 but the high needs a lower code, the last price
  // must go out at the lower one too; a code lowered halfway would leave earlier prices scaled
  // differently from what the record says.
  for (const auto& p : scaled) {
    if (p.sent) AdjustPriceDisplay(p.price, PriceDisplay);
  }
  // Has to come before the record is appended, since WriteTickWord sends the member as it is. The
  // present word is passed in along with the ticks.
  TickWord = OrvUpdateTickWord(TickWord, TicksOf(*this));
  // INT_MAX sets no limit, so form 2 runs to the end of the table.
  int last = prefixBytes == kForm1 ? kLastForm1Field : INT_MAX;
  std::size_t size =
      OrvAppendBitmapRecord(out, kQuoteItemBits, *this, kQuoteItemMaskBytes, prefixBytes, 14, last);
  // A size of 0 means that the record could not be written; callers see that as -1.
  return size ? static_cast<int>(size) : -1;
}

// The step for S5 follows whatever the read returned, so on -1 the item should be dropped rather
// than used. Afterwards S5 reads as S1, which means that an item decoded and encoded again can
// carry S5 as a field of its own although the record it came from had none.
int CQuoteItem::Decode(const char* data, const char* end, int prefixBytes) {
  int last = prefixBytes == kForm1 ? kLastForm1Field : INT_MAX;
  int length = OrvReadBitmapRecord(data, end, kQuoteItemBits, *this, kQuoteItemMaskBytes,
                                   prefixBytes, 14, last);
  // One buffer for both: most records carry no text S5 of their own.
  if (GetText(TextField::TextS5).IsEmpty()) ShareText(TextField::TextS5, TextS1);
  return length;
}

// Returns a reference into the item, or to the shared default for a packed text that is not set,
// so it should not be kept beyond the item or across a change of that text. An unset country reads
// "US" this way.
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
    // Passes the same fallback that GetText reads for an unset slot; the two must agree.
    m_packed.Set(place.slot, text, place.fallback);
  }
}

const CCompactText* CQuoteItem::FindSharedText(TextField field) const {
  const TextPlace& place = PlaceOf(field);
  // The pointer leads into this item and is good only as long as the item is.
  if (place.compact) return &(this->*place.compact);
  // Must come before the pack is asked, because a plain text has slot -1.
  if (place.plain) return nullptr;
  return m_packed.FindShared(place.slot);
}

void CQuoteItem::ShareText(TextField field, const CCompactText& text) {
  const TextPlace& place = PlaceOf(field);
  if (place.plain) {
    // A plain member is a CString and cannot hold a CCompactText, so it is assigned the text
    // itself.
    this->*place.plain = text.Get();
  } else if (place.compact) {
    this->*place.compact = text;
  } else {
    m_packed.Share(place.slot, text, place.fallback);
  }
}

void CQuoteItem::FillQuoteMsg(CQuoteMsg& quote) const {
  // Clearing comes first, as it would wipe anything copied before it. The close, the 52-week range
  // and the three times are not copied below, so in the message they stay as Clear leaves them.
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
  // The accessor gives the default when the item holds no rare numbers, so this needs no test and
  // allocates nothing in the item.
  quote.NumberI5 = NumberI5();
  quote.TradedValue = TradedValue;
  quote.ValueD2 = ValueD2();
  quote.ValueD3 = ValueD3();
  quote.ValueD4 = ValueD4();
  quote.NumberI7 = NumberI7();
  quote.TextS4 = TextS4;
  // After a decode this may be S1's text, shared in by Decode when the record had no S5.
  quote.TextS5 = GetText(TextField::TextS5);
  quote.TextS10 = GetText(TextField::TextS10);
  quote.TextS11 = GetText(TextField::TextS11);
  quote.TextS12 = GetText(TextField::TextS12);
  quote.TextS13 = GetText(TextField::TextS13);
  quote.NumberI11 = NumberI11();
  quote.PriceP6 = PriceP6();
  // The item keeps no level, so the message gets a fixed 0.
  quote.Level = 0;
}

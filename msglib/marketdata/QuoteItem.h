#pragma once
// CQuoteItem: the full quote record of one symbol, as the quote servers keep it and as it
// travels in the list of a quote reply: a bitmap record of 85 fields behind a length prefix of
// one byte (record form 1) or two (record form 2, which adds text S14 and number I14).
//
// Members named by letter and number (text S1, number I5, price P3 ...) belong to the servers
// that fill them and the windows that show them; the record carries them as they are.

#include <bit>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/CompactText.h"
#include "msglib/marketdata/TextPack.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQuoteMsg;

class CQuoteItem {
 public:
  // Presence[0]
  static constexpr BYTE kHasLast = 0x01;
  static constexpr BYTE kHasBid = 0x02;
  static constexpr BYTE kHasAsk = 0x04;
  static constexpr BYTE kHasOpen = 0x08;
  static constexpr BYTE kHasHigh = 0x10;
  static constexpr BYTE kHasLow = 0x20;
  static constexpr BYTE kHasClose = 0x40;
  static constexpr BYTE kNumberI4Valid = 0x80;
  // Presence[1]
  static constexpr BYTE k52WeekValid = 0x01;
  static constexpr BYTE kFundamentalsValid = 0x02;
  static constexpr BYTE kTradedValueValid = 0x04;
  static constexpr BYTE kHasD2 = 0x08;
  static constexpr BYTE kHasD3 = 0x10;
  static constexpr BYTE kHasD4 = 0x20;
  static constexpr BYTE kStrikeValid = 0x40;
  static constexpr BYTE kHasAltLast = 0x80;
  // Presence[2]
  static constexpr BYTE kHasP6 = 0x01;

  // The record's length prefix: one byte (form 1) or two (form 2).
  static constexpr int kForm1 = 1;
  static constexpr int kForm2 = 2;

  CQuoteItem() = default;
  explicit CQuoteItem(const CQuoteItem* other) {
    if (other) *this = *other;
  }
  CQuoteItem(const CQuoteItem&) = default;
  CQuoteItem(CQuoteItem&&) = default;
  CQuoteItem& operator=(const CQuoteItem&) = default;
  CQuoteItem& operator=(CQuoteItem&&) = default;
  virtual ~CQuoteItem() = default;

  void Clear() { *this = CQuoteItem(); }

  // Appends the record in form 1 (OrvEncode) or form 2 (OrvEncode2); the bytes appended, or -1
  // when it does not fit its length prefix (a form-1 record over 255 bytes: use form 2). The
  // price display code is first lowered as far as the prices sent need, and stays so.
  int OrvEncode(CString& out);
  int OrvEncode2(CString& out);
  // Reads one record of form 1 or form 2 from [data, end); its length prefix, which the caller
  // steps over, or -1 when the record does not fit what arrived or is too short to step over.
  int OrvDecode(const char* data, const char* end);
  int OrvDecode2(const char* data, const char* end);

  // Fills a quote message from the record, the way a sender builds one to push an update: the
  // message's own members go back to their defaults first; its presence flags are the
  // sender's to set.
  void FillQuoteMsg(CQuoteMsg& quote) const;

  // The record's texts by name, for code that goes over several of them: each reads as its
  // member or, for the rarely set ones kept packed, as the text stored or its default.
  enum class TextField : unsigned char {
    Sym,
    LastTime,
    BidTime,
    AskTime,
    TextS1,
    TextS2,
    DateT1,
    TextS3,
    Country,
    Underlying,
    ExpirationDate,
    TextS4,
    DivDate1,
    DivDate2,
    DivDate3,
    DivDate4,
    TextS5,
    TextS6,
    TextS7,
    TextS8,
    TextS9,
    TextS10,
    TextS11,
    TextS12,
    TextS13,
    TextS14,
  };
  static constexpr int kTextFields = static_cast<int>(TextField::TextS14) + 1;
  const CString& GetText(TextField field) const;
  void SetText(TextField field, const CString& text);
  // The stored text to share, for the texts kept as CCompactText; null for the others and for a
  // packed text not set.
  const CCompactText* FindSharedText(TextField field) const;
  // As SetText, but a text kept as CCompactText shares the buffer of `text`.
  void ShareText(TextField field, const CCompactText& text);

  // The rarely set numbers (the fundamentals' reference prices, option and dividend terms,
  // values D2 to D4 and D9, the extended last trade, the mark price and the further counters)
  // are kept out of line: read through the accessors below, each reads its default while the
  // item holds none of them. Setting one that differs from its default makes room for them all.
  double PriceP3() const { return Extras().PriceP3; }
  double PriceP4() const { return Extras().PriceP4; }
  double PriceP5() const { return Extras().PriceP5; }
  double ValueD2() const { return Extras().ValueD2; }
  double ValueD3() const { return Extras().ValueD3; }
  double ValueD4() const { return Extras().ValueD4; }
  double StrikePrice() const { return Extras().StrikePrice; }
  double DivAmount1() const { return Extras().DivAmount1; }
  double DivAmount2() const { return Extras().DivAmount2; }
  double DivAmount3() const { return Extras().DivAmount3; }
  double DivAmount4() const { return Extras().DivAmount4; }
  double ValueD9() const { return Extras().ValueD9; }
  double AltLastPrice() const { return Extras().AltLastPrice; }
  double PriceP6() const { return Extras().PriceP6; }
  int NumberI1() const { return Extras().NumberI1; }
  int NumberI2() const { return Extras().NumberI2; }
  int DivFreq() const { return Extras().DivFreq; }
  int NumberI4() const { return Extras().NumberI4; }
  int NumberI5() const { return Extras().NumberI5; }
  int NumberI6() const { return Extras().NumberI6; }
  int NumberI7() const { return Extras().NumberI7; }
  int NumberI8() const { return Extras().NumberI8; }
  int AltLastSize() const { return Extras().AltLastSize; }
  int NumberI9() const { return Extras().NumberI9; }
  int NumberI11() const { return Extras().NumberI11; }
  int NumberI12() const { return Extras().NumberI12; }
  int NumberI13() const { return Extras().NumberI13; }
  int NumberI14() const { return Extras().NumberI14; }
  int P4Display() const { return Extras().P4Display; }

  void SetPriceP3(double value) { SetExtra(&SExtras::PriceP3, value); }
  void SetPriceP4(double value) { SetExtra(&SExtras::PriceP4, value); }
  void SetPriceP5(double value) { SetExtra(&SExtras::PriceP5, value); }
  void SetValueD2(double value) { SetExtra(&SExtras::ValueD2, value); }
  void SetValueD3(double value) { SetExtra(&SExtras::ValueD3, value); }
  void SetValueD4(double value) { SetExtra(&SExtras::ValueD4, value); }
  void SetStrikePrice(double value) { SetExtra(&SExtras::StrikePrice, value); }
  void SetDivAmount1(double value) { SetExtra(&SExtras::DivAmount1, value); }
  void SetDivAmount2(double value) { SetExtra(&SExtras::DivAmount2, value); }
  void SetDivAmount3(double value) { SetExtra(&SExtras::DivAmount3, value); }
  void SetDivAmount4(double value) { SetExtra(&SExtras::DivAmount4, value); }
  void SetValueD9(double value) { SetExtra(&SExtras::ValueD9, value); }
  void SetAltLastPrice(double value) { SetExtra(&SExtras::AltLastPrice, value); }
  void SetPriceP6(double value) { SetExtra(&SExtras::PriceP6, value); }
  void SetNumberI1(int value) { SetExtra(&SExtras::NumberI1, value); }
  void SetNumberI2(int value) { SetExtra(&SExtras::NumberI2, value); }
  void SetDivFreq(int value) { SetExtra(&SExtras::DivFreq, value); }
  void SetNumberI4(int value) { SetExtra(&SExtras::NumberI4, value); }
  void SetNumberI5(int value) { SetExtra(&SExtras::NumberI5, value); }
  void SetNumberI6(int value) { SetExtra(&SExtras::NumberI6, value); }
  void SetNumberI7(int value) { SetExtra(&SExtras::NumberI7, value); }
  void SetNumberI8(int value) { SetExtra(&SExtras::NumberI8, value); }
  void SetAltLastSize(int value) { SetExtra(&SExtras::AltLastSize, value); }
  void SetNumberI9(int value) { SetExtra(&SExtras::NumberI9, value); }
  void SetNumberI11(int value) { SetExtra(&SExtras::NumberI11, value); }
  void SetNumberI12(int value) { SetExtra(&SExtras::NumberI12, value); }
  void SetNumberI13(int value) { SetExtra(&SExtras::NumberI13, value); }
  void SetNumberI14(int value) { SetExtra(&SExtras::NumberI14, value); }
  void SetP4Display(int value) { SetExtra(&SExtras::P4Display, value); }
  // Whether the item holds room for the rarely set numbers.
  bool HasExtras() const { return m_extras.Get() != nullptr; }

 private:
  struct SExtras {
    double PriceP3 = 0;
    double PriceP4 = 0;
    double PriceP5 = 0;
    double ValueD2 = 0;
    double ValueD3 = 0;
    double ValueD4 = 0;
    double StrikePrice = 0;
    double DivAmount1 = 0;
    double DivAmount2 = 0;
    double DivAmount3 = 0;
    double DivAmount4 = 0;
    double ValueD9 = 0;
    double AltLastPrice = 0;
    double PriceP6 = 0;
    int NumberI1 = 0;
    int NumberI2 = 0;  // 16 bits on the wire
    int DivFreq = 0;   // dividends a year; 8 bits on the wire
    int NumberI4 = 0;
    int NumberI5 = 0;  // 16 bits on the wire
    int NumberI6 = 0;
    int NumberI7 = 0;
    int NumberI8 = 0;
    int AltLastSize = 0;
    int NumberI9 = 0;  // 8 bits on the wire
    int NumberI11 = 0;
    int NumberI12 = 0;
    int NumberI13 = 0;
    int NumberI14 = 0;   // form 2 only
    int P4Display = 13;  // scales price P4 only
  };
  // The numbers above, held by one item each: a copy of the item copies them.
  class CExtrasBox {
   public:
    CExtrasBox() = default;
    CExtrasBox(const CExtrasBox& other)
        : m_held(other.m_held ? std::make_unique<SExtras>(*other.m_held) : nullptr) {}
    CExtrasBox(CExtrasBox&&) noexcept = default;
    CExtrasBox& operator=(const CExtrasBox& other) {
      if (this == &other) return *this;
      if (!other.m_held) {
        m_held.reset();
      } else if (m_held) {
        *m_held = *other.m_held;
      } else {
        m_held = std::make_unique<SExtras>(*other.m_held);
      }
      return *this;
    }
    CExtrasBox& operator=(CExtrasBox&&) noexcept = default;
    ~CExtrasBox() = default;
    const SExtras* Get() const { return m_held.get(); }
    SExtras& Edit() {
      if (!m_held) m_held = std::make_unique<SExtras>();
      return *m_held;
    }

   private:
    std::unique_ptr<SExtras> m_held;
  };
  template <class V>
  using Bits = std::conditional_t<sizeof(V) == 8, std::uint64_t, std::uint32_t>;
  static const SExtras kNoExtras;
  const SExtras& Extras() const { return m_extras.Get() ? *m_extras.Get() : kNoExtras; }
  // A value equal to its default, to the bit (a price of -0 is kept), takes no room.
  template <class V>
  void SetExtra(V SExtras::*field, V value) {
    if (m_extras.Get() == nullptr &&
        std::bit_cast<Bits<V>>(value) == std::bit_cast<Bits<V>>(kNoExtras.*field)) {
      return;
    }
    m_extras.Edit().*field = value;
  }

 public:
  // The members follow the record's fields by kind rather than in wire order, so that little
  // padding sits between them: a cache holds one record per symbol. Last, bid and ask come
  // first and the other fields a pushed quote changes last, together, so that a record built on
  // the item keeps what every quote touches on few cache lines (it continues them with the
  // values it derives).
  double LastPrice = -1.0;
  double BidPrice = -1.0;
  double AskPrice = -1.0;  // 99999 reads as no ask

  CString Sym;
  CString Underlying;  // converted in place with the symbols of a received reply
  // Texts a record may leave empty cost a pointer until they are set.
  CCompactText TextS1;
  CCompactText TextS3;
  CCompactText ExpirationDate;  // YYYYMMDD
  CCompactText TextS4;

 private:
  // Texts S2, S5 to S14, date T1, the dividend dates and the country ("US" unless set). The
  // members that follow take the room its alignment leaves at its end.
  [[no_unique_address]] CTextPack m_packed;

 public:
  WORD TickWord = 0;
  char Instrument = 'E';  // as the base message's Instrument: 'E', 'O', 'F', 'X', 'B'
  char QuoteKind = 0;
  char CharC1 = 0;
  char MarketLetter = 0;  // the character after "@" in the quote's object name
  char TradeIndicator = 0;
  char TradeVsQuote = '0';
  char PutCall = 0;  // 'C' a call, anything else a put
  BYTE Status[3] = {0, 0, 0};
  int MarketCode = 127;  // 127: no market
  int NumberI10 = 0;     // set on every cached record: kept here, not with the rare numbers

  // The block below starts a cache line of the client cache's record entry (its layout is
  // checked there): with the record's own fields that follow, a pushed quote then touches four
  // lines past the first, where it would straddle five.
  // ---- What a pushed quote changes (with last, bid and ask above)
  double HighPrice = -1.0;
  double LowPrice = -1.0;
  double OpenPrice = -1.0;
  double ClosePrice = -1.0;  // previous close
  double TradedValue = 0;
  // A pushed high or low moves the 52-week range.
  double High52Week = 0;
  double Low52Week = 0;
  CCompactText LastTime;  // HHMMSS
  CCompactText BidTime;
  CCompactText AskTime;

 private:
  CExtrasBox m_extras;

 public:
  int PriceDisplay = 14;  // scales every price but P4
  int LastSize = -1;      // -1: none
  int BidSize = -1;
  int AskSize = -1;
  int Volume = -1;
  int ConditionCode = -1;  // 16 bits on the wire
  char LastMarket = 0;
  char LastTick = '?';
  char BidMarket = 0;
  char BidTick = '?';
  char AskMarket = 0;
  char AskTick = '?';
  char CharC2 = 0;
  // Rarely sent; here they fill what the block leaves of its last line.
  char AltLastMarket = 0;
  char AltTradeVsQuote = 0;
  BYTE Presence[3] = {0, 0, 0};

 private:
  int Encode(CString& out, int prefixBytes);
  int Decode(const char* data, const char* end, int prefixBytes);
};

#pragma once
// CQuoteItem: the full quote record of one symbol, as the quote servers keep it and as it
// travels in the list of a quote reply: a bitmap record of 85 fields behind a length prefix of
// one byte (record form 1) or two (record form 2, which adds text S14 and number I14).
//
// Members named by letter and number (text S1, number I5, price P3 ...) belong to the servers
// that fill them and the windows that show them; the record carries them as they are.

#include "msglib/core/BaseMsg.h"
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
  CQuoteItem& operator=(const CQuoteItem&) = default;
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

  char Instrument = 'E';  // as the base message's Instrument: 'E', 'O', 'F', 'X', 'B'
  int MarketCode = 127;   // 127: no market
  int PriceDisplay = 14;  // scales every price but P4
  char QuoteKind = 0;
  CString Sym;
  char CharC1 = 0;
  char MarketLetter = 0;  // the character after "@" in the quote's object name
  char LastMarket = 0;
  double LastPrice = -1.0;
  int LastSize = -1;  // -1: none
  char LastTick = '?';
  CString LastTime;  // HHMMSS
  char TradeIndicator = 0;
  char BidMarket = 0;
  double BidPrice = -1.0;
  int BidSize = -1;
  char BidTick = '?';
  CString BidTime;
  char AskMarket = 0;
  double AskPrice = -1.0;  // 99999 reads as no ask
  int AskSize = -1;
  char AskTick = '?';
  CString AskTime;
  CString TextS1;
  double HighPrice = -1.0;
  double LowPrice = -1.0;
  double OpenPrice = -1.0;
  double ClosePrice = -1.0;  // previous close
  int Volume = -1;
  char TradeVsQuote = '0';
  int ConditionCode = -1;  // 16 bits on the wire
  CString TextS2;
  double High52Week = 0;
  double Low52Week = 0;
  double PriceP3 = 0;
  int NumberI1 = 0;
  int NumberI2 = 0;  // 16 bits on the wire
  double PriceP4 = 0;
  CString DateT1;   // YYYYMMDD
  int DivFreq = 0;  // dividends a year; 8 bits on the wire
  double PriceP5 = 0;
  int NumberI4 = 0;
  CString TextS3;
  CString Country = "US";
  int NumberI5 = 0;  // 16 bits on the wire
  int NumberI6 = 0;
  double TradedValue = 0;
  char CharC2 = 0;
  double ValueD2 = 0;
  double ValueD3 = 0;
  double ValueD4 = 0;
  CString Underlying;
  CString ExpirationDate;  // YYYYMMDD
  double StrikePrice = 0;
  int NumberI7 = 0;
  CString TextS4;
  int NumberI8 = 0;
  double DivAmount1 = 0;
  double DivAmount2 = 0;
  double DivAmount3 = 0;
  double DivAmount4 = 0;
  CString DivDate1;
  CString DivDate2;
  CString DivDate3;
  CString DivDate4;
  double ValueD9 = 0;
  char AltLastMarket = 0;
  double AltLastPrice = 0;
  int AltLastSize = 0;
  char AltTradeVsQuote = 0;
  int NumberI9 = 0;  // 8 bits on the wire
  CString TextS5;    // a decoded record without it takes text S1
  char PutCall = 0;  // 'C' a call, anything else a put
  int NumberI10 = 0;
  CString TextS6;
  CString TextS7;
  CString TextS8;
  CString TextS9;
  CString TextS10;
  CString TextS11;
  CString TextS12;
  CString TextS13;
  int NumberI11 = 0;
  int NumberI12 = 0;
  int NumberI13 = 0;
  double PriceP6 = 0;
  CString TextS14;    // form 2 only
  int NumberI14 = 0;  // form 2 only
  BYTE Status[3] = {0, 0, 0};
  BYTE Presence[3] = {0, 0, 0};
  int P4Display = 13;  // scales price P4 only
  WORD TickWord = 0;

 private:
  int Encode(CString& out, int prefixBytes);
  int Decode(const char* data, const char* end, int prefixBytes);
};

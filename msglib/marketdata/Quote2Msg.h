#pragma once
// CQuote2Msg: a compact level-1 quote of one symbol that travels only as a "2" frame: no tick
// word, no day's range, market codes as texts and the volume split by market. Its presence
// flags have a layout of their own (not the quote item's).

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQuoteItem;

class CQuote2Msg : public CBaseMsg {
 public:
  CQuote2Msg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CQuote2Msg(CBaseMsg* received);
  // A quote to push, filled from a quote record; its presence flags and update time are the
  // sender's to set.
  explicit CQuote2Msg(const CQuoteItem* item);
  CQuote2Msg(const CQuote2Msg&) = default;
  CQuote2Msg& operator=(const CQuote2Msg&) = default;

  void Clear();

  // The "2" frame into `buffer`; its length, or 0 when it does not fit 258 bytes (or
  // `capacity`) or a text holds a character the frame cannot carry.
  int OrvEncode2(BYTE* buffer, int capacity);
  // The body of the received "2" frame; false when it is shorter than its bitmap says.
  bool OrvDecode2();
  bool OrvDecode() override { return OrvDecode2(); }

  int MarketCode = 127;
  char Instrument = 'E';  // travels in the body, apart from the object part's
  CString Sym;
  CString LastMarket;
  double LastPrice = -1.0;
  int LastSize = -1;
  char TradeIndicator = 0;  // kept, not sent
  CString BidMarket;
  double BidPrice = -1.0;
  int BidSize = -1;
  CString AskMarket;
  double AskPrice = -1.0;
  int AskSize = -1;
  CString TextS1;
  int StarVolume = -1;  // the volume of a quote whose market letter is '*'
  int Volume = -1;      // the volume of any other quote
  double TradedValue = 0;
  char TradeVsQuote = '0';  // kept, not sent
  char ConditionCode[4] = {0, 0, 0, 0};
  CString UpdateTime;  // HHMMSS
  int PriceDisplay = 14;
  int NumberI5 = 0;
  int NumberI7 = 0;
  CString TextS4;
  int NumberQ1 = 0;
  CString TextS5;
  CString TextS10;
  CString TextS12;
  int NumberI11 = 0;
  double PriceP6 = 0;
  // Last price: byte 0 bit 0, byte 1 bits 0-1, byte 2 bit 1; bid: byte 0 bit 5, byte 1 bit 6;
  // ask: byte 0 bit 6, byte 1 bit 7; price P6: byte 2 bit 3. Other bits travel as they are.
  BYTE Presence[3] = {0, 0, 0};
  BYTE Bitmap2[5] = {0, 0, 0, 0, 0};  // work area of the encoder
};

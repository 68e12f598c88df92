#pragma once
// CQuoteMsg: the level-1 update of one symbol, the busiest message of the system. It travels
// either in a text frame with a bitmap body (routing part with 273=1) or as a "2" frame; one
// OrvDecode takes both. Prices travel as integers of EncodePrice under PriceDisplay; a price
// is sent only when its presence flag says so, whatever its value.

#include <cassert>
#include <cstddef>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/CompactText.h"
#include "msglib/core/PackedTime.h"
#include "msglib/core/QuoteTickWord.h"
#include "platform/base/FlatHash.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

// The quote's own members, apart from the base message's, so that Clear resets them from their
// own defaults. The ticks, the trade indicator and the trade-versus-quote digit are the
// tick word's (QuoteTickWord.h). Laid out by size, the characters behind the ticks, then the
// numbers, then the texts, which leaves no padding between them: every quote is made on its
// reader's thread and read and deleted on the GUI thread, and each byte less is less to carry
// between them.
struct CQuoteFields : CQuoteTicks {
  char QuoteKind = 0;     // 'S', 'O', '2' or 'B'
  char MarketLetter = 0;  // the character after "@" in Object
  char LastMarket = 0;
  char BidMarket = 0;
  char AskMarket = 0;
  char FlagChar = 0;
  BYTE Presence[2] = {0, 0};
  WORD TickWord = 0;     // bits 11-15 travel as stored
  BYTE Bitmap2[6] = {};  // work area of the "2" coders
  int MarketCode = 127;  // 127: no market
  int PriceDisplay = 14;
  int LastSize = -1;  // -1: none
  int BidSize = -1;
  int AskSize = -1;
  int Volume = -1;
  int AltLastSize = -1;
  int ConditionCode = 0;  // 16 bits on the wire
  int Level = 0;          // 1 or 2
  int NumberI5 = 0;       // 16 bits on the wire
  int NumberI7 = 0;
  int NumberM2 = 0;  // "2" form only
  int NumberI11 = 0;
  double LastPrice = -1.0;
  double BidPrice = -1.0;
  double AskPrice = -1.0;
  double HighPrice = -1.0;
  double LowPrice = -1.0;
  double OpenPrice = -1.0;
  double TradedValue = 0;
  double ValueD2 = 0;
  double ValueD3 = 0;
  double ValueD4 = 0;
  double PriceP6 = 0;
  CString Sym;
  CPackedTime UpdateTime;  // HHMMSS, kept as the frame's bytes until read
  CString TextS1;
  CString Country = "US";
  CString TextS4;
  CString TextS5;  // "2" form only
  // Texts of the "2" form's far end, set by almost no feed: a pointer each while empty.
  CCompactText TextS10;
  CCompactText TextS11;
  CCompactText TextS12;
  CCompactText TextS13;
};

class CQuoteMsg : public CBaseMsg, public CQuoteFields {
 public:
  // Presence[0]
  static constexpr BYTE kHasLast = 0x01;
  static constexpr BYTE kHasBid = 0x02;
  static constexpr BYTE kHasAsk = 0x04;
  static constexpr BYTE kHasOpen = 0x08;
  static constexpr BYTE kHasHigh = 0x10;
  static constexpr BYTE kHasLow = 0x20;
  static constexpr BYTE kHasAltLast = 0x40;  // the last price is the alternate last trade
  static constexpr BYTE kHasTradedValue = 0x80;
  // Presence[1]
  static constexpr BYTE kHasD2 = 0x01;
  static constexpr BYTE kHasD3 = 0x02;
  static constexpr BYTE kHasD4 = 0x04;
  static constexpr BYTE kHasFlagChar = 0x08;
  static constexpr BYTE kHasP6 = 0x10;

  // The text body is composed in this much room; a quote whose fields need more is refused.
  static constexpr int kMaxTextBody = 256;

  CQuoteMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CQuoteMsg(CBaseMsg* received);
  CQuoteMsg(const CQuoteMsg& other) = default;
  CQuoteMsg& operator=(const CQuoteMsg& other) = default;
  ~CQuoteMsg() override = default;

  // Every member of the quote back to its default; the base part is untouched.
  void Clear() {
    static_cast<CQuoteFields&>(*this) = CQuoteFields();
    KeyHashes = SKeyHashes();
  }

  // The hashes of the texts a quote is looked up by (FlatHashBytes of Sym and of Object), taken
  // on the thread that decodes it, so that the thread that files and dispatches it does not
  // hash them again. Whoever changes either text afterwards takes them again.
  struct SKeyHashes {
    std::size_t sym = 0;
    std::size_t object = 0;
    bool taken = false;
  };
  void TakeKeyHashes();
  // The hashes taken, or taken now when none were.
  std::size_t SymHash() const {
    assert(!KeyHashes.taken || KeyHashes.sym == FlatHash<CString>()(Sym));
    return KeyHashes.taken ? KeyHashes.sym : FlatHash<CString>()(Sym);
  }
  std::size_t ObjectHash() const {
    assert(!KeyHashes.taken || KeyHashes.object == FlatHash<CString>()(Object));
    return KeyHashes.taken ? KeyHashes.object : FlatHash<CString>()(Object);
  }
  SKeyHashes KeyHashes;

  // The text frame with the bitmap body. False when a routing value cannot travel, the body
  // outgrows its 256 bytes, or reasons are set (the body begins where they would stand).
  bool OrvEncode(CString& out) override;
  // Decodes the received frame in either form. False when the frame is shorter than its mask
  // or bitmap says; the fields read before stay set.
  bool OrvDecode() override;
  // OrvDecode, then TakeKeyHashes when it succeeded. A "2" frame's hashes are taken as its
  // object name is split into the symbol and the market letter, from the bytes read there.
  bool OrvDecodeTakingKeyHashes() {
    // Inline, so that the reader goes from its own decode straight into the "2" frame's.
    const char* raw = GetRawMsg();
    if (raw && GetRawLen() > 0 && raw[0] == '2') return DecodeFrame2(true);
    return DecodeBitmapTextTakingKeyHashes();
  }

  // The "2" frame into `buffer`: its length, or 0 when it does not fit 258 bytes (or
  // `capacity`).
  int OrvEncode2(BYTE* buffer, int capacity);
  // The body of the received "2" frame, then the gaps filled from Object.
  bool OrvDecode2();

 private:
  void ApplyDefaultObject();
  bool DecodeBitmapText();
  bool DecodeBitmapTextTakingKeyHashes();
  bool DecodeFrame2(bool takeKeyHashes);
  void FillFromObject(bool takeKeyHashes);
};

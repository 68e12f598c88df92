#pragma once
// CSwRow: one symbol line of a quote window. It holds the symbol's quote record by a handle
// (empty once the cache let the record go) and borrows the other cache records that describe
// it, keeps the few quote values the window needs for itself (the sale before the last, the
// tick colour histories, highlight countdowns), the market status the alerts announced, and
// formatted cell texts. A window may format a text as its value comes, or only mark it stale
// and format it when a cell reads it: a busy symbol's quotes then cost no formatting between
// two paints.
//
// The stock watch and the top-ten list keep one heap row per line; order windows keep one row
// for the symbol they show. GUI thread only; the row never owns the records it points to.

#include <array>
#include <cstdint>

#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAlert2Msg;
class CItemInfo;
class CMdxInfo;
class CPositionItemEx;
class CSpreadInfo;

class CSwRow {
 public:
  // rowFlags
  static constexpr BYTE kTextLine = 0x01;
  static constexpr BYTE kSpreadRow = 0x02;
  static constexpr BYTE kDropTarget = 0x04;
  static constexpr BYTE kDropBelow = 0x08;
  static constexpr BYTE kNotifyMark = 0x10;
  static constexpr BYTE kHiliteSymbol = 0x20;
  static constexpr BYTE kNewsMark = 0x40;
  static constexpr BYTE kQuotesPermitted = 0x80;
  // rowFlags2
  static constexpr BYTE kQuotesPermitted2 = 0x01;
  static constexpr BYTE kStockLeg = 0x02;
  // An acknowledged status field holds all ones.
  static constexpr int kAcknowledged = 7;
  static constexpr int kIndicationAcknowledged = 3;
  static constexpr int kHistory = 10;

  // The cached cell texts. Texts grow as their values need: no value is ever cut.
  enum Text : int {
    kTxtLast,
    kTxtHigh,
    kTxtLow,
    kTxtOpen,
    kTxtClose,
    kTxtLastSize,
    kTxtNetChange,
    kTxtNetChangePct,
    kTxtVolume,
    kTxtChange1,
    kTxtChangePct1,
    kTxtChange2,
    kTxtChangePct2,
    kTxtChange3,
    kTxtChangePct3,
    kTxtChange4,
    kTxtChangePct4,
    kTxtLastSale,
    kTxtCountLine,
    kTxtIndBid,
    kTxtIndAsk,
    kTxtAmount1,
    kTxtAmount2,
    kTxtAmount3,
    kTxtBandHigh,
    kTxtBandLow,
    kTxtAvgVolume,
    kTextCount
  };
  static_assert(kTextCount <= 32, "a text is a bit of staleTexts");

  CSwRow();
  CSwRow(const CSwRow&) = default;
  CSwRow& operator=(const CSwRow&) = default;
  virtual ~CSwRow() = default;

  void Reset();
  // Empties the texts; none is stale then.
  void ClearDisplayTexts();
  static constexpr std::uint32_t TextBit(Text text) { return 1u << text; }
  // Whether a status icon is to be drawn.
  bool HasStatus() const;
  void PullPrevLastPrice();
  void PullPrevLastSize();
  void PullPrevLastTick();
  static COLORREF TickColor(char tick);
  // Each pushes the colour of the tick letter into its history, newest first.
  void PushLastTickColor(char tick) { Push(lastColors, tick); }
  void PushBidTickColor(char tick) { Push(bidColors, tick); }
  void PushAskTickColor(char tick) { Push(askColors, tick); }
  // A pushed market alert, and the cache's accumulated status of the symbol: the first rule
  // that holds applies, and only it.
  void ApplyStatusMsg(const CAlert2Msg& alert);
  void ApplyStatusItem(const CMdxInfo& item);

  // Status fields.
  int Indication() const { return statusBits & 0x3; }
  int Halt() const { return (statusBits >> 2) & 0x7; }
  int RegImbalance() const { return (statusBits >> 5) & 0x7; }
  int InfoImbalance() const { return (statusBits >> 8) & 0x7; }
  int OpeningImbalance() const { return statusBits2 & 0x7; }
  void SetIndication(int v) { SetBits(statusBits, 0, 0x3, v); }
  void SetHalt(int v) { SetBits(statusBits, 2, 0x7, v); }
  void SetRegImbalance(int v) { SetBits(statusBits, 5, 0x7, v); }
  void SetInfoImbalance(int v) { SetBits(statusBits, 8, 0x7, v); }
  void SetOpeningImbalance(int v) { SetBits(statusBits2, 0, 0x7, v); }
  // A click on the status icons: every status that is set becomes acknowledged.
  void AcknowledgeStatus();

  bool Is(BYTE flag) const { return (rowFlags & flag) != 0; }
  void Set(BYTE flag, bool on) { rowFlags = on ? (rowFlags | flag) : (rowFlags & ~flag); }
  // A symbol row: neither text nor spread, with a quote record.
  bool IsQuoted() const { return quoteInfo && !(rowFlags & (kTextLine | kSpreadRow)); }

  CQuoteRef quoteInfo;
  CSpreadInfo* spreadInfo = nullptr;
  CItemInfo* itemInfo = nullptr;
  CPositionItemEx* positionItem = nullptr;
  CString symbol;
  CString symbolKey;
  CString keyRoot;
  CString symbolRoot;
  char netChangeTick = '?';
  char altChangeTick = '?';
  char prevLastTick = '?';
  int prevLastSize = 0;
  // Highlight countdowns; the owning window alone interprets them.
  int hiliteLast = 0;
  int hiliteBid = 0;
  int hiliteAsk = 0;
  int hiliteHigh = 0;
  int hiliteLow = 0;
  int hiliteNotify = 0;
  // The alert countdown; kAlertUntilReset keeps the alert until the user resets it.
  static constexpr int kAlertUntilReset = 99999;
  int alertCountdown = 0;
  int refreshKey = 0;
  int rowIndex = 0;
  int sizeValue = 0;
  double prevLastPrice = 0;
  double indBidPrice = 0;
  double indAskPrice = 0;
  double bandHighPrice = 0;
  double bandLowPrice = 0;
  std::array<COLORREF, kHistory> lastColors{};
  std::array<COLORREF, kHistory> bidColors{};
  std::array<COLORREF, kHistory> askColors{};
  WORD statusBits = 0;
  WORD statusBits2 = 0;
  BYTE rowFlags = kQuotesPermitted;
  BYTE rowFlags2 = kQuotesPermitted2;
  // The texts are a cache of the row's values: the texts of the bits in staleTexts are formatted
  // anew when they are read, which a reader of a const row may do.
  mutable std::array<CString, kTextCount> texts;
  mutable std::uint32_t staleTexts = 0;
  double rangePercent = 0;
  // A sort key the owning window computes just before sorting, for the columns whose value
  // comes from a look-up of its own (the exchange-alert quantity).
  double sortKey = 0;

 private:
  static void Push(std::array<COLORREF, kHistory>& history, char tick);
  static void SetBits(WORD& word, int shift, int mask, int value) {
    word = static_cast<WORD>((word & ~(mask << shift)) | ((value & mask) << shift));
  }
};

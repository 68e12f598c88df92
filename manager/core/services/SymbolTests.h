#pragma once
// CSymbolTests: the small questions every window, the order checks and the cache ask about a
// symbol or an order: its notation (display or server), its market, whether it is a futures
// contract, a calendar spread, a currency pair or a stock, its root and share class, its
// instrument letter and contract multiplier, whether an order status still works, and whether a
// change message belongs to a stored order. Pure look-ups of the symbol text, the quote records
// and a few tables of the session; nothing changes. GUI thread.
//
// A market suffix is '.' and two upper-case letters at the end of a server symbol; no suffix
// means the home market. Tests that take `convert` first turn the symbol into server notation.
// Comparisons are exact.

#include <initializer_list>

#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class COrderMsg;
class COrderUpdateItem;
class CQuoteItem;

// The part of the symbol before its first '.' ends in two contracts: month code, two digits,
// month code, two digits (CLZ09H10).
bool IsFuturesSpreadSymbol(const CString& sym);
// The change message replaces the stored order (its reason is Replace and it names the order).
bool OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg);

class CSymbolTests : public virtual CServiceBase {
 public:
  // Market index of a symbol when the station has international quotes: 0 home market,
  // 1 Canada, 2 another suffix, 3 Brazil, 4 Japan, 5 Australia, 6 Hong Kong, 7 China, 8 Russia.
  static constexpr int kNoMarket = -1;

  // ---- Notation
  CString ToServerSymbol(const CString& sym) const;
  CString ToDisplaySymbol(const CString& sym) const;
  static CString ToServerNotation(const CString& sym, const CString& homeMarket);
  static CString ToDisplayNotation(const CString& sym, const CString& homeMarket);

  // ---- Markets
  static bool HasMarketSuffixText(const CString& sym);
  bool HasMarketSuffix(const CString& sym, bool convert) const;
  bool IsCanadaSymbol(const CString& sym, bool convert) const;
  bool IsBrazilSymbol(const CString& sym, bool convert) const;
  bool IsJapanSymbol(const CString& sym, bool convert) const;
  bool IsAustraliaSymbol(const CString& sym, bool convert) const;
  bool IsHongKongSymbol(const CString& sym, bool convert) const;
  bool IsChinaSymbol(const CString& sym, bool convert) const;
  bool IsRussiaSymbol(const CString& sym, bool convert) const;
  bool IsChinaHkSymbol(const CString& sym, bool convert) const;
  bool IsHkOrJapanSymbol(const CString& sym, bool convert) const;
  // kNoMarket when the station has no international quotes (every destination is offered).
  int GetSymbolMarket(const CString& sym) const;

  // ---- Futures
  bool IsFuturesSymbol(const CString& sym, bool convert) const;
  // The root key of a futures symbol (ESZ09.XX gives ES.XX); false when none was built.
  bool GetFuturesRoot(const CString& sym, CString& root) const;
  // The tick of the symbol's futures root, else the default tick.
  double GetFuturesRootValue(const CString& sym) const;
  // Both 0 unless the symbol's root has a record.
  void GetFuturesTickInfo(const CString& sym, double& tick, int& value) const;

  // ---- Other symbol tests
  bool IsForexPair(const CString& sym, bool convert) const;
  // `quote` is the symbol's record or null (then looked up).
  bool IsStockSymbol(const CString& sym, const CQuoteItem* quote) const;
  // 'B', 'F', 'O' and 'X' stay; any other letter is worked out from the symbol.
  char GetInstrumentType(const CString& sym, char instrument) const;
  double GetContractMultiplier(const CString& sym, char instrument) const;
  int GetSymbolRoundLot(const CString& sym) const;
  int GetSymbolLotSize(const CString& sym) const;
  CString GetSymbolRoot(const CString& sym) const;
  // BRK.B is BRK and B; ROOT.C.XX is ROOT.XX and C. False (class "*") when there is none.
  static bool SplitShareClass(const CString& sym, CString& root, CString& shareClass);
  static CString JoinShareClass(const CString& root, char shareClass, bool keepStar = false);

  // ---- Orders and codes
  static bool IsOpenOrderStatus(int status);
  static bool IsComplexOrderLeg(const COrderUpdateItem* order);
  static bool IsComplexOptionOrder(const COrderUpdateItem* order);
  // With "CxlAllByTrader" only this station's own orders pass.
  bool PassesStationFilter(const CString& station) const;
  // The window kinds that the close-window hot key closes.
  static bool IsAutoCloseKind(int kind);
  static bool IsSpecialTradeCondition(int condition, char instrument);
  // At least 8 characters with a month 1-12 and a day 1-31 (YYYYMMDD; the year is not checked).
  static bool IsValidDateText(const CString& text);

 private:
  CString Converted(const CString& sym, bool convert) const;
  bool IsOfAnyMarket(const CString& sym, bool convert, std::initializer_list<int> markets) const;
};

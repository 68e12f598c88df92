#pragma once
// CCodeTexts: the texts every list, ticket and dialog shows for the small codes that orders,
// trades, accounts, stations and messages carry, and the way back from a display text to its
// code. Most texts come from the language pack by number; a few literals (venue names,
// algorithm words) read the same in every language. Comparisons with display texts are exact
// unless said otherwise. Pure look-ups on the GUI thread.

#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class CAcctItem;
class CBaseMsg;
class COrderUpdateItem;
class CQuoteItem;
class CStationItem;

// Side letter of a side number of the order windows: 1 'B', 2 'S', 3 'T', 4 'M', 5 'P', 6 'E',
// 57 'C'; 0 for any other number.
char OrderSideToCode(int number);
// 'L' 0, 'T' 1, any other letter -1.
int TraineeKindFromCode(char letter);
// Each flag is 1 when its letter (G, F, E) occurs in the text, else 0.
void ParseExecInst(const CString& execInst, int& flagG, int& flagF, int& flagE);
// 'O' opening, 'C' closing; empty for any other letter.
CString PositionEffectText(char letter);
// Whether a rights word uses the extended (lite) layout: bit 5 of a station's Features3 word
// with the selector set, bit 14 of an account's Flags3 word without it.
bool UsesExtendedRights(unsigned word, bool stationWord);

class CCodeTexts : public virtual CServiceBase {
 public:
  // Orders and messages.
  CString OrderStatusText(const COrderUpdateItem* order) const;
  CString MsgReasonText(const CBaseMsg* msg) const;
  CString OrderSourceText(char letter) const;
  // The user's chosen side words when `alternative` is set, else the standard side words.
  CString OrderSideDisplayText(char side, bool alternative) const;
  CString TradeSideDisplayText(char side, bool alternative) const;
  CString AlternativeSideText(char side) const;
  // The side letter of a side text; 0 when none matches.
  char SideCodeFromText(const CString& text) const;
  CString GetSettlementText(const COrderUpdateItem* order) const;
  static CString SettlementCodeText(char code);

  // Instruments, months and venues.
  CString InstrumentCodeToString(char letter) const;
  char InstrumentStringToCode(const CString& text) const;
  CString FuturesMonthCodeToText(char letter) const;
  CString MonthName(int month) const;
  // Compares without regard to case; 0 when none matches.
  int MonthFromName(const CString& text) const;
  // The venue of an exchange letter; equities have names of their own for some letters.
  CString ExchangeCodeToName(int letter, char instrument) const;
  CString RegionText(int region) const;

  // Accounts and stations.
  CString AcctStatusToText(const CAcctItem* acct) const;
  CString AccountTypeText(char letter) const;
  CString BillingCodeText(char letter) const;
  char BillingCodeFromText(const CString& text) const;
  CString StationStatusText(const CStationItem* station) const;
  static bool IsStationStatusActive(int status) { return status == 1; }
  CString StationTypeText(char letter) const;
  char StationTypeFromText(const CString& text) const;
  CString GetStationDisplayName(const CStationItem* station) const;
  static char TraineeKindToCode(int kind);
  CString TraineeKindText(char letter, unsigned rightsWord, bool stationWord) const;

  // Algorithmic orders.
  static CString AlgoStyleText(char letter);
  static CString AlgoStrategyText(char letter);
  // Codes are one-letter texts; what the table lacks comes back unchanged.
  static CString AlgoUrgencyText(const CString& code, const CString& strategy);
  static CString AlgoUrgencyToCode(const CString& text, const CString& strategy);
  CString AggressionLevelToText(int level) const;
  int AggressionTextToLevel(const CString& text) const;
  static CString RefPriceCodeToText(char letter);
  static char PegTypeToExecInst(int pegType);
  CString PegTypeToText(const CString& execInst) const;
  static CString ExecInstFlagsToText(int flagG, int flagF, int flagE);

  // Currencies and markets.
  CString NormalizeCurrency(const CString& currency) const;
  CString FormatCurrencyPair(const CString& first, const CString& second) const;
  // The market a quote record shows: its exchange text, else its alternate market letter or
  // its quote type letter.
  static CString GetMarketText(const CQuoteItem* quote, bool alternate);

  // Hot-key actions 1 to 64 and back (0 when no action has the text).
  CString HotkeyActionToText(int action) const;
  int HotkeyTextToAction(const CString& text) const;

  // A blank-separated list of letters with `letter` added (once) or removed (every time),
  // trimmed at both ends.
  static CString SetLetterInList(const CString& list, char letter, bool add);
};

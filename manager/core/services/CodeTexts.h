#pragma once
// CCodeTexts: the texts every list, ticket and dialog shows for the small codes that orders,
// trades, accounts, stations and messages carry, and the way back from a display text to its
// code. Most texts come from the language pack by number; a few literals (venue names,
// algorithm words) read the same in every language. Comparisons with display texts are exact
// unless said otherwise. Pure look-ups of the language pack; the central object inherits them
// so that every window asks it.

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

class CCodeTexts {
 public:
  // Orders and messages.
  static CString OrderStatusText(const COrderUpdateItem* order);
  static CString MsgReasonText(const CBaseMsg* msg);
  static CString OrderSourceText(char letter);
  // The user's chosen side words when `alternative` is set, else the standard side words.
  static CString OrderSideDisplayText(char side, bool alternative);
  static CString TradeSideDisplayText(char side, bool alternative);
  static CString AlternativeSideText(char side);
  // The side letter of a side text; 0 when none matches.
  static char SideCodeFromText(const CString& text);
  static CString GetSettlementText(const COrderUpdateItem* order);
  static CString SettlementCodeText(char code);

  // Instruments, months and venues.
  static CString InstrumentCodeToString(char letter);
  static char InstrumentStringToCode(const CString& text);
  static CString FuturesMonthCodeToText(char letter);
  static CString MonthName(int month);
  // Compares without regard to case; 0 when none matches.
  static int MonthFromName(const CString& text);
  // The venue of an exchange letter; equities have names of their own for some letters.
  static CString ExchangeCodeToName(int letter, char instrument);
  static CString RegionText(int region);

  // Accounts and stations.
  static CString AcctStatusToText(const CAcctItem* acct);
  static CString AccountTypeText(char letter);
  static CString BillingCodeText(char letter);
  static char BillingCodeFromText(const CString& text);
  static CString StationStatusText(const CStationItem* station);
  static bool IsStationStatusActive(int status) { return status == 1; }
  static CString StationTypeText(char letter);
  static char StationTypeFromText(const CString& text);
  static CString GetStationDisplayName(const CStationItem* station);
  static char TraineeKindToCode(int kind);
  static CString TraineeKindText(char letter, unsigned rightsWord, bool stationWord);

  // Algorithmic orders.
  static CString AlgoStyleText(char letter);
  static CString AlgoStrategyText(char letter);
  // Codes are one-letter texts; what the table lacks comes back unchanged.
  static CString AlgoUrgencyText(const CString& code, const CString& strategy);
  static CString AlgoUrgencyToCode(const CString& text, const CString& strategy);
  static CString AggressionLevelToText(int level);
  static int AggressionTextToLevel(const CString& text);
  static CString RefPriceCodeToText(char letter);
  static char PegTypeToExecInst(int pegType);
  static CString PegTypeToText(const CString& execInst);
  static CString ExecInstFlagsToText(int flagG, int flagF, int flagE);

  // Currencies and markets.
  static CString NormalizeCurrency(const CString& currency);
  static CString FormatCurrencyPair(const CString& first, const CString& second);
  // The market a quote record shows: its exchange text, else its alternate market letter or
  // its quote type letter.
  static CString GetMarketText(const CQuoteItem* quote, bool alternate);

  // Hot-key actions 1 to 64 and back (0 when no action has the text).
  static CString HotkeyActionToText(int action);
  static int HotkeyTextToAction(const CString& text);

  // The list in ascending order of the texts' UTF-16 code units (letter case counts).
  static void SortStringList(CStringList& list);

  // A blank-separated list of letters with `letter` added (once) or removed (every time),
  // trimmed at both ends.
  static CString SetLetterInList(const CString& list, char letter, bool add);
};

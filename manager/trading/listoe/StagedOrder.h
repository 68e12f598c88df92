#pragma once
// One order a trader has prepared but not sent: a row of the list order entry or of the staged
// orders of the advanced order entry. A plain value with a text form of numbered fields
// ("tag=value~"), so a row can be kept in a settings value or a line of a data file. The tags
// are the record's own numbering, unrelated to the message tags.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/String.h"
#include "platform/base/Time.h"

class CStagedOrder {
 public:
  // The longest text form every reader of the format takes whole.
  static constexpr int kMaxTextLength = 1023;

  CStagedOrder() { Reset(); }
  CStagedOrder(const CStagedOrder&) = delete;
  CStagedOrder& operator=(const CStagedOrder&) = delete;

  // Every field to its default: numbers and times zero, switches off, texts empty, "DAY".
  void Reset();
  // Reads the text form over the current values (callers reset first). True when the whole text
  // was read; false at a malformed field, the fields before it keep what they read.
  bool Decode(const char* text);
  // The text form. False, with `text` empty, when a text value holds "~" (it would end the value)
  // or the form would be longer than kMaxTextLength.
  bool Encode(CString& text) const;
  // The length the text form has, whether or not it is too long to be kept.
  std::size_t TextLength() const;

  bool Chosen = false;             // 1: the row's tick box
  int Qty = 0;                     // 2
  int RefreshInterval = 0;         // 3
  int PingInterval = 0;            // 4
  int PctPerSlice = 0;             // 5
  int MinPctVolume = 0;            // 6
  int MaxPctVolume = 0;            // 7
  int Display = 0;                 // 8
  int Duration = 0;                // 9
  int PriceTolerance = 0;          // 33
  int IgnorePrintsSize = 0;        // 34
  int IgnorePrintsPct = 0;         // 35
  int LocateQty = 0;               // 65
  int Spare31 = 0;                 // 31, read and written, used by no window
  double Premium = 0;              // 10
  double Ratio = 0;                // 11
  double CashComponent = 0;        // 12
  double QtyPercent = 0;           // 32: of a reference quantity, when the record is a template
  CString PriceText;               // 13: a number, a price word, or a word with an offset
  CString Acct;                    // 14
  CString PairId;                  // 15
  CString Side;                    // 16: the side's display text
  CString Sym;                     // 17
  CString Dest;                    // 18
  CString Strategy;                // 19
  CString Aggression;              // 20: display text, the level in brackets
  CString ExecInst;                // 23
  CString User;                    // 29
  CString Spare30;                 // 30, used by no window
  OrvTime StartTime = 0;           // 21
  OrvTime EndTime = 0;             // 22
  OrvTime OrderRcvdTime = 0;       // 58
  OrvTime LocateTime = 0;          // 64
  int QtyToleranceSize = 0;        // 36
  int MarketStructure = 0;         // 37
  int OrderCompletion = 0;         // 38
  int Auction = 0;                 // 39
  int QtyTolerancePct = 0;         // 40
  int SizeLow = 0;                 // 41
  int SizeMax = 0;                 // 42
  int MinQty = 0;                  // 67
  double Tilt = 0;                 // 43
  double TargetPctVolume = 0;      // 44
  double TargetPrice = 0;          // 45
  double ReactPrice = 0;           // 46
  double MaxHighPctDeviation = 0;  // 47
  double MaxLowPctDeviation = 0;   // 48
  double ExecPriceLmt = 0;         // 49
  double AvgPriceLmt = 0;          // 50
  double PegDiff = 0;              // 68
  double Discretion = 0;           // 69
  CString AlgoPriceType;           // 51
  CString SorPreference;           // 52
  CString Moo;                     // 53: the text of a yes/no choice
  CString Moc;                     // 54
  CString OpportunisticTrade;      // 55
  CString TakeLiquidity;           // 56
  CString LocateBroker;            // 57
  CString Urgency;                 // 63: display text
  CString StagedOrderType;         // 66: the staged-orders view's order type text
  int ParentRecordId = 0;          // 59
  bool Flag100 = false;            // 60: order flag 0x100
  bool Flag1000000 = false;        // 70: order flag 0x1000000
  double Spare61 = 0;              // 61, used by no window
  CString BatchId;                 // 62
  int PriceKind = 0;               // 24: the list price cell's kind, 0 none
  double PriceOffset = 0;          // 25: added to the price of that kind
  double AuxPrice = 0;             // 26: the order type's second price (the stop, say)
  CString PriceOrderType;          // 27: the list price cell's order type, empty for plain
  CString Tif;                     // 28: "DAY", "GTC" ...

 private:
  // The text form, however long; `sound` turns false when a text value holds "~".
  std::string TextForm(bool& sound) const;
};

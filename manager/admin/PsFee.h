#pragma once
// One per-share fee schedule, keyed by a destination name ("*" for every destination without a
// schedule of its own), and its one-line text form in the fee file.

#include <vector>

#include "platform/base/String.h"

class CPsFee {
 public:
  CPsFee() = default;
  CPsFee(const CPsFee&) = default;
  CPsFee& operator=(const CPsFee&) = default;
  virtual ~CPsFee() = default;

  void Clear() { *this = CPsFee(); }
  // Tag 1 the name, tags 2 to 6 the rates, in any order; other tags are skipped. Fields read
  // before a malformed one stay; false when one was met.
  bool Decode(const CString& line);
  // Tag 1 only when the name is not empty, then the five rates with six decimals.
  CString Encode() const;

  CString Name;
  double BillRate = 0;             // tag 2
  double NoBillRate = 0;           // tag 3
  double AddLiquidityRate = 0;     // tag 4
  double RemoveLiquidityRate = 0;  // tag 5
  double LiquidityXRate = 0;       // tag 6
};

// "%d=%.6lf~" of an amount in the station's data files: a non-zero amount is moved up by 1e-15
// first, so that 0.1234565 is written 0.123457.
CString FormatRecordAmount(int tag, double value);

// The single rates a fee file keeps after its fee rows, one record each.
struct SFeeRates {
  bool secFee = false;
  double secRate = 0;
  double equityComm = 0;
  int equityCommUnit = 0;
  double futureComm = 0;
  double optionsComm = 0;
};

// A single rate's record: the name and its one or two values.
CPsFee FeeValueRecord(const char* name, double first, double second = 0);
// A decoded record of a fee file: a single rate's record sets it in `rates` and gives false; any
// other record is a fee row (true).
bool TakeFeeRecord(const CPsFee& record, SFeeRates& rates);
// A fee file's lines: the fee rows in the given order, then the single rates.
std::vector<CString> FeeFileLines(const std::vector<CPsFee>& rows, const SFeeRates& rates);

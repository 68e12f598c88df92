#pragma once
// The clearing firm's exercise report: a UTF-16 text file of 150-character lines, a header with
// the server's date and time and the company, one line per options trade of the house's own
// source ('H') on a known account, and a trailer with their count.

#include <vector>

#include "platform/base/String.h"

class CBaseCache;
class CSymbolTests;

// One options trade as the report writes it.
struct SExerciseTrade {
  char origin = ' ';
  CString boAcct;
  int qty = 0;
  char putCall = ' ';
  CString root;
  CString maturity;  // YYYYMMDD
  double strike = 0;
  CString dest;
};

class CExerciseReport {
 public:
  static constexpr int kLineLength = 150;

  static CString HeaderLine(const CString& date, const CString& time, const CString& company);
  static CString DetailLine(const CString& execFirm, const SExerciseTrade& trade);
  static CString TrailerLine(int count);
  // "01" to "06" for the destinations the pack names (texts 3239, 3233, 3238, 3237, 3243,
  // 3242, compared exactly), "00" for any other.
  static CString DestinationCode(const CString& dest);
  // The qualifying trades of the cache; `rootOf` gives a symbol's root.
  static std::vector<SExerciseTrade> Collect(const CBaseCache& cache, const CSymbolTests& symbols);
  // Writes the whole file; false when it cannot be written.
  static bool Write(const CString& path, const CString& date, const CString& time,
                    const CString& company, const CString& execFirm,
                    const std::vector<SExerciseTrade>& trades);
};

#pragma once
// CSpreadInfo: a named spread of two legs' quotes, as one line of the spreads file defines it:
// value = K3 (final operator) ((leg 1 price (op) K1) (combine) (leg 2 price (op) K2)). The
// cache's spread map owns it; the legs' quote records and the windows that show it are
// borrowed.

#include <vector>

#include "platform/base/String.h"

class CBaseFrame;
class CCacheHost;
class CQuoteInfo;

class CSpreadInfo {
 public:
  static constexpr const char* kSpreadsFile = ".\\$OrvSpreads.dat";

  // The twelve fields of a spreads-file line, in file order; false when the line does not
  // hold all twelve (texts are taken whole as they stand between the commas).
  struct Definition {
    CString Name;
    CString Leg1Sym;
    CString Leg2Sym;
    int Leg1Op = 0;
    int Leg2Op = 0;
    int CombineOp = 0;
    int Leg1Field = 0;
    int Leg2Field = 0;
    int FinalOp = 0;
    double K3 = 0;
    double K1 = 0;
    double K2 = 0;
  };
  static bool ParseLine(const CString& line, Definition& out);

  void Clear();
  // The first line of the spreads file with this name; false when there is none.
  bool LoadFromFile(const CString& name);
  void SetDefinition(const Definition& definition);
  // Value from the legs' selected prices, close value from their previous closes; nothing
  // (0) while a leg is missing or its market is not permitted to the station.
  void CalcValue(const CCacheHost* host);
  void CalcCloseValue(const CCacheHost* host);

  Definition Def;
  char Tick = 0;  // 'U', 'D', '?' or 0 before the first value
  double Value = 0;
  double CloseValue = 0;
  double Change = 0;
  CQuoteInfo* Leg1 = nullptr;
  CQuoteInfo* Leg2 = nullptr;
  std::vector<CBaseFrame*> Subscribers;

 private:
  bool Compute(const CCacheHost* host, bool closePrices, double& result) const;
};

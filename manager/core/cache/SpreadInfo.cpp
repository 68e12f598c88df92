/*
 * Turns comma-separated lines into spread definitions and works out a spread's current and closing
 * value from its two legs. Both calculations go through Compute, which applies the leg operators,
 * then the combine operator, then the final one. Each then derives Change and Tick from its own
 * result and the other's stored one, so either may run first.
 */
#include "manager/core/cache/SpreadInfo.h"

#include <vector>

#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/QuoteInfo.h"
#include "platform/base/Numbers.h"

namespace {

// Leg and combine operators. A division by 0, and an operator the file does not know, leave
// the left value as it is.
double Apply(int op, double a, double b) {
  switch (op) {
    case 0:
      return a - b;
    case 1:
      return a + b;
    case 2:
      return a * b;
    case 3:
      return b == 0 ? a : a / b;
  }
  return a;
}

// The final operator on K3 and the combined value; K3 / 0 leaves 0.
double ApplyFinal(int op, double k3, double x) {
  // The numbering differs from Apply's: 0 multiplies here but subtracts there. Case 3 puts x
  // first, so x = 8 and K3 = 0.5 give 7.5.
  switch (op) {
    case 0:
      return k3 * x;
    case 1:
      return x == 0 ? 0 : k3 / x;
    case 2:
      return k3 + x;
    case 3:
      return x - k3;
  }
  return 0;
}

double FieldPrice(const CQuoteInfo& q, int field) {
  switch (field) {
    case 0:
      return q.LastPrice;
    case 1:
      return q.BidPrice;
    case 2:
      return q.AskPrice;
    case 3:
      return q.HighPrice;
    case 4:
      return q.LowPrice;
    case 5:
      return q.OpenPrice;
    case 6:
      return q.ClosePrice;
  }
  // An unknown field prices the leg at 0, and the leg operator still applies to that 0.
  return 0;
}

// "%d" and "%lf" as the file's readers take them: leading blanks, a sign, then at least one
// digit; what follows the number is ignored. The decimal point is always a point.
bool ReadInt(const CString& text, int& out) {
  std::size_t used = 0;
  const long long value = OrvStrtoll(text.Str(), 10, &used);
  if (used == 0) return false;
  out = static_cast<int>(value);
  return true;
}

bool ReadDouble(const CString& text, double& out) {
  std::size_t used = 0;
  out = OrvStrtod(text.Str(), &used);
  return used != 0;
}

}  // namespace

bool CSpreadInfo::ParseLine(const CString& line, Definition& out) {
  std::vector<CString> fields;
  int start = 0;
  // Eleven commas are required. The twelfth field takes the rest of the line, where ReadDouble
  // ignores whatever follows the number.
  for (int i = 0; i < 11; ++i) {
    const int comma = line.Find(',', start);
    if (comma < 0) return false;
    fields.push_back(line.Mid(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.Mid(start));
  for (int i = 0; i < 3; ++i) {
    if (fields[i].IsEmpty()) return false;
  }
  // The fields are gathered in a local, so a line that fails halfway leaves the caller's
  // definition untouched.
  Definition d;
  d.Name = fields[0];
  d.Leg1Sym = fields[1];
  d.Leg2Sym = fields[2];
  if (!ReadInt(fields[3], d.Leg1Op) || !ReadInt(fields[4], d.Leg2Op) ||
      !ReadInt(fields[5], d.CombineOp) || !ReadInt(fields[6], d.Leg1Field) ||
      !ReadInt(fields[7], d.Leg2Field) || !ReadInt(fields[8], d.FinalOp) ||
      !ReadDouble(fields[9], d.K3) || !ReadDouble(fields[10], d.K1) ||
      !ReadDouble(fields[11], d.K2)) {
    return false;
  }
  out = d;
  return true;
}

void CSpreadInfo::Clear() {
  Def = Definition();
  Tick = 0;
  Value = 0;
  CloseValue = 0;
  Change = 0;
}

void CSpreadInfo::SetDefinition(const Definition& definition) { Def = definition; }

bool CSpreadInfo::LoadFromFile(const CString& name) {
  // Clearing first means that a name not found leaves a default definition and zero values. The
  // leg pointers and subscribers are not touched.
  Clear();
  CacheDataFileLines file = ReadCacheDataFile(kSpreadsFile);
  for (const CString& line : file.lines) {
    Definition definition;
    if (!line.IsEmpty() && ParseLine(line, definition) && definition.Name == name) {
      Def = definition;
      return true;
    }
  }
  return false;
}

bool CSpreadInfo::Compute(const CCacheHost* host, bool closePrices, double& result) const {
  if (Leg1 == nullptr || Leg2 == nullptr) return false;
  // Without a host the permission check is skipped and the value is computed.
  if (host && (!host->HasMarketPermission(Leg1->MarketCode) ||
               !host->HasMarketPermission(Leg2->MarketCode))) {
    return false;
  }
  const double a1 = closePrices ? Leg1->ClosePrice : FieldPrice(*Leg1, Def.Leg1Field);
  const double a2 = closePrices ? Leg2->ClosePrice : FieldPrice(*Leg2, Def.Leg2Field);
  // With legs at 12 and 10, both leg operators 2 (times) and K1 = K2 = 1, combine operator 0 gives
  // 2. Final operator 2 with K3 = 0 then leaves 2.
  const double x =
      Apply(Def.CombineOp, Apply(Def.Leg1Op, a1, Def.K1), Apply(Def.Leg2Op, a2, Def.K2));
  result = ApplyFinal(Def.FinalOp, Def.K3, x);
  return true;
}

void CSpreadInfo::CalcValue(const CCacheHost* host) {
  // Zeroed before Compute, so an early return shows no value. Tick is not reset and keeps its last
  // character.
  Value = 0;
  Change = 0;
  double value = 0;
  if (!Compute(host, false, value)) return;
  Value = value;
  Change = Value - CloseValue;
  // The band of 1e-10 on either side of 0 keeps floating-point rounding from showing as a move.
  Tick = Change > 1e-10 ? 'U' : Change < -1e-10 ? 'D' : '?';
}

void CSpreadInfo::CalcCloseValue(const CCacheHost* host) {
  CloseValue = 0;
  Change = 0;
  double close = 0;
  if (!Compute(host, true, close)) return;
  CloseValue = close;
  Change = Value - CloseValue;
  Tick = Change > 1e-10 ? 'U' : Change < -1e-10 ? 'D' : '?';
}

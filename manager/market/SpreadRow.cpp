/*
 * Turns a spread definition into its two text forms, the comma-separated line kept in the spreads
 * file and the formula shown to the user, and moves whole sets of definitions between memory and
 * that file. Reading hands each line to CSpreadInfo::ParseLine and writing builds each line with
 * FileLine, so the field order of the two has to stay the same. The formula leaves out steps that
 * change nothing. Leg and final operators number their signs differently, so each code has to go
 * to its own sign function.
 */
#include "manager/market/SpreadRow.h"

#include "manager/core/cache/CacheDataFile.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"

namespace {

// The prices of the selectors 0-6: last, bid, ask, high, low, open, close.
constexpr UINT kPriceTexts[] = {6034, 6035, 6036, 6037, 6038, 6039, 6040};

char LegSign(int op) {
  switch (op) {
    case 0:
      return '-';
    case 1:
      return '+';
    case 2:
      return 'x';
    case 3:
      return '/';
  }
  return ' ';
}

// Code 2 is plus here but times in LegSign, so the two functions cannot stand in for each other.
char FinalSign(int op) {
  switch (op) {
    case 0:
      return 'x';
    case 1:
      return '/';
    case 2:
      return '+';
    case 3:
      return '-';
  }
  return ' ';
}

// Nothing when the factor changes nothing (times or by 1, plus or minus 0).
CString LegSuffix(int op, double factor) {
  // Op 2 with factor 1 gives no suffix, while op 2 with factor 2 gives " x 2".
  if (((op == 2 || op == 3) && factor == 1) || ((op == 0 || op == 1) && factor == 0)) {
    return CString();
  }
  return CString(FormatC(" %c %.9lg", LegSign(op), factor));
}

}  // namespace

CSpreadInfo::Definition CSpreadRow::DefaultDefinition(const CString& leg1, const CString& leg2) {
  Definition d;
  d.Leg1Sym = leg1;
  d.Leg2Sym = leg2;
  // With both legs empty the name stays empty instead of becoming a lone colon.
  if (!leg1.IsEmpty() || !leg2.IsEmpty()) d.Name = leg1 + ":" + leg2;
  d.Leg1Field = d.Leg2Field = 0;
  d.Leg1Op = d.Leg2Op = 2;
  d.K1 = d.K2 = 1;
  d.CombineOp = 0;
  d.FinalOp = 2;
  d.K3 = 0;
  return d;
}

CString CSpreadRow::PriceName(int field) {
  if (field < 0 || field >= static_cast<int>(std::size(kPriceTexts))) return CString();
  return LoadResText(kPriceTexts[field]);
}

CString CSpreadRow::FileLine() const {
  const Definition& d = Def;
  return CString(FormatC("%s,%s,%s,%d,%d,%d,%d,%d,%d,%.6lf,%.6lf,%.6lf", d.Name.GetString(),
                         d.Leg1Sym.GetString(), d.Leg2Sym.GetString(), d.Leg1Op, d.Leg2Op,
                         d.CombineOp, d.Leg1Field, d.Leg2Field, d.FinalOp, d.K3, d.K1, d.K2));
}

CString CSpreadRow::FormulaText(const Definition& d) {
  CString body(FormatC("[(<%s %s>%s) %c (<%s %s>%s)]", d.Leg1Sym.GetString(),
                       PriceName(d.Leg1Field).GetString(), LegSuffix(d.Leg1Op, d.K1).GetString(),
                       LegSign(d.CombineOp), d.Leg2Sym.GetString(),
                       PriceName(d.Leg2Field).GetString(), LegSuffix(d.Leg2Op, d.K2).GetString()));
  // Final operator 1 divides the constant by the spread, so K3 goes in front: 100 gives "100 /
  // [...]".
  if (d.FinalOp == 1) return CString(FormatC("%.9lg %c ", d.K3, '/')) + body;
  const bool identity =
      (d.K3 == 1 && d.FinalOp == 0) || (d.K3 == 0 && (d.FinalOp == 2 || d.FinalOp == 3));
  // The square brackets set the legs apart from the final constant, so they go when no constant
  // follows.
  if (identity || d.FinalOp < 0 || d.FinalOp > 3) {
    body.Remove('[');
    body.Remove(']');
    return body;
  }
  return body + CString(FormatC(" %c %.9lg", FinalSign(d.FinalOp), d.K3));
}

std::vector<CSpreadRow> CSpreadRow::ReadFile(int* skipped) {
  std::vector<CSpreadRow> rows;
  int bad = 0;
  const CacheDataFileLines file = ReadCacheDataFile(CSpreadInfo::kSpreadsFile);
  for (const CString& line : file.lines) {
    if (line.IsEmpty()) continue;
    Definition d;
    if (CSpreadInfo::ParseLine(line, d)) {
      rows.emplace_back(d);
    } else {
      ++bad;
    }
  }
  // Problems the file reader reported count together with the lines the parser refused.
  if (skipped) *skipped = bad + static_cast<int>(file.problems.size());
  return rows;
}

bool CSpreadRow::WriteFile(const std::vector<CSpreadRow>& rows, CString* error) {
  std::vector<CString> lines;
  lines.reserve(rows.size());
  for (const CSpreadRow& row : rows) lines.push_back(row.FileLine());
  return WriteCacheDataFile(CSpreadInfo::kSpreadsFile, lines, error);
}

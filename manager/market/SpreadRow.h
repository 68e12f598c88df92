#pragma once
// CSpreadRow: one user spread's definition as the spread dialogs edit it, with the spreads
// file's line form (read by the cache's one line reader, written here) and the formula text
// the list and the editor show.

#include <vector>

#include "manager/core/cache/SpreadInfo.h"
#include "platform/base/String.h"

class CSpreadRow {
 public:
  using Definition = CSpreadInfo::Definition;

  CSpreadRow() = default;
  explicit CSpreadRow(const Definition& definition) : Def(definition) {}

  void Clear() { Def = Definition(); }
  // The editor's start: last prices, each leg times 1, leg 1 minus leg 2, plus 0.
  static Definition DefaultDefinition(const CString& leg1, const CString& leg2);

  // "name,leg1,leg2,op1,op2,combine,field1,field2,final,K3,K1,K2" with six decimals, whatever
  // the locale.
  CString FileLine() const;
  CString FormulaText() const { return FormulaText(Def); }
  // "[(<A Last> x 2) - (<B Bid>)] + 5": the legs with their prices and factors, how they
  // combine, and the final constant; identities are left out.
  static CString FormulaText(const Definition& d);
  // The price a selector names (empty outside 0-6).
  static CString PriceName(int field);

  // Every well-formed line of the spreads file in file order; `skipped` counts the lines that
  // were not blank and could not be read.
  static std::vector<CSpreadRow> ReadFile(int* skipped = nullptr);
  // Replaces the spreads file; false with the reason when it could not be written (the old
  // file then stands).
  static bool WriteFile(const std::vector<CSpreadRow>& rows, CString* error);

  Definition Def;
};

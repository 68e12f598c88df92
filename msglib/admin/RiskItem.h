#pragma once
// CRiskItem: one risk limit row of an account (list kind 31), for one symbol or, with Product
// "*" and an ending, for every symbol with that ending, of one instrument class (Type).

#include "platform/base/String.h"

class CRiskItem {
 public:
  CRiskItem() = default;
  CRiskItem(const CRiskItem& other) = default;
  explicit CRiskItem(const CRiskItem* other) {
    if (other) *this = *other;
  }
  CRiskItem& operator=(const CRiskItem& other) = default;
  CRiskItem& operator=(const CRiskItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CRiskItem() = default;

  void Clear();
  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26), which is counted; the characters consumed, what was read
  // when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Acct;
  CString Dest;
  CString Product;
  char Type = 0;
  double Margin = 0;
  int MarginAdj = 0;
  int QtyLmt = 0;
  int PosLmt = 0;
  double DollarLmt = 0;
  double DayMulti = 0;
  double NightMulti = 0;
  double PositionCostLmt = kNoPositionCostLmt;  // written whenever it is not 0, so by default
  // Most open orders in the symbol; 0 (what a row left unset and a server that does not know
  // the limit give) or negative is no limit.
  int OpenOrderLmt = 0;

  static constexpr double kNoPositionCostLmt = -2;
};

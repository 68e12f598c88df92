#include "manager/admin/PsFee.h"

#include "guilib/FieldParse.h"

CString FormatRecordAmount(int tag, double value) {
  CString text;
  text.Format("%d=%.6lf~", tag, value != 0 ? value + 1e-15 : value);
  return text;
}

bool CPsFee::Decode(const CString& line) {
  double* rates[] = {&BillRate, &NoBillRate, &AddLiquidityRate, &RemoveLiquidityRate,
                     &LiquidityXRate};
  const char* at = line.GetString();
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(at, tag, value);
    if (used == 0) return true;
    if (used < 0) return false;
    at += used;
    if (tag == 1) {
      Name = value;
    } else if (tag >= 2 && tag <= 6) {
      *rates[tag - 2] = OrvAtof(value.Str());
    }
  }
}

CString CPsFee::Encode() const {
  CString line;
  if (!Name.IsEmpty()) line.Format("%d=%s~", 1, Name);
  const double rates[] = {BillRate, NoBillRate, AddLiquidityRate, RemoveLiquidityRate,
                          LiquidityXRate};
  for (int i = 0; i < 5; ++i) line += FormatRecordAmount(i + 2, rates[i]);
  return line;
}

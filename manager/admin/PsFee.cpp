/*
 * Converts fee schedules and a few single rates to tag=value~ lines and back, with CPsFee as the
 * carrier for both. FeeFileLines writes the rows first and then wraps each single rate in a record
 * under a fixed name. After Decode, TakeFeeRecord picks those names out again, and only what it
 * returns true for is a fee row.
 */
#include "manager/admin/PsFee.h"

#include "guilib/FieldParse.h"

CString FormatRecordAmount(int tag, double value) {
  CString text;
  text.Format("%d=%.6lf~", tag, value != 0 ? value + 1e-15 : value);
  return text;
}

bool CPsFee::Decode(const CString& line) {
  // In tag order, since tag - 2 is the index: tag 4 sets AddLiquidityRate. The array in Encode
  // must keep the same order.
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

CPsFee FeeValueRecord(const char* name, double first, double second) {
  CPsFee record;
  record.Name = name;
  record.BillRate = first;
  record.NoBillRate = second;
  return record;
}

// The five names are reserved: a fee row stored under one of them would be taken as a single rate.
bool TakeFeeRecord(const CPsFee& record, SFeeRates& rates) {
  if (record.Name == "SecFee") {
    rates.secFee = record.BillRate != 0;
  } else if (record.Name == "SecRate") {
    rates.secRate = record.BillRate;
  } else if (record.Name == "EquityComm") {
    rates.equityComm = record.BillRate;
    // The unit travels as a second rate, so 2 is written as "3=2.000000~", and the cast drops any
    // fraction.
    rates.equityCommUnit = static_cast<int>(record.NoBillRate);
  } else if (record.Name == "FutureComm") {
    rates.futureComm = record.BillRate;
  } else if (record.Name == "OptionsComm") {
    rates.optionsComm = record.BillRate;
  } else {
    return true;
  }
  return false;
}

std::vector<CString> FeeFileLines(const std::vector<CPsFee>& rows, const SFeeRates& rates) {
  std::vector<CString> lines;
  lines.reserve(rows.size() + 5);
  for (const CPsFee& row : rows) lines.push_back(row.Encode());
  lines.push_back(FeeValueRecord("SecFee", rates.secFee ? 1 : 0).Encode());
  lines.push_back(FeeValueRecord("SecRate", rates.secRate).Encode());
  lines.push_back(FeeValueRecord("EquityComm", rates.equityComm, rates.equityCommUnit).Encode());
  lines.push_back(FeeValueRecord("FutureComm", rates.futureComm).Encode());
  lines.push_back(FeeValueRecord("OptionsComm", rates.optionsComm).Encode());
  return lines;
}

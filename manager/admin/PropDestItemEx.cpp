/*
 * Turns one destination's local defaults into a line of tag=value~ fields and back. Decode walks
 * the text with OrvGuiFieldParse, which gives the characters used, and assigns each field as it is
 * met; Encode writes the same tags, though in another order. Decode resets nothing, so a tag
 * missing from the line leaves its field as it was, and a reused record needs Reset first to get
 * the defaults.
 */
#include "manager/admin/PropDestItemEx.h"

#include "guilib/FieldParse.h"
#include "manager/admin/PsFee.h"

bool CPropDestItemEx::Decode(const CString& line) {
  const char* at = line.GetString();
  for (;;) {
    int tag = 0;
    CString value;
    const int used = OrvGuiFieldParse(at, tag, value);
    if (used == 0) return true;
    if (used < 0) return false;
    at += used;
    switch (tag) {
      case 1:
        Dest = value;
        break;
      case 2:
        Instrument = value[0];
        break;
      case 3:
        DefaultAcct = value;
        break;
      case 4:
        DefaultTif = value;
        break;
      case 5:
        MinQty = OrvAtoi(value.Str());
        break;
      case 6:
        DisplayQty = OrvAtoi(value.Str());
        break;
      case 8:
        AddExecInst2 = OrvAtoi(value.Str()) != 0;
        break;
      case 9:
        PegType = value[0];
        break;
      case 10:
        PegDiff = OrvAtof(value.Str());
        break;
      case 11:
        PegLimitRef = value;
        break;
      case 12:
        PegLimitOffset = OrvAtof(value.Str());
        break;
      case 13:
        Discretion = OrvAtof(value.Str());
        break;
      case 14:
        UseDiscretion = OrvAtoi(value.Str()) != 0;
        break;
      case 15:
        AddExecInst6 = OrvAtoi(value.Str()) != 0;
        break;
      case 16:
        Enabled = OrvAtoi(value.Str()) != 0;
        break;
      default:
        break;
    }
  }
}

CString CPropDestItemEx::Encode() const {
  CString line;
  const struct {
    int tag;
    const CString& text;
  } texts[] = {{1, Dest}, {3, DefaultAcct}, {4, DefaultTif}, {11, PegLimitRef}};
  for (const auto& t : texts) {
    if (!t.text.IsEmpty()) line.AppendFormat("%d=%s~", t.tag, t.text);
  }
  // Zero means not set; printed with %c it would put a null character inside the line.
  if (Instrument) line.AppendFormat("%d=%c~", 2, Instrument);
  if (PegType) line.AppendFormat("%d=%c~", 9, PegType);
  line += FormatRecordAmount(10, PegDiff);
  line += FormatRecordAmount(12, PegLimitOffset);
  line += FormatRecordAmount(13, Discretion);
  // Written even when zero or false, since a missing tag would leave the default: Enabled false,
  // if left out, would read back as true in a new record.
  line.AppendFormat("%d=%d~%d=%d~%d=%d~%d=%d~%d=%d~%d=%d~", 5, MinQty, 6, DisplayQty, 8,
                    AddExecInst2 ? 1 : 0, 14, UseDiscretion ? 1 : 0, 15, AddExecInst6 ? 1 : 0, 16,
                    Enabled ? 1 : 0);
  return line;
}

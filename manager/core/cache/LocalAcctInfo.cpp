/*
 * Turns one account's daily peaks into a single tagged line and back; the tag numbers are the only
 * link between the two directions, so a number changed in one method must change in the other too.
 */
#include "manager/core/cache/LocalAcctInfo.h"

#include "manager/core/cache/RecordLine.h"
#include "platform/base/Numbers.h"

CString CLocalAcctInfo::Encode() const {
  CString line;
  if (!Acct.IsEmpty()) AppendLineText(line, 1, Acct);
  AppendLineAmount(line, 2, MaxReal);
  AppendLineAmount(line, 3, MaxTotal);
  AppendLineAmount(line, 4, PeakExposure);
  return line;
}

bool CLocalAcctInfo::Decode(const CString& line) {
  return ParseLine(line, [this](int tag, std::string_view value) {
    switch (tag) {
      case 1:
        Acct = CString(value);
        break;
      case 2:
        MaxReal = OrvAtof(value);
        break;
      case 3:
        MaxTotal = OrvAtof(value);
        break;
      case 4:
        PeakExposure = OrvAtof(value);
        break;
      default:
        break;
    }
  });
}

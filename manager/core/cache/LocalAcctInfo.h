#pragma once
// CLocalAcctInfo: the day's peaks of one account that must survive a restart on the same day
// (highest realized and total profit, highest exposure), one line of ".\$OrvLocal.dat":
// "1=ACCT~2=1250.00~3=1810.25~4=40000.00~".

#include "platform/base/String.h"

class CLocalAcctInfo {
 public:
  // Tag 1 when the account is not empty, then tags 2, 3 and 4 always.
  CString Encode() const;
  // Tags 1 to 4; other tags are skipped. False at a malformed pair; what parsed before it stays.
  bool Decode(const CString& line);

  CString Acct;
  double MaxReal = 0;       // tag 2
  double MaxTotal = 0;      // tag 3
  double PeakExposure = 0;  // tag 4
};

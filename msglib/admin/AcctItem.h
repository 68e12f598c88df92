#pragma once
// CAcctItem: the record of one trading account as the server keeps it (list kind 21): identity
// and grouping, type codes, commission terms for equities and options, limits, buying powers,
// risk actions, four flag words, user fields and balances. The library carries the codes and
// bit words unchanged; their meaning belongs to the server and the windows. The fields are
// CAcctFields, which the maintenance request shares; the item adds who changed the account
// last and its sequence number.

#include "msglib/admin/AcctFields.h"
#include "platform/base/String.h"

class CAcctItem : public CAcctFields {
 public:
  CAcctItem() = default;
  CAcctItem(const CAcctItem& other) = default;
  // A copy of `other`; the defaults when it is null.
  explicit CAcctItem(const CAcctItem* other) {
    if (other) *this = *other;
  }
  CAcctItem& operator=(const CAcctItem& other) = default;
  CAcctItem& operator=(const CAcctItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CAcctItem() = default;

  // Appends the fields that are set; the characters appended, or -1 (nothing appended) when a
  // text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields up to the item's end field (26 or 657), which is counted; the characters
  // consumed, what was read when the text ends first, or -1 on a malformed field. Without `end`
  // the text ends at its NUL.
  int OrvDecode(const char* text, const char* end = nullptr);

  // CAcctFields
  char Instrument = 'E';
  CString UpdatePid;
  CString UpdateIp;
  int SeqNo = 0;
};

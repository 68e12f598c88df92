#pragma once
// CAcctGroupIdItem: the short form of an account (list kind 40): its name, description and group
// ids with a few balances. It travels as the group list of the account reply and as the
// unframed content of the account list reply.

#include <string_view>

#include "platform/base/String.h"

class CAcctGroupIdItem {
 public:
  CAcctGroupIdItem() = default;
  CAcctGroupIdItem(const CAcctGroupIdItem& other) = default;
  explicit CAcctGroupIdItem(const CAcctGroupIdItem* other) {
    if (other) *this = *other;
  }
  CAcctGroupIdItem& operator=(const CAcctGroupIdItem& other) = default;
  CAcctGroupIdItem& operator=(const CAcctGroupIdItem* other) {
    if (other && other != this) *this = *other;
    return *this;
  }
  virtual ~CAcctGroupIdItem() = default;

  // The characters appended, or -1 (nothing appended) when a text cannot travel.
  int OrvEncode(CString& out) const;
  // Reads up to the end field (26 or 657), which is counted; the characters consumed, what was
  // read when the text ends first, or -1 on a malformed field.
  int OrvDecode(const char* text, const char* end = nullptr);
  // Sets the field of `tag` from `value`; false for a tag the item does not hold.
  bool DecodeField(int tag, std::string_view value);

  CString Acct;
  CString Description;
  CString GroupId;
  CString BoGroupId;
  double NetLiq = 0;
  double MaintExcess = 0;
  int SeqNo = 0;
  CString CommName;
  double Equity = 0;
  double SMA = 0;
  double CashAvailable = 0;
};

#pragma once
// The local order defaults of one destination for one instrument, on top of the server's
// destination record, and their one-line text form in the destination-information file.

#include "msglib/admin/PropDestMsgs.h"
#include "platform/base/String.h"

class CPropDestItemEx : public CPropDestItem {
 public:
  CPropDestItemEx() = default;
  // A destination the server offers that has no local record yet: the local defaults.
  explicit CPropDestItemEx(const CPropDestItem& server) : CPropDestItem(server) {}
  CPropDestItemEx(const CPropDestItemEx&) = default;
  CPropDestItemEx& operator=(const CPropDestItemEx&) = default;
  ~CPropDestItemEx() override = default;

  // Every field, the server's included, to its default.
  void Reset() { *this = CPropDestItemEx(); }
  // Overwrites only the server's fields.
  void CopyBase(const CPropDestItem& server) { CPropDestItem::operator=(server); }

  // The server's fields other than Dest and Instrument are not kept in the line: they come
  // with the proprietary-destination list after each login.
  // Tags 1 to 6 and 8 to 16 in any order; other tags are skipped. Fields read before a
  // malformed one stay; false when one was met.
  bool Decode(const CString& line);
  CString Encode() const;

  // The defaults that orders to this destination receive.
  CString DefaultAcct = "*";   // tag 3; " " none, "*" the instrument's default
  CString DefaultTif = "*";    // tag 4
  int MinQty = 0;              // tag 5
  int DisplayQty = -1;         // tag 6; negative: the whole quantity
  bool AddExecInst2 = false;   // tag 8
  char PegType = 0;            // tag 9
  double PegDiff = 0;          // tag 10
  CString PegLimitRef;         // tag 11, a price choice text
  double PegLimitOffset = 0;   // tag 12
  double Discretion = 0;       // tag 13
  bool UseDiscretion = false;  // tag 14
  bool AddExecInst6 = false;   // tag 15
  bool Enabled = true;         // tag 16
};

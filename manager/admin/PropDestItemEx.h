#pragma once
// The local order defaults of one destination for one instrument, on top of the server's
// destination record, and their one-line text form in the destination-information file.

#include "platform/base/String.h"

class CPropDestItemEx {
 public:
  CPropDestItemEx() = default;
  CPropDestItemEx(const CPropDestItemEx&) = default;
  CPropDestItemEx& operator=(const CPropDestItemEx&) = default;
  virtual ~CPropDestItemEx() = default;

  // Every field, the server's included, to its default.
  void Reset() { *this = CPropDestItemEx(); }
  // Overwrites only the server's fields.
  void CopyBase(const CPropDestItemEx& server);

  // Tags 1 to 6 and 8 to 16 in any order; other tags are skipped. Fields read before a
  // malformed one stay; false when one was met.
  bool Decode(const CString& line);
  CString Encode() const;

  // The server's destination record. Only Dest and Instrument are kept in the file; the rest
  // comes with the proprietary-destination list after each login.
  CString Dest;  // "*" for the instrument's default record
  CString Description;
  char Type = 0;
  char Instrument = 0;  // 'E', 'F', 'O', 'X' ...
  CString RealDest;
  CString OrderTime;
  CString DestType;
  CString Currency;
  int Flags = 0;
  int Region = 0;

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

#pragma once
// CIpPort: a server's address record as the programs of the family keep it in their server
// lists. It sits here, below both the message and the socket libraries, because both use it.
// Header-only on purpose: every library that copies a record gets the same code.
//
// Only the host name, the address and the port have a fixed meaning; the other members are
// carried for the programs that use them, with their initial values.

#include <memory>
#include <string>

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "platform/base/Types.h"

class CIpPort {
 public:
  CIpPort() { Clear(); }
  CIpPort(const char* host, const char* ipAddress, unsigned port) {
    Clear();
    HostName = host;
    IpAddress = ipAddress;
    Port = port;
  }
  // Copies every member but the owned block, which stays with the record it belongs to.
  CIpPort(const CIpPort& other) { CopyValues(other); }
  CIpPort& operator=(const CIpPort& other) {
    if (this != &other) CopyValues(other);
    return *this;
  }
  virtual ~CIpPort() = default;

  void Clear() {
    HostName.Empty();
    Port = 0;
    IpAddress.Empty();
    FirstCount = 5;
    for (int& v : ValuesA) v = 0;
    for (int& v : ValuesB) v = 0;
    StartTime = MakeLocalTime(2000, 1, 1, 8);
    EndTime = MakeLocalTime(2000, 1, 1, 18);
    Flag = 0;
    SecondCount = 5;
    ValueC = 0;
    ValueD = -1;
    OwnedBlock.reset();
    for (int& v : ValuesE) v = 0;
  }

  // The equality the record lists search with: host name, address (both exact, case-sensitive)
  // and port. Nonzero when equal.
  static BOOL CompareElements(const CIpPort* a, const CIpPort* b) {
    if (!a || !b) return a == b ? TRUE : FALSE;
    return a->HostName == b->HostName && a->IpAddress == b->IpAddress && a->Port == b->Port ? TRUE
                                                                                            : FALSE;
  }
  friend bool operator==(const CIpPort& a, const CIpPort& b) {
    return CompareElements(&a, &b) != FALSE;
  }

  CString HostName;
  unsigned Port = 0;
  CString IpAddress;
  int FirstCount = 5;
  int ValuesA[3] = {0, 0, 0};
  int ValuesB[5] = {0, 0, 0, 0, 0};
  OrvTime StartTime = 0;
  OrvTime EndTime = 0;
  BYTE Flag = 0;
  int SecondCount = 5;
  int ValueC = 0;
  int ValueD = -1;
  std::unique_ptr<std::string> OwnedBlock;
  int ValuesE[2] = {0, 0};

 private:
  void CopyValues(const CIpPort& o) {
    HostName = o.HostName;
    Port = o.Port;
    IpAddress = o.IpAddress;
    FirstCount = o.FirstCount;
    for (int i = 0; i < 3; ++i) ValuesA[i] = o.ValuesA[i];
    for (int i = 0; i < 5; ++i) ValuesB[i] = o.ValuesB[i];
    StartTime = o.StartTime;
    EndTime = o.EndTime;
    Flag = o.Flag;
    SecondCount = o.SecondCount;
    ValueC = o.ValueC;
    ValueD = o.ValueD;
    ValuesE[0] = o.ValuesE[0];
    ValuesE[1] = o.ValuesE[1];
  }
};

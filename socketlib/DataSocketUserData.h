#pragma once
// CDataSocketUserData: the base of whatever an owner hangs on a connection. The connection
// owns it and deletes it with itself, through the virtual destructor.

class CDataSocketUserData {
 public:
  CDataSocketUserData() = default;
  // Copying copies nothing: a derived class copies its own members.
  CDataSocketUserData(const CDataSocketUserData&) = default;
  CDataSocketUserData& operator=(const CDataSocketUserData&) = default;
  virtual ~CDataSocketUserData();
};

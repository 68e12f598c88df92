#pragma once
// The destination list request (28) and reply (29): the destination names a station may route
// to, and a second list of names under BulletDest. The names travel as repeated fields.

#include <cstddef>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CDestListRqstMsg : public CBaseMsg {
 public:
  CDestListRqstMsg();
  explicit CDestListRqstMsg(CBaseMsg* received);
  CDestListRqstMsg(const CDestListRqstMsg& other) = default;
  CDestListRqstMsg& operator=(const CDestListRqstMsg& other) = default;
  ~CDestListRqstMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
};

class CDestListRplyMsg : public CBaseMsg {
 public:
  CDestListRplyMsg();
  explicit CDestListRplyMsg(CBaseMsg* received);
  ~CDestListRplyMsg() override = default;

  void Clear();
  // One 68 field per destination, then one 312 field per BulletDest name. Empty names are left
  // out: an empty value would fail the receiver's decode.
  bool OrvEncode(CString& out) override;
  // Each 68 and 312 field appends its name, duplicates kept.
  bool OrvDecode() override;

  // Appends `name` unless an equal name (case counts) is there already.
  bool AddDest(const char* name);
  // Empty when there is no name (left).
  CString GetFirstDest();
  CString GetNextDest();
  int GetDestCount() const { return static_cast<int>(Dests.size()); }

  CString Station;
  std::vector<CString> Dests;
  std::vector<CString> BulletDests;

 private:
  std::size_t m_pos = kNoListPosition;
};

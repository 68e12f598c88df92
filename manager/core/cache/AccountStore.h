#pragma once
// CAccountStore: what the cache keeps per account beside the account record itself: its
// back-office group, the stations that trade it, and the day's peaks (CLocalAcctInfo) that
// survive a restart on the same day through ".\$OrvLocal.dat". It also fills the cache's map of
// account records from the account replies.
//
// GUI thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "manager/core/cache/LocalAcctInfo.h"
#include "platform/base/String.h"

class CAcctItem;
class CAcctRplyMsg;

class CAccountStore {
 public:
  static constexpr const char* kLocalAcctFile = ".\\$OrvLocal.dat";
  using CAccountMap = std::map<CString, std::unique_ptr<CAcctItem>>;

  // `accounts`: the cache's map of account records, which this store fills and clears.
  explicit CAccountStore(CAccountMap& accounts) : m_accounts(accounts) {}

  // Stores a copy of every account of the reply under its name (an account already there is
  // overwritten in place); `lastAcct` receives the name of the last one (where the next page
  // starts).
  void AddAccounts(CString& lastAcct, const CAcctRplyMsg& reply);
  // Fills a reply for a local program with copies of every cached account record (the reply
  // owns what it lists, so the cache's records are never handed out).
  void GetAccountList(CAcctRplyMsg& msg) const;
  void SetAccountGroups(const CAcctRplyMsg& reply);
  // The back-office group of an account, or null.
  const CString* FindAccountGroup(const CString& acct) const;
  std::map<CString, CString>& GetAccountGroups() { return m_groups; }
  std::map<CString, CStringList>& GetStationLists() { return m_stations; }
  // Frees every account record, retired ones too: the only way an account record goes.
  void ClearAccounts();
  // Counts the times ClearAccounts freed the records.
  std::uint64_t RecordsEpoch() const { return m_recordsEpoch; }
  // The record of an account, or null.
  const CAcctItem* FindAccount(const CString& acct) const;
  // Takes a deleted account out of the map; its record lives on, for whoever still points at
  // it, until the accounts are cleared.
  void RetireAccount(const CString& acct);
  void ClearAccountGroups() { m_groups.clear(); }
  void ClearStationLists() { m_stations.clear(); }

  // The day's peaks of an account, made empty when missing. The record stays where it is while
  // the generation below stays the same.
  CLocalAcctInfo& GetLocalAcctInfo(const CString& acct);
  unsigned GetLocalGeneration() const { return m_localGeneration; }
  const std::map<CString, std::unique_ptr<CLocalAcctInfo>>& GetLocalAccts() const {
    return m_local;
  }
  // Reads today's records of the file; a file written on another day gives none.
  void LoadLocalAccts();
  // Writes every record when anything changed since the last load or save; false when the file
  // could not be written.
  bool SaveLocalAccts();
  void ClearLocalAccts() {
    m_local.clear();
    ++m_localGeneration;
  }
  // A peak was raised: the next save writes.
  void MarkLocalChanged() { m_localChanged = true; }

  // The unit after a commission rate: 'C' "/shr", 'D' "/ord" ... any other letter "/?".
  static CString GetCommUnitText(char unit);

 private:
  CAccountMap& m_accounts;
  std::vector<std::unique_ptr<CAcctItem>> m_retired;
  std::uint64_t m_recordsEpoch = 1;
  std::map<CString, CString> m_groups;
  std::map<CString, CStringList> m_stations;
  std::map<CString, std::unique_ptr<CLocalAcctInfo>> m_local;
  bool m_localChanged = false;
  unsigned m_localGeneration = 1;
};

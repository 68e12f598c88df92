#pragma once
// CMasterGroupStore: the cache's master groups by name. It finds each group's member accounts,
// sums their positions' totals, values their trades and open orders against the group's limits,
// and keeps the groups in ".\$OrvMasterGroups.dat" (one per user with "Multi") so that the
// day's peaks survive a restart on the same day.
//
// GUI thread only.

#include <map>
#include <memory>

#include "manager/core/cache/MasterGroup.h"
#include "platform/base/String.h"

class CBaseCache;

class CMasterGroupStore {
 public:
  static constexpr const char* kMasterGroupsFile = ".\\$OrvMasterGroups.dat";
  using CGroupMap = std::map<CString, std::unique_ptr<CMasterGroup>>;

  explicit CMasterGroupStore(CBaseCache& cache) : m_cache(cache) {}

  // Creates or replaces a group (its peaks start again), values every group's trades and orders
  // anew and writes the file.
  void SetMasterGroup(const CString& name, const CStringList& memberIds, int selectBy,
                      double exposureLimit, double openOrderLimit, double tradedLimit,
                      double totalLimit);
  void DeleteMasterGroup(const CString& name);
  // Removes every group without writing the file.
  void ClearMasterGroups();
  // Appends the account holders whose group id (by SelectBy) is one of the member ids.
  void FillMasterGroupMembers(CMasterGroup& group);
  // After the accounts changed: every group's members found again and its totals recomputed.
  void RebuildMasterGroups();
  void RecalcMasterGroupTotals(CMasterGroup& group);
  // Every group listing `memberId`, or every group when it is empty.
  void RecalcMasterGroupsOfMemberId(const CString& memberId);
  // Values the trades (`trades`) and the open orders (`orders`) of the members again.
  void ResetMasterGroupTotals(bool trades, bool orders);
  void LoadMasterGroups();
  // False when the file could not be written (the user has been told).
  bool SaveMasterGroups();
  // The file of this instance's user; the first call with "Multi" copies the shared file to it.
  CString GetMasterGroupsPath();

  CMasterGroup* FindMasterGroup(const CString& name) const;
  const CGroupMap& GetMasterGroups() const { return m_groups; }

 private:
  void Broadcast(CMasterGroup& group, char action);
  // The currency rate of a trade or order of an account.
  double RateOf(const CString& sym, char instrument, const CString& acct, const CString& currency);
  // The first member holder of the account, or null.
  static bool HasMember(const CMasterGroup& group, const CString& acct);

  CBaseCache& m_cache;
  CGroupMap m_groups;
};

/*
 * Holds the master groups by name and keeps three things in step: the member holders, the money
 * totals and the saved file. Members come first, because trades and orders are matched to a group
 * through them; then the trade and order values are summed; last, the recalculation turns the sums
 * into percentages and raises the peaks. Changes are announced through the position host, with 'A'
 * for a group set or rebuilt and 'D' for one removed. Loading must come before any save, and the
 * date line in the file decides whether saved peaks still count.
 */
#include "manager/core/cache/MasterGroupStore.h"

#include <algorithm>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/cache/CacheHost.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RecordLine.h"
#include "msglib/admin/AcctItem.h"
#include "platform/profile/FileReplace.h"
#include "platform/profile/LocalPath.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr int kMasterGroupStoreMaxLineChars = 1023;
constexpr int kFileErrorText = 2945;
constexpr int kFileErrorCaption = 2923;
constexpr std::size_t kMaxFileBytes = 64u << 20;

// A user name becomes part of a file name: only characters that cannot leave the working folder
// or name another file are kept as they are.
CString FileNamePart(const CString& user) {
  // Replaces every other character by an underscore, dots and backslashes included, so "a.b\c"
  // becomes "a_b_c". The length stays the same, and an empty name gives an empty part.
  CString part;
  for (char c : std::string(user.GetString())) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '@';
    part += plain ? c : '_';
  }
  return part;
}

}  // namespace

CMasterGroup* CMasterGroupStore::FindMasterGroup(const CString& name) const {
  auto it = m_groups.find(name);
  return it == m_groups.end() ? nullptr : it->second.get();
}

// Hands out a pointer to the group itself, so the group must stay alive until this returns, also
// for 'D'.
void CMasterGroupStore::Broadcast(CMasterGroup& group, char action) {
  m_cache.Positions().PositionHost().BroadcastMasterGroupChanged(group.Name, &group, action);
}

void CMasterGroupStore::SetMasterGroup(const CString& name, const CStringList& memberIds,
                                       int selectBy, double exposureLimit, double openOrderLimit,
                                       double tradedLimit, double totalLimit) {
  std::unique_ptr<CMasterGroup>& slot = m_groups[name];
  if (!slot) slot = std::make_unique<CMasterGroup>();
  CMasterGroup& group = *slot;
  // Resetting an existing group also empties its member list, which matters because
  // FillMasterGroupMembers only appends and would otherwise list holders twice.
  group.Reset();
  group.Name = name;
  group.SelectBy = selectBy;
  group.ExposureLimit = exposureLimit;
  group.OpenOrderLimit = openOrderLimit;
  group.TradedLimit = tradedLimit;
  group.TotalLimit = totalLimit;
  group.MemberIds = memberIds;
  FillMasterGroupMembers(group);
  // Needs the members found just above, since trades and orders are matched through them. It sums
  // the values of all groups, but only this group has its percentages and peaks updated by the
  // next call.
  ResetMasterGroupTotals(true, true);
  RecalcMasterGroupTotals(group);
  Broadcast(group, 'A');
  SaveMasterGroups();
}

void CMasterGroupStore::DeleteMasterGroup(const CString& name) {
  auto it = m_groups.find(name);
  if (it == m_groups.end()) return;
  // The group leaves the map before the broadcast, so a listener that looks the name up no longer
  // finds it, while the object itself lives on until the listeners have been told.
  std::unique_ptr<CMasterGroup> group = std::move(it->second);
  m_groups.erase(it);
  group->Members.clear();
  Broadcast(*group, 'D');
  group.reset();
  SaveMasterGroups();
}

void CMasterGroupStore::ClearMasterGroups() {
  // The groups move to a local map first, so listeners see an already empty store during the
  // broadcasts. The clear that follows is needed because a moved-from map is only guaranteed to be
  // in a valid state, not an empty one.
  CGroupMap groups = std::move(m_groups);
  m_groups.clear();
  for (auto& [name, group] : groups) {
    group->Members.clear();
    Broadcast(*group, 'D');
  }
}

// Does not clear the list first, so callers pass a group whose Members is empty. Holders without
// an account record have no group id to compare and are passed over.
void CMasterGroupStore::FillMasterGroupMembers(CMasterGroup& group) {
  if (group.SelectBy != 0 && group.SelectBy != 1) return;
  for (const auto& [acct, holder] : m_cache.Positions().GetAccountHolders()) {
    if (!holder->AcctRecord) continue;
    const CString& id =
        group.SelectBy == 0 ? holder->AcctRecord->GroupId : holder->AcctRecord->BoGroupId;
    if (group.HasMemberId(id)) group.Members.push_back(holder.get());
  }
}

void CMasterGroupStore::RebuildMasterGroups() {
  for (auto& [name, group] : m_groups) {
    group->Members.clear();
    FillMasterGroupMembers(*group);
    RecalcMasterGroupTotals(*group);
    Broadcast(*group, 'A');
  }
}

// Sums the positions of the members afresh, but takes the trade and order values as
// ResetMasterGroupTotals last left them. A limit of 0 means no percentage is worked out and it
// stays 0.
void CMasterGroupStore::RecalcMasterGroupTotals(CMasterGroup& g) {
  g.Volume = 0;
  g.Exposure = g.Real = 0;
  g.ExposurePct = g.OpenOrderPct = g.TradedPct = g.TotalPct = 0;
  for (const CItemInfo* h : g.Members) {
    g.Real += h->Real;
    g.Volume += h->Volume;
    g.Exposure += h->Exposure;
  }
  // Exposure is measured by its current value, unlike the three percentages below, which use
  // peaks.
  if (g.ExposureLimit != 0) g.ExposurePct = g.Exposure / g.ExposureLimit * 100;
  g.PeakExposure = std::max(g.PeakExposure, g.Exposure);
  // The percentages show the peak as it stood before this call.
  if (g.OpenOrderLimit != 0) g.OpenOrderPct = g.PeakOpenOrderValue / g.OpenOrderLimit * 100;
  // With a limit of 200, a stored peak of 40 and a current value of 50, this call shows 20 percent
  // and raises the peak to 50; the next call shows 25 percent.
  g.PeakOpenOrderValue = std::max(g.PeakOpenOrderValue, g.OpenOrderValue);
  if (g.TradedLimit != 0) g.TradedPct = g.PeakTradedValue / g.TradedLimit * 100;
  g.PeakTradedValue = std::max(g.PeakTradedValue, g.TradedValue);
  if (g.TotalLimit != 0) g.TotalPct = g.PeakTotalValue / g.TotalLimit * 100;
  g.PeakTotalValue = std::max(g.PeakTotalValue, g.TotalValue);
}

void CMasterGroupStore::RecalcMasterGroupsOfMemberId(const CString& memberId) {
  for (auto& [name, group] : m_groups) {
    if (memberId.IsEmpty() || group->HasMemberId(memberId)) RecalcMasterGroupTotals(*group);
  }
}

bool CMasterGroupStore::HasMember(const CMasterGroup& group, const CString& acct) {
  return std::any_of(group.Members.begin(), group.Members.end(), [&acct](const CItemInfo* h) {
    return h->AcctRecord && h->AcctRecord->Acct == acct;
  });
}

double CMasterGroupStore::RateOf(const CString& sym, char instrument, const CString& acct,
                                 const CString& currency) {
  return m_cache.Positions().Services().GetCurrencyRate(sym, instrument, acct, nullptr, nullptr,
                                                        currency);
}

// Recounts only the parts asked for; a part not asked for keeps its earlier sum and still goes
// into the total at the end. Percentages and peaks are untouched, so a recalculation has to follow
// for them to reflect the new sums.
void CMasterGroupStore::ResetMasterGroupTotals(bool trades, bool orders) {
  for (auto& [name, g] : m_groups) {
    g->TotalValue = 0;
    if (trades) g->TradedValue = 0;
    if (orders) g->OpenOrderValue = 0;
  }
  if (trades && !m_groups.empty()) {
    for (char instrument : CBaseCache::kTradeClasses) {
      const CBaseCache::CTradeMap* map = m_cache.GetTradeMap(instrument);
      if (!map) continue;
      for (const auto& [id, t] : *map) {
        double value = -1;  // worked out for the first group that has the account
        for (auto& [name, g] : m_groups) {
          if (!HasMember(*g, t->Acct)) continue;
          if (value < 0)
            value = t->Qty * t->ExecPrice * RateOf(t->Sym, t->Instrument, t->Acct, t->Currency);
          // A trade counts in full for each group that has its account: 100 at 12.50 with a rate
          // of 1 adds 1250 to two groups if both list the holder.
          g->TradedValue += value;
        }
      }
    }
  }
  if (orders && !m_groups.empty()) {
    for (char instrument : CBaseCache::kOrderClasses) {
      const COrderStore* store = m_cache.GetOrderStore(instrument);
      if (!store) continue;
      for (const COrderUpdateItem* o : store->GetOpenOrders()) {
        // A separate flag marks the value as worked out, so an order worth 0 is not priced again
        // for the next group.
        bool valued = false;
        double value = 0;
        for (auto& [name, g] : m_groups) {
          if (!HasMember(*g, o->Acct)) continue;
          if (!valued) {
            // The limit price goes first, then the stop price, and for an order with neither, the
            // last price and then the close of its quote. With LvsQty 300, no limit, a stop of 20
            // and a rate of 1 the value is 6000. Without any usable price the order counts as 0.
            double price = o->LmtPrice > 0 ? o->LmtPrice : o->StpPrice > 0 ? o->StpPrice : 0;
            if (price <= 0) {
              const CQuoteInfo* q =
                  m_cache.FindQuoteInfo(m_cache.AddInstrumentSuffix(o->Sym, o->Instrument));
              if (q) price = q->LastPrice > 0 ? q->LastPrice : std::max(0.0, q->ClosePrice);
            }
            value = o->LvsQty * price * RateOf(o->Sym, o->Instrument, o->Acct, o->Currency);
            valued = true;
          }
          g->OpenOrderValue += value;
        }
      }
    }
  }
  for (auto& [name, g] : m_groups) g->TotalValue = g->TradedValue + g->OpenOrderValue;
}

CString CMasterGroupStore::GetMasterGroupsPath() {
  CCacheHost* host = m_cache.GetHost();
  const CString user = host ? host->GetUserId() : CString();
  if (!m_cache.Positions().PositionHost().IsMultiInstance() || user.IsEmpty()) {
    return kMasterGroupsFile;
  }
  CString path = CString(".\\$OrvMasterGroups_") + FileNamePart(user) + ".dat";
  FileStamp stamp;
  // The shared file is copied only when the check succeeded and found no user file. A failed check
  // must not count as absence, or the user's own groups could be overwritten by the shared ones.
  if (GetFileStamp(std::string(LocalFilePath(path).GetString()), stamp) && !stamp.exists) {
    std::string bytes;
    FileStamp shared;
    if (ReadFileBytes(std::string(LocalFilePath(kMasterGroupsFile).GetString()), kMaxFileBytes,
                      bytes, shared)) {
      ReplaceFileContents(std::string(LocalFilePath(path).GetString()), bytes);
    }
  }
  return path;
}

void CMasterGroupStore::LoadMasterGroups() {
  // Set before the file is looked for, and so also when there is none; otherwise SaveMasterGroups
  // would refuse to write the first group ever created.
  m_cache.MasterGroupsLoaded = true;
  ClearMasterGroups();
  const CString path = GetMasterGroupsPath();
  const CacheDataFileLines file = ReadCacheDataFile(path.GetString());
  if (!file.exists) return;
  const CString today = DateOfLine(TodayDateLine());
  // A date line governs the group lines after it, and groups ahead of any date line count as being
  // from another day.
  bool isToday = false;
  for (const CString& whole : file.lines) {
    const CString line = whole.LeftWhole(kMasterGroupStoreMaxLineChars);
    if (line.IsEmpty()) continue;
    if (line[0] == '~') {
      isToday = DateOfLine(line) == today;
      continue;
    }
    auto group = std::make_unique<CMasterGroup>();
    group->FromString(line);
    // Only the peaks belong to a day; the limits, the selection and the member ids carry over.
    if (!isToday) {
      group->PeakExposure = group->PeakOpenOrderValue = 0;
      group->PeakTradedValue = group->PeakTotalValue = 0;
    }
    const CString name = group->Name;
    // A later line with the same name replaces the earlier group.
    std::unique_ptr<CMasterGroup>& slot = m_groups[name];
    slot = std::move(group);
    FillMasterGroupMembers(*slot);
  }
  // All groups are in place before anything is valued, so the trades and orders are walked once
  // for the whole file. The recalculation comes second because it raises the peaks from these
  // sums, and listeners hear of the load only when the figures are ready.
  ResetMasterGroupTotals(true, true);
  RecalcMasterGroupsOfMemberId(CString());
  m_cache.Positions().PositionHost().BroadcastMasterGroupsLoaded();
}

bool CMasterGroupStore::SaveMasterGroups() {
  // Before the file has been read an empty map would only wipe it.
  if (!m_cache.MasterGroupsLoaded) return false;
  // The date goes first because loading reads it to decide whether the peaks after it still hold.
  // The file is written whole, so a deleted group vanishes simply by being absent from the map.
  std::vector<CString> lines{TodayDateLine()};
  for (const auto& [name, group] : m_groups) lines.push_back(group->ToString());
  if (WriteCacheDataFile(GetMasterGroupsPath().GetString(), lines, nullptr)) return true;
  if (CCacheHost* host = m_cache.GetHost()) {
    host->ShowWarning(FormatResText(kFileErrorText, kMasterGroupsFile) + "\n" +
                      LoadResText(kFileErrorCaption));
  }
  return false;
}

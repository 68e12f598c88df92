/*
 * Owns the account records, the accounts' group ids and the local per-account data that is kept in
 * a file for one day. Account records sit on the heap behind the map, so their addresses survive
 * updates and even RetireAccount, which moves a record aside instead of freeing it. ClearAccounts
 * is where they are freed, and it raises m_recordsEpoch to mark that.
 */
#include "manager/core/cache/AccountStore.h"

#include "manager/core/cache/CacheDataFile.h"
#include "manager/core/cache/RecordLine.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMsgs.h"

namespace {

constexpr int kMaxLineChars = 1023;

struct CommUnit {
  char unit;
  const char* text;
};
constexpr CommUnit kCommUnits[] = {{'C', "/shr"}, {'D', "/ord"}, {'E', "/exe"},
                                   {'G', "g/a"},  {'N', "%not"}, {'Y', "/day"}};

}  // namespace

// lastAcct ends as the last non-null item in reply order, and stays as it was if there is none.
void CAccountStore::AddAccounts(CString& lastAcct, const CAcctRplyMsg& reply) {
  for (const auto& item : reply.Accts) {
    if (!item) continue;
    // An account sent again is updated in place: holders and windows keep pointing at it.
    std::unique_ptr<CAcctItem>& record = m_accounts[item->Acct];
    if (record) {
      *record = *item;
    } else {
      record = std::make_unique<CAcctItem>(*item);
    }
    lastAcct = item->Acct;
  }
}

// Fills the message with copies, so it shares no records with the store.
void CAccountStore::GetAccountList(CAcctRplyMsg& msg) const {
  msg.Accts.clear();
  for (const auto& [acct, record] : m_accounts) {
    msg.Accts.push_back(std::make_unique<CAcctItem>(*record));
  }
}

// Merges into the known groups: accounts missing from the reply keep theirs.
void CAccountStore::SetAccountGroups(const CAcctRplyMsg& reply) {
  for (const auto& item : reply.AcctGroups) {
    if (item) m_groups[item->Acct] = item->BoGroupId;
  }
}

const CString* CAccountStore::FindAccountGroup(const CString& acct) const {
  auto it = m_groups.find(acct);
  return it == m_groups.end() ? nullptr : &it->second;
}

void CAccountStore::ClearAccounts() {
  m_accounts.clear();
  m_retired.clear();
  ++m_recordsEpoch;
}

const CAcctItem* CAccountStore::FindAccount(const CString& acct) const {
  auto it = m_accounts.find(acct);
  return it == m_accounts.end() ? nullptr : it->second.get();
}

// FindAccount no longer finds the account, but pointers to its record stay readable until
// ClearAccounts. If the account is sent again, it gets a new record.
void CAccountStore::RetireAccount(const CString& acct) {
  auto it = m_accounts.find(acct);
  if (it == m_accounts.end()) return;
  if (it->second) m_retired.push_back(std::move(it->second));
  m_accounts.erase(it);
}

// Creates the record on first use. Doing so does not set m_localChanged, so it does not by itself
// make SaveLocalAccts write.
CLocalAcctInfo& CAccountStore::GetLocalAcctInfo(const CString& acct) {
  std::unique_ptr<CLocalAcctInfo>& record = m_local[acct];
  if (!record) {
    record = std::make_unique<CLocalAcctInfo>();
    record->Acct = acct;
  }
  return *record;
}

void CAccountStore::LoadLocalAccts() {
  ClearLocalAccts();
  m_localChanged = false;
  const CacheDataFileLines file = ReadCacheDataFile(kLocalAcctFile);
  const CString today = DateOfLine(TodayDateLine());
  for (const CString& whole : file.lines) {
    const CString line = whole.LeftWhole(kMaxLineChars);
    if (line.IsEmpty()) continue;
    if (line[0] == '~') {
      // Peaks of another day are no longer the day's: the records after that date stay unread.
      if (DateOfLine(line) != today) break;
      continue;
    }
    auto record = std::make_unique<CLocalAcctInfo>();
    record->Decode(line);
    const CString acct = record->Acct;
    // If an account appears twice, the later line wins and the earlier record is freed.
    m_local[acct] = std::move(record);
  }
}

bool CAccountStore::SaveLocalAccts() {
  if (!m_localChanged) return true;
  // The date line goes first because LoadLocalAccts stops at a date other than today's before
  // reading the records after it.
  std::vector<CString> lines{TodayDateLine()};
  for (const auto& [acct, record] : m_local) lines.push_back(record->Encode());
  // A failed write leaves m_localChanged set, so the next call tries again.
  if (!WriteCacheDataFile(kLocalAcctFile, lines, nullptr)) return false;
  m_localChanged = false;
  return true;
}

CString CAccountStore::GetCommUnitText(char unit) {
  for (const CommUnit& u : kCommUnits) {
    if (u.unit == unit) return u.text;
  }
  return "/?";
}

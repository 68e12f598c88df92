/*
 * Keeps margin tiers in two maps keyed by account, one per side, and answers lookups by walking an
 * account's list from the front. Tiers are moved in, either a whole message at a time or singly,
 * and each mutator raises the revision so that figures computed from older tiers can be recognized
 * as stale.
 */
#include "manager/core/cache/MarginTierStore.h"

#include "manager/core/cache/OrderSides.h"
#include "msglib/admin/AcctMaintRqstMsg.h"

namespace {
constexpr double kMarginTierStorePriceTolerance = 1e-10;
}  // namespace

void CMarginTierStore::SetMarginTiers(CAcctMaintRqstMsg& msg) {
  ++m_revision;
  if (msg.Action == 'A' || msg.Action == 'C') {
    CTierList& buys = m_buys[msg.Acct];
    CTierList& sells = m_sells[msg.Acct];
    buys.clear();
    sells.clear();
    for (auto& tier : msg.MarginTiers) {
      if (!tier) continue;
      (tier->Side == 'B' ? buys : sells).push_back(std::move(tier));
    }
    msg.MarginTiers.clear();
  } else if (msg.Action == 'D') {
    m_buys.erase(msg.Acct);
    m_sells.erase(msg.Acct);
  }
}

const CMarginTierStore::CTierList* CMarginTierStore::FindList(const CString& acct,
                                                              bool buys) const {
  const auto& table = buys ? m_buys : m_sells;
  auto it = table.find(acct);
  return it == table.end() ? nullptr : &it->second;
}

const CMarginTierItem* CMarginTierStore::FindMarginTier(char instrument, const CString& acct,
                                                        double price, char side) const {
  const CTierList* list = FindList(acct, IsBuyOrder(side));
  if (list == nullptr) return nullptr;
  // The first match wins, so list order matters: for a price of 12, floors 10 then 5 give the 10
  // tier, while floors 5 then 10 give the 5 tier.
  for (const auto& tier : *list) {
    if (tier->Instrument == instrument &&
        tier->FloorPrice <= price + kMarginTierStorePriceTolerance) {
      return tier.get();
    }
  }
  return nullptr;
}

void CMarginTierStore::ClearMarginTiers() {
  ++m_revision;
  m_buys.clear();
  m_sells.clear();
}

void CMarginTierStore::AddTier(std::unique_ptr<CMarginTierItem> tier) {
  ++m_revision;
  if (!tier) return;
  const CString acct = tier->Acct;
  (tier->Side == 'B' ? m_buys : m_sells)[acct].push_back(std::move(tier));
}

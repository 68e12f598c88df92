// The trade store of the cache: trade lists and updates, the currency of each traded symbol,
// the trades of multi-leg spreads by spread and symbol, and the commission texts.

#include <algorithm>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/CacheHost.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

// Commission schedule texts: "min %s", "max %s", "plus %s" in the user's language.
constexpr UINT kCommMinimum = 6657;
constexpr UINT kCommMaximum = 6658;
constexpr UINT kCommAddition = 6659;

}  // namespace

// A letter that ClassIndex does not place in kTradeClasses gives null, so a caller tests the
// result before using it. Otherwise the pointer leads into m_trades itself, and changes made
// through it change the store.
CBaseCache::CTradeMap* CBaseCache::GetTradeMap(char instrument) {
  int i = ClassIndex<kTradeClasses>(instrument);
  return i < 0 ? nullptr : &m_trades[i];
}

CBaseCache::ListState* CBaseCache::GetTradeListState(char instrument) {
  int i = ClassIndex<kTradeClasses>(instrument);
  return i < 0 ? nullptr : &m_tradeLists[i];
}

// Deleting a trade from its map only transfers ownership to this list. The record stays alive
// until ClearTradeList runs, so a pointer to a deleted trade can still be read up to then.
void CBaseCache::MoveToDeletedTrades(std::unique_ptr<CTradeUpdateItem> trade) {
  if (trade) m_deletedTrades.push_back(std::move(trade));
}

// Expects a trade already owned by one of the m_trades maps, because the row keeps the bare
// pointer and does not own the record. Whoever removes the trade from the store must also take it
// out of the row.
void CBaseCache::UpkeepSpreadRow(CTradeUpdateItem* trade) {
  if (trade->SpreadId.IsEmpty()) return;
  // Rows are keyed by spread and then by symbol, so a spread with trades in two symbols gets two
  // rows. The index operators create a missing entry as a null pointer, and the reference lets the
  // block below fill it in place.
  std::unique_ptr<CSpreadTradeRow>& row = m_spreadRows[trade->SpreadId][trade->Sym];
  if (!row) {
    row = std::make_unique<CSpreadTradeRow>();
    row->SpreadId = trade->SpreadId;
    row->Currency = GetSymbolCurrency(trade->Sym);
    row->Position->Sym = trade->Sym;
    row->Position->Acct = trade->Acct;
    row->Position->Instrument = trade->Instrument;
    row->Position->Flags = CSpreadTradeRow::kSpreadRowPosition;
    // The account fields come from the trade that opens the row and are not refreshed by later
    // ones. If the account is unknown at that moment they keep their defaults.
    if (const CAcctItem* acct = FindAccount(trade->Acct)) {
      row->AcctGroup = acct->GroupId;
      row->BoGroup = acct->BoGroupId;
      row->AcctDescription = acct->Description;
    }
    m_changedSpreadIds.insert(trade->SpreadId);
  }
  // A trade is listed once however often it is listed or updated again.
  if (std::find(row->Trades.begin(), row->Trades.end(), trade) == row->Trades.end()) {
    row->Trades.push_back(trade);
  }
}

int CBaseCache::AddTradeList(CTradeListRplyMsg* reply) {
  CTradeMap* trades = reply ? GetTradeMap(reply->Instrument) : nullptr;
  if (trades == nullptr) return 0;
  for (const auto& item : reply->Items()) {
    // A listed trade replaces the stored one in place: windows and spread rows keep pointing at
    // the same record, and it is never counted twice.
    std::unique_ptr<CTradeUpdateItem>& slot = (*trades)[item->RecordId];
    // The record leaves the index while it still has its old values and is added again after the
    // copy, so it is not left filed under an account or symbol it no longer has. HolderData is
    // carried across because the assignment would overwrite it with the listed item's value.
    if (slot) {
      m_tradeIndex.Remove(reply->Instrument, slot.get());
      void* holder = slot->HolderData;
      *slot = *item;
      slot->HolderData = holder;
    } else {
      slot = std::make_unique<CTradeUpdateItem>(*item);
    }
    m_tradeIndex.Add(reply->Instrument, slot.get());
    // The currency is kept per symbol, not per trade, so the last trade handled for a symbol
    // decides it.
    m_symbolCurrencies[slot->Sym] = slot->Currency;
    UpkeepSpreadRow(slot.get());
  }
  return reply->LastRecordId();
}

// Action 'D' removes a stored trade, another action changes it, and an unknown record id creates
// one. The result is the affected trade, or null when there is no message, no such instrument
// class or nothing to delete.
CTradeUpdateItem* CBaseCache::UpdateTrade(CTradeUpdateMsg* msg) {
  CTradeMap* trades = msg ? GetTradeMap(msg->Instrument) : nullptr;
  if (trades == nullptr) return nullptr;
  auto it = trades->find(msg->RecordId);
  CTradeUpdateItem* trade = nullptr;
  if (it != trades->end() && msg->Action == 'D') {
    trade = it->second.get();
    if (!trade->SpreadId.IsEmpty()) {
      auto spread = m_spreadRows.find(trade->SpreadId);
      if (spread != m_spreadRows.end()) {
        auto row = spread->second.find(trade->Sym);
        if (row != spread->second.end()) {
          // Only the trade's pointer leaves the row. The row itself stays, even with no trades
          // left, and the spread is marked as changed.
          auto& list = row->second->Trades;
          auto at = std::find(list.begin(), list.end(), trade);
          if (at != list.end()) {
            list.erase(at);
            m_changedSpreadIds.insert(trade->SpreadId);
          }
        }
      }
    }
    m_tradeIndex.Remove(msg->Instrument, trade);
    // Ownership must move before the map entry is erased, or the record would be destroyed with
    // it. The currency line at the end and the caller both still read this trade.
    MoveToDeletedTrades(std::move(it->second));
    trades->erase(it);
  } else if (it != trades->end()) {
    trade = it->second.get();
    // The update may move the trade to another account or symbol.
    m_tradeIndex.Remove(msg->Instrument, trade);
    if (m_host) m_host->TradeUpdateMsgToItem(*trade, *msg);
    m_tradeIndex.Add(msg->Instrument, trade);
  } else if (msg->Action == 'D') {
    return nullptr;
  } else {
    auto created = std::make_unique<CTradeUpdateItem>();
    trade = created.get();
    if (m_host) m_host->TradeUpdateMsgToItem(*trade, *msg);
    // Set after the conversion, so the record always agrees with the map key and the class it is
    // stored under, even when there is no host to fill in the other fields.
    trade->RecordId = msg->RecordId;
    trade->Instrument = msg->Instrument;
    (*trades)[msg->RecordId] = std::move(created);
    m_tradeIndex.Add(msg->Instrument, trade);
    UpkeepSpreadRow(trade);
  }
  m_symbolCurrencies[trade->Sym] = trade->Currency;
  return trade;
}

// Searches the class maps in array order and returns the first trade with this id, since the
// caller gives no instrument class.
CTradeUpdateItem* CBaseCache::FindTradeByNumber(int recordId) const {
  for (const CTradeMap& trades : m_trades) {
    auto it = trades.find(recordId);
    if (it != trades.end()) return it->second.get();
  }
  return nullptr;
}

CString CBaseCache::GetCommUnitText(char unit) { return CAccountStore::GetCommUnitText(unit); }

// The first source that has something to say wins: the trade's own commission name, its own rate,
// the name on its order, and last the account's schedule. A null trade or an unknown account gives
// an empty text.
CString CBaseCache::FormatTradeCommission(const CTradeUpdateItem* trade) const {
  if (trade == nullptr) return CString();
  if (!trade->CommName.IsEmpty()) return trade->CommName;
  // Without a host the fallback prints all maxDecimals places and ignores minDecimals, so a rate
  // of 0.005 with limits 0 and 6 reads "0.005000".
  auto number = [this](double value, int minDecimals, int maxDecimals) {
    if (m_host) return m_host->FormatNumberGrouped(value, minDecimals, maxDecimals, false);
    CString text;
    text.Format("%.*f", maxDecimals, value);
    return text;
  };
  if (trade->CommType != 0 && trade->CommRate > 0) {
    // A per-trade rate reads as money; the others as plain rates of up to six decimals.
    const CString rate =
        trade->CommType == 'G' ? number(trade->CommRate, 2, 2) : number(trade->CommRate, 0, 6);
    CString text;
    text.Format("%s %s", rate, GetCommUnitText(trade->CommType));
    return text;
  }
  if (const COrderUpdateItem* order = FindOrderByNumber(trade->OrderRecordId)) {
    if (!order->CommName.IsEmpty()) return order->CommName;
  }
  const CAcctItem* acct = FindAccount(trade->Acct);
  if (acct == nullptr) return CString();
  // Instrument 'O' takes every part of the schedule from the account's options fields; all other
  // instruments share the general ones.
  const bool options = trade->Instrument == 'O';
  const CString& name = options ? acct->OptionsCommName : acct->CommName;
  if (!name.IsEmpty()) return name;
  const double rate = options ? acct->OptionsRate : acct->Rate;
  const char unit = options ? acct->OptionsUnit : acct->Unit;
  const double minimum = options ? acct->OptionsMin : acct->Min;
  const double maximum = options ? acct->OptionsMax : acct->Max;
  const double addition = options ? acct->OptionsAddition : acct->Addition;
  CString text;
  if (unit != 0 && rate > 0) text.Format("%s %s ", number(rate, 0, 6), GetCommUnitText(unit));
  if (minimum > 0) text += FormatResText(kCommMinimum, number(minimum, 0, 6));
  if (maximum > 0) text += FormatResText(kCommMaximum, number(maximum, 0, 6));
  // Unlike the minimum and maximum, which count only above zero, a negative addition is shown too.
  if (addition != 0) text += FormatResText(kCommAddition, number(addition, 0, 6));
  return text;
}

void CBaseCache::ClearTrades(char instrument) {
  CTradeMap* trades = GetTradeMap(instrument);
  if (trades == nullptr) return;
  // The index and the spread rows must drop their pointers before the map is cleared at the end,
  // because clearing destroys the trades and the row filter below still reads each trade's
  // Instrument.
  m_tradeIndex.ClearClass(instrument);
  // The spread rows let go of the trades that go; rows of that class go with them.
  for (auto spread = m_spreadRows.begin(); spread != m_spreadRows.end();) {
    std::erase_if(spread->second, [instrument](const auto& row) {
      std::erase_if(row.second->Trades, [instrument](const CTradeUpdateItem* trade) {
        return trade->Instrument == instrument;
      });
      return row.second->Position->Instrument == instrument;
    });
    // A spread left without rows is removed as well. The loop goes on from the iterator erase
    // returns, as the erased one is no longer valid.
    spread = spread->second.empty() ? m_spreadRows.erase(spread) : std::next(spread);
  }
  trades->clear();
}

void CBaseCache::ClearTradeList() { m_deletedTrades.clear(); }

void CBaseCache::ClearSpreadTradeRows() {
  m_spreadRows.clear();
  m_changedSpreadIds.clear();
}

void CBaseCache::RequestTradeList(int firstRecordId, char instrument) {
  CTradeListRqstMsg request;
  request.Instrument = instrument;
  request.Station = m_host ? m_host->GetUserId() : CString();
  request.Date = GetCurrentDateText();
  request.RqstType = '>';
  request.RecordId = firstRecordId;
  request.RecordCnt = kListPageSize;
  // ClearTrades is passed as a member pointer and not called here, so RequestListPage decides
  // whether the class is emptied.
  RequestListPage(request, firstRecordId, GetTradeListState(instrument), &CBaseCache::ClearTrades);
}

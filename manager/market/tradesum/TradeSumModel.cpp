/*
 * Turns cached positions into summary rows per account, symbol, side and instrument, and keeps
 * them current as position, trade and symbol name messages arrive. Build makes the first rows,
 * attaches cached trades to them and sums the totals; after that, position updates create, refresh
 * or remove rows, while trade updates only attach executions and commission. The row map owns the
 * rows, and the waiting-name lists and the trade index hold raw pointers into it, so a row has to
 * leave both before it is erased. Trades that arrive ahead of their row wait in a pending list,
 * which each position update tries again.
 */
#include "manager/market/tradesum/TradeSumModel.h"

#include <algorithm>
#include <utility>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateFields.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "utility/OrderText.h"

namespace {

// The three sides a position sums, in the order rows are made.
struct STradeSumSide {
  // Pointers to members let one loop serve all three sides. The same pointers are applied to
  // position items and to position messages, as both derive from CPositionFields.
  const char* Code;
  int CPositionFields::*Shares;
  double CPositionFields::*Dollars;
};

// The order is relied on elsewhere: the index also picks from SideLabels, equals kBuy, kSell and
// kShort in the totals, and FillSide takes 0 to be the buy side.
constexpr std::array<STradeSumSide, 3> kTradeSumSides{{
    {"B", &CPositionFields::SharesBot, &CPositionFields::DollarsBot},
    {"S", &CPositionFields::SharesSldLong, &CPositionFields::DollarsSldLong},
    {"SS", &CPositionFields::SharesSldShort, &CPositionFields::DollarsSldShort},
}};

// Leaves out account and side, so all rows of one symbol and instrument share a single name
// request.
CString TradeSumWaitingKey(const CString& sym, char instrument) {
  CString key = sym;
  key += '_';
  key += instrument;
  return key;
}

}  // namespace

CTradeSumModel::CTradeSumModel(CBaseCache& cache, SHooks hooks, SSessionTexts texts,
                               double secFeeRate)
    : m_cache(cache),
      m_hooks(std::move(hooks)),
      m_texts(std::move(texts)),
      m_secFeeRate(secFeeRate) {
  // These are starting capacities that spare rehashing while the maps fill, not limits.
  m_rows.reserve(20011);
  m_waiting.reserve(10007);
  m_tradeIndex.reserve(100007);
}

CTradeSumModel::~CTradeSumModel() = default;

// Has to yield the same codes as kTradeSumSides, because trades find their rows by this text. An
// unknown letter gives an empty code, which no row is made with.
CString CTradeSumModel::SideCode(char side) {
  switch (side) {
    case 'B':
    case 'C':
    case 'M':
      return "B";
    case 'P':
    case 'S':
      return "S";
    case 'E':
    case 'T':
      return "SS";
    default:
      return CString();
  }
}

// For example, account A1, symbol XYZ, side SS and instrument E give "A1_XYZ_SS_E".
CString CTradeSumModel::RowKey(const CString& acct, const CString& sym, const CString& sideCode,
                               char instrument) {
  CString key = acct;
  key += '_';
  key += sym;
  key += '_';
  key += sideCode;
  key += '_';
  key += instrument;
  return key;
}

CTsSummaryRow* CTradeSumModel::FindRow(const CString& key) const {
  auto it = m_rows.find(key);
  return it == m_rows.end() ? nullptr : it->second.get();
}

// Stores the answer in the row as well as returning it, so a caller that needs the former state
// must read Listed first.
bool CTradeSumModel::Passes(CTsSummaryRow& row) const {
  row.Listed = !m_hooks.Passes || m_hooks.Passes(row);
  return row.Listed;
}

// A multiplier of 100 and a rate of 1.25 give 125. A missing quote or account, or a figure that is
// not positive, counts as 1, which keeps the result above zero for the division in FillSide.
double CTradeSumModel::PriceDivisor(const CPositionItemEx& p) const {
  CPositionStore& store = m_cache.Positions();
  const CQuoteInfo* quote = store.FindQuote(p.Sym, p.Instrument);
  double multiplier = quote != nullptr ? quote->PositionMultiplier() : 1.0;
  if (multiplier <= 0) multiplier = 1.0;
  double rate = 1.0;
  if (const CAcctItem* acct = m_cache.FindAccount(p.Acct); acct != nullptr) {
    bool complete = true;
    rate = store.GetCurrencyRate(p, *acct, quote, nullptr, &complete);
    if (rate <= 0) rate = 1.0;
  }
  return multiplier * rate;
}

void CTradeSumModel::FillSide(CTsSummaryRow& row, int side, int shares, double dollars,
                              double divisor) const {
  row.Qty = shares;
  row.Value = dollars;
  // With 5 shares, 1000 dollars and a divisor of 100 the price is 1000 / 5 / 100 = 2. Without
  // shares it is 0, which avoids dividing by zero.
  row.AvgPrice = shares > 0 ? dollars / shares / divisor : 0;
  // Buys carry no fee; both kinds of sale are charged as 'S'. The fee is worked out from AvgPrice,
  // so that has to be set first.
  row.SecFee = side == 0 ? 0 : ComputeSecFee('S', shares, row.AvgPrice, m_secFeeRate);
}

CTsSummaryRow& CTradeSumModel::AddRow(const CString& key, std::unique_ptr<CTsSummaryRow> row) {
  row->Key = key;
  // The reference outlives the move below, since only ownership passes to the map and the row
  // itself stays at its address.
  CTsSummaryRow& kept = *row;
  m_rows[key] = std::move(row);
  if (Passes(kept) && m_hooks.Listed) m_hooks.Listed(kept);
  if (const CQuoteInfo* quote = m_cache.Positions().FindQuote(kept.Symbol, kept.Instrument)) {
    kept.SymbolName = quote->Description();
  } else {
    AwaitName(kept);
  }
  return kept;
}

void CTradeSumModel::AwaitName(CTsSummaryRow& row) {
  std::vector<CTsSummaryRow*>& waiting = m_waiting[TradeSumWaitingKey(row.Symbol, row.Instrument)];
  // Only the first row waiting for a symbol sends the request; later ones just join the list.
  if (waiting.empty() && m_hooks.RequestName) m_hooks.RequestName(row.Symbol, row.Instrument);
  waiting.push_back(&row);
}

void CTradeSumModel::Build() {
  for (const auto& [name, holder] : m_cache.Positions().GetAccountHolders()) {
    for (const CPositionItemEx* p : holder->Positions) {
      const CAcctItem* acct = m_cache.FindAccount(p->Acct);
      // Positions of unknown accounts get no row here, whereas OnPositionUpdate makes one and
      // leaves its account texts unset.
      if (acct == nullptr) continue;
      const double divisor = PriceDivisor(*p);
      for (int side = 0; side < 3; ++side) {
        const STradeSumSide& s = kTradeSumSides[side];
        if (p->*s.Shares <= 0) continue;
        const CString key = RowKey(p->Acct, p->Sym, s.Code, p->Instrument);
        // A row that already exists is left as it is, so running Build again only adds missing
        // ones.
        if (m_rows.count(key) != 0) continue;
        auto row = std::make_unique<CTsSummaryRow>();
        row->Position = p;
        row->Acct = p->Acct;
        row->Symbol = p->Sym;
        row->Instrument = p->Instrument;
        row->SideCode = s.Code;
        row->SideText = m_texts.SideLabels[side];
        FillSide(*row, side, p->*s.Shares, p->*s.Dollars, divisor);
        row->AcctDescription = acct->Description;
        row->BoAcct = acct->BoAcct;
        row->Currency = m_cache.GetSymbolCurrency(p->Sym);
        row->TradeDate = m_texts.TradeDate;
        row->SettleDate = m_texts.SettleDate;
        AddRow(key, std::move(row)).CalcNetAmount();
      }
    }
  }
  // Needs the rows in place, because a trade that finds no row here is skipped and not put in the
  // pending list.
  AttachCachedTrades();
  RecalcTotals();
}

bool CTradeSumModel::Attach(CTsSummaryRow& row, int recordId, int orderRecordId) {
  // A trade seen again, corrected or replayed, stays one execution of the row.
  if (!m_tradeIndex.emplace(recordId, &row).second) return false;
  row.TradeIds.push_back(recordId);
  row.OrderCommissions.emplace(orderRecordId, 0.0);
  return true;
}

void CTradeSumModel::AttachCachedTrades() {
  const CBaseCache::ListState* equities = m_cache.GetTradeListState('E');
  if (equities == nullptr || !equities->ListLoaded) return;
  for (char instrument : CBaseCache::kTradeClasses) {
    const CBaseCache::CTradeMap* trades = m_cache.GetTradeMap(instrument);
    if (trades == nullptr) continue;
    for (const auto& [id, trade] : *trades) {
      CTsSummaryRow* row =
          FindRow(RowKey(trade->Acct, trade->Sym, SideCode(trade->Side), trade->Instrument));
      // Charged as attached: a day's trades are looked up once.
      if (row != nullptr && Attach(*row, trade->RecordId, trade->OrderRecordId))
        row->AddTradeCommission(m_cache, *trade);
    }
  }
}

void CTradeSumModel::OnTradeUpdate(const CTradeUpdateFields& trade, char instrument) {
  CTsSummaryRow* row = FindRow(RowKey(trade.Acct, trade.Sym, SideCode(trade.Side), instrument));
  if (row == nullptr) {
    // An update repeated for the same trade is queued once.
    if (std::find(m_pending.begin(), m_pending.end(), trade.RecordId) == m_pending.end())
      m_pending.push_back(trade.RecordId);
    return;
  }
  const CTradeUpdateItem* cached = m_cache.FindTradeByNumber(trade.RecordId);
  // Attach runs first in the condition, so the trade is indexed even when the cache does not hold
  // it; the whole row is then recalculated instead.
  if (Attach(*row, trade.RecordId, trade.OrderRecordId) && cached != nullptr) {
    row->AddTradeCommission(m_cache, *cached);
  } else {
    // A correction may change what the order came to: charge the row again.
    row->RecalcCommission(m_cache);
  }
}

void CTradeSumModel::ResolvePendingTrades() {
  std::vector<int> kept;
  for (int id : m_pending) {
    const CTradeUpdateItem* trade = m_cache.FindTradeByNumber(id);
    // A trade the cache no longer holds is dropped; one that merely lacks a row stays for the next
    // position update.
    if (trade == nullptr) continue;
    CTsSummaryRow* row =
        FindRow(RowKey(trade->Acct, trade->Sym, SideCode(trade->Side), trade->Instrument));
    if (row == nullptr) {
      kept.push_back(id);
      continue;
    }
    if (Attach(*row, trade->RecordId, trade->OrderRecordId))
      row->AddTradeCommission(m_cache, *trade);
  }
  m_pending = std::move(kept);
}

void CTradeSumModel::RemoveRow(const CString& key) {
  auto it = m_rows.find(key);
  if (it == m_rows.end()) return;
  CTsSummaryRow* row = it->second.get();
  // Nothing may keep pointing at the row: a name reply would write into it, and its trades
  // must attach again to a row made for the same key later.
  auto waiting = m_waiting.find(TradeSumWaitingKey(row->Symbol, row->Instrument));
  if (waiting != m_waiting.end()) {
    std::erase(waiting->second, row);
    if (waiting->second.empty()) m_waiting.erase(waiting);
  }
  for (int id : row->TradeIds) {
    m_tradeIndex.erase(id);
    // Queued again so that ResolvePendingTrades can attach the trade once its row returns.
    m_pending.push_back(id);
  }
  // The hook receives the row itself and so must run before the erase destroys it.
  if (row->Listed && m_hooks.Unlisted) m_hooks.Unlisted(*row);
  m_rows.erase(it);
}

void CTradeSumModel::OnPositionUpdate(const CPositionMsg& msg, const CPositionItemEx& item) {
  const double divisor = PriceDivisor(item);
  for (int side = 0; side < 3; ++side) {
    const STradeSumSide& s = kTradeSumSides[side];
    const CString key = RowKey(msg.Acct, msg.Sym, s.Code, msg.Instrument);
    const int shares = msg.*s.Shares;
    if (CTsSummaryRow* row = FindRow(key)) {
      FillSide(*row, side, shares, msg.*s.Dollars, divisor);
      // FillSide needed the message's dollars for the average price; the value shown comes from
      // the cached item, the same source RecalcTotals reads.
      row->Value = item.*s.Dollars;
      const bool wasListed = row->Listed;
      // Passes overwrites Listed, hence the saved copy: the hooks fire only when the row enters or
      // leaves the list.
      if (Passes(*row) != wasListed) {
        if (row->Listed && m_hooks.Listed) m_hooks.Listed(*row);
        if (!row->Listed && m_hooks.Unlisted) m_hooks.Unlisted(*row);
      }
      const bool seen = row->Listed && (!m_hooks.IsVisible || m_hooks.IsVisible(*row));
      // A row that has run out but is filtered out or out of view stays with zero shares, and a
      // later update may remove it.
      if (seen && row->Qty < 1) {
        RemoveRow(key);
      } else {
        row->CalcNetAmount();
      }
      continue;
    }
    if (shares < 1) continue;
    auto row = std::make_unique<CTsSummaryRow>();
    row->Position = &item;
    row->Acct = msg.Acct;
    row->Symbol = msg.Sym;
    row->Instrument = msg.Instrument;
    row->SideCode = s.Code;
    row->SideText = m_texts.SideLabels[side];
    FillSide(*row, side, shares, msg.*s.Dollars, divisor);
    row->Value = item.*s.Dollars;
    row->TradeDate = m_texts.TradeDate;
    row->SettleDate = m_texts.SettleDate;
    row->Currency = m_cache.GetSymbolCurrency(msg.Sym);
    if (const CAcctItem* acct = m_cache.FindAccount(msg.Acct)) {
      row->BoAcct = acct->BoAcct;
      row->AcctDescription = acct->Description;
    }
    AddRow(key, std::move(row)).CalcNetAmount();
  }
  // Comes after the loop so that trades waiting for a row made just now are attached, and before
  // the totals so that their tickets count.
  ResolvePendingTrades();
  RecalcTotals();
}

void CTradeSumModel::OnSymbolName(const CString& sym, char instrument, const CString& name) {
  auto it = m_waiting.find(TradeSumWaitingKey(sym, instrument));
  if (it == m_waiting.end()) return;
  for (CTsSummaryRow* row : it->second) row->SymbolName = name;
  // The request is settled; a later row without a cached quote starts a new list and asks again.
  m_waiting.erase(it);
}

void CTradeSumModel::OnAccountsReset() {
  // The rows keep their other figures, but the pointers must not outlive the positions.
  // RecalcTotals reads null as a value of 0.
  for (auto& [key, row] : m_rows) row->Position = nullptr;
}

void CTradeSumModel::RecalcTotals() {
  m_totals = STradeSumTotals{};
  for (auto& [key, row] : m_rows) {
    // Runs the filter afresh for each row; one that fails adds nothing and keeps its previous
    // Value.
    if (!Passes(*row)) continue;
    int side = STradeSumTotals::kShort;
    if (row->SideCode == "B") side = STradeSumTotals::kBuy;
    if (row->SideCode == "S") side = STradeSumTotals::kSell;
    const STradeSumSide& s = kTradeSumSides[side];
    row->Value = row->Position != nullptr ? row->Position->*s.Dollars : 0;
    m_totals.Amount[side] += row->Value;
    m_totals.Shares[side] += row->Qty;
    m_totals.Tickets[side] += row->Tickets();
    // Shares and tickets are also summed over all sides; Amount has no slot for kTotal.
    m_totals.Shares[STradeSumTotals::kTotal] += row->Qty;
    m_totals.Tickets[STradeSumTotals::kTotal] += row->Tickets();
  }
}

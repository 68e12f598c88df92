// The stock watch's data path: quote replies bind rows to the cache's records, pushed quotes
// mark the texts of the values they carry stale (formatted when a cell reads them) and queue
// their rows, alerts and news mark rows, and the timers repaint, count highlights down and
// re-sort.

#include <algorithm>
#include <cmath>

#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadInfo.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

// The class a line names before the server tells the symbol's listing exchange.
constexpr UINT kOtherClassText = 3535;

// Zero gives '?', and so does a NaN, because both comparisons fail for it.
char SignTick(double value) { return value > 0 ? 'U' : value < 0 ? 'D' : '?'; }

}  // namespace

// Without a station nothing is filtered and every market counts as permitted, so callers that go
// on to use the station must test m_station themselves.
bool CStockWatchView::MarketPermitted(int marketCode) const {
  return !m_station || StationSession().HasMarketPermission(marketCode);
}

CString CStockWatchView::Price(double value) const { return SwPrice(m_ctx, value); }

CString CStockWatchView::Change(double value) const { return Price(value); }

CString CStockWatchView::Size(int size) const { return SwSize(m_ctx, size); }

// The symbol set is looked up by symbolKey, so the answer can change when a quote reply rewrites
// the row's key.
bool CStockWatchView::RowQualifiesForHilite(const CSwRow& row) const {
  return m_settings.hiliteAll || m_settings.hiliteSymbols.count(row.symbolKey) != 0;
}

// The flag stores the outcome of the settings and the symbol set, so a quote tests one bit. It has
// to be set again whenever the settings or the row's key change. With finiteHilite off it is
// clear, and ApplyTradeParts then starts no countdown.
void CStockWatchView::SetHiliteEligible(CSwRow& row) const {
  row.Set(CSwRow::kHiliteSymbol, m_settings.hiliteType != SSwSettings::kHiliteNone &&
                                     m_settings.finiteHilite && RowQualifiesForHilite(row));
}

// --- Replies and updates ----------------------------------------------------------------------

void CStockWatchView::ApplyQuoteReply(const CQuoteRplyMsg& reply) {
  if (!m_station) return;
  // Rows are found through m_rowsByRoot below, so the maps must match the list before the first
  // look-up.
  if (m_symbolMapsStale) RebuildSymbolMaps();
  const CString otherClass = LoadResText(kOtherClassText);
  for (const auto& itemPtr : reply.GetQuoteItems()) {
    const CQuoteItem& item = *itemPtr;
    // An item without a market letter counts as class '*', so it binds only lines whose key
    // carries that class.
    const char itemClass = item.MarketLetter ? item.MarketLetter : '*';
    // The letter the item's orders carry as their listing exchange stands in for the marker.
    const char listing = QuoteTypeOf(item);
    // Replaces the "other class" text of a line with the item's listing letter. Without a letter
    // the class becomes empty, and for the key the length test below then skips the row. An empty
    // marker text turns the replacement off.
    const auto resolveMarker = [&](CString& shareClass) {
      if (!otherClass.IsEmpty() && shareClass == otherClass) {
        shareClass = listing ? CString(listing) : CString();
      }
    };
    const auto lines = m_rowsByRoot.find(item.Sym);
    if (lines == m_rowsByRoot.end()) continue;
    // This walks the map's own list, so UnmapBoundRow and MapBoundRow must not change m_rowsByRoot
    // while it runs.
    for (CSwRow* row : lines->second) {
      CString root;
      CString shareClass;
      StationSymbols().SplitShareClass(row->symbolKey, root, shareClass);
      resolveMarker(shareClass);
      // One root can have lines of several classes. An item ABC with letter Q binds the line whose
      // key splits into ABC and Q, and passes over a line of ABC with class N.
      if (root != item.Sym || shareClass.GetLength() != 1 || shareClass[0] != itemClass) continue;
      // The row leaves the maps while its old key and record are still in place. Both are replaced
      // below, and MapBoundRow enters it again once they are final.
      UnmapBoundRow(*row);
      bool first = false;
      bool second = false;
      const int code = item.MarketCode;
      // One call answers two permissions: the first goes into the row's ordinary flags, the second
      // into a bit of rowFlags2. Both are written on each reply, so a withdrawn permission is
      // cleared as well.
      StationConfig().GetMarketPermission(&code, first, second);
      row->Set(CSwRow::kQuotesPermitted, first);
      row->rowFlags2 = static_cast<BYTE>(second ? (row->rowFlags2 | CSwRow::kQuotesPermitted2)
                                                : (row->rowFlags2 & ~CSwRow::kQuotesPermitted2));
      row->symbolKey = StationSymbols().JoinShareClass(root, itemClass);
      // The symbol shown is resolved apart from the key, since it may be written without a class.
      // In that case 0 is joined and no letter is taken from the item.
      CString displayRoot;
      CString displayClass;
      StationSymbols().SplitShareClass(row->symbol, displayRoot, displayClass);
      resolveMarker(displayClass);
      row->symbol = StationSymbols().JoinShareClass(displayRoot,
                                                    displayClass.IsEmpty() ? 0 : displayClass[0]);
      row->keyRoot = root;
      row->quoteInfo = StationCache().HoldQuote(StationCache().FindQuoteInfo(row->symbolKey));
      // Every other matching row has the same key: none of them can bind either.
      if (!row->quoteInfo) break;
      MapBoundRow(*row);
      SetHiliteEligible(*row);
      // Only set here: a headline's mark stays until the user opens the news, even when another
      // line of the symbol brings a reply without the bit.
      if (HasNewsOf(item)) row->Set(CSwRow::kNewsMark, true);
      // The tick directions are set here because FormatRowTexts only deals with texts, the size
      // and the range percentage.
      row->netChangeTick = SignTick(row->quoteInfo->NetChange);
      row->altChangeTick = SignTick(row->quoteInfo->OpenGap);
      FormatRowTexts(*row);
      // Alert messages reach only the rows bound when they arrive, so a newly bound row takes its
      // status from the cache.
      ApplyStatusItemToRow(*row);
      QueueChanged(*row);
    }
  }
  // One repaint serves the whole reply, after all items are bound.
  RepaintChangedRows();
}

// The message tells which values changed, while most of the values are read from the row's cache
// record, which must therefore be updated before this runs. Nothing is painted here: the rows stay
// queued until RepaintChangedRows.
void CStockWatchView::ApplyQuoteUpdate(const CQuoteMsg& quote) {
  if (!m_station || !MarketPermitted(quote.MarketCode)) return;
  // Sym ABC with letter N is looked up under the joined key of ABC and N; with no letter or '*' it
  // is looked up as plain ABC.
  auto found =
      m_rowsBySymbol.find(quote.MarketLetter && quote.MarketLetter != '*'
                              ? StationSymbols().JoinShareClass(quote.Sym, quote.MarketLetter)
                              : quote.Sym);
  if (found == m_rowsBySymbol.end()) return;
  const BYTE presence = quote.Presence[0];
  const bool prePost = StationSettings().General.PrePostTrades;
  SQuoteParts parts;
  // The alternative last price counts as a trade only while the pre- and post-market setting is
  // on.
  parts.trade =
      (presence & CQuoteMsg::kHasLast) || (prePost && (presence & CQuoteMsg::kHasAltLast));
  // A negative size means the message carries none; a size of 0 is a real value.
  parts.size = quote.LastSize >= 0;
  parts.high = (presence & CQuoteMsg::kHasHigh) != 0;
  parts.low = (presence & CQuoteMsg::kHasLow) != 0;
  parts.open = (presence & CQuoteMsg::kHasOpen) != 0;
  for (CSwRow* row : found->second) {
    // Spread lines share this map but take their values from UpdateSpreadRows. Rows without a
    // record must be skipped because the three helpers dereference quoteInfo unchecked.
    if (row->Is(CSwRow::kSpreadRow) || !row->quoteInfo) continue;
    QueueChanged(*row);
    ApplyTradeParts(*row, quote, parts);
    ApplyRangeParts(*row, quote, parts);
    ApplyChangeTexts(*row, parts);
  }
}

void CStockWatchView::ApplyTradeParts(CSwRow& row, const CQuoteMsg& quote,
                                      const SQuoteParts& parts) {
  const CQuoteInfo& record = *row.quoteInfo;
  const bool eligible = row.Is(CSwRow::kHiliteSymbol);
  const int duration = m_settings.hiliteDuration;
  // The texts are formatted when a cell reads them (SwFormatStaleTexts): a busy symbol's quotes
  // between two paints cost no formatting.
  if (parts.trade) {
    row.PullPrevLastPrice();
    row.PullPrevLastTick();
    row.PushLastTickColor(quote.LastTick);
    if (eligible) row.hiliteLast = duration;
    row.netChangeTick = SignTick(record.NetChange);
    row.staleTexts |= CSwRow::TextBit(CSwRow::kTxtLast) | CSwRow::TextBit(CSwRow::kTxtNetChange) |
                      CSwRow::TextBit(CSwRow::kTxtNetChangePct);
  }
  if (parts.size) {
    row.PullPrevLastSize();
    // The number is kept beside the text and updated at once, with a negative size held as 0.
    row.sizeValue = std::max(0, record.LastSize);
    row.staleTexts |= CSwRow::TextBit(CSwRow::kTxtLastSize);
    // A size without a price still moves the tick colour and the highlight. When a price came too,
    // the block above has done both, and a second push would enter the same tick twice.
    if (!parts.trade) {
      row.PushLastTickColor(quote.LastTick);
      if (eligible) row.hiliteLast = duration;
      row.staleTexts |= CSwRow::TextBit(CSwRow::kTxtLast);
    }
  }
  // '?' stands for no tick. A bid or a known tick alone is enough to restart the highlight, but
  // the colour comes from the record, not the message.
  if ((quote.Presence[0] & CQuoteMsg::kHasBid) || quote.BidTick != '?') {
    row.PushBidTickColor(record.BidTick);
    if (eligible) row.hiliteBid = duration;
  }
  if ((quote.Presence[0] & CQuoteMsg::kHasAsk) || quote.AskTick != '?') {
    row.PushAskTickColor(record.AskTick);
    if (eligible) row.hiliteAsk = duration;
  }
}

void CStockWatchView::ApplyRangeParts(CSwRow& row, const CQuoteMsg& quote,
                                      const SQuoteParts& parts) {
  const int duration = m_settings.hiliteDuration;
  // With finiteHilite off, highs and lows are highlighted on every row; with it on, only on rows
  // that qualify. The kHiliteSymbol flag cannot serve here, as it is clear in the first case.
  const bool countdown = m_settings.hiliteHiLow &&
                         m_settings.hiliteType != SSwSettings::kHiliteNone &&
                         (!m_settings.finiteHilite || RowQualifiesForHilite(row));
  std::uint32_t stale = 0;
  if (parts.high) {
    // A new high or low stays marked for at least 5 countdown steps: a duration of 2 gives 5, a
    // duration of 10 stays 10.
    if (countdown) row.hiliteHigh = std::max(5, duration);
    stale |= CSwRow::TextBit(CSwRow::kTxtHigh);
  }
  if (parts.low) {
    if (countdown) row.hiliteLow = std::max(5, duration);
    stale |= CSwRow::TextBit(CSwRow::kTxtLow);
  }
  if (parts.open) {
    stale |= CSwRow::TextBit(CSwRow::kTxtOpen) | CSwRow::TextBit(CSwRow::kTxtChange1) |
             CSwRow::TextBit(CSwRow::kTxtChangePct1);
  }
  // As with the size, a negative volume means that the message carries none.
  if (quote.Volume >= 0) stale |= CSwRow::TextBit(CSwRow::kTxtVolume);
  // The order matters: position i marks the text kTxtAmount1 + i, so kHasD3 at position 1 marks
  // the second amount. The enum's amount texts must stay consecutive.
  const BYTE statisticBits[] = {CQuoteMsg::kHasD2, CQuoteMsg::kHasD3, CQuoteMsg::kHasD4};
  for (int i = 0; i < 3; ++i) {
    if (quote.Presence[1] & statisticBits[i]) {
      stale |= CSwRow::TextBit(static_cast<CSwRow::Text>(CSwRow::kTxtAmount1 + i));
    }
  }
  row.staleTexts |= stale;
}

// A derived text goes stale when either of its inputs moves: the pair 4 with the last price or the
// open, the pair 2 with the last price or the high, the pair 3 with the last price or the low. The
// pair 1 follows the open alone and is marked in ApplyRangeParts.
void CStockWatchView::ApplyChangeTexts(CSwRow& row, const SQuoteParts& parts) {
  const CQuoteInfo& record = *row.quoteInfo;
  if (parts.trade || parts.open) {
    row.altChangeTick = SignTick(record.OpenGap);
    row.staleTexts |=
        CSwRow::TextBit(CSwRow::kTxtChange4) | CSwRow::TextBit(CSwRow::kTxtChangePct4);
  }
  if (parts.trade || parts.high) {
    row.staleTexts |=
        CSwRow::TextBit(CSwRow::kTxtChange2) | CSwRow::TextBit(CSwRow::kTxtChangePct2);
  }
  if (parts.trade || parts.low) {
    row.staleTexts |=
        CSwRow::TextBit(CSwRow::kTxtChange3) | CSwRow::TextBit(CSwRow::kTxtChangePct3);
  }
  if (parts.trade || parts.high || parts.low) UpdateRangePercent(row);
}

void CStockWatchView::UpdateRangePercent(CSwRow& row) {
  const CQuoteInfo& record = *row.quoteInfo;
  const double range = record.HighPrice - record.LowPrice;
  // Shows where the last price lies between low and high: low 10, high 12 and last 11.5 give 1.5 /
  // 2 * 100 = 75. When high equals low the result is 0 instead of a division by zero.
  row.rangePercent = range == 0 ? 0 : (record.LastPrice - record.LowPrice) / range * 100.0;
}

// Despite its name it formats only the limit prices; the quote texts are marked stale and
// formatted when a cell reads them. It doesn't queue the row, so the caller must see to the
// repaint.
void CStockWatchView::FormatRowTexts(CSwRow& row) {
  if (row.Is(CSwRow::kTextLine) || !row.quoteInfo) return;
  row.ClearDisplayTexts();
  row.sizeValue = std::max(0, row.quoteInfo->LastSize);
  row.staleTexts = kSwQuoteTexts;
  FormatLimitTexts(row);
  UpdateRangePercent(row);
}

void CStockWatchView::ReformatAllRows() {
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    if (CSwRow* row = GetRow(i); row && !row->Is(CSwRow::kTextLine)) {
      if (row->Is(CSwRow::kSpreadRow)) {
        // The update goes by the spread's name and reaches all its lines, so a spread listed twice
        // is refreshed twice. That costs little, since QueueChanged takes each row once.
        if (row->spreadInfo) UpdateSpreadRows(row->spreadInfo);
      } else {
        FormatRowTexts(*row);
      }
    }
  }
}

void CStockWatchView::FormatLimitTexts(CSwRow& row) {
  // A price of 0 means no limit and leaves the cell empty.
  const auto text = [&](double price) { return price == 0 ? CString() : Price(price); };
  row.texts[CSwRow::kTxtIndBid] = text(row.indBidPrice);
  row.texts[CSwRow::kTxtIndAsk] = text(row.indAskPrice);
  row.texts[CSwRow::kTxtBandHigh] = text(row.bandHighPrice);
  row.texts[CSwRow::kTxtBandLow] = text(row.bandLowPrice);
}

// --- Alerts and news --------------------------------------------------------------------------

void CStockWatchView::MarkNewsRows(const CNewsHeadlineMsg& news) {
  if (!MarketPermitted(news.QuoteEntitlement0)) return;
  for (const CString& sym : news.Key) {
    auto found = m_rowsByQuoteSymbol.find(sym);
    if (found == m_rowsByQuoteSymbol.end()) continue;
    for (CSwRow* row : found->second) {
      if (!row->IsQuoted()) continue;
      // The mark is only set and the row queued; the next batched repaint shows it.
      row->Set(CSwRow::kNewsMark, true);
      QueueChanged(*row);
    }
  }
}

void CStockWatchView::ApplyStatusToRows(const CAlert2Msg& alert) {
  if (!MarketPermitted(alert.Entitlement)) return;
  auto found = m_rowsByQuoteSymbol.find(alert.Symbol);
  if (found == m_rowsByQuoteSymbol.end()) return;
  for (CSwRow* row : found->second) {
    if (!row->IsQuoted()) continue;
    row->ApplyStatusMsg(alert);
    // The message may have brought new limit prices, and these texts have no stale bit set here,
    // so they are formatted at once.
    if (row->Indication()) FormatLimitTexts(*row);
    QueueChanged(*row);
  }
}

void CStockWatchView::ApplyStatusItemToRow(CSwRow& row) {
  if (!row.IsQuoted() || !m_station) return;
  if (const CMdxInfo* status = StationCache().FindMdxInfo(row.quoteInfo->Sym)) {
    row.ApplyStatusItem(*status);
    if (row.Indication()) FormatLimitTexts(row);
  }
}

// --- Spreads, positions, options --------------------------------------------------------------

void CStockWatchView::UpdateSpreadRows(CSpreadInfo* spread) {
  if (!spread) return;
  auto found = m_rowsBySymbol.find(spread->Def.Name);
  if (found == m_rowsBySymbol.end()) return;
  for (CSwRow* row : found->second) {
    // An ordinary symbol line can be filed under the same key as the spread's name and must keep
    // its own quote texts.
    if (!row->Is(CSwRow::kSpreadRow)) continue;
    // The row keeps the spread so that ReformatAllRows can format it again without a new update.
    row->spreadInfo = spread;
    row->netChangeTick = spread->Tick ? spread->Tick : '?';
    row->texts[CSwRow::kTxtLast] = Price(spread->Value);
    row->texts[CSwRow::kTxtNetChange] = Change(spread->Change);
    QueueChanged(*row);
  }
}

// Rows that already have a position holder are queued only when positions moved. The others look
// for a holder each time, and are queued on finding one whatever the argument says, because the
// position is new to them.
void CStockWatchView::MarkPositionRowsChanged(bool moved) {
  if (!m_station) return;
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    CSwRow* row = GetRow(i);
    if (!row) continue;
    if (row->itemInfo) {
      if (moved) QueueChanged(*row);
      continue;
    }
    if (!row->IsQuoted()) continue;
    // The holder's key is the symbol, a dash and the instrument letter: ABC with instrument O is
    // looked up as ABC-O.
    CString key = row->quoteInfo->Sym;
    key += '-';
    key += row->quoteInfo->Instrument;
    row->itemInfo = StationCache().Positions().FindSymbolHolder(key);
    if (row->itemInfo) QueueChanged(*row);
  }
}

// --- Highlighting -----------------------------------------------------------------------------

void CStockWatchView::UpdateHiliteFlags() {
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    CSwRow* row = GetRow(i);
    if (!row || !row->IsQuoted()) continue;
    SetHiliteEligible(*row);
    // Running countdowns began under the old settings, so they are dropped and the next quote
    // starts them afresh. Every row may look different now, hence the full repaint instead of the
    // queue.
    row->hiliteLast = row->hiliteBid = row->hiliteAsk = row->hiliteHigh = row->hiliteLow = 0;
  }
  Invalidate();
}

void CStockWatchView::SetHiliteSymbol(const CString& key, bool on) {
  if (on) {
    m_settings.hiliteSymbols.insert(key);
  } else {
    m_settings.hiliteSymbols.erase(key);
  }
  // The choice is already stored in the settings, so it also holds for a symbol that has no line
  // at present.
  auto found = m_rowsBySymbol.find(key);
  if (found == m_rowsBySymbol.end()) return;
  for (CSwRow* row : found->second) {
    if (row->Is(CSwRow::kSpreadRow)) continue;
    row->Set(CSwRow::kHiliteSymbol, on);
    row->hiliteLast = row->hiliteBid = row->hiliteAsk = row->hiliteHigh = row->hiliteLow = 0;
    QueueChanged(*row);
  }
  RepaintChangedRows();
}

// Takes one step off each running countdown. A row is queued only in the step where one of them
// reaches 0, since its look doesn't change in between: a duration of 3 goes 2, 1, 0 and repaints
// on the third call.
void CStockWatchView::CountDownHighlights() {
  const bool highlights = m_settings.hiliteType != SSwSettings::kHiliteNone &&
                          (m_settings.finiteHilite || m_settings.hiliteHiLow);
  if (!m_settings.hiliteAlerts && !highlights) return;
  for (auto& [key, rows] : m_rowsBySymbol) {
    for (CSwRow* row : rows) {
      bool ended = false;
      for (int* countdown : {&row->hiliteLast, &row->hiliteBid, &row->hiliteAsk, &row->hiliteHigh,
                             &row->hiliteLow}) {
        // The decrement stands left of the || so that it runs even when another countdown of the
        // row has already ended.
        if (*countdown > 0) ended = --*countdown == 0 || ended;
      }
      // An alert marked kAlertUntilReset is not counted and stays until something else clears it.
      if (row->alertCountdown > 0 && row->alertCountdown != CSwRow::kAlertUntilReset) {
        ended = --row->alertCountdown == 0 || ended;
      }
      if (ended) QueueChanged(*row);
    }
  }
}

// --- Repaint ----------------------------------------------------------------------------------

void CStockWatchView::QueueChanged(const CSwRow& row) {
  const int index = row.rowIndex;
  // A negative index means the row has no place in the list, so there is nothing to paint.
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= m_queued.size()) {
    // The spare 64 entries save a resize for each further row: index 100 grows the table to 164.
    m_queued.resize(static_cast<std::size_t>(index) + 64, 0);
  }
  // The flag keeps each index in m_changed once, however many quotes arrive between two paints.
  if (m_queued[static_cast<std::size_t>(index)]) return;
  m_queued[static_cast<std::size_t>(index)] = 1;
  m_changed.push_back(index);
}

bool CStockWatchView::IsQueued(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < m_queued.size() &&
         m_queued[static_cast<std::size_t>(item)] != 0;
}

void CStockWatchView::QueueStaleOptionRows() {
  if (!m_optionRowsStale) return;
  // Cleared before the walk, so the option rows are queued once for each time the flag is set.
  m_optionRowsStale = false;
  // The bound lines, from the map rather than the list, which a line at a time answers slowly.
  if (m_symbolMapsStale) RebuildSymbolMaps();
  for (const auto& [sym, rows] : m_rowsByQuoteSymbol) {
    for (CSwRow* row : rows) {
      if (row->IsQuoted() && row->quoteInfo->Instrument == 'O') QueueChanged(*row);
    }
  }
}

void CStockWatchView::RepaintChangedRows() {
  if (m_changed.empty()) return;
  CListCtrl& list = GetListCtrl();
  const bool shown = GetSafeHwnd() != nullptr;
  // Only the changed rows are painted, in one paint however far apart they lie. Rows are of
  // one height: each row's place follows from the first row's.
  bool any = false;
  CRect first;
  // Without a window or rows there is no rectangle to start from; the loop then still empties the
  // queue but paints nothing.
  const bool placed = shown && list.GetItemCount() > 0 && list.GetItemRect(0, &first, LVIR_BOUNDS);
  const int count = list.GetItemCount();
  for (int index : m_changed) {
    // The index is within range because QueueChanged grew the table before storing it. Clearing
    // the flag lets the row be queued again.
    m_queued[static_cast<std::size_t>(index)] = 0;
    ++m_repainted;
    // Rows may have been deleted since they were queued, so an index past the end is dropped.
    if (placed && index < count) {
      CRect rect = first;
      // With rows 17 pixels high, row 5 lies 85 pixels below the first. The first row's top is
      // negative when the list is scrolled, so the sum still holds.
      rect.OffsetRect(0, index * first.Height());
      InvalidateRect(&rect, FALSE);
      any = true;
    }
  }
  m_changed.clear();
  // Paints now instead of waiting for the message queue to run dry, which a busy feed could delay.
  if (any) UpdateWindow();
}

// --- Sorting ----------------------------------------------------------------------------------

bool CStockWatchView::RemoveEmptyRows() {
  CListCtrl& list = GetListCtrl();
  bool removed = false;
  // Runs from the end because each deletion moves the later rows up; going forward would skip the
  // row after a deleted one.
  for (int i = list.GetItemCount() - 1; i >= 0; --i) {
    const CSwRow* row = GetRow(i);
    if (row && row->symbolKey.IsEmpty()) {
      list.DeleteItem(i);
      removed = true;
    }
  }
  return removed;
}

void CStockWatchView::SortRows(int column, bool ascending) {
  // Empty lines go first, so the sort never has to place them and the numbering afterwards has no
  // gaps.
  const bool removed = RemoveEmptyRows();
  if (column == swcol::kAlertQty) FillAlertSortKeys();
  SwColumns().Sort(GetListCtrl(), column, ascending, m_ctx);
  // Each row learns its new place; the queued indexes named places of the old order.
  RenumberRows();
  // The maps hold rows, not places: only rows that went change them.
  if (removed) RebuildSymbolMaps();
}

// The exchange-alert quantity is a look-up in the cache, which the sort callback cannot make:
// each row's is taken once before the sort, 0 where the cell shows nothing.
void CStockWatchView::FillAlertSortKeys() {
  CListCtrl& list = GetListCtrl();
  for (int i = 0, n = list.GetItemCount(); i < n; ++i) {
    CSwRow* row = GetRow(i);
    if (!row) continue;
    const CExchAlertInfo* alert = row->IsQuoted() && row->Is(CSwRow::kQuotesPermitted)
                                      ? FindExchAlert(*row->quoteInfo)
                                      : nullptr;
    row->sortKey = alert ? alert->CurrentQty : 0;
  }
}

// A negative index means no sort column is chosen; the list then keeps its order and its empty
// lines.
void CStockWatchView::SortBySortColumn() {
  if (m_sortIndex >= 0) SortRows(m_sortIndex, m_ascending);
}

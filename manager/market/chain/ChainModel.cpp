/*
 * Turns option series and their quotes into the lines of a chain grid, prices the options, and
 * supplies the text and colours of the grid's cells and of the level-1 line above it. TakeSeries
 * pairs calls and puts into lines, then FinishBuild sorts them, puts a header before each expiry
 * and returns the symbols to request; AttachQuote later shows a line when a quote for it arrives.
 * RecalcAllModels prices the shown lines from the underlying's last price and leaves the results
 * in the rows, where the cell functions read them. Lines and the symbol index hold plain pointers
 * into the owned rows, and each row's number must match its line's place, so lines may not be
 * reordered without renumbering. Methods that open or close an expiry send nothing themselves:
 * they hand back wire symbols for the caller to request or cancel.
 */
#include "manager/market/chain/ChainModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "guilib/GridColumnTable.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/OptionPricing.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/Formatting.h"
#include "msglib/marketdata/QuoteItem.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"

namespace {

// A strike farther than this from the money is never at the money.
constexpr double kChainFarAway = 99999;
// Stands in for "no limit" when a setting is negative, both for strikes on each side of the spot
// and for expiries opened at the start. It is still a count, so a larger group is cut at 999.
constexpr int kChainAllStrikes = 999;

// The cell texts are written into this much room, terminator included.
constexpr std::size_t kChainCellBuffer = kChainCellChars + 1;

// A text too long for the buffer is cut by snprintf, not overrun. TakeSeries also uses this for
// its keys, so its output decides which strikes count as equal.
CString ChainFixed(double value, int decimals) {
  char text[kChainCellBuffer];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The number of decimals comes from the quote's own price display, so two options in one chain may
// show different precision. Without a formatting service the plain fixed form is used.
CString ChainPrice(double value, const CQuoteInfo& q, const SChainTextFormat& format) {
  const int decimals = PriceDisplayToDecimals(q.PriceDisplay);
  if (format.formatting) return format.formatting->FormatPriceEx(value, decimals);
  return ChainFixed(value, decimals);
}

// Negative counts are raised to 0 before the cast to unsigned, where -1 would turn into
// 4294967295.
CString ChainQuantity(int value, const SChainTextFormat& format) {
  if (format.formatting) return format.formatting->FormatQuantity(std::max(0, value));
  return FormatVolume(static_cast<unsigned>(std::max(0, value)), false, 0);
}

// A side without an attached quote has no strike to measure, so the at-the-money searches pass
// over it.
bool ChainSideCounts(const COcRow* row) { return row != nullptr && row->quoteInfo != nullptr; }

}  // namespace

// Open interest and expiry kind are read from the record's general number fields I4 and I9. Other
// code goes through these two functions, so the choice of field stays in one place.
int OptionOpenInterest(const CQuoteInfo& record) { return record.NumberI4(); }
int OptionExpiryKind(const CQuoteInfo& record) { return record.NumberI9(); }

// Each callback may be left empty. The methods test for that and fall back to a default, such as
// the item's own symbol or a rate of 0.
COcChain::COcChain(SChainServices services) : m_services(std::move(services)) {}

// Looks up by the joined symbol, not by the key used on the wire. The index is filled by
// RenumberRows, so rows taken in by TakeSeries are not found before FinishBuild.
COcRow* COcChain::FindRow(const CString& sym) const {
  const auto found = m_rows.find(sym);
  return found == m_rows.end() ? nullptr : found->second;
}

bool COcChain::Shows(const CString& key) const {
  const COcRow* row = FindRow(key);
  return row && row->quoteInfo;
}

// The cached day counts are measured from the base time, so they have to go whenever it changes.
// TakeSeries needs this called first, since it drops expired series by comparing with m_today.
void COcChain::SetToday(OrvTime now) {
  m_baseTime = now;
  m_today = DateToText(now);
  m_daysTo.clear();
}

// Lines and index point into m_owned, so all three are emptied together; a line left behind would
// point at a freed row. The underlying row and the chosen account stay.
void COcChain::Clear() {
  m_lines.clear();
  m_rows.clear();
  m_owned.clear();
}

// Adds lines behind those already there and builds no headers, so FinishBuild has to follow.
// Options without a record or already expired are dropped here, and their rows are freed with the
// local pointer.
void COcChain::TakeSeries(const std::vector<const CQuoteItem*>& items) {
  // Keys in the order their first option came.
  std::vector<CString> order;
  // The map sorts its keys as text, which is why the arrival order is kept separately in the list
  // above.
  std::map<CString, std::vector<std::unique_ptr<COcRow>>> keyed;
  for (const CQuoteItem* item : items) {
    auto row = std::make_unique<COcRow>();
    row->symbolKey = item->Sym;
    row->symbol =
        m_services.joinClass ? m_services.joinClass(item->Sym, item->MarketLetter) : item->Sym;
    // A call and a put of one strike share a line by their root: "XYZ" of "XYZ 261218C00100000"
    // and of the exchange's "XYZAAC" alike.
    const int blank = item->Sym.Find(' ');
    row->symbolRoot = m_services.root ? m_services.root(row->symbol)
                      : blank < 0     ? item->Sym
                                      : item->Sym.Left(blank);
    CQuoteInfo* record = m_services.findQuote ? m_services.findQuote(row->symbol) : nullptr;
    if (record == nullptr) continue;
    const CString expiry = record->ExpirationDate;
    // This compares text, so it orders dates only when both are written year first. An option that
    // expires today is kept.
    if (expiry < m_today) continue;
    row->Set(CSwRow::kHiliteSymbol, m_settings.finiteHilite);
    // Root "XYZ" and strike 100 give "XYZ", the expiry and "100.0000". With four decimals 2.5 and
    // 2.5001 stay apart, while 2.50001 falls together with 2.5.
    const CString key = row->symbolRoot + expiry + ChainFixed(record->StrikePrice(), 4);
    // The record is attached when its strike's quotes arrive.
    auto& rows = keyed[key];
    if (rows.empty()) order.push_back(key);
    rows.push_back(std::move(row));
  }
  for (const CString& key : order) {
    auto& rows = keyed[key];
    // Three options of one strike and expiry cannot be told apart: none is shown.
    if (rows.size() > 2) continue;
    SChainLine line;
    // Not tested for null: a row gets this far only after the same lookup returned a record for
    // its symbol, and that also proves the callback is set.
    const CQuoteInfo* first = m_services.findQuote(rows.front()->symbol);
    line.strike = first->StrikePrice();
    line.expiry = first->ExpirationDate;
    COcRow* one = rows.front().get();
    COcRow* other = rows.size() > 1 ? rows.back().get() : nullptr;
    // Only the first option's kind is read, and its partner takes the other side. A lone put
    // therefore leaves the call null, and a lone call the put, so readers of a line must test
    // both.
    line.call = first->PutCall == 'C' ? one : other;
    line.put = first->PutCall == 'C' ? other : one;
    // Moving the unique_ptr does not move the row itself, so the plain pointers just stored in the
    // line stay valid, also when m_owned grows later.
    for (auto& row : rows) m_owned.push_back(std::move(row));
    m_lines.push_back(line);
  }
}

// Needs lines sorted by expiry and free of headers, since a header is set wherever the expiry
// differs from the line before. Expiries A, A, B become header A, two lines, header B, one line.
// If the lines were unsorted, one expiry would get several headers.
void COcChain::BuildHeaders() {
  std::vector<SChainLine> built;
  built.reserve(m_lines.size() + 8);
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (i == 0 || m_lines[i].expiry != m_lines[i - 1].expiry) {
      SChainLine header;
      header.header = true;
      header.shown = true;
      header.expiry = m_lines[i].expiry;
      header.headerText = m_lines[i].expiry;
      // The kind comes from the group's topmost call.
      for (std::size_t j = i; j < m_lines.size() && m_lines[j].expiry == header.expiry; ++j) {
        // The search stops at the first call that has a record, even if that record gives a kind
        // of 0.
        if (m_lines[j].call && m_services.findQuote) {
          if (const CQuoteInfo* q = m_services.findQuote(m_lines[j].call->symbol)) {
            header.expiryKind = OptionExpiryKind(*q);
            break;
          }
        }
      }
      built.push_back(header);
    }
    built.push_back(m_lines[i]);
  }
  m_lines = std::move(built);
}

// Reads the kinds again from the attached quotes, going upward so that a group's topmost call with
// a kind above 0 is the last one noted when its header is reached. The note is then cleared, or
// the group above could inherit it. A header without such a call keeps its kind.
void COcChain::RefreshExpiryHeaders() {
  const CQuoteInfo* kindOf = nullptr;
  for (std::size_t i = m_lines.size(); i-- > 0;) {
    SChainLine& line = m_lines[i];
    if (!line.header) {
      if (line.call && line.call->quoteInfo && OptionExpiryKind(*line.call->quoteInfo) > 0)
        kindOf = line.call->quoteInfo.get();
    } else if (kindOf) {
      line.expiryKind = OptionExpiryKind(*kindOf);
      kindOf = nullptr;
    }
  }
}

// Row numbers are one more than the line's index, because LinkPositions reports the underlying as
// row 0. AttachQuote turns the number back into an index, so this must run after each change to
// the order of the lines.
void COcChain::RenumberRows() {
  m_rows.clear();
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    for (COcRow* row : {m_lines[i].call, m_lines[i].put}) {
      if (!row) continue;
      row->rowIndex = static_cast<int>(i) + 1;
      m_rows[row->symbol] = row;
    }
  }
}

// Run after TakeSeries, and safe to repeat for a further reply. The headers are made anew each
// time, so the settings decide again which expiries start open. Returns the wire symbols of the
// strikes to request.
std::vector<CString> COcChain::FinishBuild() {
  // A second series reply's lines stand behind the first build's: one sort, one header an
  // expiry.
  std::erase_if(m_lines, [](const SChainLine& line) { return line.header; });
  // Being stable, the sort leaves lines of equal expiry and strike but different root in the order
  // they came. StrikeSymbols relies on the strikes rising within a group.
  std::stable_sort(m_lines.begin(), m_lines.end(), [](const SChainLine& a, const SChainLine& b) {
    if (a.expiry != b.expiry) return a.expiry < b.expiry;
    return a.strike < b.strike;
  });
  for (SChainLine& line : m_lines) line.shown = line.shown && (line.call || line.put);
  BuildHeaders();
  RenumberRows();
  std::vector<CString> wanted;
  // A setting of 2 opens the first two expiries, 0 opens none, and a negative one takes the large
  // limit.
  int opened = 0;
  const int groups = m_settings.expanded < 0 ? kChainAllStrikes : m_settings.expanded;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    if (!m_lines[i].header) continue;
    if (opened++ >= groups) break;
    m_lines[i].expanded = true;
    for (CString& sym : StrikeSymbols(i, false)) wanted.push_back(std::move(sym));
  }
  return wanted;
}

// Gives the index of the group's last line, not one past it. A header with no lines below it
// returns its own index, so loops from header + 1 then do nothing.
std::size_t COcChain::GroupEnd(std::size_t header) const {
  std::size_t end = header;
  while (end + 1 < m_lines.size() && !m_lines[end + 1].header) ++end;
  return end;
}

// Only a symbol with a blank in it can be a mini option, and the last character of its root
// decides: "XYZ7" is one, "XYZ" is not. Without a blank the answer is false, whatever the root
// ends in.
bool COcChain::IsMiniOption(const COcRow& row) {
  if (row.symbol.Find(' ') < 0 || row.symbolRoot.IsEmpty()) return false;
  const char last = row.symbolRoot[row.symbolRoot.GetLength() - 1];
  return last == '7' || last == '8' || last == '9';
}

// The contract size comes from the attached quote. A row still waiting for its quote is not
// counted as jumbo and passes the size filter.
bool COcChain::IsJumboOption(const COcRow& row) {
  return row.quoteInfo != nullptr && row.quoteInfo->ContractSize() == 1000;
}

bool COcChain::PassesSizeFilter(const COcRow& row) const {
  if (!m_settings.miniOptions && IsMiniOption(row)) return false;
  return m_settings.jumboOptions || !IsJumboOption(row);
}

// Requests and cancels are both formed here, from the series' own key and not the joined symbol,
// so a cancel names exactly what was requested.
CString COcChain::WireSymbol(const COcRow& row) { return row.symbolKey + "@O"; }

// Picks strikes around the spot, first upward and then downward. With strikes 90 to 110 in steps
// of 5, a spot of 101 and a setting of 2, it takes 105 and 110, then 100 and 95. Without a quote
// for the underlying the spot is 0, so it counts up from the lowest strike. An index that is no
// header gives an empty list.
std::vector<CString> COcChain::StrikeSymbols(std::size_t header, bool all) const {
  std::vector<CString> wanted;
  if (header >= m_lines.size() || !m_lines[header].header) return wanted;
  const std::size_t first = header + 1;
  const std::size_t end = GroupEnd(header) + 1;  // one past the group
  const double spot = m_underlying.quoteInfo ? m_underlying.quoteInfo->LastPrice : 0;
  std::size_t start = first;
  while (start < end && m_lines[start].strike < spot) ++start;
  const int count = all || m_settings.strikes < 0 ? kChainAllStrikes : m_settings.strikes;
  // Tells whether the line gave at least one symbol. A line whose options are all filtered out
  // does not use up the count, so the search goes on to the next strike.
  auto addLine = [&](std::size_t i) {
    bool added = false;
    for (const COcRow* row : {m_lines[i].call, m_lines[i].put}) {
      if (!row || row->symbolKey.IsEmpty() || !PassesSizeFilter(*row)) continue;
      wanted.push_back(WireSymbol(*row));
      added = true;
    }
    return added;
  };
  int taken = 0;
  for (std::size_t i = start; i < end && taken < count; ++i) taken += addLine(i) ? 1 : 0;
  taken = 0;
  // Here i stays one above the line being added, so the unsigned index never drops below the
  // group's first line.
  for (std::size_t i = start; i > first && taken < count; --i) taken += addLine(i - 1) ? 1 : 0;
  return wanted;
}

// Hides the group's lines and lets go of their quotes. Each option of the group is named in the
// cancels, whether or not its quote had arrived, because a request may still be open for it.
std::vector<CString> COcChain::CollapseExpiry(std::size_t header) {
  std::vector<CString> cancels;
  if (header >= m_lines.size() || !m_lines[header].header) return cancels;
  m_lines[header].expanded = false;
  for (std::size_t i = header + 1; i <= GroupEnd(header) && i < m_lines.size(); ++i) {
    SChainLine& line = m_lines[i];
    line.shown = false;
    for (COcRow* row : {line.call, line.put}) {
      if (!row) continue;
      row->quoteInfo.reset();
      cancels.push_back(WireSymbol(*row));
    }
  }
  return cancels;
}

// Walks upward from the line itself, so a header is its own answer. The index runs one ahead to
// keep it from wrapping below 0, and a line past the end is treated as the last one. Returns npos
// when no header stands above.
std::size_t COcChain::HeaderOf(std::size_t line) const {
  for (std::size_t i = std::min(line + 1, m_lines.size()); i > 0; --i) {
    if (m_lines[i - 1].header) return i - 1;
  }
  return std::string::npos;
}

// Closes the group and picks its strikes again around the present spot. One symbol can be in both
// lists, so the cancels have to go out before the new requests. For an index that is no header,
// cancels is left as the caller passed it.
std::vector<CString> COcChain::ReopenExpiry(std::size_t header, bool all,
                                            std::vector<CString>& cancels) {
  if (header >= m_lines.size() || !m_lines[header].header) return {};
  cancels = CollapseExpiry(header);
  m_lines[header].expanded = true;
  return StrikeSymbols(header, all);
}

// The returned list has two meanings: cancels when the group was open, requests when it was
// closed. The caller has to look at the header's expanded flag to tell them apart.
std::vector<CString> COcChain::ToggleExpiry(std::size_t header) {
  if (header >= m_lines.size() || !m_lines[header].header) return {};
  if (m_lines[header].expanded) return CollapseExpiry(header);
  m_lines[header].expanded = true;
  return StrikeSymbols(header, false);
}

// Lets go of the quotes in all groups but leaves the lines shown and the headers open, unlike
// CollapseExpiry.
std::vector<CString> COcChain::DetachAll() {
  std::vector<CString> cancels;
  for (SChainLine& line : m_lines) {
    for (COcRow* row : {line.call, line.put}) {
      if (!row || row->symbolKey.IsEmpty()) continue;
      row->quoteInfo.reset();
      cancels.push_back(WireSymbol(*row));
    }
  }
  return cancels;
}

// Expects the joined symbol. False means there was no record, or no numbered row for the symbol.
// One side's quote is enough to show the whole line.
bool COcChain::AttachQuote(const CString& sym, const CQuoteRef& record) {
  if (!record) return false;
  COcRow* row = FindRow(sym);
  if (!row || row->rowIndex < 1) return false;
  SChainLine& line = m_lines[static_cast<std::size_t>(row->rowIndex - 1)];
  row->quoteInfo = record;
  line.shown = true;
  return true;
}

// A side without an option, without a quote or with no bid counts as dropped, and the line is
// hidden only when both sides are. With a call bid of 0.05 and a put bid of 0, the put loses its
// quote and the line stays. Only sides that had a quote are cancelled.
std::vector<CString> COcChain::DropZeroBids() {
  std::vector<CString> cancels;
  if (m_settings.showZeroBids) return cancels;
  for (SChainLine& line : m_lines) {
    if (line.header) continue;
    int dropped = 0;
    for (COcRow* row : {line.call, line.put}) {
      if (row && row->quoteInfo && row->quoteInfo->BidPrice > 0) continue;
      ++dropped;
      if (!row) continue;
      if (row->quoteInfo) cancels.push_back(WireSymbol(*row));
      row->quoteInfo.reset();
    }
    if (dropped == 2) line.shown = false;
  }
  return cancels;
}

// With an account chosen, a row links to that account's position, otherwise to the holder of the
// totals. Rows already linked are skipped, so the result lists only the grid rows that gained a
// link in this call. A row needs its quote first, since the lookup uses the quote's symbol and
// instrument.
std::vector<int> COcChain::LinkPositions() {
  std::vector<int> linked;
  auto link = [&](COcRow& row, int gridRow) {
    if (row.itemInfo || row.positionItem || !row.quoteInfo) return;
    const CQuoteInfo& q = *row.quoteInfo;
    if (!m_account.IsEmpty()) {
      if (m_services.findPosition) {
        row.positionItem = m_services.findPosition(q.Sym, m_account, q.Instrument);
      }
    } else if (m_services.findHolder) {
      CString key = q.Sym;
      key += '-';
      key += q.Instrument;
      row.itemInfo = m_services.findHolder(key);
    }
    if (row.itemInfo || row.positionItem) linked.push_back(gridRow);
  };
  link(m_underlying, 0);
  for (SChainLine& line : m_lines) {
    for (COcRow* row : {line.call, line.put}) {
      if (row) link(*row, row->rowIndex);
    }
  }
  return linked;
}

// The old links must go first, because LinkPositions passes over linked rows and would leave them
// on the former account. An empty account means the totals.
void COcChain::SelectAccount(const CString& account) {
  m_account = account;
  ForgetPositions();
  LinkPositions();
}

// True means that a position record is linked, even one whose position is 0. When false, the
// caller's value is left untouched.
bool ChainRowPosition(const COcRow& row, int& position) {
  if (row.itemInfo) {
    position = row.itemInfo->Position;
    return true;
  }
  if (row.positionItem) {
    position = row.positionItem->Position;
    return true;
  }
  return false;
}

// Scales the model's greek for one contract to the held position. A delta of 0.5 with 3 sold and a
// weight of 100 gives 0.5 x -3 x 100 = -150. A flat position, a row not priced or another id gives
// false, and the cell stays blank.
bool ChainPositionGreek(const COcRow& row, int id, double& value) {
  int position = 0;
  if (!row.quoteInfo || !row.valuesShown || !ChainRowPosition(row, position) || position == 0)
    return false;
  double greek = 0;
  if (id == chain_col::kPosDelta) {
    greek = row.greeks.Delta;
  } else if (id == chain_col::kPosGamma) {
    greek = row.greeks.Gamma;
  } else if (id == chain_col::kPosTheta) {
    greek = row.greeks.Theta;
  } else {
    return false;
  }
  // The multiplier comes first, then the contract size, and 1 when the record gives neither; a
  // weight of 0 would wipe out the greek.
  int weight = row.quoteInfo->Multiplier();
  if (weight <= 0) weight = row.quoteInfo->ContractSize();
  if (weight <= 0) weight = 1;
  value = greek * position * weight;
  return true;
}

// Only the pointers are cleared; the chain does not own the records behind them. It has to run
// before those records go away, since the cells read through these pointers.
void COcChain::ForgetPositions() {
  m_underlying.itemInfo = nullptr;
  m_underlying.positionItem = nullptr;
  for (const auto& row : m_owned) {
    row->itemInfo = nullptr;
    row->positionItem = nullptr;
  }
}

bool COcChain::TakeUnderlyingTrade(double last) {
  if (std::fabs(last - m_spotReference) + 1e-10 < m_settings.spotDelta) return false;
  m_spotReference = last;
  return true;
}

// Measures by the calls of shown lines only. The test is strict and strikes rise, so in a tie the
// lower one wins: at a spot of 102.5, 100 is chosen over 105. Returns -1 when no line qualifies,
// so test the result before using it as an index.
int COcChain::FindAtmLine(std::size_t header) const {
  if (header >= m_lines.size() || !m_underlying.quoteInfo) return -1;
  const double spot = m_underlying.quoteInfo->LastPrice;
  double best = kChainFarAway;
  int found = -1;
  for (std::size_t i = header + 1; i < m_lines.size() && !m_lines[i].header; ++i) {
    const SChainLine& line = m_lines[i];
    if (!line.shown || !ChainSideCounts(line.call)) continue;
    const double d = std::fabs(line.call->quoteInfo->StrikePrice() - spot);
    if (d < best) {
      best = d;
      found = static_cast<int>(i);
    }
  }
  return found;
}

// Call and put are searched separately and may come from different strikes when one side lacks a
// quote. If the nearest option has no implied volatility the result is 0; the next strike is not
// tried.
void COcChain::AtmImpliedVolatilities(std::size_t header, double& call, double& put) const {
  call = 0;
  put = 0;
  if (header >= m_lines.size() || !m_underlying.quoteInfo) return;
  const double spot = m_underlying.quoteInfo->LastPrice;
  double bestCall = kChainFarAway;
  double bestPut = kChainFarAway;
  for (std::size_t i = header + 1; i < m_lines.size() && !m_lines[i].header; ++i) {
    const SChainLine& line = m_lines[i];
    if (!line.shown) continue;
    if (ChainSideCounts(line.call)) {
      const double d = std::fabs(line.call->quoteInfo->StrikePrice() - spot);
      if (d < bestCall) {
        bestCall = d;
        call = line.call->HasImpliedVol() ? line.call->impliedVol : 0;
      }
    }
    if (ChainSideCounts(line.put)) {
      const double d = std::fabs(line.put->quoteInfo->StrikePrice() - spot);
      if (d < bestPut) {
        bestPut = d;
        put = line.put->HasImpliedVol() ? line.put->impliedVol : 0;
      }
    }
  }
}

// False means no quote, no valid expiry or no model. True covers an option that could not be
// priced as well, so valuesShown, not the result, tells whether there are figures to show.
bool COcChain::PriceRow(COcRow& row, bool call, int model, int steps) {
  CQuoteInfo* q = row.quoteInfo.get();
  if (!q || !m_underlying.quoteInfo) return false;
  const CString expiry = q->ExpirationDate;
  // The verdict is written into the quote record, where ChainSymbolLook reads it to mark the
  // symbol.
  q->ExpiryValid = m_services.isDate ? m_services.isDate(expiry) : expiry.GetLength() == 8;
  if (!q->ExpiryValid) return false;
  SOptionInputs in = OptionInputsOf(*q);
  in.spot = m_underlying.quoteInfo->LastPrice;
  in.call = call;
  in.now = m_baseTime;
  in.today = m_today;
  in.model = model;
  in.steps = steps;
  SPricingLookups lookups;
  // Many options share an expiry, so each date is counted once and kept until SetToday clears the
  // cache.
  lookups.daysTo = [this](const CString& date) {
    const auto known = m_daysTo.find(date);
    if (known != m_daysTo.end()) return known->second;
    return m_daysTo[date] = option_pricing::WholeDaysTo(date, m_baseTime);
  };
  lookups.rateOfMonth = [this](const CString& month) {
    return m_services.rateOfMonth ? m_services.rateOfMonth(month) : 0.0;
  };
  // The chain's own choice: the mode the volatility file or a command gave the option. A failed
  // search is no volatility to price with; the option keeps the one it had.
  lookups.volatilityFor = [&row](double impliedVol) {
    if (row.volMode == kVolImplied && impliedVol > 0) row.volUsed = impliedVol;
    return row.volUsed;
  };
  SOptionValues values;
  const OptionPricing outcome = PriceOption(in, lookups, values);
  if (outcome == OptionPricing::kNoModel) return false;
  // When pricing fails the old figures stay in the row but are no longer shown.
  row.valuesShown = outcome == OptionPricing::kPriced;
  if (!row.valuesShown) return true;
  row.impliedVol = values.impliedVol;
  row.theoValue = values.theoValue;
  row.greeks = values.greeks;
  return true;
}

// Each expiry's at-the-money line is priced as soon as its header is reached, because options in
// that volatility mode take over its implied volatility before they are priced themselves. The
// money line is priced again at its own turn. Without a quote for the underlying nothing changes,
// not even the base time.
void COcChain::RecalcAllModels(OrvTime now, int model, int steps) {
  if (!m_underlying.quoteInfo) return;
  SetToday(now);
  ++m_recalcCount;
  int atm = -1;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    SChainLine& line = m_lines[i];
    if (!line.shown) continue;
    if (line.header) {
      // Set anew at each header and left at -1 when nothing is found, so no expiry borrows the
      // volatility of the one before.
      atm = FindAtmLine(i);
      if (atm >= 0) {
        SChainLine& money = m_lines[static_cast<std::size_t>(atm)];
        if (money.call) PriceRow(*money.call, true, model, steps);
        if (money.put) PriceRow(*money.put, false, model, steps);
      }
    }
    if (atm >= 0) {
      const SChainLine& money = m_lines[static_cast<std::size_t>(atm)];
      // If the money line's search gave no volatility, the option keeps the one it used before.
      if (line.call && line.call->volMode == kVolAtMoney && money.call &&
          money.call->HasImpliedVol()) {
        line.call->volUsed = money.call->impliedVol;
      }
      if (line.put && line.put->volMode == kVolAtMoney && money.put && money.put->HasImpliedVol()) {
        line.put->volUsed = money.put->impliedVol;
      }
    }
    if (line.call) PriceRow(*line.call, true, model, steps);
    if (line.put) PriceRow(*line.put, false, model, steps);
  }
}

// Grid columns run calls, strike, puts, and a column may move only within its own side. The result
// is counted from the side's first column, so one form serves both. Returns false for the strike
// column, a column out of range or a move that changes nothing; move may still have been filled in
// the last case.
bool PlaceChainColumn(int from, int to, SChainColumnMove& move) {
  constexpr int kSide = chain_col::kSideCount;
  const int desc = kSide;
  if (from == desc || from < 0 || from > 2 * kSide) return false;
  move.side = from < desc ? 0 : 1;
  const int first = move.side == 0 ? 0 : desc + 1;
  const int last = first + kSide;  // one past the side
  // A drop beyond the side is pulled to its edge, so a call column dropped among the puts becomes
  // the last call column.
  const int target = std::clamp(to, first, last);
  move.from = from - first;
  // Taking the column out shifts those to its right, so from 2 to 5 gives place 4. Dropping it at
  // 2 or 3 both give 2, which is no move.
  move.place = (target > from ? target - 1 : target) - first;
  return move.place != move.from;
}

// --- Cell texts ----------------------------------------------------------------------------------

namespace {
// A tick's highlight in the chosen style; false when the tick went neither way.
bool ChainTickLook(char tick, int style, const SChainPalette& palette, SCellLook& look) {
  // Style 3 colours only the text and keeps the background, style 1 adds a frame on a dark
  // background, and other values fill the cell. The look is untouched when the tick is neither
  // letter.
  if (tick != 'U' && tick != 'D') return false;
  const bool up = tick == 'U';
  if (style == 3) {
    look.text = up ? palette.pos : palette.neg;
  } else if (style == 1) {
    look.text = RGB(255, 255, 255);
    look.back = up ? RGB(0, 64, 0) : RGB(64, 0, 0);
    look.frame = up ? RGB(0, 255, 0) : RGB(255, 0, 0);
    look.framed = true;
  } else {
    look.text = up ? RGB(0, 0, 0) : RGB(255, 255, 255);
    look.back = up ? RGB(0, 255, 0) : RGB(255, 0, 0);
  }
  return true;
}
}  // namespace

CString ChainStrikeText(double strike) { return QuoteToString(strike, false, 2, 0, false, true); }

// The kind is the index into the table: 2 gives " 2" and 6 gives " W". Kinds outside 1 to 8 give
// an empty text, which also keeps the index within the table. The leading blank sets the suffix
// off from the text before it.
CString ExpiryKindSuffix(int kind) {
  static const char* const kSuffixes[] = {"", " 1", " 2", " 3", " 4", " 5", " W", " Q", " C"};
  if (kind < 1 || kind > 8) return CString();
  return kSuffixes[kind];
}

namespace {

// What an option cell reads besides its row, whose quote it is asked for only when it has one:
// its text the format, its look the settings and the palette.
struct SChainCells {
  const COcRow& underlying;
  const SChainTextFormat& format;
  // Null when only the text is asked for, so text functions must not touch these two.
  // ChainCellLook sets both before any look function runs.
  const SChainSettings* settings = nullptr;
  const SChainPalette* palette = nullptr;
};

using ChainColumn = SGridColumn<COcRow, SChainCells>;

// The market permissions a cell needs: the first for trades and the model's values, the second
// for the bid and ask.
bool ChainTrades(const COcRow& row) { return row.Is(CSwRow::kQuotesPermitted); }
bool ChainBook(const COcRow& row) { return (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0; }

// The member pointer picks the price and the second argument the permission, so one body serves
// the whole set of price columns. The quote is used untested, because ChainCellText turns away
// rows without one.
template <auto Field, bool (*Permitted)(const COcRow&)>
CString ChainPriceCell(const COcRow& row, const SChainCells& cells) {
  if (!Permitted(row)) return {};
  const CQuoteInfo& q = *row.quoteInfo;
  return ChainPrice(q.*Field, q, cells.format);
}

template <auto Field, bool (*Permitted)(const COcRow&)>
CString ChainSizeCell(const COcRow& row, const SChainCells& cells) {
  if (!Permitted(row)) return {};
  return ConvertSize(std::max(0, (*row.quoteInfo).*Field), cells.format.sizeHundreds, false);
}

// Both market columns, the last trade's included, depend on the permission for bid and ask. A
// blank or lower character means that no market was given.
template <auto Field>
CString ChainMarketCell(const COcRow& row, const SChainCells&) {
  const char market = (*row.quoteInfo).*Field;
  return ChainBook(row) && market > ' ' ? CString(market) : CString();
}

CString ChainSymbolCell(const COcRow& row, const SChainCells& cells) {
  return cells.format.symRoot ? row.symbolRoot : row.symbol;
}

// The last price, marked by its tick where the format shows ticks.
CString ChainLastText(const CQuoteInfo& q, const SChainTextFormat& format) {
  CString text = ChainPrice(q.LastPrice, q, format);
  if (format.showLastTick && q.LastTick == 'U') text = "+ " + text;
  if (format.showLastTick && q.LastTick == 'D') text = "- " + text;
  return text;
}

CString ChainLastCell(const COcRow& row, const SChainCells& cells) {
  return ChainTrades(row) ? ChainLastText(*row.quoteInfo, cells.format) : CString();
}

CString ChainVolumeCell(const COcRow& row, const SChainCells& cells) {
  return ChainTrades(row) ? ChainQuantity(row.quoteInfo->Volume, cells.format) : CString();
}

CString ChainOpenInterestCell(const COcRow& row, const SChainCells& cells) {
  return ChainTrades(row) ? ChainQuantity(OptionOpenInterest(*row.quoteInfo), cells.format)
                          : CString();
}

// The option cells' and the level-1 line's alike.
template <class Cells>
CString ChainPositionCell(const COcRow& row, const Cells&) {
  int position = 0;
  return ChainRowPosition(row, position) ? FormatQty(position, true, true) : CString();
}

template <int Id>
CString ChainPositionGreekCell(const COcRow& row, const SChainCells&) {
  double value = 0;
  return ChainPositionGreek(row, Id, value) ? FormatCurrency(value, false, true) : CString();
}

// A value of the pricing model, shown once the model has run for the row.
template <int Id>
CString ChainModelCell(const COcRow& row, const SChainCells&) {
  if (!ChainTrades(row) || !row.valuesShown) return {};
  const SOptionGreeks& g = row.greeks;
  // The ids are used as places in this array, so delta, gamma, theta, vega, rho and theo must keep
  // consecutive values in this order.
  const double values[] = {g.Delta, g.Gamma, g.Theta, g.Vega, g.Rho, row.theoValue};
  return ChainFixed(values[Id - chain_col::kDelta], 3);
}

CString ChainImpliedVolCell(const COcRow& row, const SChainCells&) {
  // A failed search (-1000) or none (0) is no volatility: the cell stays blank.
  return ChainTrades(row) && row.HasImpliedVol() ? ChainFixed(row.impliedVol * 100, 2) : CString();
}

// Volatilities are fractions, so 0.25 shows as "25.00". Unlike the implied volatility, this one
// also needs the row to have been priced.
CString ChainVolUsedCell(const COcRow& row, const SChainCells&) {
  return ChainTrades(row) && row.valuesShown && row.volUsed > 0 ? ChainFixed(row.volUsed * 100, 2)
                                                                : CString();
}

CString ChainNetChangeCell(const COcRow& row, const SChainCells& cells) {
  if (!ChainTrades(row)) return {};
  return QuoteToString(row.quoteInfo->NetChange, false, cells.format.precision, 0, false,
                       cells.format.minPrecision);
}

CString ChainUnderlyingVolCell(const COcRow& row, const SChainCells& cells) {
  if (!ChainTrades(row)) return {};
  const double vol = cells.underlying.quoteInfo ? cells.underlying.quoteInfo->Volatility() : 0;
  // A volatility of 0.28 shows as "28.00"; when the underlying has none, the cell shows "35.00".
  return ChainFixed(vol > 0 ? vol * 100 : 35, 2);
}

template <class Cells>
CString ChainContractSizeCell(const COcRow& row, const Cells&) {
  CString text;
  text.Format("%d", row.quoteInfo->ContractSize());
  return text;
}

CString ChainMultiplierCell(const COcRow& row, const SChainCells& cells) {
  const double multiplier = row.quoteInfo->Multiplier();
  return cells.format.formatting
             ? cells.format.formatting->FormatNumberGrouped(multiplier, 0, 4, false)
             : ChainFixed(multiplier, 0);
}

// --- Cell looks: what a column changes of the look its cell starts with --------------------------

// With finite highlights a tick shows only while its counter runs.
bool ChainTicking(const SChainCells& cells, bool on, int counter) {
  return on && (!cells.settings->finiteHilite || counter > 0);
}

// A series whose expiry is not known.
bool ChainSymbolLook(const COcRow& row, const SChainCells& cells, SCellLook& look) {
  if (row.quoteInfo->ExpiryValid) return false;
  look.text = RGB(0, 0, 0);
  look.back = cells.palette->unknown;
  return true;
}

bool ChainLastLook(const COcRow& row, const SChainCells& cells, SCellLook& look) {
  const SChainSettings& s = *cells.settings;
  return ChainTicking(cells, s.hiliteLast, row.hiliteLast) &&
         ChainTickLook(row.quoteInfo->LastTick, s.hiliteStyle, *cells.palette, look);
}

// The flag picks the counter and the tick together, so a bid cell cannot light up by the ask's
// tick.
template <bool Bid>
bool ChainQuoteSideLook(const COcRow& row, const SChainCells& cells, SCellLook& look) {
  const SChainSettings& s = *cells.settings;
  const CQuoteInfo& q = *row.quoteInfo;
  return ChainTicking(cells, s.hiliteBidAsk, Bid ? row.hiliteBid : row.hiliteAsk) &&
         ChainTickLook(Bid ? q.BidTick : q.AskTick, s.hiliteStyle, *cells.palette, look);
}

// A held position and its greeks stand out by their sign.
bool ChainSignLook(double value, COLORREF positive, const SChainPalette& palette, SCellLook& look) {
  // Zero leaves the look as it came, with the plain text colour.
  if (value == 0) return false;
  look.text = value > 0 ? positive : palette.neg;
  return true;
}

// The option cells' and the level-1 line's alike.
template <class Cells>
bool ChainPositionLook(const COcRow& row, const Cells& cells, SCellLook& look) {
  int position = 0;
  return ChainRowPosition(row, position) &&
         ChainSignLook(position, cells.palette->accent, *cells.palette, look);
}

template <int Id>
bool ChainPositionGreekLook(const COcRow& row, const SChainCells& cells, SCellLook& look) {
  double greek = 0;
  return ChainPositionGreek(row, Id, greek) &&
         ChainSignLook(greek, cells.palette->accent, *cells.palette, look);
}

template <class Cells>
bool ChainNetChangeLook(const COcRow& row, const Cells& cells, SCellLook& look) {
  return ChainSignLook(row.quoteInfo->NetChange, cells.palette->pos, *cells.palette, look);
}

// Ties each column id to its text function and, where it has one, to its look. Calls and puts
// share the table, since put ids are brought down by kPutBase first. An entry without a look keeps
// the base colours.
const ChainColumn kChainColumns[] = {
    {chain_col::kSymbol, &ChainSymbolCell, &ChainSymbolLook},
    {chain_col::kLast, &ChainLastCell, &ChainLastLook},
    {chain_col::kLastSize, &ChainSizeCell<&CQuoteInfo::LastSize, &ChainTrades>},
    {chain_col::kBidSize, &ChainSizeCell<&CQuoteInfo::BidSize, &ChainBook>},
    {chain_col::kBid, &ChainPriceCell<&CQuoteInfo::BidPrice, &ChainBook>,
     &ChainQuoteSideLook<true>},
    {chain_col::kAsk, &ChainPriceCell<&CQuoteInfo::AskPrice, &ChainBook>,
     &ChainQuoteSideLook<false>},
    {chain_col::kAskSize, &ChainSizeCell<&CQuoteInfo::AskSize, &ChainBook>},
    {chain_col::kVolume, &ChainVolumeCell},
    {chain_col::kOpenInterest, &ChainOpenInterestCell},
    {chain_col::kLastMarket, &ChainMarketCell<&CQuoteInfo::LastMarket>},
    {chain_col::kBidMarket, &ChainMarketCell<&CQuoteInfo::BidMarket>},
    {chain_col::kPosition, &ChainPositionCell<SChainCells>, &ChainPositionLook<SChainCells>},
    {chain_col::kDelta, &ChainModelCell<chain_col::kDelta>},
    {chain_col::kGamma, &ChainModelCell<chain_col::kGamma>},
    {chain_col::kTheta, &ChainModelCell<chain_col::kTheta>},
    {chain_col::kVega, &ChainModelCell<chain_col::kVega>},
    {chain_col::kRho, &ChainModelCell<chain_col::kRho>},
    {chain_col::kTheo, &ChainModelCell<chain_col::kTheo>},
    {chain_col::kImpliedVol, &ChainImpliedVolCell},
    {chain_col::kVolUsed, &ChainVolUsedCell},
    {chain_col::kPosDelta, &ChainPositionGreekCell<chain_col::kPosDelta>,
     &ChainPositionGreekLook<chain_col::kPosDelta>},
    {chain_col::kClose, &ChainPriceCell<&CQuoteInfo::ClosePrice, &ChainTrades>},
    {chain_col::kNetChange, &ChainNetChangeCell, &ChainNetChangeLook<SChainCells>},
    {chain_col::kHigh, &ChainPriceCell<&CQuoteInfo::HighPrice, &ChainTrades>},
    {chain_col::kLow, &ChainPriceCell<&CQuoteInfo::LowPrice, &ChainTrades>},
    {chain_col::kUnderlyingVol, &ChainUnderlyingVolCell},
    {chain_col::kPosGamma, &ChainPositionGreekCell<chain_col::kPosGamma>,
     &ChainPositionGreekLook<chain_col::kPosGamma>},
    {chain_col::kContractSize, &ChainContractSizeCell<SChainCells>},
    {chain_col::kMultiplier, &ChainMultiplierCell},
    {chain_col::kPosTheta, &ChainPositionGreekCell<chain_col::kPosTheta>,
     &ChainPositionGreekLook<chain_col::kPosTheta>},
};
// Compares counts only: a new column needs an entry above as well as a larger kSideCount.
static_assert(std::size(kChainColumns) == chain_col::kSideCount);

// Built at the first call and shared by all later ones, as the table never changes.
const CGridColumnTable<COcRow, SChainCells>& ChainColumns() {
  static const CGridColumnTable<COcRow, SChainCells> table{kChainColumns};
  return table;
}

}  // namespace

CString ChainCellText(const COcRow& row, const COcRow& underlying, int column,
                      const SChainTextFormat& format) {
  // The cell functions read the quote without testing it, so this check has to stay ahead of the
  // table.
  if (!row.quoteInfo) return CString();
  const int id = column >= chain_col::kPutBase ? column - chain_col::kPutBase : column;
  // A symbol or a figure longer than a cell takes is cut, never written past its room.
  return ChainColumns().Text(row, id, SChainCells{underlying, format}).LeftWhole(kChainCellChars);
}

// The look is built in layers: the palette's text on the row's stripe, then the in-the-money
// background, then the column's own look. A tick that fills the cell therefore covers the
// in-the-money colour, while a text-only tick leaves it visible.
SChainCellLook ChainCellLook(const COcRow* side, const COcRow& underlying, int column,
                             const SChainSettings& settings, const SChainPalette& palette,
                             COLORREF stripe) {
  SChainCellLook look{palette.text, stripe, 0, false};
  const bool call = column < chain_col::kPutBase;
  const CQuoteInfo* q = side ? side->quoteInfo.get() : nullptr;
  // At the money exactly neither side is in the money.
  if (settings.showInTheMoney && q && underlying.quoteInfo) {
    // At a spot of 100, the call at 95 and the put at 105 are in the money.
    const double spot = underlying.quoteInfo->LastPrice;
    if (call ? q->StrikePrice() < spot : q->StrikePrice() > spot) look.back = palette.inTheMoney;
  }
  if (!q) return look;
  // The look functions read no format, so a default one is enough to fill the reference.
  const SChainTextFormat format;
  ChainColumns().Look(*side, column % chain_col::kPutBase,
                      SChainCells{underlying, format, &settings, &palette}, look);
  return look;
}

// --- The level-1 line ----------------------------------------------------------------------------

namespace {

// What a level-1 cell reads besides the underlying's row, whose quote it is asked for only when
// it has one.
struct SLevelOneCells {
  const SChainTextFormat& format;
  // Delta, gamma and theta in that order, held by reference, so the caller's array must outlive
  // the call.
  const double (&greekSums)[3];
  const SChainPalette* palette = nullptr;
};

using LevelOneColumn = SGridColumn<COcRow, SLevelOneCells>;

bool LevelOneHasLast(const CQuoteInfo& q) { return (q.Presence[0] & CQuoteItem::kHasLast) != 0; }

// The realized, unrealized or total profit of the underlying's position (account or totals).
bool LevelOnePnl(const COcRow& row, int column, double& pnl) {
  // The holder of the totals is asked first, then the account's position. Any column other than
  // realized and unrealized gets the sum, so 120 realized and -50 unrealized give 70.
  double real = 0;
  double unrealized = 0;
  if (const CItemInfo* holder = row.itemInfo) {
    real = holder->Real;
    unrealized = holder->Unrealized;
  } else if (const CPositionItemEx* position = row.positionItem) {
    real = position->Real;
    // The qualified name reads the figure of the base, even where the item class has an Unrealized
    // of its own.
    unrealized = position->SPositionFigures::Unrealized;
  } else {
    return false;
  }
  pnl = column == chain_l1::kRealized     ? real
        : column == chain_l1::kUnrealized ? unrealized
                                          : real + unrealized;
  return true;
}

// Level-1 cells go by what the quote has given, here its presence bit, and not by the row's
// permission flags as most option cells do.
CString LevelOneLastCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  return LevelOneHasLast(q) ? ChainLastText(q, cells.format) : CString();
}

CString LevelOneLastSizeCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  return LevelOneHasLast(q) ? ConvertSize(std::max(0, q.LastSize), cells.format.sizeHundreds, false)
                            : CString();
}

// A size the quote has not given (below zero) stays blank.
template <auto Field>
CString LevelOneSizeCell(const COcRow& row, const SLevelOneCells& cells) {
  const int size = (*row.quoteInfo).*Field;
  return size >= 0 ? ConvertSize(size, cells.format.sizeHundreds, false) : CString();
}

CString LevelOneChangeCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  // A fall keeps its minus sign, also where prices show negatives in parentheses.
  return LevelOneHasLast(q) ? QuoteToString(q.NetChange, false, cells.format.precision, 0, false,
                                            cells.format.minPrecision)
                            : CString();
}

// Field and Presence have to name the same side, or a price would be shown on the strength of the
// other side's bit.
template <auto Field, unsigned Presence>
CString LevelOneSideCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  return (q.Presence[0] & Presence) ? ChainPrice(q.*Field, q, cells.format) : CString();
}

// A high or low the quote has not given (below zero) stays blank.
template <auto Field>
CString LevelOneRangeCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  return q.*Field >= 0 ? ChainPrice(q.*Field, q, cells.format) : CString();
}

CString LevelOneVolumeCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  // An unknown volume is blank here, while the option cells show it as 0. Testing first also keeps
  // a negative number out of the unsigned cast.
  if (q.Volume < 0) return {};
  return cells.format.formatting ? cells.format.formatting->FormatQuantity(q.Volume)
                                 : FormatVolume(static_cast<unsigned>(q.Volume), false, 0);
}

template <int Id>
CString LevelOnePnlCell(const COcRow& row, const SLevelOneCells&) {
  double pnl = 0;
  return LevelOnePnl(row, Id, pnl) ? FormatCurrency(pnl, false, true) : CString();
}

template <int Id>
CString LevelOneGreekSumCell(const COcRow&, const SLevelOneCells& cells) {
  // The three sum ids must follow each other as the array does. The sums come from the caller, and
  // the row is not read.
  return FormatCurrency(cells.greekSums[Id - chain_l1::kSumDelta], false, true);
}

// "12/18/26 : 0.50" of the dividend in the slot, the schedule's text while none is known.
template <int Slot>
CString LevelOneDividendCell(const COcRow& row, const SLevelOneCells& cells) {
  const CQuoteInfo& q = *row.quoteInfo;
  // The slot indexes both this list and the dates below, so the two must stay in the same order.
  const double amounts[] = {q.DivAmount1(), q.DivAmount2(), q.DivAmount3(), q.DivAmount4()};
  const CQuoteItem::TextField dates[] = {
      CQuoteItem::TextField::DivDate1, CQuoteItem::TextField::DivDate2,
      CQuoteItem::TextField::DivDate3, CQuoteItem::TextField::DivDate4};
  // Written as a negation so that an amount that is not a number also gets the schedule's text.
  if (!(amounts[Slot] > 0)) return LoadResText(kTextFromSchedule);
  const CString amount =
      cells.format.formatting
          ? cells.format.formatting->FormatNumberGrouped(amounts[Slot], 0, 6, false)
          : QuoteToString(amounts[Slot], false, 2, 0, false, true);
  return ToDateDisplayGui(q.GetText(dates[Slot])) + " : " + amount;
}

template <int Id>
bool LevelOnePnlLook(const COcRow& row, const SLevelOneCells& cells, SCellLook& look) {
  double pnl = 0;
  return LevelOnePnl(row, Id, pnl) && ChainSignLook(pnl, cells.palette->pos, *cells.palette, look);
}

// The bid and ask colour their text by their tick, as the option cells' text-only style does.
template <auto Tick>
bool LevelOneTickLook(const COcRow& row, const SLevelOneCells& cells, SCellLook& look) {
  constexpr int kTextOnlyStyle = 3;
  return ChainTickLook((*row.quoteInfo).*Tick, kTextOnlyStyle, *cells.palette, look);
}

// The second and third dividends have no names of their own here and take the ids after
// kDividend1. Entries without a look keep the palette's text colour.
const LevelOneColumn kLevelOneColumns[] = {
    {chain_l1::kLast, &LevelOneLastCell},
    {chain_l1::kLastSize, &LevelOneLastSizeCell},
    {chain_l1::kChange, &LevelOneChangeCell, &ChainNetChangeLook<SLevelOneCells>},
    {chain_l1::kBid, &LevelOneSideCell<&CQuoteInfo::BidPrice, CQuoteItem::kHasBid>,
     &LevelOneTickLook<&CQuoteInfo::BidTick>},
    {chain_l1::kAsk, &LevelOneSideCell<&CQuoteInfo::AskPrice, CQuoteItem::kHasAsk>,
     &LevelOneTickLook<&CQuoteInfo::AskTick>},
    {chain_l1::kBidSize, &LevelOneSizeCell<&CQuoteInfo::BidSize>},
    {chain_l1::kAskSize, &LevelOneSizeCell<&CQuoteInfo::AskSize>},
    {chain_l1::kHigh, &LevelOneRangeCell<&CQuoteInfo::HighPrice>},
    {chain_l1::kLow, &LevelOneRangeCell<&CQuoteInfo::LowPrice>},
    {chain_l1::kVolume, &LevelOneVolumeCell},
    {chain_l1::kPosition, &ChainPositionCell<SLevelOneCells>, &ChainPositionLook<SLevelOneCells>},
    {chain_l1::kRealized, &LevelOnePnlCell<chain_l1::kRealized>,
     &LevelOnePnlLook<chain_l1::kRealized>},
    {chain_l1::kUnrealized, &LevelOnePnlCell<chain_l1::kUnrealized>,
     &LevelOnePnlLook<chain_l1::kUnrealized>},
    {chain_l1::kTotalPnl, &LevelOnePnlCell<chain_l1::kTotalPnl>,
     &LevelOnePnlLook<chain_l1::kTotalPnl>},
    {chain_l1::kDividend1, &LevelOneDividendCell<0>},
    {chain_l1::kDividend1 + 1, &LevelOneDividendCell<1>},
    {chain_l1::kDividend1 + 2, &LevelOneDividendCell<2>},
    {chain_l1::kDividend4, &LevelOneDividendCell<3>},
    {chain_l1::kContractSize, &ChainContractSizeCell<SLevelOneCells>},
    {chain_l1::kSumDelta, &LevelOneGreekSumCell<chain_l1::kSumDelta>},
    {chain_l1::kSumGamma, &LevelOneGreekSumCell<chain_l1::kSumGamma>},
    {chain_l1::kSumTheta, &LevelOneGreekSumCell<chain_l1::kSumTheta>},
};
static_assert(std::size(kLevelOneColumns) == chain_l1::kCount);

const CGridColumnTable<COcRow, SLevelOneCells>& LevelOneColumns() {
  static const CGridColumnTable<COcRow, SLevelOneCells> table{kLevelOneColumns};
  return table;
}

}  // namespace

// Without a quote the whole line is blank, including the position, profit and greek sums that do
// not come from the quote.
CString ChainLevelOneText(const COcRow& underlying, int column, const SChainTextFormat& format,
                          const double (&greekSums)[3]) {
  if (!underlying.quoteInfo) return CString();
  return LevelOneColumns()
      .Text(underlying, column, SLevelOneCells{format, greekSums})
      .LeftWhole(kChainCellChars);
}

// Only the text colour is handed back, so whatever a look function sets besides it has no effect
// on this line.
COLORREF ChainLevelOneLook(const COcRow& underlying, int column, const SChainPalette& palette) {
  SCellLook look{palette.text};
  if (!underlying.quoteInfo) return look.text;
  const SChainTextFormat format;
  // Zeros only fill the reference: no look function of this table reads the sums.
  const double sums[3] = {};
  LevelOneColumns().Look(underlying, column, SLevelOneCells{format, sums, &palette}, look);
  return look.text;
}

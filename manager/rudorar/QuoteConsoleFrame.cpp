/*
 * Turns quotes and the main window's account list into console lines. Subscribe registers the
 * symbols and asks for a snapshot; the snapshot's records and the later updates both end in Take,
 * which keeps the latest prices per symbol and counts the quotes. The one-second timer drives the
 * two periodic reports, which read that shared state and remember what they last printed. With no
 * output stream the quotes are still counted and kept, but nothing is printed.
 */
#include "manager/rudorar/QuoteConsoleFrame.h"

#include <algorithm>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Utf.h"

namespace {

// Level 1 quotes of every market, as the windows ask for them.
constexpr const char* kAnyMarket = "*";

// The cache's registry is keyed by symbol and market in one text: "IBM" becomes "IBM@*".
CString QuoteKey(const CString& sym) { return sym + "@" + kAnyMarket; }

}  // namespace

CQuoteConsoleFrame::CQuoteConsoleFrame(std::vector<CString> symbols, std::FILE* out)
    : CBaseFrame(0), m_symbols(std::move(symbols)), m_out(out) {
  SetPeriodicFlags(kTimer1s);
}

CQuoteConsoleFrame::~CQuoteConsoleFrame() = default;

std::vector<CString> CQuoteConsoleFrame::ParseSymbols(const CString& text) {
  std::vector<CString> symbols;
  CString sym;
  // Ends the symbol collected so far. Empty pieces and repeats are dropped, so "ibm, msft IBM"
  // gives IBM and MSFT in the order first named.
  auto flush = [&] {
    sym.Trim();
    sym.MakeUpper();
    if (!sym.IsEmpty() && std::find(symbols.begin(), symbols.end(), sym) == symbols.end()) {
      symbols.push_back(sym);
    }
    sym.Empty();
  };
  for (char c : text.Str()) {
    if (c == ',' || c == ' ') {
      flush();
    } else {
      sym += c;
    }
  }
  // The last symbol has no separator behind it, so the loop leaves it unfinished.
  flush();
  return symbols;
}

bool CQuoteConsoleFrame::Subscribe() {
  if (m_symbols.empty() || !HasGlobal()) return false;
  CBaseCache& cache = StationCache();
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  for (const CString& sym : m_symbols) {
    // Registration comes before the request goes out, and it stays in place when the send returns
    // false.
    cache.RegTable.Register(QuoteKey(sym), MsgTypes::QuoteMsg, this);
    request.AddSym(sym, kAnyMarket);
  }
  return StationSession().SendToQuoteServer(request, request.Object, this, true);
}

double CQuoteConsoleFrame::GetLastPrice(const CString& sym) const {
  auto it = m_last.find(sym);
  // Looked up with find, so asking about an unknown symbol adds no entry. The result is also 0
  // while the symbol's quotes have carried no last price.
  return it == m_last.end() ? 0 : it->second.last;
}

void CQuoteConsoleFrame::Take(const CQuoteMsg& quote) {
  ++m_quoteCount;
  SLast& last = m_last[quote.Sym];
  // A quote may carry only some prices. Those it does not flag keep their earlier value, or 0 if
  // there was none.
  if (quote.Presence[0] & CQuoteMsg::kHasLast) last.last = quote.LastPrice;
  if (quote.Presence[0] & CQuoteMsg::kHasBid) last.bid = quote.BidPrice;
  if (quote.Presence[0] & CQuoteMsg::kHasAsk) last.ask = quote.AskPrice;
  if (last.seen || !m_out) return;
  last.seen = true;
  std::fprintf(m_out, "Quote %s: last %.2f bid %.2f ask %.2f\n",
               PrintableText(quote.Sym.Str()).c_str(), last.last, last.bid, last.ask);
  std::fflush(m_out);
}

void CQuoteConsoleFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (msg && msg->MsgType == MsgTypes::QuoteMsg) Take(static_cast<const CQuoteMsg&>(*msg));
}

// A snapshot comes back addressed to the window that asked: a record for each symbol.
void CQuoteConsoleFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || msg->MsgType != MsgTypes::QuoteRplyMsg) return;
  for (const auto& item : static_cast<const CQuoteRplyMsg&>(*msg).GetQuoteItems()) {
    CQuoteMsg quote;
    quote.Sym = item->Sym;
    quote.LastPrice = item->LastPrice;
    quote.BidPrice = item->BidPrice;
    quote.AskPrice = item->AskPrice;
    // Take reads only flagged prices, so without these bits the snapshot's values would be
    // ignored.
    quote.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk;
    Take(quote);
  }
}

void CQuoteConsoleFrame::RefreshView() { Subscribe(); }

void CQuoteConsoleFrame::OnTimer1s() {
  // Counted on each tick, before the early return, so that it measures seconds and not summary
  // periods.
  ++m_secondsSinceAccounts;
  // From 5, four ticks only count down; the fifth reaches 0, prints and starts again.
  if (--m_secondsToSummary > 0) return;
  m_secondsToSummary = kSummarySeconds;
  PrintSummary();
  PrintAccounts();
}

void CQuoteConsoleFrame::PrintAccounts() {
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  CZevIdavView* view = main ? main->GetMainList() : nullptr;
  // The counter starts at 30, so the first list need not wait. After a print, the checks at 5 to
  // 25 seconds stop here and the one at 30 may print.
  if (!m_out || !view || m_secondsSinceAccounts < kAccountSeconds) return;
  // Account, description, realized, unrealized and total P&L, under the list's own headings.
  static constexpr int kColumns[] = {0, 2, 4, 5, 6};
  CListCtrl& list = view->GetListCtrl();
  CString text;
  for (int item = 0; item < list.GetItemCount(); ++item) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
    for (int column : kColumns) {
      // The separators give a row the form "account (description), heading value, heading value,
      // heading value".
      if (column != kColumns[0]) text += column == 2 ? " (" : ", ";
      if (column > 2) {
        LVCOLUMN info{};
        char heading[64] = {};
        info.mask = LVCF_TEXT;
        info.pszText = heading;
        info.cchTextMax = sizeof(heading);
        list.GetColumn(column, &info);
        text.AppendFormat("%s %s", heading, view->GetCellText(row, column).GetString());
      } else {
        text += view->GetCellText(row, column);
      }
      if (column == 2) text += ")";
    }
    text += "\n";
  }
  // An empty or unchanged list leaves the counter running, so once 30 seconds have passed a change
  // is printed at the next five-second check.
  if (text.IsEmpty() || text == m_accountsShown) return;
  m_accountsShown = text;
  m_secondsSinceAccounts = 0;
  // Account names and descriptions come from the server: shown, never obeyed by the terminal.
  std::fprintf(m_out, "Accounts:\n%s", PrintableText(text.Str()).c_str());
  std::fflush(m_out);
}

void CQuoteConsoleFrame::PrintSummary() {
  // A period without quotes prints nothing. It adds nothing to the count either, so the next
  // difference still covers one period.
  if (!m_out || m_quoteCount == m_countAtSummary) return;
  CString line;
  line.Format("Quotes: %llu in the last %d s;",
              static_cast<unsigned long long>(m_quoteCount - m_countAtSummary), kSummarySeconds);
  m_countAtSummary = m_quoteCount;
  // Goes by the requested order, leaving out symbols with no quote yet, as in "Quotes: 12 in the
  // last 5 s; IBM 100.50 MSFT 200.25".
  for (const CString& sym : m_symbols) {
    auto it = m_last.find(sym);
    if (it != m_last.end()) line.AppendFormat(" %s %.2f", sym.GetString(), it->second.last);
  }
  std::fprintf(m_out, "%s\n", PrintableText(line.Str()).c_str());
  std::fflush(m_out);
}

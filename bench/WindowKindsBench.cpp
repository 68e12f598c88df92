// Every window kind's paint through Qt, in the station on screen logged in to the test servers
// (the order server's demo book, the quote server's prices, option series and futures contract),
// one window of each kind open at 1000 by 760 pixels, every list or grid given at least a page of
// rows (kFillers, after the desk's orders):
// - repaint/kind_N: the whole window invalidated (its frame and every child) and put on screen:
//   painted by the model, composed by the presenter and shown by Qt. Goal: under 8 ms.
// - one_row/kind_N: in a window that shows a list or a grid, the area of one row of its main one
//   invalidated and put on screen the same way. Goal: under 0.2 ms.
// The label names the window's class; "rows" counts the rows of its main list or grid (the one
// whose rows cover most of the window; 0: the window has none), "page" the rows its visible area
// holds, "ops" the drawings of its pictures after the repaint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/StationOnScreen.h"
#include "guilib/GridCtrl.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/core/cache/FeedChannels.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/session/FrameHub.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/market/brokers/BobWindow.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "manager/market/imbalance/ImbalanceWindow.h"
#include "manager/market/locate/LocateRows.h"
#include "manager/market/locate/LocateWindow.h"
#include "manager/market/news/NewsWindow.h"
#include "manager/market/tradesum/TradeSumWindow.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "msglib/ReceivedMsgFactory.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "socketlib/SocketMessages.h"

namespace {

using station_bench::CStationOnScreen;

constexpr CRect kPage(0, 0, 1000, 760);

// More symbols than a page of rows: the quote server prices any symbol.
constexpr const char* kPageSymbols[] = {
    "IBM",  "MSFT", "AAPL", "GOOG", "AMZN", "ORCL", "INTC", "CSCO", "NVDA", "QCOM", "ADBE", "AMD",
    "AVGO", "CRM",  "CVX",  "DIS",  "GE",   "GS",   "HD",   "JNJ",  "JPM",  "KO",   "MA",   "MCD",
    "MMM",  "MRK",  "NKE",  "PEP",  "PFE",  "PG",   "SBUX", "T",    "TXN",  "UNH",  "UPS",  "V",
    "VZ",   "WMT",  "XOM",  "BA",   "CAT",  "COST", "DE",   "F",    "GM",   "HON",  "LMT",  "LOW",
    "MO",   "NFLX", "PYPL", "QQQ",  "SPY",  "TGT",  "TSLA", "UBER", "USB",  "WFC",  "ZM",   "ABT"};
constexpr int kPageSymbolCount = static_cast<int>(std::size(kPageSymbols));

// A window of one kind as the benchmarks find it.
struct SKindWindow {
  CBaseFrame* frame = nullptr;
  std::string name;
  HWND list = nullptr;  // its main list or grid
  CRect row;            // one row of it, in its client coordinates
  int rows = 0;
  int page = 0;  // the rows its visible area holds
};

// The descendants of `h`, parents first.
std::vector<HWND> Descendants(HWND h) {
  std::vector<HWND> all{h};
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (HWND c : WindowManager::Get().Children(all[i])) all.push_back(c);
  }
  all.erase(all.begin());
  return all;
}

// The window's main list or grid: of its visible ones, the one whose rows cover the most of
// it (else the largest); one row of it, its count of rows and the rows its area holds.
void FindList(SKindWindow& window) {
  long best = -1;
  for (HWND h : Descendants(window.frame->GetSafeHwnd())) {
    if (!::IsWindowVisible(h)) continue;
    const CRect client = WindowManager::Get().GetClientRect(h);
    CRect row;
    int rows = 0;
    int page = 0;
    if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(h))) {
      const int first = grid->GetFixedRowCount();
      const int top = grid->GetFixedRowHeight();
      const int height = first < grid->GetRowCount() ? grid->GetRowHeight(first) : 0;
      row = CRect(0, top, client.right, top + std::max(height, 1));
      rows = grid->GetRowCount() - first;
      page = height > 0 ? (client.bottom - top + height - 1) / height : 0;
    } else if (IsClassOf(h, "SysListView32")) {
      rows = static_cast<int>(::SendMessage(h, LVM_GETITEMCOUNT, 0, 0));
      CRect item(LVIR_BOUNDS, 0, 0, 0);
      const int top = static_cast<int>(::SendMessage(h, LVM_GETTOPINDEX, 0, 0));
      if (rows == 0 || !::SendMessage(h, LVM_GETITEMRECT, static_cast<WPARAM>(top),
                                      reinterpret_cast<LPARAM>(&item))) {
        item = CRect(0, 0, client.right, 16);
      }
      row = CRect(0, item.top, client.right, item.bottom);
      page = static_cast<int>(::SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
    } else {
      continue;
    }
    const long area = static_cast<long>(client.Width()) * client.Height();
    const long covered = static_cast<long>(client.Width()) * row.Height() * std::min(rows, page);
    // Covered area first, the whole area breaking ties (both fit in 32 bits each).
    const long rank = (covered << 32) + area;
    if (rank <= best) continue;
    best = rank;
    window.list = h;
    window.row = row;
    window.rows = rows;
    window.page = page;
  }
}

// The desk's order flow: every page symbol with a quote (the stock watch asks for those of the
// rows it shows) bought in both demo accounts at its ask, as a ticket showing the quote sends the
// order (the test order server fills it at once), so that the order, trade and position windows
// hold more than a page.
void SendPageOrders(CGlobal& global, CBaseFrame* ticket) {
  for (const char* acct : {"DEMO1", "DEMO2"}) {
    for (const char* symbol : kPageSymbols) {
      CQuoteInfo* quote = global.Cache.FindQuoteInfo(symbol);
      if (!quote || quote->AskCopy() <= 0) continue;
      COrderMsg order;
      order.AddReason(MsgReasons::Create);
      order.Instrument = 'E';
      order.Acct = acct;
      order.Sym = symbol;
      order.Side = 'B';
      order.Qty = 100;
      order.LmtPrice = quote->AskCopy();
      order.PriceType = static_cast<int>(PriceTypes::Lmt);
      order.Tif = 'D';
      order.Dest = "ARCA";
      global.FrameHub.SendOrder(&order, ticket, quote, true);
    }
  }
}

// What the fillers work with: the station and the feed items the bench keeps for the feed
// windows (which hold pointers to them).
struct SFill {
  CStationOnScreen& station;
  std::vector<std::unique_ptr<CRssFeedItem>>& items;
};

// A frame of a quote server as the station's connection hands it over: read into the received
// message's class and queued for the GUI thread's dispatch.
void DeliverFrame(CGlobal& global, MsgTypes type, const char* frame, int length) {
  CBaseMsg generic(type);
  if (!generic.OrvReadFrame(frame, length)) return;
  std::unique_ptr<CBaseMsg> received = MakeReceivedMsg(&generic);
  global.QueueReceivedMsg(received ? std::move(received) : std::make_unique<CBaseMsg>(generic),
                          nullptr);
}

// A message of a quote server, in its text form.
void Deliver(CGlobal& global, CBaseMsg& msg) {
  CString wire;
  if (msg.OrvEncode(wire)) DeliverFrame(global, msg.MsgType, wire.GetString(), wire.GetLength());
}

void FillWatch(SFill&, CBaseFrame& frame) {
  auto& watch = dynamic_cast<CStockWatchFrame&>(frame);
  for (const char* symbol : kPageSymbols) watch.GetView()->AddEnteredRow(symbol);
}

void FillLadder(SFill&, CBaseFrame& frame) {
  // The ladder shows futures only: the quote server's contract.
  dynamic_cast<CDomeFrame&>(frame).SetSymbol("ESZ6", true, false);
}

// IBM's series: the demo quote server lists three strikes of each of two expiries, all of
// which the chain shows.
void FillChain(SFill&, CBaseFrame& frame) {
  dynamic_cast<COptionsChainFrame&>(frame).LoadSymbol("IBM", true, false);
}

// IBM's book of brokers; the demo quote server keeps no brokers' day, so the rows come from
// the trades pushed on its tape, each naming its buying and selling broker.
void FillBrokers(SFill& fill, CBaseFrame& frame) {
  auto& brokers = dynamic_cast<CBobFrame&>(frame);
  brokers.GetView()->LoadSymbol("IBM");
  fill.station.Loop().PumpUntil([&] { return brokers.IsReplyReceived(); }, 3000);
  for (int i = 0; i < kPageSymbolCount; ++i) {
    CQuoteMsg print;
    print.Sym = "IBM";
    print.Object = "IBM@t";
    print.MarketLetter = 't';
    print.LastPrice = 150 + 0.01 * i;
    print.LastSize = 100 * (1 + i % 5);
    print.UpdateTime = "093000";
    print.TextS10 = CString("B") + kPageSymbols[i];
    print.TextS12 = CString("S") + kPageSymbols[i];
    print.Presence[0] = CQuoteMsg::kHasLast;
    // The binary form, the one that carries the brokers of a trade.
    BYTE frame[kMaxFrame2Len];
    const int length = print.OrvEncode2(frame, sizeof frame);
    if (length > 0) {
      DeliverFrame(fill.station.Global(), MsgTypes::QuoteMsg, reinterpret_cast<char*>(frame),
                   length);
    }
  }
}

// The three headlines of the day of each symbol of a several-symbol news window.
void FillNews(SFill&, CBaseFrame& frame) {
  auto& news = dynamic_cast<CNewsFrame&>(frame);
  news.SetSeveralSymbols(true);
  for (const char* symbol : station_bench::kSymbols) news.TakeDroppedSymbol(symbol);
}

// The executions (from the desk's orders) given most of the window, as the trader drags the
// splitter down: new, the pane above the totals is 100 pixels high.
void FillTradeSummary(SFill&, CBaseFrame& frame) {
  CTradeSumView* executions = dynamic_cast<CTradeSumFrame&>(frame).GetView();
  if (auto* splitter = dynamic_cast<CSplitterWnd*>(executions->GetParent())) {
    splitter->SetRowInfo(0, 560, 10);
    splitter->RecalcLayout();
  }
}

// The trader's staged orders: a page symbol each.
void FillStaged(SFill&, CBaseFrame& frame) {
  CAoeStagedView* staged = dynamic_cast<CAoeFrame&>(frame).GetStagedView();
  for (const char* symbol : kPageSymbols) {
    CStagedOrder order;
    order.Qty = 1000;
    order.Acct = "DEMO1";
    order.Side = "Buy";
    order.Sym = symbol;
    order.Dest = "ARCA";
    order.PriceText = "50.25";
    staged->AddStagedRow(order);
  }
}

// A locate of each page symbol, typed into the window's bar and sent. The server's answer to
// each opens a box of its own (the demo book lends hardly any), which the trader closes.
void FillLocates(SFill& fill, CBaseFrame& frame) {
  auto& locates = dynamic_cast<CLocateFrame&>(frame);
  const std::vector<HWND> before = WindowManager::Get().TopLevelWindows();
  for (const char* symbol : kPageSymbols) {
    locates.Bar().SetDlgItemText(kLocateQtyEdit, "500");
    locates.Bar().Symbol().SetWindowText(symbol);
    locates.SendLocate();
  }
  const auto answers = [&] {
    std::vector<HWND> boxes;
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      if (IsClassOf(h, "#32770") && std::find(before.begin(), before.end(), h) == before.end())
        boxes.push_back(h);
    }
    return boxes;
  };
  fill.station.Loop().PumpUntil([&] { return answers().size() >= std::size(kPageSymbols); }, 5000);
  for (HWND box : answers()) ::SendMessage(box, WM_COMMAND, IDOK, 0);
}

// Feed items, one a page symbol, as the window's own fetch of its feed would add them.
template <typename Frame>
void FillFeed(SFill& fill, CBaseFrame& frame) {
  auto* list = dynamic_cast<Frame&>(frame).GetListView();
  for (int i = 0; i < kPageSymbolCount; ++i) {
    auto item = std::make_unique<CRssFeedItem>();
    item->title.Format("%s reports its quarter", kPageSymbols[i]);
    item->description = "Revenue and earnings against the estimates, and the year ahead.";
    item->link.Format("https://feed.example/%d", i);
    item->published = item->timeAdded = GetClock().Now() - 60 * i;
    item->symbols = {kPageSymbols[i]};
    item->symbolText = kPageSymbols[i];
    list->AddItem(item.get());
    fill.items.push_back(std::move(item));
  }
}

// A message of the order server as the station's main connection hands it over: its wire form
// read back and posted to the main window.
void DeliverFromOrderServer(CGlobal& global, CBaseMsg& msg) {
  CString wire;
  if (!msg.OrvEncode(wire)) return;
  auto generic = std::make_unique<CBaseMsg>(msg.MsgType);
  if (!generic->OrvReadFrame(wire.GetString(), wire.GetLength())) return;
  global.GetMainWindow()->SendMessage(WM_SOCKET_RECEIVED,
                                      reinterpret_cast<WPARAM>(global.GetMainConnection()),
                                      reinterpret_cast<LPARAM>(generic.release()));
}

// Log lines the server marks for the trader's attention, as it pushes them; the trader keeps
// the alert boxes off.
void FillNotifications(SFill& fill, CBaseFrame&) {
  constexpr int kAttention = 1;
  CGlobal& global = fill.station.Global();
  global.Settings.Misc.AlertBox = false;
  for (int i = 0; i < kPageSymbolCount; ++i) {
    CLogMsg log;
    log.Acct = "DEMO1";
    log.Time = "093000";
    log.LogMsg.Format("Alert: %s crossed its limit", kPageSymbols[i]);
    log.RecordId = 90000 + i;
    log.Instrument = 'E';
    log.Flags = kAttention;
    DeliverFromOrderServer(global, log);
  }
}

// The exchange's order imbalances of the page symbols, pushed as alerts.
void FillImbalances(SFill& fill, CBaseFrame&) {
  constexpr int kImbalanceKind = 1 << 2;
  for (int i = 0; i < kPageSymbolCount; ++i) {
    CAlert2Msg alert;
    alert.ListName = "NYSE";
    alert.Symbol = kPageSymbols[i];
    const bool buy = i % 2 == 0;
    alert.StatusBits = (buy ? 1 : 2) | kImbalanceKind;
    (buy ? alert.Qty3 : alert.Qty4) = 1000 * (1 + i % 7);
    alert.Price3 = 50 + i;
    alert.Price4 = 50.05 + i;
    alert.Number4 = 20000 + 100 * i;
    alert.Time1 = "092800";
    alert.PriceFlags = CAlert2Msg::kHasPrice3 | CAlert2Msg::kHasPrice4;
    Deliver(fill.station.Global(), alert);
  }
}

constexpr int kPageRecords = 48;

// Traders a supervisor adds to the firm: the order server keeps each and pushes its record to
// the trader list.
void FillTraders(SFill& fill, CBaseFrame&) {
  for (int i = 0; i < kPageRecords; ++i) {
    CStationMaintRqstMsg request;
    request.Action = 'A';
    request.Station.Format("PAGE%02d", i);
    request.Description.Format("Page trader %d", i);
    request.StationType = 'T';
    request.TraderType = 'B';
    request.Firm = "DEMOFIRM";
    request.Firm2 = "DEMOCLEAR";
    request.ShareLimit = 25000;
    request.DollarLimit = 5000000;
    request.Password = "page1234";
    fill.station.Global().SendToServer(&request);
  }
}

// Accounts a supervisor adds, in groups of four: the order server pushes each to the account
// list.
void FillAccounts(SFill& fill, CBaseFrame&) {
  for (int i = 0; i < kPageRecords; ++i) {
    CAcctMaintRqstMsg request;
    request.Action = 'A';
    request.Acct.Format("PAGE%02d", i);
    request.Description.Format("Page account %d", i);
    request.GroupId.Format("PG%02d", i / 4);
    request.Instrument = 'E';
    fill.station.Global().SendToServer(&request);
  }
}

// The trader's master groups, as the group setup dialog stores them: the demo accounts' group,
// then groups of the page accounts by their group ids.
void FillGroups(SFill& fill, CBaseFrame&) {
  constexpr int kByGroupId = 0;
  for (int i = 0; i < kPageRecords; ++i) {
    CString name;
    name.Format("GROUP%02d", i);
    CStringList members;
    CString id;
    id.Format("PG%02d", i % (kPageRecords / 4));
    members.AddTail(i == 0 ? CString("DEMO") : id);
    fill.station.Global().Cache.MasterGroups().SetMasterGroup(name, members, kByGroupId, 1e6, 5e5,
                                                              5e5, 2e6);
  }
}

// How a window of each kind is given a page of rows beyond what the servers and the desk's
// orders bring it.
struct SFiller {
  int kind;
  void (*fill)(SFill&, CBaseFrame&);
};
const SFiller kFillers[] = {
    {CStockWatchFrame::kKind, FillWatch},
    {CDomeFrame::kKind, FillLadder},
    {COptionsChainFrame::kKind, FillChain},
    {CBobFrame::kKind, FillBrokers},
    {CNewsFrame::kKind, FillNews},
    {CAoeFrame::kKind, FillStaged},
    {CLocateFrame::kKind, FillLocates},
    {CRssFeedFrame::kKind, FillFeed<CRssFeedFrame>},
    {CSeekingAlphaFrame::kKind, FillFeed<CSeekingAlphaFrame>},
    {CImbMonFrame::kKind, FillImbalances},
    {CTraderListFrame::kKind, FillTraders},
    {CAcctListFrame::kKind, FillAccounts},
    {CGroupRiskFrame::kKind, FillGroups},
    {CNotifLogFrame::kKind, FillNotifications},
    {CTradeSumFrame::kKind, FillTradeSummary},
};

// The station with one window of every kind open, made at the first case that needs it.
class CEveryKind {
 public:
  CEveryKind() : m_station(0, {"--options", "--futures"}) {
    if (!m_station.Ready()) return;
    for (const SKindTemplate& kind : KindTemplates()) {
      auto& frames = m_station.Global().GetFrameList();
      const std::vector<CBaseFrame*> before = frames;
      m_station.Global().OpenWindowOfKind(kind.kind);
      m_station.Loop().PumpWait(100);
      for (CBaseFrame* frame : m_station.Global().GetFrameList()) {
        if (std::find(before.begin(), before.end(), frame) != before.end()) continue;
        SKindWindow& window = m_windows[kind.kind];
        window.frame = frame;
        window.name = frame->GetRuntimeClass()->m_lpszClassName;
        frame->MoveWindow(kPage);
        break;
      }
    }
    // The replies in, then each kind's own rows and their prices, then the desk's orders.
    m_station.Loop().PumpWait(2000);
    for (const SFiller& filler : kFillers) {
      auto it = m_windows.find(filler.kind);
      SFill fill{m_station, m_feedItems};
      if (it != m_windows.end()) filler.fill(fill, *it->second.frame);
    }
    // The quotes of the stock watch's rows in: the orders go at them.
    m_station.Loop().PumpWait(2000);
    const SKindWindow* ticket = Window(CLevelOneFrame::kKind);
    SendPageOrders(m_station.Global(), ticket ? ticket->frame : nullptr);
    m_station.Loop().PumpWait(3000);
    for (auto& [kind, window] : m_windows) FindList(window);
    ToPixels();
  }
  bool Ready() { return m_station.Ready(); }
  const SKindWindow* Window(int kind) const {
    auto it = m_windows.find(kind);
    return it == m_windows.end() ? nullptr : &it->second;
  }
  void ToPixels() {
    m_station.Presenter().Refresh();
    QApplication::processEvents();
  }

 private:
  std::vector<std::unique_ptr<CRssFeedItem>> m_feedItems;  // outlive the windows showing them
  CStationOnScreen m_station;
  std::map<int, SKindWindow> m_windows;
};

std::unique_ptr<CEveryKind> g_station;

const SKindWindow* KindWindow(benchmark::State& state, int kind) {
  const SKindWindow* window = g_station ? g_station->Window(kind) : nullptr;
  if (!window) state.SkipWithError("the kind's window is gone");
  return window;
}

void Report(benchmark::State& state, const SKindWindow& window) {
  state.SetLabel(window.name);
  state.counters["rows"] = window.rows;
  state.counters["page"] = window.page;
  std::size_t ops = 0;
  for (HWND h : Descendants(window.frame->GetSafeHwnd())) {
    ops += WindowManager::Get().Screen(h)->Size();
  }
  state.counters["ops"] = static_cast<double>(ops);
}

void Repaint(benchmark::State& state, int kind) {
  const SKindWindow* window = KindWindow(state, kind);
  if (!window) return;
  for (auto _ : state) {
    window->frame->RedrawWindow(nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    g_station->ToPixels();
  }
  Report(state, *window);
}

void OneRow(benchmark::State& state, int kind) {
  const SKindWindow* window = KindWindow(state, kind);
  if (!window) return;
  for (auto _ : state) {
    WindowManager::Get().Invalidate(window->list, &window->row, false);
    g_station->ToPixels();
  }
  Report(state, *window);
}

}  // namespace

// The Qt application outlives the station.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // The station opens every kind first: a case is made for each window that opened, and a
  // one-row case for each that shows a list or grid.
  g_station = std::make_unique<CEveryKind>();
  if (!g_station->Ready()) {
    benchmark::RegisterBenchmark("every_kind", [](benchmark::State& state) {
      state.SkipWithError("the station did not log in");
    });
  }
  for (const SKindTemplate& kind : KindTemplates()) {
    const std::string name = "kind_" + std::to_string(kind.kind);
    const int k = kind.kind;
    const SKindWindow* window = g_station->Ready() ? g_station->Window(k) : nullptr;
    if (!window) {
      if (g_station->Ready())
        std::fprintf(stderr, "window_kinds_bench: %s opens no window\n", name.c_str());
      continue;
    }
    benchmark::RegisterBenchmark(("repaint/" + name).c_str(), [k](benchmark::State& state) {
      Repaint(state, k);
    })->Unit(benchmark::kMillisecond);
    if (!window->list) continue;
    benchmark::RegisterBenchmark(("one_row/" + name).c_str(), [k](benchmark::State& state) {
      OneRow(state, k);
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_station.reset();
  return 0;
}

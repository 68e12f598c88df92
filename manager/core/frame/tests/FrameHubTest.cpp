// The frame hub: a broadcast reaches every frame and the local programs with its action; one
// upstream quote subscription serves every window and program that shows a symbol, and only
// the last of them to go cancels it; a request is split by service and sent in batches.

#include <functional>
#include <string>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Wnd.h"

namespace {

// Requests of one symbol the quote server received: subscriptions and cancels.
struct SUpstream {
  int subscribes = 0;
  int cancels = 0;
};

// The wire form is the symbol, "@" and an origin, such as "IBM@*". Comparing the first four
// characters with "IBM@" keeps a longer symbol such as "IBMX@*" out of the count.
SUpstream UpstreamOf(const CQuoteServer& server, const CString& sym) {
  SUpstream counts;
  for (const auto& request : server.GetQuoteRequests()) {
    for (const CString& wire : request.syms) {
      if (wire.Left(sym.GetLength() + 1) != sym + "@") continue;
      (request.registering || request.snapshot ? counts.subscribes : counts.cancels)++;
    }
  }
  return counts;
}

// Both flags follow subscribe, so a request made with false is one that UpstreamOf counts as a
// cancel.
CQuoteRqstMsg QuoteRequest(const char* sym, bool subscribe) {
  CQuoteRqstMsg request;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.AddSym(sym, "*");
  return request;
}

}  // namespace

class FrameHubBroadcasts : public SessionTest {};

// Every case runs one hub call and compares what two windows recorded and, where an action is
// given, the last general message at two programs.
TEST_F(FrameHubBroadcasts, EachEventReachesEveryFrameAndTheProgramsWithItsAction) {
  MainFrame();
  CLocalProgramStub first(*m_loop, *m_global, 118, 501);
  CLocalProgramStub second(*m_loop, *m_global, 119, 502);
  CRecordingFrame windows[2];
  CFrameHub& hub = m_global->FrameHub;
  // An empty event means that the windows must record nothing for this call, as with minimize,
  // which only the programs hear of.
  struct Case {
    const char* name;
    std::function<void()> run;
    int action;  // 0: the programs are not told
    std::string event;
  };
  const Case cases[] = {
      {"settings", [&] { hub.BroadcastSettingsChanged({{OrderDefault::QtyToOpen}}); }, 82,
       "settings mask"},
      {"refresh", [&] { hub.RefreshAllWindows(); }, 4, "refresh"},
      {"cache reset", [&] { hub.ResetCacheAndNotify(); }, 5, "cache reset"},
      {"time zone", [&] { hub.SetTimeZoneOffset(CString("-4.5")); }, 90016, "time zone"},
      {"accounts loaded", [&] { hub.BroadcastAccountsLoaded(); }, 0, "accounts loaded"},
      {"destinations", [&] { hub.BroadcastDestinationsChanged(); }, 0, "destinations"},
      {"link symbol", [&] { hub.BroadcastLinkSymbol("IBM", "", 3, nullptr, nullptr, false, 0, 0); },
       21, "link IBM 3"},
      {"server time", [&] { hub.SetServerTimeOffset("093000"); }, 90000, "server time"},
      {"mail blink stopped", [&] { hub.StopMailBlink(); }, 17, "mail"},
      {"link mode on", [&] { hub.BeginLinkMode("MSFT", "text"); }, 19, "link mode MSFT"},
      {"link mode off", [&] { hub.EndLinkMode(); }, 20, ""},
      {"topmost", [&] { hub.ClearTopmostExcept(nullptr, nullptr); }, 58, "topmost cleared"},
      {"order target", [&] { hub.ClearOrderTargets(nullptr, nullptr); }, 46,
       "order target cleared"},
      {"to order window", [&] { hub.SendToOrderWindow(nullptr, nullptr, "AAPL"); }, 45,
       "to order window AAPL"},
      {"minimize", [&] { hub.MinimizeAll(); }, 11, ""},
      {"restore", [&] { hub.RestoreAll(nullptr); }, 12, ""},
      {"accounts reset", [&] { hub.BroadcastAccountsReset(); }, 0, "accounts reset"},
      {"start-up complete", [&] { hub.BroadcastStartupComplete(); }, 0, "start-up complete"},
      {"commissions", [&] { hub.BroadcastCommissionRatesChanged(); }, 0, "commissions"},
      {"interest rates", [&] { hub.BroadcastInterestRates({}); }, 0, "interest rates"},
      {"order list", [&] { hub.BroadcastOrderListLoaded('E'); }, 0, "orders loaded E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Read from the first program but used for both, so it relies on the two having heard the same
    // number of messages so far. Waiting for both at the end of a case keeps them level for the
    // next one.
    const std::size_t heard = first.Generals().size();
    for (CRecordingFrame& window : windows) window.events.clear();
    c.run();
    // The whole event list is compared, so a window told twice fails just like one not told.
    const std::vector<std::string> expected =
        c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event};
    for (CRecordingFrame& window : windows) EXPECT_EQ(window.events, expected);
    // Action 0 has no message to wait for, so the case ends with the windows.
    if (c.action == 0) continue;
    for (CLocalProgramStub* program : {&first, &second}) {
      ASSERT_TRUE(WaitFor([&] { return program->Generals().size() > heard; }));
      EXPECT_EQ(program->Generals().back().first, c.action);
    }
  }
  // The offset is kept in seconds: -4.5 hours times 3600 is -16200.
  EXPECT_EQ(m_global->GetTimeZoneOffset(), -16200);
  // Returns the value of the first message with that action. The fallback text cannot be mistaken
  // for an empty value that was really sent.
  auto heardValue = [&](int action) {
    for (const auto& [got, value] : first.Generals()) {
      if (got == action) return value;
    }
    return CString("(not heard)");
  };
  // The empty second text leaves just a space between the two commas, so the group is still the
  // third field.
  EXPECT_EQ(heardValue(21), "IBM, ,3") << "symbol, second text, group";
  EXPECT_EQ(heardValue(19), "1, MSFT, text") << "the new group, link symbol and text";
  EXPECT_EQ(heardValue(45), "0, AAPL") << "nobody's identity, then the symbol";
}

// With DisableSimLinking on, a link from the window of kind 101 must pass over the window of kind
// 102 and the program of kind 101, yet still reach the window of kind 104 and the program of kind
// 119. With it off they all hear it, except the source.
TEST_F(FrameHubBroadcasts, ALinkedSymbolFromATradingWindowSkipsTheOtherTradingWindows) {
  MainFrame();
  CLocalProgramStub trading(*m_loop, *m_global, 101, 801);
  CLocalProgramStub dde(*m_loop, *m_global, 119, 802);
  CRecordingFrame levelOne(101);
  CRecordingFrame levelTwo(102);
  CRecordingFrame watch(104);
  CFrameHub& hub = m_global->FrameHub;
  // The count covers everything since the stub connected, so each pass compares it with the number
  // taken before its own broadcast.
  auto linksHeard = [](const CLocalProgramStub& program) {
    int count = 0;
    for (const auto& general : program.Generals()) count += general.first == 21 ? 1 : 0;
    return count;
  };
  for (bool apart : {true, false}) {
    SCOPED_TRACE(apart ? "trading windows kept apart" : "every window linked");
    m_global->Settings.Misc.DisableSimLinking = apart;
    for (CRecordingFrame* window : {&levelOne, &levelTwo, &watch}) window->events.clear();
    const int tradingHeard = linksHeard(trading);
    const int ddeHeard = linksHeard(dde);
    hub.BroadcastLinkSymbol("IBM", "", 2, nullptr, &levelOne, false, 0, 0);
    // The DDE program hears the link in both passes, so its message marks the moment when the
    // broadcast has gone out. Without such a marker, the check that the trading program heard
    // nothing could pass simply by being too early.
    ASSERT_TRUE(WaitFor([&] { return linksHeard(dde) == ddeHeard + 1; }));
    EXPECT_TRUE(levelOne.events.empty()) << "the source is not told";
    EXPECT_EQ(levelTwo.events.empty(), apart);
    EXPECT_EQ(watch.events, std::vector<std::string>{"link IBM 2"});
    if (apart) {
      // What reached the DDE program has reached the trading program too by now, if anything.
      m_loop->PumpPending();
      EXPECT_EQ(linksHeard(trading), tradingHeard);
    } else {
      ASSERT_TRUE(WaitFor([&] { return linksHeard(trading) == tradingHeard + 1; }));
    }
  }
}

TEST_F(FrameHubBroadcasts, WindowsCycleAfterThePrograms) {
  MainFrame();
  CLocalProgramStub program(*m_loop, *m_global, 118, 601);
  // The station's end of the stub's connection is what the hub and the link-group map use to
  // identify a program.
  CDataSocket* station = program.StationSide();
  // With neither a program nor a window to start from, the walk begins at the first one of kind
  // 118.
  m_global->FrameHub.ActivateNextWindow(nullptr, nullptr, 118, false);
  ASSERT_TRUE(WaitFor([&] { return !program.Generals().empty(); }));
  EXPECT_EQ(program.Generals().back().first, 15) << "the first program of the kind is brought up";
  // Its group alone: the next of the group from it is itself.
  MainFrame().GetProgramLinkGroups()[station] = 7;
  const CFrameHub::SWindowRef next = m_global->FrameHub.FindNextInLinkGroup(7, station, nullptr);
  // The group number matches, but the kind does not qualify, so an empty reference comes back.
  EXPECT_FALSE(next) << "a chart program is not a trading window";
  // Group 0 finds nothing, even when asked from a program that has a group.
  EXPECT_FALSE(m_global->FrameHub.FindNextInLinkGroup(0, station, nullptr));
}

TEST_F(FrameHubBroadcasts, AWindowsCancelCommandEndsLinkModeAndPutsTheArrowBack) {
  CMainFrame& main = MainFrame();
  // Allocated with new and ended by DestroyWindow with no delete here, unlike the frames on the
  // stack in the other tests.
  CRecordingFrame* frame = new CRecordingFrame(104);
  frame->StartLinkMode("IBM");
  ASSERT_TRUE(main.IsLinkMode());
  EXPECT_TRUE(frame->IsLinkPending());
  // Whatever shape link mode left, the arrow follows it.
  SetCursor(LoadStandardCursor(IDC_CROSS));
  // The command goes to the window, not the main frame, yet it must clear both the main frame's
  // link mode and the window's own pending state.
  frame->SendMessage(WM_COMMAND, 32887);
  EXPECT_FALSE(main.IsLinkMode());
  EXPECT_FALSE(frame->IsLinkPending());
  EXPECT_EQ(GetCursor(), LoadStandardCursor(IDC_ARROW));
  frame->DestroyWindow();
}

// The ring runs a, b, c, main window and back to a. Only a and c are tab stops, and only a and b
// are of kind 104, so the plain, tab-stop and same-kind walks from one window end in different
// places.
TEST_F(FrameHubBroadcasts, TheWindowsFormOneRingWithTheMainWindowLast) {
  CMainFrame& main = MainFrame();
  CRecordingFrame a(104);
  CRecordingFrame b(104);
  CRecordingFrame c(102);
  a.SetTabStop(true);
  b.SetTabStop(false);
  c.SetTabStop(true);
  main.SetTabStop(false);
  CFrameHub& hub = m_global->FrameHub;
  // The walk starts from the window passed to the hub, not from the one in front. The field from
  // differs from to wherever a move is expected, so a call that did nothing would be noticed; for
  // the kind nobody has, they are equal because nothing may move.
  struct Case {
    const char* name;
    CBaseFrame* from;  // in front before the walk
    std::function<void()> walk;
    CBaseFrame* to;
  };
  // For example, the next of kind 104 after c passes the main window and wraps to a, and the next
  // tab stop after a steps over b to c.
  const Case cases[] = {
      {"next", &main, [&] { hub.ActivateNextWindow(nullptr, &a, 0, false); }, &b},
      {"next after the last frame", &b, [&] { hub.ActivateNextWindow(nullptr, &c, 0, false); },
       &main},
      {"next of a kind wraps", &main, [&] { hub.ActivateNextWindow(nullptr, &c, 104, false); }, &a},
      {"next tab stop", &main, [&] { hub.ActivateNextWindow(nullptr, &a, 0, true); }, &c},
      {"next tab stop skips the main window", &main,
       [&] { hub.ActivateNextWindow(nullptr, &c, 0, true); }, &a},
      {"previous", &main, [&] { hub.ActivatePrevWindow(nullptr, &b); }, &a},
      {"previous of the first frame", &b, [&] { hub.ActivatePrevWindow(nullptr, &a); }, &main},
      {"a kind nobody is", &b, [&] { hub.ActivateNextWindow(nullptr, nullptr, 999, false); }, &b},
      {"last", &main, [&] { hub.ActivateLastWindow(); }, &c},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    step.from->BringToFront();
    // Without this check, a window that failed to come to the front could make the result of the
    // walk meaningless.
    ASSERT_EQ(::GetForegroundWindow(), step.from->GetSafeHwnd());
    step.walk();
    EXPECT_EQ(::GetForegroundWindow(), step.to->GetSafeHwnd());
  }
}

class FrameHubRequests : public LoggedInSession {
 protected:
  // A fresh request is built on every call, so nothing the hub may do to one request carries over
  // to the next window.
  void Subscribe(CBaseFrame& window, const char* sym, bool subscribe) {
    CQuoteRqstMsg request = QuoteRequest(sym, subscribe);
    m_global->FrameHub.SendQuoteRequest(request, &window, true, true);
  }
};

// Four subscribers join one after another, and the quote server must see one subscription. They
// then leave one after another, and it must see one cancel, after the fourth.
TEST_F(FrameHubRequests, ThreeWindowsAndAProgramShareOneSubscriptionAndTheLastCancels) {
  LogIn();
  CRecordingFrame windows[3];
  CLocalProgramStub program(*m_loop, *m_global, 118, 701);
  Subscribe(windows[0], "IBM", true);
  ASSERT_TRUE(WaitFor([&] { return windows[0].quoteReplies + windows[0].replies.size() > 0; }));
  // The record has to be in the cache before the other windows ask, because their answers are
  // expected from it.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindQuoteInfo("IBM") != nullptr; }));
  // The others are answered from the cache at once and registered for the stream.
  for (int i = 1; i < 3; ++i) {
    Subscribe(windows[i], "IBM", true);
    // Checked without pumping the loop, so the reply must have been delivered inside the hub call
    // itself.
    EXPECT_EQ(windows[i].quoteReplies, 1) << i;
  }
  CQuoteRqstMsg fromCache = QuoteRequest("IBM", true);
  fromCache.RqstId = -999;
  ASSERT_TRUE(program.Send(fromCache));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::QuoteRplyMsg) == 1; }));
  // The windows and the program have made four requests by now, and one of them went upstream.
  EXPECT_EQ(UpstreamOf(*m_quoteServer, "IBM").subscribes, 1);

  // Every subscriber hears the stream.
  m_quoteServer->PushQuote("IBM");
  // Exactly one quote is expected from one push, so a program registered twice for the symbol
  // would fail here.
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::QuoteMsg) == 1; }));
  for (CRecordingFrame& window : windows) {
    ASSERT_TRUE(WaitFor([&] { return !window.updates.empty(); }));
  }

  // The windows leave first, so the program is the last holder. None of these three cancels may
  // reach the server, which the count of exactly one below confirms.
  for (CRecordingFrame& window : windows) Subscribe(window, "IBM", false);
  ASSERT_TRUE(m_global->Cache.FindQuoteInfo("IBM")) << "the program still shows it";
  CQuoteRqstMsg cancel = QuoteRequest("IBM", false);
  ASSERT_TRUE(program.Send(cancel));
  ASSERT_TRUE(WaitFor([&] { return UpstreamOf(*m_quoteServer, "IBM").cancels == 1; }));
  EXPECT_EQ(UpstreamOf(*m_quoteServer, "IBM").subscribes, 1);
  EXPECT_EQ(m_global->Cache.FindQuoteInfo("IBM"), nullptr) << "its record goes with the last";
}

// A cancel is passed on once for a book that is registered, and not at all for one never asked for
// or already cancelled.
TEST_F(FrameHubRequests, ABookCancelGoesUpstreamOnlyForABookThatWasAskedFor) {
  LogIn();
  CRecordingFrame window;
  // The service object follows the origin: ARB is asked of "-BOOKARCA-" and the others of
  // "-TOTALVIEW-".
  auto book = [&](const char* origin, bool on) {
    CBookRqstMsg request;
    request.Sym = "IBM";
    request.Origin = origin;
    request.Object = CString(origin) == "ARB" ? "-BOOKARCA-" : "-TOTALVIEW-";
    request.Registering = on ? 1 : 0;
    request.SnapQuote = on;
    m_global->FrameHub.SendBookRequest(request, &window);
  };
  auto upstream = [&](const char* origin, bool registering) {
    int count = 0;
    for (const auto& request : m_quoteServer->GetBookRequests()) {
      if (request.origin == origin && request.registering == registering) ++count;
    }
    return count;
  };
  // Sent first but checked after the ARB request and cancel have both arrived, so a wrongly
  // forwarded one has had time to show up.
  book("NSDQ", false);
  book("ARB", true);
  ASSERT_TRUE(WaitFor([&] { return upstream("ARB", true) == 1; }));
  book("ARB", false);
  ASSERT_TRUE(WaitFor([&] { return upstream("ARB", false) == 1; }));
  EXPECT_EQ(upstream("NSDQ", false), 0) << "a book nobody asked for is not cancelled";
  book("ARB", false);
  // A message that must not come cannot be waited for, so the test moves on for a while before it
  // counts again.
  Advance(100);
  EXPECT_EQ(upstream("ARB", false), 1) << "nor one cancelled already";
}

// Stocks, then the forex pair, the futures contract and last the market of its own, whatever
// the order they were asked for in.
TEST_F(FrameHubRequests, AQuoteRequestIsSplitByServiceAndSentInBatchesOfAHundred) {
  LogIn();
  // The three extra services share the first connection, so one server receives every part and the
  // order of sending can be compared.
  m_global->AddQuoteRoute("-QUOTES.FOR-", m_global->GetQuoteConnections().front().get());
  m_global->AddQuoteRoute("-QUOTES.TO-", m_global->GetQuoteConnections().front().get());
  m_global->AddQuoteRoute("-QUOTES.FUT-", m_global->GetQuoteConnections().front().get());
  CRecordingFrame window;
  CQuoteRqstMsg request;
  request.Registering = true;
  // 250 stocks do not divide evenly by a hundred, which gives two full batches and a rest: 100 +
  // 100 + 50.
  for (int i = 0; i < 250; ++i) {
    CString sym;
    sym.Format("S%03d", i);
    request.AddSym(sym, "*");
  }
  // Asked for in the reverse of the expected order, so the result cannot come from merely keeping
  // the order of the request.
  request.AddSym("XYZ.TO", "*");
  request.AddSym("ESZ6", "*");
  request.AddSym("EUR/USD", "*");
  m_global->FrameHub.SendQuoteRequest(request, &window, false, false);
  // The wait ends at six or more; the comparisons below then require exactly six.
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetQuoteRequests().size() >= 6; }));
  std::vector<std::pair<CString, int>> sent;
  for (const auto& got : m_quoteServer->GetQuoteRequests()) {
    sent.emplace_back(got.object, static_cast<int>(got.syms.size()));
  }
  // The sizes add up to 253, the 250 stocks and the three others, so no symbol is lost or sent
  // twice in place of another.
  const std::vector<std::pair<CString, int>> expected = {{"-QUOTES-", 100},   {"-QUOTES-", 100},
                                                         {"-QUOTES-", 50},    {"-QUOTES.FOR-", 1},
                                                         {"-QUOTES.FUT-", 1}, {"-QUOTES.TO-", 1}};
  EXPECT_EQ(sent, expected);
  ASSERT_EQ(m_quoteServer->GetQuoteRequests().size(), expected.size());
  EXPECT_EQ(m_quoteServer->GetQuoteRequests().back().syms, std::vector<CString>{"XYZ.TO@*"});
}

// The open operations of the window kinds: rights, count rules, the template's steps and their
// failures, the timer lists, the arguments, the companions; the restore of saved kinds, the
// kinds' names, the z-order of all windows and the ladder's display mode.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/app/BaseDoc.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/Global.h"
#include "platform/base/RuntimeClass.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdTarget.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MultiDocTemplate.h"

namespace {

// What the probe windows saw, by kind.
struct SProbeLog {
  // The order of the calls matters here: tests compare the whole sequence, such as "args shown",
  // "load", "ready".
  std::vector<std::string> steps;
  std::vector<int> saved;
  std::vector<int> loaded;
  // The three builtWith lists hold what the global object answered while each constructor ran, one
  // entry per window in order of construction.
  std::vector<int> builtWithInstance;
  std::vector<int> builtWithNumber;
  std::vector<CString> builtWithSection;
};
// Global because the frames come from factory functions without parameters, and because the notes
// must outlive the windows. Both fixtures clear it around each test.
std::map<int, SProbeLog> g_probes;

// A window of any kind that notes what its opener handed it, and when.
class CProbeFrame : public CBaseFrame {
 public:
  // The questions are asked in the constructor because the opening arguments are there only while
  // a window is being made. A number of -1 records that there were none.
  explicit CProbeFrame(int kind) : CBaseFrame(kind) {
    SProbeLog& log = g_probes[kind];
    log.builtWithInstance.push_back(TheGlobal().GetInstanceNumber(kind));
    const SWindowArgs* opening = TheGlobal().GetOpeningArgs();
    log.builtWithNumber.push_back(opening ? opening->Number(0) : -1);
    log.builtWithSection.push_back(TheGlobal().GetMonitorSection());
  }
  // Keeps a copy for the test to read after the open call has returned. The visibility at this
  // moment tells whether the window was shown before or after it got its arguments.
  void OnOpenArgs(const SWindowArgs& args) override {
    args_ = args;
    Note(IsWindowVisible() ? "args shown" : "args hidden");
  }
  void OnFrameReady() override { Note("ready"); }
  void SaveInstance(int number) override { g_probes[GetKind()].saved.push_back(number); }
  void LoadInstance(int number) override {
    g_probes[GetKind()].loaded.push_back(number);
    Note("load");
  }
  void Note(const char* step) { g_probes[GetKind()].steps.push_back(step); }
  SWindowArgs args_;
};

// A probe whose window cannot be made.
class CUnmadeFrame : public CProbeFrame {
 public:
  // Built as kind 156 so that it can take the place of the monitor's probe. FALSE from
  // PreCreateWindow stops the creation before there is a window handle.
  CUnmadeFrame() : CProbeFrame(156) {}
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};

// A document whose new-document step fails.
class CRefusingDoc : public CBaseDoc {
 public:
  // Fails the open at another step than CUnmadeFrame does: here the frame class itself is sound
  // and the document says no.
  BOOL OnNewDocument() override { return FALSE; }
  static CObject* Make() { return new CRefusingDoc; }
};

// The runtime class takes a plain function without arguments, so the kind has to be fixed at
// compile time.
template <int Kind>
CObject* MakeProbe() {
  return new CProbeFrame(Kind);
}
CObject* MakeUnmade() { return new CUnmadeFrame; }

template <int Kind>
const CRuntimeClass* ProbeClass() {
  // One descriptor per kind, static because the templates keep pointers to it.
  static const CRuntimeClass info("CProbeFrame", sizeof(CProbeFrame), &MakeProbe<Kind>,
                                  RUNTIME_CLASS(CBaseFrame));
  return &info;
}

class WindowKinds : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_probes.clear();
  }
  // Cleared after the base class has torn down, so that anything windows note while they close is
  // dropped too.
  void TearDown() override {
    SessionTest::TearDown();
    g_probes.clear();
  }
  // Registers `frame` (with a view when `withView`) as the kind's window.
  void Register(int kind, const CRuntimeClass* frame, const CRuntimeClass* doc = nullptr) {
    // m_templates owns the template; the kind's entry is handed a plain pointer. Registering a
    // kind again replaces the entry, and the newest template is at the back.
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(CStationWindows::KindTemplateId(kind),
                                                              doc ? doc : RUNTIME_CLASS(CBaseDoc),
                                                              frame, nullptr));
    m_global->SetKindTemplate(kind, m_templates.back().get());
  }
  template <int Kind>
  void RegisterProbe() {
    Register(Kind, ProbeClass<Kind>());
  }
  // Null for a frame that is not a probe, such as a CRecordingFrame.
  static CProbeFrame* Probe(CBaseFrame* frame) { return dynamic_cast<CProbeFrame*>(frame); }
  bool Listed(std::vector<CBaseFrame*>& list, CBaseFrame* frame) {
    return std::find(list.begin(), list.end(), frame) != list.end();
  }
  // The lite layout's window limit.
  void LimitWindows(int limit) {
    m_global->StationCfg.Features3 |= 0x20;
    m_global->StationCfg.MaxWndPerType = limit;
  }
};

TEST_F(WindowKinds, CountRulesSingleLimitAndNone) {
  RegisterProbe<108>();  // single
  RegisterProbe<156>();  // up to the limit
  RegisterProbe<109>();  // always a new one
  // The limit of 2 is set for all three kinds, but 108 stays at one window and 109 reaches three,
  // so of these only 156 is bound by it.
  LimitWindows(2);
  CBaseFrame* mail = m_global->OpenMailWindow(3);
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(m_global->OpenMailWindow(4), mail) << "the open one comes to the front";
  CBaseFrame* first = m_global->OpenSingleMonitorWindow("A", "B", 'E');
  CBaseFrame* second = m_global->OpenSingleMonitorWindow();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // With two monitors open, the third call creates nothing and hands back the first window, not
  // the latest.
  EXPECT_EQ(m_global->OpenSingleMonitorWindow(), first) << "at the limit the first comes forward";
  for (int i = 0; i < 3; ++i) ASSERT_NE(m_global->OpenOrderHistoryWindow(), nullptr);
  EXPECT_EQ(m_global->CountWindows(108), 1);
  EXPECT_EQ(m_global->CountWindows(156), 2);
  EXPECT_EQ(m_global->CountWindows(109), 3);
}

TEST_F(WindowKinds, RightsAreTestedBeforeAnythingOpensAndAKindWithoutATemplateOpensNothing) {
  RegisterProbe<141>();
  RegisterProbe<111>();
  // The templates are already registered, so only the missing rights can stop these two calls. The
  // same calls succeed once the bits are set.
  EXPECT_EQ(m_global->OpenOptionsOeWindow(), nullptr);
  EXPECT_EQ(m_global->OpenTradeMaintWindow(), nullptr);
  m_global->StationCfg.Features = (1u << 20) | 0x8u;
  EXPECT_NE(m_global->OpenOptionsOeWindow(), nullptr);
  EXPECT_NE(m_global->OpenTradeMaintWindow(), nullptr);
  m_global->SetKindTemplate(145, nullptr);
  EXPECT_EQ(m_global->OpenOptionsRiskWindow(CString()), nullptr) << "a kind without a template";
  // The two windows are the ones opened with the rights. The refused calls must leave no frame and
  // show no message.
  EXPECT_EQ(m_global->GetFrameList().size(), 2u);
  EXPECT_TRUE(m_dialogs.Boxes().empty());
}

TEST_F(WindowKinds, ChartWindowsAndChartProgramsCountTogether) {
  MainFrame();
  RegisterProbe<162>();
  LimitWindows(2);
  m_global->StationCfg.Features3 |= 1u << 27;
  // Two programs of kind 118 fill the limit of 2 while no window of kind 162 is open, so a refusal
  // below can only come from counting both together.
  CLocalProgramStub one(*m_loop, *m_global, 118, 501);
  CLocalProgramStub two(*m_loop, *m_global, 118, 502);
  EXPECT_EQ(m_global->CountWindows(118), 2);
  EXPECT_EQ(m_global->OpenChartWindow("IBM"), nullptr);
  EXPECT_EQ(m_global->CountWindows(162), 0);

  // With a limit of 3, two programs and one window make it full: the first chart opens as the
  // third and the next one is refused.
  m_global->StationCfg.MaxWndPerType = 3;
  CBaseFrame* chart = m_global->OpenChartWindow("ES M5");
  ASSERT_NE(chart, nullptr);
  // The blank in the symbol arrives as a dash, as the blanks in the monitor's texts do in the
  // timer list test.
  EXPECT_EQ(Probe(chart)->args_.symbol, "ES-M5");
  EXPECT_EQ(m_global->OpenChartWindow("IBM"), nullptr) << "nothing comes to the front either";
}

TEST_F(WindowKinds, AFailedCreationShowsTheFrameworksMessageOnceAndLeavesTheListsAsTheyWere) {
  struct Case {
    const char* what;
    const CRuntimeClass* frame;
    const CRuntimeClass* doc;
  };
  static const CRuntimeClass unmade("CUnmadeFrame", sizeof(CUnmadeFrame), &MakeUnmade,
                                    RUNTIME_CLASS(CBaseFrame));
  static const CRuntimeClass refusing("CRefusingDoc", sizeof(CRefusingDoc), &CRefusingDoc::Make,
                                      RUNTIME_CLASS(CBaseDoc));
  const Case cases[] = {{"the window", &unmade, nullptr},
                        {"the new-document step", ProbeClass<156>(), &refusing}};
  // A bystander keeps both lists filled, so a failed open that emptied them or removed the wrong
  // entry would show. It is put on the second fast list by hand here.
  auto* other = new CRecordingFrame(104);
  m_global->GetSecondFastList().push_back(other);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the boxes of the case before, so that the count of one below belongs to this case
    // alone.
    m_dialogs.Reset();
    Register(156, c.frame, c.doc);
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(IDP_FAILED_TO_CREATE_DOC));
    EXPECT_EQ(m_global->OpenSingleMonitorWindow(), nullptr);
    EXPECT_EQ(m_dialogs.Boxes().size(), 1u);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    EXPECT_EQ(m_global->GetFrameList(), std::vector<CBaseFrame*>{other});
    EXPECT_EQ(m_global->GetSecondFastList(), std::vector<CBaseFrame*>{other});
    // The back of m_templates is the template this case has just registered, the one the failed
    // open went through.
    EXPECT_EQ(m_templates.back()->GetDocuments().size(), 0u) << "no document left behind";
  }
  // It was added by hand, so it is also removed by hand before the teardown.
  std::erase(m_global->GetSecondFastList(), other);
}

TEST_F(WindowKinds, TheNewWindowJoinsItsTimerListAndTakesItsArgumentsInItsKindsOrder) {
  RegisterProbe<156>();
  RegisterProbe<102>();
  RegisterProbe<106>();
  m_global->SetLinkGroup(7);
  CBaseFrame* monitor = m_global->OpenSingleMonitorWindow("ALL", "EQ ORDERS 2", 'O');
  CBaseFrame* book = m_global->OpenLevelTwoWindow();
  CBaseFrame* positions = m_global->OpenPositionSummaryWindow();
  ASSERT_TRUE(monitor && book && positions);
  // References to the live lists, so the check after the close at the end sees the removal.
  auto& second = m_global->GetSecondFastList();
  auto& fast = m_global->GetFastList();
  EXPECT_TRUE(Listed(second, monitor) && !Listed(fast, monitor));
  EXPECT_TRUE(Listed(fast, book) && !Listed(second, book));
  EXPECT_TRUE(Listed(second, positions) && !Listed(fast, positions))
      << "the position summary repaints its quoted rows on the second fast list";

  const SWindowArgs& args = Probe(monitor)->args_;
  EXPECT_EQ(args.texts, (std::vector<CString>{"ALL", "EQ-ORDERS-2"}));
  EXPECT_EQ(args.instrument, 'O');
  // In both orders "ready" comes last, so OnFrameReady runs on a window that already has its
  // arguments.
  EXPECT_EQ(g_probes[156].steps, (std::vector<std::string>{"args shown", "ready"}));
  EXPECT_EQ(g_probes[106].steps, (std::vector<std::string>{"args hidden", "ready"}))
      << "the position summary takes them before it shows";
  EXPECT_TRUE(monitor->IsWindowVisible());

  // A number for the constructor while the window is made.
  RegisterProbe<104>();
  ASSERT_NE(m_global->OpenStockWatchWindow(5), nullptr);
  EXPECT_EQ(g_probes[104].builtWithNumber, std::vector<int>{5});
  // The opening arguments are gone once the window is made, so the next constructor cannot pick up
  // an old number.
  EXPECT_EQ(m_global->GetOpeningArgs(), nullptr);

  // With the link flag the window takes the main window's current group.
  RegisterProbe<105>();
  CBaseFrame* tape = m_global->OpenTasWindow("IBM", true);
  ASSERT_NE(tape, nullptr);
  // 7 is the group set at the start of the test, before any window was opened.
  EXPECT_EQ(Probe(tape)->args_.linkGroup, 7);

  // Closing takes it off its list.
  monitor->CloseWithoutSaving();
  EXPECT_FALSE(Listed(second, monitor));
}

TEST_F(WindowKinds, CompanionsOpenAsTheKindsSettingsSayWithANewLinkGroup) {
  MainFrame();
  RegisterProbe<141>();
  RegisterProbe<105>();
  m_global->StationCfg.Features = 1u << 20;
  auto* grouped = new CRecordingFrame(104);
  // Occupies group 1, so the lowest free group for the ticket below is 2.
  grouped->SetLinkGroup(1);

  // Off: the ticket alone.
  ASSERT_NE(m_global->OpenOptionsOeWindow(), nullptr);
  EXPECT_EQ(m_global->CountWindows(105), 0);

  m_global->Settings.Ooe.OpenTas = true;
  m_global->Settings.Ooe.AutoLink = true;
  SWindowArgs args;
  args.symbol = "IBM";
  const std::int64_t before = m_clock.TickMs();
  CBaseFrame* ticket = m_global->OpenOptionsOeWindow(args);
  ASSERT_NE(ticket, nullptr);
  // The exact difference shows that the open waits once, for 500 ms, with the tape as its
  // companion.
  EXPECT_EQ(m_clock.TickMs() - before, 500) << "the companions' pause, on the clock";
  EXPECT_EQ(ticket->GetLinkGroup(), 2) << "the lowest group no window uses";
  // The main window's current group follows the ticket's new one, and the tape gets the same
  // group, symbol and link flag.
  EXPECT_EQ(m_global->GetLinkGroup(), 2);
  CBaseFrame* tape = m_global->FindFrameOfKind(105);
  ASSERT_NE(tape, nullptr);
  EXPECT_EQ(Probe(tape)->args_.symbol, "IBM");
  EXPECT_EQ(Probe(tape)->args_.linkGroup, 2);
  EXPECT_TRUE(Probe(tape)->args_.link);

  // A restore opens each saved window by itself.
  args.noCompanions = true;
  ASSERT_NE(m_global->OpenOptionsOeWindow(args), nullptr);
  // Still the one tape from the open before, although OpenTas remains on: the flag in the
  // arguments outweighs the setting.
  EXPECT_EQ(m_global->CountWindows(105), 1);
}

TEST_F(WindowKinds, TheRestoreOpensEachKindItCanAndGoesOn) {
  MainFrame();
  RegisterProbe<129>();
  RegisterProbe<156>();
  RegisterProbe<141>();
  RegisterProbe<105>();
  m_global->Settings.Ooe.OpenTas = true;
  m_global->StationCfg.Features = 1u << 20;
  ASSERT_TRUE(CSettingsSection(".\\$OrvLast.ini", "ZevIdav")
                  .SetWords("OpenApps", "130 129 140 156 141 129"));
  m_global->RestoreOpenApps();
  EXPECT_TRUE(m_global->AreStartupWindowsDone());
  EXPECT_EQ(m_global->CountWindows(129), 2);
  EXPECT_EQ(g_probes[129].builtWithInstance, (std::vector<int>{1, 2}));
  EXPECT_EQ(g_probes[129].loaded, (std::vector<int>{1, 2})) << "each reopened as its instance";
  // A restored window loads its instance after it has its arguments and before it is ready.
  EXPECT_EQ(g_probes[129].steps, (std::vector<std::string>{"args shown", "load", "ready",
                                                           "args shown", "load", "ready"}));
  EXPECT_EQ(m_global->CountWindows(156), 2);
  EXPECT_EQ(g_probes[156].builtWithInstance, (std::vector<int>{0, 1}))
      << "the options monitor numbers its own section";
  // 140 comes first and uses the options section, leaving kind 156's own number at 0. The plain
  // 156 after it is then the first of its own section, with number 1.
  EXPECT_EQ(g_probes[156].builtWithSection,
            (std::vector<CString>{"OptionsMonitor-1", "SingleMonitor-1"}));
  // Finds the earlier of the two windows of kind 156, the one opened for 140, hence the instrument
  // 'O'.
  CBaseFrame* options = m_global->FindFrameOfKind(156);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(Probe(options)->args_.instrument, 'O');
  EXPECT_EQ(m_global->CountWindows(141), 1);
  EXPECT_EQ(m_global->CountWindows(105), 0) << "no companions in a restore";
}

TEST_F(WindowKinds, NamesAreTheKindsOwnTextsLiteralsOrTheCommonName) {
  EXPECT_EQ(CStationWindows::FrameKindName(101), LoadResText(3008));
  EXPECT_EQ(CStationWindows::FrameKindName(150), LoadResText(633));
  EXPECT_EQ(CStationWindows::FrameKindName(161), "Scanner");
  EXPECT_EQ(CStationWindows::FrameKindName(163), "Algo Order Entry");
  // 110 and 7 both get the common name, so a kind without a name of its own still yields a usable
  // text.
  EXPECT_EQ(CStationWindows::FrameKindName(110), LoadResText(6535));
  EXPECT_EQ(CStationWindows::FrameKindName(7), LoadResText(6535));
}

TEST_F(WindowKinds, RestackingPutsTheGivenWindowOnTopOfTheOthersAndTheMainWindow) {
  CMainFrame& main = MainFrame();
  main.ShowWindow(SW_SHOW);
  std::vector<CBaseFrame*> frames;
  for (int i = 0; i < 3; ++i) {
    frames.push_back(new CRecordingFrame(104));
    frames.back()->ShowWindow(SW_SHOW);
  }
  // Each shown frame lands above the one before, and raising the main window gives main, 2, 1, 0
  // from the top. The call has to turn that into 0, 2, 1, main: the given window first, the others
  // in their old order.
  main.BringWindowToTop();
  m_global->RestackWindows(frames[0]);
  std::vector<HWND> order;
  // EnumWindows visits the top-level windows from the top of the z-order down, so the collected
  // order is the stacking order. The callback can capture nothing, so the vector travels in the
  // LPARAM.
  EnumWindows(
      [](HWND hwnd, LPARAM param) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&order));
  // Removes other top-level windows, which may lie in between, and keeps the relative order of the
  // rest.
  std::erase_if(order, [&](HWND h) {
    return h != main.GetSafeHwnd() &&
           std::none_of(frames.begin(), frames.end(),
                        [&](CBaseFrame* f) { return f->GetSafeHwnd() == h; });
  });
  EXPECT_EQ(order, (std::vector<HWND>{frames[0]->GetSafeHwnd(), frames[2]->GetSafeHwnd(),
                                      frames[1]->GetSafeHwnd(), main.GetSafeHwnd()}));
}

TEST_F(WindowKinds, ANewLadderModeReopensEveryLadderWithTheSettingsItSaved) {
  RegisterProbe<135>();
  m_global->StationCfg.Features = 1u << 12;
  ASSERT_TRUE(m_global->OpenDomeWindow() && m_global->OpenDomeWindow());
  // The wire ids tell a window that stayed open from one reopened in its place, which the count of
  // windows could not.
  auto wireIds = [&] {
    std::vector<int> ids;
    for (CBaseFrame* frame : m_global->GetFrameList()) ids.push_back(frame->GetWireId());
    return ids;
  };
  const std::vector<int> before = wireIds();
  m_global->ReopenDomeWindows();
  EXPECT_EQ(wireIds(), before) << "the mode has not changed";

  m_global->StationCfg.Features4 = 0x01000000;
  m_global->ReopenDomeWindows();
  EXPECT_TRUE(m_global->IsLadderDisplay());
  EXPECT_EQ(g_probes[135].saved, (std::vector<int>{1, 2}));
  // The two zeros are the first opens; 1 and 2 are the reopened ladders, each built with the
  // number its predecessor saved under.
  EXPECT_EQ(g_probes[135].builtWithInstance, (std::vector<int>{0, 0, 1, 2}));
  EXPECT_EQ(m_global->CountWindows(135), 2);
  for (int id : before) EXPECT_EQ(m_global->FindFrameByWireId(id), nullptr);
}

}  // namespace

namespace {

// Goes through the main window's commands instead of calling the open methods, so enabling and
// routing are tested as well, with a session that can log in.
class WindowCommands : public LoggedInSession {
 protected:
  void SetUp() override {
    LoggedInSession::SetUp();
    g_probes.clear();
  }
  void TearDown() override {
    LoggedInSession::TearDown();
    g_probes.clear();
  }
  template <int Kind>
  void RegisterProbe() {
    m_templates.push_back(std::make_unique<CMultiDocTemplate>(CStationWindows::KindTemplateId(Kind),
                                                              RUNTIME_CLASS(CBaseDoc),
                                                              ProbeClass<Kind>(), nullptr));
    m_global->SetKindTemplate(Kind, m_templates.back().get());
  }
  // Sends the update query along the command route, as a menu does, and reads the state the
  // handler left. A false OnCmdMsg would mean that nothing handled the id, and the state would
  // then say nothing.
  bool Enabled(UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(MainFrame().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr));
    return query.m_bEnabled != FALSE;
  }
  // Sends the command whether or not it is enabled. The first test relies on this to show that
  // nothing opens before the login.
  void Run(UINT id) { MainFrame().SendMessage(WM_COMMAND, id); }
  // "(none)" keeps a window that did not open apart from one that opened with an empty symbol.
  CString SymbolOf(int kind) {
    CProbeFrame* frame = dynamic_cast<CProbeFrame*>(m_global->FindFrameOfKind(kind));
    return frame ? frame->args_.symbol : CString("(none)");
  }
};

TEST_F(WindowCommands, OpenOnceTheSessionIsReadyAndTheStationHasTheRight) {
  RegisterProbe<156>();
  RegisterProbe<135>();
  EXPECT_FALSE(Enabled(32774)) << "not logged in";
  Run(32774);
  EXPECT_EQ(m_global->CountWindows(156), 0);

  LogIn();
  // The login alone is not enough: the commands are checked once the startup that follows it is
  // complete.
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  EXPECT_TRUE(Enabled(32774));
  Run(32774);
  EXPECT_EQ(m_global->CountWindows(156), 1);
  EXPECT_EQ(g_probes[156].builtWithSection, std::vector<CString>{"SingleMonitor-0"});
  EXPECT_FALSE(Enabled(32837)) << "no account chosen in the list";

  // The right the login brought is taken as found, and the command must agree with it. Then the
  // bit is set by hand to test the granted case for certain.
  const bool ladder = (m_global->StationCfg.Features & (1u << 12)) != 0;
  EXPECT_EQ(Enabled(32929), ladder);
  m_global->StationCfg.Features |= 1u << 12;
  EXPECT_TRUE(Enabled(32929));
}

TEST_F(WindowCommands, ADoubleClickOnTheMailPaneOpensTheMailWindow) {
  RegisterProbe<108>();
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  COrvStatusBar* bar = MainFrame().GetStatusBar();
  ASSERT_NE(bar, nullptr);
  // The message carries client coordinates of the bar, the same ones GetItemRect gives, and the
  // centre keeps clear of the pane's borders.
  auto doubleClick = [&](int pane) {
    CRect rect;
    bar->GetItemRect(pane, &rect);
    const CPoint at = rect.CenterPoint();
    bar->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
  };
  // The counter-check: a double-click on another pane must not open the mail window.
  doubleClick(CMainFrame::kLoginPane);
  EXPECT_EQ(m_global->CountWindows(108), 0);
  doubleClick(CMainFrame::kMailPane);
  EXPECT_EQ(m_global->CountWindows(108), 1);
}

TEST_F(WindowCommands, AMainWindowOpeningAtTheDefaultSizeShowsItsLastStatusPaneWhole) {
  COrvStatusBar* bar = MainFrame().GetStatusBar();
  ASSERT_NE(bar, nullptr);
  CRect client;
  bar->GetClientRect(&client);
  CRect first;
  CRect last;
  bar->GetItemRect(CMainFrame::kMailPane, &first);
  bar->GetItemRect(CMainFrame::kQuotePane, &last);
  // Both edges are in the bar's client coordinates, so a larger pane edge would mean that the pane
  // is cut off.
  EXPECT_LE(last.right, client.right);
  EXPECT_EQ(last.Width(), first.Width()) << "the connection marks are as wide as the mail's";
}

TEST_F(WindowCommands, InLinkModeSymbolWindowsOpenOnTheLinkSymbolOrForOptionsOnItsText) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  RegisterProbe<101>();
  RegisterProbe<105>();
  RegisterProbe<135>();
  RegisterProbe<162>();
  m_global->StationCfg.Features |= 1u << 12;
  Run(32892);
  EXPECT_EQ(SymbolOf(101), "") << "outside link mode the window opens empty";
  // The first text goes to the ladder unchanged, while the windows of kinds 105 and 162 get the
  // second one, "IBM".
  MainFrame().SetLinkMode(true, "IBM.O 250117C150", "IBM");
  for (UINT id : {32808u, 32929u, 33391u}) Run(id);
  EXPECT_EQ(SymbolOf(105), "IBM");
  EXPECT_EQ(SymbolOf(135), "IBM.O 250117C150") << "the ladder takes the option itself";
  EXPECT_EQ(SymbolOf(162), "IBM");
  MainFrame().SetLinkMode(false, "", "");
}

}  // namespace

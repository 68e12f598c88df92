// The window services of the central object: one open operation per window kind, the restore of
// a saved kind, the kinds' names, the z-order of all windows and the ladder's display mode.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/InstrumentWindow.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/GeneralActions.h"
#include "platform/base/ClockWait.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {

// Opens the station's windows by kind number and keeps them countable, restorable and ordered. The
// thin open methods pack their parameters into a SWindowArgs and hand it to OpenKindWindow, which
// reads the static kind table for limits and timers, checks the kind's right, and builds the frame
// from the template registered through SetKindTemplate. OpenWindowOfKind takes the same path for
// saved kinds, adding an instance number so that the frame loads its own settings. Window calls
// can destroy the frame being opened, so the code checks a CWndGuard between steps and hands back
// null once the frame is gone.
constexpr std::uint32_t kLadderDisplayBit = 0x01000000;
constexpr UINT kTextUnnamedKind = 6535;
// The pause after companion windows opened, before the new window's ready call.
constexpr DWORD kCompanionPauseMs = 500;

// Single allows one window of the kind, Limit applies the station's window limit to it, ChartLimit
// measures charts and chart programs together, and None is not counted at all.
enum class CountRule { None, Single, Limit, ChartLimit };
// Chooses which of the two frame lists, m_fastFrames or m_secondFastFrames, a new window joins;
// None joins neither.
enum class TimerList { None, Fast, Second };

struct SKindRow {
  int kind;
  // Not unique: the notification log and the activity log share 252, so a template id cannot be
  // mapped back to one kind.
  UINT templateId;
  CountRule rule;
  TimerList timers;
};

// A kind without a row here cannot be opened by OpenKindWindow and has template id 0. Lookups take
// the first match, so a second row for the same kind would have no effect.
constexpr SKindRow kKinds[] = {
    {WindowKind::kLevelOne, 376, CountRule::Limit, TimerList::Second},
    {WindowKind::kLevelTwo, 416, CountRule::Limit, TimerList::Fast},
    {WindowKind::kStockWatch, 251, CountRule::Limit, TimerList::Second},
    {WindowKind::kTimeAndSales, 366, CountRule::Limit, TimerList::Fast},
    {WindowKind::kPositionSummary, 482, CountRule::Limit, TimerList::Second},
    {WindowKind::kMail, 255, CountRule::Single, TimerList::None},
    {WindowKind::kTraderList, 140, CountRule::Single, TimerList::None},
    {WindowKind::kTradeMaint, 137, CountRule::Single, TimerList::None},
    {WindowKind::kOrderMaint, 136, CountRule::Single, TimerList::None},
    {WindowKind::kClock, 253, CountRule::Single, TimerList::None},
    {WindowKind::kAcctList, 194, CountRule::Single, TimerList::None},
    {WindowKind::kNews, 362, CountRule::Limit, TimerList::None},
    {WindowKind::kMarketStatus, 361, CountRule::Limit, TimerList::None},
    {WindowKind::kMiniOe, 377, CountRule::Limit, TimerList::None},
    {WindowKind::kFunData, 254, CountRule::Limit, TimerList::None},
    {WindowKind::kTopTen, 201, CountRule::Limit, TimerList::Second},
    {WindowKind::kTradeSum, 382, CountRule::Limit, TimerList::None},
    {WindowKind::kLadder, 301, CountRule::Limit, TimerList::Second},
    {WindowKind::kListOe, 343, CountRule::Limit, TimerList::Second},
    {WindowKind::kAdvancedOe, 352, CountRule::Single, TimerList::None},
    {WindowKind::kCardedTe, 415, CountRule::Limit, TimerList::None},
    {WindowKind::kOptionsChain, 410, CountRule::Limit, TimerList::Second},
    {WindowKind::kOptionsOe, 448, CountRule::Limit, TimerList::Fast},
    {WindowKind::kAlgoMonitor, 487, CountRule::Single, TimerList::Second},
    {WindowKind::kNotificationLog, 252, CountRule::Single, TimerList::None},
    {WindowKind::kActivityLog, 252, CountRule::Single, TimerList::None},
    {WindowKind::kOptionsRisk, 518, CountRule::Limit, TimerList::None},
    {WindowKind::kGroupRisk, 566, CountRule::Limit, TimerList::None},
    {WindowKind::kLocate, 633, CountRule::Single, TimerList::Second},
    {WindowKind::kNewsFeed, 641, CountRule::Single, TimerList::None},
    {WindowKind::kBookOfBrokers, 2308, CountRule::Single, TimerList::None},
    {WindowKind::kOrderMonitor, 375, CountRule::Limit, TimerList::Second},
    {WindowKind::kImbalanceMonitor, 695, CountRule::Single, TimerList::None},
    {WindowKind::kResearch, 696, CountRule::Single, TimerList::None},
    {WindowKind::kScanner, 526, CountRule::Limit, TimerList::Second},
    {WindowKind::kChart, 573, CountRule::ChartLimit, TimerList::None},
    // The order history: a kind of its own that is never saved nor restored.
    {WindowKind::kOrderHistory, 256, CountRule::None, TimerList::None},
};

// The right a kind needs before its window opens; any other kind opens freely.
struct SKindRight {
  int kind;
  // Called at every opening rather than cached, so a right that changes during the session counts
  // from the next window on.
  bool (*allowed)(const CGlobal&);
};

// The station's right to the maintenance windows, and to the locate window.
constexpr unsigned kMaintenanceFeature = 0x8u;
// Tested against Features2, whereas the maintenance bit above is tested against Features; the two
// masks are not interchangeable.
constexpr unsigned kLocateFeature2 = 0x80000u;

// MayOpenKind stops at the first row of a kind, so a kind that needs two conditions must test both
// in one function.
const SKindRight kKindRights[] = {
    {WindowKind::kLevelOne, [](const CGlobal& g) { return g.IsLevelOneAllowed(); }},
    {WindowKind::kLevelTwo, [](const CGlobal& g) { return g.IsLevelTwoAllowed(); }},
    {WindowKind::kStockWatch, [](const CGlobal& g) { return g.IsStockWatchAllowed(); }},
    {WindowKind::kTimeAndSales, [](const CGlobal& g) { return g.IsTasAllowed(); }},
    {WindowKind::kTraderList, [](const CGlobal& g) { return g.MayOpenTraderList(); }},
    {WindowKind::kTradeMaint,
     [](const CGlobal& g) { return (g.StationCfg.Features & kMaintenanceFeature) != 0; }},
    {WindowKind::kOrderMaint,
     [](const CGlobal& g) { return (g.StationCfg.Features & kMaintenanceFeature) != 0; }},
    {WindowKind::kAcctList, [](const CGlobal& g) { return g.MayOpenAcctList(); }},
    {WindowKind::kMarketStatus, [](const CGlobal& g) { return g.IsMdxAllowed(); }},
    {WindowKind::kMiniOe, [](const CGlobal& g) { return g.IsMiniOeAllowed(); }},
    {WindowKind::kLadder, [](const CGlobal& g) { return g.IsDomeAllowed(); }},
    {WindowKind::kOptionsChain, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); }},
    {WindowKind::kOptionsOe, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); }},
    {WindowKind::kOptionsRisk, [](const CGlobal& g) { return g.IsOptionsOeAllowed(); }},
    {WindowKind::kLocate,
     [](const CGlobal& g) { return (g.StationCfg.Features2 & kLocateFeature2) != 0; }},
    {WindowKind::kImbalanceMonitor, [](const CGlobal& g) { return g.IsImbMonAllowed(); }},
    {WindowKind::kChart, [](const CGlobal& g) { return g.IsChartAllowed(); }},
    // The list order entry is there only when the station was started with its switch.
    {WindowKind::kListOe, [](const CGlobal& g) { return g.CmdLine.ListOE; }},
};

// The row belongs to the static table, so callers may keep the pointer and must not free it; null
// means the kind is not listed.
const SKindRow* FindKindRow(int kind) {
  for (const SKindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Kinds whose windows take their arguments before they are first shown.
bool TakesArgsBeforeShowing(int kind) {
  // For these kinds OpenKindWindow calls OnOpenArgs before InitialUpdateFrame; for the others the
  // order is reversed.
  return kind == WindowKind::kPositionSummary || kind == WindowKind::kMail ||
         kind == WindowKind::kClock || kind == WindowKind::kNotificationLog ||
         kind == WindowKind::kOptionsRisk;
}

// Works on its own copy, so the caller's text stays as it was: "ABC B" becomes "ABC-B", and each
// blank gives its own dash.
CString BlanksToDashes(CString text) {
  text.Replace(' ', '-');
  return text;
}

SWindowArgs WithSymbol(const CString& symbol, bool link = false, const CString& account = {}) {
  SWindowArgs args;
  args.symbol = symbol;
  args.account = account;
  args.link = link;
  return args;
}

// The texts and numbers are positional: the receiving frame can tell them apart only by index, so
// the order used by each open method must be kept.
SWindowArgs WithTexts(std::vector<CString> texts, std::vector<int> numbers = {}) {
  SWindowArgs args;
  args.texts = std::move(texts);
  args.numbers = std::move(numbers);
  return args;
}

SWindowArgs WithNumbers(std::vector<int> numbers) { return WithTexts({}, std::move(numbers)); }

// Used for restored windows, which must not bring time and sales or a chart along a second time.
SWindowArgs WithoutCompanions() {
  SWindowArgs args;
  args.noCompanions = true;
  return args;
}

bool HasNoView(const CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  return doc->GetNextView(pos) == nullptr;
}

// The chart's limit counts chart programs too.
bool ChartsAtLimit(const CGlobal& global) {
  // A limit of zero or less means no limit. With a limit of 5, three charts and two chart programs
  // already stop the next chart.
  const int limit = global.GetWindowLimit();
  return limit > 0 &&
         global.CountWindows(WindowKind::kChart) + global.CountWindows(WindowKind::kChartProgram) >=
             limit;
}

// A kind at its count brings its first window forward instead of opening another: that window,
// or null when it has none; nothing while another may open.
std::optional<CBaseFrame*> WindowAtLimit(const CGlobal& global, const SKindRow& row, int kind) {
  // The count is taken before the new window exists, so the comparison below asks whether there is
  // still room for one more.
  const int count = row.rule == CountRule::None ? 0 : global.CountWindows(kind);
  const int limit = global.GetWindowLimit();
  // With a limit of 3, two open windows let a third come and three do not. A Single kind stops at
  // one whatever the limit is, and ChartLimit passes through here because ChartsAtLimit has
  // already dealt with it.
  if ((row.rule == CountRule::Single && count >= 1) ||
      (row.rule == CountRule::Limit && limit > 0 && count >= limit)) {
    CBaseFrame* first = global.FindFrameOfKind(kind);
    if (first) ReallySetForegroundWindow(first->GetSafeHwnd());
    // A null frame here still yields a filled optional, which tells the caller to open nothing;
    // only nullopt lets the opening go on.
    return first;
  }
  return std::nullopt;
}

// A new frame of the template with its document; null when either failed. The document stays
// ours until the frame is up: a frame failing half-way must not take it.
CBaseFrame* CreateKindFrame(CDocTemplate& docTemplate) {
  CDocument* doc = docTemplate.CreateNewDocument();
  if (!doc) return nullptr;
  // The document's own setting is kept aside and put back once the frame has succeeded or failed.
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;
  CFrameWnd* window = docTemplate.CreateNewFrame(doc, nullptr);
  // The template may create a frame of another class; the cast then gives null and the window is
  // destroyed below as a failure.
  auto* frame = dynamic_cast<CBaseFrame*>(window);
  // Guards the plain window rather than the cast pointer, so that a frame of the wrong class can
  // be checked and destroyed too.
  CWndGuard guard(window);
  bool created = false;
  if (frame) {
    docTemplate.SetDefaultTitle(doc);
    // OnNewDocument can succeed while the window is destroyed during the call, so both must hold
    // before the frame counts as created.
    created = doc->OnNewDocument() && guard.IsAlive();
  }
  // Must run while auto-delete is still off; otherwise destroying the frame could delete the
  // document that the following lines use.
  if (!created && window && guard.IsAlive()) window->DestroyWindow();
  doc->m_bAutoDelete = autoDelete;
  // A window without a view keeps no document.
  if (!created || HasNoView(doc)) delete doc;
  return created ? frame : nullptr;
}

// The order windows that may bring time and sales and a chart along, and their settings.
struct SCompanionRule {
  bool open = false;
  bool link = false;
};

// Read from the settings at each opening, so a changed option applies to the next window without
// further work.
SCompanionRule CompanionRuleOf(const CGlobal& global, int kind) {
  const auto& s = global.Settings;
  switch (kind) {
    case WindowKind::kLevelOne:
      return {s.LevelOne.OpenTasChart, s.LevelOne.AutoLink};
    case WindowKind::kLevelTwo:
      return {s.LevelTwo.OpenTasChart, s.LevelTwo.AutoLink};
    case WindowKind::kOptionsOe:
      return {s.Ooe.OpenTas, s.Ooe.AutoLink};
    default:
      return {};
  }
}

// Opens what the kind brings along, in a new link group when they link; false when the new
// window went meanwhile.
bool OpenCompanions(CGlobal& global, int kind, CBaseFrame& frame, const CString& symbol,
                    const CWndGuard& guard) {
  const SCompanionRule rule = CompanionRuleOf(global, kind);
  // Having nothing to open counts as success: false is kept for a window that was lost on the way.
  if (!rule.open) return true;
  CMainFrame* main = global.GetMainWindow();
  // A new group is made only while the main window is not in link mode, and before the companions
  // open, so that the frame already has its group when they come.
  if (rule.link && main && !main->IsLinkMode()) frame.SetLinkGroup(main->NewLinkGroup());
  // An options window brings time and sales only, since its chart is left out here.
  if (kind != WindowKind::kOptionsOe) global.StartChartProgram(rule.link, symbol);
  // This re-enters OpenKindWindow. The nesting ends there, because time and sales has no companion
  // rule of its own.
  global.OpenTasWindow(symbol, rule.link);
  WaitOnClock(kCompanionPauseMs);
  // Opening the companions and waiting may let the new window close, so the caller must not touch
  // the frame when this is false.
  return guard.IsAlive();
}

// A new window that took the place kept by the last one of its kind moves on along the cascade
// where another window stands there now, rather than hide it.
void StepOffHeldPlace(CBaseFrame& frame) {
  // A minimized or maximized window has no ordinary place to compare, so it is left where it is.
  if (frame.IsIconic() || frame.IsZoomed()) return;
  CRect place;
  frame.GetWindowRect(&place);
  const CPoint free =
      WindowManager::Get().CascadePlace(place.TopLeft(), place.Size(), frame.GetSafeHwnd());
  // Getting the same corner back means the place is free, and the window is not moved at all.
  if (free == place.TopLeft()) return;
  // The cast selects the overload that takes a window pointer. The two zeros are ignored because
  // of SWP_NOSIZE, and the order and activation also stay unchanged.
  frame.SetWindowPos(static_cast<const CWnd*>(nullptr), free.x, free.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Only the pointer is stored. A null template removes the entry, so GetKindTemplate reports null
// and the kind opens nothing; a second template for a kind replaces the first.
void CGlobal::SetKindTemplate(int kind, CDocTemplate* docTemplate) {
  if (docTemplate) {
    m_kindTemplates[kind] = docTemplate;
  } else {
    m_kindTemplates.erase(kind);
  }
}

CDocTemplate* CGlobal::GetKindTemplate(int kind) const {
  // Uses find rather than the index operator, so asking for an unknown kind adds no empty entry to
  // the map.
  const auto found = m_kindTemplates.find(kind);
  return found == m_kindTemplates.end() ? nullptr : found->second;
}

UINT CStationWindows::KindTemplateId(int kind) {
  const SKindRow* row = FindKindRow(kind);
  return row ? row->templateId : 0;
}

bool CGlobal::MayOpenKind(int kind) const {
  for (const SKindRight& right : kKindRights) {
    if (right.kind == kind) return right.allowed(*this);
  }
  return true;
}

// Takes the arguments by value because the link group is filled in and m_openingArgs points at
// this copy. Null can mean an unknown kind, a reached limit, a missing right or template, a failed
// creation, or a window that closed while opening, so callers cannot tell these apart.
CBaseFrame* CGlobal::OpenKindWindow(int kind, SWindowArgs args) {
  const SKindRow* row = FindKindRow(kind);
  if (!row) return nullptr;
  // The chart's limit comes before its right.
  if (row->rule == CountRule::ChartLimit && ChartsAtLimit(*this)) return nullptr;
  if (!MayOpenKind(kind)) return nullptr;
  // An existing window is returned as it is: it receives none of the new arguments, opens no
  // companions and is not reported again.
  if (const std::optional<CBaseFrame*> first = WindowAtLimit(*this, *row, kind)) return *first;
  CDocTemplate* docTemplate = GetKindTemplate(kind);
  // A kind whose window has not come opens nothing.
  if (!docTemplate || !docTemplate->GetFrameClass()) return nullptr;
  // The group is fixed before creation, so the frame can already read it through m_openingArgs.
  if (args.link) args.linkGroup = GetLinkGroup();

  // Lets code that runs during creation see the arguments before OnOpenArgs. The pointer refers to
  // a local object, so it must be cleared before this method returns.
  m_openingArgs = &args;
  CBaseFrame* frame = CreateKindFrame(*docTemplate);
  // Cleared ahead of the failure branch, so no pointer to these arguments is left while the
  // message box is up.
  m_openingArgs = nullptr;
  if (!frame) {
    AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }

  // Reports the kind the frame gives for itself, not the one requested.
  ReportWindowOpened(frame->GetKind());
  if (row->timers == TimerList::Fast) m_fastFrames.push_back(frame);
  if (row->timers == TimerList::Second) m_secondFastFrames.push_back(frame);
  // From here each call can end in the window's destruction, so every later use of the frame is
  // preceded by a check of this guard.
  CWndGuard guard(frame);
  const bool argsFirst = TakesArgsBeforeShowing(kind);
  if (argsFirst) frame->OnOpenArgs(args);
  if (guard.IsAlive()) docTemplate->InitialUpdateFrame(frame, frame->GetActiveDocument(), TRUE);
  if (!argsFirst && guard.IsAlive()) frame->OnOpenArgs(args);
  // Comes after the arguments and the first update, so the saved settings have the last word.
  // Instance numbers start above zero; zero or less marks a window that is not restored.
  if (args.restoredInstance > 0 && guard.IsAlive()) frame->LoadInstance(args.restoredInstance);
  if (!guard.IsAlive()) return nullptr;
  // A restored window stays at the place its settings gave it, even where another window covers
  // it.
  if (args.restoredInstance <= 0) StepOffHeldPlace(*frame);
  if (!args.noCompanions && !OpenCompanions(*this, kind, *frame, args.symbol, guard)) {
    return nullptr;
  }
  // Runs last, once arguments, settings, place and companions are settled.
  frame->OnFrameReady();
  return guard.IsAlive() ? frame : nullptr;
}

// --- The open operations -------------------------------------------------------------------------

CBaseFrame* CGlobal::OpenLevelOneWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kLevelOne, args);
}

CBaseFrame* CGlobal::OpenLevelTwoWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kLevelTwo, args);
}

CBaseFrame* CGlobal::OpenStockWatchWindow(int number) {
  return OpenKindWindow(WindowKind::kStockWatch, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenTasWindow(const CString& symbol, bool link) {
  return OpenKindWindow(WindowKind::kTimeAndSales, WithSymbol(symbol, link));
}

CBaseFrame* CGlobal::OpenPositionSummaryWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kPositionSummary, args);
}

CBaseFrame* CGlobal::OpenMailWindow(int number) {
  return OpenKindWindow(WindowKind::kMail, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenTraderListWindow() { return OpenKindWindow(WindowKind::kTraderList, {}); }

// The text is trimmed in a copy, and only the low 16 bits of the value are passed on: 65537
// arrives as 1, and -1 as 65535. The numbers go in the order number, then value.
CBaseFrame* CGlobal::OpenTradeMaintWindow(int number, const CString& text, int value) {
  CString trimmed = text;
  trimmed.Trim();
  return OpenKindWindow(WindowKind::kTradeMaint, WithTexts({trimmed}, {number, value & 0xFFFF}));
}

CBaseFrame* CGlobal::OpenOrderMaintWindow(int number, const CString& text, int value) {
  CString trimmed = text;
  trimmed.Trim();
  return OpenKindWindow(WindowKind::kOrderMaint, WithTexts({trimmed}, {number, value & 0xFFFF}));
}

CBaseFrame* CGlobal::OpenClockWindow(int number) {
  return OpenKindWindow(WindowKind::kClock, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenAcctListWindow() { return OpenKindWindow(WindowKind::kAcctList, {}); }

CBaseFrame* CGlobal::OpenNewsWindow(const CString& symbol) {
  return OpenKindWindow(WindowKind::kNews, WithSymbol(symbol));
}

CBaseFrame* CGlobal::OpenMdxWindow(const CString& text) {
  return OpenKindWindow(WindowKind::kMarketStatus, WithTexts({text}));
}

CBaseFrame* CGlobal::OpenMiniOeWindow(const CString& symbol, const CString& account) {
  return OpenKindWindow(WindowKind::kMiniOe, WithSymbol(symbol, false, account));
}

CBaseFrame* CGlobal::OpenFunDataWindow() { return OpenKindWindow(WindowKind::kFunData, {}); }
CBaseFrame* CGlobal::OpenTopTenWindow() { return OpenKindWindow(WindowKind::kTopTen, {}); }
CBaseFrame* CGlobal::OpenTradeSumWindow() { return OpenKindWindow(WindowKind::kTradeSum, {}); }

CBaseFrame* CGlobal::OpenDomeWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kLadder, args);
}

// The instrument decides first: 'O' and 'F' have one window each and ignore orderWindow. For every
// other letter orderWindow chooses level one, and its absence level two.
CBaseFrame* OpenInstrumentWindow(CStationWindows& windows, char instrument, const SWindowArgs& args,
                                 bool orderWindow) {
  if (instrument == 'O') return windows.OpenOptionsOeWindow(args);
  if (instrument == 'F') return windows.OpenDomeWindow(args);
  return orderWindow ? windows.OpenLevelOneWindow(args) : windows.OpenLevelTwoWindow(args);
}

// The list name is the first text and the symbols follow from index 1, so an empty symbol list
// still leaves one text.
CBaseFrame* CGlobal::OpenLoeWindow(const CString& listName, const std::vector<CString>& symbols) {
  SWindowArgs args;
  args.texts.push_back(listName);
  args.texts.insert(args.texts.end(), symbols.begin(), symbols.end());
  return OpenKindWindow(WindowKind::kListOe, args);
}

CBaseFrame* CGlobal::OpenCardedTeWindow() { return OpenKindWindow(WindowKind::kCardedTe, {}); }

CBaseFrame* CGlobal::OpenOptionsChainWindow(const CString& symbol) {
  return OpenKindWindow(WindowKind::kOptionsChain, WithSymbol(symbol));
}

CBaseFrame* CGlobal::OpenOptionsOeWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kOptionsOe, args);
}

CBaseFrame* CGlobal::OpenAmWindow() { return OpenKindWindow(WindowKind::kAlgoMonitor, {}); }

CBaseFrame* CGlobal::OpenActLogWindow(int number, bool notification) {
  return OpenKindWindow(notification ? WindowKind::kNotificationLog : WindowKind::kActivityLog,
                        WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenOptionsRiskWindow(const CString& text) {
  return OpenKindWindow(WindowKind::kOptionsRisk, WithTexts({text}));
}

CBaseFrame* CGlobal::OpenGroupRiskWindow() { return OpenKindWindow(WindowKind::kGroupRisk, {}); }

CBaseFrame* CGlobal::OpenLocateWindow(int first, int second) {
  return OpenKindWindow(WindowKind::kLocate, WithNumbers({first, second}));
}

CBaseFrame* CGlobal::OpenRssFeedWindow() { return OpenKindWindow(WindowKind::kNewsFeed, {}); }
CBaseFrame* CGlobal::OpenBobWindow() { return OpenKindWindow(WindowKind::kBookOfBrokers, {}); }

// Only the second text has its blanks turned into dashes; the first goes through unchanged. The
// instrument letter travels in its own field, with 0 used for the monitor that has none.
CBaseFrame* CGlobal::OpenSingleMonitorWindow(const CString& first, const CString& second,
                                             char instrument) {
  SWindowArgs args = WithTexts({first, BlanksToDashes(second)});
  args.instrument = instrument;
  return OpenKindWindow(WindowKind::kOrderMonitor, args);
}

CBaseFrame* CGlobal::OpenImbMonWindow() {
  return OpenKindWindow(WindowKind::kImbalanceMonitor, {});
}
CBaseFrame* CGlobal::OpenSeekingAlphaWindow() { return OpenKindWindow(WindowKind::kResearch, {}); }

CBaseFrame* CGlobal::OpenScannerWindow(bool link) {
  // The symbol is empty on purpose: the helper is used here just to carry the link flag.
  return OpenKindWindow(WindowKind::kScanner, WithSymbol(CString(), link));
}

CBaseFrame* CGlobal::OpenChartWindow(const CString& symbol, bool link) {
  return OpenKindWindow(WindowKind::kChart, WithSymbol(BlanksToDashes(symbol), link));
}

CBaseFrame* CGlobal::OpenOrderHistoryWindow(const SWindowArgs& args) {
  return OpenKindWindow(WindowKind::kOrderHistory, args);
}

// --- Restoring a saved kind ----------------------------------------------------------------------

bool CGlobal::OpenWindowOfKind(int kind) {
  // The monitor variants open a single monitor under a section of their own.
  struct SMonitorVariant {
    int kind;
    const char* section;
    // Zero marks the plain order monitor, which is not tied to an instrument letter.
    char instrument;
  };
  static constexpr SMonitorVariant kMonitors[] = {
      {WindowKind::kTradingMonitor, "TradingMonitor-%d", 'E'},
      {WindowKind::kFuturesMonitor, "FuturesMonitor-%d", 'F'},
      {WindowKind::kOptionsMonitor, "OptionsMonitor-%d", 'O'},
      {WindowKind::kForexMonitor, "ForexMonitor-%d", 'X'},
      {WindowKind::kOrderMonitor, "SingleMonitor-%d", 0}};
  for (const SMonitorVariant& variant : kMonitors) {
    if (variant.kind != kind) continue;
    CString section;
    // The variant's text serves as the format: instance 2 of the trading monitor gives
    // "TradingMonitor-2". Each must therefore keep exactly one %d.
    section.Format(variant.section, NextInstanceNumber(kind));
    // Must come before the opening, because the section is not part of the arguments and the
    // window could not learn it from them.
    SetMonitorSection(section);
    OpenSingleMonitorWindow(CString(), CString(), variant.instrument);
    // True says the kind was recognized, not that a window came: a reached limit or a missing
    // right gives true as well.
    return true;
  }
  switch (kind) {
    case kChartProgramKind:
      // Called for its effect on the numbering; the chart program is started without the number.
      NextInstanceNumber(kind);
      StartChartProgram(false, CString());
      return true;
    case kDdeProgramKind:
      StartDdeProgram();
      return true;
    case WindowKind::kTraderList:
      OpenTraderListWindow();
      return true;
    case WindowKind::kAcctList:
      OpenAcctListWindow();
      return true;
    case WindowKind::kMiniOe:
      // The n-th saved ticket comes back from its own section, not from the template.
      NextInstanceNumber(kind);
      OpenMiniOeWindow();
      return true;
    case WindowKind::kOldStockWatch:
      // The old kind has no number of its own to restore, so it opens as stock watch number 1.
      OpenStockWatchWindow(1);
      return true;
    default:
      break;
  }
  // The order history has a row in the table, so the lookup alone would accept it; it has to be
  // refused by name.
  if (kind == WindowKind::kOrderHistory || !FindKindRow(kind)) return false;
  SWindowArgs args = WithoutCompanions();
  // Each call takes the next number, so restoring a kind three times loads three different
  // instances, provided the numbering is not reset between the calls.
  args.restoredInstance = NextInstanceNumber(kind);
  OpenKindWindow(kind, args);
  return true;
}

// --- Names, order and display mode ---------------------------------------------------------------

void CGlobal::ReportWindowOpened(int kind) {
  // Straight to the order server: the report does not wait for the login to be accepted.
  CDataSocket* main = GetMainConnection();
  // Without a connection the report is dropped, not kept for later, and the window opens all the
  // same.
  if (!main) return;
  CGeneralMsg opened;
  opened.Action = GeneralAction::kWindowOpened;
  opened.Value.Format("%d", kind);
  main->Send(&opened, false);
}

// Three kinds have fixed English names, the listed ones take their text from the resources, and
// any other number gets the common fallback text. The result is therefore a usable label even for
// an unknown kind.
CString CStationWindows::FrameKindName(int kind) {
  static constexpr std::pair<int, UINT> kNames[] = {
      {101, 3008}, {102, 3009}, {104, 3014}, {105, 3015}, {106, 3016}, {107, 3018}, {108, 3021},
      {109, 3020}, {111, 3022}, {112, 3023}, {116, 3019}, {118, 3024}, {119, 3025}, {120, 3026},
      {121, 3030}, {122, 3027}, {123, 2623}, {124, 3028}, {125, 3029}, {126, 3032}, {127, 3031},
      {129, 3017}, {130, 6605}, {131, 6606}, {132, 3043}, {133, 3033}, {134, 3035}, {135, 3034},
      {136, 3036}, {137, 9200}, {138, 3038}, {139, 3010}, {141, 3011}, {142, 3039}, {143, 3040},
      {145, 3044}, {146, 3045}, {148, 6607}, {150, 633},  {151, 6608}, {152, 6693}, {153, 6698},
      {156, 3012}, {158, 7455}, {159, 7458}};
  switch (kind) {
    case WindowKind::kScanner:
      return "Scanner";
    case WindowKind::kChart:
      return "StockChart";
    case WindowKind::kAlgoOe:
      return "Algo Order Entry";
    default:
      break;
  }
  for (const auto& [k, text] : kNames) {
    if (k == kind) return LoadResText(text);
  }
  return LoadResText(kTextUnnamedKind);
}

// With frames A, B, C in the list and B given, the order becomes B, C, A, main window. Without a
// given window it is C, B, A, main window.
void CGlobal::RestackWindows(CBaseFrame* window) {
  // Front to back: the given window, the list's windows from the last, the main window.
  std::vector<HWND> order;
  if (window && window->GetSafeHwnd()) order.push_back(window->GetSafeHwnd());
  for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
    // The given window is skipped because it already stands at the front; a second entry would
    // move it back down. Frames without a window handle are left out.
    if (*frame != window && (*frame)->GetSafeHwnd()) order.push_back((*frame)->GetSafeHwnd());
  }
  if (m_mainFrame && m_mainFrame != window && m_mainFrame->GetSafeHwnd()) {
    order.push_back(m_mainFrame->GetSafeHwnd());
  }
  ::RestackWindows(order);
}

void CGlobal::ReopenDomeWindows() {
  const bool ladder = (StationCfg.Features4 & kLadderDisplayBit) != 0;
  // Does nothing unless the display bit really changed, so it can be called after every settings
  // update without closing ladders.
  if (ladder == m_ladderDisplay) return;
  // Stored before the loop, so a call that arrives while the windows are being replaced finds no
  // change and returns.
  m_ladderDisplay = ladder;
  // Restarts the numbering, so the first ladder is saved under the first number, the second under
  // the next, and so on.
  SetInstanceNumber(WindowKind::kLadder, 0);
  // Closing and opening ladders changes m_frames, so the loop walks a copy; the new ladders are
  // not in it and are not replaced again.
  const std::vector<CBaseFrame*> frames = m_frames;
  for (CBaseFrame* frame : frames) {
    // Pointers in the copy may be stale once an earlier round has closed something, so membership
    // is checked before the frame is touched.
    if (!HasFrame(frame)) continue;
    if (frame->GetKind() != WindowKind::kLadder) continue;
    // The new window builds itself from the settings the old one saved under the same number.
    frame->SaveInstanceAndClose(NextInstanceNumber(WindowKind::kLadder));
    OpenDomeWindow();
  }
}

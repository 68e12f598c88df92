// The window services of the central object: one open operation per window kind, the restore of
// a saved kind, the kinds' names, the z-order of all windows and the ladder's display mode.

#include <cstdint>
#include <utility>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/InstrumentWindow.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/ClockWait.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/MessageBox.h"
#include "socketlib/DataSocket.h"

namespace {

// Action number of the general message that ReportWindowOpened sends; the kind travels as its text
// value.
constexpr int kActionWindowOpened = 80;
constexpr std::uint32_t kLadderDisplayBit = 0x01000000;
constexpr UINT kTextUnnamedKind = 6535;
// The pause after companion windows opened, before the new window's ready call.
constexpr DWORD kCompanionPauseMs = 500;

// None opens without counting. Single allows one window. Limit allows as many as GetWindowLimit(),
// where 0 or less means no limit. ChartLimit counts chart windows and chart programs together and
// refuses without bringing a window forward.
enum class CountRule { None, Single, Limit, ChartLimit };
// Which of the central object's frame lists a new window joins: Fast goes to m_fastFrames, Second
// to m_secondFastFrames, None to neither.
enum class TimerList { None, Fast, Second };

struct SKindRow {
  int kind;
  UINT templateId;
  CountRule rule;
  TimerList timers;
};

// The order history: a kind of its own that is never saved nor restored.
constexpr int kOrderHistory = 109;
// Kinds that the code below singles out. The table spells their numbers out, so a number changed
// here has to change there too.
constexpr int kLevelOne = 101;
constexpr int kLevelTwo = 102;
constexpr int kTas = 105;
constexpr int kLadder = 135;
constexpr int kOptionsOe = 141;
constexpr int kMonitor = 156;
constexpr int kChart = 162;

// One row for each kind that can be opened; a kind without a row is turned away by OpenKindWindow.
// The look-up takes the first match, so a kind must not appear twice. Read {102, 416, Limit, Fast}
// as: kind 102 is known by template id 416, opens up to the window limit and joins m_fastFrames.
constexpr SKindRow kKinds[] = {
    {101, 376, CountRule::Limit, TimerList::Second},
    {102, 416, CountRule::Limit, TimerList::Fast},
    {104, 251, CountRule::Limit, TimerList::Second},
    {105, 366, CountRule::Limit, TimerList::Fast},
    {106, 482, CountRule::Limit, TimerList::Second},
    {108, 255, CountRule::Single, TimerList::None},
    {110, 140, CountRule::Single, TimerList::None},
    {111, 137, CountRule::Single, TimerList::None},
    {112, 136, CountRule::Single, TimerList::None},
    {116, 253, CountRule::Single, TimerList::None},
    {117, 194, CountRule::Single, TimerList::None},
    {120, 362, CountRule::Limit, TimerList::None},
    {122, 361, CountRule::Limit, TimerList::None},
    {124, 377, CountRule::Limit, TimerList::None},
    {125, 254, CountRule::Limit, TimerList::None},
    {126, 201, CountRule::Limit, TimerList::Second},
    {129, 382, CountRule::Limit, TimerList::None},
    {135, 301, CountRule::Limit, TimerList::Second},
    {136, 343, CountRule::Limit, TimerList::Second},
    {138, 415, CountRule::Limit, TimerList::None},
    {139, 410, CountRule::Limit, TimerList::Second},
    {141, 448, CountRule::Limit, TimerList::Fast},
    {142, 487, CountRule::Single, TimerList::Second},
    {143, 252, CountRule::Single, TimerList::None},
    {145, 518, CountRule::Limit, TimerList::None},
    {146, 566, CountRule::Limit, TimerList::None},
    {150, 633, CountRule::Single, TimerList::Second},
    {152, 641, CountRule::Single, TimerList::None},
    {153, 2308, CountRule::Single, TimerList::None},
    {156, 375, CountRule::Limit, TimerList::Second},
    {158, 695, CountRule::Single, TimerList::None},
    {159, 696, CountRule::Single, TimerList::None},
    {161, 526, CountRule::Limit, TimerList::Second},
    {162, 573, CountRule::ChartLimit, TimerList::None},
    {kOrderHistory, 256, CountRule::None, TimerList::None},
};

const SKindRow* FindKindRow(int kind) {
  for (const SKindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

// Kinds whose windows take their arguments before they are first shown.
bool TakesArgsBeforeShowing(int kind) {
  return kind == 106 || kind == 108 || kind == 116 || kind == 143 || kind == 145;
}

// Works on its own copy, so the caller's text stays as it was. Nothing is trimmed: "AB C" becomes
// "AB-C", and a blank at either end becomes a dash as well.
CString BlanksToDashes(CString text) {
  text.Replace(' ', '-');
  return text;
}

// Sets the link wish but no group; OpenKindWindow fills in the group when the window is really
// about to be made.
SWindowArgs WithSymbol(const CString& symbol, bool link = false, const CString& account = {}) {
  SWindowArgs args;
  args.symbol = symbol;
  args.account = account;
  args.link = link;
  return args;
}

SWindowArgs WithTexts(std::vector<CString> texts, std::vector<int> numbers = {}) {
  SWindowArgs args;
  args.texts = std::move(texts);
  args.numbers = std::move(numbers);
  return args;
}

SWindowArgs WithNumbers(std::vector<int> numbers) { return WithTexts({}, std::move(numbers)); }

// For restoring: a restored window of kind 101, 102 or 141 then opens no companions, whatever its
// settings say.
SWindowArgs WithoutCompanions() {
  SWindowArgs args;
  args.noCompanions = true;
  return args;
}

bool HasNoView(const CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  return doc->GetNextView(pos) == nullptr;
}

}  // namespace

// A null template takes the kind out of the map, after which OpenKindWindow opens nothing for it.
void CGlobal::SetKindTemplate(int kind, CDocTemplate* docTemplate) {
  if (docTemplate) {
    m_kindTemplates[kind] = docTemplate;
  } else {
    m_kindTemplates.erase(kind);
  }
}

CDocTemplate* CGlobal::GetKindTemplate(int kind) const {
  const auto found = m_kindTemplates.find(kind);
  return found == m_kindTemplates.end() ? nullptr : found->second;
}

UINT CGlobal::KindTemplateId(int kind) {
  const SKindRow* row = FindKindRow(kind);
  return row ? row->templateId : 0;
}

// The station's right to a kind. A kind not listed here needs no right, so a new restricted kind
// has to be added to the switch besides getting its row in kKinds.
bool CGlobal::MayOpenKind(int kind) const {
  switch (kind) {
    case 101:
      return IsLevelOneAllowed();
    case 102:
      return IsLevelTwoAllowed();
    case 104:
      return IsStockWatchAllowed();
    case 105:
      return IsTasAllowed();
    case 110:
      return MayOpenTraderList();
    case 111:
    case 112:
      return (StationCfg.Features & 0x8u) != 0;
    case 117:
      return MayOpenAcctList();
    case 122:
      return IsMdxAllowed();
    case 124:
      return IsMiniOeAllowed();
    case 135:
      return IsDomeAllowed();
    case 139:
    case 141:
    case 145:
      return IsOptionsOeAllowed();
    case 150:
      return (StationCfg.Features2 & 0x80000u) != 0;
    case 158:
      return IsImbMonAllowed();
    case 162:
      return IsChartAllowed();
    default:
      return true;
  }
}

// Returns the new window, or the first one of the kind when its count is used up, or null when the
// kind is unknown, not permitted, has no usable template, or the window failed or closed on the
// way. The arguments come by value because the link group is written into them and m_openingArgs
// points at them during creation.
CBaseFrame* CGlobal::OpenKindWindow(int kind, SWindowArgs args) {
  const SKindRow* row = FindKindRow(kind);
  if (!row) return nullptr;
  // The chart's limit counts chart programs too and comes before its right.
  if (row->rule == CountRule::ChartLimit) {
    // With a limit of 5, three chart windows and two chart programs already refuse the next chart.
    const int limit = GetWindowLimit();
    if (limit > 0 && CountWindows(kChart) + CountWindows(kChartProgramKind) >= limit) {
      return nullptr;
    }
  }
  if (!MayOpenKind(kind)) return nullptr;
  const int count = row->rule == CountRule::None ? 0 : CountWindows(kind);
  const int limit = GetWindowLimit();
  if ((row->rule == CountRule::Single && count >= 1) ||
      (row->rule == CountRule::Limit && limit > 0 && count >= limit)) {
    // The window found is brought forward and returned as it is: the arguments passed in are not
    // applied to it, and the caller cannot tell it from a new one.
    CBaseFrame* first = FindFrameOfKind(kind);
    if (first) ReallySetForegroundWindow(first->GetSafeHwnd());
    return first;
  }
  CDocTemplate* docTemplate = GetKindTemplate(kind);
  // A kind whose window has not come opens nothing.
  if (!docTemplate || !docTemplate->GetFrameClass()) return nullptr;
  if (args.link) args.linkGroup = GetLinkGroup();

  // The document stays ours until the frame is up: a frame failing half-way must not take it.
  m_openingArgs = &args;
  CDocument* doc = docTemplate->CreateNewDocument();
  CBaseFrame* frame = nullptr;
  bool created = false;
  if (doc) {
    // The flag is put back before the possible delete below, since it lives in the document
    // itself.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* window = docTemplate->CreateNewFrame(doc, nullptr);
    // A window that is not a CBaseFrame leaves `frame` null, so it counts as not created and is
    // destroyed below through `window`.
    frame = dynamic_cast<CBaseFrame*>(window);
    // Tells whether the window still exists. Setting up the document can end with the window
    // destroyed, and it must then be neither used nor destroyed a second time.
    CWndGuard guard(window);
    if (frame) {
      docTemplate->SetDefaultTitle(doc);
      created = doc->OnNewDocument() && guard.IsAlive();
    }
    if (!created && window && guard.IsAlive()) window->DestroyWindow();
    doc->m_bAutoDelete = autoDelete;
    // A window without a view keeps no document.
    if (!created || HasNoView(doc)) delete doc;
  }
  // The pointer aims at this call's own parameter, so it has to be cleared before any return; that
  // is why the creation above has no early way out.
  m_openingArgs = nullptr;
  if (!created) {
    AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }

  ReportWindowOpened(frame->GetKind());
  if (row->timers == TimerList::Fast) m_fastFrames.push_back(frame);
  if (row->timers == TimerList::Second) m_secondFastFrames.push_back(frame);
  // The handlers called from here on may close the window, so each later step asks this guard
  // before touching the frame.
  CWndGuard guard(frame);
  const bool argsFirst = TakesArgsBeforeShowing(kind);
  if (argsFirst) frame->OnOpenArgs(args);
  // The document is asked from the frame because `doc` may have been deleted above, when it had no
  // view.
  if (guard.IsAlive()) docTemplate->InitialUpdateFrame(frame, frame->GetActiveDocument(), TRUE);
  if (!argsFirst && guard.IsAlive()) frame->OnOpenArgs(args);
  // Saved settings are loaded after the arguments in either order of showing; an instance number
  // of 0 means there is nothing to load.
  if (args.restoredInstance > 0 && guard.IsAlive()) frame->LoadInstance(args.restoredInstance);
  if (!guard.IsAlive()) return nullptr;

  // Kinds 101, 102 and 141 may bring companions with them. Those come through OpenTasWindow, whose
  // own kind is not among the three, so the nesting ends there.
  if (!args.noCompanions && (kind == kLevelOne || kind == kLevelTwo || kind == kOptionsOe)) {
    bool open = false;
    bool link = false;
    if (kind == kLevelOne) {
      open = Settings.LevelOne.OpenTasChart;
      link = Settings.LevelOne.AutoLink;
    } else if (kind == kLevelTwo) {
      open = Settings.LevelTwo.OpenTasChart;
      link = Settings.LevelTwo.AutoLink;
    } else {
      open = Settings.Ooe.OpenTas;
      link = Settings.Ooe.AutoLink;
    }
    if (open) {
      // Outside link mode a new group is started and this window joins it before the companions
      // are opened, since a linked companion asks for its group as it opens.
      if (link && m_mainFrame && !m_mainFrame->IsLinkMode()) {
        frame->SetLinkGroup(m_mainFrame->NewLinkGroup());
      }
      if (kind != kOptionsOe) StartChartProgram(link, args.symbol);
      // The result is not looked at: a companion refused for lack of a right or by the limit does
      // not stop this window.
      OpenTasWindow(args.symbol, link);
      WaitOnClock(kCompanionPauseMs);
      if (!guard.IsAlive()) return nullptr;
    }
  }
  // Comes last, after arguments, saved settings and companions. It may close the window too, hence
  // one more look at the guard.
  frame->OnFrameReady();
  return guard.IsAlive() ? frame : nullptr;
}

// --- The open operations -------------------------------------------------------------------------

CBaseFrame* CGlobal::OpenLevelOneWindow(const SWindowArgs& args) {
  return OpenKindWindow(kLevelOne, args);
}

CBaseFrame* CGlobal::OpenLevelTwoWindow(const SWindowArgs& args) {
  return OpenKindWindow(kLevelTwo, args);
}

CBaseFrame* CGlobal::OpenStockWatchWindow(int number) {
  return OpenKindWindow(104, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenTasWindow(const CString& symbol, bool link) {
  return OpenKindWindow(kTas, WithSymbol(symbol, link));
}

CBaseFrame* CGlobal::OpenPositionSummaryWindow(const SWindowArgs& args) {
  return OpenKindWindow(106, args);
}

CBaseFrame* CGlobal::OpenMailWindow(int number) {
  return OpenKindWindow(108, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenTraderListWindow() { return OpenKindWindow(110, {}); }

// The text is trimmed on a copy, and `value` keeps its low 16 bits: 70000 arrives as 4464 and -1
// as 65535.
CBaseFrame* CGlobal::OpenTradeMaintWindow(int number, const CString& text, int value) {
  CString trimmed = text;
  trimmed.Trim();
  return OpenKindWindow(111, WithTexts({trimmed}, {number, value & 0xFFFF}));
}

CBaseFrame* CGlobal::OpenOrderMaintWindow(int number, const CString& text, int value) {
  CString trimmed = text;
  trimmed.Trim();
  return OpenKindWindow(112, WithTexts({trimmed}, {number, value & 0xFFFF}));
}

CBaseFrame* CGlobal::OpenClockWindow(int number) {
  return OpenKindWindow(116, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenAcctListWindow() { return OpenKindWindow(117, {}); }

CBaseFrame* CGlobal::OpenNewsWindow(const CString& symbol) {
  return OpenKindWindow(120, WithSymbol(symbol));
}

CBaseFrame* CGlobal::OpenMdxWindow(const CString& text) {
  return OpenKindWindow(122, WithTexts({text}));
}

CBaseFrame* CGlobal::OpenMiniOeWindow(const CString& symbol, const CString& account) {
  return OpenKindWindow(124, WithSymbol(symbol, false, account));
}

CBaseFrame* CGlobal::OpenFunDataWindow() { return OpenKindWindow(125, {}); }
CBaseFrame* CGlobal::OpenTopTenWindow() { return OpenKindWindow(126, {}); }
CBaseFrame* CGlobal::OpenTradeSumWindow() { return OpenKindWindow(129, {}); }

CBaseFrame* CGlobal::OpenDomeWindow(const SWindowArgs& args) {
  return OpenKindWindow(kLadder, args);
}

// `orderWindow` matters only for instruments other than 'O' and 'F', which have one window each
// whatever the caller asks for.
CBaseFrame* OpenInstrumentWindow(CGlobal& global, char instrument, const SWindowArgs& args,
                                 bool orderWindow) {
  if (instrument == 'O') return global.OpenOptionsOeWindow(args);
  if (instrument == 'F') return global.OpenDomeWindow(args);
  return orderWindow ? global.OpenLevelOneWindow(args) : global.OpenLevelTwoWindow(args);
}

// The list name is always the first text and the symbols follow from the second on, so two symbols
// make three texts and no symbols still leave the name in its place.
CBaseFrame* CGlobal::OpenLoeWindow(const CString& listName, const std::vector<CString>& symbols) {
  SWindowArgs args;
  args.texts.push_back(listName);
  args.texts.insert(args.texts.end(), symbols.begin(), symbols.end());
  return OpenKindWindow(136, args);
}

CBaseFrame* CGlobal::OpenCardedTeWindow() { return OpenKindWindow(138, {}); }

CBaseFrame* CGlobal::OpenOptionsChainWindow(const CString& symbol) {
  return OpenKindWindow(139, WithSymbol(symbol));
}

CBaseFrame* CGlobal::OpenOptionsOeWindow(const SWindowArgs& args) {
  return OpenKindWindow(kOptionsOe, args);
}

CBaseFrame* CGlobal::OpenAmWindow() { return OpenKindWindow(142, {}); }

CBaseFrame* CGlobal::OpenActLogWindow(int number) {
  return OpenKindWindow(143, WithNumbers({number}));
}

CBaseFrame* CGlobal::OpenOptionsRiskWindow(const CString& text) {
  return OpenKindWindow(145, WithTexts({text}));
}

CBaseFrame* CGlobal::OpenGroupRiskWindow() { return OpenKindWindow(146, {}); }

CBaseFrame* CGlobal::OpenLocateWindow(int first, int second) {
  return OpenKindWindow(150, WithNumbers({first, second}));
}

CBaseFrame* CGlobal::OpenRssFeedWindow() { return OpenKindWindow(152, {}); }
CBaseFrame* CGlobal::OpenBobWindow() { return OpenKindWindow(153, {}); }

// Blanks turn to dashes in the second text alone; the first goes through unchanged.
CBaseFrame* CGlobal::OpenSingleMonitorWindow(const CString& first, const CString& second,
                                             char instrument) {
  SWindowArgs args = WithTexts({first, BlanksToDashes(second)});
  args.instrument = instrument;
  return OpenKindWindow(kMonitor, args);
}

CBaseFrame* CGlobal::OpenImbMonWindow() { return OpenKindWindow(158, {}); }
CBaseFrame* CGlobal::OpenSeekingAlphaWindow() { return OpenKindWindow(159, {}); }

CBaseFrame* CGlobal::OpenScannerWindow(bool link) {
  return OpenKindWindow(161, WithSymbol(CString(), link));
}

CBaseFrame* CGlobal::OpenChartWindow(const CString& symbol, bool link) {
  return OpenKindWindow(kChart, WithSymbol(BlanksToDashes(symbol), link));
}

CBaseFrame* CGlobal::OpenOrderHistoryWindow(const SWindowArgs& args) {
  return OpenKindWindow(kOrderHistory, args);
}

// --- Restoring a saved kind ----------------------------------------------------------------------

bool CGlobal::OpenWindowOfKind(int kind) {
  // The monitor variants open a single monitor under a section of their own.
  struct SMonitorVariant {
    int kind;
    const char* section;
    char instrument;
  };
  // Four of these kinds have no row in kKinds: they are saved under their own numbers but come
  // back as kind 156, told apart by section and instrument.
  static constexpr SMonitorVariant kMonitors[] = {{103, "TradingMonitor-%d", 'E'},
                                                  {128, "FuturesMonitor-%d", 'F'},
                                                  {140, "OptionsMonitor-%d", 'O'},
                                                  {144, "ForexMonitor-%d", 'X'},
                                                  {kMonitor, "SingleMonitor-%d", 0}};
  for (const SMonitorVariant& variant : kMonitors) {
    if (variant.kind != kind) continue;
    CString section;
    // The number is counted under the saved kind, not under 156, so every variant numbers its
    // sections separately: number 2 of kind 128 gives "FuturesMonitor-2".
    section.Format(variant.section, NextInstanceNumber(kind));
    SetMonitorSection(section);
    OpenSingleMonitorWindow(CString(), CString(), variant.instrument);
    // True says that the kind was recognised, not that a window opened; a refusal by right or
    // limit is not reported.
    return true;
  }
  switch (kind) {
    case kChartProgramKind:
      // The number is not used here; the call just moves the kind's counter on.
      NextInstanceNumber(kind);
      StartChartProgram(false, CString());
      return true;
    case kDdeProgramKind:
      StartDdeProgram();
      return true;
    case 110:
      OpenTraderListWindow();
      return true;
    case 117:
      OpenAcctListWindow();
      return true;
    case 124:
      OpenMiniOeWindow();
      return true;
    // Kind 115 has no window of its own and comes back as a kind 104 window with the number 1.
    case 115:
      OpenStockWatchWindow(1);
      return true;
    default:
      break;
  }
  if (kind == kOrderHistory || !FindKindRow(kind)) return false;
  SWindowArgs args = WithoutCompanions();
  // A number above 0 makes OpenKindWindow load the settings saved under it once the window is up.
  args.restoredInstance = NextInstanceNumber(kind);
  OpenKindWindow(kind, args);
  return true;
}

// --- Names, order and display mode ---------------------------------------------------------------

void CGlobal::ReportWindowOpened(int kind) {
  // Straight to the order server: the report does not wait for the login to be accepted.
  CDataSocket* main = GetMainConnection();
  if (!main) return;
  CGeneralMsg opened;
  opened.Action = kActionWindowOpened;
  opened.Value.Format("%d", kind);
  main->Send(&opened, false);
}

CString CGlobal::FrameKindName(int kind) {
  // Pairs of kind and text resource. The list is not the same as kKinds: it names kinds that have
  // no row there, such as 107, and lacks some that have one, such as 110, which gets the unnamed
  // text.
  static constexpr std::pair<int, UINT> kNames[] = {
      {101, 3008}, {102, 3009}, {104, 3014}, {105, 3015}, {106, 3016}, {107, 3018}, {108, 3021},
      {109, 3020}, {111, 3022}, {112, 3023}, {116, 3019}, {118, 3024}, {119, 3025}, {120, 3026},
      {121, 3030}, {122, 3027}, {123, 2623}, {124, 3028}, {125, 3029}, {126, 3032}, {127, 3031},
      {129, 3017}, {130, 6605}, {131, 6606}, {132, 3043}, {133, 3033}, {134, 3035}, {135, 3034},
      {136, 3036}, {137, 3037}, {138, 3038}, {139, 3010}, {141, 3011}, {142, 3039}, {143, 3040},
      {145, 3044}, {146, 3045}, {148, 6607}, {150, 633},  {151, 6608}, {152, 6693}, {153, 6698},
      {156, 3012}, {158, 7455}, {159, 7458}};
  switch (kind) {
    case 161:
      return "Scanner";
    case 162:
      return "StockChart";
    case 163:
      return "Algo Order Entry";
    default:
      break;
  }
  for (const auto& [k, text] : kNames) {
    if (k == kind) return LoadResText(text);
  }
  return LoadResText(kTextUnnamedKind);
}

void CGlobal::RestackWindows(CBaseFrame* window) {
  // Front to back: the given window, the list's windows from the last, the main window.
  std::vector<HWND> order;
  if (window && window->GetSafeHwnd()) order.push_back(window->GetSafeHwnd());
  // Frames later in the list stand nearer the front. With A, B and C in the list and B given, the
  // order is B, C, A, then the main window.
  for (auto frame = m_frames.rbegin(); frame != m_frames.rend(); ++frame) {
    if (*frame != window && (*frame)->GetSafeHwnd()) order.push_back((*frame)->GetSafeHwnd());
  }
  if (m_mainFrame && m_mainFrame != window && m_mainFrame->GetSafeHwnd()) {
    order.push_back(m_mainFrame->GetSafeHwnd());
  }
  ::RestackWindows(order);
}

// Does nothing unless the station's display bit differs from the mode last applied, so it can be
// called after any change of the station's rights.
void CGlobal::ReopenDomeWindows() {
  const bool ladder = (StationCfg.Features4 & kLadderDisplayBit) != 0;
  if (ladder == m_ladderDisplay) return;
  m_ladderDisplay = ladder;
  // Numbering starts again so that the reopened windows are saved under consecutive numbers from
  // the beginning.
  SetInstanceNumber(kLadder, 0);
  // Closing and opening change m_frames, so the loop runs over a copy. A pointer in the copy may
  // have gone stale, which is why HasFrame is asked before the frame is touched.
  const std::vector<CBaseFrame*> frames = m_frames;
  for (CBaseFrame* frame : frames) {
    if (!HasFrame(frame)) continue;
    if (frame->GetKind() != kLadder) continue;
    // The new window builds itself from the settings the old one saved under the same number.
    frame->SaveInstanceAndClose(NextInstanceNumber(kLadder));
    // Follows the close of the old window, which would otherwise still count towards the limit and
    // could keep its replacement from opening.
    OpenDomeWindow();
  }
}

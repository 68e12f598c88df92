/*
 * Runs the window frame around a stock chart, together with the dialog bar above it that lists
 * intervals and indicators. The frame turns a symbol into a quote registration or its
 * cancellation, and hands the quote and chart messages that come back to the view, which then asks
 * for bars. Bar choices, keys, menu commands and link mode also end as calls or commands to the
 * view. The view hands itself over when it is first updated, so the handlers test m_view before
 * using it. The section name set in the constructor must stand before PreCreateWindow, because the
 * saved place is read from it.
 */
#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/market/chart/ChartWindow.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"

namespace {

// The number is the window's instance number, so instance 2 uses "StockChart-2". The same text
// names the settings section and, with ".scx" added, the chart file.
constexpr const char* kChartSectionFormat = "StockChart-%d";
constexpr UINT kTextChartVolume = 9142;
// The interval list: its texts and codes in list order.
struct SChartIntervalItem {
  UINT text;
  int code;
};
// Codes up to 60 are minutes. Codes 500 to 502 are bars of 1, 7 and 31 days, as
// CChartView::IntervalLength reads them.
constexpr SChartIntervalItem kChartIntervalItems[] = {
    {9100, 1},  {9101, 2},  {9102, 3},   {9103, 4},   {9104, 5},
    {9105, 6},  {9106, 10}, {9107, 12},  {9108, 15},  {9109, 20},
    {9110, 30}, {9111, 60}, {4949, 500}, {4950, 501}, {4951, 502}};

}  // namespace

// --- The bar -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartBar, CDialogBar)

BOOL CChartBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  // The base call builds the controls from the template, so the two lists can only be subclassed
  // after it has succeeded.
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  m_intervals.SubclassDlgItem(kIntervalList, this);
  m_indicators.SubclassDlgItem(kIndicatorList, this);
  for (const SChartIntervalItem& item : kChartIntervalItems) {
    // The code travels as item data at the index AddString returns, so OnIntervalChosen depends
    // neither on the position nor on the wording of an entry.
    const int at = m_intervals.AddString(LoadResText(item.text));
    m_intervals.SetItemData(at, static_cast<DWORD_PTR>(item.code));
  }
  m_intervals.SetCurSel(0);
  // Volume is entered here; the view adds the remaining indicators in its OnInitialUpdate and
  // leaves volume out there.
  const int volume = m_indicators.AddString(LoadResText(kTextChartVolume));
  m_indicators.SetItemData(volume, CChartControl::kTypeVolume);
  m_indicators.SetCurSel(0);
  return TRUE;
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CChartFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CChartFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_SETCURSOR()
ON_COMMAND(CChartFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CChartBar::kActions, OnActions)
ON_COMMAND(CChartBar::kChart, OnChartMenu)
ON_UPDATE_COMMAND_UI(CChartBar::kActions, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(CChartBar::kChart, OnUpdateAlways)
ON_CBN_SELENDOK(CChartBar::kIntervalList, OnIntervalChosen)
END_MESSAGE_MAP()

CChartFrame::CChartFrame() : CBaseFrame(kKind) {
  CString section;
  section.Format(kChartSectionFormat, 0);
  // Without the global station state there is no instance number to ask for, and the section keeps
  // number 0.
  if (HasGlobal()) {
    section.Format(kChartSectionFormat, StationWindows().GetInstanceNumber(kKind));
    // The base has listed this window already.
    m_firstOfKind = StationWindows().CountWindows(kKind) <= 1;
  }
  SetSection(section);
}

CChartFrame::~CChartFrame() = default;

BOOL CChartFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = kDefaultWidth;
  cs.cy = kDefaultHeight;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstOfKind);
    // A saved place without a usable size must not give an empty window, so each side falls back
    // to its default on its own.
    if (cs.cx <= 0) cs.cx = kDefaultWidth;
    if (cs.cy <= 0) cs.cy = kDefaultHeight;
    // Three flags (caption, toolbar, status bar), unlike the other windows' four; only the
    // caption is taken.
    int caption = 1;
    int toolbar = 1;
    int status = 0;
    const CString bars = section.Text("ControlBars", "1,1,0");
    // One converted number is enough, because only the first is used: "0" alone hides the caption,
    // while text without a leading number leaves m_showCaption as it was.
    if (std::sscanf(bars.GetString(), "%d,%d,%d", &caption, &toolbar, &status) >= 1) {
      m_showCaption = caption != 0;
    }
  }
  return CBaseFrame::PreCreateWindow(cs);
}

// Returning -1 makes the window creation fail. The bar moves into m_bar only after its Create has
// succeeded, so the frame does not hold a half-made bar.
int CChartFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto bar = std::make_unique<CChartBar>();
  if (!bar->Create(this, CChartBar::kTemplate, CBRS_TOP, CChartBar::kBarId)) return -1;
  m_bar = std::move(bar);
  m_statusBar = MakeMailStatusBar(*this);
  if (!m_statusBar) return -1;
  SetMailPane(m_statusBar.get(), kMarketMailPane);
  OnMailIndicatorChanged();
  ApplyControlBars(*this, m_showCaption, false, m_statusBar.get(), true);
  return 0;
}

void CChartFrame::OnOpenArgs(const SWindowArgs& args) {
  CBaseFrame::OnOpenArgs(args);
  // The symbol is only remembered here. RefreshView charts it once the frame is ready and the view
  // is there.
  m_pendingSymbol = args.symbol;
}

void CChartFrame::OnFrameReady() {
  CBaseFrame::OnFrameReady();
  RefreshView();
  RebuildTitle();
}

// Sends a registration or, with registering false, the cancellation for the same symbol.
// CChartView::ChangeSymbol calls it first to drop the old symbol, then to register the new one. An
// empty symbol sends nothing, but a drop still lets go of the quote record.
void CChartFrame::ApplySymbol(const CString& typed, bool registering) {
  if (!HasGlobal()) return;
  if (!registering && m_view) {
    // The symbol is dropped: so is the line of its previous close, and its quote record, while
    // the record is there (the cancel below may let it go).
    if (CQuoteInfo* record = m_view->GetQuoteRecord()) {
      // The line is identified by its price, so it has to go while the record still supplies
      // ClosePrice, which means before ForgetQuoteRecord.
      if (m_view->Settings().prevCloseLine) {
        m_view->Chart().RemoveReferenceLine(m_view->GetPricePanel(), record->ClosePrice);
      }
    }
    m_view->ForgetQuoteRecord();
  }
  CString text = typed;
  text.Trim();
  if (!text.IsEmpty()) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(text, root, shareClass);
    // A symbol without a share class asks for "*"; otherwise only the first character of the class
    // is sent.
    if (shareClass.IsEmpty()) shareClass = "*";
    CQuoteRqstMsg request;
    request.AddSym(root, shareClass.Left(1));
    request.Market = '*';
    request.Level = 1;
    request.Registering = registering;
    // A snapshot is asked for only when registering: its reply is what starts the chart request in
    // CChartView::OnQuoteReply. A cancellation needs none.
    request.SnapQuote = registering;
    request.TimeSalesType = 'N';
    request.FundamentalData = 1;
    if (StationSettings().General.UseClosePrice) request.SpecialInst = 1;
    StationHub().SendQuoteRequest(request, this, true, false);
  }
}

// Tries the sources of a symbol in order: the one already charted, the one the window was opened
// with, the saved chart file, and last the user. A station configuration message also leads here,
// and then the first case registers the charted symbol again.
void CChartFrame::RefreshView() {
  if (!m_view) return;
  if (!m_view->GetSymbol().IsEmpty()) {
    ApplySymbol(m_view->GetSymbol(), false);
    m_view->TakeOverChart(false);
    return;
  }
  if (!m_pendingSymbol.IsEmpty()) {
    const CString symbol = m_pendingSymbol;
    // Emptied before use, so the opening symbol is charted once and a later refresh does not
    // return to it.
    m_pendingSymbol.Empty();
    m_view->ChangeSymbol(symbol, false);
    return;
  }
  // Opened by path, from the working folder: nothing changes the folder.
  if (m_view->LoadChartFileTelling(GetSection() + ".scx", true) < 1) {
    // The command is posted, not sent, so the symbol entry starts only after the current message
    // has been handled.
    m_view->PostMessage(WM_COMMAND, CChartView::kCmdSymbolEntry, 0);
    return;
  }
  m_view->TakeOverChart(true);
}

void CChartFrame::RebuildTitle() {
  if (!m_view) return;
  const CString interval = m_view->GetIntervalText();
  const CString symbol = m_view->GetSymbol();
  CString name;
  // The description in the quote record comes first; the company name from the last quote reply
  // fills in when there is no record or its description is empty.
  if (const CQuoteInfo* record = m_view->GetQuoteRecord()) name = record->Description();
  if (name.IsEmpty()) name = m_view->CompanyName();
  CString title;
  // Before the quote names the company, the title has no place for it.
  const bool left = HasGlobal() && StationSettings().General.SymOnLeft;
  if (name.IsEmpty() && left) {
    title.Format("[%s] %s", symbol.GetString(), interval.GetString());
  } else if (name.IsEmpty()) {
    title.Format("%s [%s]", interval.GetString(), symbol.GetString());
  } else if (left) {
    title.Format("[%s] %s - %s", symbol.GetString(), name.GetString(), interval.GetString());
  } else {
    title.Format("%s - %s [%s]", name.GetString(), interval.GetString(), symbol.GetString());
  }
  // A window in link group 3 gets " - (3)" at the end; group 0 means not linked.
  if (GetLinkGroup() > 0) title.AppendFormat(" - (%d)", GetLinkGroup());
  SetWindowTitle(title);
}

void CChartFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || !m_view) return;
  if (msg->MsgType == MsgTypes::QuoteMsg) {
    if (const auto* quote = dynamic_cast<const CQuoteMsg*>(msg)) m_view->OnQuoteUpdate(*quote);
  } else if (msg->MsgType == MsgTypes::StationConfigMsg) {
    // Cancels and registers the symbol again and reloads its bars, because the view is taken
    // through the same path as at start.
    RefreshView();
  }
}

void CChartFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || !m_view) return;
  if (msg->MsgType == MsgTypes::QuoteRplyMsg) {
    if (const auto* reply = dynamic_cast<const CQuoteRplyMsg*>(msg)) m_view->OnQuoteReply(*reply);
  } else if (msg->MsgType == MsgTypes::ChartRplyMsg) {
    // The reply is passed on as non-const because the view completes the bar times inside it.
    if (auto* reply = dynamic_cast<CChartRplyMsg*>(msg)) m_view->OnChartReply(*reply);
    // The bars decide what the bar's lists and the menus offer, and a reply from the network
    // starts no idle update of its own: without one they would stay as the empty chart left them.
    if (HasGlobal()) StationWindows().RunIdleOnce();
  }
}

// A symbol from another window is taken only when the groups match. Where the symbol contains
// ".O", the second text is used in its place. The share class is split off and only the root is
// charted.
void CChartFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                               double, int) {
  if (group != GetLinkGroup() || !m_view || !HasGlobal()) return;
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(linked, root, shareClass);
  // Broadcast stays off: a linked window that passed the symbol on again would set the group's
  // windows calling each other in a circle.
  if (!root.IsEmpty()) m_view->ChangeSymbol(root, false);
}

CString CChartFrame::GetLinkStepSymbol() const { return m_view ? m_view->GetSymbol() : CString(); }

void CChartFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  if (!m_view) return;
  RebuildTitle();
  // The precision is set before the Repaint below, so that the repaint already shows it.
  if (HasGlobal()) m_view->Chart().Decimals = StationSettings().General.Precision;
  m_view->Chart().Repaint();
  if (HasGlobal() && StationCmdLine().Multi && m_showCaption) ShowInstanceCaption();
}

void CChartFrame::SaveInstance(int number) {
  if (!m_view) return;
  CString section;
  section.Format(kChartSectionFormat, number);
  // The section changes first, because SaveSettings asks the frame for it when naming both the
  // settings section and the chart file. The window keeps the new section afterwards.
  SetSection(section);
  m_view->SaveSettings(false);
}

void CChartFrame::SaveWindowPos() {
  if (HasGlobal()) {
    WriteWindowPos(*this, StationWindows().GetLayoutFileName(), GetSection(), GetSection());
  }
}

void CChartFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // The place is written before the base handler carries out the command. SaveSettings does not
  // write it while the window is minimized or maximized, so this is the moment to keep the normal
  // one.
  if (LeavesNormalPlace(*this, id)) SaveWindowPos();
  CBaseFrame::OnSysCommand(id, lParam);
}

BOOL CChartFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CChartFrame::OnLinkMode() {
  if (HasGlobal()) {
    if (CMainFrame* main = StationWindows().GetMainWindow(); main && main->IsLinkMode()) {
      // A link mode already running is ended before this window starts its own with its current
      // symbol.
      StationHub().EndLinkMode();
    }
  }
  StartLinkMode(m_view ? m_view->GetSymbol() : CString());
}

void CChartFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  m_active = state != WA_INACTIVE;
  if (m_active && m_view && HasGlobal()) {
    CMainFrame* main = StationWindows().GetMainWindow();
    if (main && main->IsLinkMode()) {
      // Activated in link mode, the window joins the group and charts its symbol.
      SetLinkGroup(StationWindows().GetLinkGroup());
      const CString& linkSymbol = main->GetLinkSymbol();
      // The same choice between the two texts as in OnLinkSymbol, here with the values the main
      // window holds.
      const CString linked = linkSymbol.Find(".O") >= 0 ? main->GetLinkText() : linkSymbol;
      CString root;
      CString shareClass;
      StationSymbols().SplitShareClass(linked, root, shareClass);
      if (!root.IsEmpty()) m_view->ChangeSymbol(root, false);
    }
  }
  if (m_view) m_view->Chart().Repaint();
}

void CChartFrame::ShowBarMenu(UINT button, int position) {
  if (!m_bar) return;
  CWnd* item = m_bar->GetDlgItem(button);
  if (!item) return;
  CRect rect;
  // Screen coordinates are what TrackPopupMenu expects, so the menu drops from the lower left
  // corner of the button. The position picks the submenu: 0 for actions, 1 for the chart.
  item->GetWindowRect(&rect);
  CMenu menu;
  if (!menu.LoadMenu(kTemplate)) return;
  if (CMenu* popup = menu.GetSubMenu(position)) {
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rect.left, rect.bottom, this);
  }
}

void CChartFrame::OnActions() { ShowBarMenu(CChartBar::kActions, 0); }

void CChartFrame::OnChartMenu() { ShowBarMenu(CChartBar::kChart, 1); }

void CChartFrame::OnUpdateAlways(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CChartFrame::OnIntervalChosen() {
  // With no records there is nothing to reload yet, so a choice made on an empty chart is ignored.
  if (!m_view || !m_bar || m_view->Chart().RecordCount() == 0) return;
  const int chosen = m_bar->Intervals().GetCurSel();
  if (chosen < 0) return;
  const int interval = static_cast<int>(m_bar->Intervals().GetItemData(chosen));
  // Reload clears the chart and asks for the bars again, so choosing the current interval once
  // more is left without effect.
  if (interval == m_view->GetInterval()) return;
  m_view->SetInterval(interval);
  m_view->Reload();
}

// True means the key is used up; false lets PreTranslateMessage offer it further, even where a
// command has already been started, as for space and plus.
bool CChartFrame::TranslateChartKey(const MSG& msg) {
  if (!m_view) return false;
  // Bit 30 tells that the key was already down, which marks the automatic repeats of a held key.
  const bool repeat = (msg.lParam & (1 << 30)) != 0;
  const bool down = msg.message == WM_KEYDOWN;
  const auto key = static_cast<UINT>(msg.wParam);
  if (down && key == VK_SPACE) {
    m_view->PostMessage(WM_COMMAND, CChartView::kCmdSymbolEntry, 0);
    return false;
  }
  if (down && (key == VK_LEFT || key == VK_RIGHT) && GetKeyState(VK_CONTROL) >= 0) {
    // With the focus left in the tabs, the tab control would take the following arrow keys for
    // switching tabs.
    if (msg.hwnd == m_view->Tabs().GetSafeHwnd()) m_view->Chart().SetFocus();
    if (repeat) return false;
    m_view->SendMessage(WM_COMMAND,
                        key == VK_LEFT ? CChartView::kCmdPageBack : CChartView::kCmdPageForward);
    return true;
  }
  const bool mainDigit = key >= '0' && key <= '9';
  const bool padDigit = key >= VK_NUMPAD0 && key <= VK_NUMPAD9;
  if (down && (mainDigit || padDigit)) {
    const bool modified =
        GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
    if (repeat || modified || !m_view->Chart().IsWindowVisible()) return false;
    // Both digit rows come down to 0 to 9: VK_NUMPAD7 less VK_NUMPAD0 is 7, which IntervalOfDigit
    // turns into 10 minutes.
    const int digit = static_cast<int>(key - (mainDigit ? '0' : VK_NUMPAD0));
    m_view->SetInterval(CChartView::IntervalOfDigit(digit));
    // The list has to follow the key by hand. Selecting an entry in code sends no CBN_SELENDOK, so
    // OnIntervalChosen does not load a second time.
    m_view->SelectIntervalInList();
    m_view->Reload();
    return true;
  }
  if (down && key == VK_ADD) {
    m_view->SendMessage(WM_COMMAND, CChartView::kCmdZoomIn);
    return false;
  }
  if (down && key == VK_SUBTRACT) {
    // A held minus zooms out once and its repeats are swallowed, whereas a held plus zooms in with
    // each repeat.
    if (repeat) return true;
    m_view->SendMessage(WM_COMMAND, CChartView::kCmdZoomOut);
    return false;
  }
  return false;
}

// The order sets who gets a key first: leaving link mode, the chart keys, the hot keys, switching
// windows, and only then Enter in the indicator list and the typed letters.
BOOL CChartFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (TranslateChartKey(*msg)) return TRUE;
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The focus may sit in a window inside the combo box, such as its edit field, so children count
  // as the list too.
  const bool inIndicators = m_bar && (msg->hwnd == m_bar->Indicators().GetSafeHwnd() ||
                                      ::IsChild(m_bar->Indicators().GetSafeHwnd(), msg->hwnd));
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && inIndicators &&
      GetKeyState(VK_CONTROL) >= 0 && m_view) {
    m_bar->Indicators().ShowDropDown(FALSE);
    m_view->SendMessage(WM_COMMAND, CChartView::kCmdAddListedIndicator);
    return TRUE;
  }
  const bool inBarLists =
      inIndicators || (m_bar && (msg->hwnd == m_bar->Intervals().GetSafeHwnd() ||
                                 ::IsChild(m_bar->Intervals().GetSafeHwnd(), msg->hwnd)));
  // Letters typed in the two lists belong to the lists, and repeats of a held key do not open the
  // entry again.
  if (msg->message == WM_CHAR && m_view && !inBarLists && (msg->lParam & (1 << 30)) == 0) {
    const auto ch = static_cast<UINT>(msg->wParam);
    // A typed letter starts the symbol entry with it; the keys the chart uses do not.
    if (ch > ' ' && ch < 0x7F && ch != '+' && ch != '-' && ch != '_' && !(ch >= '0' && ch <= '9')) {
      // The letter is stored before the command is posted, so the symbol entry finds it; 'a' (97)
      // becomes 97 - 97 + 65, 'A'.
      m_view->SetTypedChar(static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch));
      m_view->PostMessage(WM_COMMAND, CChartView::kCmdSymbolEntry, 0);
      return TRUE;
    }
  }
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CChartFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // An lParam of 0 marks a menu or accelerator command; notifications from controls carry a window
  // handle and go straight to the base.
  if (lParam == 0 && m_view) {
    const UINT id = LOWORD(wParam);
    const bool zoom = RunWindowHotKeyCommand(*this, id, [&](int action) {
      // The chart's own: zooming in and out.
      if (action != 40 && action != 41) return false;
      m_view->SendMessage(WM_COMMAND,
                          action == 40 ? CChartView::kCmdZoomIn : CChartView::kCmdZoomOut);
      return true;
    });
    if (zoom) return TRUE;
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

/*
 * Shows the exchange alerts of the station cache as a sorted, filtered list with buy and sell
 * totals in the status bar. The frame registers for alerts, asks for the lists and hands matching
 * messages to the view. The view keeps one row object per key, pointing at the cache's record, and
 * each list item holds the address of its row; so items must go before rows, and rows must go when
 * the cache resets. Alerts only mark the frame dirty, and the one-second timer then sorts,
 * repaints and adds up the totals.
 */
#include "manager/market/imbalance/ImbalanceWindow.h"

#include <algorithm>
#include <array>

#include "guilib/DragAndDropInfo.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/imbalance/ImbalanceSettingsDlg.h"
#include "manager/trading/monitor/TmFilterColumnDlg.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/marketdata/MdxListMsgs.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr const char* kImbSectionFormat = "ImbalanceMonitor-%d";
constexpr const char* kImbTemplateSection = "ImbalanceMonitor-0";
constexpr const char* kImbAlertObject = "-ALERT-";
// This table drives both the registration in Subscribe and the dispatch in OnUpdateMsg, so a type
// added here is asked for and routed at once. Its class must derive from CAlert2Msg, or the cast
// there drops the message.
constexpr MsgTypes kImbAlertTypes[] = {MsgTypes::Alert2Msg, MsgTypes::NasdaqAlertMsg,
                                       MsgTypes::BovespaAlertMsg, MsgTypes::TmxAlertMsg,
                                       MsgTypes::ArcaAlertMsg};
constexpr MsgTypes kImbListReplyTypes[] = {
    MsgTypes::MdxListRply2Msg, MsgTypes::NasdaqMdxListRplyMsg, MsgTypes::BovespaMdxListRplyMsg,
    MsgTypes::TmxMdxListRplyMsg, MsgTypes::ArcaMdxListRplyMsg};
// The lists asked for besides the home market's, in order; the second market's comes last and
// only with its right.
constexpr MsgTypes kImbFurtherLists[] = {MsgTypes::BovespaMdxListRqstMsg,
                                         MsgTypes::TmxMdxListRqstMsg, MsgTypes::ArcaMdxListRqstMsg};
constexpr int kImbTotalsPaneWidth = 200;
constexpr int kImbMailPaneWidth = 15;
constexpr int kImbCellInset = 4;
// The bars are drawn against a maximum that fits the status bar's numbers.
constexpr int kImbBarSteps = 10000;
// The window keys the monitor runs itself (the numbers the hot-key file stores).
constexpr int kImbLinkSymbolKey = 27;
constexpr int kImbToOrderWindowKey = 30;

// The header menu: the window menu's popups, the window's own commands, closing and exit.
constexpr SHeaderMenuEntry kImbHeaderMenu[] = {
    HeaderPopup(0, 2613),       HeaderSeparator(),
    HeaderPopup(1, 3804, true), HeaderSeparator(),
    HeaderPopup(2, 2614),       HeaderSeparator(),
    HeaderWindowCommands(2615), HeaderSeparator(),
    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

template <std::size_t N>
bool ImbIsOneOf(MsgTypes type, const MsgTypes (&types)[N]) {
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Multiplies in 64 bits before dividing, since dividing first would round a value below the scale
// down to 0. With a value of 2,500,000 and a scale of 10,000,000 the result is 2500 of 10000
// steps, a bar a quarter full. A scale of zero gives an empty bar instead of a division by zero.
int ImbBarValue(std::int64_t value, std::int64_t scale) {
  return scale > 0 ? static_cast<int>(value * kImbBarSteps / scale) : 0;
}

}  // namespace

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CImbMonFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CImbMonFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
ON_WM_ACTIVATE()
ON_COMMAND(CImbMonFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CImbMonFrame::kCmdChart, OnOpenChart)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdChart, OnUpdateNeedsRecord)
ON_COMMAND(CImbMonFrame::kCmdChartProgram, OnStartChartProgram)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdChartProgram, OnUpdateNeedsRecord)
ON_COMMAND(CImbMonFrame::kCmdLevelTwo, OnOpenLevelTwo)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdLevelTwo, OnUpdateNeedsRecord)
ON_COMMAND(CImbMonFrame::kCmdLevelOne, OnOpenLevelOne)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdLevelOne, OnUpdateNeedsRecord)
ON_COMMAND(CImbMonFrame::kCmdTimeAndSales, OnOpenTimeAndSales)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdTimeAndSales, OnUpdateNeedsRecord)
ON_COMMAND(CImbMonFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CImbMonFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CImbMonFrame::CImbMonFrame() : CBaseFrame(kKind) {
  // Without a station the frame stays on the template section. m_firstWindow is settled here
  // because PreCreateWindow needs it to choose the saved place.
  CString section = kImbTemplateSection;
  if (HasGlobal()) {
    section.Format(kImbSectionFormat, StationWindows().GetInstanceNumber(kKind));
    m_firstWindow = StationWindows().CountWindows(kKind) == 0;
  }
  SetSection(section);
  // The timer flag is added to those the base already set. Without it OnTimer1s would not run, and
  // new alerts would stay unsorted at the end of the list.
  SetPeriodicFlags(GetPeriodicFlags() | kTimer1s);
}

CImbMonFrame::~CImbMonFrame() = default;

BOOL CImbMonFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Wide enough for every column at its starting width.
  cs.cx = 640;
  cs.cy = 640;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), m_firstWindow);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    m_showStatus = bars.status;
    // The header row is the fifth switch; lists written before it had one show it.
    std::array<int, 5> values{1, 1, 0, 1, 1};
    if (section.IntList("ControlBars", "", values.data(), 5) >= 5) m_showHeader = values[4] != 0;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CImbMonFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(this)) return -1;
  const UINT panes[] = {0, 0, 0, 0};
  // The panes have to exist before the calls below, which address them by index.
  status->SetIndicators(panes, 4);
  status->SetPaneInfo(kBuyPane, 0, SBPS_OWNERDRAW | SBPS_NOBORDERS, kImbTotalsPaneWidth);
  status->SetPaneInfo(kSellPane, 0, SBPS_OWNERDRAW | SBPS_NOBORDERS, kImbTotalsPaneWidth);
  status->SetPaneInfo(2, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  status->SetPaneInfo(kMailPane, 0, SBPS_NOBORDERS, kImbMailPaneWidth);
  status->SetTextFormat(kBuyPane, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  status->SetTextFormat(kSellPane, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // The member is set only once the bar is complete. On the early return above, the local pointer
  // frees the bar and -1 makes the window's creation fail.
  m_statusBar = std::move(status);
  SetMailPane(m_statusBar.get(), kMailPane);
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  RecalcLayout();
  return 0;
}

void CImbMonFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  // The prices and sizes are drawn in the trader's formats, which may have changed.
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
  ShowStationCaption(*this);
}

void CImbMonFrame::ColourTotals(const SImbLook& look) {
  if (!m_statusBar) return;
  // The bars meet between the two panes: the buy bar fills from its right edge.
  m_statusBar->SetHistogram(kBuyPane, true, false, look.buyBack, look.buyBack);
  m_statusBar->SetHistogram(kSellPane, true, true, look.sellBack, look.sellBack);
  m_statusBar->SetTextColor(kBuyPane, look.buyText);
  m_statusBar->SetTextColor(kSellPane, look.sellText);
  m_statusBar->Invalidate(FALSE);
}

// Adds up the whole cache on every call, so a single alert does not call it; the next timer tick
// does, through RefreshDisplay.
void CImbMonFrame::UpdateImbalanceTotals() {
  if (!m_statusBar || !HasGlobal()) return;
  const SImbTotals totals = ImbalanceTotals(StationCache().GetExchAlerts());
  m_statusBar->SetHistogramValues(kBuyPane, ImbBarValue(totals.buy, totals.scale), kImbBarSteps);
  m_statusBar->SetHistogramValues(kSellPane, ImbBarValue(totals.sell, totals.scale), kImbBarSteps);
  m_statusBar->SetPaneText(kBuyPane, ImbTotalText(totals.buy));
  m_statusBar->SetPaneText(kSellPane, " " + ImbTotalText(totals.sell));
  m_statusBar->Invalidate(FALSE);
}

void CImbMonFrame::OnFrameReady() {
  SetWindowTitle(LoadResText(kTextImbAppTitle));
  Subscribe();
}

void CImbMonFrame::RefreshView() { Subscribe(); }

// Registration and list requests may be answered in any order. An alert that comes first adds its
// row, and the list reply then skips that key.
void CImbMonFrame::Subscribe() {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = true;
  reg.AddObject(kImbAlertObject, false);
  for (const MsgTypes type : kImbAlertTypes) reg.AddMsgType(type);
  StationHub().SendRegistration(&reg, this);
  RequestLists();
}

// Used at the start, on a view refresh and after a configuration change. Clearing the rows leaves
// the cache alone: AddRow finds the records there again when the replies name their keys.
void CImbMonFrame::RequestLists() {
  if (!HasGlobal()) return;
  // The replies build the rows again.
  if (m_view) m_view->ClearRows();
  CMdxListRqst2Msg home;
  StationHub().SendMdxRequest(home, this);
  std::vector<MsgTypes> further(std::begin(kImbFurtherLists), std::end(kImbFurtherLists));
  if (StationSession().HasMarketPermission(kSecondListMarket)) {
    further.push_back(MsgTypes::NasdaqMdxListRqstMsg);
  }
  for (const MsgTypes type : further) {
    CMdxListRqst2Msg request;
    // All further lists use the same request class, and only the type set here tells them apart.
    // It must be set before the message is sent.
    request.MsgType = type;
    StationSession().SendToQuoteServer(&request, request.Object, GetWireId(), true);
  }
}

void CImbMonFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (!msg || !m_view) return CBaseFrame::OnUpdateMsg(msg, context);
  if (ImbIsOneOf(msg->MsgType, kImbAlertTypes)) {
    if (const auto* alert = dynamic_cast<const CAlert2Msg*>(msg)) {
      // The view adds or repaints the one row right away, while sorting and totals wait for the
      // next tick. A burst of a hundred alerts within a second so costs one sort, not a hundred.
      m_dirty = true;
      m_view->OnAlertMsg(*alert);
    }
    return;
  }
  CBaseFrame::OnUpdateMsg(msg, context);
}

void CImbMonFrame::OnReplyMsg(CBaseMsg* msg) {
  // Replies of other types, and those that come before the view exists, go to the base frame. A
  // list reply handled below does not reach it.
  if (!msg || !m_view || !ImbIsOneOf(msg->MsgType, kImbListReplyTypes)) {
    return CBaseFrame::OnReplyMsg(msg);
  }
  if (const auto* reply = dynamic_cast<const CMdxListRply2Msg*>(msg)) {
    m_dirty = true;
    m_view->OnListReply(*reply);
  }
}

void CImbMonFrame::OnStationConfig() {
  CBaseFrame::OnStationConfig();
  // The market rights may have changed: every list is asked for again.
  RequestLists();
}

void CImbMonFrame::OnCacheReset() {
  CBaseFrame::OnCacheReset();
  // The cache dropped the records the rows point at.
  if (m_view) m_view->ClearRows();
  // Called directly because the reset does not set m_dirty, so the timer would leave the old
  // totals on screen until another alert came.
  UpdateImbalanceTotals();
}

void CImbMonFrame::OnTimer1s() {
  if (!m_dirty || !m_view) return;
  m_dirty = false;
  m_view->RefreshDisplay();
}

// Writes the five switches in the order PreCreateWindow reads them: title, menu, a fixed 0, status
// bar, header row. A window without its menu but with the rest gives "1,0,0,1,1". The name is a
// parameter because SaveInstance writes the same state to two sections.
void CImbMonFrame::WriteSettings(const CString& name) {
  if (!HasGlobal() || !m_view) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  CString bars;
  bars.Format("%d,%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0, m_showHeader ? 1 : 0);
  section.SetText("ControlBars", bars);
  m_view->SaveSettings(name);
  // The rectangle of a minimized or maximized window is not its normal place, so the position
  // already stored is kept in that case.
  if (!IsIconic() && !IsZoomed()) {
    WriteWindowPos(*this, section.File(), name, kImbTemplateSection);
  }
  // The template gets no window keys, which matches OnInitialUpdate, where they are read only for
  // a numbered section.
  if (!section.IsTemplate()) WriteFrameKeys(*this, section.File(), name);
}

void CImbMonFrame::SaveSettings() { WriteSettings(GetSection()); }

void CImbMonFrame::SaveInstance(int number) {
  CString section;
  section.Format(kImbSectionFormat, number);
  // The section is switched before writing, so a later SaveSettings goes to the same numbered
  // section.
  SetSection(section);
  WriteSettings(section);
  // The first window's settings are also where the next new one starts.
  if (number == 1) WriteSettings(kImbTemplateSection);
}

void CImbMonFrame::OnClose() {
  // SaveSettings writes to whatever GetSection() returns. Switching to the template before the
  // base closes the window makes a save during the close land there, not in a numbered section.
  // While a save of all windows runs, the section stays as SaveInstance set it.
  if (!IsSavingInProgress() && WillSaveOnClose()) SetSection(kImbTemplateSection);
  CBaseFrame::OnClose();
}

BOOL CImbMonFrame::PreTranslateMessage(MSG* msg) {
  if (EndLinkModeByEscape(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

BOOL CImbMonFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam means a menu or accelerator command; control notifications carry a window handle
  // there. The lambda returns false for actions other than its two, which leaves them to the
  // helper. The view is tested first because the lambda uses it unchecked.
  if (lParam == 0 && m_view && RunWindowHotKeyCommand(*this, LOWORD(wParam), [this](int action) {
        if (action == kImbLinkSymbolKey) {
          m_view->LinkSelectedSymbol();
        } else if (action == kImbToOrderWindowKey) {
          m_view->SendSymbolToOrderWindow();
        } else {
          return false;
        }
        return true;
      })) {
    return TRUE;
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

BOOL CImbMonFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CImbMonFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CBaseFrame::OnActivate(state, other, minimized);
  // Activated while link mode runs, the window joins the group being linked.
  CMainFrame* main = HasGlobal() ? StationWindows().GetMainWindow() : nullptr;
  if (state != WA_INACTIVE && main && main->IsLinkMode()) {
    SetLinkGroup(StationWindows().GetLinkGroup());
  }
  if (m_view && m_view->GetSafeHwnd()) m_view->Invalidate(FALSE);
}

CString CImbMonFrame::SelectedSymbol() const {
  return m_view ? m_view->GetSelectedSymbol() : CString();
}

void CImbMonFrame::OnLinkMode() { StartLinkMode(CString()); }

// The update handler enables these commands by the selected record, but they need a symbol that is
// not empty. So each one tests the symbol again before it opens a window.
void CImbMonFrame::OnOpenChart() {
  if (HasGlobal() && !SelectedSymbol().IsEmpty())
    StationWindows().OpenChartWindow(SelectedSymbol());
}

void CImbMonFrame::OnStartChartProgram() {
  if (HasGlobal() && !SelectedSymbol().IsEmpty()) {
    StationWindows().StartChartProgram(false, SelectedSymbol());
  }
}

void CImbMonFrame::OnOpenLevelTwo() {
  if (!HasGlobal() || SelectedSymbol().IsEmpty()) return;
  SWindowArgs args;
  args.symbol = SelectedSymbol();
  StationWindows().OpenLevelTwoWindow(args);
}

void CImbMonFrame::OnOpenLevelOne() {
  if (!HasGlobal() || SelectedSymbol().IsEmpty()) return;
  SWindowArgs args;
  args.symbol = SelectedSymbol();
  StationWindows().OpenLevelOneWindow(args);
}

void CImbMonFrame::OnOpenTimeAndSales() {
  if (HasGlobal() && !SelectedSymbol().IsEmpty()) StationWindows().OpenTasWindow(SelectedSymbol());
}

void CImbMonFrame::OnUpdateNeedsRecord(CCmdUI* cmd) {
  cmd->Enable(m_view && m_view->GetSelectedRecord() != nullptr);
}

void CImbMonFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CImbMonFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CImbMonFrame::OnLButtonDblClk(UINT flags, CPoint point) {
  // A double click that opens the mail ends here, so the base's own handling of the click does not
  // run as well.
  if (OpenMailAt(point)) return;
  CBaseFrame::OnLButtonDblClk(flags, point);
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CImbMonView, CListWindowView)

BEGIN_MESSAGE_MAP(CImbMonView, CListWindowView)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_COMMAND(CImbMonView::kCmdLinkSymbol, OnLinkSymbolCommand)
ON_UPDATE_COMMAND_UI(CImbMonView::kCmdLinkSymbol, OnUpdateLinkSymbol)
ON_COMMAND(CImbMonView::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CListWindowView::kCmdFilterColumn, OnFilterColumn)
ON_UPDATE_COMMAND_UI(CListWindowView::kCmdFilterColumn, OnUpdateFilterColumn)
ON_COMMAND(CListWindowView::kCmdClearColumnFilter, OnClearColumnFilter)
ON_UPDATE_COMMAND_UI(CListWindowView::kCmdClearColumnFilter, OnUpdateClearColumnFilter)
ON_COMMAND(CImbMonView::kCmdFilterByCell, OnFilterByCell)
ON_UPDATE_COMMAND_UI(CImbMonView::kCmdFilterByCell, OnUpdateFilterByCell)
ON_COMMAND(CImbMonView::kCmdClearFilters, OnClearFilters)
ON_UPDATE_COMMAND_UI(CImbMonView::kCmdClearFilters, OnUpdateClearFilters)
ON_COMMAND(CImbMonView::kCmdOpenFilters, OnOpenFilters)
ON_COMMAND(CImbMonView::kCmdSaveFilters, OnSaveFilters)
ON_COMMAND(CImbMonView::kCmdSaveFiltersAs, OnSaveFiltersAs)
ON_COMMAND(CImbMonView::kCmdSettings, OnSettings)
ON_COMMAND(CImbMonView::kCmdHeaderRow, OnHeaderRow)
ON_UPDATE_COMMAND_UI(CImbMonView::kCmdHeaderRow, OnUpdateHeaderRow)
END_MESSAGE_MAP()

CImbMonView::CImbMonView() : m_columns(ImbColumns(), m_ctx) { m_filter.SetHost(this); }

CImbMonView::~CImbMonView() = default;

// The order matters. The frame comes first, as it names the section to load and starts passing
// messages once it knows the view. The price format and the look must be set before the columns
// are built, and the sort column can be looked up only after that.
void CImbMonView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  m_frame = dynamic_cast<CImbMonFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  SetUpList(false);
  UseColumns(&m_columns);
  if (HasGlobal()) {
    // A lambda without captures converts to the plain function pointer the context holds.
    m_ctx.formatPrice = [](double price) { return StationFormatting().FormatPrice(price); };
    m_look.Load(CSettingsSection(StationWindows().GetLayoutFileName(),
                                 m_frame ? m_frame->GetSection() : CString(kImbTemplateSection)));
    if (m_frame && !CSettingsSection(StationWindows().GetLayoutFileName(), m_frame->GetSection())
                        .IsTemplate()) {
      ReadFrameKeys(*m_frame, StationWindows().GetLayoutFileName(), m_frame->GetSection());
      m_frame->ApplyTopmost();
    }
  }
  BuildColumns();
  ShowHeaderRow();
  GetListCtrl().SetBkColor(m_look.back2);
  if (m_frame) m_frame->ColourTotals(m_look);
  // The largest imbalance on top until the trader sorts otherwise.
  m_sortIndex = ColumnIndexOf(kImbCurrentColumn);
  m_ascending = false;
  ShowSortMark(m_sortIndex, m_ascending);
}

void CImbMonView::BuildColumns() {
  // One default entry goes in front of the eight data columns, so list indexes and positions in
  // m_look.columns differ. Use ColumnIndexOf and ColumnIdAt to get from one to the other.
  std::vector<COrvColumn> layout(1);
  layout.insert(layout.end(), m_look.columns.begin(), m_look.columns.end());
  BuildListColumns(layout, {0, 0, 70});
  // The widths as stored: the list would give a column of no width, or one past its first
  // client width, a width of its own.
  for (const COrvColumn& column : m_look.columns) {
    const int index = ColumnIndexOf(column.ColumnId);
    // Negative widths are raised to 0, because a list control takes -1 and -2 as requests to size
    // the column by its content instead of hiding it.
    if (index >= 0) GetListCtrl().SetColumnWidth(index, std::max(column.Width, 0));
  }
}

void CImbMonView::ShowHeaderRow() {
  if (!m_frame) return;
  if (m_frame->IsHeaderShown()) {
    // The first argument of ModifyStyle lists the styles to remove, the second those to add.
    ModifyStyle(LVS_NOCOLUMNHEADER, 0);
  } else {
    ModifyStyle(0, LVS_NOCOLUMNHEADER);
  }
  Invalidate();
}

void CImbMonView::OnHeaderRow() {
  if (!m_frame) return;
  m_frame->SetHeaderShown(!m_frame->IsHeaderShown());
  ShowHeaderRow();
}

void CImbMonView::OnUpdateHeaderRow(CCmdUI* cmd) {
  cmd->SetCheck(m_frame && m_frame->IsHeaderShown() ? 1 : 0);
}

void CImbMonView::OnSettings() {
  // Brings widths and order dragged in the header into m_look first. Titles, flags and columns
  // then share one index, the display position, which the loop after the dialog relies on.
  CaptureColumns();
  std::array<CString, kImbColumnCount> titles;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int id = m_look.columns[i].ColumnId;
    const int index = ColumnIndexOf(id);
    // A filtered column shows its condition here too.
    titles[i] = index >= 0 ? GetHeadingText(index) : ColumnTitle(id);
  }
  CImbMonSettingsDlg dialog(m_look, titles, m_frame);
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (answer != IDOK) return;
  SImbLook look = dialog.GetLook();
  // Width doubles as the shown flag. A column 80 wide that is unticked gets width 0, and its 80 is
  // lost; ticked again later, it gets kShownAgainWidth. A column that stays ticked keeps its
  // width.
  for (std::size_t i = 0; i < look.columns.size(); ++i) {
    COrvColumn& column = look.columns[i];
    if (!dialog.GetShown()[i]) {
      column.Width = 0;
    } else if (column.Width <= 0) {
      column.Width = kShownAgainWidth;
    }
  }
  ApplyLook(look);
}

// The old columns are dropped before the new ones are built, and the sort mark and filter texts
// are put back once the headings exist again. ApplyFilters comes last because a changed minimum
// size can show or hide rows.
void CImbMonView::ApplyLook(const SImbLook& look) {
  m_look = look;
  ForgetColumns();
  BuildColumns();
  ShowSortMark(m_sortIndex, m_ascending);
  m_filter.MarkHeadings();
  GetListCtrl().SetBkColor(m_look.back2);
  if (m_frame) m_frame->ColourTotals(m_look);
  ApplyFilters();
}

void CImbMonView::CaptureColumns() {
  // Before the columns are built the list has no layout worth reading, and m_look must keep what
  // was loaded from the file.
  if (!GetSafeHwnd() || !AreColumnsBuilt()) return;
  std::array<COrvColumn, kImbColumnCount + 2> layout{};
  CaptureLayout(layout);
  std::size_t place = 0;
  for (const COrvColumn& column : layout) {
    // Skips entries that are not data columns, such as the one BuildColumns puts in front. The
    // rest fill m_look from the front in the order they come, and the bound on the next line keeps
    // a surplus entry from writing past the array.
    if (column.ColumnId < 0 || column.ColumnId >= kImbColumnCount) continue;
    if (place < m_look.columns.size()) m_look.columns[place++] = column;
  }
}

void CImbMonView::SaveSettings(const CString& section) {
  if (!HasGlobal()) return;
  // Without this, widths and order changed by dragging since the last capture would not reach the
  // file.
  CaptureColumns();
  m_look.Save(CSettingsSection(StationWindows().GetLayoutFileName(), section));
}

// Without a station there are no rights to ask for, and every market passes.
bool CImbMonView::MayShowMarket(int marketCode) const {
  return !HasGlobal() || StationSession().HasMarketPermission(marketCode);
}

bool CImbMonView::IsShown(const CExchAlertInfo& record) const {
  const int current = record.CurrentQty;
  // Widened before the sign is turned, since the smallest int has no positive counterpart in int.
  // With a minimum of 1000, an imbalance of -1500 counts as 1500 and passes this test, while -900
  // is hidden.
  const long long size = current < 0 ? -static_cast<long long>(current) : current;
  return size >= m_look.minQty && m_filter.Matches(record);
}

SImbRow* CImbMonView::FindRow(const CString& key) const {
  const auto it = m_rows.find(key);
  return it == m_rows.end() ? nullptr : it->second.get();
}

// Call it only after FindRow returned null. For a key already present emplace keeps the old row,
// and the address put into m_arrivals would belong to a row that is freed. Returns null when the
// cache holds no record under the key, so a listed row always has a record.
SImbRow* CImbMonView::AddRow(const CString& key) {
  if (!HasGlobal()) return nullptr;
  const auto found = StationCache().GetExchAlerts().find(key);
  if (found == StationCache().GetExchAlerts().end() || !found->second) return nullptr;
  auto row = std::make_unique<SImbRow>();
  row->record = found->second.get();
  // Rows are removed only all together, in ClearRows, so the current count is a number no other
  // row has.
  row->arrival = static_cast<int>(m_arrivals.size());
  // The row lives on the heap under a unique_ptr, so its address stays the same when the map
  // grows. m_arrivals and the list items depend on that.
  SImbRow* added = row.get();
  m_rows.emplace(key, std::move(row));
  m_arrivals.push_back(added);
  return added;
}

// Searches by the row's address because sorting, inserting and deleting move items, so a
// remembered index would go stale. Gives -1 for a row that is hidden at present; the cost grows
// with the number of shown rows.
int CImbMonView::FindItemOf(const SImbRow& row) const {
  const CListCtrl& list = GetListCtrl();
  const int count = list.GetItemCount();
  for (int item = 0; item < count; ++item) {
    if (list.GetItemData(item) == reinterpret_cast<DWORD_PTR>(&row)) return item;
  }
  return -1;
}

// Brings one row's item in line with the filter: a row that fails loses its item but stays in
// m_rows, a shown one is only repainted, and one that passes again gets a new item. That item goes
// to the end, and the next sort moves it to its place.
void CImbMonView::ShowOrHide(SImbRow& row) {
  CListCtrl& list = GetListCtrl();
  const int item = FindItemOf(row);
  if (!IsShown(*row.record)) {
    if (item >= 0) list.DeleteItem(item);
    return;
  }
  if (item >= 0) {
    InvalidateItem(item);
    return;
  }
  list.InsertItem(LVIF_TEXT | LVIF_PARAM, list.GetItemCount(), LPSTR_TEXTCALLBACK, 0, 0, 0,
                  reinterpret_cast<LPARAM>(&row));
}

// The message supplies only the market code and the key. Size, price and time are read from the
// cache's record, so the cache must hold it by now. If it does not, no row is made, and a later
// alert or list reply can still add it.
void CImbMonView::OnAlertMsg(const CAlert2Msg& alert) {
  if (!MayShowMarket(alert.Entitlement)) return;
  const CString key = ImbRowKey(alert.Symbol, alert.ListName);
  SImbRow* row = FindRow(key);
  if (!row) row = AddRow(key);
  if (row) ShowOrHide(*row);
}

void CImbMonView::OnListReply(const CMdxListRply2Msg& reply) {
  if (!MayShowMarket(reply.Entitlement)) return;
  for (const auto& item : reply.Items) {
    if (!item) continue;
    const CString key = ImbRowKey(item->Symbol, reply.ListName);
    // A row already there is kept along with its arrival number, so a repeated reply neither
    // duplicates it nor changes the order among equal keys. The list itself is rebuilt once, after
    // the loop.
    if (!FindRow(key)) AddRow(key);
  }
  ApplyFilters();
}

// Rebuilds the list from m_arrivals, without touching the rows themselves. Selection and focus are
// lost with the old items. Painting is off during the rebuild and has to be on again before
// RefreshDisplay, or the result would not appear.
void CImbMonView::ApplyFilters() {
  CListCtrl& list = GetListCtrl();
  SetRedraw(FALSE);
  list.DeleteAllItems();
  int item = 0;
  for (SImbRow* row : m_arrivals) {
    if (!IsShown(*row->record)) continue;
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, item++, LPSTR_TEXTCALLBACK, 0, 0, 0,
                    reinterpret_cast<LPARAM>(row));
  }
  SetRedraw(TRUE);
  RefreshDisplay();
}

void CImbMonView::RefreshDisplay() {
  if (m_sortIndex >= 0) SortList(m_sortIndex, m_ascending);
  // The whole list is repainted because the stripes follow the item's position, and a sort or a
  // deletion shifts them for the rows below.
  Invalidate(FALSE);
  if (m_frame) m_frame->UpdateImbalanceTotals();
}

// Items go first because they hold row addresses, then the plain pointers in m_arrivals, and last
// m_rows, which owns and frees the rows. The clicked record is forgotten too, since the cache may
// already have dropped it. No record is read here, so it may run after a cache reset.
void CImbMonView::ClearRows() {
  if (GetSafeHwnd()) GetListCtrl().DeleteAllItems();
  m_arrivals.clear();
  m_rows.clear();
  m_clickedRecord = nullptr;
}

int CImbMonView::GetItemCount() const { return GetListCtrl().GetItemCount(); }

const CExchAlertInfo* CImbMonView::RecordAt(int item) const {
  // Callers pass on the -1 of a click beside the rows or a search without a hit, and get null for
  // it.
  if (item < 0 || item >= GetItemCount()) return nullptr;
  const auto* row = reinterpret_cast<const SImbRow*>(GetListCtrl().GetItemData(item));
  return row ? row->record : nullptr;
}

const CExchAlertInfo* CImbMonView::GetSelectedRecord() const {
  if (!GetSafeHwnd()) return nullptr;
  const CListCtrl& list = GetListCtrl();
  int item = list.GetNextItem(-1, LVNI_FOCUSED);
  // The focused row wins, even if it is not selected; the first selected row is used only when
  // none has the focus.
  if (item < 0) item = list.GetNextItem(-1, LVNI_SELECTED);
  return RecordAt(item);
}

CString CImbMonView::GetSelectedSymbol() const {
  const CExchAlertInfo* record = GetSelectedRecord();
  return record ? record->Symbol : CString();
}

void CImbMonView::LinkSelectedSymbol() {
  const CString symbol = GetSelectedSymbol();
  // Link groups count from 1, so a value of 0 or less means the window is in no group and nothing
  // is sent.
  if (symbol.IsEmpty() || !m_frame || m_frame->GetLinkGroup() <= 0 || !HasGlobal()) return;
  StationHub().BroadcastLinkSymbol(symbol, symbol, m_frame->GetLinkGroup(), nullptr, m_frame, false,
                                   0, 0);
}

void CImbMonView::SendSymbolToOrderWindow() {
  // The order window takes the row's symbol, so the trader need not type it again.
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, m_frame, GetSelectedSymbol());
}

void CImbMonView::DoDoubleClickAction(const CExchAlertInfo& record) {
  if (!HasGlobal()) return;
  CStationWindows& windows = StationWindows();
  SWindowArgs args;
  args.symbol = record.Symbol;
  // The stored number is the position chosen in the settings dialog's combo box, so these
  // constants must keep the order of kImbActionTexts there. A number without a case does nothing.
  switch (m_look.doubleClickAction) {
    case kLinkSymbol:
      LinkSelectedSymbol();
      break;
    case kToOrderWindow:
      SendSymbolToOrderWindow();
      break;
    case kLevelOne:
      windows.OpenLevelOneWindow(args);
      break;
    case kLevelTwo:
      windows.OpenLevelTwoWindow(args);
      break;
    case kMiniTicket:
      windows.OpenMiniOeWindow(record.Symbol);
      break;
    case kChartProgram:
      windows.StartChartProgram(false, record.Symbol);
      break;
    case kChart:
      windows.OpenChartWindow(record.Symbol);
      break;
    case kMarketStatus:
      windows.OpenMdxWindow(record.Symbol);
      break;
    default:
      break;
  }
}

void CImbMonView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (const CExchAlertInfo* record = GetSelectedRecord()) DoDoubleClickAction(*record);
}

void CImbMonView::OnRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
  // The clicked cell is remembered before the menu opens, because the filter commands and their
  // update handlers read these fields while it is up. A click beside the rows leaves id -1 and no
  // record, and no menu appears.
  m_clickedHeader = false;
  m_clickedId = click->iItem >= 0 ? ColumnIdAt(click->iSubItem) : -1;
  m_clickedRecord = RecordAt(click->iItem);
  if (!m_clickedRecord || !m_frame) return;
  CPoint screen = click->ptAction;
  // The notification gives the point relative to the list, while TrackPopupMenu expects screen
  // coordinates.
  GetListCtrl().ClientToScreen(&screen);
  CMenu menu;
  if (!menu.LoadMenu(kRowMenu)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // Without the header its menu is reached from the rows.
    if (!m_frame->IsHeaderShown()) AppendHeaderMenu(*popup);
    // The frame owns the popup, so the menu can hold commands of both the frame and the view, each
    // reached through the usual command routing.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
  }
}

void CImbMonView::OnUpdateLinkSymbol(CCmdUI* cmd) {
  cmd->Enable(m_frame && m_frame->GetLinkGroup() > 0 && !GetSelectedSymbol().IsEmpty());
}

// Header and row clicks share the same remembered fields, and m_clickedHeader tells which of them
// m_clickedId came from. The column commands so ignore an id left by a row click, and
// OnFilterByCell ignores one from the header.
void CImbMonView::OnFilterColumn() {
  if (m_clickedHeader && m_clickedId >= 0) m_filter.EditColumn(m_clickedId);
}

void CImbMonView::OnUpdateFilterColumn(CCmdUI* cmd) {
  cmd->Enable(m_clickedHeader && m_clickedId >= 0);
}

void CImbMonView::OnClearColumnFilter() {
  if (m_clickedHeader && m_clickedId >= 0) m_filter.RemoveColumn(m_clickedId);
}

void CImbMonView::OnUpdateClearColumnFilter(CCmdUI* cmd) {
  cmd->Enable(m_clickedHeader && m_filter.GetCondition(m_clickedId) != nullptr);
}

void CImbMonView::OnFilterByCell() {
  // The record is checked once more because messages are handled while the menu is open, and
  // ClearRows may have set it to null by then.
  if (!m_clickedHeader && m_clickedRecord && m_clickedId >= 0) {
    m_filter.FilterByCell(m_clickedId, *m_clickedRecord);
  }
}

void CImbMonView::OnUpdateFilterByCell(CCmdUI* cmd) {
  cmd->Enable(!m_clickedHeader && m_clickedRecord && m_clickedId >= 0);
}

void CImbMonView::OnUpdateClearFilters(CCmdUI* cmd) { cmd->Enable(m_filter.HasConditions()); }

CString CImbMonView::ColumnTitle(int id) const { return ImbColumns().Title(id); }

void CImbMonView::MarkHeading(int id, const CString& text, bool filtered) {
  const int index = ColumnIndexOf(id);
  if (index >= 0) SetHeadingText(index, text, filtered);
}

bool CImbMonView::EditCondition(int id, const CString& title, CFilterItem& condition) {
  return RunTmConditionDialog(this, title, CImbMonFilter::KindOfColumn(id), 0,
                              id == kImbSymbolColumn, condition);
}

// Each selected record adds one entry to both lists, which keeps them equally long. With nothing
// selected the text is empty.
CString CImbMonView::BuildDragText() const {
  CDragAndDropInfo info;
  const CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    if (const CExchAlertInfo* record = RecordAt(item)) {
      info.Symbols.AddTail(record->Symbol);
      info.SecondTexts.AddTail(record->Symbol);
    }
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

CWnd* CImbMonView::HeaderWindow() const { return m_frame; }

SHeaderMenu CImbMonView::HeaderMenu() const {
  return {kImbHeaderMenu, CImbMonFrame::kTemplate, TPM_LEFTALIGN | TPM_RIGHTBUTTON, true};
}

void CImbMonView::OnHeaderPressed(int index) {
  m_clickedHeader = true;
  m_clickedId = ColumnIdAt(index);
  // Dropping the record keeps "filter by this cell" disabled until a row is clicked again.
  m_clickedRecord = nullptr;
}

BOOL CImbMonView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0 && TakeHeaderCommand(wParam, lParam)) return TRUE;
  return CListWindowView::OnCommand(wParam, lParam);
}

void CImbMonView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const CExchAlertInfo* record = RecordAt(item);
  const bool selected = (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  // The item index serves as the rank, since hidden rows have no item. Selection replaces the
  // stripe.
  const COLORREF rowBack = selected ? GetSysColor(COLOR_HIGHLIGHT) : ImbRowBack(m_look, item);
  const COLORREF rowText = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_look.text;
  dc->FillSolidRect(rowRect, rowBack);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = GetListCtrl().GetFont();
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  CGridLines grid;
  for (const SCell& layout : LayOutCells()) {
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    // Lines are only collected here and drawn after the loop, because a cell with side colours
    // fills its full width and would cover its own line. For a row starting at 0, a cell at 70
    // with width 60 spans 70 to 130 and has its line at 129.
    if (m_look.gridLines) grid.AddVertical(cell.right - 1, cell.top, cell.bottom);
    const int id = ColumnIdAt(layout.column);
    // The leading column without an id, and a row without a record, get background and grid but no
    // text.
    if (!record || id < 0) continue;
    COLORREF back = rowBack;
    COLORREF text = rowText;
    // The side colours replace the row's even when the row is selected, so buy and sell stay
    // visible under the highlight.
    if (ImbSideColours(m_look, *record, id, back, text)) dc->FillSolidRect(cell, back);
    DrawCellText(*dc, cell, CellText(item, layout.column), text,
                 DrawTextFormat(ImbColumns().Align(id)), kImbCellInset);
  }
  if (m_look.gridLines) {
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_look.gridColor);
  }
  // The font the device context came with is put back, as the context is used beyond this row.
  if (old) dc->SelectObject(old);
}

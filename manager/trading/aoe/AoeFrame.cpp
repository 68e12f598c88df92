/*
 * Runs a frame window that stacks a grid of staged orders over a grid of live orders, and carries
 * their settings to and from the layout file. The window place is read before the window exists,
 * the pane heights while the panes are made, and the remaining settings once, in OnFrameReady,
 * when both grids are there. From then on the two views hold the working values, and saving reads
 * them back out of the views. Order updates and order ids from the hub go to the live grid, while
 * order replies go to the staged grid. The settings sheet and the parameter dialog work on copies
 * that are written back after an accepting answer.
 */
#include "manager/trading/aoe/AoeFrame.h"

#include <cstdio>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/aoe/AoeDialogs.h"
#include "manager/trading/aoe/AoeOrderView.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "manager/windows/MarketFrameParts.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "utility/DateTimeText.h"

namespace {

// These heights repeat the second number of the size texts below, 300 of "250 300" and 200 of "250
// 200". Keep the pairs equal, so that a pane opens at the same height whether the default text is
// parsed or the number is used directly.
constexpr int kAoeDefaultSlice = 300;
constexpr int kAoeDefaultStage = 200;
constexpr const char* kAoeDefaultSliceSize = "250 300";
constexpr const char* kAoeDefaultStageSize = "250 200";
constexpr UINT kTextAoeDefaultAggression = 4678;

CString RowText(CAoeGridView& view, int row, int logical) { return view.Cell(row, logical); }

}  // namespace

IMPLEMENT_DYNCREATE(CAoeFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CAoeFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SYSCOMMAND()
ON_COMMAND(CAoeFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CAoeFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CAoeFrame::kCmdSettings, OnSettings)
ON_COMMAND(CAoeFrame::kCmdDestinations, OnDestinations)
ON_COMMAND(CAoeFrame::kCmdSendToOrderWindow, OnSendToOrders)
END_MESSAGE_MAP()

CAoeFrame::CAoeFrame() : CBaseFrame(kKind) { SetSection(kSection); }

CAoeFrame::~CAoeFrame() = default;

// --- Creation ------------------------------------------------------------------------------------

BOOL CAoeFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Without the station globals no layout file is consulted: the place passed in by the caller
  // stands and the title and menu flags keep the values they had.
  if (HasGlobal()) {
    const CString file = StationWindows().GetLayoutFileName();
    const CSettingsSection section(file, kSection);
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The stored text holds four edges, while the create structure wants a corner and a size: "100
    // 50 900 650" gives x 100, y 50, width 800 and height 600. A text with fewer than four
    // numbers, or a rectangle that is empty or inverted, leaves the passed place untouched.
    if (std::sscanf(section.Text("WindowPos", kDefaultPlace).Left(80).GetString(), "%d %d %d %d",
                    &left, &top, &right, &bottom) == 4 &&
        right > left && bottom > top) {
      cs.x = left;
      cs.y = top;
      cs.cx = right - left;
      cs.cy = bottom - top;
    }
    // Read here along with the place, but kept in members until OnCreate can apply them to an
    // existing window.
    const SControlBars bars = ReadControlBars(file, kSection);
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
  }
  // The base call comes last so that it receives the structure with the stored place already
  // filled in.
  return CBaseFrame::PreCreateWindow(cs);
}

int CAoeFrame::OnCreate(LPCREATESTRUCT cs) {
  // A result of -1 tells Windows to give up creating the window, so a failure of the base class is
  // passed on before the bars are touched.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  // The window has no status bar.
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

BOOL CAoeFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  int sliceHeight = kAoeDefaultSlice;
  int stageHeight = kAoeDefaultStage;
  if (HasGlobal()) {
    const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
    int width = 0;
    int height = 0;
    // The text is a width and a height, and the width is parsed merely to reach the height. A text
    // such as "250 0", or one with a single number, keeps the default height.
    if (std::sscanf(section.Text("SliceSize", kAoeDefaultSliceSize).GetString(), "%d %d", &width,
                    &height) == 2 &&
        height > 0) {
      sliceHeight = height;
    }
    // The variables are reused, so after a failed parse height may still hold the upper pane's
    // value. Testing the count of 2 first keeps that value from becoming the lower pane's height.
    if (std::sscanf(section.Text("StageSize", kAoeDefaultStageSize).GetString(), "%d %d", &width,
                    &height) == 2 &&
        height > 0) {
      stageHeight = height;
    }
  }
  // The splitter has to exist before its panes can be made, and the chain stops at the first step
  // that fails. Returning FALSE then makes the creation of the frame fail.
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CAoeStagedView), CSize(0, sliceHeight), context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CAoeOrderView), CSize(0, stageHeight), context)) {
    return FALSE;
  }
  // The cast gives null if a pane is of another class, and the final return turns that into a
  // failed creation.
  m_staged = dynamic_cast<CAoeStagedView*>(m_splitter.GetPane(0, 0));
  m_orders = dynamic_cast<CAoeOrderView*>(m_splitter.GetPane(1, 0));
  m_splitter.RecalcLayout();
  return m_staged && m_orders;
}

void CAoeFrame::OnFrameReady() {
  SetWindowTitle(LoadResText(AoeText::kWindowName));
  LoadSettings();
  if (m_staged) m_staged->SetActiveWindow();
}

// --- Settings ------------------------------------------------------------------------------------

void CAoeFrame::LoadSettings() {
  // Leaving before m_loaded is set means a call made too early can be repeated once the grids
  // exist. After a completed load, further calls do nothing, so values changed in the views are
  // not overwritten from the file.
  if (m_loaded || !m_staged || !m_orders || !m_staged->GetGrid() || !m_orders->GetGrid() ||
      !HasGlobal()) {
    return;
  }
  m_loaded = true;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  ReadFrameKeys(*this, section.File(), section.Name());
  CAoeStagedView& staged = *m_staged;
  // The low byte is what counts: a stored 300 is read as 44, and 256 as 0.
  staged.m_slices = section.Int("Slices", 0) & 0xFF;
  staged.m_verifyQty = section.Int("VerifyQty", 1);
  staged.m_keepOtherDays = section.Int("SaveStage", 0) != 0;
  staged.m_templatePath = section.Text("Template").LeftWhole(255);
  // Exactly 1 turns the template mode on; 2 or another number reads as off. The long-lines flag
  // below is looser and accepts a nonzero low byte.
  staged.m_templateMode = section.Int("SplitType", 0) == 1;
  staged.m_longLines = (section.Int("StrUser", 0) & 0xFF) != 0;
  staged.m_importFile = section.Text("ImpFile").LeftWhole(255);
  SAoeRowDefaults& values = staged.m_defaults;
  values.dest = section.Text("DefDest").LeftWhole(255);
  values.dest.MakeUpper();
  values.strategy = section.Text("DefStrategy").LeftWhole(255);
  values.price = section.Words("DefPrice", LoadResText(AoeText::kMarketWord), 255);
  values.acct = section.Text("DefAcct").LeftWhole(255);
  values.aggression = section.Words("DefAgg", LoadResText(kTextAoeDefaultAggression), 255);
  values.start = section.Text("DefStart", "000000").LeftWhole(255);
  values.end = section.Text("DefEnd", "000000").LeftWhole(255);
  values.display = section.Text("DefDisplay").LeftWhole(255);
  values.pctPerSlice = section.Text("DefSlices").LeftWhole(255);
  values.maxPct = section.Text("DefMaxVol").LeftWhole(255);
  values.minPct = section.Text("DefMinVol").LeftWhole(255);
  values.duration = section.Text("DefDuration").LeftWhole(255);
  values.targetPct = section.Text("DefTargetPctVol").LeftWhole(255);
  values.marketStructure = section.Text("DefMktStruct").LeftWhole(255);
  values.ratio = section.Text("DefRatio").LeftWhole(255);
  values.pairId = section.Text("DefPairID").LeftWhole(255);
  values.locateBroker = section.Text("DefLocateBroker").LeftWhole(255);
  // The copy is taken after the last default has been read, so an import starts from the same
  // values as a new row. SaveSettings writes the defaults but no separate import values.
  staged.m_importValues = values;
  m_orders->SetFilter(section.Int("Open", 1) != 0, section.Int("Closed", 1) != 0);

  // The layout is passed by value, so the view's default serves as the starting point and the
  // file's ids and widths are laid over it. The default ids are also joined into a text to fall
  // back on: columns 4, 7 and 9 give "4 7 9". The calls work through a pointer and a count, so
  // they can change entries but not the number of columns.
  auto readLayout = [&](const char* idsKey, const char* widthsKey, std::vector<COrvColumn> layout) {
    CString ids;
    for (const COrvColumn& column : layout)
      ids.AppendFormat("%s%d", ids.IsEmpty() ? "" : " ", column.ColumnId);
    section.ColumnIds(idsKey, ids, layout.data(), static_cast<int>(layout.size()));
    section.ColumnWidths(widthsKey, layout.data(), static_cast<int>(layout.size()));
    return layout;
  };
  staged.ApplyColumnLayout(readLayout("SliceCols", "SliceWidths", CAoeStagedView::DefaultLayout()));
  m_orders->ApplyColumnLayout(
      readLayout("StageCols", "StageWidths", CAoeOrderView::DefaultLayout()));
  // The rows are loaded last, when the view's flags, defaults and column layout already have their
  // stored values.
  staged.LoadStagedFile(CAoeStagedView::kStagedFile);
}

void CAoeFrame::SavePlacement() {
  // A minimized or maximized window has a rectangle that is not its normal place. Skipping the
  // write keeps the last normal place, which OnSysCommand stores just before the window leaves it.
  if (!GetSafeHwnd() || !HasGlobal() || IsIconic() || IsZoomed()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  CRect r;
  GetWindowRect(&r);
  CString text;
  text.Format("%d %d %d %d", r.left, r.top, r.right, r.bottom);
  // The four edges are written in the order in which PreCreateWindow parses them; change both
  // together.
  section.SetText("WindowPos", text);
  for (const auto& [pane, key] : {std::pair<CWnd*, const char*>{m_staged, "SliceSize"},
                                  std::pair<CWnd*, const char*>{m_orders, "StageSize"}}) {
    // A pane without a window leaves its stored size as it is.
    if (!pane || !pane->GetSafeHwnd()) continue;
    CRect size;
    pane->GetWindowRect(&size);
    text.Format("%d %d", size.Width(), size.Height());
    section.SetText(key, text);
  }
}

void CAoeFrame::SaveSettings() {
  if (!HasGlobal() || !m_staged || !m_orders) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), kSection);
  CString bars;
  // Caption and menu are taken from the live window rather than from m_showTitle and m_showMenu,
  // so a menu toggled since creation is saved as it now stands. With a caption and no menu the
  // text is "1,0,0,0".
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) != 0 ? 1 : 0, GetMenu() ? 1 : 0, 0, 0);
  section.SetText("ControlBars", bars);
  SavePlacement();
  WriteFrameKeys(*this, section.File(), section.Name());
  const CAoeStagedView& staged = *m_staged;
  section.SetInt("Slices", staged.m_slices);
  section.SetInt("VerifyQty", staged.m_verifyQty);
  section.SetInt("SaveStage", staged.m_keepOtherDays ? 1 : 0);
  section.SetText("Template", staged.m_templatePath);
  section.SetInt("SplitType", staged.m_templateMode ? 1 : 0);
  section.SetInt("StrUser", staged.m_longLines ? 1 : 0);
  section.SetText("ImpFile", staged.m_importFile);
  section.SetInt("Open", m_orders->ShowsOpen() ? 1 : 0);
  section.SetInt("Closed", m_orders->ShowsFinished() ? 1 : 0);
  const SAoeRowDefaults& values = staged.m_defaults;
  // MakeUpper changes the string in place, so it works on a copy and the view's own defaults stay
  // as they are.
  CString dest = values.dest;
  section.SetText("DefDest", dest.MakeUpper());
  section.SetText("DefStrategy", values.strategy);
  section.SetWords("DefPrice", values.price);
  section.SetText("DefAcct", values.acct);
  section.SetText("DefAgg", values.aggression);
  section.SetText("DefStart", values.start);
  section.SetText("DefEnd", values.end);
  section.SetText("DefDisplay", values.display);
  section.SetText("DefSlices", values.pctPerSlice);
  section.SetText("DefMaxVol", values.maxPct);
  section.SetText("DefMinVol", values.minPct);
  section.SetText("DefDuration", values.duration);
  section.SetText("DefTargetPctVol", values.targetPct);
  section.SetText("DefMktStruct", values.marketStructure);
  section.SetText("DefRatio", values.ratio);
  section.SetText("DefPairID", values.pairId);
  section.SetText("DefLocateBroker", values.locateBroker);
  for (const auto& [view, idsKey, widthsKey] :
       {std::tuple<CAoeGridView*, const char*, const char*>{m_staged, "SliceCols", "SliceWidths"},
        std::tuple<CAoeGridView*, const char*, const char*>{m_orders, "StageCols",
                                                            "StageWidths"}}) {
    const std::vector<COrvColumn> layout = view->GetColumnLayout();
    // An empty layout would wipe the stored columns, so such a view keeps the keys from the last
    // save.
    if (layout.empty()) continue;
    section.SetColumnIds(idsKey, layout.data(), static_cast<int>(layout.size()));
    section.SetColumnWidths(widthsKey, layout.data(), static_cast<int>(layout.size()), true);
  }
  m_staged->SaveStagedFile(CAoeStagedView::kStagedFile, 0);
}

// The argument is ignored because the settings go to one fixed section, kSection.
void CAoeFrame::SaveInstance(int) { SaveSettings(); }

void CAoeFrame::OnClose() {
  // Returning before the base call leaves the window open while a save is running.
  if (IsSavingInProgress()) return;
  // Saving and unregistering both come before the base call, because they need the views, the
  // window rectangle and the frame as a receiver.
  if (WillSaveOnClose()) SaveSettings();
  RegisterAccounts(false);
  CBaseFrame::OnClose();
}

void CAoeFrame::OnSysCommand(UINT id, LPARAM lParam) {
  // Leaving the normal place keeps the last normal placement.
  if (LeavesNormalPlace(*this, id)) SavePlacement();
  CBaseFrame::OnSysCommand(id, lParam);
}

// --- Registrations -------------------------------------------------------------------------------

void CAoeFrame::RegisterAccounts(bool on) {
  // Turning the registration on or off builds the same request from the accounts now in the cache;
  // the Registering flag alone makes the difference. Accounts with a blank name are left out, and
  // with none remaining nothing is sent.
  if (!HasGlobal()) return;
  CRegisterMsg request;
  request.Registering = on;
  request.AddMsgType(MsgTypes::OrderUpdateMsg);
  request.AddMsgType(MsgTypes::OrderIdMsg);
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (!name.IsEmpty()) request.AddObject(name, false);
  }
  if (!request.GetObjects().empty()) StationHub().SendRegistration(&request, this);
}

void CAoeFrame::RequestQuotes(bool subscribe, const std::set<CString>& symbols) {
  if (!HasGlobal()) return;
  CQuoteRqstMsg request;
  for (const CString& symbol : symbols) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    // A symbol whose root comes out empty is dropped, and a root already in the request is not
    // added a second time.
    if (!root.IsEmpty() && !request.HasSym(root)) request.AddSym(root, shareClass);
  }
  if (request.GetSymCount() == 0) return;
  request.Registering = subscribe;
  // A snapshot is asked for when subscribing, but has no use when the quotes are being given up.
  request.SnapQuote = subscribe;
  request.Level = 1;
  request.FundamentalData = 1;
  StationHub().SendQuoteRequest(request, this, true, true);
}

// --- Messages ------------------------------------------------------------------------------------

void CAoeFrame::OnUpdateMsg(CBaseMsg* msg, void* context) {
  if (msg && m_orders) {
    // The message type is what justifies each static cast, so a new branch must pair a type with
    // its own class. The base class gets the message afterwards in either case, even when it is
    // null.
    if (msg->MsgType == MsgTypes::OrderUpdateMsg) {
      m_orders->OnOrderUpdate(*static_cast<COrderUpdateMsg*>(msg));
    } else if (msg->MsgType == MsgTypes::OrderIdMsg) {
      m_orders->OnOrderId(*static_cast<COrderIdMsg*>(msg));
    }
  }
  CBaseFrame::OnUpdateMsg(msg, context);
}

void CAoeFrame::OnReplyMsg(CBaseMsg* msg) {
  if (msg && m_staged && msg->MsgType == MsgTypes::OrderMsg) {
    m_staged->OnOrderReply(*static_cast<COrderMsg*>(msg));
  }
}

void CAoeFrame::OnSettingsChanged(const SSettingsChange& change) {
  CBaseFrame::OnSettingsChanged(change);
  // The kept choices are dropped before the grid is refreshed, so the refresh does not work from
  // those gathered under the old settings.
  if (m_orders) m_orders->ForgetChoices();
  if (m_staged) m_staged->RefreshDestinationChoices();
  if (m_orders) m_orders->Refresh();
}

void CAoeFrame::OnDestinationsChanged() {
  if (m_staged) m_staged->RefreshDestinationChoices();
}

void CAoeFrame::OnOrderListLoaded(char instrument) {
  // Lists loaded for other instruments cause no refresh here.
  if (instrument == 'E' && m_orders) m_orders->Refresh();
}

void CAoeFrame::OnAccountsLoaded() {
  if (m_staged) m_staged->ForgetChoices();
  if (m_orders) {
    m_orders->ForgetChoices();
    m_orders->UnlinkRows();
  }
}

void CAoeFrame::OnStartupComplete() {
  if (m_orders) m_orders->Refresh();
}

BOOL CAoeFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  // The window's menu works the staged orders; the live orders have their own row menu.
  if (m_staged && m_staged->GetSafeHwnd() && m_staged->OnCmdMsg(id, code, extra, handlerInfo)) {
    return TRUE;
  }
  // Commands the staged view does not take fall through to the frame's own map, such as the menu
  // toggle and the settings. If both handled the same id, the staged view would win.
  return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
}

// --- Commands ------------------------------------------------------------------------------------

BOOL CAoeFrame::PreTranslateMessage(MSG* msg) {
  // Ctrl+Tab and Ctrl+arrows step to the next or previous window.
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  return CBaseFrame::PreTranslateMessage(msg);
}

BOOL CAoeFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The window keys of the hot-key table, of either range, arrange windows from here too; order
  // keys have nothing to work on in this window.
  if (lParam == 0 && RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  // Notifications from controls carry a window handle in lParam, so they skip the hot-key test and
  // go straight to the base class.
  return CBaseFrame::OnCommand(wParam, lParam);
}

void CAoeFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CAoeFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() != nullptr); }

void CAoeFrame::OnSendToOrders() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, this, CString());
}

void CAoeFrame::OnSettings() {
  if (!m_staged || !m_orders || !HasGlobal()) return;
  CAoeSettingsSheet sheet(*this);
  // The sheet edits copies of the views' values, so cancelling needs no undo. After OK they go
  // back into the views, and they reach the layout file at the next SaveSettings.
  sheet.m_general.m_values = m_staged->m_defaults;
  sheet.m_general.m_keepOtherDays = m_staged->m_keepOtherDays;
  sheet.m_general.m_verifyQty = m_staged->m_verifyQty;
  sheet.m_general.m_gtc = m_staged->m_gtc;
  sheet.m_display.m_stagedLayout = m_staged->GetColumnLayout();
  sheet.m_display.m_orderLayout = m_orders->GetColumnLayout();
  if (StationWindows().DoModalSheet(&sheet) != IDOK) return;
  m_staged->m_defaults = sheet.m_general.m_values;
  m_staged->m_keepOtherDays = sheet.m_general.m_keepOtherDays;
  m_staged->m_verifyQty = sheet.m_general.m_verifyQty;
  m_staged->m_gtc = sheet.m_general.m_gtc;
  m_staged->ApplyColumnLayout(sheet.m_display.m_stagedLayout);
  m_orders->ApplyColumnLayout(sheet.m_display.m_orderLayout);
}

void CAoeFrame::OnDestinations() {
  CAoeDestDlg dialog(this);
  if (HasGlobal()) StationWindows().DoModal(&dialog, true);
}

// Returns 0 when the row's strategy and real destination have no parameter dialog, otherwise the
// dialog's answer. The caller can thus tell kCmdAccept from IDYES, although both write the fields
// back to the row in the same way.
INT_PTR CAoeFrame::EditAlgoParameters(int row, CAoeGridView& view, CAoeRowData* data) {
  const CString strategy = RowText(view, row, AoeCol::Strategy);
  const CString realDest =
      HasGlobal() ? StationDests().GetDestRealDest(RowText(view, row, AoeCol::Dest), 'E')
                  : CString();
  const UINT templateId = AoeParameterDialog(strategy, realDest);
  if (templateId == 0) return 0;
  CAoeEditOrderDlg dialog(templateId, this);
  // Missing row data, or data without an order, counts as a row not yet sent.
  dialog.m_sentRow = data && data->order;
  dialog.m_side = RowText(view, row, AoeCol::Side);
  for (int logical : CAoeEditOrderDlg::Fields())
    dialog.m_texts[logical] = RowText(view, row, logical);
  // The controls the row's strategy leaves closed stay closed in the dialog.
  for (int logical : CAoeEditOrderDlg::Fields()) {
    dialog.m_open[logical] = view.IsCellOpen(row, logical);
  }
  // Without the station globals the dialog is not shown and the answer is a cancel, so the row
  // stays unchanged.
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&dialog, true) : IDCANCEL;
  if (answer == CAoeEditOrderDlg::kCmdAccept || answer == IDYES) {
    for (int logical : CAoeEditOrderDlg::Fields()) {
      // The side is shown to the dialog through m_side but is not written back, so editing
      // parameters cannot change a row's side.
      if (logical != AoeCol::Side) view.SetCell(row, logical, dialog.m_texts[logical]);
    }
    // Runs once after the loop, so the timing rules see the row with its new values complete
    // rather than half of them.
    view.ApplySliceTimingRules(row);
  }
  return answer;
}

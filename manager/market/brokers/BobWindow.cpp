/*
 * Shows the brokers that traded one symbol, or the symbols one broker traded, in a grid filled by
 * a quote server reply and kept current by pushed trades. The frame sends the requests and passes
 * replies, quotes and timer ticks on to the view. The view owns the book of rows and the grid,
 * whose cells point at those rows and build their text when drawn. Loading a symbol or a broker
 * follows a fixed order: note the column layout, drop subscriptions and rows, switch the mode,
 * rebuild the columns, then ask for the new book.
 */
#include "manager/market/brokers/BobWindow.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/brokers/BobSettingsDlg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/profile/FileReplace.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/frames/ProgressWnd.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDataSource.h"

namespace {

// The number is the window's instance, so window 3 keeps its settings under BookOfBrokers-3.
// Section 0 belongs to no numbered window and serves as the template.
constexpr const char* kBobSectionFormat = "BookOfBrokers-%d";
constexpr const char* kBobTemplateSection = "BookOfBrokers-0";
// A column the mode shows comes in this wide when nothing was remembered for it.
constexpr int kBobRememberedWidth = 70;
constexpr COLORREF kBobHeaderBack = RGB(0, 0, 0);
constexpr COLORREF kBobHeaderText = RGB(255, 255, 255);
constexpr COLORREF kBobLineColour = RGB(64, 64, 64);
constexpr UINT kTextBobExportProposed = 8800;
constexpr UINT kTextBobExportExtension = 8801;
constexpr UINT kTextBobExportFilter = 8802;
constexpr int kBobProgressRange = 100000;
constexpr SClickMenuPopup kBobMenuPopups[] = {{0, kTextCommandsMenu}, {2, kTextViewMenu}};
constexpr UINT kBobCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// The file the section lives in: new windows' defaults apart from the layout.
CString BobSettingsFile(const CString& section) {
  // The dash must stand directly before the zero, so BookOfBrokers-0 matches while
  // BookOfBrokers-10 does not and goes to the layout file. Without the global object there is no
  // layout file, and the name is empty.
  if (section.Find("-0") >= 0) return CAppSettings::kDefaultsFile;
  return HasGlobal() ? StationWindows().GetLayoutFileName() : CString();
}

// The grid's compare function: `type` is the sort column's content.
int CompareBobCells(LPARAM first, LPARAM second, LPARAM type) {
  // The LPARAMs are turned back into CGridCellBase pointers first, and dynamic_cast then gives
  // null for a cell of another class. Such cells, and cells without a row, compare as equal.
  const auto* a = dynamic_cast<const CBobCell*>(reinterpret_cast<CGridCellBase*>(first));
  const auto* b = dynamic_cast<const CBobCell*>(reinterpret_cast<CGridCellBase*>(second));
  if (!a || !b || !a->Row() || !b->Row()) return 0;
  return BobCompare(*a->Row(), *b->Row(), static_cast<int>(type));
}

// The book gets this function when the view is constructed and so needs no knowledge of the
// station itself. Without the global object every name is empty.
CString BobBrokerName(const CString& sym, const CString& code) {
  return HasGlobal() ? StationDests().LookupBrokerName(sym, code) : CString();
}

CString BobQuantity(int quantity) {
  return HasGlobal() ? StationFormatting().FormatQuantity(quantity)
                     : CString(FormatC("%d", quantity).c_str());
}

}  // namespace

// --- The cell ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBobCell, CGridCell)

BOOL CBobCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL eraseBkgnd, BOOL selectFont) {
  if (!m_row || !m_view) return TRUE;
  // The text is made afresh at each draw, so a trade that changes the row needs nothing more than
  // a repaint to show. Nothing has to copy new figures into the cells.
  SetText(m_view->FormatRowText(*m_row, m_type, false));
  return CGridCell::Draw(dc, row, col, rect, eraseBkgnd, selectFont);
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBobFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CBobFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_SETCURSOR()
ON_COMMAND(CBobFrame::kCmdLinkMode, OnLinkMode)
ON_COMMAND(CBobFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CBobFrame::kCmdToggleMenu, OnUpdateToggleMenu)
END_MESSAGE_MAP()

CBobFrame::CBobFrame() : CBaseFrame(kKind) {
  CString section = kBobTemplateSection;
  if (HasGlobal()) {
    section.Format(kBobSectionFormat, StationWindows().GetInstanceNumber(kKind));
    m_firstOfKind = StationWindows().CountWindows(kKind) == 0;
  }
  SetSection(section);
  // Each tick has one job: after 1 second repaint, after 5 seconds sort again in by-symbol mode,
  // after 20 seconds ask again in by-broker mode.
  SetPeriodicFlags(GetPeriodicFlags() | kTimer1s | kTimer5s | kTimer20s);
}

CBobFrame::~CBobFrame() = default;

BOOL CBobFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // Wide enough for every column of by-symbol mode at its starting width.
  cs.cx = 940;
  // These are only starting sizes. TakeSavedPlace gets the same structure afterwards and may
  // replace them with the place kept for the section.
  cs.cy = 455;
  if (HasGlobal()) {
    const CString layout = StationWindows().GetLayoutFileName();
    TakeSavedPlace(cs, layout, GetSection(), m_firstOfKind);
    const SControlBars bars = ReadControlBars(layout, GetSection());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CBobFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  // The flags were read in PreCreateWindow, but the bars can be changed only now that the base
  // class has created the window.
  ApplyControlBars(*this, m_showTitle, m_showMenu, nullptr, false);
  return 0;
}

void CBobFrame::SetWindowTitle(const CString& text) {
  CBaseFrame::SetWindowTitle(text.IsEmpty() ? CStationWindows::FrameKindName(kKind) : text);
}

void CBobFrame::OnFrameReady() {
  CBaseFrame::OnFrameReady();
  if (m_view) m_view->SymbolBox().SetFocus();
  SetWindowTitle(CStationWindows::FrameKindName(kKind));
  RestoreSymbol();
}

// A root that is already set means a symbol was loaded before the frame was ready, and the saved
// one must not replace it.
void CBobFrame::RestoreSymbol() {
  // A new window starts empty; a numbered one shows the symbol it was saved with.
  if (!m_view || !m_root.IsEmpty()) return;
  const CString symbol = SavedSymbol();
  if (symbol.IsEmpty()) return;
  m_view->LoadSymbol(symbol);
  m_view->SymbolBox().SetFocus();
}

void CBobFrame::RequestSymbolBook(const CString& text) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty() || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(trimmed, root, shareClass);
  m_root = root;
  // Only the first character of the class is kept; 0 stands for a symbol without one.
  m_shareClass = shareClass.IsEmpty() ? 0 : shareClass[0];
  const auto request = MakeBobBookRequest(root, true);
  if (!request) return;
  // OnQuoteUpdate drops trades while this is false, so nothing is added to a book whose reply has
  // not arrived yet.
  m_replied = false;
  StationSession().SendToQuoteServer(*request, request->Object, this, true);
}

void CBobFrame::RequestBrokerBook(const CString& code) {
  const auto request = MakeBobBookRequest(code, false);
  if (!request || !HasGlobal()) return;
  // The 20 second refresh passes here too, so pushed trades are skipped between each of those
  // requests and its reply.
  m_replied = false;
  StationSession().SendToQuoteServer(*request, request->Object, this, true);
}

// Keeps m_root in step with the subscription: subscribing stores the new root, unsubscribing
// empties it. A blank text returns before either happens, so ending a subscription that was never
// made does no harm to m_root.
void CBobFrame::SubscribeTrades(const CString& text, bool subscribe) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty() || !HasGlobal()) return;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(trimmed, root, shareClass);
  if (subscribe) {
    m_root = root;
  } else {
    m_root.Empty();
  }
  const auto request = MakeBobTradeRequest({root}, subscribe);
  SendTradeRequest(*request);
}

void CBobFrame::SendTradeRequest(CQuoteRqstMsg& request) {
  if (HasGlobal()) StationHub().SendQuoteRequest(request, this, false, false);
}

void CBobFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  // The static_cast below is valid only because the message type has been compared first.
  if (m_view && msg && msg->MsgType == MsgTypes::QuoteMsg) {
    m_view->OnQuoteUpdate(static_cast<const CQuoteMsg&>(*msg));
  }
}

void CBobFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg || msg->MsgType != MsgTypes::BookOfBrokersRplyMsg || !m_view) return;
  m_replied = true;
  m_view->OnBookOfBrokersReply(static_cast<CQuoteRplyMsg&>(*msg));
  // A symbol enters the box's history only once a reply has come for it. Replies in by-broker
  // mode, which repeat every 20 seconds, add nothing.
  if (m_view->IsBySymbol()) m_view->SymbolBox().AddStringToHistory();
}

void CBobFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool, double,
                             int) {
  if (group != GetLinkGroup() || !m_view) return;
  // If ".O" occurs anywhere in the symbol, the second one sent along is loaded instead. Should
  // that be empty, LoadSymbol keeps the text in the box and loads it again.
  m_view->LoadSymbol(symbol.Find(".O") >= 0 ? second : symbol);
}

void CBobFrame::RefreshView() {
  if (m_view) m_view->LoadSymbol(m_view->GetSymbolText());
}

void CBobFrame::OnTimer1s() {
  if (m_view) m_view->RepaintIfDirty();
}

void CBobFrame::OnTimer5s() {
  // Trades change the figures of a row where it stands, so the sorted order goes stale between
  // ticks. By-broker mode needs no such tick, since each of its repeated replies ends with a sort.
  if (m_view && m_view->IsBySymbol() && !m_view->CurrentSymbol().IsEmpty()) m_view->Resort();
}

void CBobFrame::OnTimer20s() {
  // Pushed trades add no grid lines in by-broker mode, so a symbol the broker has just begun to
  // trade appears only through this repeated request.
  if (m_view && !m_view->IsBySymbol() && !m_view->CurrentBroker().IsEmpty()) {
    RequestBrokerBook(m_view->CurrentBroker());
  }
}

void CBobFrame::OnBrokerCodesChanged() {
  if (m_view && m_view->IsBySymbol()) m_view->RefreshBrokerNames();
}

void CBobFrame::WriteSettings(const CString& section) {
  if (!m_view || !HasGlobal()) return;
  m_view->SaveSettings(section);
  // A minimised or maximised window has no ordinary place to store, so the position written last
  // is left as it is.
  if (!IsIconic() && !IsZoomed()) {
    CRect place;
    GetWindowRect(&place);
    CString text;
    text.Format("%d %d %d %d", place.left, place.top, place.right, place.bottom);
    // The position goes to the layout file even for the template section, whose colours, font and
    // columns go to the defaults file.
    CSettingsSection(StationWindows().GetLayoutFileName(), section).SetText("WindowPos", text);
  }
}

void CBobFrame::SaveSettings() { WriteSettings(GetSection()); }

void CBobFrame::SaveInstance(int number) {
  CString section;
  section.Format(kBobSectionFormat, number);
  // The section is switched before writing, so that later saves, such as the one after the
  // settings dialog, also go to the new number.
  SetSection(section);
  WriteSettings(section);
}

// The section is switched before the base class closes the window, so a save made during the close
// lands in BookOfBrokers-0 instead of the window's own section.
void CBobFrame::OnClose() {
  // The last window closed by hand leaves what the next new one starts from.
  if (!IsSavingInProgress() && WillSaveOnClose() && m_view) SetSection(kBobTemplateSection);
  CBaseFrame::OnClose();
}

void CBobFrame::OnLinkMode() {
  if (HasGlobal()) {
    // A link mode that is already running is ended before this window starts its own.
    if (CMainFrame* main = StationWindows().GetMainWindow(); main && main->IsLinkMode()) {
      StationHub().EndLinkMode();
    }
  }
  StartLinkMode(m_view ? m_view->GetSymbolText() : CString());
}

BOOL CBobFrame::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return ShowLinkCursor() ? TRUE : CBaseFrame::OnSetCursor(wnd, hitTest, message);
}

void CBobFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

BOOL CBobFrame::PreTranslateMessage(MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message == WM_KEYDOWN && m_view) {
    // No hot key fires while a symbol is typed.
    const HWND box = m_view->SymbolBox().GetSafeHwnd();
    // Only the space key is exempt, and only while a child of the symbol box, such as its edit
    // field, has the focus. Returning FALSE lets the key go on to that field before
    // TranslateHotKey can take it.
    if (msg->wParam == VK_SPACE && box && ::IsChild(box, msg->hwnd)) return FALSE;
    // Stands before the hot keys, so an Escape that ends link mode is used up here and triggers
    // nothing else.
    if (EndLinkModeByEscape(msg)) return TRUE;
  }
  if (TranslateHotKey(msg)) return TRUE;
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  // The hot keys were offered above.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

BOOL CBobFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Menu and accelerator commands carry an lParam of 0. A control's notification carries its
  // window handle instead and must go straight to the base class.
  if (lParam == 0 && HasGlobal()) {
    // The send-to-order-window key sends the symbol the window shows.
    const CHotKeyRow* row = FindWindowHotKey(LOWORD(wParam));
    if (row && row->Action == hotkeys::kActionBackToSender) {
      StationHub().SendToOrderWindow(nullptr, this, m_view ? m_view->GetSymbolText() : CString());
      return TRUE;
    }
    if (RunWindowHotKeyCommand(*this, LOWORD(wParam))) return TRUE;
  }
  return CBaseFrame::OnCommand(wParam, lParam);
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CBobView, CFormView)

BEGIN_MESSAGE_MAP(CBobView, CFormView)
ON_WM_SIZE()
ON_COMMAND(CBobView::kCmdCopy, OnCopy)
ON_UPDATE_COMMAND_UI(CBobView::kCmdCopy, OnUpdateCopy)
ON_COMMAND(CBobView::kCmdSelectAll, OnSelectAll)
ON_COMMAND(CBobView::kCmdSettings, OnSettings)
ON_COMMAND(CBobView::kCmdBrokerCodes, OnBrokerCodes)
ON_COMMAND(CBobView::kCmdBrokerLookup, OnBrokerLookup)
ON_COMMAND_EX(CBobView::kCmdExportAll, OnExportCommand)
ON_COMMAND_EX(CBobView::kCmdExportSelection, OnExportCommand)
ON_UPDATE_COMMAND_UI(CBobView::kCmdExportAll, OnUpdateExport)
ON_UPDATE_COMMAND_UI(CBobView::kCmdExportSelection, OnUpdateExport)
ON_NOTIFY(NM_CLICK, CBobView::kGridId, OnGridClick)
ON_NOTIFY(NM_DBLCLK, CBobView::kGridId, OnGridDblClick)
ON_NOTIFY(LVN_COLUMNCLICK, CBobView::kGridId, OnHeadingClick)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
ON_NOTIFY(NM_RCLICK, CBobView::kGridId, OnGridRightClick)
ON_NOTIFY(LVN_BEGINDRAG, CBobView::kGridId, OnGridBeginDrag)
ON_CBN_EDITCHANGE(CBobView::kSymbolBoxId, OnSymbolEdited)
ON_WM_CTLCOLOR()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CBobView::CBobView() : CFormView(kFormTemplate), m_book(&BobBrokerName) {
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_font);
}

CBobView::~CBobView() {
  // Has to run while m_frame is still set, because the trade subscriptions are ended through the
  // frame.
  ClearRows();
  // The frame outlives its view by a moment; it must not reach it then.
  if (m_frame) m_frame->SetView(nullptr);
}

void CBobView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, kSymbolBoxId, m_symbolBox);
  DDX_Control(dx, kBrokerBoxId, m_brokerBox);
}

CString CBobView::GetSymbolText() const {
  CString text;
  // Before the box has a window the text is simply empty, which the callers treat as no symbol.
  if (m_symbolBox.GetSafeHwnd()) m_symbolBox.GetWindowText(text);
  text.Trim();
  text.MakeUpper();
  return text;
}

void CBobView::SetSymbolText(const CString& text) {
  if (m_symbolBox.GetSafeHwnd()) m_symbolBox.SetWindowText(text);
}

CString CBobView::GetBrokerText() const {
  CString text;
  if (m_brokerBox.GetSafeHwnd()) m_brokerBox.GetWindowText(text);
  // Unlike the symbol, the broker code is not turned into capitals.
  text.Trim();
  return text;
}

CString CBobView::GetBrokerNameText() const {
  CString text;
  if (const CWnd* label = GetDlgItem(kBrokerNameId)) label->GetWindowText(text);
  return text;
}

// The order matters. The frame must be known before ClearRows and LoadSettings, which work through
// it; the grid must exist before LoadSettings, which sets its font and builds its columns; and
// ApplyColors comes after both, because it paints with the colours LoadSettings has read.
void CBobView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_frame = dynamic_cast<CBobFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  ClearRows();
  SetupGrid();
  PositionGrid();
  LoadSettings();
  ApplyColors();
  m_dropTarget.Register(this);
}

void CBobView::SetupGrid() {
  if (HasGlobal()) m_symbolBox.SetAutoComplete(StationSettings().General.SymAutoComplete);
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  // If Create fails, m_grid is set but has no window. That is why the methods that work on the
  // grid test GetSafeHwnd besides the pointer.
  if (!m_grid->Create(CRect(0, kGridTop, 200, 200), this, kGridId, WS_CHILD | WS_VISIBLE)) return;
  CGridCtrl& grid = *m_grid;
  grid.SetListMode(TRUE);
  grid.SetHeaderSort(TRUE);
  grid.SetCompareFunction(&CompareBobCells);
  grid.SetEditable(FALSE);
  grid.SetFrameFocusCell(FALSE);
  grid.EnableColumnHide(FALSE);
  grid.EnableRowHide(FALSE);
  grid.EnableHiddenColUnhide(FALSE);
  grid.EnableHiddenRowUnhide(FALSE);
  grid.SetFixedColumnSelection(FALSE);
  grid.EnableSelection(TRUE);
  grid.EnableOrvDragAndDrop(TRUE);
  grid.SetColumnDrag(TRUE);
  grid.SetRowResize(FALSE);
  grid.SetGridLineColor(kBobLineColour);
}

void CBobView::ApplyColors() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  // The pairs cover the heading row, the corner where fixed rows and columns meet, and the fixed
  // columns. Ordinary data cells get the chosen colours further down.
  for (const auto& [fixedRow, fixedCol] : {std::pair{TRUE, FALSE}, {TRUE, TRUE}, {FALSE, TRUE}}) {
    CGridDefaultCell* fixed = grid.GetDefaultCell(fixedRow, fixedCol);
    fixed->SetBackClr(kBobHeaderBack);
    fixed->SetTextClr(kBobHeaderText);
  }
  CGridDefaultCell* data = grid.GetDefaultCell(FALSE, FALSE);
  data->SetBackClr(m_back);
  data->SetTextClr(m_text);
  grid.SetGridBkColor(m_back);
  grid.SetGridLines(GVL_NONE);
  grid.Invalidate();
}

void CBobView::ApplyFont() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  m_grid->GetDefaultCell(FALSE, FALSE)->SetFont(&m_font);
  // The headings take a bold copy. m_font itself must stay as chosen, since SaveSettings writes it
  // and the settings dialog starts from it.
  LOGFONT bold = m_font;
  bold.lfWeight = FW_BOLD;
  for (const auto& [fixedRow, fixedCol] : {std::pair{TRUE, FALSE}, {TRUE, TRUE}, {FALSE, TRUE}}) {
    m_grid->GetDefaultCell(fixedRow, fixedCol)->SetFont(&bold);
  }
}

void CBobView::ApplyRowHeights() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  grid.SetRedraw(FALSE);
  const int height = grid.GetDefCellHeight();
  // The heading line is a quarter taller than the others: a default height of 20 gives 25.
  if (grid.GetRowCount() > 0) grid.SetRowHeight(0, height * 125 / 100);
  for (int line = 1; line < grid.GetRowCount(); ++line) {
    // A line with height 0 is hidden and stays so; one that already fits is not touched.
    if (grid.GetRowHeight(line) > 0 && grid.GetRowHeight(line) != height) {
      grid.SetRowHeight(line, height);
    }
  }
  grid.SetRedraw(TRUE);
}

void CBobView::PositionGrid() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  // A client area lower than kGridTop would give a negative height, so the grid then gets 0.
  m_grid->MoveWindow(0, kGridTop, client.Width(), std::max(client.Height() - kGridTop, 0));
}

// The first size message can arrive before OnInitialUpdate has made the grid; PositionGrid does
// nothing in that case.
void CBobView::OnSize(UINT, int, int) { PositionGrid(); }

// Subscriptions end first, because SubscribeBrokerSymbols gathers the symbols to give up from the
// rows that Reset then drops. The mode stays as it was, and callers set the new one afterwards.
// Cells already in the grid still point at the old rows, so a caller with a filled grid must
// rebuild it before it is drawn again.
void CBobView::ClearRows() {
  if (m_frame) m_frame->SubscribeTrades(m_frame->GetRoot(), false);
  SubscribeBrokerSymbols(false);
  m_book.Reset(m_book.IsBySymbol());
  m_dirty = false;
}

void CBobView::SubscribeBrokerSymbols(bool subscribe) {
  if (!m_frame || m_book.IsBySymbol() || !HasGlobal()) return;
  std::vector<CString> roots;
  for (const auto& row : m_book.Rows()) {
    if (row->symbol.IsEmpty()) continue;
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(row->symbol, root, shareClass);
    // Trades are subscribed to by root, so several rows whose symbols differ only in share class
    // ask for it once.
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  if (const auto request = MakeBobTradeRequest(roots, subscribe)) {
    m_frame->SendTradeRequest(*request);
  }
}

int CBobView::WidthOf(int type, int entryWidth) {
  int* remembered = type == kBobSymbol       ? &m_symbolWidth
                    : type == kBobBrokerName ? &m_nameWidth
                    : type == kBobBrokerCode ? &m_codeWidth
                                             : nullptr;
  if (!remembered) return std::max(entryWidth, 0);
  // A width of 0 never overwrites the remembered one, so a column survives the mode that hides it.
  // A broker name column 120 wide gets 0 when the window turns to by-broker mode, while
  // m_nameWidth keeps 120 and gives it back on return. A negative value means nothing has been
  // remembered yet.
  if (entryWidth > 0) *remembered = entryWidth;
  if (*remembered < 0) *remembered = kBobRememberedWidth;
  // By symbol, the symbol column is hidden and the broker's name and code are shown; by broker it
  // is the other way round.
  const bool shown = (type == kBobSymbol) != m_book.IsBySymbol();
  return shown ? *remembered : 0;
}

// Empties the grid and builds it again from a layout, with the book's rows put back at the end.
// The widths depend on the book's mode, so a caller that changes the mode must do so before this
// call.
void CBobView::BuildColumns(const std::vector<COrvColumn>& layout) {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  grid.DeleteAllItems();
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetRowHeight(0, grid.GetRowHeight(0) * 144 / 100);
  m_types.clear();
  for (const COrvColumn& entry : layout) {
    const int type = entry.ColumnId;
    // A layout can come from stored settings, so an id outside the known range is left out instead
    // of being used as a column type.
    if (type < 0 || type >= kBobColumnTypes) continue;
    const UINT align = BobIsLeftAligned(type) ? DT_LEFT : DT_RIGHT;
    const int column =
        grid.InsertColumn(LoadResText(BobHeaderTextId(type)), align | DT_VCENTER | DT_SINGLELINE);
    if (column < 0) continue;
    // Added only after the grid has accepted the column, so m_types[i] always tells the content of
    // grid column i. ColumnOfType and TypeOfColumn depend on this.
    m_types.push_back(type);
    grid.SetColumnWidth(column, WidthOf(type, entry.Width));
  }
  for (const auto& row : m_book.Rows()) AddGridRow(*row);
}

void CBobView::AddGridRow(const SBobRow& row) {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CGridCtrl& grid = *m_grid;
  const int line = grid.InsertRow("");
  if (line < 0) return;
  for (int column = 0; column < static_cast<int>(m_types.size()); ++column) {
    const int type = m_types[static_cast<std::size_t>(column)];
    grid.SetItemFormat(line, column,
                       (BobIsLeftAligned(type) ? DT_LEFT : DT_RIGHT) | kBobCellFormat);
    // The type must be set before GetCell is called, because only a CBobCell can be attached to a
    // row.
    grid.SetCellType(line, column, RUNTIME_CLASS(CBobCell));
    if (auto* cell = dynamic_cast<CBobCell*>(grid.GetCell(line, column))) {
      // The cell works from the row's address, not a copy. The book must therefore keep a row in
      // the same place in memory for as long as the grid shows it.
      cell->Attach(&row, type, this);
    }
  }
}

std::vector<COrvColumn> CBobView::GetColumns() const {
  std::vector<COrvColumn> columns;
  for (int column = 0; column < static_cast<int>(m_types.size()); ++column) {
    const int type = m_types[static_cast<std::size_t>(column)];
    int width = m_grid ? m_grid->GetColumnWidth(column) : 0;
    // A column hidden by the mode is 0 wide in the grid. Its remembered width is reported instead,
    // otherwise saving or rebuilding the layout would lose it.
    if (type == kBobSymbol && m_book.IsBySymbol()) width = m_symbolWidth;
    if ((type == kBobBrokerName || type == kBobBrokerCode) && !m_book.IsBySymbol()) {
      width = type == kBobBrokerName ? m_nameWidth : m_codeWidth;
    }
    COrvColumn entry;
    entry.Set(type, width);
    columns.push_back(entry);
  }
  return columns;
}

int CBobView::ColumnOfType(int type) const {
  const auto at = std::find(m_types.begin(), m_types.end(), type);
  return at == m_types.end() ? -1 : static_cast<int>(at - m_types.begin());
}

// The answer -1 also covers a grid that has no sort column, and the callers then skip sorting.
int CBobView::TypeOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(m_types.size())
             ? m_types[static_cast<std::size_t>(column)]
             : -1;
}

CString CBobView::FormatRowText(const SBobRow& row, int type, bool forExport) const {
  return BobCellText(row, type, forExport, &BobQuantity);
}

void CBobView::LoadSymbol(const CString& text) {
  m_subscribed = false;
  if (!text.IsEmpty()) SetSymbolText(text);
  if (m_grid) m_grid->ResetSelectedRange();
  // Read before anything is cleared, because GetColumns must still see the old mode to pick the
  // right remembered widths. ClearRows needs the old mode as well, to end the subscriptions of a
  // broker's symbols, so the switch comes only after both.
  const std::vector<COrvColumn> layout = GetColumns();
  ClearRows();
  m_book.Reset(true);
  m_brokerBox.SetWindowText("");
  if (CWnd* label = GetDlgItem(kBrokerNameId)) label->SetWindowText("");
  BuildColumns(layout);
  const CString symbol = GetSymbolText();
  if (!symbol.IsEmpty() && m_frame) {
    // The subscription covers the root, but OnQuoteUpdate counts only trades whose symbol equals
    // m_symbol, share class included.
    m_symbol = symbol;
    m_frame->SubscribeTrades(symbol, true);
    m_frame->RequestSymbolBook(symbol);
  }
  // Only a group above 0 is linked, so a window in group 0 tells the others nothing.
  if (m_frame && m_frame->GetLinkGroup() > 0 && HasGlobal()) {
    StationHub().BroadcastLinkSymbol(symbol, CString(), m_frame->GetLinkGroup(), nullptr, m_frame,
                                     false, 0.0, 0);
  }
  if (m_frame) m_frame->UpdateCaption();
  // Comes last because it compares the box with the root and share class that the request above
  // has stored in the frame.
  UpdateSymbolBoxColour();
}

void CBobView::LoadBroker() {
  if (m_grid) m_grid->ResetSelectedRange();
  const std::vector<COrvColumn> layout = GetColumns();
  ClearRows();
  m_book.Reset(false);
  // The broker's symbols are known only from the reply, so their trades are subscribed to there.
  // Clearing the flag lets the first reply do it.
  m_subscribed = false;
  SetSymbolText("");
  BuildColumns(layout);
  m_broker = GetBrokerText();
  m_brokerBox.SetFocus();
  if (CWnd* label = GetDlgItem(kBrokerNameId)) {
    // The lookup wants a symbol beside the code, and this mode has none to offer, so a fixed one
    // is passed.
    label->SetWindowText(HasGlobal() ? StationDests().LookupBrokerName("XXX.BR", m_broker) : "");
  }
  if (!m_broker.IsEmpty() && m_frame) m_frame->RequestBrokerBook(m_broker);
  UpdateSymbolBoxColour();
}

void CBobView::OnBookOfBrokersReply(CQuoteRplyMsg& reply) {
  if (!m_grid || !HasGlobal()) return;
  // Drawing is held back while lines are added, so a long reply does not repaint the grid for each
  // of them.
  m_grid->SetRedraw(FALSE);
  for (CQuoteItem* item = reply.GetFirstQuoteItem(); item; item = reply.GetNextQuoteItem()) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(item->Sym, root, shareClass);
    // A symbol without a share class is entered under "*". OnQuoteUpdate does the same, so that a
    // trade finds the row the reply has made.
    if (shareClass.IsEmpty()) shareClass = "*";
    const CBobBook::SApplied applied = m_book.ApplyReplyItem(*item, shareClass);
    // Only a new row needs a grid line. The cells of an existing one read its changed figures at
    // the next draw.
    if (applied.created) AddGridRow(*applied.row);
  }
  // Runs once for each loaded broker: the flag keeps the replies to the 20 second refresh from
  // subscribing again.
  if (!m_book.IsBySymbol() && !m_subscribed) {
    SubscribeBrokerSymbols(true);
    m_subscribed = true;
  }
  m_grid->SetRedraw(TRUE);
  Resort();
}

void CBobView::OnQuoteUpdate(const CQuoteMsg& quote) {
  // Trades count only on top of a received book, so those that come before the reply are dropped.
  if (!m_frame || !m_frame->IsReplyReceived() || !HasGlobal()) return;
  if (!StationSession().HasMarketPermission(quote.MarketCode)) return;
  // A trade without a size says nothing about who traded how much.
  if ((quote.Presence[0] & CQuoteMsg::kHasLast) == 0 || quote.LastSize < 0) return;
  const CString buyer = quote.TextS10.Get();
  const CString seller = quote.TextS12.Get();
  if (m_book.IsBySymbol()) {
    if (quote.Sym != m_symbol) return;
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(quote.Sym, root, shareClass);
    if (shareClass.IsEmpty()) shareClass = "*";
    // A grid line is added for each row handed back, so the call must return only rows that this
    // trade has created; returning an existing one would show it twice.
    for (SBobRow* row : m_book.ApplySymbolTrade(shareClass, root, buyer, seller, quote.LastSize,
                                                quote.LastPrice)) {
      AddGridRow(*row);
    }
  } else {
    m_book.ApplyBrokerTrade(quote.Sym, m_broker, buyer, seller, quote.LastSize, quote.LastPrice);
  }
  // Only marks the view. Fifty trades within a second lead to one repaint at the next tick, not
  // fifty.
  m_dirty = true;
}

void CBobView::RepaintIfDirty() {
  // Idle windows cost nothing: only trades that came since the last second repaint.
  if (!m_dirty || !m_grid) return;
  m_dirty = false;
  m_grid->Invalidate();
}

void CBobView::RefreshBrokerNames() {
  m_book.RenameBrokers(m_symbol);
  if (m_grid) m_grid->Invalidate();
}

void CBobView::Resort() {
  if (!m_grid) return;
  const int type = TypeOfColumn(m_grid->GetSortColumn());
  // The compare function gets the content of the sort column, not its position, so it works the
  // same wherever the column has been dragged.
  if (type >= 0) m_grid->SortItems(&CompareBobCells, type, m_grid->GetSortAscending(), 0);
  m_grid->Invalidate();
}

CString CBobView::BuildSelectionText(const std::function<void()>& perLine) const {
  if (!m_grid) return {};
  const CGridCtrl& grid = *m_grid;
  std::vector<int> shown;
  std::vector<CString> headings;
  for (int column = 0; column < grid.GetColumnCount(); ++column) {
    // Columns with no width are hidden and appear neither in the headings nor in the lines.
    if (grid.GetColumnWidth(column) <= 0) continue;
    shown.push_back(column);
    headings.push_back(grid.GetItemText(0, column));
  }
  CString text = BobTextLine(headings);
  for (int line = 1; line < grid.GetRowCount(); ++line) {
    std::vector<CString> fields;
    for (const int column : shown) {
      if (!grid.IsCellSelected(line, column)) continue;
      const auto* cell = dynamic_cast<const CBobCell*>(grid.GetCell(line, column));
      fields.push_back(cell && cell->Row() ? FormatRowText(*cell->Row(), cell->Type(), true)
                                           : CString());
    }
    if (fields.empty()) continue;
    text += BobTextLine(fields);
    // Called once for each data line written, so neither the headings nor lines without a selected
    // cell count as progress.
    if (perLine) perLine();
  }
  return text;
}

bool CBobView::ExportToFile(const CString& path) {
  std::string bytes;
  {
    CProgressWnd progress;
    const int lines = m_grid ? std::max(m_grid->GetRowCount(), 1) : 1;
    const bool shown = progress.Create(this, LoadResText(kTextExportTitle).GetString());
    if (shown) {
      // The range is shared out over the grid's lines: with 400 of them the last argument is 250.
      // The count is at least 1, so the division also holds without a grid.
      progress.SetRange(0, kBobProgressRange, kBobProgressRange / lines);
      progress.SetText(LoadResText(kTextExportProgress).GetString());
      progress.Show();
    }
    bytes = BobExportBytes(BuildSelectionText([&] {
      if (shown) progress.StepIt();
    }));
  }
  // The block above has ended the progress window by now, so it does not stand beside the message
  // that follows.
  const bool written = ReplaceFileContents(path.GetString(), bytes);
  XMessageBox(GetSafeHwnd(), LoadResText(written ? kTextExportDone : kTextTsExportFailed),
              CStationWindows::FrameKindName(CBobFrame::kKind),
              MB_OK | (written ? MB_ICONINFORMATION : MB_ICONWARNING), nullptr);
  return written;
}

BOOL CBobView::OnExportCommand(UINT id) {
  CFileDialog save(FALSE, LoadResText(kTextBobExportExtension), LoadResText(kTextBobExportProposed),
                   OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                   LoadResText(kTextBobExportFilter), this);
  // The view can be destroyed while the file dialog is open. The guard reports that, and no member
  // may be touched afterwards.
  CWndGuard guard(this);
  if (save.DoModal() != IDOK || !guard.IsAlive()) return TRUE;
  // Exporting everything is done by selecting everything, so the whole grid stays selected after
  // the export.
  if (id == kCmdExportAll) SelectAll();
  ExportToFile(save.GetPathName());
  return TRUE;
}

void CBobView::OnUpdateExport(CCmdUI* cmd) {
  // The heading counts as a line, so a grid with data has more than 1.
  const bool any = m_grid && (cmd->m_nID == kCmdExportAll ? m_grid->GetRowCount() > 1
                                                          : m_grid->GetSelectedCount() > 0);
  cmd->Enable(any ? TRUE : FALSE);
}

void CBobView::OnBrokerCodes() {
  // The firm's list is the main window's; a change reaches this window as a broker-code change.
  if (HasGlobal()) {
    if (CMainFrame* main = StationWindows().GetMainWindow()) {
      main->SendMessage(WM_COMMAND, CMainFrame::kCmdBrokerCodes);
    }
  }
}

void CBobView::OnBrokerLookup() {
  if (!HasGlobal()) return;
  CBrokerCodeLookupDlg lookup(TheGlobal(), this);
  CWndGuard guard(this);
  // The second test matters even after OK, since this window may have been closed while the lookup
  // was open.
  if (StationWindows().DoModal(&lookup, true) != IDOK || !guard.IsAlive()) return;
  m_brokerBox.SetWindowText(lookup.GetCode());
  LoadBroker();
}

void CBobView::OnCopy() {
  if (!m_grid || m_grid->GetSelectedCount() == 0) return;
  // Fails while another program holds the clipboard; its content then stays as it was.
  if (!OpenClipboard(GetSafeHwnd())) return;
  EmptyClipboard();
  // Once this succeeds the memory belongs to the system, so it is not freed here.
  SetClipboardData(CF_UNICODETEXT, GlobalAllocUnicodeText(BuildSelectionText()));
  CloseClipboard();
}

void CBobView::OnUpdateCopy(CCmdUI* cmd) {
  cmd->Enable(m_grid && m_grid->GetSelectedCount() > 0 ? TRUE : FALSE);
}

void CBobView::SelectAll() {
  if (!m_grid) return;
  for (int line = 1; line < m_grid->GetRowCount(); ++line) {
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
      m_grid->SetItemState(line, column, m_grid->GetItemState(line, column) | GVIS_SELECTED);
    }
  }
  m_allSelected = true;
  m_grid->Invalidate();
}

void CBobView::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (cell->iRow <= 0 || !m_allSelected || !m_grid) return;
  // After select-all a click picks one line again.
  m_allSelected = false;
  m_grid->ResetSelectedRange();
  for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
    m_grid->SetItemState(cell->iRow, column,
                         m_grid->GetItemState(cell->iRow, column) | GVIS_SELECTED);
  }
  m_grid->Invalidate();
}

void CBobView::OnHeadingClick(NMHDR*, LRESULT* result) {
  // The grid took the clicked column and direction; the rows follow.
  *result = 0;
  Resort();
}

void CBobView::OnGridDblClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (!m_grid || cell->iRow <= 0) return;
  // Wherever in the line the click fell, the cell that leads to the other mode is used: the broker
  // code by symbol, the symbol by broker.
  const int typeColumn = ColumnOfType(m_book.IsBySymbol() ? kBobBrokerCode : kBobSymbol);
  const auto* picked = dynamic_cast<const CBobCell*>(m_grid->GetCell(cell->iRow, typeColumn));
  if (!picked || !picked->Row()) return;
  // The text is taken out before the lines are deleted and the book is cleared, because the picked
  // cell and its row do not outlast that.
  const CString text = FormatRowText(*picked->Row(), picked->Type(), false);
  if (m_book.IsBySymbol()) {
    // LoadBroker reads its code from the box, so the box must be filled first; LoadSymbol takes
    // the text as its argument.
    m_brokerBox.SetWindowText(text);
    m_grid->DeleteNonFixedRows();
    LoadBroker();
  } else {
    m_grid->DeleteNonFixedRows();
    LoadSymbol(text);
  }
}

void CBobView::MoveColumn(int from, int to) {
  if (!m_grid) return;
  // The sort is remembered by content, because positions change with the move. If the grid is
  // sorted on column 3 and that column goes to place 0, the sort column is set to 0 after the
  // rebuild.
  const int sortType = TypeOfColumn(m_grid->GetSortColumn());
  // The widths the trader gave the shown columns go along; the hidden ones keep theirs.
  std::vector<COrvColumn> layout = GetColumns();
  BobMoveColumn(layout, from, to);
  BuildColumns(layout);
  if (sortType >= 0) {
    m_grid->SetSortColumn(ColumnOfType(sortType));
    Resort();
  }
  m_grid->Invalidate();
}

LRESULT CBobView::OnColumnDropped(WPARAM id, LPARAM places) {
  // The old place is in the low word and the new one in the high word. A message with another
  // control's id is ignored.
  if (id == kGridId) MoveColumn(LOWORD(places), HIWORD(places));
  return 0;
}

DROPEFFECT CBobView::OnDragOver(COleDataObject*, DWORD, CPoint) {
  // While the window's own symbol is being dragged it refuses the drop, so it cannot load itself
  // again.
  return m_draggingSymbol ? DROPEFFECT_NONE : DROPEFFECT_COPY;
}

BOOL CBobView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
  CString text;
  if (!data || !data->ReadUnicodeText(text, kMaxExternalDropBytes)) return FALSE;
  if (m_grid) m_grid->ResetSelectedRange();
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  // An instrument's second symbol names it better than its first.
  CString symbol = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  // Trim changes the string itself, so a second symbol made of blanks counts as empty and the
  // first symbol takes over. The symbol loaded in the end is trimmed too.
  if (symbol.Trim().IsEmpty() && !info.Symbols.IsEmpty()) symbol = info.Symbols.GetHead();
  if (!symbol.Trim().IsEmpty()) LoadSymbol(symbol);
  return TRUE;
}

void CBobView::UpdateSymbolBoxColour() {
  CString typed;
  if (m_symbolBox.GetSafeHwnd()) m_symbolBox.GetWindowText(typed);
  const CString shown = m_frame && HasGlobal() ? StationSymbols().JoinShareClass(
                                                     m_frame->GetRoot(), m_frame->GetShareClass())
                                               : CString();
  // Case and outer blanks do not count: with RY loaded, " ry " is not pending, while "RYA" is
  // until it is loaded.
  const bool pending = typed.Trim().MakeUpper() != shown;
  // The box is repainted only when the state flips, not at each key typed.
  if (pending == m_symbolPending) return;
  m_symbolPending = pending;
  m_symbolBox.Invalidate();
}

HBRUSH CBobView::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CFormView::OnCtlColor(dc, wnd, kind);
  const HWND box = m_symbolBox.GetSafeHwnd();
  // The message names either the box or one of its child windows, such as the edit field. Every
  // other control keeps the brush from the base class.
  if (!wnd || !box || (wnd->GetSafeHwnd() != box && !::IsChild(box, wnd->GetSafeHwnd()))) {
    return brush;
  }
  const int colour = m_symbolPending ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  dc->SetBkColor(GetSysColor(colour));
  dc->SetTextColor(GetSysColor(m_symbolPending ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // This brush belongs to the system and must not be deleted.
  return GetSysColorBrush(colour);
}

void CBobView::ShowWindowMenu(CPoint screen) {
  if (m_frame) ShowWindowClickMenu(*m_frame, CBobFrame::kTemplate, kBobMenuPopups, screen);
}

void CBobView::OnRButtonDown(UINT flags, CPoint point) {
  if (!m_mouse.Press(*this, m_frame, point)) CFormView::OnRButtonDown(flags, point);
}

void CBobView::OnMouseMove(UINT flags, CPoint point) {
  if (!m_mouse.Move(*this, point)) CFormView::OnMouseMove(flags, point);
}

void CBobView::OnRButtonUp(UINT flags, CPoint point) {
  std::optional<CPoint> click;
  if (!m_mouse.Release(*this, point, click)) CFormView::OnRButtonUp(flags, point);
  // The menu opens after the release has been dealt with, and only if Release has filled in a
  // click point.
  if (click) ShowWindowMenu(*click);
}

void CBobView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  CPoint screen;
  GetCursorPos(&screen);
  // The heading opens the window's own menu, a data line opens the line menu, and a click outside
  // the lines opens none.
  if (cell->iRow == 0) {
    ShowWindowMenu(screen);
    return;
  }
  CMenu menu;
  if (cell->iRow < 0 || !m_frame || !menu.LoadMenu(kLineMenu)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    // Returns only when the popup has closed, so the local menu lives long enough. The chosen
    // command goes to the frame, which is given as the owner.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
  }
}

CString CBobView::BuildDragText() const {
  if (!m_grid || m_grid->GetSelectedCount() == 0) return {};
  // By symbol the lines hold brokers, so the drag carries them as plain text. By broker it carries
  // the symbols of the selected lines, encoded in the form that OnDrop decodes.
  if (m_book.IsBySymbol()) return BuildSelectionText();
  CDragAndDropInfo info;
  const int column = ColumnOfType(kBobSymbol);
  for (int line = 1; line < m_grid->GetRowCount(); ++line) {
    if (!m_grid->IsCellSelected(line, column)) continue;
    const auto* cell = dynamic_cast<const CBobCell*>(m_grid->GetCell(line, column));
    if (cell && cell->Row() && !cell->Row()->symbol.IsEmpty()) {
      info.Symbols.AddTail(cell->Row()->symbol);
    }
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

void CBobView::OnGridBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  const CString text = BuildDragText();
  if (text.IsEmpty()) return;
  COleDataSource source;
  if (!source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) return;
  source.DoDragDrop(DROPEFFECT_COPY);
}

BOOL CBobView::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 && m_frame && RunWindowHotKeyCommand(*m_frame, LOWORD(wParam))) return TRUE;
  return CFormView::OnCommand(wParam, lParam);
}

void CBobView::DragCurrentSymbol() {
  // The box's text as it stands; the window keeps following what it loaded (its pushed trades
  // and the broker it asks for again), so nothing of its own changes here.
  const CString symbol = GetSymbolText();
  if (symbol.IsEmpty()) return;
  m_draggingSymbol = true;
  // The window can be closed while the drag is going on. Resetting the flag without asking the
  // guard would then write to a destroyed object.
  CWndGuard guard(this);
  DragOneSymbol(symbol);
  if (guard.IsAlive()) m_draggingSymbol = false;
}

BOOL CBobView::PreTranslateMessage(MSG* msg) {
  if (m_grid && m_mouse.TrackChild(*m_grid, m_frame, *msg)) return TRUE;
  if (m_symbolDrag.Track(*msg, m_symbolBox.GetSafeHwnd(), [this] { DragCurrentSymbol(); })) {
    return TRUE;
  }
  // Bit 30 of lParam is set when a held key repeats, so keeping Enter pressed loads only once.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (msg->lParam & 0x40000000) == 0) {
    const HWND box = m_symbolBox.GetSafeHwnd();
    if (box && (msg->hwnd == box || ::IsChild(box, msg->hwnd))) {
      // An empty argument leaves the box alone and loads the text it holds.
      LoadSymbol(CString());
      return TRUE;
    }
    if (msg->hwnd == m_brokerBox.GetSafeHwnd()) {
      LoadBroker();
      return TRUE;
    }
  }
  return CFormView::PreTranslateMessage(msg);
}

void CBobView::LoadSettings() {
  if (!m_frame || !HasGlobal()) return;
  const CString name = m_frame->GetSection();
  const CSettingsSection section(BobSettingsFile(name), name);
  m_back = section.Colour("BackColor", "0 0 0");
  m_text = section.Colour("TextColor", "255 255 255");
  // The link group is the layout's, even for the defaults section.
  m_frame->SetLinkGroup(
      CSettingsSection(StationWindows().GetLayoutFileName(), name).Int("LinkGroup", 0));
  CClientDC dc(this);
  LOGFONT font{};
  // If the section holds no font, the default GUI font set in the constructor stays.
  if (section.Font(font, &dc)) m_font = font;
  ApplyFont();
  // Reading starts from the default layout. Both readers below get the bare array with a count of
  // kBobColumnTypes, so the default list must have at least that many entries.
  std::vector<COrvColumn> columns = BobDefaultColumns();
  section.ColumnIds("Columns", "", columns.data(), kBobColumnTypes);
  section.ColumnWidths("ColWidths", columns.data(), kBobColumnTypes);
  BuildColumns(columns);
}

void CBobView::SaveSettings(const CString& name) {
  if (!m_frame || !HasGlobal()) return;
  const CSettingsSection section(BobSettingsFile(name), name);
  section.SetColour("BackColor", m_back);
  section.SetColour("TextColor", m_text);
  section.SetInt("LinkGroup", m_frame->GetLinkGroup());
  const CString symbol =
      StationSymbols().JoinShareClass(m_frame->GetRoot(), m_frame->GetShareClass());
  // When the joined symbol is empty the entry is not written, so a symbol stored earlier remains.
  if (!symbol.IsEmpty()) section.SetText("Symbol", symbol);
  // GetColumns gives the remembered widths of the columns the mode hides, so the widths for both
  // modes are stored whichever one is showing.
  const std::vector<COrvColumn> columns = GetColumns();
  section.SetColumnIds("Columns", columns.data(), static_cast<int>(columns.size()));
  section.SetColumnWidths("ColWidths", columns.data(), static_cast<int>(columns.size()), true);
  CClientDC dc(this);
  section.SetFont(m_font, &dc);
}

void CBobView::ApplySettings(COLORREF back, COLORREF text, const LOGFONT& font,
                             const std::vector<COrvColumn>& columns) {
  m_back = back;
  m_text = text;
  m_font = font;
  ApplyFont();
  ApplyRowHeights();
  ApplyColors();
  if (!m_grid) return;
  // The dialog hands back the layout it copied from GetColumns, so entry i belongs to grid column
  // i. Testing both counts keeps the loop inside the shorter of the two.
  for (std::size_t i = 0; i < columns.size() && static_cast<int>(i) < m_grid->GetColumnCount();
       ++i) {
    const int type = TypeOfColumn(static_cast<int>(i));
    // The columns the mode hides stay hidden whatever was ticked.
    const bool hidden = type == kBobSymbol                                 ? m_book.IsBySymbol()
                        : type == kBobBrokerName || type == kBobBrokerCode ? !m_book.IsBySymbol()
                                                                           : false;
    m_grid->SetColumnWidth(static_cast<int>(i), hidden ? 0 : std::max(columns[i].Width, 0));
  }
  m_grid->Invalidate();
  // The new settings are stored at once in the window's current section, without waiting for the
  // window to close.
  if (m_frame) SaveSettings(m_frame->GetSection());
}

void CBobView::OnSettings() {
  if (!m_frame || !HasGlobal()) return;
  CBobSettingsDlg dialog(*this, m_frame);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  ApplySettings(dialog.BackColour(), dialog.TextColour(), dialog.Font(), dialog.Columns());
}

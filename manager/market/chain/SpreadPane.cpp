/*
 * Shows option spreads in an editable grid, applies edits and live quotes to it, and sends the
 * picked spreads as complex orders. m_entries holds the spreads; RebuildGrid gives each one a row
 * followed by a row a leg, and derives m_rows (grid row to spread and leg) and m_legIndex (symbol
 * to legs) from them, so a change in the number or order of rows must go through it. Quote updates
 * only mark spreads in m_dirty, and RefreshDirtySpreads writes their prices later. Sending files
 * each leg as a pending order before the spread itself goes, and a refusal after that removes
 * those pending orders.
 */
#include "manager/market/chain/SpreadPane.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "guilib/CodeTables.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/chain/OptionsChainWindow.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/OleDataObject.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextAboveAsk = 3301;
constexpr UINT kTextWarnCaption = 3302;
constexpr UINT kTextBelowBid = 3303;
// The pane's own texts.
constexpr UINT kTextHeadName = 2792;
constexpr UINT kTextHeadBidAsk = 9301;
constexpr UINT kTextHeadMid = 9302;
constexpr UINT kTextHeadAux = 9303;
constexpr UINT kTextListFilter = 9304;
constexpr UINT kTextListExtension = 9305;
constexpr UINT kTextTextRefused = 9306;
constexpr UINT kTextLinesSkipped = 9308;

// Headings of the spread grid's columns.
constexpr UINT kSpreadHeadings[COcSpreadView::kColumnCount] = {
    0,    kTextHeadName, 0,   2723, 2724, 2781, 2782, kTextHeadAux, kTextHeadBidAsk, kTextHeadMid,
    2728, 2729,          2739};
// One width a column, in column order. The same numbers are the starting widths, the fallback when
// the settings hold none, and what the default widths command restores.
constexpr int kDefaultWidths[COcSpreadView::kColumnCount] = {17, 160, 60, 40, 60, 84, 84,
                                                             84, 120, 80, 80, 80, 60};

// DT_NOPREFIX keeps an ampersand in a spread's name as a character instead of turning it into an
// underline; text too wide for its cell ends in an ellipsis.
constexpr UINT kCellFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr COLORREF kGridBack = RGB(0, 0, 0);
constexpr COLORREF kLegBack = RGB(40, 40, 40);
constexpr COLORREF kGridLines = RGB(64, 64, 64);
constexpr COLORREF kText = RGB(255, 255, 255);
constexpr COLORREF kLockedText = RGB(128, 128, 128);
constexpr COLORREF kBuyText = RGB(0, 224, 255);
constexpr COLORREF kSellText = RGB(255, 64, 64);
constexpr COLORREF kShortText = RGB(255, 96, 255);
// Marks what still lacks a quote: the node box of a spread that is not complete, and the series
// cell of the leg concerned.
constexpr COLORREF kIncomplete = RGB(255, 128, 0);
// Tested against an account's Flags2: set, the trader may pick open or close for option legs;
// clear, the effect is worked out from the position when the order is built.
constexpr int kFlagAcctChoosesOpenClose = 0x200;

// Caption of the name dialog's message boxes; empty while there is no global object to ask.
CString AppTitle() { return HasGlobal() ? StationSession().GetAppTitle() : CString(); }

}  // namespace

// The framework creates the view through its runtime class, so the constructor gets no frame or
// settings; both are picked up in OnInitialUpdate.
IMPLEMENT_DYNCREATE(COcSpreadView, CFormView)

BEGIN_MESSAGE_MAP(COcSpreadView, CFormView)
ON_WM_SIZE()
ON_NOTIFY(NM_CLICK, COcSpreadView::kSpreadGridId, OnGridClick)
ON_NOTIFY(NM_RCLICK, COcSpreadView::kSpreadGridId, OnGridRightClick)
ON_NOTIFY(LVN_ENDLABELEDIT, COcSpreadView::kSpreadGridId, OnGridEndEdit)
ON_BN_CLICKED(COcSpreadView::kSendButton, OnSend)
ON_BN_CLICKED(COcSpreadView::kLoadButton, OnLoad)
ON_BN_CLICKED(COcSpreadView::kSaveButton, OnSave)
ON_BN_CLICKED(COcSpreadView::kFilterCheck, OnFilter)
ON_COMMAND(COcSpreadView::kCmdDeleteSpread, OnDeleteSpread)
ON_COMMAND(COcSpreadView::kCmdDeleteAll, OnDeleteAll)
ON_COMMAND(COcSpreadView::kCmdAddOptionLeg, OnAddOptionLeg)
ON_COMMAND(COcSpreadView::kCmdAddStockLeg, OnAddStockLeg)
ON_COMMAND(COcSpreadView::kCmdToggleLock, OnToggleLock)
ON_COMMAND(COcSpreadView::kCmdDeleteLeg, OnDeleteLeg)
ON_COMMAND(COcSpreadView::kCmdExpandAll, OnExpandAll)
ON_COMMAND(COcSpreadView::kCmdCollapseAll, OnCollapseAll)
ON_COMMAND(COcSpreadView::kCmdSelectAll, OnSelectAll)
ON_COMMAND(COcSpreadView::kCmdDefaultWidths, OnDefaultWidths)
ON_UPDATE_COMMAND_UI(COcSpreadView::kSendButton, OnUpdateSend)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdDeleteSpread, OnUpdateFocusCmd)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdDeleteAll, OnUpdateDeleteAll)
ON_UPDATE_COMMAND_UI(COcSpreadView::kLoadButton, OnUpdateListCmd)
ON_UPDATE_COMMAND_UI(COcSpreadView::kSaveButton, OnUpdateListCmd)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdAddOptionLeg, OnUpdateAddLeg)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdAddStockLeg, OnUpdateAddLeg)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdToggleLock, OnUpdateToggleLock)
ON_UPDATE_COMMAND_UI(COcSpreadView::kCmdDeleteLeg, OnUpdateDeleteLeg)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

COcSpreadView::COcSpreadView() : CFormView(kFormTemplate) {
  std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), m_widths);
}

COcSpreadView::~COcSpreadView() = default;

void COcSpreadView::DoDataExchange(CDataExchange* dx) { CFormView::DoDataExchange(dx); }

// Builds the grid once the form's window and its parent frame exist, then reads the settings and
// lays out the rows. The grid has to be created before the settings are read, because a saved
// spread list rebuilds the grid while it loads.
void COcSpreadView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  m_frame = dynamic_cast<COptionsChainFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetSpreadView(this);
  m_grid = std::make_unique<CGridCtrl>(0, 0, 0, 0);
  m_grid->Create(CRect(0, 0, 200, 100), this, kSpreadGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  // An option dropped on a leg becomes that leg.
  m_grid->EnableOrvDragAndDrop(TRUE);
  CGridCtrl& g = *m_grid;
  g.SetEditable(TRUE);
  g.SetListMode(TRUE);
  g.SetRowResize(FALSE);
  g.SetGridBkColor(kGridBack);
  g.SetGridLineColor(kGridLines);
  g.SetGridLines(GVL_BOTH);
  CGridDefaultCell* normal = g.GetDefaultCell(FALSE, FALSE);
  normal->SetBackClr(kGridBack);
  normal->SetTextClr(kText);
  normal->SetFormat(DT_LEFT | kCellFormat);
  // The first argument TRUE asks for the default cell of fixed rows, so the two passes colour the
  // heading row and the corner where fixed row and fixed column meet.
  for (const BOOL fixedCol : {FALSE, TRUE}) {
    CGridDefaultCell* fixed = g.GetDefaultCell(TRUE, fixedCol);
    fixed->SetBackClr(RGB(0, 0, 0));
    fixed->SetTextClr(RGB(255, 255, 255));
  }
  if (m_frame && HasGlobal()) {
    const CString& section = m_frame->GetSection();
    const CString file = StationWindows().GetLayoutFileName();
    const CSettingsSection own(file, section);
    // A new window takes the template's look but never its spreads.
    ReadSettings(own, section.Find("-0") < 0);
  }
  RebuildGrid();
  CRect client;
  GetClientRect(&client);
  // A size message that came before the grid existed was ignored by OnSize, so the layout is run
  // once by hand with the present client size.
  OnSize(0, client.Width(), client.Height());
}

// Keeps the send button at the right edge and gives the grid the rest of the form below it. For a
// button 80 wide and a save button ending at 300, a width of 500 puts the button at 418; at a
// width of 350 the edge would give 268, so it stops at 312, 12 past the save button.
void COcSpreadView::OnSize(UINT, int cx, int cy) {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CWnd* send = GetDlgItem(kSendButton);
  int top = 4;
  if (send) {
    CRect button;
    send->GetWindowRect(&button);
    ScreenToClient(&button);
    top = button.bottom + 4;
    // The send button keeps to the right edge, never over the other buttons.
    int left = std::max(cx - 2 - button.Width(), 0);
    if (CWnd* save = GetDlgItem(kSaveButton)) {
      CRect saved;
      save->GetWindowRect(&saved);
      ScreenToClient(&saved);
      left = std::max(left, saved.right + 12);
    }
    send->MoveWindow(CRect(left, button.top, left + button.Width(), button.bottom));
  }
  // The lower limits keep the grid's rectangle at a positive size when the pane is squeezed to
  // almost nothing.
  m_grid->MoveWindow(CRect(0, top, std::max(cx - 2, 10), std::max(cy, top + 10)));
}

LRESULT COcSpreadView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  // FALSE leaves buttons without an update handler enabled; TRUE would grey out each control that
  // has no command handler.
  UpdateDialogControls(this, FALSE);
  return 0;
}

// --- Texts ---------------------------------------------------------------------------------------

CString COcSpreadView::SideText(char side) const {
  if (side == 'B') return LoadResText(kTextBuy);
  if (side == 'T') return LoadResText(kTextShortSide);
  if (side == 'S') return LoadResText(kTextSell);
  return CString();
}

// The inverse of SideText, comparing with the same resource texts, so it works in whatever
// language they are loaded. Any other text gives 0, which BuildSpreadOrder refuses as an invalid
// side.
char COcSpreadView::SideCode(const CString& text) const {
  if (text == LoadResText(kTextBuy)) return 'B';
  if (text == LoadResText(kTextShortSide)) return 'T';
  if (text == LoadResText(kTextSell)) return 'S';
  return 0;
}

// Makes the text that both names a series on screen and identifies it when picked from the list.
// Expiry 20300118 with strike 50 gives "JAN 18, 30 50.00 " and the call or put word; an expiry
// that is not 8 characters long is left out, so only strike and word remain.
CString COcSpreadView::SeriesText(const CString& expiry, double strike, char putCall) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  CString text;
  if (expiry.GetLength() == 8) {
    // The clamp keeps the index inside the month table even if the two characters are not a month:
    // "00" reads as 1 and "13" as 12.
    const int month = std::clamp(atoi(expiry.Mid(4, 2).GetString()), 1, 12);
    text.Format("%s %s, %s ", kMonths[month - 1], expiry.Mid(6, 2).GetString(),
                expiry.Mid(2, 2).GetString());
  }
  // At least two decimals, up to six: 50.00, 7.125.
  std::string price = FormatFixed(strike, 6);
  // Six decimals are printed and at most four zeros taken off, which leaves two at the least:
  // 50.000000 becomes 50.00, and 7.125000 stops at 7.125 after three.
  for (int i = 0; i < 4 && price.back() == '0'; ++i) price.pop_back();
  text += price.c_str();
  return text + " " + LoadResText(putCall == 'C' ? kTextCall : kTextPut);
}

// Without a quote there is no expiry or strike to show, so the leg falls back to its symbol; a
// stock leg shows its symbol in either case.
CString COcSpreadView::LegSeriesText(const SSpreadLeg& leg) const {
  const CQuoteInfo* q = FindLegQuote(leg);
  if (leg.stock || !q) return leg.symbol;
  return SeriesText(q->ExpirationDate.GetString(), q->StrikePrice(), q->PutCall);
}

// Reads the setting on each call and uses only its first character, with a comma when it is empty.
// List reading, list writing and the check of typed texts all go through here and so agree on the
// character.
char COcSpreadView::Delimiter() {
  if (!HasGlobal()) return ',';
  const CString& d = StationSettings().General.Delimiter;
  return d.IsEmpty() ? ',' : d[0];
}

// Returns false in every case, so a bool method can report a failure and leave in one statement;
// void callers cast the result away.
bool COcSpreadView::Warn(const CString& text) const {
  XMessageBox(GetSafeHwnd(), text, LoadResText(kTextChainTitle), MB_OK | MB_ICONWARNING, nullptr);
  return false;
}

// --- Rows ----------------------------------------------------------------------------------------

int COcSpreadView::SpreadRowOf(int index) const {
  if (index < 0 || index >= GetSpreadCount()) return -1;
  return m_entries[static_cast<std::size_t>(index)]->row;
}

// The legs' rows follow their spread's row directly, so leg 2 of a spread at row 4 is at row 7.
// Collapsed legs keep their rows too, and the sum holds for them as well.
int COcSpreadView::LegRowOf(int index, int leg) const {
  const int row = SpreadRowOf(index);
  if (row < 0 || leg < 0 || leg >= static_cast<int>(GetSpread(index).legs.size())) return -1;
  return row + 1 + leg;
}

// Both a leg's row and the spread's own row give the spread's index. The heading row, a negative
// row (no cell) and rows past the end give -1.
int COcSpreadView::SpreadAtRow(int row) const {
  if (row < 1 || row >= static_cast<int>(m_rows.size())) return -1;
  return m_rows[static_cast<std::size_t>(row)].first;
}

// Refills the account and destination lists on each rebuild. Destinations must be enabled, for
// options, not of type 'A' and not the "*" entry, and a name that several entries share is offered
// once.
void COcSpreadView::GatherChoices() {
  m_accountChoices.clear();
  m_destChoices.clear();
  if (!HasGlobal()) return;
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!key.IsEmpty()) m_accountChoices.push_back(key);
  }
  for (const auto& dest : StationDestInfo()) {
    if (dest && dest->Instrument == 'O' && dest->Type != 'A' && dest->Dest != "*" &&
        dest->Enabled &&
        std::find(m_destChoices.begin(), m_destChoices.end(), dest->Dest) == m_destChoices.end()) {
      m_destChoices.push_back(dest->Dest);
    }
  }
}

// Lays the whole grid out again from m_entries and renews whatever depends on row numbers. Two
// spreads with 2 and 3 legs give 1 + 3 + 4 = 8 rows: the second spread sits at row 4 and its legs
// at rows 5 to 7. Call it whenever spreads or legs are added or removed; edits inside a row need
// only the row formatting methods.
void COcSpreadView::RebuildGrid() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  GatherChoices();
  CGridCtrl& g = *m_grid;
  g.SetRedraw(FALSE);
  g.DeleteAllItems();
  g.SetColumnCount(kColumnCount);
  int rows = 1;
  for (const auto& entry : m_entries) rows += 1 + static_cast<int>(entry->spread.legs.size());
  g.SetRowCount(rows);
  g.SetFixedRowCount(1);
  for (int col = 0; col < kColumnCount; ++col) {
    g.SetItemText(0, col,
                  kSpreadHeadings[col] ? LoadResText(kSpreadHeadings[col])
                  : col == kColUnder   ? CString("Under")
                                       : CString());
    g.SetItemFormat(0, col, DT_CENTER | kCellFormat);
    g.SetColumnWidth(col, m_widths[col]);
  }
  // Row 0 is the heading. A spread's row is stored with leg -1, so a leg index of 0 or more is
  // what tells a leg's row from its spread's.
  m_rows.assign(1, {-1, -1});
  int row = 1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    SEntry& entry = *m_entries[i];
    // The row has to be stored before the formatting below, since the formatting methods find
    // their cells through it.
    entry.row = row++;
    m_rows.emplace_back(static_cast<int>(i), -1);
    for (std::size_t leg = 0; leg < entry.spread.legs.size(); ++leg, ++row)
      m_rows.emplace_back(static_cast<int>(i), static_cast<int>(leg));
    FormatSpreadRow(static_cast<int>(i));
    for (std::size_t leg = 0; leg < entry.spread.legs.size(); ++leg)
      FormatLegRow(static_cast<int>(i), static_cast<int>(leg));
    WritePrices(static_cast<int>(i));
  }
  // The index comes after the rows because it also subscribes new symbols and cancels dropped
  // ones; the filter then sets the heights of the newly made rows.
  RebuildLegIndex();
  ApplySymbolFilter();
  g.SetRedraw(TRUE, TRUE);
  g.Invalidate();
  RequestMissingLists();
}

// Writes a spread's cells and decides again which of them can be edited, so it may be called for a
// row at any time. OnGridEndEdit relies on that to put the stored value back over a text it
// refused.
void COcSpreadView::FormatSpreadRow(int index) {
  CGridCtrl& g = *m_grid;
  const SSpread& s = GetSpread(index);
  const int row = SpreadRowOf(index);
  g.SetCellType(row, kColNode, RUNTIME_CLASS(CGridCellNode));
  if (auto* node = dynamic_cast<CGridCellNode*>(g.GetCell(row, kColNode))) {
    node->m_bShowExpander = !s.legs.empty();
    node->m_bExpanded = s.expanded;
    node->m_crBoxFill = s.Complete(Quotes()) ? RGB(255, 255, 255) : kIncomplete;
  }
  g.SetItemText(row, kColName, s.name);
  g.SetItemData(row, kColName, s.type);
  g.SetItemText(row, kColUnder, s.underlying);
  g.SetCellType(row, kColFlip, RUNTIME_CLASS(CGridCellButton));
  if (auto* flip = dynamic_cast<CGridCellButton*>(g.GetCell(row, kColFlip))) {
    flip->m_strCaption = CString("Flip");
    flip->m_topRed = 0xFC00;
    flip->m_topGreen = 0xFC00;
    flip->m_topBlue = 0xFF00;
    flip->m_bottomRed = flip->m_bottomGreen = flip->m_bottomBlue = 0xAC00;
    flip->m_crLowerHalf = RGB(172, 172, 172);
  }
  g.SetItemText(row, kColFlip, SideText(s.side));
  g.SetCellType(row, kColQty, RUNTIME_CLASS(CGridCellQty));
  CString qty;
  qty.Format("%d", s.quantity);
  g.SetItemText(row, kColQty, qty);
  g.SetItemFormat(row, kColQty, DT_RIGHT | kCellFormat);
  g.SetCellType(row, kColPrice, RUNTIME_CLASS(CGridCellComboPrice));
  if (auto* price = dynamic_cast<CGridCellComboPrice*>(g.GetCell(row, kColPrice))) {
    price->SetOptions({LoadResText(2703), LoadResText(2704)});
    price->SetStyle(CBS_DROPDOWN);
    price->SetAllowEdit(true);
    price->SetNegative(true);
  }
  g.SetItemText(row, kColPrice, s.price);
  g.SetCellType(row, kColType, RUNTIME_CLASS(CGridCellCombo));
  if (auto* type = dynamic_cast<CGridCellCombo*>(g.GetCell(row, kColType))) {
    // These are the order type texts the pane offers. The second one, text 2712, is the only type
    // that opens the auxiliary price cell further down.
    type->SetOptions({LoadResText(2823), LoadResText(2712), LoadResText(3064), CString("None")});
    type->SetStyle(CBS_DROPDOWNLIST);
  }
  g.SetItemText(row, kColType, s.orderType);
  g.SetCellType(row, kColAux, RUNTIME_CLASS(CGridCellDouble));
  if (auto* aux = dynamic_cast<CGridCellDouble*>(g.GetCell(row, kColAux))) aux->SetNegative(true);
  g.SetItemText(row, kColAux, s.auxPrice);
  g.SetItemFormat(row, kColAux, DT_RIGHT | kCellFormat);
  g.SetItemFormat(row, kColBidAsk, DT_CENTER | kCellFormat);
  g.SetItemFormat(row, kColMid, DT_CENTER | kCellFormat);
  static const std::vector<CString> kTifs = {"DAY", "GTC", "GTX", "IOC",
                                             "OPG", "EXT", "NOW", "FOK"};
  const std::pair<int, const std::vector<CString>*> combos[] = {
      {kColDest, &m_destChoices}, {kColAcct, &m_accountChoices}, {kColTif, &kTifs}};
  for (const auto& [col, options] : combos) {
    g.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo));
    if (auto* combo = dynamic_cast<CGridCellCombo*>(g.GetCell(row, col))) {
      combo->SetOptions(*options);
      combo->SetStyle(CBS_DROPDOWNLIST);
    }
  }
  g.SetItemText(row, kColDest, s.destination);
  g.SetItemText(row, kColAcct, s.account);
  g.SetItemText(row, kColTif, s.tif);
  // These columns show results or act as buttons; their texts come from the spread and cannot be
  // typed over.
  for (const int col : {kColNode, kColName, kColUnder, kColFlip, kColBidAsk, kColMid}) {
    g.SetItemState(row, col, g.GetItemState(row, col) | GVIS_READONLY);
  }
  // A typed price takes an order type; a price word does not.
  const bool typed = s.price.FindOneOf("0123456789") >= 0;
  const UINT typeState = g.GetItemState(row, kColType);
  g.SetItemState(row, kColType, typed ? typeState & ~GVIS_READONLY : typeState | GVIS_READONLY);
  const bool aux = typed && s.orderType == LoadResText(2712);
  const UINT auxState = g.GetItemState(row, kColAux);
  g.SetItemState(row, kColAux, aux ? auxState & ~GVIS_READONLY : auxState | GVIS_READONLY);
}

// Writes a leg's cells. Every column is first made read-only and only the ones allowed are
// reopened, so a second call after a change of account or lock state takes back rights that no
// longer hold.
void COcSpreadView::FormatLegRow(int index, int leg) {
  CGridCtrl& g = *m_grid;
  const SSpreadLeg& l = GetSpread(index).legs[static_cast<std::size_t>(leg)];
  const int row = LegRowOf(index, leg);
  for (int col = 0; col < kColumnCount; ++col) {
    g.SetItemBkColour(row, col, kLegBack);
    g.SetItemFgColour(row, col, l.locked ? kLockedText : kText);
    g.SetItemState(row, col, g.GetItemState(row, col) | GVIS_READONLY);
  }
  g.SetItemText(row, kLegColSeries, LegSeriesText(l));
  if (!FindLegQuote(l)) {
    g.SetItemBkColour(row, kLegColSeries, kIncomplete);
    g.SetItemFgColour(row, kLegColSeries, RGB(0, 0, 0));
  }
  // An option leg's series is picked from the underlying's listed options.
  const auto listed = m_optionLists.find(GetSpread(index).underlying);
  // Until the reply with the underlying's options has come there is nothing to pick from, and the
  // series stays read-only. OnQuoteReply formats these rows again once the list is there.
  if (!l.stock && listed != m_optionLists.end()) {
    std::vector<CString> choices;
    choices.reserve(listed->second.size());
    for (const SListedOption& option : listed->second) choices.push_back(option.text);
    g.SetCellType(row, kLegColSeries, RUNTIME_CLASS(CGridCellCombo));
    if (auto* series = dynamic_cast<CGridCellCombo*>(g.GetCell(row, kLegColSeries))) {
      series->SetOptions(choices);
      series->SetStyle(CBS_DROPDOWNLIST);
    }
    g.SetItemState(row, kLegColSeries, g.GetItemState(row, kLegColSeries) & ~GVIS_READONLY);
  }
  g.SetItemText(row, kLegColSide, SideText(l.side));
  g.SetItemFormat(row, kLegColSide, DT_CENTER | kCellFormat);
  if (!l.locked) {
    g.SetItemFgColour(row, kLegColSide,
                      l.Buys() ? kBuyText : (l.side == 'S' ? kSellText : kShortText));
  }
  CString ratio;
  ratio.Format("%d", l.ratio);
  g.SetItemText(row, kLegColRatio, ratio);
  g.SetItemFormat(row, kLegColRatio, DT_RIGHT | kCellFormat);
  g.SetItemText(row, kLegColOpenClose, OpenCloseText(l.openClose));
  // The trader picks the side and ratio of a leg that is not locked, and open or close where
  // the account lets the trader choose.
  if (!l.locked) {
    g.SetCellType(row, kLegColSide, RUNTIME_CLASS(CGridCellCombo));
    if (auto* side = dynamic_cast<CGridCellCombo*>(g.GetCell(row, kLegColSide))) {
      std::vector<CString> sides = {LoadResText(kTextBuy), LoadResText(kTextSell)};
      // Only a stock leg can be sold short, so an option leg is offered buy and sell alone.
      if (l.stock) sides.push_back(LoadResText(kTextShortSide));
      side->SetOptions(sides);
      side->SetStyle(CBS_DROPDOWNLIST);
    }
    g.SetItemState(row, kLegColSide, g.GetItemState(row, kLegColSide) & ~GVIS_READONLY);
    g.SetCellType(row, kLegColRatio, RUNTIME_CLASS(CGridCellQty));
    g.SetItemState(row, kLegColRatio, g.GetItemState(row, kLegColRatio) & ~GVIS_READONLY);
  }
  // The test uses the spread's account, so a change of account has to format its legs again;
  // OnGridEndEdit does this for the account column.
  if (!l.stock && AccountChoosesOpenClose(GetSpread(index).account)) {
    g.SetCellType(row, kLegColOpenClose, RUNTIME_CLASS(CGridCellCombo));
    if (auto* oc = dynamic_cast<CGridCellCombo*>(g.GetCell(row, kLegColOpenClose))) {
      oc->SetOptions({LoadResText(kTextOoeOpening), LoadResText(kTextOoeClosing)});
      oc->SetStyle(CBS_DROPDOWNLIST);
    }
    g.SetItemState(row, kLegColOpenClose, g.GetItemState(row, kLegColOpenClose) & ~GVIS_READONLY);
  }
  g.SetItemFormat(row, kLegColQuote, DT_CENTER | kCellFormat);
  WriteLegQuote(index, leg);
}

// Bid and ask with the decimals of the quote's own price display. A missing quote gives an empty
// text, which clears the cell instead of leaving old prices in it.
CString COcSpreadView::LegQuoteText(const CQuoteInfo* quote) {
  if (!quote || !HasGlobal()) return CString();
  const int decimals = PriceDisplayToDecimals(quote->PriceDisplay);
  return StationFormatting().FormatPriceEx(quote->BidPrice, decimals) + "/" +
         StationFormatting().FormatPriceEx(quote->AskPrice, decimals);
}

void COcSpreadView::WriteLegQuote(int index, int leg) {
  const SSpreadLeg& l = GetSpread(index).legs[static_cast<std::size_t>(leg)];
  m_grid->SetItemText(LegRowOf(index, leg), kLegColQuote, LegQuoteText(FindLegQuote(l)));
}

// Works the spread's prices out anew from its legs' quotes. The node's colour is set here as well,
// because the quote that completes a spread, or the loss of one, shows up in the same pass.
void COcSpreadView::WritePrices(int index) {
  const SSpread& s = GetSpread(index);
  const SSpreadPrices prices = CalcSpreadPrices(s, Quotes());
  const int row = SpreadRowOf(index);
  m_grid->SetItemText(row, kColBidAsk, SpreadBidAskText(prices));
  m_grid->SetItemText(row, kColMid, SpreadMidText(prices));
  if (auto* node = dynamic_cast<CGridCellNode*>(m_grid->GetCell(row, kColNode)))
    node->m_crBoxFill = s.Complete(Quotes()) ? RGB(255, 255, 255) : kIncomplete;
}

// Filtered spreads and collapsed legs get a height of 0 instead of being removed. Their rows stay,
// so m_rows, the stored row numbers and the leg index remain valid while they are hidden.
void COcSpreadView::ApplyRowHeights(int index) {
  const SEntry& entry = *m_entries[static_cast<std::size_t>(index)];
  const int height = m_grid->GetDefCellHeight();
  m_grid->SetRowHeight(entry.row, entry.shown ? height : 0);
  for (std::size_t leg = 0; leg < entry.spread.legs.size(); ++leg) {
    m_grid->SetRowHeight(entry.row + 1 + static_cast<int>(leg),
                         entry.shown && entry.spread.expanded ? height : 0);
  }
}

// --- Spreads -------------------------------------------------------------------------------------

int COcSpreadView::AddSpread(SSpread spread) {
  if (GetSpreadCount() >= kMaxSpreads) return -1;
  UpdateOpenClose(spread);
  auto entry = std::make_unique<SEntry>();
  entry->spread = std::move(spread);
  m_entries.push_back(std::move(entry));
  RebuildGrid();
  const int index = GetSpreadCount() - 1;
  // Only possible after the rebuild, which gives the new spread its row.
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->EnsureVisible(SpreadRowOf(index), kColName);
  return index;
}

void COcSpreadView::RemoveSpread(int index) {
  if (index < 0 || index >= GetSpreadCount()) return;
  m_entries.erase(m_entries.begin() + index);
  // m_dirty holds indices, and those after the removed spread have moved down by one. Nothing is
  // lost by clearing it, as the rebuild writes the prices of all remaining spreads.
  m_dirty.clear();
  RebuildGrid();
}

void COcSpreadView::RemoveAllSpreads() {
  m_entries.clear();
  m_dirty.clear();
  RebuildGrid();
}

// Reverses a spread in place. The number of legs stays the same, so its rows are rewritten without
// a rebuild; open and close are derived again first, because a leg that opened a position when
// bought may close one when sold.
void COcSpreadView::FlipSpread(int index) {
  if (index < 0 || index >= GetSpreadCount()) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  s.Flip();
  UpdateOpenClose(s);
  FormatSpreadRow(index);
  for (int leg = 0; leg < static_cast<int>(s.legs.size()); ++leg) FormatLegRow(index, leg);
  WritePrices(index);
  m_grid->Invalidate();
}

// Opens or closes a spread's legs by row height alone. A spread without legs has nothing to show,
// and its state is left as it is.
void COcSpreadView::ToggleSpread(int index) {
  if (index < 0 || index >= GetSpreadCount()) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  if (s.legs.empty()) return;
  s.expanded = !s.expanded;
  if (auto* node = dynamic_cast<CGridCellNode*>(m_grid->GetCell(SpreadRowOf(index), kColNode)))
    node->m_bExpanded = s.expanded;
  ApplyRowHeights(index);
  m_grid->SetRedraw(TRUE, TRUE);
  m_grid->Invalidate();
}

void COcSpreadView::ExpandAll(bool expand) {
  for (int i = 0; i < GetSpreadCount(); ++i) {
    // Goes through ToggleSpread only for spreads in the other state, so node, heights and flag
    // change together.
    if (GetSpread(i).expanded != expand) ToggleSpread(i);
  }
}

// Stores the choice, brings the check box in line with it and applies it. It serves both the click
// on the box and calls from code that leave the box untouched.
void COcSpreadView::SetSymbolFilter(bool on) {
  m_filter = on;
  if (CWnd* check = GetDlgItem(kFilterCheck)) check->SendMessage(BM_SETCHECK, on ? 1 : 0, 0);
  ApplySymbolFilter();
  if (m_grid && m_grid->GetSafeHwnd()) {
    m_grid->SetRedraw(TRUE, TRUE);
    m_grid->Invalidate();
  }
}

void COcSpreadView::ApplySymbolFilter() {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  CString underlying;
  if (m_frame && m_frame->GetView()) {
    const COcRow& row = m_frame->GetView()->Chain().Underlying();
    // The filter takes the chain's underlying only once it has a quote record. Before that the
    // name stays empty, which shows all spreads and so keeps the pane from going blank while a
    // symbol loads.
    if (row.quoteInfo) underlying = row.symbol;
  }
  for (int i = 0; i < GetSpreadCount(); ++i) {
    SEntry& entry = *m_entries[static_cast<std::size_t>(i)];
    entry.shown = !(m_filter && !underlying.IsEmpty() && entry.spread.underlying != underlying);
    ApplyRowHeights(i);
  }
}

// The spreads that can be sent: in view, with legs, each traded leg quoted, and with the name cell
// of their row selected. Spreads hidden by the filter are left out even if they were selected
// before.
std::vector<int> COcSpreadView::SelectedSpreads() const {
  std::vector<int> chosen;
  if (!m_grid || !m_grid->GetSafeHwnd()) return chosen;
  for (int i = 0; i < GetSpreadCount(); ++i) {
    const SEntry& entry = *m_entries[static_cast<std::size_t>(i)];
    if (entry.shown && !entry.spread.legs.empty() && entry.spread.Complete(Quotes()) &&
        m_grid->IsCellSelected(entry.row, kColName)) {
      chosen.push_back(i);
    }
  }
  return chosen;
}

// The focus may be on a leg's row; its spread is meant then. Returns -1 when the focus is on the
// heading or nowhere.
int COcSpreadView::FocusSpread() const {
  if (!m_grid || !m_grid->GetSafeHwnd()) return -1;
  return SpreadAtRow(m_grid->GetFocusCell().row);
}

// Turns the row of the last right click into a leg. The row is checked against m_rows each time,
// since the grid may have been rebuilt since the click. The two results count only when it returns
// true: on a spread's own row the index is set but the leg is -1.
bool COcSpreadView::ContextLeg(int& index, int& leg) const {
  if (m_contextRow < 1 || m_contextRow >= static_cast<int>(m_rows.size())) return false;
  index = m_rows[static_cast<std::size_t>(m_contextRow)].first;
  leg = m_rows[static_cast<std::size_t>(m_contextRow)].second;
  return index >= 0 && leg >= 0;
}

void COcSpreadView::AddLegToFocus(bool stock) {
  const int index = FocusSpread();
  if (index < 0) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  // The same conditions as in OnUpdateAddLeg: a template type has a fixed set of legs, and
  // CanAddLeg keeps to 12 option legs and one stock leg.
  if (!IsCustomSpreadType(s.type) || !s.CanAddLeg(stock)) return;
  SSpreadLeg leg;
  leg.side = 'B';
  leg.stock = stock;
  // A stock leg is the spread's underlying.
  if (stock) leg.symbol = s.underlying;
  // A new option leg has no symbol yet, so it counts as unquoted and the rebuild asks for the
  // underlying's option list to pick its series from.
  s.legs.push_back(leg);
  s.expanded = true;
  RebuildGrid();
}

// --- Quotes --------------------------------------------------------------------------------------

const CQuoteInfo* COcSpreadView::FindLegQuote(const SSpreadLeg& leg) const {
  if (leg.symbol.IsEmpty() || !HasGlobal()) return nullptr;
  const CQuoteInfo* record = StationCache().FindQuoteInfo(leg.symbol);
  // An option that has expired trades no more.
  if (record && record->Instrument == 'O' && !record->ExpirationDate.IsEmpty() &&
      CString(record->ExpirationDate) < DateToText(GetClock().Now())) {
    return nullptr;
  }
  return record;
}

const CQuoteInfo* COcSpreadView::LegQuote(int index, int leg) const {
  if (index < 0 || index >= GetSpreadCount()) return nullptr;
  const SSpread& s = GetSpread(index);
  if (leg < 0 || leg >= static_cast<int>(s.legs.size())) return nullptr;
  return FindLegQuote(s.legs[static_cast<std::size_t>(leg)]);
}

// The function holds a pointer to this view, so it is only to be handed to calls that finish
// before the view goes.
LegQuoteLookup COcSpreadView::Quotes() const {
  return [this](const SSpreadLeg& leg) { return FindLegQuote(leg); };
}

// Maps each symbol to all legs that use it, so a quote finds its spreads without a search. Legs
// without a symbol are left out. The pairs are indices into m_entries, and the index must be made
// again whenever spreads, legs or symbols change.
void COcSpreadView::RebuildLegIndex() {
  m_legIndex.clear();
  for (int i = 0; i < GetSpreadCount(); ++i) {
    const SSpread& s = GetSpread(i);
    for (int leg = 0; leg < static_cast<int>(s.legs.size()); ++leg) {
      const CString& symbol = s.legs[static_cast<std::size_t>(leg)].symbol;
      if (!symbol.IsEmpty()) m_legIndex[symbol].emplace_back(i, leg);
    }
  }
  SyncLegSubscriptions();
}

// Brings the quote subscriptions in line with the leg index: new symbols are asked for, symbols no
// leg uses any more are cancelled. m_subscribed remembers what was asked for, so a rebuild that
// changes no symbol sends nothing.
void COcSpreadView::SyncLegSubscriptions() {
  if (!HasGlobal() || !m_frame) return;
  // A stock leg is asked for under its share class (none: any), an option leg under the
  // options market.
  const auto wire = [&](const CString& key, bool stock) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(key, root, shareClass);
    if (!stock) return root + "@O";
    // For root XYZ this gives "XYZ@O" for an option leg, and "XYZ@*" for a stock leg without a
    // share class.
    return root + "@" + (shareClass.IsEmpty() ? CString("*") : shareClass);
  };
  CQuoteRqstMsg request;
  request.RqstId = kRequestId;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.FundamentalData = 17;
  for (const auto& [key, legs] : m_legIndex) {
    // The insert fails for a symbol already asked for, so ten legs on one option make a single
    // subscription.
    if (!m_subscribed.insert(key).second) continue;
    // Legs that share a symbol are of the same kind, so the first one decides how it is asked for.
    const auto [index, leg] = legs.front();
    request.AddSym(wire(key, GetSpread(index).legs[static_cast<std::size_t>(leg)].stock), "");
  }
  std::vector<CString> dropped;
  // The leg is gone by now and cannot say whether it was stock, so the kind is read back from the
  // share class in the symbol. It must produce the same text as the request did for the
  // cancellation to match.
  for (auto it = m_subscribed.begin(); it != m_subscribed.end();) {
    if (m_legIndex.count(*it)) {
      ++it;
      continue;
    }
    // Shares are asked for as the underlying's symbol; anything else a leg took was an option.
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(*it, root, shareClass);
    dropped.push_back(shareClass == "O" ? root + "@O" : wire(*it, true));
    it = m_subscribed.erase(it);
  }
  if (request.GetSymCount() > 0) StationHub().SendQuoteRequest(request, m_frame, false, false);
  if (!dropped.empty()) m_frame->CancelQuotes(dropped);
}

// Replaces all spreads with the ones given and moves them out of the caller's vector, whose
// elements are not to be used afterwards. Saved settings and spread list files both end here.
void COcSpreadView::TakeSpreads(std::vector<SSpread>& spreads) {
  m_entries.clear();
  m_dirty.clear();
  for (SSpread& spread : spreads) {
    auto entry = std::make_unique<SEntry>();
    entry->spread = std::move(spread);
    UpdateOpenClose(entry->spread);
    m_entries.push_back(std::move(entry));
  }
  RebuildGrid();
}

// Asks for all options of an underlying, once. The pending set holds back repeats while the reply
// is under way, and m_optionLists does so after it has come; without them each rebuild would ask
// again.
void COcSpreadView::RequestOptionList(const CString& underlying) {
  if (underlying.IsEmpty() || !HasGlobal() || !m_frame) return;
  if (m_optionLists.count(underlying) || !m_pendingLists.insert(underlying).second) return;
  CQuoteRqstMsg request;
  request.RqstId = kRequestId;
  request.Level = 1;
  request.SnapQuote = true;
  request.Instrument = 'O';
  request.SpecialInst = 2;
  request.AddSym(underlying, "$");
  StationHub().SendQuoteRequest(request, m_frame, false, false);
}

// Only an option leg without a quote needs its series picked, so underlyings whose option legs are
// all quoted cause no request here.
void COcSpreadView::RequestMissingLists() {
  for (const auto& entry : m_entries) {
    const SSpread& s = entry->spread;
    if (std::any_of(s.legs.begin(), s.legs.end(),
                    [&](const SSpreadLeg& leg) { return !leg.stock && !FindLegQuote(leg); })) {
      RequestOptionList(s.underlying);
    }
  }
}

// Finds the series by its displayed text, the same text SeriesText made for the list. A text that
// is not in the list empties the leg's symbol, which marks the leg as incomplete.
void COcSpreadView::PickSeries(int index, int leg, const CString& text) {
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  const auto listed = m_optionLists.find(s.underlying);
  if (listed == m_optionLists.end()) return;
  const auto found = std::find_if(listed->second.begin(), listed->second.end(),
                                  [&](const SListedOption& option) { return option.text == text; });
  SetLegSymbol(index, leg, found == listed->second.end() ? CString() : found->symbol);
}

// The index has to follow at once: it subscribes the new symbol, drops the old one if no other leg
// uses it, and leads the coming quotes to this leg. The caller formats the row.
void COcSpreadView::SetLegSymbol(int index, int leg, const CString& symbol) {
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  s.legs[static_cast<std::size_t>(leg)].symbol = symbol;
  RebuildLegIndex();
}

DROPEFFECT COcSpreadView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

// Takes the first symbol of the drag data for the leg under the pointer and then selects the leg's
// spread. FALSE is returned only when the data cannot be read; a drop that fits no leg is still
// accepted and changes no leg.
BOOL COcSpreadView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point) {
  CString text;
  if (!data || !m_grid || !data->ReadUnicodeText(text, kMaxExternalDropBytes)) return FALSE;
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  CString symbol = info.Symbols.IsEmpty() ? CString() : info.Symbols.GetHead();
  const CString underlying = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  symbol.Trim();
  // The grid hands on the point in its own client area.
  const int row = m_grid->GetCellFromPt(point).row;
  const int index = SpreadAtRow(row);
  if (index < 0 || row < 1 || row >= static_cast<int>(m_rows.size())) return TRUE;
  const int leg = m_rows[static_cast<std::size_t>(row)].second;
  // Only an option leg of the dropped option's underlying takes it: a stock leg stays the
  // underlying, and a spread is on one underlying.
  if (leg >= 0 && !symbol.IsEmpty() &&
      !GetSpread(index).legs[static_cast<std::size_t>(leg)].stock &&
      GetSpread(index).underlying == underlying) {
    // Option records are kept under the symbol and the options market's letter.
    if (symbol.Find('.') < 0) symbol += ".O";
    SetLegSymbol(index, leg, symbol);
    // Comes after the new symbol is set, because the position is looked up through the leg's
    // quote. If that quote is not here yet the effect stays empty until OnQuoteReply derives it.
    UpdateOpenClose(m_entries[static_cast<std::size_t>(index)]->spread);
    FormatLegRow(index, leg);
    WritePrices(index);
  }
  const int spreadRow = SpreadRowOf(index);
  m_grid->SetFocusCell(spreadRow, kColName);
  m_grid->SetSelectedRange(spreadRow, 0, spreadRow, kColumnCount - 1, TRUE, TRUE);
  m_grid->Invalidate();
  return TRUE;
}

// Handles both kinds of reply to the pane's own requests, told apart by the underlying: set, it is
// the option list for the series cells; empty, it brings the quotes of subscribed legs.
void COcSpreadView::OnQuoteReply(const CQuoteRplyMsg& reply) {
  if (reply.RqstId != kRequestId || !HasGlobal()) return;
  if (!reply.Underlying.IsEmpty()) {
    // The options of an underlying, once: the legs' series lists.
    const CString underlying = reply.Underlying;
    m_pendingLists.erase(underlying);
    if (m_optionLists.count(underlying)) return;
    std::vector<std::pair<std::tuple<CString, double, char>, SListedOption>> sorted;
    for (const auto& item : reply.GetQuoteItems()) {
      // Anything other than 'C' counts as a put here, as it does in SeriesText, so sort key and
      // text cannot disagree.
      const char side = item->PutCall == 'C' ? 'C' : 'P';
      const CString expiry = item->ExpirationDate.GetString();
      sorted.push_back({{expiry, item->StrikePrice(), side},
                        {StationSymbols().JoinShareClass(item->Sym, item->MarketLetter),
                         SeriesText(expiry, item->StrikePrice(), side)}});
    }
    // Sorted by expiry, then strike, then call before put, so the list reads like a chain. Only
    // the key is compared; the option itself just travels along.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SListedOption>& list = m_optionLists[underlying];
    for (auto& [key, option] : sorted) list.push_back(std::move(option));
    if (!m_grid || !m_grid->GetSafeHwnd()) return;
    // The series cells of this underlying's legs were read-only until now; formatting them again
    // turns them into lists.
    for (int i = 0; i < GetSpreadCount(); ++i) {
      if (GetSpread(i).underlying != underlying) continue;
      for (int leg = 0; leg < static_cast<int>(GetSpread(i).legs.size()); ++leg)
        FormatLegRow(i, leg);
    }
    m_grid->Invalidate();
    return;
  }
  // A leg's quote came: its spreads find it, by the leg's symbol, from now on.
  bool changed = false;
  for (const auto& item : reply.GetQuoteItems()) {
    const CString key = StationSymbols().JoinShareClass(item->Sym, item->MarketLetter);
    const auto legs = m_legIndex.find(key);
    // The leg is read from the cache and not from the message, so a quote without a record there
    // brings nothing to show yet.
    if (!StationCache().FindQuoteInfo(key) || legs == m_legIndex.end()) continue;
    for (const auto& [index, leg] : legs->second) {
      UpdateOpenClose(m_entries[static_cast<std::size_t>(index)]->spread);
      m_dirty.insert(index);
      changed = true;
    }
  }
  if (!changed || !m_grid || !m_grid->GetSafeHwnd()) return;
  // The whole leg row is written, not just its quote, since the first quote also changes the
  // series text, the missing-quote colour and open or close. The indices stay in m_dirty, and
  // RefreshDirtySpreads then writes the spread's prices.
  for (const int index : m_dirty) {
    for (int leg = 0; leg < static_cast<int>(GetSpread(index).legs.size()); ++leg)
      FormatLegRow(index, leg);
  }
}

// Runs for every quote update, so it does no more than find the symbol and mark its spreads.
// Updates of a market the session has no permission for are ignored, except for market code 127,
// which is not checked.
void COcSpreadView::OnQuoteUpdate(const CQuoteMsg& update) {
  if (m_legIndex.empty() || !HasGlobal()) return;
  if (update.MarketCode != 127 && !StationSession().HasMarketPermission(update.MarketCode)) return;
  const auto legs =
      m_legIndex.find(StationSymbols().JoinShareClass(update.Sym, update.MarketLetter));
  if (legs == m_legIndex.end()) return;
  for (const auto& [index, leg] : legs->second) m_dirty.insert(index);
}

// Writes the quotes and prices of all marked spreads in one pass. Many updates of one option
// between two passes cost a single write, because m_dirty holds each index once.
void COcSpreadView::RefreshDirtySpreads() {
  if (m_dirty.empty()) return;
  if (!m_grid || !m_grid->GetSafeHwnd()) {
    m_dirty.clear();
    return;
  }
  // Spreads share their legs' options: each option's text is made once a pass.
  std::map<CString, CString> texts;
  for (const int index : m_dirty) {
    if (index >= GetSpreadCount()) continue;
    const SSpread& s = GetSpread(index);
    for (int leg = 0; leg < static_cast<int>(s.legs.size()); ++leg) {
      const SSpreadLeg& l = s.legs[static_cast<std::size_t>(leg)];
      // The insert succeeds only for the first leg with this symbol; later legs reuse the text,
      // even an empty one.
      auto [text, added] = texts.try_emplace(l.symbol);
      if (added) text->second = LegQuoteText(FindLegQuote(l));
      m_grid->SetItemText(LegRowOf(index, leg), kLegColQuote, text->second);
    }
    WritePrices(index);
  }
  m_dirty.clear();
  // One repaint of the rows in view, however many spreads changed.
  m_grid->Invalidate();
}

// --- Open and close ------------------------------------------------------------------------------

bool COcSpreadView::AccountChoosesOpenClose(const CString& account) const {
  if (!HasGlobal() || account.IsEmpty()) return false;
  auto& accounts = StationCache().GetAccounts();
  const auto found = accounts.find(account);
  return found != accounts.end() && found->second &&
         (found->second->Flags2 & kFlagAcctChoosesOpenClose) != 0;
}

// Derives open or close from the account's position in the leg. Buying with a position of -5
// closes and with 0 or more opens; selling with 3 closes and with 0 or less opens. A short sale
// opens from 0 and has no effect code otherwise. Returns 0 as well while the leg has no quote.
char COcSpreadView::PositionEffect(const SSpread& spread, const SSpreadLeg& leg) const {
  const CQuoteInfo* quote = FindLegQuote(leg);
  if (!quote) return 0;
  const CPositionItemEx* item = StationCache().Positions().FindPositionItem(
      quote->Sym, spread.account, leg.stock ? 'E' : 'O');
  const int position = item ? item->Position : 0;
  if (leg.side == 'B') return position >= 0 ? 'O' : 'C';
  if (leg.side == 'S') return position <= 0 ? 'O' : 'C';
  return position == 0 ? 'O' : 0;
}

// Renews the option legs' effects after a change of account, side, symbol or position. A choice
// the trader made by hand (openCloseFixed) stays as long as the account allows choosing; stock
// legs are left alone.
void COcSpreadView::UpdateOpenClose(SSpread& spread) {
  const bool choose = AccountChoosesOpenClose(spread.account);
  for (SSpreadLeg& leg : spread.legs) {
    if (leg.stock) continue;
    if (!choose) {
      leg.openClose = 0;
    } else if (!leg.openCloseFixed) {
      leg.openClose = PositionEffect(spread, leg);
    }
  }
}

CString COcSpreadView::OpenCloseText(char effect) {
  if (effect == 'O') return LoadResText(kTextOoeOpening);
  return effect == 'C' ? LoadResText(kTextOoeClosing) : CString();
}

// Called with an account name to renew only that account's spreads, or with an empty one for all
// of them.
void COcSpreadView::OnAccountChanged(const CString& account) {
  if (!m_grid || !m_grid->GetSafeHwnd()) return;
  bool changed = false;
  for (int index = 0; index < GetSpreadCount(); ++index) {
    SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
    if (!account.IsEmpty() && s.account != account) continue;
    std::vector<char> before;
    before.reserve(s.legs.size());
    for (const SSpreadLeg& leg : s.legs) before.push_back(leg.openClose);
    UpdateOpenClose(s);
    // Only the legs whose effect moved are written: positions arrive in bursts.
    for (std::size_t leg = 0; leg < s.legs.size(); ++leg) {
      if (s.legs[leg].openClose == before[leg]) continue;
      m_grid->SetItemText(LegRowOf(index, static_cast<int>(leg)), kLegColOpenClose,
                          OpenCloseText(s.legs[leg].openClose));
      changed = true;
    }
  }
  if (changed) m_grid->Invalidate();
}

// --- Clicks and edits ----------------------------------------------------------------------------

void COcSpreadView::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const int index = SpreadAtRow(click->iRow);
  if (index < 0) return;
  const int row = SpreadRowOf(index);
  if (click->iRow != row) {
    // A click on a leg picks its spread: with Ctrl beside (or out of) the spreads picked
    // already, with Shift every spread from the focused one to it, else alone.
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The grid has selected the leg's row itself; that is undone first so that only spread rows
    // end up selected.
    m_grid->SelectRow(click->iRow, FALSE);
    if (ctrl) {
      m_grid->SelectRow(row, m_grid->IsCellSelected(row, kColName) ? FALSE : TRUE);
    } else if (shift && m_anchorSpread >= 0 && m_anchorSpread < GetSpreadCount()) {
      const int from = std::min(m_anchorSpread, index);
      const int to = std::max(m_anchorSpread, index);
      m_grid->ResetSelectedRange();
      for (int i = from; i <= to; ++i) {
        if (m_entries[static_cast<std::size_t>(i)]->shown) m_grid->SelectRow(SpreadRowOf(i), TRUE);
      }
    } else {
      m_grid->SetSelectedRange(row, 0, row, kColumnCount - 1, TRUE, TRUE);
    }
    // Shift keeps the anchor, so several Shift clicks in a row all stretch from the same spread.
    if (!shift) m_anchorSpread = index;
    m_grid->Invalidate();
    return;
  }
  if (!(GetKeyState(VK_SHIFT) & 0x8000)) m_anchorSpread = index;
  if (click->iColumn == kColNode) ToggleSpread(index);
  if (click->iColumn == kColFlip) FlipSpread(index);
}

// Remembers the exact row for the leg commands and moves focus and selection to the spread's row,
// which the commands for the focused spread use. One menu can thus act on the leg clicked and on
// its spread.
void COcSpreadView::OnGridRightClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  m_contextRow = click->iRow;
  const int index = SpreadAtRow(click->iRow);
  if (index >= 0) {
    const int row = SpreadRowOf(index);
    m_grid->SetFocusCell(row, kColName);
    m_grid->SetSelectedRange(row, 0, row, kColumnCount - 1, TRUE, TRUE);
  }
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CPoint at;
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

// Takes an edited cell over into the spread. The grid holds the new text already, so each value is
// read from the cell, checked or converted, stored, and the row written again from the stored
// value.
void COcSpreadView::OnGridEndEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* edit = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const int index = SpreadAtRow(edit->iRow);
  if (index < 0) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  const CString text = m_grid->GetItemText(edit->iRow, edit->iColumn);
  const int leg = m_rows[static_cast<std::size_t>(edit->iRow)].second;
  if (leg >= 0) {
    SSpreadLeg& l = s.legs[static_cast<std::size_t>(leg)];
    if (edit->iColumn == kLegColSeries) {
      PickSeries(index, leg, text);
    } else if (edit->iColumn == kLegColSide) {
      l.side = SideCode(text);
      if (!l.stock && !l.openCloseFixed) l.openClose = PositionEffect(s, l);
    } else if (edit->iColumn == kLegColRatio) {
      // Text that is no number and negative numbers become 0. A ratio of 0 can stand in the grid,
      // but BuildSpreadOrder refuses the order as long as it does.
      l.ratio = std::max(atoi(text.GetString()), 0);
    } else if (edit->iColumn == kLegColOpenClose) {
      l.openClose = text == LoadResText(kTextOoeClosing) ? 'C' : (text.IsEmpty() ? 0 : 'O');
      // A choice made by hand is marked as fixed, so that later position changes do not overwrite
      // it; clearing the cell gives the leg back to the derived value.
      l.openCloseFixed = l.openClose != 0;
    }
    FormatLegRow(index, leg);
  } else {
    CString* field = nullptr;
    switch (edit->iColumn) {
      case kColPrice:
        field = &s.price;
        break;
      case kColType:
        field = &s.orderType;
        break;
      case kColAux:
        field = &s.auxPrice;
        break;
      case kColDest:
        field = &s.destination;
        break;
      case kColAcct:
        field = &s.account;
        break;
      case kColTif:
        field = &s.tif;
        break;
      case kColQty:
        s.quantity = std::max(atoi(text.GetString()), 0);
        break;
      default:
        break;
    }
    if (field) {
      // The spread list has no escaping: a delimiter or "~" would shift the record's fields.
      if (!SpreadTextFits(text, Delimiter())) {
        Warn(FormatResText(kTextTextRefused, CString(Delimiter()).GetString()));
      } else {
        *field = text;
      }
    }
    // A price without digits takes neither an order type nor an auxiliary price, so both are
    // emptied. Otherwise they would be left in cells that FormatSpreadRow makes read-only.
    if (edit->iColumn == kColPrice && s.price.FindOneOf("0123456789") < 0) {
      s.orderType.Empty();
      s.auxPrice.Empty();
    }
    if (edit->iColumn == kColType && s.orderType != LoadResText(2712)) s.auxPrice.Empty();
    if (edit->iColumn == kColAcct) {
      // The new account may hold other positions and may or may not let the trader choose, so each
      // leg's effect and its cell's editing rights are worked out again.
      UpdateOpenClose(s);
      for (int i = 0; i < static_cast<int>(s.legs.size()); ++i) FormatLegRow(index, i);
    }
    FormatSpreadRow(index);
  }
  WritePrices(index);
  m_grid->Invalidate();
}

// --- Commands ------------------------------------------------------------------------------------

void COcSpreadView::OnFilter() {
  CWnd* check = GetDlgItem(kFilterCheck);
  SetSymbolFilter(check && check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED);
}

// Without a focused spread the index is -1, which RemoveSpread ignores.
void COcSpreadView::OnDeleteSpread() { RemoveSpread(FocusSpread()); }

void COcSpreadView::OnDeleteAll() { RemoveAllSpreads(); }

void COcSpreadView::OnToggleLock() {
  int index = -1;
  int leg = -1;
  if (!ContextLeg(index, leg)) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  SSpreadLeg& l = s.legs[static_cast<std::size_t>(leg)];
  // Only a stock leg can be locked, and not in a covered call, whose stock leg is part of the
  // type. OnUpdateToggleLock tests the same, to grey the command.
  if (!l.stock || IsCoveredCallType(s.type)) return;
  l.locked = !l.locked;
  // The rebuild makes the row's cells anew: a locked leg loses its side list and ratio editor, an
  // unlocked one gets them back.
  RebuildGrid();
}

void COcSpreadView::OnDeleteLeg() {
  int index = -1;
  int leg = -1;
  if (!ContextLeg(index, leg)) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  // A custom spread keeps at least one leg; the legs of a template type are fixed by the type.
  if (!IsCustomSpreadType(s.type) || s.legs.size() < 2) return;
  s.legs.erase(s.legs.begin() + leg);
  // The remembered row now belongs to another leg or to none, so it is forgotten until the next
  // right click.
  m_contextRow = -1;
  RebuildGrid();
}

// Selects the rows of the spreads in view, not their legs' rows, since SelectedSpreads looks at
// the spread's row alone.
void COcSpreadView::OnSelectAll() {
  for (int i = 0; i < GetSpreadCount(); ++i) {
    const SEntry& entry = *m_entries[static_cast<std::size_t>(i)];
    if (entry.shown) m_grid->SelectRow(entry.row, TRUE);
  }
  m_grid->Invalidate();
}

void COcSpreadView::OnDefaultWidths() {
  std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), m_widths);
  for (int col = 0; col < kColumnCount; ++col) m_grid->SetColumnWidth(col, m_widths[col]);
  m_grid->Invalidate();
}

void COcSpreadView::OnUpdateFocusCmd(CCmdUI* cmd) { cmd->Enable(FocusSpread() >= 0); }

void COcSpreadView::OnUpdateSend(CCmdUI* cmd) {
  // Only a spread that can go: picked, shown and with every leg's series quoted.
  cmd->Enable(!SelectedSpreads().empty());
}

void COcSpreadView::OnUpdateDeleteAll(CCmdUI* cmd) { cmd->Enable(GetSpreadCount() > 0); }

void COcSpreadView::OnUpdateListCmd(CCmdUI* cmd) {
  // Loading and saving lists needs the full complex options right; the right for covered calls
  // only is not enough.
  cmd->Enable(HasGlobal() && (StationConfig().Features3 & kComplexOptions) != 0);
}

void COcSpreadView::OnUpdateAddLeg(CCmdUI* cmd) {
  const int index = FocusSpread();
  // The two add commands share this handler, and the command id tells which kind of leg there must
  // be room for.
  cmd->Enable(index >= 0 && IsCustomSpreadType(GetSpread(index).type) &&
              GetSpread(index).CanAddLeg(cmd->m_nID == kCmdAddStockLeg));
}

void COcSpreadView::OnUpdateToggleLock(CCmdUI* cmd) {
  int index = -1;
  int leg = -1;
  cmd->Enable(ContextLeg(index, leg) &&
              GetSpread(index).legs[static_cast<std::size_t>(leg)].stock &&
              !IsCoveredCallType(GetSpread(index).type));
}

void COcSpreadView::OnUpdateDeleteLeg(CCmdUI* cmd) {
  int index = -1;
  int leg = -1;
  cmd->Enable(ContextLeg(index, leg) && IsCustomSpreadType(GetSpread(index).type) &&
              GetSpread(index).legs.size() >= 2);
}

// --- Lists ---------------------------------------------------------------------------------------

CString COcSpreadView::SpreadListText() const {
  std::vector<SSpread> spreads;
  spreads.reserve(m_entries.size());
  for (const auto& entry : m_entries) spreads.push_back(entry->spread);
  return FormatSpreadListText(spreads, Delimiter());
}

void COcSpreadView::LoadSpreadListText(const CString& text) {
  SSpreadListRead read = ParseSpreadListText(text, Delimiter());
  TakeSpreads(read.spreads);
  if (read.cut)
    Warn(
        "Unable to load entire spread list.  Number of spreads in list exceeds maximum allowable.");
}

bool COcSpreadView::LoadSpreadList(const CString& path) {
  // Kept even when the read fails, so the next file dialog starts at the same place.
  m_listPath = path;
  SSpreadListRead read;
  CString error;
  // The file is read in full before anything is replaced; if it cannot be read, the present
  // spreads stay.
  if (!ReadSpreadListFile(path, Delimiter(), read, &error)) {
    return Warn(FormatResText(kTextNoRead, path.GetString()) + "\n" + error);
  }
  TakeSpreads(read.spreads);
  // All loaded spreads in view are selected, which makes those with complete quotes ready to send;
  // row 1 is the first spread, just below the heading.
  OnSelectAll();
  if (GetSpreadCount() > 0) m_grid->SetFocusCell(1, kColName);
  if (read.cut)
    Warn(
        "Unable to load entire spread list.  Number of spreads in list exceeds maximum allowable.");
  // Records the list could not hold are counted and reported, so the trader learns that the loaded
  // list is shorter than the file.
  if (read.skipped > 0) {
    CString count;
    count.Format("%d", read.skipped);
    Warn(FormatResText(kTextLinesSkipped, count.GetString()));
  }
  return true;
}

bool COcSpreadView::SaveSpreadList(const CString& path) {
  m_listPath = path;
  std::vector<SSpread> spreads;
  for (const auto& entry : m_entries) spreads.push_back(entry->spread);
  CString error;
  if (!WriteSpreadListFile(path, spreads, Delimiter(), &error)) {
    return Warn(FormatResText(kTextNoWrite, path.GetString()) + "\n" + error);
  }
  return true;
}

void COcSpreadView::OnLoad() {
  // OFN_NOCHANGEDIR puts the process's working directory back after the dialog, so relative paths
  // elsewhere keep their meaning.
  CFileDialog dialog(TRUE, LoadResText(kTextListExtension), m_listPath,
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextListFilter), this);
  if (dialog.DoModal() == IDOK) LoadSpreadList(dialog.GetPathName());
}

void COcSpreadView::OnSave() {
  CFileDialog dialog(FALSE, LoadResText(kTextListExtension), m_listPath,
                     OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextListFilter), this);
  if (dialog.DoModal() == IDOK) SaveSpreadList(dialog.GetPathName());
}

// Reads filter, column widths and, if `own` is set, the spreads. The filter comes first because
// loading the list rebuilds the grid, which already hides spreads by it.
void COcSpreadView::ReadSettings(const CSettingsSection& section, bool own) {
  m_filter = section.Switch("FilterBySym", false);
  int widths[kColumnCount];
  std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), widths);
  CString fallback;
  for (const int w : kDefaultWidths) fallback.AppendFormat("%d ", w);
  // The widths are taken only if all columns were read; a shorter list leaves the present ones, as
  // it could not be told which columns it meant.
  if (section.IntList("SpreadWidths", fallback, widths, kColumnCount) == kColumnCount) {
    for (int col = 0; col < kColumnCount; ++col) m_widths[col] = std::max(widths[col], 0);
  }
  if (CWnd* check = GetDlgItem(kFilterCheck)) check->SendMessage(BM_SETCHECK, m_filter ? 1 : 0, 0);
  // The whole value: a long list is never cut into a record that could be sent.
  if (own) {
    const CString list = section.Text("SpreadList");
    if (!list.IsEmpty()) LoadSpreadListText(list);
  }
}

void COcSpreadView::WriteSettings(const CSettingsSection& section, bool own) const {
  section.SetInt("FilterBySym", m_filter ? 1 : 0);
  int widths[kColumnCount];
  for (int col = 0; col < kColumnCount; ++col) {
    // The grid has the widths as the user dragged them; m_widths stands in when there is no grid
    // window or it has fewer columns.
    widths[col] = m_grid && m_grid->GetSafeHwnd() && col < m_grid->GetColumnCount()
                      ? m_grid->GetColumnWidth(col)
                      : m_widths[col];
  }
  section.SetIntList("SpreadWidths", widths, kColumnCount);
  if (own) section.SetText("SpreadList", SpreadListText());
}

// --- Sending -------------------------------------------------------------------------------------

bool COcSpreadView::BuildSpreadOrder(const SSpread& s, COrderMsg& order, CString& refusal) const {
  const SSpreadPrices prices = CalcSpreadPrices(s, Quotes());
  order.AddReason(MsgReasons::Create);
  order.OrderFlags2 |= COrderMsg::kFlag2ComplexOption;
  order.Source = StationCmdLine().StartedByManager ? 'M' : 'S';
  order.Instrument = 'O';
  // The order carries the spread's name as its symbol; the real symbols are in the legs.
  order.Sym = s.name;
  order.Underlying = s.underlying;
  order.Side = s.side;
  order.Acct = s.account;
  order.Dest = s.destination;
  order.Tif = TifStringToCode(s.tif);
  order.TifSeconds = TifCodeToSeconds(order.Tif);
  order.Qty = s.quantity;
  order.Display = s.quantity;
  order.SpreadId = BuildSpreadKey(s, Quotes());
  order.CoverUncover = StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
  const COcRow* underlying =
      m_frame && m_frame->GetView() ? &m_frame->GetView()->Chain().Underlying() : nullptr;
  order.Currency = StationDests().GetSymbolCurrency(
      s.destination, 'O', underlying ? underlying->quoteInfo.get() : nullptr);
  // The spread's own numbers: a credit shown in parentheses is still a credit.
  order.BidPrice = prices.bid;
  order.AskPrice = prices.ask;
  CString base;
  double offset = 0;
  // Splits a relative price into its word and offset. With the bid word, an offset of 0.05 and a
  // spread bid of 1.40 the price becomes 1.45; a price without either word is passed on as it was
  // typed.
  ParsePriceStr(s.price, base, offset);
  CString price = s.price;
  if (!base.IsEmpty() && base.Find(LoadResText(kTextBidPlus)) >= 0) {
    price = DoubleToString(offset + prices.bid, false);
  } else if (!base.IsEmpty() && base.Find(LoadResText(kTextAskPlus)) >= 0) {
    price = DoubleToString(offset + prices.ask, false);
  }
  StationOrderChecker().ApplyOrderTypeText(&order, price, s.orderType, OrvAtof(s.auxPrice.Str()),
                                           nullptr);
  const bool choose = AccountChoosesOpenClose(s.account);
  for (const SSpreadLeg& leg : s.legs) {
    // A locked stock leg is held already or handled elsewhere by the trader's choice, so it needs
    // no quote and makes no item.
    if (leg.locked) continue;
    const CQuoteInfo* q = FindLegQuote(leg);
    if (!q) {
      refusal = "No quote associated with leg.";
      return false;
    }
    if (leg.ratio < 1) {
      refusal = "Invalid ratio.";
      return false;
    }
    if (leg.side == 0) {
      refusal = "Invalid side.";
      return false;
    }
    if (leg.stock) order.ListingExch = q->QuoteKind;
    auto item = std::make_unique<COrderLegItem>();
    item->LegInstrument = leg.stock ? 'E' : 'O';
    item->LegSym = q->Sym;
    item->LegMaturity = q->ExpirationDate.GetString();
    item->LegStrikePrice = q->StrikePrice();
    item->LegPutCall = q->PutCall;
    item->LastPrice = q->LastPrice;
    item->BidPrice = q->BidPrice;
    item->AskPrice = q->AskPrice;
    item->LegRatioQty = leg.ratio;
    item->LegSide = leg.side;
    // The leg's own effect counts only if the account lets the trader choose and one is set;
    // otherwise the position decides. The order needs one of the two codes, so whatever is not a
    // close goes out as an open.
    const char effect = choose && leg.openClose ? leg.openClose : PositionEffect(s, leg);
    item->LegOpenClose = effect == 'C' ? 'C' : 'O';
    order.Legs.push_back(std::move(item));
  }
  return true;
}

// Removes the pending orders that the leg checks filed. Legs without a temporary id were never
// filed and are skipped, so it can be called after any number of legs has passed.
void COcSpreadView::DropPendingLegs(const COrderMsg& order) const {
  for (const auto& leg : order.Legs) {
    if (leg->LegTempId.IsEmpty()) continue;
    COrderMsg pending;
    pending.Instrument = leg->LegInstrument;
    pending.TempId = leg->LegTempId;
    StationCache().RemovePendingOrder(&pending);
  }
}

// Takes one spread through all checks to the order: type, account, destination, time in force,
// rights, then each leg, the confirmation, the price warning and the connection. Checks before the
// leg loop can simply return; from the loop on, a refusal must also drop the pending orders of the
// legs.
void COcSpreadView::SendSpreadOrder(int index) {
  if (index < 0 || index >= GetSpreadCount() || !HasGlobal() || !m_frame) return;
  SSpread& s = m_entries[static_cast<std::size_t>(index)]->spread;
  const CString caption = LoadResText(kTextChainTitle);
  if (!LegsMatchType(s, Quotes())) {
    const int answer = XMessageBox(GetSafeHwnd(),
                                   "The legs do not match the spread type selected.\n\nWould you "
                                   "like to change the spread type to CUSTOM and continue order?",
                                   caption, MB_YESNO | MB_ICONWARNING, nullptr);
    if (answer != IDYES) return;
    // With consent the spread itself becomes a custom one, in the grid too, and its name is
    // replaced by the type's name.
    s.type = CustomSpreadType(s.side == 'B');
    s.name = SpreadTypeName(s.type);
    FormatSpreadRow(index);
    m_grid->RedrawRow(SpreadRowOf(index));
  }
  if (s.legs.empty()) return;
  auto& accounts = StationCache().GetAccounts();
  if (s.account.IsEmpty()) return static_cast<void>(Warn(LoadResText(kTextNoAccountEx)));
  if (accounts.find(s.account) == accounts.end())
    return static_cast<void>(Warn(LoadResText(kTextUnknownAccount)));
  if (s.destination.IsEmpty()) return static_cast<void>(Warn(LoadResText(kTextNoDest)));
  if (s.tif.IsEmpty()) return static_cast<void>(Warn(LoadResText(kTextChooseTif)));
  if (s.name.IsEmpty()) return static_cast<void>(Warn("Spread order is missing name."));
  const std::uint32_t rights = StationConfig().Features3;
  // Checked after a possible change to CUSTOM, so it judges the type that will really be sent. The
  // right for covered calls only lets nothing but those types through.
  if ((rights & kComplexOptions) == 0 &&
      !((rights & kCoveredCallsOnly) != 0 && IsCoveredCallType(s.type))) {
    Warn((rights & kCoveredCallsOnly) != 0 ? "Trader entitled for Covered Calls only."
                                           : "Trader not entitled for complex options.");
    return;
  }
  COrderMsg order;
  CString refusal;
  if (!BuildSpreadOrder(s, order, refusal)) return static_cast<void>(Warn(refusal));
  // Each leg passes the firm's checks as an order of its own, filed but not sent; the options
  // the spread sells are covered by those it buys.
  CWndGuard guard(this);
  double amount = 0;
  {
    // Tells the checker, for the length of this block only, that the orders belong to one spread.
    // It ends before the spread itself is sent further down.
    COrderChecker::CSpreadLegsScope spreadLegs(StationOrderChecker(), order);
    for (const auto& leg : order.Legs) {
      COrderMsg legOrder;
      CMsgConversions::LegToOrderMsg(&legOrder, leg.get(), &order);
      const CString tempId = StationHub().SendOrder(&legOrder, m_frame, nullptr, false);
      if (!guard.IsAlive()) return;
      // No id means the leg was refused. The legs before it are filed already and are removed;
      // this one has no id and is skipped.
      if (tempId.IsEmpty()) {
        DropPendingLegs(order);
        return;
      }
      leg->LegTempId = tempId;
      // The sum of the legs' amounts is what the confirmation shows for the spread as a whole.
      amount += legOrder.ApproxPrice;
    }
  }
  const MiscKeys& misc = StationSettings().Misc;
  if (misc.OrderConfirm) {
    order.ApproxPrice = amount;
    if (!COrderConfirmDlg::ConfirmIfAsked(&order, m_frame)) {
      if (guard.IsAlive()) DropPendingLegs(order);
      return;
    }
    if (!guard.IsAlive()) return;
  }
  if ((order.PriceType == 5 || order.PriceType == 6) && misc.PriceWarnConfirmOpt &&
      misc.PriceWarnSpread) {
    // With an ask of 1.70 and a tolerance of 0.10 as an amount, the bound is 1.80, and a limit of
    // 1.90 brings up the warning with that bound. The unit settings say whether a tolerance is an
    // amount or a percentage.
    const SPriceLimitCheck check =
        CheckSpreadPriceLimits(order.LmtPrice, order.BidPrice, order.AskPrice, misc.AboveAskOpt,
                               misc.AskUnitOpt == 1, misc.BelowBidOpt, misc.BidUnitOpt == 1);
    if (check.result != SPriceLimitCheck::kInside) {
      const UINT text = check.result == SPriceLimitCheck::kAboveAsk ? kTextAboveAsk : kTextBelowBid;
      const int answer = XMessageBox(
          m_frame->GetSafeHwnd(),
          FormatResText(text, StationFormatting().FormatNumber(check.bound, 4).GetString()),
          LoadResText(kTextWarnCaption), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, nullptr);
      if (!guard.IsAlive()) return;
      if (answer != IDYES) {
        DropPendingLegs(order);
        return;
      }
    }
  }
  // Asked only now, because the connection may have been lost while the questions above were open.
  if (!StationSession().HasMainConnection()) {
    DropPendingLegs(order);
    Warn(LoadResText(kTextNotConnected));
    return;
  }
  // The spread goes out through the order checker, as every order a window sends; what it
  // refuses takes its legs' pending orders with it.
  StationHub().SendOrder(&order, m_frame, nullptr, true);
  if (guard.IsAlive() && !StationOrderChecker().LastPassSent()) DropPendingLegs(order);
}

// The picked spreads are gathered once before the first is sent. A refused spread does not stop
// the ones after it; only the loss of the window does.
void COcSpreadView::OnSend() {
  const std::vector<int> chosen = SelectedSpreads();
  if (chosen.empty()) {
    Warn("Please select one or more valid spreads.");
    return;
  }
  CWndGuard guard(this);
  for (const int index : chosen) {
    SendSpreadOrder(index);
    if (!guard.IsAlive()) return;
  }
}

// --- The spread's name ---------------------------------------------------------------------------

COcCustomSpreadDlg::COcCustomSpreadDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// Moves leg count, stock choice and name between controls and members. The length limit on the
// name is checked on the way back, so OnOK sees no longer one.
void COcCustomSpreadDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kLegCount, legCount);
  DDX_Check(dx, kStockCheck, stock);
  DDX_Text(dx, kNameEdit, name);
  DDV_MaxChars(dx, name, kMaxName);
}

// The caller sets type, name, leg count and stock before the dialog opens. For template types the
// legs are fixed, so the count and the stock box are shown but cannot be changed.
BOOL COcCustomSpreadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(name + " SPREAD");
  if (!IsCustomSpreadType(type)) {
    if (CWnd* count = GetDlgItem(kLegCount)) count->EnableWindow(FALSE);
    if (CWnd* check = GetDlgItem(kStockCheck)) check->EnableWindow(FALSE);
  }
  if (CWnd* edit = GetDlgItem(kNameEdit)) {
    edit->SetFocus();
    // Selects the suggested name, so that typing replaces it.
    edit->SendMessage(EM_SETSEL, 0, -1);
  }
  // FALSE tells the dialog manager that the focus has been set here; with TRUE it would move it to
  // the first control.
  return FALSE;
}

// Closes the dialog only when all entries hold. Each refusal shows its message, puts the focus on
// the field concerned and leaves the dialog open.
void COcCustomSpreadDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const auto refuse = [this](const char* text, int control) {
    XMessageBox(GetSafeHwnd(), text, AppTitle(), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* field = GetDlgItem(control)) field->SetFocus();
  };
  // Trimmed before the test, so a name of blanks counts as empty and the stored name has none at
  // its ends.
  name.Trim();
  if (name.IsEmpty()) return refuse("Please enter spread name.", kNameEdit);
  // The list records have no escaping, so a name with the delimiter or "~" in it could not be read
  // back; it is stopped here, before the spread exists.
  if (!SpreadTextFits(name, delimiter)) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextTextRefused, CString(delimiter).GetString()),
                AppTitle(), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* field = GetDlgItem(kNameEdit)) field->SetFocus();
    return;
  }
  // Also applies to template types, whose field is disabled, so the caller must set a count from 1
  // to 12 for them as well.
  if (legCount < 1 || legCount > kMaxSpreadOptionLegs) {
    return refuse("Options legs must be between 1 and 12.", kLegCount);
  }
  EndDialog(IDOK);
}

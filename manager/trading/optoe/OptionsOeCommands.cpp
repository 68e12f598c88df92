// The view's own commands (specific exchanges, headings, scroll bar, tips, fitting the columns,
// keeping the window as the defaults), the right button (a drag moves the window, a click opens
// its menu) and the controls' tips.

#include <algorithm>
#include <cstdio>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/quotes/SwPages.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/optoe/OoeGreekBarDlg.h"
#include "manager/trading/optoe/OoeSettingsPages.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"

namespace {

constexpr UINT kTextOoeSavedAsDefaults = 9509;
constexpr UINT kTextOoeUnderlyingTip = 3830;
// Most bytes of a tip copied into the tooltip's own buffer. OnNotify takes the smaller of this and
// the buffer's size, so a long account or destination text is cut and still ends in its zero.
constexpr std::size_t kOoeTipRoom = 80;

constexpr SClickMenuItem kOoeClickItems[] = {
    {COptionsOeView::kCmdAddSpecEcn, 3540},
    {COptionsOeView::kCmdRemoveSpecEcn, 3541},
    {COptionsOeView::kCmdFitColumns, 7},
};
constexpr SClickMenuPopup kOoeClickPopups[] = {{0, 2613}, {1, 2614}};

// The controls' tips by control id; the account, destination and symbol boxes say more.
struct SOoeTip {
  UINT control;
  UINT text;
};
// ToolTipText searches this table from the top and takes the first row whose control matches, so a
// second row for the same control would never be reached. The controls its switch answers for
// itself need no row, and a control without one gets an empty tip.
constexpr SOoeTip kOoeTips[] = {
    // The quote panels: a field of the underlying's shares its tip with the option's.
    {1024, 3481},
    {1037, 3481},
    {1025, 3483},
    {1041, 3483},
    {1028, 3525},
    {1124, 3525},
    {1031, 3526},
    {1123, 3526},
    {1035, 3477},
    {1737, 3477},
    {1039, 3482},
    {1499, 3482},
    {1042, 3484},
    {1738, 3484},
    {1022, 3524},
    {1656, 3524},
    {1704, 3524},
    {1032, 3527},
    {1686, 3527},
    // The ticket and the series.
    {1139, 2782},
    {1002, 6307},
    {1206, 3553},
    {1013, 6308},
    {1161, 3563},
    {1256, 6303},
    {1259, 2781},
    {1317, 3554},
    {1716, 6302},
    {1787, 3832},
    {1719, 6306},
    {1607, 3557},
    {1682, 2783},
    {1723, 6309},
    {1683, 2913},
    {1880, 3561},
    {1881, 3833},
    {2179, 4604},
    // The greek bar.
    {1699, 2796},
    {1700, 6270},
    {1652, 6271},
    {1703, 6272},
    {1694, 6273},
    {1697, 6290},
    {1651, 6291},
    {1696, 6305},
};

}  // namespace

// An empty name is never a member, whatever the list holds, so a row without an exchange name
// cannot be highlighted or removed. The comparison is exact, case included.
bool COptionsOeView::IsSpecEcn(const CString& name) const {
  return !name.IsEmpty() && std::find(m_settings.specEcns.begin(), m_settings.specEcns.end(),
                                      name) != m_settings.specEcns.end();
}

// The menu's greying (OnUpdateViewCommand) and the execution (RunViewCommand) both ask here, so a
// greyed command cannot run. With highlighting on and a named row clicked, exactly one of add and
// remove is enabled; with no row under the last right press, neither is.
bool COptionsOeView::IsViewCommandEnabled(UINT id) const {
  switch (id) {
    case kCmdAddSpecEcn:
      return m_settings.hiliteSpecEcn && m_clickedRow && !m_clickedRow->name.IsEmpty() &&
             !IsSpecEcn(m_clickedRow->name);
    case kCmdRemoveSpecEcn:
      return m_settings.hiliteSpecEcn && m_clickedRow && IsSpecEcn(m_clickedRow->name);
    // The exchange view has no ladder columns to fit. Without a frame the view counts as showing
    // the ladders.
    case kCmdFitColumns:
      return !m_frame || !m_frame->IsExchView();
    // EditHkButtons uses the station's windows without testing for a station, so this test has to
    // come first.
    case kCmdHkButtonEditor:
      return HasGlobal();
    default:
      return true;
  }
}

// Asks for permission again because a command can arrive without its menu having been updated. The
// cases below rely on it: m_clickedRow is dereferenced without a null test, and the erase assumes
// that find hits an entry.
void COptionsOeView::RunViewCommand(UINT id) {
  if (!IsViewCommandEnabled(id)) return;
  switch (id) {
    case kCmdAddSpecEcn:
    case kCmdRemoveSpecEcn: {
      const CString name = m_clickedRow->name;
      if (id == kCmdAddSpecEcn) {
        m_settings.specEcns.push_back(name);
      } else {
        m_settings.specEcns.erase(
            std::find(m_settings.specEcns.begin(), m_settings.specEcns.end(), name));
      }
      // Both displays are rebuilt, since the highlight list is shared by the ladders and the
      // exchange grid. The focus then goes to the price box, so that typing continues in the
      // ticket.
      RefreshLadders();
      RefreshExchGrid();
      if (CWnd* price = GetDlgItem(kPriceId)) price->SetFocus();
      break;
    }
    case kCmdFitColumns:
      AutoSizeColumns(true);
      break;
    case kCmdHeaders:
      m_settings.showHeader = !m_settings.showHeader;
      ApplyHeaderRowHeight();
      break;
    case kCmdScrollBar:
      m_settings.showScroll = !m_settings.showScroll;
      ApplyScrollBars();
      // The grids are placed after the bars have been switched, so that the placing works with the
      // bars' new state.
      PlaceGrids();
      break;
    case kCmdToolTips:
      m_settings.toolTips = !m_settings.toolTips;
      EnableToolTips(m_settings.toolTips ? TRUE : FALSE);
      break;
    case kCmdSaveDefaults:
      SaveAsDefaults();
      break;
    case kCmdSettings:
      EditSettings();
      break;
    case kCmdGreekBar:
      EditGreekBar();
      break;
    case kCmdHkButtonEditor:
      EditHkButtons();
      break;
    default:
      break;
  }
}

void COptionsOeView::OnViewCommand(UINT id) { RunViewCommand(id); }

// The three on/off commands point at the setting they flip, and that becomes the check mark. For
// other commands the pointer stays null and their check state is not touched.
void COptionsOeView::OnUpdateViewCommand(CCmdUI* cmd) {
  cmd->Enable(IsViewCommandEnabled(cmd->m_nID) ? TRUE : FALSE);
  const bool* checked = cmd->m_nID == kCmdHeaders     ? &m_settings.showHeader
                        : cmd->m_nID == kCmdScrollBar ? &m_settings.showScroll
                        : cmd->m_nID == kCmdToolTips  ? &m_settings.toolTips
                                                      : nullptr;
  if (checked) cmd->SetCheck(*checked ? 1 : 0);
}

// Borrows the frame's section name for one save: while the section reads "OptionsOe-0",
// SaveSettings writes there instead of to the window's own section. The own name is put back
// before the message box, because the box runs a message loop and a save made during it must go to
// the window's section again.
void COptionsOeView::SaveAsDefaults() {
  if (!m_frame) return;
  const CString own = m_frame->GetSection();
  m_frame->SetSection("OptionsOe-0");
  SaveSettings();
  m_frame->SetSection(own);
  XMessageBox(m_frame->GetSafeHwnd(), LoadResText(kTextOoeSavedAsDefaults),
              LoadResText(kTextOoeKeysCaption), MB_OK | MB_ICONINFORMATION, nullptr);
}

void COptionsOeView::ApplyScrollBars() {
  // The ask ladder's bar scrolls the bids too (OnGridScroll); the exchange grid has its own.
  for (CGridCtrl* grid : {m_askGrid.get(), m_exchGrid.get()}) {
    if (grid) grid->SetShowScrollBars(m_settings.showScroll ? TRUE : FALSE);
  }
}

// Only the ask ladder's scrolling is passed on, and only when there is a bid ladder to follow it.
// Scrolling in the exchange grid leaves the bids where they are.
LRESULT COptionsOeView::OnGridScroll(WPARAM id, LPARAM codeAndPlace) {
  if (id != kAskGridId || !m_bidGrid) return 0;
  m_bidGrid->FollowVertScroll(codeAndPlace);
  return 0;
}

// The dialog works on a local list, so Cancel leaves both the live slots and the settings as they
// were. On OK both take the list, then the bar is laid out for the new slots before its values are
// filled in.
void COptionsOeView::EditGreekBar() {
  std::vector<int> greeks = m_greekSlots;
  COoeGreekBarDlg dialog(greeks, this);
  const auto result = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result != IDOK) return;
  SetGreekSlots(greeks);
  m_settings.greeks = greeks;
  LayoutGreekBar();
  UpdateGreekBar(false);
}

void COptionsOeView::EditHkButtons() {
  CHkButtonBar slots = m_settings.hkButtons;
  CHkButtonBarDlg dialog(slots, m_settings.hkButtonRows, false, this);
  // The window can be closed while the dialog's message loop runs. The guard tells so afterwards,
  // and no member may be touched before it has been asked.
  CWndGuard guard(this);
  const auto result = StationWindows().DoModal(&dialog, false);
  if (result != IDOK || !guard.IsAlive()) return;
  m_settings.hkButtons = slots;
  // At least one row is kept: a dialog answer of 0 is stored as 1.
  m_settings.hkButtonRows = std::max(1, dialog.GetRows());
  // The trader chose buttons to use them: the bar shows.
  m_settings.bars[optoe::kHkButtonBar] = true;
  LayoutPanes();
}

// Describes a grid's present columns, in grid order, for the settings page. A grid that does not
// exist gives an empty list.
std::vector<COrvColumn> COptionsOeView::GridColumns(int which) const {
  const CGridCtrl* grid = GridOf(which);
  const auto& stored = m_colStored[static_cast<std::size_t>(which)];
  std::vector<COrvColumn> columns;
  for (int c = 0; grid && c < grid->GetColumnCount(); ++c) {
    int width = grid->GetColumnWidth(c);
    const auto at = static_cast<std::size_t>(c);
    // A hidden column has width 0 in the grid, so its remembered width is reported instead. With a
    // stored width of 60 the page gets 60; with nothing stored it gets 0.
    if (width == 0 && at < stored.size() && stored[at] > 0) width = stored[at];
    COrvColumn column;
    column.Set(ColumnKind(which, c), width);
    columns.push_back(column);
  }
  return columns;
}

// Runs the settings sheet on a copy and applies the result in a fixed order: the subscriptions are
// dropped, the book is emptied, the settings and columns are taken over, everything is redrawn,
// and the option is subscribed again. Cancel leaves the window and its subscriptions as they were.
void COptionsOeView::EditSettings() {
  if (!m_frame) return;
  CWndGuard guard(this);
  optoe::SOoeSettings edited = m_settings;
  // The decimals and the seconds live in members of their own, so the copy takes their current
  // values before the pages read it. They are written back to those members after OK.
  edited.decimalText = m_decimalText;
  edited.showSeconds = m_showSeconds;
  const std::array<std::vector<COrvColumn>, 3> grids = {
      GridColumns(kBidRows), GridColumns(kAskRows), GridColumns(kExchRows)};
  COoeGeneralPg look(edited, grids, m_frame->IsExchView());
  CSwGeneralPg::StartPageFont(look, m_hasFont, m_gridLogFont, m_bidGrid.get());
  COoeBookPg book(edited);
  CSwSettingsSheet sheet(kTextOoeKeysCaption, m_frame);
  sheet.AddPage(&look);
  sheet.AddPage(&book);
  const bool ok = (HasGlobal() ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal()) == IDOK;
  if (!guard.IsAlive() || !ok) return;
  // The shown option is asked for again once the window shows what was chosen.
  const CString contract = m_frame->GetContract();
  // The local copy of the contract is needed: dropping the book makes the frame forget its
  // contract, and the subscriptions at the end would have no symbol to ask for.
  if (!contract.IsEmpty()) {
    m_frame->SubscribeContract(contract, false);
    m_frame->SubscribeOptionBook(contract, false);
  }
  ClearBook();
  const std::array<std::vector<COrvColumn>*, 3> chosen = {&look.columns[0], &look.columns[1],
                                                          &look.columns[2]};
  m_settings = edited;
  // Fills a fixed number of column slots from a list of any length. With 12 slots and 9 columns,
  // slots 0 to 8 are copied and 9 to 11 reset, so no old column survives; columns beyond the slots
  // are dropped. It must run after the whole settings copy, which would otherwise overwrite its
  // work.
  auto take = [](const std::vector<COrvColumn>& from, auto& to) {
    for (std::size_t i = 0; i < to.size(); ++i) {
      if (i < from.size()) {
        to[i] = from[i];
      } else {
        to[i].Reset();
      }
    }
  };
  // A page never shown leaves its grids as they were.
  if (!chosen[0]->empty()) take(*chosen[0], m_settings.bidCols);
  if (!chosen[1]->empty()) take(*chosen[1], m_settings.askCols);
  if (!chosen[2]->empty()) take(*chosen[2], m_settings.exchCols);
  SetDecimalText(m_settings.decimalText);
  m_showSeconds = m_settings.showSeconds;
  if (look.hasFont) SetGridFont(look.font);
  for (const int which : {kBidRows, kAskRows, kExchRows}) SetupColumns(which);
  ReadAllColumns();
  ApplyTheme();
  ApplyHeaderRowHeight();
  LayoutPanes();
  ClearPanelTexts();
  RefreshLadders();
  RefreshExchGrid();
  // Last on purpose: the answers then arrive in a window that already has its new columns, font
  // and layout.
  if (!contract.IsEmpty()) {
    m_frame->SubscribeContract(contract, true);
    m_frame->SubscribeOptionBook(contract, true);
  }
}

// --- The right button ----------------------------------------------------------------------------

bool COptionsOeView::PressRightInGrid(const MSG& msg) {
  // Finds the grid by the message's window handle. The result is true even when there is no frame
  // to drag, as the press did belong to a grid; it is false when the press was elsewhere.
  for (const int which : {kBidRows, kAskRows, kExchRows}) {
    CGridCtrl* grid = GridOf(which);
    if (!grid || msg.hwnd != grid->GetSafeHwnd()) continue;
    // The coordinates are signed 16-bit values, negative to the left of or above the grid. Without
    // the casts a low word of 0xFFFB would read as 65531 instead of -5.
    CPoint point(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
    // The cell is looked up while the point is still in the grid's coordinates; the next line
    // turns it into screen coordinates for the drag. The row stays remembered for the menu
    // commands.
    m_clickedRow = BoundRow(which, grid->GetCellFromPt(point).row);
    grid->ClientToScreen(&point);
    if (m_frame) m_rightDrag.Press(*this, *m_frame, point);
    return true;
  }
  return false;
}

// A press outside the grids forgets the row clicked before, which disables the specific exchange
// commands in the menu that may follow.
void COptionsOeView::OnRButtonDown(UINT, CPoint point) {
  m_clickedRow = nullptr;
  ClientToScreen(&point);
  if (m_frame) m_rightDrag.Press(*this, *m_frame, point);
}

// The drag is given screen coordinates, since the view's own origin moves along with the window
// being dragged.
void COptionsOeView::OnMouseMove(UINT, CPoint point) {
  ClientToScreen(&point);
  m_rightDrag.Move(point);
}

void COptionsOeView::OnRButtonUp(UINT, CPoint point) {
  ClientToScreen(&point);
  if (m_rightDrag.Release(point)) ShowClickMenu(point);
}

void COptionsOeView::ShowClickMenu(CPoint screen) {
  if (m_frame) {
    ShowWindowClickMenu(*m_frame, COptionsOeFrame::kTemplate, kOoeClickPopups, screen,
                        kOoeClickItems);
  }
}

// --- The option dragged out, the side buttons ---------------------------------------------------

CString COptionsOeView::OptionDragText() const {
  CString option = GetControlText(kOptionSymbolId).Trim();
  const CString underlying = GetControlText(kSymbolId).Trim();
  // Both boxes must be filled. An empty result tells OnLButtonDown to treat the press as an
  // ordinary one.
  if (option.IsEmpty() || underlying.IsEmpty()) return {};
  // Other windows know an option by its option key.
  if (option.Find(".O") < 0 && HasGlobal()) option = StationSymbols().JoinShareClass(option, 'O');
  CDragAndDropInfo info;
  // The option goes in the first list and the underlying in the second. OnDrop reads them in that
  // order and turns to the second only when the first gives no symbol.
  info.Symbols.AddTail(option);
  info.SecondTexts.AddTail(underlying);
  return info.IncodeFixString();
}

void COptionsOeView::OnLButtonDown(UINT flags, CPoint point) {
  // The symbol box takes its own presses while it is enabled; disabled, a press on it takes
  // the option along.
  CWnd* edit = m_symbolCombo.GetWindow(GW_CHILD);
  CRect box;
  if (edit) {
    edit->GetWindowRect(&box);
    ScreenToClient(&box);
  }
  const CString text = edit && box.PtInRect(point) ? OptionDragText() : CString();
  if (text.IsEmpty()) {
    CFormView::OnLButtonDown(flags, point);
    return;
  }
  COleDataSource source;
  // The drag starts only if the source took the text. It offers a copy, so nothing in this window
  // changes when it is dropped.
  if (source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(text))) {
    source.DoDragDrop(DROPEFFECT_COPY);
  }
}

// Buy and sell trade rectangles when the station puts sell on the left. If the buy place starts at
// 10 and the sell place at 90, buy moves to 90 and sell to 10.
void COptionsOeView::PlaceSideButtons() {
  const bool sellOnLeft = HasGlobal() && StationSettings().Ooe.SellOnLeft;
  const std::pair<COrvButton*, const CRect*> places[] = {
      {&m_buyButton, sellOnLeft ? &m_sellButtonRect : &m_buyButtonRect},
      {&m_sellButton, sellOnLeft ? &m_buyButtonRect : &m_sellButtonRect}};
  for (const auto& [button, place] : places) {
    // A button without a window, or a place not yet recorded, is passed over.
    if (!button->GetSafeHwnd() || place->IsRectEmpty()) continue;
    // The bars may have moved the order bar: only the sides change places.
    CRect now;
    button->GetWindowRect(&now);
    ScreenToClient(&now);
    button->MoveWindow(place->left, now.top, place->Width(), now.Height());
  }
}

// --- Tips ----------------------------------------------------------------------------------------

CString COptionsOeView::ToolTipText(UINT id) const {
  switch (id) {
    case kAccountId:
    case kDestId: {
      const CString text = GetTicketText(id);
      return text.IsEmpty()
                 ? LoadResText(id == kAccountId ? kTextNoAccountTip : kTextNoDestinationTip)
                 : text;
    }
    case kSwipeListId:
      return "SWIPE_LIST";
    case kDeskOrdersId:
      return "Desk Orders";
    case kSymbolId: {
      const auto* underlying = static_cast<const CButton*>(GetDlgItem(1060));
      // Without the symbol-kind buttons the box takes underlyings only.
      const bool typedUnderlying = !underlying || underlying->GetCheck() == BST_CHECKED;
      return LoadResText(typedUnderlying ? kTextOoeUnderlyingTip : kTextSymbol);
    }
    default:
      break;
  }
  for (const SOoeTip& tip : kOoeTips) {
    if (tip.control == id) return LoadResText(tip.text);
  }
  return "";
}

BOOL COptionsOeView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
  // Only a tip asked for a control by its window.
  if (!header || header->code != TTN_NEEDTEXT || (tip->uFlags & TTF_IDISHWND) == 0) {
    return CFormView::OnNotify(wParam, lParam, result);
  }
  const auto id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
  // The text is copied into the tooltip's own structure because ToolTipText returns a temporary
  // string, whose characters are gone once this statement ends.
  std::snprintf(tip->szText, std::min(sizeof tip->szText, kOoeTipRoom), "%s",
                ToolTipText(id).GetString());
  tip->lpszText = tip->szText;
  if (result) *result = 0;
  return TRUE;
}

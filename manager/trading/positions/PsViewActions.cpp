// What the trader does in the position summary besides ordering: the settings sheet, the
// header's right-button menu and window drag, double clicks and keys, the row menu, separator and
// hidden rows, moving rows, a filter condition from a cell, and linking a row's symbol.

#include <algorithm>
#include <cstring>
#include <optional>

#include "guilib/DragAndDropInfo.h"
#include "guilib/GuiHelpers.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "manager/trading/monitor/TmFilter.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsPages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

// Turns the trader's clicks, keys, menu choices and drags in the position summary into changes of
// the list, the settings or the filter, or into calls on the station's windows and hub. Most row
// commands start from GetSingleSelectedRow, while the filter command uses the cell remembered by
// SetRightClick. List positions are one higher than column ids, since position 0 holds no data
// column. Row order lives twice, in m_items and in the list control's item data, so code that
// inserts or moves rows changes both, then calls ReindexRows before repainting. Hot keys enter
// through OnCommand, which either runs a window action or sends orders.
constexpr UINT kTextSheetCaption = 6464;
// The station's right to exercise options (its second feature word).
constexpr int kExerciseRight = 0x10;
// The caption of a refused hot-key order's warning: the window's name.
constexpr char kMonitorTemplate[] = "SingleMonitor-0";
// A shown column that was hidden comes back this wide.
constexpr int kShownWidth = 70;
// Added by FitColumn to the widest text, so a column whose widest cell measures 58 becomes 70
// wide.
constexpr int kFitMargin = 12;
// The header menu: the window menu's first four popups, the window commands, closing, exit.
constexpr SHeaderMenuEntry kPsHeaderMenu[] = {
    HeaderPopup(0, 2613), HeaderPopup(1, 3804, true), HeaderPopup(2, 3734),
    HeaderSeparator(),    HeaderPopup(3, 2614),       HeaderWindowCommands(2615),
    HeaderSeparator(),    HeaderCommand(32905, 2616), HeaderCommand(ID_APP_EXIT, 2617)};

// Passes through the four instrument letters that OnOpenMonitor can open a monitor for; 0 for any
// other letter tells it to open nothing.
char MonitorInstrument(char instrument) {
  return instrument == 'E' || instrument == 'F' || instrument == 'O' || instrument == 'X'
             ? instrument
             : 0;
}

}  // namespace

// --- Settings sheet ------------------------------------------------------------------------------

void CPositionSummaryView::OnSettings() {
  // The current settings are copied into two page objects, the sheet runs modally, and the values
  // are copied back only on IDOK. Any other result returns before a member is touched, so a
  // setting added here needs a line in both halves.
  CListCtrl& list = GetListCtrl();
  CPsGeneralPg general;
  general.theme = m_settings.theme;
  general.colors = {
      m_settings.colors.first,     m_settings.colors.second,     m_settings.colors.grid,
      m_settings.colors.text,      m_settings.colors.pos,        m_settings.colors.neg,
      m_settings.colors.longColor, m_settings.colors.shortColor, m_settings.colors.total};
  general.gridLines = m_settings.gridLines ? 1 : 0;
  general.hasDefaultFont = m_hasDefaultFont;
  general.defaultFont = m_defaultFont;
  // The list's chosen font is offered first, then the default one. With neither, this code sets no
  // font on the page, and the font step after OK is skipped unless the page itself has set
  // hasFont.
  if (CFont* font = GetChosenFont()) {
    general.hasFont = font->GetLogFont(&general.listFont) != 0;
  } else if (m_hasDefaultFont) {
    general.hasFont = true;
    general.listFont = m_defaultFont;
  }
  // Capped at kPositions so that the page's arrays are not overrun if the list has more headings.
  // Position 0 is left out, here and in the loop after OK, which uses the same limit.
  const int headings = std::min(GetHeadingCount(), CPsGeneralPg::kPositions);
  for (int position = 1; position < headings; ++position) {
    const auto at = static_cast<std::size_t>(position);
    general.headings[at] = GetHeadingText(position);
    // A hidden column is one of width 0; no separate flag is read.
    general.columnShown[at] = list.GetColumnWidth(position) > 0 ? 1 : 0;
  }

  CPsMiscPg misc;
  misc.colorRow = m_settings.colorRow;
  misc.colorRowBy = m_settings.colorRowBy;
  misc.posOnly = m_settings.posOnly;
  misc.incHidden = m_settings.incHidden;
  misc.doubleClkAct = m_settings.doubleClkAct;
  misc.restoreFilter = m_settings.restoreFilter;
  misc.totalStatus = m_settings.totalStatus;
  misc.orderConfirm = m_settings.orderConfirm;
  misc.colDblClk = m_settings.colDblClk;
  misc.expAbs = m_settings.expAbs;
  misc.sortInterval = m_settings.sortInterval;
  // A negative interval stands for no automatic sorting. The page shows that as a switch of its
  // own, and OK folds the two back into one number.
  misc.autoSort = m_settings.sortInterval >= 0;
  misc.totalRowPos = m_settings.totalRowPos;
  // Coded like the sort interval: a negative position means no totals row, and 0 or more is a real
  // position.
  misc.totalsShown = m_settings.totalRowPos >= 0;
  misc.totalCols = m_totalCols;
  misc.listOrderEntry = m_station && StationCmdLine().ListOE;

  CSwSettingsSheet sheet(LoadResText(kTextSheetCaption));
  sheet.AddPage(&general);
  sheet.AddPage(&misc);
  // With a station the sheet is run through its window manager; without one it runs itself, so the
  // settings can still be edited.
  const std::intptr_t result = m_station ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  if (result != IDOK) return;

  m_settings.theme = general.theme;
  // The order must match the list that filled general.colors above: index 0 is first, 3 is text, 8
  // is total. Swapping two entries in one place alone would exchange those colours on each OK.
  m_settings.colors = {general.colors[0], general.colors[1], general.colors[2],
                       general.colors[3], general.colors[4], general.colors[5],
                       general.colors[6], general.colors[7], general.colors[8]};
  m_settings.gridLines = general.gridLines != 0;
  if (general.hasFont) {
    // The font is rebuilt only if it differs from the one now in use, compared over the whole
    // LOGFONT. The structure is zeroed first, and a failed GetLogFont counts as different.
    LOGFONT current{};
    CFont* shown = GetChosenFont() ? GetChosenFont() : list.GetFont();
    const bool same = shown && shown->GetLogFont(&current) &&
                      std::memcmp(&current, &general.listFont, sizeof current) == 0;
    if (!same) {
      CFont* font = UseListFont(general.listFont);
      // The totals list is given the same font object as the rows, so both lists draw their text
      // alike.
      if (font && m_frame && m_frame->GetTotalsList()) m_frame->GetTotalsList()->SetFont(font);
    }
  }
  m_settings.colorRow = misc.colorRow != 0;
  m_settings.colorRowBy = misc.colorRowBy;
  m_settings.posOnly = misc.posOnly != 0;
  m_settings.incHidden = misc.incHidden != 0;
  m_settings.doubleClkAct = misc.doubleClkAct;
  // With the switch off, -1 is stored whatever interval the page still holds, so the next opening
  // of the sheet shows automatic sorting off.
  m_settings.sortInterval = misc.autoSort ? misc.sortInterval : -1;
  m_settings.restoreFilter = misc.restoreFilter != 0;
  m_settings.totalStatus = misc.totalStatus != 0;
  m_settings.orderConfirm = misc.orderConfirm != 0;
  m_settings.colDblClk = misc.colDblClk != 0;
  m_settings.expAbs = misc.expAbs != 0;
  m_settings.totalRowPos = misc.totalsShown ? misc.totalRowPos : -1;
  m_totalCols = misc.totalCols;
  RefreshContext();

  // A column turned on that was hidden comes back at a standard width; a shown one keeps its.
  CListCtrl* totals = m_frame ? m_frame->GetTotalsList() : nullptr;
  // A ticked column at 120 wants 120 and is skipped; a ticked one at 0 becomes 70; an unticked one
  // at 120 becomes 0. The totals list gets each change too, so its columns stay under those of the
  // rows.
  for (int position = 1; position < headings; ++position) {
    const bool shown = general.columnShown[static_cast<std::size_t>(position)] != 0;
    const int width = list.GetColumnWidth(position);
    const int wanted = shown ? (width > 0 ? width : kShownWidth) : 0;
    if (wanted == width) continue;
    list.SetColumnWidth(position, wanted);
    if (totals) totals->SetColumnWidth(position, wanted);
  }

  // These steps come after all members and column widths have been set, so they work from the new
  // state. Saving comes last, once the view has been brought up to date.
  if (m_frame) m_frame->SetStatusPanes();
  ApplyTotalRowPos();
  MarkSortColumn();
  RefilterRows(true);
  RecalcTotals(false);
  ApplyColours();
  SyncTotalsColumns();
  if (m_frame) m_frame->UpdatePeriodicHook();
  RepaintView(true);
  SaveSettings(false);
  SaveSettings(true);
}

// --- Header --------------------------------------------------------------------------------------

CWnd* CPositionSummaryView::HeaderWindow() const { return m_frame; }

SHeaderMenu CPositionSummaryView::HeaderMenu() const {
  return {kPsHeaderMenu, CPositionSummaryFrame::kTemplate, TPM_LEFTALIGN | TPM_LEFTBUTTON, true};
}

// Handles just a double click on a divider of this view's own header, and reports it as dealt with
// by a zero result and TRUE. Everything else goes to the base class. The cast to NMHEADER is valid
// because the notification code has been checked first.
BOOL CPositionSummaryView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  if (nm && m_header.GetSafeHwnd() && nm->hwndFrom == m_header.GetSafeHwnd() &&
      nm->code == HDN_DIVIDERDBLCLICK) {
    FitColumn(reinterpret_cast<const NMHEADER*>(lParam)->iItem);
    if (result) *result = 0;
    return TRUE;
  }
  return CListWindowView::OnNotify(wParam, lParam, result);
}

// Takes a list position, not a column id, which is why kColumnCount itself is allowed and the
// totals are asked for position - 1. Every item's text is measured, but not the heading, so a
// column of empty cells shrinks to the margin alone.
void CPositionSummaryView::FitColumn(int position) {
  if (position < 1 || position > PsColumns::kColumnCount || !GetSafeHwnd()) return;
  CClientDC dc(this);
  CFont* font = GetChosenFont() ? GetChosenFont() : GetListCtrl().GetFont();
  // Text extents depend on the font selected into the device context, so the list's own font goes
  // in before measuring. The old one is put back before the context is destroyed.
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int widest = 0;
  const auto measure = [&](const CString& text) {
    if (!text.IsEmpty()) widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
  };
  for (int item = 0; item < GetItemCount(); ++item) measure(GetItemCellText(item, position));
  // The totals count only while they are shown; a long sum could otherwise be cut off in a column
  // fitted to short cells.
  if (ShowsTotals()) measure(GetTotalsText(&m_totals, position - 1));
  if (old) dc.SelectObject(old);
  const int width = widest + kFitMargin;
  GetListCtrl().SetColumnWidth(position, width);
  if (CListCtrl* totals = m_frame ? m_frame->GetTotalsList() : nullptr) {
    totals->SetColumnWidth(position, width);
  }
  Invalidate(FALSE);
}

// --- Double clicks, keys and the row menu --------------------------------------------------------

CPosRow* CPositionSummaryView::GetSingleSelectedRow() const {
  // Null unless exactly one row is selected. The row is found through the selection mark rather
  // than the selected state, so code that moves the selection must move the mark as well, as
  // OnMoveRow and MoveDraggedRow do.
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return nullptr;
  return RowAt(list.GetSelectionMark());
}

void CPositionSummaryView::OnDoubleClick(NMHDR* header, LRESULT* result) {
  const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(header);
  *result = 0;
  RunDoubleClickAction(hit->iItem, hit->iSubItem);
}

// Gives an empty string for a column other than bid or ask. With TakeJoin on, a click on the ask
// buys and one on the bid sells; with it off, or without a station, the bid buys and the ask
// sells.
CString CPositionSummaryView::GetBidAskSide(int id, const CPosRow& row) const {
  if (id != PsColumns::kBid && id != PsColumns::kAsk) return CString();
  const bool takeJoin = m_station && StationSettings().VurGeneral.TakeJoin;
  // Decides how a selling click is worded: a long position gives the sell side, while a flat,
  // short or missing one gives the short side.
  const bool isLong = row.PosItem && row.PosItem->Position > 0;
  // Taking buys at the ask and sells at the bid; joining the other way round.
  const bool buy = id == PsColumns::kAsk ? takeJoin : !takeJoin;
  if (buy) return LoadResText(kTextBuy);
  return LoadResText(isLong ? kTextSell : kTextShortSide);
}

// A bid or ask click takes its side from the column if colDblClk is on. Otherwise the held
// quantity decides.
CString CPositionSummaryView::GetOrderSide(const CPosRow& row, int id) const {
  if (m_settings.colDblClk && (id == PsColumns::kBid || id == PsColumns::kAsk))
    return GetBidAskSide(id, row);
  const int held = row.PosItem ? row.PosItem->Position : 0;
  const bool closeQty = m_station && StationSettings().VurGeneral.QtyIsClose;
  // With QtyIsClose on, the side works against the position: 300 held gives sell, -300 gives buy.
  // With it off, 300 gives buy and -300 gives sell. A flat row keeps this initial buy only if the
  // station's FlatPrice equals the kTextFlatPrice text; otherwise, or without a station, it gets
  // the short side.
  UINT side = kTextBuy;
  if (held > 0) {
    side = closeQty ? kTextSell : kTextBuy;
  } else if (held < 0) {
    side = closeQty ? kTextBuy : kTextSell;
  } else if (!m_station || StationSettings().VurGeneral.FlatPrice != LoadResText(kTextFlatPrice)) {
    side = kTextShortSide;
  }
  return LoadResText(side);
}

// Does nothing without a station. The actions work on the single selected row; item, the place of
// the click, matters only to kRowOrder.
void CPositionSummaryView::RunDoubleClickAction(int item, int position) {
  if (!m_station) return;
  const CPosRow* row = GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  const int id = position - 1;
  const bool sideColumn = m_settings.colDblClk && (id == PsColumns::kBid || id == PsColumns::kAsk);
  // Filled in only when a row is selected. A row without a record still gives its quote symbol,
  // with an empty account.
  SWindowArgs args;
  if (row) {
    args.symbol = row->QuoteSymbol;
    args.account = record ? record->Acct : CString();
    args.linkSource = m_frame;
    args.placeOwner = m_frame;
  }
  // Options and futures open their own order windows, whatever the action.
  const auto byInstrument = [&]() {
    // True means that nothing is left for the caller to do, either because there is no record or
    // because an options or futures window was opened. The cases below open their own window only
    // on false.
    if (!record) return true;
    if (record->Instrument == 'O') {
      StationWindows().OpenOptionsOeWindow(args);
    } else if (record->Instrument == 'F') {
      StationWindows().OpenDomeWindow(args);
    } else {
      return false;
    }
    return true;
  };
  switch (static_cast<DoubleClick>(m_settings.doubleClkAct)) {
    case DoubleClick::kOpenMonitor:
      OnOpenMonitor();
      break;
    case DoubleClick::kLinkSymbol:
      OnLinkSymbol();
      break;
    case DoubleClick::kSendToOrderWindow:
      OnSendToOrderWindow();
      break;
    case DoubleClick::kLevelOne:
      if (record && !byInstrument()) {
        // Level one takes the record's symbol in place of the row's quote symbol set above. The
        // side is passed only for a bid or ask click with colDblClk on; otherwise args.side is
        // left as it was constructed.
        args.symbol = record->Sym;
        if (sideColumn) args.side = GetBidAskSide(id, *row);
        StationWindows().OpenLevelOneWindow(args);
      }
      break;
    case DoubleClick::kLevelTwo:
      if (record && !byInstrument()) StationWindows().OpenLevelTwoWindow(args);
      break;
    case DoubleClick::kMiniOrder:
      if (record && !byInstrument()) StationWindows().OpenMiniOeWindow(args.symbol, args.account);
      break;
    case DoubleClick::kChartProgram:
      if (row) StationWindows().StartChartProgram(false, row->QuoteSymbol);
      break;
    case DoubleClick::kChart:
      if (row) StationWindows().OpenChartWindow(row->QuoteSymbol);
      break;
    case DoubleClick::kMdx:
      if (row) StationWindows().OpenMdxWindow(row->QuoteSymbol);
      break;
    case DoubleClick::kRowOrder: {
      // The row under the click supplies the side, and it needs a record. Only the side text is
      // handed to OpenOrderWindow, not the row.
      const CPosRow* clicked = RowAt(item);
      if (clicked && clicked->PosItem) OpenOrderWindow(GetOrderSide(*clicked, id));
      break;
    }
    default:
      break;
  }
}

// The summary's own keys act first, and the base class then sees every key, including those
// handled here.
void CPositionSummaryView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  switch (key) {
    case VK_RETURN:
      OnOpenMonitor();
      break;
    case VK_INSERT:
      OnInsertSeparator();
      break;
    case VK_DELETE:
      OnDeleteSeparator();
      break;
    default:
      break;
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
  // Posted rather than sent, so it is handled after this key has been fully processed, including
  // whatever the base class did with it.
  PostMessage(kHeaderSyncMsg);
}

// Remembers the cell for OnFilterFromCell and the enabling of its command. The row is a plain
// pointer and is null when the click missed every item; DropSeparator clears it if that row is
// about to be freed.
void CPositionSummaryView::SetRightClick(int item, int position) {
  m_rclickItem = item;
  m_rclickPos = position;
  m_rclickRow = item >= 0 ? RowAt(item) : nullptr;
}

void CPositionSummaryView::OnRightClick(NMHDR* header, LRESULT* result) {
  const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(header);
  *result = 0;
  SetRightClick(hit->iItem, hit->iSubItem);
}

void CPositionSummaryView::OnRButtonDown(UINT flags, CPoint point) {
  CListWindowView::OnRButtonDown(flags, point);
  // A right click abandons a row move.
  if (m_rowDrag.IsMoving()) CancelGesture();
  // The cell is recorded before the menu is built, because the filter command is enabled from it.
  // A miss stores position -1 and a null row, so an older cell cannot be used by mistake.
  LVHITTESTINFO hit{};
  hit.pt = point;
  GetListCtrl().SubItemHitTest(&hit);
  SetRightClick(hit.iItem, hit.iItem >= 0 ? hit.iSubItem : -1);
  CMenu menu;
  // The popup belongs to this local menu, which has to live until TrackPopupMenu returns. Without
  // a frame no menu appears, as the frame is the window that receives the chosen command.
  if (!m_frame || !menu.LoadMenu(kRowMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // What only a manager does stays off a trader's menu.
  if (!m_managerMode) {
    for (const UINT id :
         {kCmdAdjustOpening, kCmdAddOpening, kCmdEditLocate, kCmdConvert, kCmdCancelGroup}) {
      popup->DeleteMenu(id, MF_BYCOMMAND);
    }
  }
  // Exercising is a right of the station's.
  if (!m_station || (StationConfig().Features2 & kExerciseRight) == 0) {
    popup->DeleteMenu(kCmdExercise, MF_BYCOMMAND);
  }
  // TrackPopupMenu expects screen coordinates, while the mouse message gives them relative to the
  // view.
  CPoint screen = point;
  ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, m_frame);
}

// --- Row commands --------------------------------------------------------------------------------

void CPositionSummaryView::OnUpdateRowCommand(CCmdUI* cmd) {
  // A command not listed in the switch is enabled. The conditions largely repeat checks made in
  // the handlers, which still need their own because keys and hot keys reach some of them without
  // passing through here.
  CListCtrl& list = GetListCtrl();
  const CPosRow* row = GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  const bool symbolRow = record && !record->Sym.IsEmpty();
  const bool spreads = m_mode == kSpreads;
  bool on = true;
  switch (cmd->m_nID) {
    case kCmdOpenMonitor:
      on = symbolRow;
      break;
    case kCmdLinkSymbol:
      // Group 0 or below means the frame is not linked; OnLinkSymbol refuses below 1 in the same
      // way.
      on = row && m_frame && m_frame->GetLinkGroup() > 0 && !row->QuoteSymbol.IsEmpty();
      break;
    case kCmdMoveUp:
      on = row && list.GetSelectionMark() > 0;
      break;
    case kCmdMoveDown:
      // With five rows the last has mark 4, and 4 + 1 < 5 fails, so the last row cannot move down.
      on = row && list.GetSelectionMark() + 1 < GetItemCount();
      break;
    case kCmdInsertSeparator:
      on = row && list.GetSelectionMark() > 0 && !spreads;
      break;
    case kCmdDeleteSeparator:
      // A separator is known by its record having neither symbol nor account. OnDeleteSeparator
      // applies the same test, so a real position is not removed this way.
      on = record && record->Sym.IsEmpty() && record->Acct.IsEmpty() && !spreads;
      break;
    case kCmdFilterFromCell:
      // Position 0 holds no data column, and the size column is excluded. Its id is raised by one
      // here because m_rclickPos is a list position.
      on = m_rclickRow && m_rclickPos >= 1 && m_rclickPos != PsColumns::kSizeColumn + 1;
      break;
    case kCmdHideRows:
      on = list.GetSelectedCount() > 0 && !spreads;
      break;
    case kCmdShowHiddenRows:
      on = !m_hiddenRows.empty() && !spreads;
      break;
    case kCmdSelectAll:
      on = GetItemCount() > 0;
      break;
    default:
      break;
  }
  cmd->Enable(on);
}

void CPositionSummaryView::OnOpenMonitor() {
  const CPosRow* row = GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  // The empty symbol test keeps separator lines from opening a monitor, since Enter and a double
  // click also arrive here.
  if (!m_station || !record || record->Sym.IsEmpty()) return;
  // The section is set before the window is opened. A letter that MonitorInstrument turns into 0
  // then opens no window.
  StationWindows().SetMonitorSection(kMonitorTemplate);
  const char instrument = MonitorInstrument(record->Instrument);
  if (instrument) StationWindows().OpenSingleMonitorWindow(record->Acct, record->Sym, instrument);
}

void CPositionSummaryView::OnLinkSymbol() {
  const CPosRow* row = GetSingleSelectedRow();
  if (!m_station || !m_frame || !row || m_frame->GetLinkGroup() < 1) return;
  // The quote information must be present because its Underlying is read for the broadcast just
  // below.
  if (!row->QuoteInfo || row->QuoteSymbol.IsEmpty()) return;
  StationHub().BroadcastLinkSymbol(row->QuoteSymbol, row->QuoteInfo->Underlying,
                                   m_frame->GetLinkGroup(), nullptr, m_frame, false, 0, 0);
}

void CPositionSummaryView::OnSendToOrderWindow() {
  if (!m_station) return;
  const CPosRow* row = GetSingleSelectedRow();
  // Without a single selected row the call still goes out, with an empty symbol.
  StationHub().SendToOrderWindow(nullptr, m_frame, row ? row->QuoteSymbol : CString());
}

void CPositionSummaryView::OnMoveRow(UINT id) {
  // Any id other than kCmdMoveUp moves down. Item 3 moved up trades places with item 2; at either
  // end the neighbour falls outside the list and nothing happens.
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return;
  const int item = list.GetSelectionMark();
  const int other = id == kCmdMoveUp ? item - 1 : item + 1;
  if (item < 0 || other < 0 || other >= GetItemCount()) return;
  // Only the items' rows change places; nothing is recomputed.
  CPosRow* moving = m_items[static_cast<std::size_t>(item)];
  CPosRow* neighbour = m_items[static_cast<std::size_t>(other)];
  m_items[static_cast<std::size_t>(item)] = neighbour;
  m_items[static_cast<std::size_t>(other)] = moving;
  // The list's item data must name the same row as m_items at each index, so both are swapped
  // together.
  list.SetItemData(item, reinterpret_cast<DWORD_PTR>(neighbour));
  list.SetItemData(other, reinterpret_cast<DWORD_PTR>(moving));
  list.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(other, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The mark follows the row. GetSingleSelectedRow and the next move read it, so repeating the
  // command carries the same row further.
  list.SetSelectionMark(other);
  ReindexRows();
  RepaintItem(item);
  RepaintItem(other);
}

void CPositionSummaryView::OnInsertSeparator() {
  CListCtrl& list = GetListCtrl();
  if (m_mode == kSpreads || list.GetSelectedCount() != 1) return;
  const int item = list.GetSelectionMark();
  if (item < 0 || item >= GetItemCount()) return;
  // A separator is an empty record with a row pointing at it. m_separators owns both; the list
  // item and m_items hold plain pointers to the row.
  SSeparator blank{std::make_unique<CPositionItemEx>(), std::make_unique<CPosRow>()};
  blank.row->PosItem = blank.record.get();
  // The new item goes in at the selected index, which puts the blank line above that row. If the
  // list refuses it, the local blank is freed on return and m_items has not been touched.
  if (list.InsertItem(LVIF_TEXT | LVIF_PARAM, item, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      reinterpret_cast<LPARAM>(blank.row.get())) < 0) {
    return;
  }
  m_items.insert(m_items.begin() + item, blank.row.get());
  blank.row->IsShown = true;
  // Moving the structure hands over its unique pointers but leaves the row and record at their
  // addresses, so the pointers already stored in the list and m_items stay good.
  m_separators.push_back(std::move(blank));
  ReindexRows();
  RepaintView(false);
}

void CPositionSummaryView::OnDeleteSeparator() {
  // Only a line whose record has no symbol and no account is deleted. The row pointer must not be
  // used after DeleteItem.
  const CPosRow* row = GetSingleSelectedRow();
  if (m_mode == kSpreads || !row || !row->PosItem || !row->PosItem->Sym.IsEmpty() ||
      !row->PosItem->Acct.IsEmpty()) {
    return;
  }
  // The deletion destroys the row.
  DeleteItem(row->Index >= 0 ? row->Index : GetListCtrl().GetSelectionMark());
  ReindexRows();
  RepaintView(false);
}

void CPositionSummaryView::DropSeparator(const CPosRow* row) {
  // The remembered right-click row is cleared before the row can be freed, or the filter command
  // would later read freed memory.
  if (m_rclickRow == row) m_rclickRow = nullptr;
  const auto at = std::find_if(m_separators.begin(), m_separators.end(),
                               [row](const SSeparator& s) { return s.row.get() == row; });
  // Erasing the entry frees both row and record. A row that is not a separator is not found here
  // and is left alone, so the call suits any row.
  if (at != m_separators.end()) m_separators.erase(at);
}

void CPositionSummaryView::OnHideRows() {
  CListCtrl& list = GetListCtrl();
  if (m_mode == kSpreads || list.GetSelectedCount() == 0) return;
  // The selection is collected in full first, because deleting items while walking it would shift
  // the indexes GetNextItem continues from.
  std::vector<int> selected;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    selected.push_back(item);
  }
  // From the bottom up, so the indexes still ahead stay valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    CPosRow* row = RowAt(*it);
    // Rows with a symbol are flagged and remembered for OnShowHiddenRows. A blank separator in the
    // selection is removed from the list without being remembered, so showing the hidden rows does
    // not bring it back.
    if (row && row->PosItem && !row->PosItem->Sym.IsEmpty()) {
      row->IsHidden = true;
      m_hiddenRows.push_back(row);
    }
    DeleteItem(*it);
  }
  ReindexRows();
  RecalcTotals(false);
  RepaintView(true);
}

void CPositionSummaryView::OnShowHiddenRows() {
  if (m_mode == kSpreads) return;
  for (CPosRow* row : m_hiddenRows) {
    // Each row loses its hidden flag before it is added again. The list of hidden rows is emptied
    // only after the loop that walks it.
    row->IsHidden = false;
    AddRowToList(row, -1);
  }
  m_hiddenRows.clear();
  RecalcTotals(false);
  // Rows put back into the list need their places settled, by sorting or by renumbering, before
  // the view is repainted.
  ResortOrRenumber();
  RepaintView(true);
}

void CPositionSummaryView::OnFilterFromCell() {
  if (!m_rclickRow) return;
  // Turns the list position into a column id: a click at position 4 filters on id 3. Position 0
  // and a missed cell fall below 0 and are refused.
  const int id = m_rclickPos - 1;
  if (id < 0 || id >= PsColumns::kColumnCount) return;
  const CString text = GetCellText(m_rclickRow, m_rclickPos);
  if (text.IsEmpty()) return;
  CFilterItem condition;
  condition.m_kind = PsColumns::FilterKind(id);
  condition.m_text = text;
  // A numeric condition takes the column's value, computed with the same expAbs setting as the
  // view uses, and not a number parsed from the cell's text. A value set starts with the clicked
  // text as its one member.
  if (condition.m_kind == CFilterItem::kNumber) {
    condition.m_number = PsColumns::ColumnValue(*m_rclickRow, id, m_settings.expAbs);
  } else if (condition.m_kind == CFilterItem::kValueSet) {
    condition.AddValue(text);
  }
  // Checked before m_filter is changed, so a condition that cannot be stored leaves the present
  // filter and the list as they were.
  if (!CPsFilter::IsStorable(condition)) return;
  m_filter.SetCondition(id, condition);
  m_filter.ShowOnHeaders();
  m_filter.SetModified();
  RelistRows();
}

// --- Dragging rows -------------------------------------------------------------------------------

void CPositionSummaryView::OnBeginDrag(NMHDR* header, LRESULT* result) {
  const auto* drag = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  BeginDrag(drag->iItem, drag->ptAction);
}

void CPositionSummaryView::BeginDrag(int item, CPoint point) {
  CListCtrl& list = GetListCtrl();
  // A row can be moved only when it is the single one selected and the drag began on an item.
  const bool movable = list.GetSelectedCount() == 1 && item >= 0;
  // Alt without a single row to move starts nothing.
  if (IsKeyDown(VK_MENU) && !movable) return;
  const int clickDrag = m_station ? StationSettings().General.ClickDrag : 0;
  // True from Begin leads to a text drag of the selected rows, and only if something is selected.
  // On false nothing more is done here. Without a station the ClickDrag setting counts as 0.
  if (m_rowDrag.Begin(item, point, movable, clickDrag, false) && list.GetSelectedCount() > 0) {
    DragRowsAsText();
  }
}

CString CPositionSummaryView::BuildDragText() const {
  CListCtrl& list = GetListCtrl();
  // Three parallel lists get one entry per row and must stay equal in length. A missing underlying
  // is therefore replaced by the row's own symbol, and a missing account by an empty string,
  // instead of being left out.
  CDragAndDropInfo info;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    // Rows without quote information or a symbol are skipped in all three lists. If no row
    // remains, the result is an empty string.
    if (!row || !row->QuoteInfo || row->QuoteSymbol.IsEmpty()) continue;
    info.Symbols.AddTail(row->QuoteSymbol);
    const CString& underlying = row->QuoteInfo->Underlying;
    info.SecondTexts.AddTail(underlying.IsEmpty() ? row->QuoteSymbol : underlying);
    info.ThirdTexts.AddTail(row->PosItem ? row->PosItem->Acct : CString());
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

void CPositionSummaryView::MarkDropTarget(int item, bool on, bool after) {
  CPosRow* row = RowAt(item);
  if (!row) return;
  row->IsDropTarget = on;
  // Turning the mark off clears the after flag too, whatever the caller passes, so a stale one
  // cannot affect a later mark.
  row->DropAfter = on && after;
  RepaintItem(item);
}

void CPositionSummaryView::OnMouseMove(UINT flags, CPoint point) {
  // Moves that the row drag uses are kept from the base class; the rest get their normal handling.
  if (!m_rowDrag.Follow(point)) CListWindowView::OnMouseMove(flags, point);
}

void CPositionSummaryView::OnLButtonUp(UINT flags, CPoint point) {
  // The drag object decides whether the release ends in a move and is given this callback to carry
  // it out. The base class sees the button only if Release returns false.
  const auto move = [this](int dragged, int target) { MoveDraggedRow(dragged, target); };
  if (!m_rowDrag.Release(point, move)) {
    CListWindowView::OnLButtonUp(flags, point);
  }
}

void CPositionSummaryView::MoveDraggedRow(int dragged, int target) {
  CPosRow* row = RowAt(dragged);
  // The target is an insertion index counted while the dragged row is still in place. Dropping a
  // row onto its own index changes nothing.
  if (!row || target == dragged) return;
  CListCtrl& list = GetListCtrl();
  if (list.InsertItem(LVIF_TEXT | LVIF_PARAM, target, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      reinterpret_cast<LPARAM>(row)) < 0) {
    return;
  }
  m_items.insert(m_items.begin() + target, row);
  // The row is in the list twice for a moment. Dragging 5 to 2 pushes the old item to 6, which is
  // deleted, and the row stays at 2. Dragging 2 to 5 leaves the old item at 2, and deleting it
  // draws the new one back to 4.
  const int old = target <= dragged ? dragged + 1 : dragged;
  // The old item goes; a blank line moved stays alive, since a new item shows it.
  DeleteItem(old);
  const int placed = target > dragged ? target - 1 : target;
  // Index -1 applies the change to all items, clearing the old selection before the moved row
  // alone is selected.
  list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(placed, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(placed);
  ReindexRows();
  // Set after the deletion, so the row ends up marked as shown whatever the removal of its old
  // item did to the flag.
  row->IsShown = true;
  RepaintView(false);
}

bool CPositionSummaryView::CancelGesture() { return m_rowDrag.Cancel(); }

// --- Hot keys ------------------------------------------------------------------------------------

BOOL CPositionSummaryView::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A zero lParam marks a menu or accelerator command; a control's notification carries its window
  // handle there and is not looked up as a hot key.
  const WORD id = LOWORD(wParam);
  if (m_station && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    const bool sending = keys.IsAltHotKeyCommand(id);
    const CHotKeyRow* key = nullptr;
    if (keys.IsHotKeyCommand(id)) {
      key = keys.FindRow(id);
    } else if (sending) {
      // The Alt form of a hot key has its plain id plus kAltOffset, so subtracting the offset
      // finds the same table row.
      key = keys.FindRow(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
    }
    // Window keys run in either form, but keys of other categories send orders only in the Alt
    // form. The base class still gets the command afterwards in each case.
    if (key && key->Category == CHotKeyRow::kCategoryWindow) {
      DispatchAction(*key);
    } else if (key && sending) {
      SendHotKeyOrders(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
    }
  }
  return CListWindowView::OnCommand(wParam, lParam);
}

hotkeys::SLineHotKeyWindow CPositionSummaryView::HotKeyWindow() {
  hotkeys::SLineHotKeyWindow window;
  window.view = this;
  window.frame = m_frame;
  window.caption = kTextHotKeyCaption;
  // The callback captures this view, so the returned structure must not outlive it. It receives
  // the symbol before the side, while DefaultOrderQty takes the side first.
  window.defaultQuantity = [this](const CString& sym, const CString& side, int position,
                                  char instrument) {
    return DefaultOrderQty(side, sym, position, instrument);
  };
  return window;
}

// No row gives no line at all, which differs from a row without a record: that one gives a line
// with its quote and position 0.
std::optional<hotkeys::SHotKeyLine> CPositionSummaryView::HotKeyLine(const CPosRow* row) {
  if (!row) return std::nullopt;
  hotkeys::SHotKeyLine line;
  line.quote = row->QuoteInfo;
  if (const CPositionItemEx* record = row->PosItem) {
    line.symbol = record->Sym;
    line.orderSymbol = record->Sym;
    line.position = record->Position;
    line.account = record->Acct;
  } else {
    // A row without a record holds nothing, and its orders go to no account of its own.
    line.position = 0;
  }
  return line;
}

bool CPositionSummaryView::SendRowHotKeyOrder(const CHotKeyRow* key, const CPosRow* row,
                                              const CString& destination) {
  if (!m_station) return false;
  const std::optional<hotkeys::SHotKeyLine> line = HotKeyLine(row);
  // The optional is a local that stays alive through the call, so passing a pointer to its content
  // is sound. An absent line becomes a null pointer.
  return hotkeys::SendLineHotKeyOrder(key, line ? &*line : nullptr, destination, HotKeyWindow());
}

void CPositionSummaryView::SendHotKeyOrders(WORD keyId) {
  if (!m_station) return;
  // The row is looked up again by its place before every send: a dialog may change the list.
  hotkeys::SendLineHotKey(keyId, HotKeyWindow(),
                          [this] { return HotKeyLine(GetSingleSelectedRow()); });
}

void CPositionSummaryView::DispatchAction(const CHotKeyRow& key) {
  // The window keys' actions the summary runs itself (the numbers the hot-key file stores).
  enum : int {
    kKeyBuyWindow = 13,
    kKeySellWindow = 14,
    kKeyShortWindow = 15,
    kKeyCloseAllRows = 19,
    kKeyCloseLongRows = 20,
    kKeyCloseShortRows = 21,
    kKeyLinkSymbol = 27,
    kKeySendToOrderWindow = 30,
    kKeyToggleFilter = 35,
    kKeyClosePutRows = 58,
    kKeyCloseCallRows = 59,
  };
  // Close keys go through OnFlattenCommand with a command id, and link and send keys reuse the
  // handlers of the double click. An action not listed is passed on to the station's windows
  // together with this frame, or dropped if there is no station.
  switch (key.Action) {
    case kKeyBuyWindow:
      OpenOrderWindow(LoadResText(kTextBuy));
      break;
    case kKeySellWindow:
      OpenOrderWindow(LoadResText(kTextSell));
      break;
    case kKeyShortWindow:
      OpenOrderWindow(LoadResText(kTextShortSide));
      break;
    case kKeyCloseAllRows:
      OnFlattenCommand(kCmdFlattenAll);
      break;
    case kKeyCloseLongRows:
      OnFlattenCommand(kCmdFlattenAllLong);
      break;
    case kKeyCloseShortRows:
      OnFlattenCommand(kCmdFlattenAllShort);
      break;
    case kKeyClosePutRows:
      OnFlattenCommand(kCmdFlattenAllPuts);
      break;
    case kKeyCloseCallRows:
      OnFlattenCommand(kCmdFlattenAllCalls);
      break;
    case kKeyLinkSymbol:
      OnLinkSymbol();
      break;
    case kKeySendToOrderWindow:
      OnSendToOrderWindow();
      break;
    case kKeyToggleFilter:
      OnFilterToggle();
      break;
    default:
      if (m_station) StationWindows().DoWindowHotKey(key, m_frame);
      break;
  }
}

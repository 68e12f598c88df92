// What the user does in the stock watch: in-place symbol entry, the list and edit commands, the
// keys, a double-click, the status icons, symbols dropped from other windows, and the order
// actions on the selected symbols (cancels, closing positions, the order check of hot keys).

#include <algorithm>
#include <utility>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/FlattenParams.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SymInfo.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/UnaskedSave.h"
#include "manager/market/SpreadDialogs.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/Edit.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextDropLimit = 6006;
constexpr UINT kTextLimitReached = 6001;
constexpr UINT kTextCloseCaption = 6004;
constexpr UINT kTextCloseQuestion = 6005;
constexpr UINT kTextCancelCaption = 6003;
constexpr UINT kTextListFilter = 6068;

}  // namespace

// --- In-place symbol entry --------------------------------------------------------------------

void CStockWatchView::AddSymbolRow() {
  // Drops any follow-on row still waiting, since this new one takes over as the row to be edited.
  m_pendingEdit = -1;
  CListCtrl& list = GetListCtrl();
  // The limit is tested before inserting, so a full list gets a warning and no stray blank row.
  if (LimitCount() >= SymbolLimit()) {
    Warn(kTextLimitReached);
    return;
  }
  const bool atMark = list.GetSelectedCount() == 1 && list.GetSelectionMark() >= 0;
  const int position = atMark ? list.GetSelectionMark() : list.GetItemCount();
  if (!InsertRow(CSwRow(), true, position)) return;
  // Tells the next OnBeginLabelEdit to start from an empty text; it is used up by that one edit.
  m_newRowEdit = true;
  // Keeps entry running: once a symbol is accepted, ContinueEntry opens a further row below it.
  m_continueEntry = true;
  PostBeginEdit(position);
}

// From here until the edit opens, m_openingRow is not negative, and that is the sign for OnChar to
// collect letters and for OnKeyDown to treat Enter specially. Letters left from an earlier opening
// are thrown away.
void CStockWatchView::PostBeginEdit(int item) {
  m_openingRow = item;
  m_typedAhead.Empty();
  PostMessage(kMsgBeginEdit, static_cast<WPARAM>(item), 0);
}

// Opens the edit of the row in m_openingRow and puts the collected letters into it. It is reached
// from the posted message or earlier from Enter, whichever comes first.
void CStockWatchView::OpenPendingEdit() {
  const int item = m_openingRow;
  // The state is copied and cleared before EditLabel, because that call runs OnBeginLabelEdit, and
  // keys arriving from then on belong to the edit itself.
  m_openingRow = -1;
  // Once the follow-on row is being opened it no longer counts as pending, so the end of its edit
  // can finish the entry and resume sorting.
  if (item == m_pendingEdit) m_pendingEdit = -1;
  const CString typed = m_typedAhead;
  m_typedAhead.Empty();
  // Rows may have been removed while the message was waiting in the queue.
  if (item < 0 || item >= GetRowCount()) return;
  CEdit* edit = GetListCtrl().EditLabel(item);
  if (edit && !typed.IsEmpty()) {
    // The caret goes after what was typed, so the next letters append instead of replacing it.
    edit->SetWindowText(m_startText + typed);
    const int end = edit->GetWindowTextLength();
    edit->SetSel(end, end);
  }
}

// A negative item means there is no row to edit and starts a new one. Editing an existing row also
// sets m_continueEntry, so a changed symbol leads on to a fresh row below.
void CStockWatchView::EditRowSymbol(int item) {
  if (item < 0) {
    AddSymbolRow();
    return;
  }
  m_continueEntry = true;
  GetListCtrl().EditLabel(item);
}

void CStockWatchView::EditSelectedRowSymbol() {
  CListCtrl& list = GetListCtrl();
  EditRowSymbol(list.GetSelectedCount() == 1 ? list.GetSelectionMark() : -1);
}

void CStockWatchView::OnBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  // A sort during an edit would move the row under it, so the timer stops. m_sortSuspended
  // remembers that, and a second edit in the same run does not suspend it again.
  if (m_settings.sortInterval >= 0 && !m_sortSuspended && m_frame) {
    m_frame->SuspendSortTimer();
    m_sortSuspended = true;
  }
  // m_startText is what OnEndLabelEdit compares with to tell a change from an edit left as it was,
  // so it has to be set on each opening.
  m_startText.Empty();
  if (m_newRowEdit) {
    m_newRowEdit = false;
  } else if (const CSwRow* row = GetRow(info->item.iItem)) {
    m_startText = GetCellText(*row, swcol::kSymbol);
  }
  // The control is filled from m_startText, so what the user sees and what the end of the edit
  // compares with are the same.
  if (CEdit* edit = GetListCtrl().GetEditControl()) edit->SetWindowText(m_startText);
  *result = 0;
}

// Settles a finished edit. A changed, non-empty text is applied and may open the next row; a row
// that was empty and stays empty is removed; clearing an existing symbol or leaving it unchanged
// does nothing to the row. Afterwards entry and sorting are wound up unless a further row is
// waiting.
void CStockWatchView::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
  const int item = info->item.iItem;
  // The list passes a null text when the edit was cancelled, which counts here as an empty one.
  // Escape on a new row therefore deletes that row.
  CString text = info->item.pszText ? CString(info->item.pszText) : CString();
  text.Trim();
  const CSwRow* row = GetRow(item);
  // A symbol is typed in capitals; a title as it stands.
  if (row && !row->Is(CSwRow::kTextLine)) text.MakeUpper();
  if (item >= 0 && row) {
    if (text != m_startText && !text.IsEmpty()) {
      ApplyEnteredText(item, text);
      ContinueEntry(item);
    } else if (text.IsEmpty() && m_startText.IsEmpty()) {
      GetListCtrl().DeleteItem(item);
      // Rows below the deleted one have moved up, so their numbers and the symbol maps no longer
      // fit until both are rebuilt.
      RenumberRows();
      RebuildSymbolMaps();
      m_continueEntry = false;
    }
  }
  // ContinueEntry sets m_pendingEdit when it has inserted another row; a negative value means the
  // run of entries ends here.
  if (m_pendingEdit < 0) m_continueEntry = false;
  // Sorting stays off between one entry and the next. It resumes when no row is pending, and just
  // when this view had suspended it.
  if (m_settings.sortInterval >= 0 && m_pendingEdit < 0 && m_sortSuspended && m_frame) {
    m_frame->ApplySortInterval();
    m_sortSuspended = false;
  }
  *result = 0;
}

// Inserts the next empty row directly below the one just entered: after row 4 it is row 5. It does
// nothing unless an entry run is on, and reaching the symbol limit ends the run with a warning.
void CStockWatchView::ContinueEntry(int item) {
  if (!m_continueEntry) return;
  if (LimitCount() >= SymbolLimit()) {
    Warn(kTextLimitReached);
    m_continueEntry = false;
    return;
  }
  CListCtrl& list = GetListCtrl();
  if (!InsertRow(CSwRow(), true, item + 1)) return;
  // The finished row gives up selection and focus before the edit moves on to the new one.
  list.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
  // Set before the edit is posted, so that OnEndLabelEdit, which is still running, sees that the
  // run goes on.
  m_pendingEdit = item + 1;
  m_newRowEdit = true;
  PostBeginEdit(m_pendingEdit);
}

LRESULT CStockWatchView::OnBeginEditMessage(WPARAM wParam, LPARAM lParam) {
  // One more pass through the queue lets the list finish inserting the row.
  if (lParam <= 0) {
    PostMessage(kMsgBeginEdit, wParam, 1);
    return 0;
  }
  // An edit opened early (Enter typed ahead) or superseded by a later one is not opened again.
  if (static_cast<int>(wParam) == m_openingRow) OpenPendingEdit();
  return 0;
}

// --- Keys, clicks and drops -------------------------------------------------------------------

void CStockWatchView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_RETURN && m_openingRow >= 0) {
    // Enter typed before the new line's edit opened ends the symbol typed ahead into it.
    if (m_typedAhead.IsEmpty()) return;
    OpenPendingEdit();
    // The edit now holds the typed letters, so passing Enter on to it closes the entry as if the
    // user had pressed it there. The message still in the queue then no longer matches
    // m_openingRow and opens nothing.
    if (CEdit* edit = GetListCtrl().GetEditControl()) edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    return;
  }
  // Enter edits the single selected row, or starts a new one when none or several are selected.
  if (key == VK_RETURN) {
    EditSelectedRowSymbol();
  } else if (key == VK_INSERT) {
    InsertBlankRow(GetListCtrl().GetSelectionMark());
  } else if (key == VK_DELETE) {
    DeleteSelectedRow(true);
  }
  CListWindowView::OnKeyDown(key, repeat, flags);
}

void CStockWatchView::OnChar(UINT ch, UINT repeat, UINT flags) {
  // A new line's edit opens a turn of the queue after Enter; a trader typing straight on must
  // not lose the symbol's first letters to the list in between.
  if (m_openingRow >= 0 && ch >= 0x20 && ch != 0x7F) {
    for (UINT i = 0; i < std::max(repeat, 1u); ++i) m_typedAhead += static_cast<char>(ch);
    return;
  }
  CListWindowView::OnChar(ch, repeat, flags);
}

void CStockWatchView::OnDoubleClick(NMHDR* header, LRESULT* result) {
  const auto* hit = reinterpret_cast<NMITEMACTIVATE*>(header);
  RunDoubleClickAction(hit->iItem, hit->iSubItem);
  *result = 0;
}

// The clicked item matters for the order entry action alone; the others work from the selected
// row, and the window actions also look at the column.
void CStockWatchView::RunDoubleClickAction(int item, int column) {
  const CString symbol = GetSelectedSymbol();
  switch (m_settings.doubleClickAction) {
    case SSwSettings::kClickEditSymbol:
      EditSelectedRowSymbol();
      break;
    case SSwSettings::kClickLinkSymbol:
      LinkSelectedSymbol();
      break;
    case SSwSettings::kClickSendToOrderWindow:
      SendSymbolToOrderWindow();
      break;
    case SSwSettings::kClickLevelOne:
    case SSwSettings::kClickLevelTwo:
    case SSwSettings::kClickMiniOrder:
      OpenClickedWindow(column);
      break;
    case SSwSettings::kClickChartProgram:
      if (m_station) StationWindows().StartChartProgram(false, symbol);
      break;
    case SSwSettings::kClickChart:
      if (m_station) StationWindows().OpenChartWindow(symbol);
      break;
    case SSwSettings::kClickMarketDepth:
      if (m_station) StationWindows().OpenMdxWindow(symbol);
      break;
    case SSwSettings::kClickOrderEntry:
      OpenClickedOrderEntry(item, column);
      break;
    default:
      break;
  }
}

// Returns true when the click is dealt with, which includes having no station, no single row or no
// quote record. After false the caller can therefore rely on the station, the row and its quote
// record being there.
bool CStockWatchView::OpenOwnOrderWindow(const CSwRow* focus, const CString& symbol) {
  if (!m_station || !focus || !focus->quoteInfo) return true;
  SWindowArgs args;
  args.symbol = symbol;
  args.linkSource = m_frame;
  if (focus->quoteInfo->Instrument == 'O') {
    StationWindows().OpenOptionsOeWindow(args);
    return true;
  }
  if (focus->quoteInfo->Instrument == 'F') {
    StationWindows().OpenDomeWindow(args);
    return true;
  }
  return false;
}

void CStockWatchView::OpenClickedWindow(int column) {
  CListCtrl& list = GetListCtrl();
  const CSwRow* focus = list.GetSelectedCount() == 1 ? GetRow(list.GetSelectionMark()) : nullptr;
  const CString symbol = GetSelectedSymbol();
  // Options and futures open their own order windows whatever the action.
  if (OpenOwnOrderWindow(focus, symbol)) return;
  SWindowArgs args;
  args.symbol = symbol;
  switch (m_settings.doubleClickAction) {
    case SSwSettings::kClickLevelOne:
      args.linkSource = m_frame;
      args.placeOwner = m_frame;
      // focus cannot be null here, because OpenOwnOrderWindow has already returned true for that
      // case.
      if (IsSideColumn(column)) args.side = GetClickSideText(column, *focus);
      StationWindows().OpenLevelOneWindow(args);
      break;
    case SSwSettings::kClickLevelTwo:
      StationWindows().OpenLevelTwoWindow(args);
      break;
    default:
      StationWindows().OpenMiniOeWindow(symbol);
      break;
  }
}

void CStockWatchView::OpenClickedOrderEntry(int item, int column) {
  const CSwRow* row = GetRow(item);
  if (!row) return;
  // With column clicks switched on, the bid and ask cells decide the side themselves and the
  // position rules below are passed over.
  if (IsSideColumn(column)) {
    OpenOrderEntry(GetClickSideText(column, *row));
    return;
  }
  // Away from those cells the side follows the position. With QtyIsClose on, a long of 300 opens a
  // sell and a short of 300 a buy; with it off the same rows open a buy and a sell, adding to the
  // position.
  const int position = row->positionItem ? row->positionItem->Position : 0;
  const bool closeQty = m_station && StationSettings().VurGeneral.QtyIsClose;
  UINT side = kTextBuy;
  if (position > 0) {
    side = closeQty ? kTextSell : kTextBuy;
  } else if (position < 0) {
    side = closeQty ? kTextBuy : kTextSell;
  } else if (!m_station || StationSettings().VurGeneral.FlatPrice != LoadResText(kTextFlatPrice)) {
    side = kTextShortSide;
  }
  OpenOrderEntry(LoadResText(side));
}

bool CStockWatchView::IsSideColumn(int column) const {
  return m_settings.columnDoubleClick && (column == swcol::kBid || column == swcol::kAsk);
}

// Gives an empty text for columns other than bid and ask. With TakeJoin off, a click on the ask of
// a row that is long 200 gives sell, and on a flat or short row the short side.
CString CStockWatchView::GetClickSideText(int column, const CSwRow& row) const {
  if (column != swcol::kBid && column != swcol::kAsk) return CString();
  const bool takeJoin = m_station && StationSettings().VurGeneral.TakeJoin;
  const bool long_ = row.positionItem && row.positionItem->Position > 0;
  // The bid buys unless taking and joining; the ask buys only then.
  const bool buy = column == swcol::kBid ? !takeJoin : takeJoin;
  if (buy) return LoadResText(kTextBuy);
  return LoadResText(long_ ? kTextSell : kTextShortSide);
}

// Opens one order window for a single selected row when OeWnd is 0. Several rows, or another OeWnd
// value, go to the list order window, which needs the ListOE command line option.
void CStockWatchView::OpenOrderEntry(const CString& side) {
  if (!m_station) return;
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 1 && StationSettings().General.OeWnd == 0) {
    const CSwRow* row = GetRow(list.GetSelectionMark());
    // Titles, spreads and rows without a quote or symbol have no instrument to open a window for.
    if (!row || row->Is(CSwRow::kTextLine) || row->Is(CSwRow::kSpreadRow) || !row->quoteInfo ||
        row->symbol.IsEmpty()) {
      return;
    }
    SWindowArgs args;
    args.symbol = row->symbol;
    args.linkSource = m_frame;
    args.placeOwner = m_frame;
    args.side = side;
    OpenInstrumentWindow(StationWindows(), row->quoteInfo->Instrument, args, true);
    return;
  }
  // Without ListOE, or with nothing selected, the command ends here and no window opens.
  if (!StationCmdLine().ListOE || list.GetSelectedCount() == 0) return;
  std::vector<CString> symbols;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0;
       i = list.GetNextItem(i, LVNI_SELECTED)) {
    const CSwRow* row = GetRow(i);
    // Futures are left out of the list window along with titles, spreads and rows that have no
    // key; the remaining rows still go in.
    if (!row || row->Is(CSwRow::kTextLine) || row->Is(CSwRow::kSpreadRow) ||
        row->symbolKey.IsEmpty() || StationSymbols().IsFuturesSymbol(row->symbolKey, false)) {
      continue;
    }
    symbols.push_back(row->symbolKey);
  }
  // The list takes the side the command chose for every one of its rows.
  if (!symbols.empty()) StationWindows().OpenLoeWindow(side, symbols);
}

// Picks the quantity from the most specific source that gives a positive number: the symbol's lot
// size, its round lot, then its own Qty if QtyPerSym is on. Failing those, futures and options
// take their own defaults, and other instruments go by position: opening, closing or adding.
int CStockWatchView::GetDefaultQuantity(const CString& sym, const CString& side, int position,
                                        char instrument) const {
  if (!m_station) return 0;
  const CAppSettings& settings = StationSettings();
  int lot = StationSymbols().GetSymbolLotSize(sym);
  if (lot <= 0) lot = StationSymbols().GetSymbolRoundLot(sym);
  if (lot <= 0 && settings.VurGeneral.QtyPerSym) {
    if (const CSymInfo* info = StationCache().FindSymInfo(sym)) lot = info->Qty;
  }
  if (lot > 0) return lot;
  if (instrument == 'F') return settings.Foe.DefQty;
  if (instrument == 'O') return settings.Ooe.DefQty;
  const int open = settings.VurGeneral.QtyToOpen;
  if (position == 0) return open;
  // The side is recognised by its resource text, so callers must pass the text from LoadResText;
  // any other text counts as selling.
  const bool buy = side == LoadResText(kTextBuy);
  const int size = std::abs(position);
  // The order runs against the position, so it closes.
  if ((buy && position < 0) || (!buy && position > 0)) {
    const int close = settings.VurGeneral.QtyToClose;
    // Zero or a negative setting is a fixed quantity with the sign dropped: -200 closes 200
    // whatever the position.
    if (close <= 0) return std::abs(close);
    // Half has its own path because rounding follows the RoundUp setting.
    if (close == 50) return StationFormatting().HalfQuantity(size, settings.Misc.RoundUp);
    // A positive setting is a percentage: 25 of a position of 300 gives 75, with fractions cut
    // off. The product is formed in long long, as it could overflow an int for a large position.
    return static_cast<int>(static_cast<long long>(close) * size / 100);
  }
  const int add = settings.VurGeneral.QtyToInc;
  // Zero or more is the quantity to add as it stands; a negative setting asks for the rounding
  // below.
  if (add >= 0) return add;
  // Keeps the division below from dividing by zero.
  if (open <= 0) return 0;
  // Up to the next multiple of the opening quantity strictly above the position.
  return (size / open + 1) * open - size;
}

void CStockWatchView::OnOrderCommand(UINT id) {
  const UINT side = id == kCmdBuy ? kTextBuy : id == kCmdSell ? kTextSell : kTextShortSide;
  OpenOrderEntry(LoadResText(side));
}

void CStockWatchView::OnUpdateOrderCommand(CCmdUI* cmd) {
  const bool listOe = m_station && StationCmdLine().ListOE;
  // The list order window accepts several rows, so any selection will do; otherwise one quoted row
  // is needed.
  cmd->Enable(listOe ? GetListCtrl().GetSelectedCount() > 0 : IsSingleQuotedRowSelected());
}

void CStockWatchView::OnUpdateCommand(CCmdUI* cmd) {
  // Commands on the lines themselves are settled there; false means the command is not one of
  // them.
  if (UpdateLineCommand(cmd)) return;
  switch (cmd->m_nID) {
    case kCmdLinkSymbol:
      cmd->Enable(m_frame && m_frame->GetLinkGroup() > 0 && IsSingleQuotedRowSelected());
      break;
    case kCmdToggleHilite: {
      // Marking a single symbol makes sense when highlighting is on, is limited in time and does
      // not already cover all rows.
      const bool may = m_settings.hiliteType != SSwSettings::kHiliteNone &&
                       m_settings.finiteHilite && !m_settings.hiliteAll &&
                       IsSingleQuotedRowSelected();
      const CSwRow* row = may ? GetRow(GetListCtrl().GetSelectionMark()) : nullptr;
      cmd->Enable(may);
      cmd->SetCheck(row && row->Is(CSwRow::kHiliteSymbol) ? 1 : 0);
      break;
    }
    case kCmdToggleHeader:
      cmd->SetCheck(m_frame && m_frame->IsHeaderShown() ? 1 : 0);
      break;
    case kCmdCloseNow:
    case kCmdCloseHalfNow:
      cmd->Enable(IsSingleQuotedRowSelected());
      break;
    case kCmdCloseAllRows:
    case kCmdCloseLongRows:
    case kCmdCloseShortRows:
    case kCmdCloseCallRows:
    case kCmdClosePutRows:
      // A supervising station closes nothing from here.
      cmd->Enable(!m_station || StationSession().GetLoginStationType() != 'S');
      break;
    case kCmdResetSelectedAlerts:
      cmd->Enable(IsSelectedRowAlerted());
      break;
    default:
      // The cancels and the closes with a question: any quoted line selected.
      cmd->Enable(!SelectedQuotedRows().empty());
      break;
  }
}

bool CStockWatchView::IsSelectedRowAlerted() const {
  const CListCtrl& list = GetListCtrl();
  for (int i = 0, count = list.GetItemCount(); i < count; ++i) {
    const CSwRow* row = GetRow(i);
    if (row && row->alertCountdown > 0 &&
        (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
      return true;
    }
  }
  return false;
}

// Sets the state of the insert, move and delete commands and returns whether the command was one
// of these, so that OnUpdateCommand knows to go on.
bool CStockWatchView::UpdateLineCommand(CCmdUI* cmd) const {
  const CListCtrl& list = GetListCtrl();
  const int selected = static_cast<int>(list.GetSelectedCount());
  const int mark = list.GetSelectionMark();
  const int count = list.GetItemCount();
  switch (cmd->m_nID) {
    case kCmdInsertBlank:
      cmd->Enable(selected == 1);
      break;
    case kCmdMoveUp:
      cmd->Enable(count > 1 && selected == 1 && mark > 0);
      break;
    case kCmdMoveDown:
      cmd->Enable(count > 1 && selected == 1 && mark >= 0 && mark < count - 1);
      break;
    case kCmdDeleteRow:
      // Deleting goes by the selection mark, so it stays available when nothing is selected, but
      // not for several rows.
      cmd->Enable(mark >= 0 && selected <= 1);
      break;
    default:
      return false;
  }
  return true;
}

void CStockWatchView::OnClick(NMHDR* header, LRESULT* result) {
  const auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
  if (item->iItem >= 0 && item->iSubItem == swcol::kStatus) {
    CRect cell;
    if (GetListCtrl().GetSubItemRect(item->iItem, swcol::kStatus, LVIR_BOUNDS, cell)) {
      // The click is passed on as a distance from the cell's left edge, which is what the icon
      // slots are measured in.
      OnStatusIconClick(item->iItem, item->ptAction.x - cell.left);
    }
  }
  *result = 0;
}

// The icons stand side by side in slots 14 pixels wide: news first, then the notify mark, then the
// status. A missing mark takes no slot, so those after it move left. With both marks shown, a
// click at 20 hits the notify mark and one at 30 the status.
void CStockWatchView::OnStatusIconClick(int item, int offset) {
  CSwRow* row = GetRow(item);
  if (!row || !(row->quoteInfo || row->Is(CSwRow::kSpreadRow))) return;
  constexpr int kSlot = 14;
  int slot = 0;
  if (row->Is(CSwRow::kNewsMark)) {
    if (offset < kSlot) {
      // Clicking the news icon clears the news mark and leaves the status alone.
      row->Set(CSwRow::kNewsMark, false);
      QueueChanged(*row);
      RepaintChangedRows();
      return;
    }
    slot += kSlot;
  }
  if (row->Is(CSwRow::kNotifyMark)) {
    // A click on the notify mark, or left of it, changes nothing.
    if (offset < slot + kSlot) return;
  }
  // There has to be a status to acknowledge, otherwise the row would be queued and repainted for
  // nothing.
  const bool status = row->Indication() || row->Halt() || row->RegImbalance() ||
                      row->InfoImbalance() || row->OpeningImbalance();
  if (!status) return;
  row->AcknowledgeStatus();
  QueueChanged(*row);
  RepaintChangedRows();
}

// Adds a row for each dropped symbol and returns how many were added. Symbols and spreads are
// collected separately while inserting, and their data is requested once at the end, so rows added
// before a limit or a failed insert still get their quotes.
int CStockWatchView::AddDroppedSymbols(const CString& dragText) {
  CDragAndDropInfo info;
  // A text that stops fitting the format halfway is taken up to that point and no further.
  info.DecodeFixString(dragText);
  std::vector<CString> firsts;
  std::vector<CString> seconds;
  for (auto pos = info.Symbols.GetHeadPosition(); pos;) firsts.push_back(info.Symbols.GetNext(pos));
  for (auto pos = info.SecondTexts.GetHeadPosition(); pos;) {
    seconds.push_back(info.SecondTexts.GetNext(pos));
  }
  const int limit = SymbolLimit();
  int added = 0;
  std::vector<CString> keys;
  std::vector<CString> spreads;
  for (std::size_t i = 0; i < firsts.size(); ++i) {
    // Counted afresh for each symbol, because the rows inserted in this loop use up the limit as
    // well.
    if (LimitCount() >= limit) {
      Warn(kTextDropLimit);
      break;
    }
    CString sym = firsts[i];
    // The second text at the same index stands in for an empty first one.
    if (sym.IsEmpty() && i < seconds.size()) sym = seconds[i];
    sym.Trim();
    if (sym.IsEmpty()) continue;
    CSwRow row;
    row.symbol = row.symbolKey = sym;
    const bool spread = m_station && StationCache().IsSpreadName(sym);
    row.Set(CSwRow::kSpreadRow, spread);
    if (!InsertRow(row, true, -1)) break;
    ++added;
    (spread ? spreads : keys).push_back(sym);
  }
  RebuildSymbolMaps();
  SendQuoteRequest(keys, true);
  SubscribeSpreads(spreads, true);
  return added;
}

// Writes the selected quoted rows in the format AddDroppedSymbols reads, or gives an empty text
// when no row qualifies.
CString CStockWatchView::BuildDragText() const {
  CDragAndDropInfo info;
  CListCtrl& list = GetListCtrl();
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    if (!(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    const CSwRow* row = GetRow(i);
    if (!row || !row->IsQuoted() || row->symbol.IsEmpty()) continue;
    info.Symbols.AddTail(row->symbol);
    // Both lists get an entry for each row, so they stay in step by index; a row without an
    // underlying repeats its symbol.
    info.SecondTexts.AddTail(row->quoteInfo->Underlying.IsEmpty() ? row->symbol
                                                                  : row->quoteInfo->Underlying);
  }
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

// --- List and edit commands -------------------------------------------------------------------

void CStockWatchView::OnNewList() {
  // A false answer leaves the present list untouched, so this has to come before anything is
  // cleared.
  if (!QuerySaveList(true, true)) return;
  m_settings.stockFile.Empty();
  SetTitleFromFile();
  ClearSymbolMaps();
  UpdateQuoteSubscriptions(false);
  GetListCtrl().DeleteAllItems();
  m_modified = false;
  // The new list starts with one empty row already waiting for a symbol.
  AddSymbolRow();
}

void CStockWatchView::OnOpenList() {
  if (!QuerySaveList(true, true)) return;
  CFileDialog dialog(TRUE, LoadResText(kTextSaveAsExtension), LoadResText(kTextSaveAsName),
                     OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     LoadResText(kTextListFilter), this);
  if (dialog.DoModal() != IDOK) return;
  LoadListFile(dialog.GetPathName(), true, true);
}

void CStockWatchView::OnSaveList() {
  if (m_settings.stockFile.IsEmpty()) {
    SaveListAs();
  } else {
    SaveListFile(m_settings.stockFile);
  }
}

// Returns false when the user cancels as well as when writing fails, so true means the list was
// saved.
bool CStockWatchView::SaveListAs() {
  const CString name =
      m_settings.stockFile.IsEmpty() ? LoadResText(kTextSaveAsName) : m_settings.stockFile;
  CFileDialog dialog(FALSE, LoadResText(kTextSaveAsExtension), name,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     LoadResText(kTextListFilter), this);
  if (dialog.DoModal() != IDOK) return false;
  return SaveListFile(dialog.GetPathName());
}

bool CStockWatchView::SaveListUnasked() {
  // An unchanged list is not saved, nor is one that has neither a file nor any rows.
  if (m_modified && (!m_settings.stockFile.IsEmpty() || GetRowCount() > 0)) {
    SaveWithoutAsking("the stock watch list", m_settings.stockFile, LoadResText(kTextSaveAsName),
                      [this](const CString& path) { return SaveListFile(path); });
  }
  return true;
}

void CStockWatchView::PickSpread() {
  CSpreadListDlg dialog(m_frame ? static_cast<CWnd*>(m_frame) : this, this);
  const std::intptr_t result =
      m_station ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  // Leaving the dialog without a chosen name adds no row.
  if (result != IDOK || dialog.pickedName.IsEmpty()) return;
  AddSpreadRow(dialog.pickedName);
  RebuildSymbolMaps();
}

// Inserts a title line and opens its edit. Unlike AddSymbolRow it does not test the symbol limit,
// and it does not set m_continueEntry itself.
void CStockWatchView::InsertTextRow() {
  CSwRow row;
  row.Set(CSwRow::kTextLine, true);
  CListCtrl& list = GetListCtrl();
  const bool atMark = list.GetSelectedCount() == 1 && list.GetSelectionMark() >= 0;
  const int position = atMark ? list.GetSelectionMark() : list.GetItemCount();
  if (!InsertRow(row, true, position)) return;
  if (!atMark) {
    m_newRowEdit = true;
    m_pendingEdit = -1;
  }
  PostBeginEdit(position);
}

void CStockWatchView::InsertBlankRow(int position) {
  if (GetListCtrl().GetSelectedCount() != 1 || position < 0) return;
  InsertRow(CSwRow(), true, position);
  RebuildSymbolMaps();
}

// Swaps the item data of two neighbouring rows instead of deleting and inserting, so no row is
// destroyed. A step of -1 from row 3 exchanges rows 3 and 2; a target outside the list is refused.
void CStockWatchView::MoveSelectedRow(int step) {
  CListCtrl& list = GetListCtrl();
  const int from = list.GetSelectionMark();
  const int to = from + step;
  if (list.GetSelectedCount() != 1 || from < 0 || to < 0 || to >= list.GetItemCount()) return;
  const DWORD_PTR a = list.GetItemData(from);
  const DWORD_PTR b = list.GetItemData(to);
  if (!a || !b) return;
  list.SetItemData(from, b);
  list.SetItemData(to, a);
  // The selection and the mark move with the row, so repeating the command carries the same row
  // further.
  list.SetItemState(from, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(to);
  // The two rows have changed places, so numbers and maps that go by position must be rebuilt.
  RenumberRows();
  RebuildSymbolMaps();
  m_modified = true;
}

void CStockWatchView::ToggleHeader() {
  if (!m_frame) return;
  // The frame holds the setting and is changed first; the list style below follows what it then
  // reports.
  m_frame->SetHeaderShown(!m_frame->IsHeaderShown());
  if (m_frame->IsHeaderShown()) {
    ModifyStyle(LVS_NOCOLUMNHEADER, 0);
  } else {
    ModifyStyle(0, LVS_NOCOLUMNHEADER);
  }
  Invalidate();
}

void CStockWatchView::ResetAlerts(bool selectedOnly) {
  CListCtrl& list = GetListCtrl();
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    CSwRow* row = GetRow(i);
    if (!row || (selectedOnly && !(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED))) continue;
    row->alertCountdown = 0;
    // Resetting selected rows also deselects them; resetting all rows leaves the selection as it
    // is.
    if (selectedOnly) list.SetItemState(i, 0, LVIS_SELECTED);
  }
  Invalidate();
}

void CStockWatchView::ToggleSelectedHilite() {
  if (!IsSingleQuotedRowSelected()) return;
  const CSwRow* row = GetRow(GetListCtrl().GetSelectionMark());
  // The row and its quote record were checked by IsSingleQuotedRowSelected, so no null test is
  // needed here.
  SetHiliteSymbol(row->symbolKey, !row->Is(CSwRow::kHiliteSymbol));
}

// Callers rely on true meaning that the row at the selection mark exists and has a quote record
// with a symbol.
bool CStockWatchView::IsSingleQuotedRowSelected() const {
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectionMark() < 0 || list.GetSelectedCount() != 1) return false;
  const CSwRow* row = GetRow(list.GetSelectionMark());
  return row && row->IsQuoted() && !row->quoteInfo->Sym.IsEmpty();
}

void CStockWatchView::LinkSelectedSymbol() {
  // A link group below 1 means the window is not linked, so there is nobody to send the symbol to.
  if (!m_station || !m_frame || m_frame->GetLinkGroup() < 1 || !IsSingleQuotedRowSelected()) return;
  const CSwRow* row = GetRow(GetListCtrl().GetSelectionMark());
  if (row->symbol.IsEmpty()) return;
  StationHub().BroadcastLinkSymbol(row->symbol, row->quoteInfo->Underlying, m_frame->GetLinkGroup(),
                                   nullptr, m_frame, false, 0, row->rowFlags);
}

void CStockWatchView::SendSymbolToOrderWindow() {
  if (m_station) StationHub().SendToOrderWindow(nullptr, m_frame, GetSelectedSymbol());
}

// --- Order actions ----------------------------------------------------------------------------

std::vector<CSwRow*> CStockWatchView::SelectedQuotedRows() const {
  std::vector<CSwRow*> rows;
  CListCtrl& list = GetListCtrl();
  for (int i = 0, count = GetRowCount(); i < count; ++i) {
    if (!(list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    CSwRow* row = GetRow(i);
    if (row && row->IsQuoted() && !row->quoteInfo->Sym.IsEmpty()) rows.push_back(row);
  }
  return rows;
}

void CStockWatchView::CancelOrders(UINT command) {
  if (!m_station) return;
  // The menu lists the cancels by side in the shared order, the first apart from the rest.
  const int index = command == kCmdCancelAll ? 0 : static_cast<int>(command - kCmdCancelBuys) + 1;
  const hotkeys::SRowsCancel* found = command == kCmdCancelAll || command >= kCmdCancelBuys
                                          ? hotkeys::RowsCancelAt(index)
                                          : nullptr;
  if (!found) return;
  // The question comes before the rows are collected, since the list can change while the box is
  // open. No is the default button, so a stray Enter cancels nothing.
  if (StationSettings().Misc.MultiCxlConfirm) {
    const CString kind = hotkeys::RowsKindText(found->kindText);
    const int answer =
        XMessageBox(GetSafeHwnd(), FormatResText(kTextCancelAllOrders, kind.GetString()),
                    FormatResText(kTextCancelCaption, kind.GetString()),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr);
    if (answer != IDYES) return;
  }
  // Read before the first cancel: a cancel may wait for the send rate or show a notice, and the
  // messages served meanwhile may take rows or their quote records away. A symbol selected twice
  // is cancelled twice: the second pass finds nothing left.
  std::vector<std::pair<CString, char>> symbols;
  for (const CSwRow* row : SelectedQuotedRows()) {
    symbols.emplace_back(row->quoteInfo->Sym, row->quoteInfo->Instrument);
  }
  for (const auto& [symbol, instrument] : symbols) {
    StationCache().CancelOpenOrders(symbol, found->mode, CString(), instrument, nullptr, nullptr);
  }
}

// Asks first when both the caller and the MultiCoverConfirm setting want it, then sends one close
// request for each selected symbol. An unknown kind or a missing station does nothing.
void CStockWatchView::ClosePositions(UINT kind, int percent, bool confirm) {
  if (!m_station) return;
  const hotkeys::SRowsClose* found = hotkeys::FindRowsClose(kind);
  if (!found) return;
  if (confirm && StationSettings().Misc.MultiCoverConfirm) {
    const CString kindText = hotkeys::RowsKindText(found->kindText);
    CString suffix;
    // A full close needs no figure, while 50 adds " (50%)" to the question and the caption.
    if (percent != 100) suffix.Format(" (%d%%)", percent);
    const int answer =
        XMessageBox(GetSafeHwnd(), FormatResText(kTextCloseQuestion, kindText.GetString()) + suffix,
                    FormatResText(kTextCloseCaption, kindText.GetString(), suffix.GetString()),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr);
    if (answer != IDYES) return;
  }
  std::vector<CString> closed;
  for (const CSwRow* row : SelectedQuotedRows()) {
    const CQuoteInfo& record = *row->quoteInfo;
    // Each symbol is closed once however many of its lines are selected.
    if (std::find(closed.begin(), closed.end(), record.Sym) != closed.end()) continue;
    closed.push_back(record.Sym);
    CFlattenParams request;
    request.Instrument = record.Instrument;
    request.OptionSide = record.PutCall;
    request.Sym = record.Sym;
    request.Tif = "DAY";
    request.Percent = percent;
    request.Dest = StationDests().GetSymbolDest(record.Sym);
    // A symbol without a destination of its own gets one worked out from its quote record and
    // instrument.
    if (request.Dest.IsEmpty())
      request.Dest = StationDests().GetListExchAltDest(&record, record.Instrument);
    StationCache().ClosePositions(&request, found->action, m_frame);
  }
}

// Text 0 from the hot key check means the order may go, and any other number is the text that
// explains the refusal. Without a station the order is refused with a fixed text. The caller may
// pass null for refusal if the reason is not wanted.
bool CStockWatchView::CheckSwipeOrder(const COrderMsg& order, UINT* refusal) const {
  const UINT text = m_station ? hotkeys::CheckHotKeyOrder(StationCache(), order).text : 2885;
  if (refusal) *refusal = text;
  return text == 0;
}

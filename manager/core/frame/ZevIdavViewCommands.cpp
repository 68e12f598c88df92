// The account list's commands: the header's filter menu (and the main window dragged by its
// header), the row menu with the account's status, limits and quotes, filtering by a cell, and
// the symbol lookup.

#include <memory>
#include <optional>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteRequestSettings.h"
#include "manager/core/frame/AdjNetLiq.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Pairs a rule with every command it runs, so that a menu item's state and the command's execution
// follow the same test. OnCmdMsg asks CommandRule first, both when a menu is updated and just
// before a command is carried out, then tries RunAccountCommand and leaves the rest to the base
// list. Account and quote commands act on the single selected row, whereas the cell filter acts on
// the row and column that ShowRowMenu recorded at the last right-click. Changes leave as messages
// to the server. Symbol lookup replies return through an object registered with the main window,
// which has to be withdrawn before the view is destroyed.
constexpr UINT kRowMenu = 319;
// The header's filter menu.
constexpr SHeaderMenuEntry kMainListHeaderMenu[] = {
    HeaderCommand(32845, 6327), HeaderCommand(32846, 6328), HeaderCommand(32841, 6835),
    HeaderSeparator(),          HeaderCommand(32842, 6836), HeaderCommand(32843, 6837),
    HeaderCommand(32844, 6838)};
// The account status commands: the status each sets and whether bit 3 of the third flag word.
struct SStatusCommand {
  // Two entries may share a status and differ only in the flag, so both must be compared and sent
  // together: 33310 and 33347 both set status 1, the first with the flag clear, the second with it
  // set.
  UINT command;
  int status;
  bool flag;
};
constexpr SStatusCommand kStatusCommands[] = {
    {33309, 0, false}, {33310, 1, false}, {33347, 1, true}, {33312, 2, false}};
constexpr int kStatusFlag = 0x8;
// The station's rights words: the second's bit 9 opens the account commands, its bit 2 the loss
// limit; the first's bit 22 the maintenance excess.
constexpr std::uint32_t kAccountCommandsRight = 0x200;
constexpr std::uint32_t kLossLimitRight = 0x4;
constexpr std::uint32_t kExcessRight = 0x400000;
// The account's third flag word: the lite layout's limits (no loss limit here), and the loss
// limit given as a percentage.
constexpr int kLiteLimits = 0x4000;
constexpr int kPercentLimit = 0x400;
// These two are bits of the request's UpdateFields, naming the value the request changes; they are
// not account flags.
constexpr int kLossLimitField = 0x4;
constexpr int kExcessField = 0x10;
constexpr int kMaintVersion = 502;
// Zero-based position, counted after the two quote commands have been deleted from the row menu. A
// change to the menu resource above that point shifts it.
constexpr int kRemovedRowItem = 16;

// The pointer leads into the constant table, so it stays valid; null means the id is not a status
// command, which both callers use to fall through to their switch.
const SStatusCommand* FindStatusCommand(UINT id) {
  for (const SStatusCommand& command : kStatusCommands) {
    if (command.command == id) return &command;
  }
  return nullptr;
}

// Status and flag must both match. With status 1 and Flags3 0x8 only 33347 matches; with status 0
// and Flags3 0x8 no entry does, so no status is checked and none is disabled as already set.
bool InStatus(const CAcctItem& acct, const SStatusCommand& command) {
  return acct.AcctStatus == command.status && ((acct.Flags3 & kStatusFlag) != 0) == command.flag;
}

}  // namespace

// Null unless exactly one row is selected, so commands that need a row or an account are disabled
// for an empty or a multiple selection. The item data of each list row is its CItemInfo pointer.
const CItemInfo* CZevIdavView::SelectedRow() const {
  CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1) return nullptr;
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  return item < 0 ? nullptr : reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
}

// A row can lack an account record, so null here does not mean that no row is selected.
// WatchQuotes relies on that difference and works from the row itself.
const CAcctItem* CZevIdavView::SelectedAccount() const {
  const CItemInfo* row = SelectedRow();
  return row ? row->AcctRecord : nullptr;
}

// --- Header: the filter menu and the window dragged by it
// -----------------------------------------------------------------------------------------------

CWnd* CZevIdavView::HeaderWindow() const { return m_global ? m_global->GetMainWindow() : nullptr; }

SHeaderMenu CZevIdavView::HeaderMenu() const { return {kMainListHeaderMenu}; }

// --- Rows: the account menu
// -----------------------------------------------------------------------------------------------

void CZevIdavView::ShowRowMenu(CPoint client) {
  CListCtrl& list = GetListCtrl();
  LVHITTESTINFO hit{};
  hit.pt = client;
  list.SubItemHitTest(&hit);
  // The cell is recorded before the menu opens, because the filter-by-cell rule and FilterByCell
  // read it afterwards. A click below the rows stores -1 and null, which disables that command.
  m_clickedItem = hit.iItem;
  m_clickedColumn = hit.iItem >= 0 ? hit.iSubItem : -1;
  m_clickedRow =
      hit.iItem >= 0 ? reinterpret_cast<const CItemInfo*>(list.GetItemData(hit.iItem)) : nullptr;
  CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr;
  CMenu menu;
  if (!frame || !menu.LoadMenu(kRowMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (m_global->IsQuotesWanted()) {
    // Every account's quotes come anyway: watching one means nothing.
    popup->DeleteMenu(kCmdWatchQuotes, MF_BYCOMMAND);
    popup->DeleteMenu(kCmdStopWatchingQuotes, MF_BYCOMMAND);
    // Position 16 exists only when at least 17 items remain, hence the strict comparison.
    if (popup->GetMenuItemCount() > kRemovedRowItem) {
      popup->DeleteMenu(kRemovedRowItem, MF_BYPOSITION);
    }
  }
  CPoint screen = client;
  ClientToScreen(&screen);
  // The main window owns the popup, so the chosen command is sent there and not to this view. The
  // hit test used client coordinates, but the menu has to be placed in screen coordinates.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, frame);
}

// --- Commands and their rules
// -----------------------------------------------------------------------------------------------

bool CZevIdavView::CommandRule(UINT id, bool& enabled, int& check) const {
  check = -1;
  const CAcctItem* acct = SelectedAccount();
  const bool connected = m_global && m_global->GetSessionState() != 0;
  const std::uint32_t features = m_global ? m_global->StationCfg.Features : 0;
  const std::uint32_t features2 = m_global ? m_global->StationCfg.Features2 : 0;
  const bool accountCommands = (features2 & kAccountCommandsRight) != 0;
  if (const SStatusCommand* command = FindStatusCommand(id)) {
    enabled = acct && m_global && m_global->IsAcctMaintAllowed() && accountCommands;
    check = acct && InStatus(*acct, *command) ? 1 : 0;
    // The status the account already has is shown checked but disabled, so it cannot be sent
    // again.
    if (enabled && InStatus(*acct, *command)) enabled = false;
    return true;
  }
  switch (id) {
    case kCmdLossLimit:
      enabled = acct && connected && accountCommands && (features2 & kLossLimitRight) != 0 &&
                (acct->Flags3 & kLiteLimits) == 0;
      return true;
    case kCmdMaintExcess:
      enabled = acct && connected && accountCommands && (features & kExcessRight) != 0 &&
                acct->Instrument == 'E';
      return true;
    case kCmdWatchQuotes:
    case kCmdStopWatchingQuotes:
      // Needs a row but no account record, unlike the account commands above.
      enabled = SelectedRow() && connected && m_global && !m_global->IsQuotesWanted();
      return true;
    case kCmdFilterByCell:
      enabled = m_clickedRow != nullptr && m_clickedColumn >= 0;
      return true;
    case kCmdFilterEdit:
      // The header commands go by m_filterColumn, not by the clicked cell, and the filler column
      // holds no data to filter.
      enabled = m_filterColumn >= 0 && m_filterColumn != kFillerColumn;
      return true;
    case kCmdFilterRemove:
      enabled = m_filterColumn >= 0 && m_filterColumn != kFillerColumn &&
                const_cast<CCbFilter&>(m_filter).GetCondition(m_filterColumn) != nullptr;
      return true;
    case kCmdFilterClear:
      enabled = m_filter.HasConditions();
      return true;
    case ID_EDIT_COPY:
      enabled = GetListCtrl().GetSelectedCount() > 0;
      return true;
    case ID_EDIT_SELECT_ALL:
      enabled = GetListCtrl().GetItemCount() > 0;
      return true;
    default:
      return false;
  }
}

BOOL CZevIdavView::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  // A non-null handlerInfo means the caller is only looking for a handler, so neither the pane
  // texts nor the rules are applied and the query goes to the base class.
  if (!handlerInfo && code == CN_UPDATE_COMMAND_UI &&
      (id == CMainFrame::kAccountShownPaneId || id == CMainFrame::kAccountCountPaneId)) {
    static_cast<CCmdUI*>(extra)->SetText(id == CMainFrame::kAccountShownPaneId ? ShownAccountsText()
                                                                               : RowCountText());
    return TRUE;
  }
  bool enabled = true;
  int check = -1;
  if (!handlerInfo && (code == CN_COMMAND || code == CN_UPDATE_COMMAND_UI) &&
      CommandRule(id, enabled, check)) {
    if (code == CN_UPDATE_COMMAND_UI) {
      auto* ui = static_cast<CCmdUI*>(extra);
      ui->Enable(enabled ? TRUE : FALSE);
      if (check >= 0) ui->SetCheck(check);
      return TRUE;
    }
    // A command its rule disables is not carried out, from a menu or a key.
    if (!enabled) return TRUE;
    if (RunAccountCommand(id)) return TRUE;
  }
  return CListView::OnCmdMsg(id, code, extra, handlerInfo);
}

// True means the command is finished, even when no account was selected and nothing was sent;
// false passes it to the base class. Call it only after CommandRule has enabled the id.
bool CZevIdavView::RunAccountCommand(UINT id) {
  const CAcctItem* acct = SelectedAccount();
  if (const SStatusCommand* command = FindStatusCommand(id)) {
    if (acct) m_global->SendAcctFlagChange(*acct, command->status, command->flag, "Rudorar");
    return true;
  }
  switch (id) {
    case kCmdLossLimit:
    case kCmdMaintExcess:
      if (acct) AdjustAccountValue(*acct, id == kCmdLossLimit);
      return true;
    case kCmdWatchQuotes:
    case kCmdStopWatchingQuotes:
      WatchQuotes(id == kCmdWatchQuotes);
      return true;
    case kCmdFilterByCell:
      FilterByCell();
      return true;
    default:
      // The list's own handlers (copy, select all, the filter commands) carry it out.
      return false;
  }
}

// Serves both the loss limit and the maintenance excess: the dialog starts from the account's
// present value, and OK sends a change request. The account record itself is not altered here.
void CZevIdavView::AdjustAccountValue(const CAcctItem& acct, bool lossLimit) {
  CAdjNetLiq dialog(GetParentFrame());
  dialog.m_account = acct.Acct;
  dialog.m_lossLimit = lossLimit;
  if (lossLimit) {
    const bool percent = (acct.Flags3 & kPercentLimit) != 0;
    dialog.m_kind = percent ? CAdjNetLiq::kPercent : CAdjNetLiq::kAmount;
    dialog.m_value = percent ? acct.MaxLossPct : acct.MaxLoss;
  } else {
    dialog.m_value = acct.MaintExcess;
  }
  // The connection is tested after the dialog closes, since it can be lost while the dialog is
  // open.
  if (m_global->DoModal(&dialog, true) != IDOK || !m_global->GetMainConnection()) return;
  CAcctMaintRqstMsg request;
  request.Action = 'C';
  request.MsgVersion = kMaintVersion;
  request.Instrument = acct.Instrument;
  request.Acct = acct.Acct;
  if (lossLimit) {
    request.UpdateFields |= kLossLimitField;
    const bool percent = dialog.m_kind == CAdjNetLiq::kPercent;
    // The whole flag word is sent with only the percentage bit changed: 0x408 becomes 0x8 for an
    // amount, and 0x8 becomes 0x408 for a percentage. The limit of the kind not chosen goes out as
    // 0.
    request.Flags3 = percent ? (acct.Flags3 | kPercentLimit) : (acct.Flags3 & ~kPercentLimit);
    request.MaxLossPct = percent ? dialog.m_value : 0;
    request.MaxLoss = percent ? 0 : dialog.m_value;
  } else {
    request.UpdateFields |= kExcessField;
    request.MaintExcess = dialog.m_value;
  }
  m_global->StampFromMainConnection(request);
  // Has to follow the stamping call so that the 0 stands. The origin fields below copy the source
  // fields and so depend on the same order.
  request.SourceThreadId = 0;
  request.OriginPid =
      m_global->CmdLine.OriginPid.IsEmpty() ? m_global->GetUserId() : m_global->CmdLine.OriginPid;
  request.OriginHostName = request.SourceHostName;
  request.OriginIp = request.SourceIp;
  m_global->SendToServer(request);
}

void CZevIdavView::WatchQuotes(bool watch) {
  const CItemInfo* row = SelectedRow();
  if (!row) return;
  // Watching and unwatching derive the name in the same way, so the erase finds what the insert
  // stored.
  const CString name = row->AcctRecord ? row->AcctRecord->Acct : row->AcctName;
  CPositionStore& positions = m_global->Cache.Positions();
  if (watch) {
    positions.MonitoredAccounts.insert(name);
  } else {
    positions.MonitoredAccounts.erase(name);
  }
  CQuoteRqstMsg request;
  for (const CPositionItemEx* position : row->Positions) {
    if (!position) continue;
    // Symbols are split into root and share class, and one without a class is requested with "*".
    // The suffix for the instrument is added before the split.
    CString root;
    CString shareClass;
    m_global->SplitShareClass(
        m_global->Cache.AddInstrumentSuffix(position->Sym, position->Instrument), root, shareClass);
    request.AddSym(root, shareClass.IsEmpty() ? "*" : shareClass.GetString());
  }
  // An account without positions is still added to or removed from the watched set; there is just
  // nothing to request.
  if (request.GetSymCount() == 0) return;
  // One request serves both directions: watching registers the symbols and asks for a snapshot,
  // while stopping sends the same symbols with both switched off.
  request.Registering = watch;
  request.SnapQuote = watch;
  request.Level = 1;
  request.FundamentalData = 1;
  request.TimeSalesType = 'N';
  ApplyClosePriceSetting(request, m_global->Cache.IsUseClosePrice());
  m_global->FrameHub.SendQuoteRequest(request, m_global->GetMainWindow(), false, false);
}

void CZevIdavView::FilterByCell() {
  if (!m_clickedRow || m_clickedColumn < 0) return;
  const CString text = GetCellText(m_clickedRow, m_clickedColumn);
  // An empty cell leaves the filter as it was.
  if (text.IsEmpty()) return;
  CFilterItem condition;
  if (const CFilterItem* existing = m_filter.GetCondition(m_clickedColumn)) condition = *existing;
  condition.Reset();
  // The column's kind decides what is compared: a number column tests for equality with
  // GetCellValue, a value-set column gets the cell's text as a value, and others take it as their
  // text. Any earlier condition on this column is replaced.
  condition.m_kind = CCbFilter::GetColumnKind(m_clickedColumn);
  if (condition.m_kind == CFilterItem::kNumber) {
    condition.m_number = GetCellValue(m_clickedRow, m_clickedColumn);
    condition.m_operator = CFilterItem::kEqual;
  } else if (condition.m_kind == CFilterItem::kValueSet) {
    condition.AddValue(text);
  } else {
    condition.m_text = text;
  }
  m_filter.SetCondition(m_clickedColumn, condition);
  m_filter.SetModified();
  Rebuild();
}

// --- Symbol lookup
// -----------------------------------------------------------------------------------------------

void CZevIdavView::OnSymbolLookup() {
  if (m_symLookup && m_symLookup->GetSafeHwnd()) {
    m_symLookup->SetFocus();
    return;
  }
  auto dialog = std::make_unique<CSymLookupDlg>(*m_global, this);
  // The member is set only once the window exists; if creation fails, the local pointer frees the
  // dialog and no reply receiver is registered.
  if (!dialog->Create(CSymLookupDlg::kTemplate, nullptr)) return;
  dialog->ShowWindow(SW_SHOW);
  m_symLookup = std::move(dialog);
  if (CMainFrame* frame = m_global->GetMainWindow()) {
    frame->SetReplyDialog(CMainFrame::ReplyDialog::SymbolLookup, &m_lookupReplies);
  }
}

LRESULT CZevIdavView::OnSymbolLookupClosed(WPARAM, LPARAM) {
  CloseSymbolLookup();
  return 0;
}

// Can be called repeatedly and with no dialog open. The main window's receiver is cleared only if
// it is still this view's, so one registered by somebody else stays in place.
void CZevIdavView::CloseSymbolLookup() {
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    if (frame->GetReplyDialog(CMainFrame::ReplyDialog::SymbolLookup) == &m_lookupReplies) {
      frame->SetReplyDialog(CMainFrame::ReplyDialog::SymbolLookup, nullptr);
    }
  }
  if (m_symLookup && m_symLookup->GetSafeHwnd()) m_symLookup->DestroyWindow();
  m_symLookup.reset();
}

void CZevIdavView::CLookupReplies::TakeReply(CBaseMsg& reply) {
  // A reply can arrive after the dialog's window has gone and is then dropped. The cast relies on
  // the main window passing only symbol lookup replies to this receiver.
  if (m_view.m_symLookup && m_view.m_symLookup->GetSafeHwnd()) {
    m_view.m_symLookup->TakeReply(static_cast<CSymLookupRplyMsg&>(reply));
  }
}

// --- Window messages
// -----------------------------------------------------------------------------------------------

void CZevIdavView::OnRButtonDown(UINT flags, CPoint pt) {
  // The list handles the click first, so the menu's rules see the selection that the click leaves.
  CListView::OnRButtonDown(flags, pt);
  ShowRowMenu(pt);
}

void CZevIdavView::OnDestroy() {
  // Comes before the base class so that the main window no longer holds a pointer to
  // m_lookupReplies when the view goes.
  CloseSymbolLookup();
  CListView::OnDestroy();
}

bool CZevIdavView::EditCondition(const CString& title, int kind, int valueSource,
                                 CFilterItem& condition) {
  CFilterColumnDlg dialog(GetParentFrame());
  dialog.columnTitle = title;
  dialog.columnKind = kind;
  dialog.valueList = valueSource;
  dialog.condition = condition;
  // A new condition takes the column's kind, while one already set on the column keeps its own.
  // The caller's condition is written only on OK, so Cancel leaves it untouched.
  if (dialog.condition.m_kind != kind && !m_filter.GetCondition(m_filterColumn)) {
    dialog.condition.m_kind = kind;
  }
  if (!m_global || m_global->DoModal(&dialog, true) != IDOK) return false;
  condition = dialog.condition;
  return true;
}

// What the position summary asks of the cache and the order server for its rows: the quantity an
// order from a row proposes, closing the rows' positions in whole or in part, cancelling the open
// orders behind them, and exercising options.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/FlattenParams.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/SpreadTradeRow.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/InstrumentWindow.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsAdjOpgPosDlg.h"
#include "manager/trading/positions/PsCommRatesDlg.h"
#include "manager/trading/positions/PsExerciseDlg.h"
#include "manager/trading/positions/PsLocateDlg.h"
#include "manager/trading/ticket/L1Rules.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

// The question takes the kind of rows and then the percentage text. The caption takes the kind
// alone, and the percentage is appended to it by the caller.
constexpr UINT kTextFlattenQuestion = 6477;
constexpr UINT kTextFlattenCaption = 6478;
constexpr UINT kTextCancelQuestion = 6471;
// Both texts take the key itself, which is the account or the group id the cancel goes by.
constexpr UINT kTextCancelKeyQuestion = 7362;
constexpr UINT kTextCancelKeyCaption = 3880;
// The station's right to book opening positions (its fourth feature word).
constexpr std::uint32_t kOpeningRight = 0x4;
// The legs of a spread that went before a later one was refused.
constexpr UINT kTextLegsLeftLive = 8130;
constexpr UINT kTextLegsLeftCaption = 8131;
constexpr UINT kTextNoAllocRows = 6472;
constexpr UINT kTextNoAllocTrades = 6473;
// Tested against the station's first feature word, while kOpeningRight is tested against the
// fourth, so the two masks must not be mixed.
constexpr std::uint32_t kAllocationRight = 0x4000;
// Every mode of the cache's cancel: all orders of the symbol.
constexpr char kCancelEveryOrder = ';';

// A flatten command: the kind of rows it closes, its percentage, the order kind, and whether every
// row is selected first.
struct SPsFlattenCommand {
  UINT id;
  // A row kind of the hot key table. FindRowsClose turns it into the action handed to the cache
  // and the text shown in the question.
  UINT kind;
  // A value other than 100 also appears in the question and its caption.
  int percent;
  bool onClose;
  // Also narrows the rows: with it set, rows whose instrument is not 'E' are passed over.
  bool closingPrice;
  // Such a command is refused for login station type 'S' and greyed in the spreads mode, whatever
  // is selected.
  bool everyRow;
};
// Both the command handler and the menu update look an id up here, so the flags decide what runs
// and when it is enabled. The long, short, calls and puts entries still select every row: the view
// does not filter by kind but passes the kind's action on to ClosePositions.
constexpr SPsFlattenCommand kPsFlattenCommands[] = {
    {CPositionSummaryView::kCmdFlatten, hotkeys::kRowsCloseAll, 100, false, false, false},
    {CPositionSummaryView::kCmdFlatten75, hotkeys::kRowsCloseAll, 75, false, false, false},
    {CPositionSummaryView::kCmdFlatten50, hotkeys::kRowsCloseAll, 50, false, false, false},
    {CPositionSummaryView::kCmdFlatten25, hotkeys::kRowsCloseAll, 25, false, false, false},
    {CPositionSummaryView::kCmdFlattenOnClose, hotkeys::kRowsCloseAll, 100, true, false, false},
    {CPositionSummaryView::kCmdFlattenClosingPrice, hotkeys::kRowsCloseAll, 100, false, true,
     false},
    {CPositionSummaryView::kCmdFlattenAll, hotkeys::kRowsCloseAll, 100, false, false, true},
    {CPositionSummaryView::kCmdFlattenAllLong, hotkeys::kRowsCloseLong, 100, false, false, true},
    {CPositionSummaryView::kCmdFlattenAllShort, hotkeys::kRowsCloseShort, 100, false, false, true},
    {CPositionSummaryView::kCmdFlattenAllCalls, hotkeys::kRowsCloseCalls, 100, false, false, true},
    {CPositionSummaryView::kCmdFlattenAllPuts, hotkeys::kRowsClosePuts, 100, false, false, true},
    {CPositionSummaryView::kCmdFlattenAllOnClose, hotkeys::kRowsCloseAll, 100, true, false, true},
    {CPositionSummaryView::kCmdFlattenAllClosingPrice, hotkeys::kRowsCloseAll, 100, false, true,
     true},
};

// Bit 0 of Flags marks a leg: Flags 5 is a leg, Flags 4 is not. A null record answers false, so a
// caller that goes on to use the record must test it for null as well.
bool PsIsLegRecord(const CPositionItemEx* record) { return record && (record->Flags & 1) != 0; }

// A request of the window to the order server, stamped with where it comes from: the main
// connection's source, the process id (in manager mode the trader's the manager stands in for)
// and the window's frame, which its replies find. False without the main connection.
template <class Request>
bool PsSendStamped(Request& request, bool managerOrigin, CBaseFrame& frame) {
  CStationSession& session = StationSession();
  // Nothing is stamped or sent without the main connection, and the false result lets a caller
  // with two linked requests stop before the second.
  if (!session.HasMainConnection()) return false;
  session.StampFromMainConnection(request);
  const CQxCmdLineInfo& line = StationCmdLine();
  request.OriginPid = managerOrigin && !line.OriginPid.IsEmpty() ? line.OriginPid : line.Pid;
  // The origin is copied from the source fields, so these lines have to follow the stamping above.
  request.OriginHostName = request.SourceHostName.Get();
  request.OriginIp = request.SourceIp.Get();
  request.SourceThreadId = frame.GetWireId();
  session.SendToServer(&request);
  // True means the request was handed to the session. It says nothing about the server's answer,
  // which comes later to the frame.
  return true;
}

// The record of the one selected symbol row, whose booking a dialog changes; null without one.
const CPositionItemEx* PsEditedRecord(const CPositionSummaryView& view) {
  // The record still belongs to the row, so callers copy what they need into their dialog before
  // it runs and do not touch the record afterwards. Legs are not filtered here; the menu updates
  // of the dialogs' commands do that.
  const CPosRow* row = view.GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  return record && !record->Sym.IsEmpty() ? record : nullptr;
}

// Whose open orders a row's cancel takes, copied from the row's record: a cancel may wait for
// the send rate or show a refusal, and the messages served meanwhile may free the records of
// the rows still to come (a new account list clears every position).
struct SPsRowOrders {
  CString sym;
  CString acct;
  char instrument = 0;
};

// The braces fill the fields in the order they are declared. Since sym and acct have the same
// type, swapping them in the struct would still compile and exchange the two.
SPsRowOrders PsRowOrdersOf(const CPositionItemEx& record) {
  return {record.Sym, record.Acct, record.Instrument};
}

// No is the default button, so a stray Enter does not confirm, and any result other than Yes
// counts as a refusal.
bool PsAskYesNo(CWnd* owner, const CString& text, const CString& caption) {
  return XMessageBox(owner->GetSafeHwnd(), text, caption,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, nullptr) == IDYES;
}

// Null means the id is no flatten command. OnUpdateRequestCommand relies on that to go on to the
// cancel commands.
const SPsFlattenCommand* FindPsFlattenCommand(UINT id) {
  const auto* found =
      std::find_if(std::begin(kPsFlattenCommands), std::end(kPsFlattenCommands),
                   [id](const SPsFlattenCommand& command) { return command.id == id; });
  return found == std::end(kPsFlattenCommands) ? nullptr : found;
}

}  // namespace

// --- The quantity of an order from a row ---------------------------------------------------------

int CPositionSummaryView::DefaultOrderQty(const CString& side, const CString& symbol, int position,
                                          char instrument) const {
  // The quantity is settled in steps: the symbol's own sizes are collected, then a future or
  // option without such sizes takes its class default, and everything else goes through the rules
  // for opening, closing and increasing together with the signed position.
  if (!m_station) return 0;
  const CAppSettings& settings = StationSettings();
  l1::SQuantitySources sources;
  sources.lotSize = StationSymbols().GetSymbolLotSize(symbol);
  sources.roundLot = StationSymbols().GetSymbolRoundLot(symbol);
  // The per-symbol quantity counts only while its setting is on and the symbol is known to the
  // cache. Otherwise the source keeps its initial value.
  if (settings.VurGeneral.QtyPerSym) {
    if (const CSymInfo* info = StationCache().FindSymInfo(symbol)) sources.perSymbol = info->Qty;
  }
  // One positive size is enough. A future with a lot size of 5 goes on to DefaultQuantity, while a
  // future with none of the three returns Foe.DefQty at once and its position is not looked at.
  const bool fromSymbol = sources.lotSize > 0 || sources.roundLot > 0 || sources.perSymbol > 0;
  // Futures and options take their class's default before any rule of the position.
  if (!fromSymbol && instrument == 'F') return settings.Foe.DefQty;
  if (!fromSymbol && instrument == 'O') return settings.Ooe.DefQty;
  l1::SQuantityRule rule;
  rule.qtyToOpen = settings.VurGeneral.QtyToOpen;
  rule.qtyToClose = settings.VurGeneral.QtyToClose;
  rule.qtyToInc = settings.VurGeneral.QtyToInc;
  // The rounding setting is read when the rule calls this, so nothing local is captured and the
  // function can outlive this call.
  rule.half = [](int held) {
    return StationFormatting().HalfQuantity(held, StationSettings().Misc.RoundUp);
  };
  // This is a search within the text, not a comparison: a longer side text that contains the buy
  // word also counts as a buy.
  const bool buy = side.Find(LoadResText(kTextBuy)) >= 0;
  return l1::DefaultQuantity(buy, position, rule, sources);
}

// --- Closing positions ---------------------------------------------------------------------------

void CPositionSummaryView::FlattenSelected(UINT kind, int percent, bool confirm, bool onClose,
                                           bool closingPrice) {
  if (!m_station) return;
  // An unknown kind ends here, before a question is shown or a row is read.
  const hotkeys::SRowsClose* found = hotkeys::FindRowsClose(kind);
  if (!found) return;
  // The question needs both the caller's wish and the user's setting. With the setting off, a menu
  // command closes the rows without asking.
  if (confirm && StationSettings().Misc.MultiCoverConfirm) {
    const CString kindText = hotkeys::RowsKindText(found->kindText);
    CString percentText;
    // Stays empty for a full close. For 75 it becomes " (75%)", the doubled sign in the format
    // printing a single one.
    if (percent != 100) percentText.Format(" (%d%%)", percent);
    const CString question =
        FormatResText(kTextFlattenQuestion, kindText.GetString(), percentText.GetString());
    const CString caption = FormatResText(kTextFlattenCaption, kindText.GetString()) + percentText;
    if (!PsAskYesNo(this, question, caption)) return;
  }
  // The rows first: the cache's sends may change the list under a walk over it.
  std::vector<CFlattenParams> requests;
  // The selection is read after the question is answered, so it reflects rows that changed while
  // the box was open.
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    // Flat rows have nothing to close, legs are closed through their spread, and the quote info is
    // dereferenced below for the option side and the destination.
    if (!record || record->Position == 0 || !row->QuoteInfo || PsIsLegRecord(record)) continue;
    if (closingPrice && record->Instrument != 'E') continue;
    CFlattenParams request;
    request.Instrument = record->Instrument;
    request.OptionSide = row->QuoteInfo->PutCall;
    request.Sym = record->Sym;
    request.Acct = record->Acct;
    // The destination is looked for in three steps: by the record's symbol, by the quote's symbol,
    // and last by the alternative for the listing exchange. The request is kept even if all three
    // give nothing.
    request.Dest = StationDests().GetSymbolDest(record->Sym);
    if (request.Dest.IsEmpty()) request.Dest = StationDests().GetSymbolDest(row->QuoteInfo->Sym);
    if (request.Dest.IsEmpty()) {
      request.Dest =
          StationDests().GetListExchAltDest(row->QuoteInfo.get(), row->QuoteInfo->Instrument);
    }
    request.Tif = "DAY";
    // The share goes along as a percentage. No quantity is worked out here, so a 50 percent close
    // of 300 is sent as 50, not as 150.
    request.Percent = percent;
    request.OnClose = onClose;
    request.DefaultPrice = closingPrice;
    requests.push_back(request);
  }
  for (const CFlattenParams& request : requests) {
    // The action carries the kind of rows. For a command such as the one for long positions,
    // requests for the other selected rows are passed along too, with the same action.
    StationCache().ClosePositions(&request, found->action, m_frame);
  }
}

// --- Cancelling orders ---------------------------------------------------------------------------

void CPositionSummaryView::CancelSelected(UINT id) {
  // The command ids must run in the same order as the cancel table, because the distance from
  // kCmdCancelAll is the index: that id gives entry 0 and the next id entry 1. A null entry ends
  // the command.
  const hotkeys::SRowsCancel* cancel = hotkeys::RowsCancelAt(static_cast<int>(id - kCmdCancelAll));
  if (!m_station || !cancel) return;
  if (StationSettings().Misc.MultiCxlConfirm) {
    const CString kindText = hotkeys::RowsKindText(cancel->kindText);
    if (!PsAskYesNo(this, FormatResText(kTextCancelQuestion, kindText.GetString()),
                    FormatResText(kTextCancelAllOrders, kindText.GetString()))) {
      return;
    }
  }
  std::vector<SPsRowOrders> rows;
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    // The position is not tested, because a flat row may still have open orders. Legs are left
    // out.
    if (record && !record->Sym.IsEmpty() && !PsIsLegRecord(record))
      rows.push_back(PsRowOrdersOf(*record));
  }
  // From here on only the copies are used, so a row that disappears during one cancel does not
  // disturb the next.
  for (const SPsRowOrders& orders : rows) {
    StationCache().CancelOpenOrders(orders.sym, cancel->mode, orders.acct, orders.instrument,
                                    nullptr, nullptr);
  }
}

// Cancels by a key taken from the one selected row, its account or its group id, and applies it to
// all rows of the view that share the key, selected or not.
void CPositionSummaryView::CancelKeyOrders(UINT id) {
  const CPosRow* selected = GetSingleSelectedRow();
  if (!m_station || !selected || !selected->PosItem) return;
  // Any id other than kCmdCancelAccount goes by group, so a further command routed here would need
  // its own case.
  const bool byAccount = id == kCmdCancelAccount;
  // Reads the row's record without a test, so callers must have checked PosItem first, as both
  // uses below do.
  const auto keyOf = [byAccount](const CPosRow& row) {
    return byAccount ? row.PosItem->Acct : row.BoGroupId;
  };
  // A copy, since the selected row may be gone once the question has been answered. The pointer
  // `selected` is not used after this.
  const CString key = keyOf(*selected);
  // No key would take every row without one: the orders of accounts the trader never chose.
  if (key.IsEmpty()) return;
  if (StationSettings().Misc.MultiCxlConfirm &&
      !PsAskYesNo(this, FormatResText(kTextCancelKeyQuestion, key.GetString()),
                  FormatResText(kTextCancelKeyCaption, key.GetString()))) {
    return;
  }
  // The question may have let messages change the list: the rows are read after it.
  std::vector<SPsRowOrders> rows;
  for (const CPosRow* row : m_items) {
    // The null tests have to stay ahead of keyOf, which dereferences the record.
    if (!row || !row->PosItem || PsIsLegRecord(row->PosItem) || keyOf(*row) != key) continue;
    if (!row->PosItem->Sym.IsEmpty()) rows.push_back(PsRowOrdersOf(*row->PosItem));
  }
  for (const SPsRowOrders& orders : rows) {
    // The key has done its work in choosing the rows. The cancel itself goes by symbol, account
    // and instrument, so a group cancel takes the orders of each matching row's symbol in that
    // row's account.
    StationCache().CancelOpenOrders(orders.sym, kCancelEveryOrder, orders.acct, orders.instrument,
                                    nullptr, nullptr);
  }
}

// --- Exercising options
// ---------------------------------------------------------------------------

bool CPositionSummaryView::CanExercise() const {
  // Only a long option position with quote info qualifies. The menu update and the command share
  // this test, and the command relies on it for a non-null row and record.
  const CPosRow* row = GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  return record && !record->Sym.IsEmpty() && record->Position > 0 && record->Instrument == 'O' &&
         row->QuoteInfo && !PsIsLegRecord(record) && m_mode != kSpreads;
}

// Exercising sends two linked requests, one for the option and one for the stock. The row is found
// again by key after the dialog, and its position is checked once more before anything is built.
void CPositionSummaryView::ExerciseOption() {
  if (!m_station || !m_frame || !CanExercise()) return;
  const CPositionItemEx* record = GetSingleSelectedRow()->PosItem;
  // Taken before the dialog opens, because the key has to outlast the record it is made from.
  const CString key = PositionKey(record->Sym, record->Acct, record->Instrument);
  CPsExerciseDlg dialog;
  // The dialog starts with the whole position, which is also its upper limit.
  dialog.quantity = dialog.maxQuantity = record->Position;
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  // The dialog let messages through: the row may have gone or changed while it was open.
  const CPosRow* row = FindRow(key);
  record = row ? row->PosItem : nullptr;
  // If 10 were entered and the position has meanwhile dropped to 6, nothing is sent. The quantity
  // is not cut down to fit.
  if (!record || !row->QuoteInfo || dialog.quantity > record->Position) return;
  const CQuoteInfo& option = *row->QuoteInfo;
  // The setting holds the displayed word, so it is compared with the loaded text and reduced to a
  // one-letter code.
  const char cover = StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
  CTradeMaintRqstMsg optionSide;
  CTradeMaintRqstMsg stockSide;
  BuildPsExerciseRequests(*record, option, dialog.quantity, cover,
                          DateTimeToText(StationSession().GetServerTime()), optionSide, stockSide);
  optionSide.Dest = SymbolDest(&option);
  if (optionSide.Dest.IsEmpty()) optionSide.Dest = FirstEnabledDest('O');
  // This needs the stock symbol that BuildPsExerciseRequests has filled in. The lookup may find no
  // quote; SymbolDest then returns an empty text and the first enabled stock destination is used.
  stockSide.Dest = SymbolDest(StationCache().FindQuoteInfo(stockSide.Sym));
  if (stockSide.Dest.IsEmpty()) stockSide.Dest = FirstEnabledDest('E');
  // The option side goes first. If it cannot be sent, the stock side is not tried, so no stock
  // request goes out alone.
  for (CTradeMaintRqstMsg* request : {&optionSide, &stockSide}) {
    if (!PsSendStamped(*request, m_managerMode, *m_frame)) return;
  }
}

// A null quote gives an empty text, which lets callers pass a lookup's result straight in and fall
// back on their own.
CString CPositionSummaryView::SymbolDest(const CQuoteInfo* quote) const {
  if (!m_station || !quote) return {};
  CString dest = StationDests().GetSymbolDest(quote->Sym);
  if (dest.IsEmpty()) dest = StationDests().GetListExchDest(quote, quote->Instrument);
  return dest;
}

// The order of the destination list decides when several qualify. Entries named "*", those of type
// 'A' and disabled ones are passed over, and an empty text means none was left.
CString CPositionSummaryView::FirstEnabledDest(char instrument) const {
  if (!m_station) return {};
  for (const auto& info : StationDestInfo()) {
    if (info && info->Instrument == instrument && info->Dest != "*" && info->Type != 'A' &&
        info->Enabled) {
      return info->Dest;
    }
  }
  return {};
}

// --- Commands ------------------------------------------------------------------------------------

void CPositionSummaryView::OnFlattenCommand(UINT id) {
  const SPsFlattenCommand* command = FindPsFlattenCommand(id);
  if (!command || !m_station) return;
  if (command->everyRow) {
    // A supervising station closes nothing of every row.
    if (StationSession().GetLoginStationType() == 'S') return;
    // Index -1 makes the list control apply the state to all items. The selection stays that way
    // even when the question that follows is answered with No.
    GetListCtrl().SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Asking is requested for each menu command, but FlattenSelected still leaves the question out
  // when the user's setting is off.
  FlattenSelected(command->kind, command->percent, true, command->onClose, command->closingPrice);
}

// The two key cancels are split off first because CancelSelected turns its id into a table index,
// and theirs are not meant for that table.
void CPositionSummaryView::OnCancelCommand(UINT id) {
  if (id == kCmdCancelAccount || id == kCmdCancelGroup) {
    CancelKeyOrders(id);
  } else {
    CancelSelected(id);
  }
}

// One handler serves three groups of commands in turn: flatten, cancel of the selected rows, and
// cancel by account or group. The last group also gets its key written into the menu text.
void CPositionSummaryView::OnUpdateRequestCommand(CCmdUI* cmd) {
  CListCtrl& list = GetListCtrl();
  const bool spreads = m_mode == kSpreads;
  // Whether a selected row is a symbol row that passes `test`.
  const auto anySelected = [&](bool legsToo) {
    for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
         item = list.GetNextItem(item, LVNI_SELECTED)) {
      const CPosRow* row = RowAt(item);
      const CPositionItemEx* record = row ? row->PosItem : nullptr;
      if (!record || record->Sym.IsEmpty() || PsIsLegRecord(record)) continue;
      // In the spreads mode a row qualifies only when the caller passes true. The cancels do,
      // while closing the selected rows stays disabled there.
      if (legsToo || !spreads) return true;
    }
    return false;
  };
  const UINT id = cmd->m_nID;
  if (const SPsFlattenCommand* command = FindPsFlattenCommand(id)) {
    if (command->everyRow) {
      cmd->Enable(!spreads && (!m_station || StationSession().GetLoginStationType() != 'S'));
    } else {
      cmd->Enable(anySelected(false));
    }
    return;
  }
  // The range test needs the cancel ids to be consecutive from kCmdCancelAll to
  // kCmdCancelSellsAndShorts. A new id in between is covered without a change here.
  if (id >= kCmdCancelAll && id <= kCmdCancelSellsAndShorts) {
    cmd->Enable(anySelected(true));
    return;
  }
  const CPosRow* row = GetSingleSelectedRow();
  const bool on = row && row->PosItem && !PsIsLegRecord(row->PosItem);
  // An empty key covers three cases: no single row selected, a leg, or a row without an account or
  // group. The command is then disabled and its text is left as it was, matching the refusal of an
  // empty key in CancelKeyOrders.
  const CString key = !on                       ? CString()
                      : id == kCmdCancelAccount ? row->PosItem->Acct
                                                : row->BoGroupId;
  cmd->Enable(!key.IsEmpty());
  if (key.IsEmpty()) return;
  cmd->SetText(FormatResText(id == kCmdCancelAccount ? kTextCancelAcctMenu : kTextCancelGroupItem,
                             key.GetString()));
}

void CPositionSummaryView::OnUpdateExercise(CCmdUI* cmd) { cmd->Enable(CanExercise()); }

// --- Order windows from the rows -----------------------------------------------------------------

CString CPositionSummaryView::SideForPart(const CString& side, RowPart part, int position) {
  // Without a part the given side stands. With one, the side closes the position: 300 gives the
  // sell text and -300 the buy text, and the `side` argument is ignored.
  if (part == RowPart::kNone) return side;
  return LoadResText(position > 0 ? kTextSell : kTextBuy);
}

// The sign is dropped for a whole row, so -300 gives 300. Half and quarter go to helpers that take
// the rounding setting, and a view without a station gives 0 for a half.
int CPositionSummaryView::PartQuantity(RowPart part, int position) const {
  const bool roundUp = m_station && StationSettings().Misc.RoundUp;
  switch (part) {
    case RowPart::kWhole:
      return std::abs(position);
    case RowPart::kHalf:
      return m_station ? StationFormatting().HalfQuantity(position, roundUp) : 0;
    case RowPart::kQuarter:
      return QuarterQuantity(position, roundUp);
    case RowPart::kNone:
      break;
  }
  return 0;
}

// Three outcomes are possible: a single symbol row opens an instrument window, a single spread row
// sends its closing order directly, and otherwise the selected symbols go to the list window if
// the program was started with it.
void CPositionSummaryView::OpenOrderWindow(const CString& side, RowPart part, bool force) {
  if (!m_station) return;
  CListCtrl& list = GetListCtrl();
  // The closing commands pass `force`, so for them a single row does not reach the list window
  // even when the OeWnd setting is not 0.
  if (list.GetSelectedCount() == 1 && (StationSettings().General.OeWnd == 0 || force)) {
    const CPosRow* row = GetSingleSelectedRow();
    if (!row) return;
    if (row->IsGroup) {
      // A spread is closed through its own order; the side actions leave it alone.
      if (part != RowPart::kNone) SendSpreadOrder(*row, part);
      return;
    }
    const CPositionItemEx* record = row->PosItem;
    // The account is required here because the window is opened for it. Legs are refused since
    // they are handled through their spread.
    if (!record || record->Sym.IsEmpty() || record->Acct.IsEmpty() || PsIsLegRecord(record)) {
      return;
    }
    SWindowArgs args;
    // For an option the row's quote symbol is preferred, and the record's symbol serves when the
    // row has none.
    args.symbol =
        record->Instrument == 'O' && !row->QuoteSymbol.IsEmpty() ? row->QuoteSymbol : record->Sym;
    args.account = record->Acct;
    args.side = SideForPart(side, part, record->Position);
    args.quantity = PartQuantity(part, record->Position);
    args.linkSource = m_frame;
    args.placeOwner = m_frame;
    OpenInstrumentWindow(StationWindows(), record->Instrument, args, true);
    return;
  }
  if (!StationCmdLine().ListOE || list.GetSelectedCount() == 0) return;
  std::vector<CString> symbols;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    // Futures are kept out of the list, as are rows without a quote symbol. A null record passes
    // the leg test, so such a row still counts by its quote symbol.
    if (!row || row->QuoteSymbol.IsEmpty() || PsIsLegRecord(row->PosItem) ||
        StationSymbols().IsFuturesSymbol(row->QuoteSymbol, false)) {
      continue;
    }
    symbols.push_back(row->QuoteSymbol);
  }
  // The list takes the side the command chose for every one of its rows.
  if (!symbols.empty()) StationWindows().OpenLoeWindow(side, symbols);
}

void CPositionSummaryView::OnOrderWindowCommand(UINT id) {
  switch (id) {
    case kCmdBuyWindow:
      OpenOrderWindow(LoadResText(kTextBuy));
      break;
    case kCmdSellWindow:
      OpenOrderWindow(LoadResText(kTextSell));
      break;
    case kCmdShortWindow:
      OpenOrderWindow(LoadResText(kTextShortSide));
      break;
    case kCmdCloseWindow:
      // The empty side is never shown: SideForPart replaces it with the side that closes the row's
      // position.
      OpenOrderWindow(CString(), RowPart::kWhole, true);
      break;
    case kCmdHalfWindow:
      OpenOrderWindow(CString(), RowPart::kHalf, true);
      break;
    case kCmdQuarterWindow:
      OpenOrderWindow(CString(), RowPart::kQuarter, true);
      break;
    default:
      break;
  }
}

// The side windows and the closing windows follow different rules. Closing needs a position or a
// spread's group row, while a side window needs just a symbol to trade.
void CPositionSummaryView::OnUpdateOrderWindow(CCmdUI* cmd) {
  const CPosRow* row = GetSingleSelectedRow();
  const CPositionItemEx* record = row ? row->PosItem : nullptr;
  const UINT id = cmd->m_nID;
  if (id == kCmdBuyWindow || id == kCmdSellWindow || id == kCmdShortWindow) {
    const bool listed = m_station && StationCmdLine().ListOE;
    // With the list window available, any selection is enough, and OpenOrderWindow drops the rows
    // that do not fit. Without it, one symbol row outside the spreads mode is needed.
    cmd->Enable(listed ? GetListCtrl().GetSelectedCount() > 0
                       : row && !row->QuoteSymbol.IsEmpty() && !PsIsLegRecord(record) &&
                             m_mode != kSpreads);
    return;
  }
  // The closing windows: a symbol row that holds a position, or a spread's group row.
  cmd->Enable(record && !record->Sym.IsEmpty() && (record->Position != 0 || row->IsGroup) &&
              !PsIsLegRecord(record));
}

// --- Commission rates ----------------------------------------------------------------------------

void CPositionSummaryView::OnUpdateCommRates(CCmdUI* cmd) {
  cmd->Enable(m_station && StationSession().GetLoginStationType() != 'S');
}

void CPositionSummaryView::OnCommRates() {
  // Repeats the menu's condition, so the command also does nothing when it arrives by another way
  // than the menu.
  if (!m_station || StationSession().GetLoginStationType() == 'S') return;
  CAppSettings& settings = StationSettings();
  CCommRatesDlg dialog(TheGlobal());
  // The dialog works on copies, so leaving it without OK changes no setting.
  dialog.secFeeOn = settings.SecFee;
  dialog.secRate = settings.SecRate;
  dialog.equityComm = settings.EquityComm;
  dialog.equityCommUnit = settings.EquityCommMode;
  dialog.futureComm = settings.FutureComm;
  dialog.optionsComm = settings.OptionsComm;
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  settings.SecFee = dialog.secFeeOn;
  settings.SecRate = dialog.secRate;
  settings.EquityComm = dialog.equityComm;
  settings.EquityCommMode = dialog.equityCommUnit;
  settings.FutureComm = dialog.futureComm;
  settings.OptionsComm = dialog.optionsComm;
  // The order matters: the new rates are stored first, the positions are refreshed with them in
  // place, and only then are the windows told to recount.
  StationCache().Positions().RefreshAllPositions();
  // A failed write is only logged. The new rates stay in effect in memory for the running session.
  if (!settings.SaveFees())
    StationSession().WriteLog(CString("Could not write ") + CAppSettings::kFeesFile);
  // Every position window, this one among them, recounts its totals and repaints.
  StationHub().BroadcastCommissionRatesChanged();
}

// --- The closing order of a spread
// ----------------------------------------------------------------

bool CPositionSummaryView::BuildSpreadOrder(const CPositionItemEx& group, const CString& spreadId,
                                            const COrderUpdateItem& spreadOrder, RowPart part,
                                            char source, char cover, COrderMsg& order) {
  // The ratio is the divisor below, so zero has to be refused here. The caller then sends nothing.
  if (part == RowPart::kNone || spreadOrder.LegRatioQty == 0) return false;
  // Turns the group's position into a number of spreads; the divisions drop fractions. With a
  // position of -30 and a ratio of 2 there are -15 spreads; half gives -7 and a quarter -3, and
  // after the sign is dropped the order is for 15, 7 or 3.
  int quantity = group.Position / spreadOrder.LegRatioQty;
  if (part == RowPart::kHalf) quantity /= 2;
  if (part == RowPart::kQuarter) quantity /= 4;
  quantity = std::abs(quantity);
  order.AddReason(MsgReasons::Create);
  order.OrderFlags2 |= COrderMsg::kFlag2ComplexOption;
  order.Source = source;
  order.Instrument = 'O';
  order.Sym = group.Sym;
  const int blank = group.Sym.Find(' ');
  // The underlying is the text before the first blank, so "XYZ 50" gives "XYZ". A symbol without a
  // blank is taken whole.
  order.Underlying = blank < 0 ? group.Sym : group.Sym.Left(blank);
  // The spread as a whole is marked as a buy whichever way it is held. The closing direction is
  // carried by the side of each leg.
  order.Side = 'B';
  order.Acct = group.Acct;
  order.Dest = spreadOrder.Dest;
  order.Tif = spreadOrder.Tif;
  // The time in force '3' stands for 180 seconds and '5' for 300. Other codes carry no duration.
  order.TifSeconds = spreadOrder.Tif == '3' ? 180 : (spreadOrder.Tif == '5' ? 300 : 0);
  order.SpreadId = spreadId;
  order.CoverUncover = cover;
  order.Currency = spreadOrder.Currency;
  order.CoverPos = true;
  order.Qty = quantity;
  // Equal to the quantity, so no part of the order's size is held back from display.
  order.Display = quantity;
  order.BidPrice = 0;
  order.AskPrice = 0;
  return true;
}

// Closes a spread in three stages: the order is built from the trade that opened it, the legs are
// added from the cache, and then each leg is sent, followed by the spread itself. Nothing is sent
// until all legs are collected.
void CPositionSummaryView::SendSpreadOrder(const CPosRow& group, RowPart part) {
  if (!m_station || !m_frame || !group.PosItem) return;
  CBaseCache& cache = StationCache();
  const auto& spreads = cache.GetSpreadTradeRows();
  const auto spread = spreads.find(group.SpreadId);
  if (spread == spreads.end() || spread->second.empty()) return;
  // The first entry stands for the whole spread: the order behind its first trade supplies the
  // destination, time in force, currency and ratio used above the legs.
  const CSpreadTradeRow* first = spread->second.begin()->second.get();
  if (!first || !first->Position || first->Trades.empty()) return;
  const COrderUpdateItem* spreadOrder = cache.FindOrderByNumber(first->Trades[0]->OrderRecordId);
  if (!spreadOrder) return;
  const char cover = StationSettings().Ooe.Covered == LoadResText(kTextCovered) ? 'C' : 'U';
  COrderMsg order;
  if (!BuildSpreadOrder(*group.PosItem, group.SpreadId, *spreadOrder, part,
                        m_managerMode ? 'M' : 'S', cover, order)) {
    return;
  }
  // The order is made a market order by its displayed word, so the price passed along is 0.
  StationOrderChecker().ApplyOrderTypeText(&order, CString(), LoadResText(kTextMarketWord), 0.0,
                                           nullptr);
  for (const auto& [key, legRow] : spread->second) {
    const CPositionItemEx* leg = legRow ? legRow->Position.get() : nullptr;
    // The trade test must come before Trades[0] is read below. A leg without a position or a trade
    // is left out of the order.
    if (!leg || legRow->Trades.empty()) continue;
    CQuoteInfo* quote = cache.FindQuoteInfo(cache.AddInstrumentSuffix(leg->Sym, leg->Instrument));
    // Without a quote the order is not looked up and stays null, so the one test below covers both
    // a missing quote and a missing order.
    const COrderUpdateItem* legOrder =
        quote ? cache.FindOrderByNumber(legRow->Trades[0]->OrderRecordId) : nullptr;
    if (!legOrder) continue;
    if (leg->Instrument == 'E') order.ListingExch = quote->QuoteKind;
    auto item = std::make_unique<COrderLegItem>();
    item->LegInstrument = leg->Instrument;
    item->LegSym = quote->Sym;
    item->LegMaturity = quote->ExpirationDate.GetString();
    item->LegStrikePrice = quote->StrikePrice();
    item->LegPutCall = quote->PutCall;
    item->LastPrice = quote->LastPrice;
    item->BidPrice = quote->BidPrice;
    item->AskPrice = quote->AskPrice;
    // Ratio and open/close code come from the order behind this leg, not from the one that
    // supplied the spread's fields.
    item->LegRatioQty = legOrder->LegRatioQty;
    item->LegOpenClose = legOrder->OpenClose;
    // The opposite of what is held: a leg of 5 is sold and a leg of -5 is bought.
    item->LegSide = leg->Position > 0 ? 'S' : 'B';
    order.Legs.push_back(std::move(item));
  }
  // Sending may show boxes and serve messages, during which the window can be destroyed. The guard
  // is asked after each send, before a member is touched again.
  CWndGuard guard(this);
  CString sent;
  for (const auto& leg : order.Legs) {
    COrderMsg legOrder;
    CMsgConversions::LegToOrderMsg(&legOrder, leg.get(), &order);
    // The id is stored in the leg item, which the order owns, so the spread sent afterwards refers
    // to the leg orders that have gone out.
    leg->LegTempId = StationHub().SendOrder(&legOrder, m_frame, nullptr, true);
    if (!guard.IsAlive()) return;
    // An empty id means the leg was not sent. The remaining legs and the spread are then given up:
    // if the third of three is refused, the box names the first two. When the first one is refused
    // nothing is live, and no box is shown.
    if (leg->LegTempId.IsEmpty()) {
      // The checks said why this leg stays; the trader must know the ones that went are live
      // without their spread.
      if (!sent.IsEmpty()) {
        XMessageBox(GetSafeHwnd(), FormatResText(kTextLegsLeftLive, sent.GetString()),
                    LoadResText(kTextLegsLeftCaption), MB_OK | MB_ICONWARNING, nullptr);
      }
      return;
    }
    sent += (sent.IsEmpty() ? "" : ", ") + leg->LegSym;
  }
  // The spread itself passes the checks a spread meets, as every order of a window does.
  StationHub().SendOrder(&order, m_frame, nullptr, true);
  // The warning is for the case where the legs went out but the spread was then refused. With a
  // closed window, a sent spread or no legs there is nothing to tell.
  if (!guard.IsAlive() || StationOrderChecker().LastPassSent() || sent.IsEmpty()) return;
  XMessageBox(GetSafeHwnd(), FormatResText(kTextLegsLeftLive, sent.GetString()),
              LoadResText(kTextLegsLeftCaption), MB_OK | MB_ICONWARNING, nullptr);
}

// --- Opening positions ---------------------------------------------------------------------------

void CPositionSummaryView::OnUpdateOpeningPosition(CCmdUI* cmd) {
  // Booking needs a station, manager mode and the feature bit together. Adding needs no more than
  // that, while adjusting also needs a single symbol row to start from.
  bool on = m_station && m_managerMode && (StationConfig().Features4 & kOpeningRight) != 0;
  if (cmd->m_nID == kCmdAdjustOpening) {
    const CPosRow* row = GetSingleSelectedRow();
    on = on && row && row->PosItem && !row->PosItem->Sym.IsEmpty() &&
         !PsIsLegRecord(row->PosItem) && m_mode != kSpreads;
  }
  cmd->Enable(on);
}

// Adding opens an empty dialog, while adjusting fills it from the selected row. Both end in the
// same request, which carries the dialog's values rather than the record's.
void CPositionSummaryView::OnOpeningPosition(UINT id) {
  if (!m_station || !m_frame) return;
  const bool adding = id == kCmdAddOpening;
  CAdjOpgPosDlg dialog(*this, adding);
  if (!adding) {
    const CPositionItemEx* record = PsEditedRecord(*this);
    if (!record) return;
    dialog.account = record->Acct;
    dialog.symbol = record->Sym;
    dialog.instrumentText = CCodeTexts::InstrumentCodeToString(record->Instrument);
    // These are copies, so the record is not needed again after the dialog, when it may no longer
    // exist.
    dialog.openingQty = record->OpeningPosition;
    dialog.closePrice = record->ClosePrice;
  }
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  COpeningPositionMaintRqstMsg request;
  request.Acct = dialog.account;
  request.Sym = dialog.symbol;
  request.Position = dialog.openingQty;
  request.ClosePrice = dialog.closePrice;
  // The false keeps the station's own process id as the origin, even in manager mode. The exercise
  // requests pass the mode instead.
  PsSendStamped(request, false, *m_frame);
}

// --- Locates -------------------------------------------------------------------------------------

void CPositionSummaryView::OnUpdateLocate(CCmdUI* cmd) {
  // Anyone may ask for a locate; changing a row's is the manager's, and only stocks are borrowed.
  bool on = m_station;
  if (cmd->m_nID == kCmdEditLocate) {
    const CPosRow* row = GetSingleSelectedRow();
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    // The row has to be a single stock position, shown outside the spreads mode and not a leg.
    on = on && m_managerMode && record && !record->Sym.IsEmpty() && record->Instrument == 'E' &&
         !PsIsLegRecord(record) && m_mode != kSpreads;
  }
  cmd->Enable(on);
}

// Works like OnOpeningPosition: an empty dialog for a new locate, one filled from the selected row
// for an edit, and one request built from the dialog's values after OK.
void CPositionSummaryView::OnLocate(UINT id) {
  if (!m_station || !m_frame) return;
  const bool adding = id == kCmdAddLocate;
  CPsLocateDlg dialog(*this, adding);
  if (!adding) {
    const CPositionItemEx* record = PsEditedRecord(*this);
    if (!record) return;
    dialog.account = record->Acct;
    dialog.symbol = record->Sym;
    dialog.locateQty = record->Locate;
    dialog.locateBroker = record->LocateBroker;
  }
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  CBulletMaintRqstMsg request;
  request.Acct = dialog.account;
  request.Sym = dialog.symbol;
  request.Locate = dialog.locateQty;
  request.LocateBroker = dialog.locateBroker;
  PsSendStamped(request, false, *m_frame);
}

// --- Conversions ---------------------------------------------------------------------------------

void CPositionSummaryView::OnUpdateConvert(CCmdUI* cmd) {
  // A conversion books the opening position anew, so it takes the right to book one.
  const bool right = m_station && m_managerMode && (StationConfig().Features4 & kOpeningRight) != 0;
  const CPosRow* row = GetSingleSelectedRow();
  const bool quoteRow = row && !row->QuoteSymbol.IsEmpty();
  // With several rows selected the command is enabled without looking at them, since OnConvert
  // passes over the ones that do not qualify. A single row must have a quote symbol.
  cmd->Enable(right && (GetListCtrl().GetSelectedCount() > 1 || quoteRow));
}

// Sends a pair of requests for each selected row that has a positive opening position, without
// asking first.
void CPositionSummaryView::OnConvert() {
  if (!m_station || !m_frame || m_mode == kSpreads) return;
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    // Short and empty opening positions are passed over, so only a value above zero is converted.
    if (!record || record->Sym.IsEmpty() || record->OpeningPosition <= 0 || PsIsLegRecord(record)) {
      continue;
    }
    // The opening position becomes the conversion, and the opening position is booked as none.
    CConversionMaintRqstMsg conversion;
    conversion.Acct = record->Acct;
    conversion.Sym = record->Sym;
    // An opening position of 500 is sent as a conversion of 500, followed by an opening position
    // of 0 for the same account and symbol.
    conversion.Conversion = record->OpeningPosition;
    COpeningPositionMaintRqstMsg opening;
    opening.Acct = record->Acct;
    opening.Sym = record->Sym;
    opening.Position = 0;
    // The close price and the mark are repeated from the record, so the request that sets the
    // quantity to 0 carries the row's current values for both.
    opening.ClosePrice = record->ClosePrice;
    opening.MarkToMkt = record->MarkToMkt;
    // The conversion goes first. If it cannot be sent, the opening position is not booked as 0,
    // and the remaining rows are left as they are.
    if (!PsSendStamped(conversion, false, *m_frame)) return;
    PsSendStamped(opening, false, *m_frame);
  }
}

// --- Allocating executions -----------------------------------------------------------------------

void CPositionSummaryView::OnUpdateAllocate(CCmdUI* cmd) {
  // Judges the row that holds the list's selection mark, not the whole selection. OnAllocate then
  // reads all selected rows and reports when none of them fits.
  const int mark = GetListCtrl().GetSelectionMark();
  const CPosRow* row = mark >= 0 ? RowAt(mark) : nullptr;
  cmd->Enable(m_station && (StationConfig().Features & kAllocationRight) != 0 && row &&
              m_mode != kSpreads && !PsIsLegRecord(row->PosItem));
}

// Gathers the accounts and symbols of the selected rows, picks the matching trades from the cache
// and hands them to the allocation dialog. The two message boxes tell apart a selection without
// usable rows and rows without trades.
void CPositionSummaryView::OnAllocate() {
  if (!m_station || !m_frame) return;
  // Symbol to the accounts of its selected rows, one map per instrument.
  std::map<CString, std::set<CString>> equities;
  // Kept apart from the stocks because each instrument has its own trade map, and the same symbol
  // text must not match across the two.
  std::map<CString, std::set<CString>> options;
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    const CPosRow* row = RowAt(item);
    const CPositionItemEx* record = row ? row->PosItem : nullptr;
    if (!record || record->Sym.IsEmpty() || m_mode == kSpreads || PsIsLegRecord(record)) continue;
    // Instruments other than 'E' and 'O' are left out, so a selection of futures alone ends in the
    // message about rows. The set drops an account that comes up twice.
    if (record->Instrument == 'E') equities[record->Sym].insert(record->Acct);
    if (record->Instrument == 'O') options[record->Sym].insert(record->Acct);
  }
  const auto inform = [this](UINT text) {
    XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextHotKeyCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
  };
  if (equities.empty() && options.empty()) {
    inform(kTextNoAllocRows);
    return;
  }
  std::vector<const CTradeUpdateItem*> trades;
  // Stocks are searched first, then options. An instrument without a trade map or without selected
  // symbols is skipped.
  for (const auto& [instrument, symbols] : {std::pair{'E', &equities}, std::pair{'O', &options}}) {
    const auto* map = StationCache().GetTradeMap(instrument);
    if (!map || symbols->empty()) continue;
    for (const auto& entry : *map) {
      const CTradeUpdateItem* trade = entry.second.get();
      if (!trade || trade->Qty <= 0) continue;
      const auto accounts = symbols->find(trade->Sym);
      // Symbol and account must both match: with XYZ selected in accounts A1 and A2, a trade of
      // XYZ in A3 stays out.
      if (accounts != symbols->end() && accounts->second.count(trade->Acct) != 0) {
        trades.push_back(trade);
      }
    }
  }
  if (trades.empty()) {
    inform(kTextNoAllocTrades);
    return;
  }
  // The allocation dialog lets messages through, so the window may be gone afterwards. Its
  // settings are saved only if it still exists.
  CWndGuard guard(this);
  RunTradeAllocation(m_frame, trades);
  // The dialog's options are kept with the window's settings and the template's.
  if (!guard.IsAlive()) return;
  SaveSettings(false);
  SaveSettings(true);
}

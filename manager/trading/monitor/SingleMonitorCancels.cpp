// The monitor's cancels: one order with its description, and the families a trader cancels at
// once (the selection, all, one side, one account, one back-office group). Boxes pump messages,
// so rows are never held across one: the families count before the question and take every row
// afresh after it, by its record id or from the list as it then stands.

#include <cstdint>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmIoiConfirmDlg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/MsgEnums.h"

namespace {

// Text ids in question and caption pairs: the first pair asks about one order and is filled by
// DescribeOrder, the second asks about several and takes just their number.
constexpr UINT kTextStatusQuestion = 3907;
constexpr UINT kTextStatusCaption = 3908;
constexpr UINT kTextStatusManyQuestion = 3909;
constexpr UINT kTextStatusManyCaption = 3910;
// Window keys the monitor reads its own way: the change dialog (in its quantity or its price
// box), and a request the order server answers.
constexpr int kMonitorKeyChange = hotkeys::kActionBuyAtBid;
// RunHotKey tells the two change keys apart by this value: it passes 1 to ChangeOrder for this one
// and 0 for the other.
constexpr int kMonitorKeyChangePrice = hotkeys::kActionSellAtAsk;
constexpr int kMonitorKeyServerRequest = hotkeys::kActionPriceUp;
constexpr int kServerRequestAction = 14;
// Station right: the order may be changed (replaced) from the monitor.
constexpr std::uint32_t kChangeOrdersRight = 0x40000000;

// What each family asks and says; the side letters are those its rows must have (none: any).
struct STmCancelFamilyTexts {
  // A set of single letters rather than a word: "BM" admits an order whose side is B or M.
  const char* sides;
  // Whether the station filter narrows the family. It is off for the selection, where the trader
  // picked the rows by hand.
  bool byStation;
  // Shown when no row qualifies. For an account or group the text is formatted with the key, for
  // the other families it is loaded as it stands.
  UINT none;
  // Takes the count first and then, for an account or group, the key, so the resource text must
  // hold its placeholders in that order.
  UINT question;
  UINT caption;
};

// The returned reference stays valid because the tables are static. Account and Group share one
// table, as their texts differ only in the key put into them. A family without a case of its own
// falls out of the switch to the table for all orders, so a new family needs its case here.
const STmCancelFamilyTexts& TmCancelFamilyTexts(CSingleMonitorView::CancelFamily family) {
  using F = CSingleMonitorView::CancelFamily;
  static constexpr STmCancelFamilyTexts kSelected{"", false, 3865, 3867, 3868};
  static constexpr STmCancelFamilyTexts kAll{"", true, 3870, 3869, 2865};
  static constexpr STmCancelFamilyTexts kBuys{"BM", true, 3872, 3871, 2866};
  static constexpr STmCancelFamilyTexts kSells{"SP", true, 3874, 3873, 2868};
  static constexpr STmCancelFamilyTexts kShorts{"TE", true, 3876, 3875, 2870};
  static constexpr STmCancelFamilyTexts kAllSells{"SPTE", true, 3878, 3877, 2872};
  static constexpr STmCancelFamilyTexts kOneAccount{"", true, 3881, 3879, 3880};
  switch (family) {
    case F::Selected:
      return kSelected;
    case F::Buys:
      return kBuys;
    case F::Sells:
      return kSells;
    case F::Shorts:
      return kShorts;
    case F::AllSells:
      return kAllSells;
    case F::Account:
    case F::Group:
      return kOneAccount;
    case F::All:
      break;
  }
  return kAll;
}

// An empty set admits every side. Otherwise the letters are compared one by one up to the
// terminator, so a side of 0 matches no set that has letters: with "SPTE", T passes, while B and 0
// do not.
bool TmSideIsOneOf(char side, const char* sides) {
  if (!*sides) return true;
  for (const char* s = sides; *s; ++s) {
    if (*s == side) return true;
  }
  return false;
}

}  // namespace

// The selection mark wins while it points at an existing row. If it is -1 or past the end, say 7
// in a list of 5 rows, the row is taken from the selection, provided exactly one is selected. With
// none or several selected the result is -1.
int CSingleMonitorView::FocusedItem() const {
  CListCtrl& list = GetListCtrl();
  const int mark = list.GetSelectionMark();
  if (mark >= 0 && mark < list.GetItemCount()) return mark;
  if (list.GetSelectedCount() != 1) return -1;
  return list.GetNextItem(-1, LVNI_SELECTED);
}

// The kind is tested first because the item data is cast without a check, and it may be read as an
// order row just in a list of orders. The pointer is good until messages are pumped, so callers
// that show a box keep the record id instead.
CTmOrderRow* CSingleMonitorView::FocusedOrderRow() const {
  if (!IsOrderKind()) return nullptr;
  const int item = FocusedItem();
  return item < 0 ? nullptr : reinterpret_cast<CTmOrderRow*>(GetListCtrl().GetItemData(item));
}

// Accepts null, so callers can pass a lookup result straight in. A true result also proves that
// row->order is set, which lets them dereference it afterwards. An order with nothing left to
// fill, or a leg, does not qualify.
bool CSingleMonitorView::IsCancelable(const CTmOrderRow* row) const {
  return row && row->order && row->order->LvsQty > 0 && !IsLeg(row);
}

// The cancel and the status question both pass through here, so their texts must take the same
// arguments in the same order: side, quantity, symbol, option part, price, destination, broker.
CString CSingleMonitorView::DescribeOrder(const COrderUpdateItem& order, UINT textId) const {
  // A single blank for anything but an option, so that the words on both sides of this placeholder
  // stay apart. The option form brings its own blanks around the brackets.
  CString option = " ";
  if (order.Instrument == 'O') {
    CString strike;
    // %g drops trailing zeros: a strike of 50.0 reads 50 and one of 52.5 reads 52.5.
    strike.Format("%g", order.StrikePrice);
    option.Format(" (%s %s %s %s) ", order.Underlying.GetString(),
                  CFormatting::FormatExpiryMonth(order.Maturity).GetString(), strike.GetString(),
                  LoadResText(order.PutCall == 'C' ? kTextCall : kTextPut).GetString());
  }
  return FormatResText(textId, OrvGuiOrderSideCodeToString(order.Side).GetString(), order.Qty,
                       order.Sym.GetString(), option.GetString(),
                       CFormatting::OrderItemPriceText(order, true).GetString(),
                       order.Dest.GetString(), order.ExecBroker.GetString());
}

// True means both that the answer was Yes and that the view outlived the box. Callers may
// therefore go on using members after true, and must return at once after false, when the view may
// be gone.
bool CSingleMonitorView::Ask(const CString& text, const CString& caption, bool defaultNo) {
  CWndGuard guard(this);
  const UINT style = MB_YESNO | MB_ICONQUESTION | (defaultNo ? MB_DEFBUTTON2 : 0);
  // The answer is kept in a local and the guard is asked afterwards, since the window can be
  // destroyed while the box pumps messages.
  const int answer = XMessageBox(GetSafeHwnd(), text, caption, style, nullptr);
  return answer == IDYES && guard.IsAlive();
}

// Unlike Ask, this does not report whether the view survived the box, so a caller should return
// right after it, as CancelFamilyOrders does.
void CSingleMonitorView::Inform(const CString& text) {
  XMessageBox(GetSafeHwnd(), text, CSingleMonitorFrame::KindName(), MB_OK | MB_ICONINFORMATION,
              nullptr);
}

void CSingleMonitorView::SendCancel(const COrderUpdateItem& order, char side) {
  if (!m_station || !m_frame || !IsOrderKind()) return;
  // The server knows the order by its record id: nothing else of it goes out.
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.Instrument = order.Instrument;
  cancel.RecordId = order.RecordId;
  cancel.Acct = order.Acct;
  // The caller's mark, not the side of the order: CancelOrder passes 0 and the family cancels pass
  // 'X'.
  cancel.Side = side;
  StationHub().SendOrder(&cancel, m_frame, nullptr, true);
}

void CSingleMonitorView::CancelOrder() {
  const CTmOrderRow* row = FocusedOrderRow();
  if (!MayCancelRow(row) || !m_station) return;
  // Copied before the question, because the row pointer may dangle once the box has pumped
  // messages. The row is looked up again by this id afterwards.
  const int recordId = row->order->RecordId;
  if (StationSettings().Misc.CxlConfirm &&
      !Ask(DescribeOrder(*row->order, kTextCancelOrderQuestion),
           LoadResText(kTextCancelOrderCaption), false)) {
    return;
  }
  // The order may have gone or filled while the question was up.
  row = FindOrderRow(recordId);
  if (MayCancelRow(row)) SendCancel(*row->order, 0);
}

// The one test of membership, used for the count, for collecting the ids and again just before
// sending, so the three steps follow the same rules. The cheap row test comes first and makes the
// dereference below it legal.
bool CSingleMonitorView::QualifiesForFamily(const CTmOrderRow* row, CancelFamily family,
                                            const CString& key, bool byStation) const {
  if (!IsCancelable(row)) return false;
  const COrderUpdateItem& order = *row->order;
  if (!TmSideIsOneOf(order.Side, TmCancelFamilyTexts(family).sides)) return false;
  if (family == CancelFamily::Account && order.Acct != key) return false;
  if (family == CancelFamily::Group && row->boGroupId != key) return false;
  // The filter is skipped when the family does not ask for it, or when there is no station to ask.
  return !byStation || !m_station || StationSymbols().PassesStationFilter(order.Station);
}

// Returned by value, so the key outlives the row it came from and can be used after a box. It is
// empty for families that need none, and also when there is not exactly one selected row or that
// row has no account or group.
CString CSingleMonitorView::CancelFamilyKey(CancelFamily family) const {
  if (family != CancelFamily::Account && family != CancelFamily::Group) return {};
  if (GetListCtrl().GetSelectedCount() != 1) return {};
  const CTmOrderRow* row = FocusedOrderRow();
  if (!row || !row->order) return {};
  return family == CancelFamily::Account ? row->order->Acct : row->boGroupId;
}

// An empty result doubles as the sign that the command is not available; OnUpdateCancelFamily
// relies on that.
CString CSingleMonitorView::CancelFamilyMenuText(CancelFamily family) const {
  const CString key = CancelFamilyKey(family);
  if (key.IsEmpty()) return {};
  return FormatResText(family == CancelFamily::Account ? kTextCancelAcctMenu : kTextCancelGroupItem,
                       key.GetString());
}

int CSingleMonitorView::CountFamily(CancelFamily family, const CString& key) const {
  CListCtrl& list = GetListCtrl();
  int count = 0;
  for (int item = 0; item < list.GetItemCount(); ++item) {
    // Rows outside the selection are passed over here, because QualifiesForFamily knows nothing of
    // selection.
    if (family == CancelFamily::Selected && list.GetItemState(item, LVIS_SELECTED) == 0) continue;
    const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item));
    if (QualifiesForFamily(row, family, key, TmCancelFamilyTexts(family).byStation)) ++count;
  }
  return count;
}

void CSingleMonitorView::CancelFamilyOrders(CancelFamily family) {
  if (!IsOrderKind() || !m_station) return;
  const STmCancelFamilyTexts& texts = TmCancelFamilyTexts(family);
  const bool byKey = family == CancelFamily::Account || family == CancelFamily::Group;
  const CString key = CancelFamilyKey(family);
  // Without this stop an empty key would match the orders that have no account or no group, and
  // they would be cancelled together.
  if (byKey && key.IsEmpty()) return;
  // The count the question shows is the count that goes out: the station filter applies to
  // both (an account's or group's orders of other stations are neither counted nor sent).
  const int count = CountFamily(family, key);
  // With nothing to cancel the trader gets a notice instead of a question about zero orders.
  if (count == 0) {
    Inform(byKey ? FormatResText(texts.none, key.GetString()) : LoadResText(texts.none));
    return;
  }
  if (StationSettings().Misc.MultiCxlConfirm) {
    const CString question = byKey ? FormatResText(texts.question, count, key.GetString())
                                   : FormatResText(texts.question, count);
    const CString caption =
        byKey ? FormatResText(texts.caption, key.GetString()) : LoadResText(texts.caption);
    // No is the default button here, unlike the question for a single order, so a stray Enter does
    // not cancel a whole family.
    if (!Ask(question, caption, true)) return;
  }
  // Made after the question, as Ask has a guard of its own. This one covers the sending loops,
  // where a send may show a notice and the view may close.
  CWndGuard guard(this);
  CListCtrl& list = GetListCtrl();
  // The selection has its own path: it is walked through the list's selected positions, and the
  // orders need pass no side, key or station test.
  if (family == CancelFamily::Selected) {
    // Collected after the question; each sent by its key, as the order may go meanwhile.
    std::vector<int> recordIds;
    for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
      const auto* row =
          reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetNextSelectedItem(pos)));
      if (IsCancelable(row) && row->order->RecordId > 0) recordIds.push_back(row->order->RecordId);
    }
    for (int recordId : recordIds) {
      // Tested before each lookup, because FindOrderRow works on the view's own data. The ids and
      // the guard are locals and remain usable even if the view is gone.
      if (!guard.IsAlive()) return;
      const CTmOrderRow* row = FindOrderRow(recordId);
      // The order may have filled or left the list during an earlier send. The lookup may then
      // give null, which IsCancelable turns down.
      if (IsCancelable(row)) SendCancel(*row->order, 'X');
    }
    return;
  }
  // The family as the list stands after the question, last to first, each order kept by its
  // record id: a cancel may wait for the send rate or show a notice, and rows coming or going
  // meanwhile move the others in the list.
  std::vector<int> recordIds;
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item));
    // Orders without a positive record id are left out, since the id is what the sending loop
    // finds them by.
    if (QualifiesForFamily(row, family, key, texts.byStation) && row->order->RecordId > 0) {
      recordIds.push_back(row->order->RecordId);
    }
  }
  for (int recordId : recordIds) {
    if (!guard.IsAlive()) return;
    const CTmOrderRow* row = FindOrderRow(recordId);
    // The whole family test runs again, not just the quantity test, so an order that has left the
    // family since it was collected is skipped.
    if (QualifiesForFamily(row, family, key, texts.byStation)) SendCancel(*row->order, 'X');
  }
}

// --- Commands ------------------------------------------------------------------------------------

CSingleMonitorView::CancelFamily CSingleMonitorView::FamilyOfCommand(UINT id) {
  switch (id) {
    case kCmdCancelSelected:
      return CancelFamily::Selected;
    case kCmdCancelBuys:
      return CancelFamily::Buys;
    case kCmdCancelSells:
      return CancelFamily::Sells;
    case kCmdCancelShorts:
      return CancelFamily::Shorts;
    case kCmdCancelAllSells:
      return CancelFamily::AllSells;
    case kCmdCancelAccount:
      return CancelFamily::Account;
    case kCmdCancelGroup:
      return CancelFamily::Group;
    default:
      return CancelFamily::All;
  }
}

void CSingleMonitorView::OnCancelFamilyCommand(UINT id) { CancelFamilyOrders(FamilyOfCommand(id)); }

void CSingleMonitorView::OnUpdateCancelOrder(CCmdUI* cmd) {
  // The menu also demands exactly one selected row, which CancelOrder itself does not check.
  cmd->Enable(GetListCtrl().GetSelectedCount() == 1 && MayCancelRow(FocusedOrderRow()));
}

void CSingleMonitorView::OnUpdateCancelFamily(CCmdUI* cmd) {
  const CancelFamily family = FamilyOfCommand(cmd->m_nID);
  if (family != CancelFamily::Account && family != CancelFamily::Group) {
    // These families stay enabled even if no order would qualify; the command then answers with
    // the notice from CancelFamilyOrders.
    cmd->Enable(IsOrderKind());
    return;
  }
  const CString text = CancelFamilyMenuText(family);
  // When there is no key the item keeps the text it had and is just greyed.
  if (!text.IsEmpty()) cmd->SetText(text);
  cmd->Enable(!text.IsEmpty());
}

// --- Hot keys ------------------------------------------------------------------------------------

bool CSingleMonitorView::RunHotKey(UINT id) {
  if (!m_station) return false;
  const CHotKeyTable& keys = StationHotKeys();
  const CHotKeyRow* row = nullptr;
  if (keys.IsHotKeyCommand(static_cast<WORD>(id))) {
    row = keys.FindRow(static_cast<WORD>(id));
  } else if (keys.IsAltHotKeyCommand(static_cast<WORD>(id))) {
    // The Alt form of a key has no row of its own: taking the offset off its id leads to the row
    // of the plain key.
    row = keys.FindRow(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
  } else {
    return false;
  }
  // A hot key with no row, or with a row of another category, counts as handled and does nothing
  // here.
  if (!row || row->Category != CHotKeyRow::kCategoryWindow) return true;
  switch (row->Action) {
    case hotkeys::kActionCancelOrder:
    case hotkeys::kActionReversePosition: {
      // Unlike the menu, a key never repeats a cancel that is pending.
      const CTmOrderRow* focused = FocusedOrderRow();
      // IsCancelable stands before the status test because it also rules out a null row.
      // CancelOrder then finds the row anew and asks its question if the settings want one.
      if (GetListCtrl().GetSelectedCount() == 1 && IsCancelable(focused) &&
          focused->order->Status != OrderStatusNs::PendingCancel) {
        CancelOrder();
      }
      break;
    }
    case hotkeys::kActionCancelAll:
      CancelFamilyOrders(CancelFamily::All);
      break;
    case hotkeys::kActionCancelBuys:
      CancelFamilyOrders(CancelFamily::Buys);
      break;
    case hotkeys::kActionCancelSells:
      CancelFamilyOrders(CancelFamily::Sells);
      break;
    case hotkeys::kActionCancelShorts:
      CancelFamilyOrders(CancelFamily::Shorts);
      break;
    case hotkeys::kActionCancelSellsAndShorts:
      CancelFamilyOrders(CancelFamily::AllSells);
      break;
    case kMonitorKeyChange:
    case kMonitorKeyChangePrice: {
      // Like the cancel key: the one focused order, and never one waiting on a change.
      const CTmOrderRow* focused = FocusedOrderRow();
      if (GetListCtrl().GetSelectedCount() == 1 && MayReplaceRow(focused)) {
        ChangeOrder(false, row->Action == kMonitorKeyChangePrice ? 1 : 0);
      }
      break;
    }
    case kMonitorKeyServerRequest:
      if (StationSession().HasMainConnection()) {
        CGeneralMsg request;
        request.Action = kServerRequestAction;
        StationSession().SendToServer(&request);
      }
      break;
    case hotkeys::kActionChangeSelectedOrder:
      QuickChange();
      break;
    case hotkeys::kActionToggleFilter:
      OnFilterToggle();
      break;
    default:
      // Actions the monitor has no meaning of its own for go to the shared window handler, which
      // needs the frame to act on.
      if (m_frame) StationWindows().DoWindowHotKey(*row, m_frame);
      break;
  }
  return true;
}

// --- Replace unchanged and status ----------------------------------------------------------------

bool CSingleMonitorView::MayChangeOrders() const {
  return m_station && (StationConfig().Features4 & kChangeOrdersRight) != 0;
}

// Stricter than IsCancelable: an order with a cancel or a replace still pending may not be
// replaced again.
bool CSingleMonitorView::MayReplaceRow(const CTmOrderRow* row) const {
  return IsCancelable(row) && row->order->Status != OrderStatusNs::PendingCancel &&
         row->order->Status != OrderStatusNs::PendingReplace;
}

void CSingleMonitorView::ReplaceUnchanged() {
  const CTmOrderRow* row = FocusedOrderRow();
  if (!MayChangeOrders() || !MayReplaceRow(row) || !m_frame) return;
  SendUnchangedReplace(*row->order, nullptr);
}

// Builds a replace that repeats the order as it stands. A null execBroker keeps the broker copied
// from the order, and a given one overrides it.
void CSingleMonitorView::SendUnchangedReplace(const COrderUpdateItem& order,
                                              const char* execBroker) {
  COrderMsg replace;
  CMsgConversions::OrderItemToMsg(&replace, &order);
  // Clearing first leaves Replace as the one reason, whatever the conversion put there.
  replace.ClearReason();
  replace.AddReason(MsgReasons::Replace);
  replace.Instrument = order.Instrument;
  replace.ClOrdId.Empty();
  // The quantity being replaced is the order's own, so for an order of 500 the old quantity goes
  // out as 500.
  replace.OldQty = order.Qty;
  if (execBroker) replace.ExecBroker = execBroker;
  StationHub().SendOrder(&replace, m_frame, nullptr, true);
}

void CSingleMonitorView::ConfirmIoi(int recordId) {
  // Takes an id rather than a row so that it can be asked both before and after the dialog. A true
  // result proves the row and its order exist, which is what allows the unchecked dereferences
  // below.
  const auto stillWorking = [this](int id) {
    const CTmOrderRow* row = FindOrderRow(id);
    return row && row->order && row->order->LvsQty > 0 &&
           row->order->Status != OrderStatusNs::PendingCancel &&
           row->order->Status != OrderStatusNs::PendingReplace;
  };
  if (!m_station || !m_frame || !stillWorking(recordId)) return;
  CTmIoiConfirmDlg dialog(*FindOrderRow(recordId)->order, m_frame);
  CWndGuard guard(this);
  // The dialog must run before the guard is read, and the guard must be read before stillWorking,
  // which uses the view.
  if (StationWindows().DoModal(&dialog, true) != IDOK || !guard.IsAlive()) return;
  // The order may have filled, been cancelled or gone while the question was open.
  if (!stillWorking(recordId)) return;
  SendUnchangedReplace(*FindOrderRow(recordId)->order, "F");
}

void CSingleMonitorView::SendStatusRequest(const COrderUpdateItem& order) {
  COrderMsg status;
  status.AddReason(MsgReasons::Status);
  status.Instrument = order.Instrument;
  status.RecordId = order.RecordId;
  status.Acct = order.Acct;
  StationHub().SendOrder(&status, m_frame, nullptr, true);
}

void CSingleMonitorView::RequestStatus() {
  if (!IsOrderKind() || !m_station || !m_frame) return;
  CListCtrl& list = GetListCtrl();
  const bool confirm = StationSettings().Misc.StatusConfirm;
  // Several orders are asked about at once just for login type 'S' with more than one row
  // selected. Otherwise the request is for the focused row, whatever else is selected.
  if (StationSession().GetLoginStationType() != 'S' || list.GetSelectedCount() <= 1) {
    const CTmOrderRow* row = FocusedOrderRow();
    if (!row || !row->order) return;
    const int recordId = row->order->RecordId;
    if (confirm && !Ask(DescribeOrder(*row->order, kTextStatusQuestion),
                        LoadResText(kTextStatusCaption), false)) {
      return;
    }
    // Looked up again by id, as the row may have gone during the question. There is no quantity
    // test, so the status of a filled order can be asked for too.
    row = FindOrderRow(recordId);
    if (row && row->order) SendStatusRequest(*row->order);
    return;
  }
  if (confirm &&
      !Ask(FormatResText(kTextStatusManyQuestion, static_cast<int>(list.GetSelectedCount())),
           LoadResText(kTextStatusManyCaption), true)) {
    return;
  }
  CWndGuard guard(this);
  // Collected after the question, so the requests follow the selection as it stands then, even if
  // it has changed from the number shown.
  std::vector<int> recordIds;
  for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
    const auto* row =
        reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetNextSelectedItem(pos)));
    if (row && row->order && row->order->RecordId > 0) recordIds.push_back(row->order->RecordId);
  }
  for (int recordId : recordIds) {
    if (!guard.IsAlive()) return;
    const CTmOrderRow* row = FindOrderRow(recordId);
    if (row && row->order) SendStatusRequest(*row->order);
  }
}

void CSingleMonitorView::OnUpdateReplaceUnchanged(CCmdUI* cmd) {
  cmd->Enable(MayChangeOrders() && GetListCtrl().GetSelectedCount() == 1 &&
              MayReplaceRow(FocusedOrderRow()));
}

void CSingleMonitorView::OnUpdateRequestStatus(CCmdUI* cmd) {
  const UINT selected = GetListCtrl().GetSelectedCount();
  // Mirrors the choice in RequestStatus: with three rows selected the command is enabled for login
  // type 'S' and greyed for other types.
  const bool many = m_station && StationSession().GetLoginStationType() == 'S' && selected > 1;
  cmd->Enable(IsOrderKind() && (selected == 1 || many));
}

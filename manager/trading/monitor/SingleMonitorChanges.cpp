// The monitor's changes of one order: the quick-change box over the row, and the change
// dialog.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmChangeSelectedDlg.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kTextNothingChanged = 3550;
constexpr UINT kTextNothingChangedCaption = 3551;
// MayQuickChange, MayOpenChange and ChangeOneSelected each refuse an order that has this bit in
// OrderFlags.
constexpr int kQuickChangeNotSentFlag = 0x8;
constexpr int kStopPriceType = 7;

// The price types whose one price the box steps: limit, limit on close, stop, and the other
// limit kinds.
bool TmQuickChangePriceType(int type) {
  // Type 8 is left out because it carries both a stop and a limit price, while the box edits a
  // single one.
  return type == 5 || type == 6 || type == 7 || type == 9 || type == 11 || type == 28;
}

}  // namespace

// There is no null test of its own here, so MayReplaceRow has to stay ahead of the reads of
// row->order.
bool CSingleMonitorView::MayQuickChange(const CTmOrderRow* row) const {
  return MayChangeOrders() && GetListCtrl().GetSelectedCount() == 1 && MayReplaceRow(row) &&
         TmQuickChangePriceType(row->order->PriceType) &&
         (row->order->OrderFlags & kQuickChangeNotSentFlag) == 0;
}

// Runs the box modally over the focused row. Messages handled during the modal loop can remove the
// order, its row or this view, so afterwards everything is looked up again by record id. Only OK
// with a changed quantity or price sends a replace.
void CSingleMonitorView::QuickChange() {
  // m_quickChange points at the open box and so also blocks a second call while the modal loop
  // runs.
  if (m_quickChange || !m_frame) return;
  CTmOrderRow* row = FocusedOrderRow();
  if (!MayQuickChange(row)) return;
  const int recordId = row->order->RecordId;
  const CString symbol = row->order->Sym;
  m_frame->SubscribeSymbolQuote(symbol, true);
  // Settled once before the box opens, so the price shown, the old price compared and the field
  // written are the same one.
  const bool stop = row->order->PriceType == kStopPriceType;
  CTmQuickChangeDlg box(*row->order.get(), stop ? row->order->StpPrice : row->order->LmtPrice,
                        this);
  CRect rect;
  GetListCtrl().GetItemRect(FocusedItem(), &rect, LVIR_BOUNDS);
  // The item rectangle is in list coordinates, while the box is anchored in screen coordinates.
  GetListCtrl().ClientToScreen(&rect);
  box.SetAnchor(rect, false);
  box.SetTextFont(GetListCtrl().GetFont());
  CWndGuard guard(this);
  m_quickChange = &box;
  const bool ok = StationWindows().DoModal(&box, true) == IDOK;
  // If the view died during the modal loop, its members are gone too, so not even the pointer
  // reset below may run.
  if (!guard.IsAlive()) return;
  m_quickChange = nullptr;
  // The frame's own symbol is what it keeps subscribed.
  if (m_frame) m_frame->SubscribeSymbolQuote(m_frame->GetQuoteSymbol(), false);
  row = FindOrderRow(recordId);
  if (!ok || !row || !row->order.get()) return;
  const COrderUpdateItem& order = *row->order;
  const double oldPrice = stop ? order.StpPrice : order.LmtPrice;
  // The comparison is with the order as it stands now. If its quantity went from 100 to 200 while
  // the box was up and the user entered 200 at the same price, nothing is sent.
  if (box.GetQty() == order.Qty && box.GetPrice() == oldPrice) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNothingChanged),
                LoadResText(kTextNothingChangedCaption), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  COrderMsg replace;
  // Starting from the whole order lets the fields that the box does not edit go out as they are.
  CMsgConversions::OrderItemToMsg(&replace, &order);
  replace.ClearReason();
  replace.AddReason(MsgReasons::Replace);
  replace.OldQty = order.Qty;
  replace.OldAcct = order.Acct;
  replace.ClOrdId.Empty();
  replace.Qty = box.GetQty();
  // Leaves move by the same difference as the total, which preserves the filled part: Qty 500 with
  // 300 left, changed to 400, gives 300 + (400 - 500) = 200.
  replace.LvsQty += box.GetQty() - order.Qty;
  (stop ? replace.StpPrice : replace.LmtPrice) = box.GetPrice();
  StationHub().SendOrder(&replace, m_frame, nullptr, true);
}

// Uses the same test as QuickChange, so the command is disabled whenever the call would return at
// once for this row.
void CSingleMonitorView::OnUpdateQuickChange(CCmdUI* cmd) {
  cmd->Enable(!m_quickChange && MayQuickChange(FocusedOrderRow()));
}

// --- The change dialog ---------------------------------------------------------------------------

namespace {

constexpr UINT kTextMarketOnCloseWord = 3063;
// ChangeOrder returns before building the dialog when the order has this bit.
constexpr int kFlagNoChange = 0x4000;
constexpr int kFlagServerStopOrder = 0x4;
// Marks an order that is itself a trailing stop. kFlagTrailingChange is a separate bit for the
// dialog's trailing choice, and BuildChangeReplace clears that one whenever this one is set.
constexpr int kFlagTrailingStopOrder = 0x20000;
constexpr int kFlagTrailingChange = 0x40000;
constexpr std::uint32_t kTrailingChangeRight = 0x10000;
constexpr int kPeggedType = 14;

// A market kind of price type, or market to limit.
bool TmIsMarketPriceType(int type) { return (type >= 1 && type <= 4) || type == 15; }

// A zero price means there is none, so the field is left blank instead of showing a 0.
CString TmPriceAsText(double price) {
  if (price == 0) return {};
  return DoubleToString(price, false);
}

}  // namespace

// Price type and selection count are left open here, unlike in MayQuickChange, since the dialog
// can show orders with two prices or none.
bool CSingleMonitorView::MayOpenChange(const CTmOrderRow* row) const {
  return MayChangeOrders() && MayReplaceRow(row) &&
         (row->order->OrderFlags & kQuickChangeNotSentFlag) == 0;
}

// The highest record id counts as the newest, whatever order the list is sorted in. Returns null
// when no row can be replaced.
CTmOrderRow* CSingleMonitorView::NewestOpenOrderRow() const {
  CTmOrderRow* newest = nullptr;
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    auto* row = reinterpret_cast<CTmOrderRow*>(list.GetItemData(item));
    if (MayReplaceRow(row) && (!newest || row->order->RecordId > newest->order->RecordId)) {
      newest = row;
    }
  }
  return newest;
}

// Turns an order into the dialog's texts. priceText and stopPriceText are a first and a second
// entry whose meaning depends on the price type, not fixed names for LmtPrice and StpPrice.
// BuildChangeReplace hands the same pair to ApplyOrderTypeText, so both sides must agree on the
// mapping.
void CSingleMonitorView::FillChangeDialog(STmOrderChange& values, const COrderUpdateItem& order) {
  values.instrument = order.Instrument;
  values.recordId = order.RecordId;
  values.sideText = OrvGuiOrderSideCodeToString(order.Side);
  values.qty = order.Qty;
  values.leavesQty = order.LvsQty;
  // The sign of Display is dropped: -300 and 300 both show as 300.
  values.displayQty = order.Display < 0 ? -order.Display : order.Display;
  values.symbol = order.Sym;
  values.account = order.Acct;
  values.destination = order.Dest;
  int allOrNone = 0;
  int doNotReduce = 0;
  int doNotIncrease = 0;
  ParseExecInst(order.ExecInst, allOrNone, doNotReduce, doNotIncrease);
  values.allOrNone = allOrNone;
  values.doNotReduce = doNotReduce;
  values.doNotIncrease = doNotIncrease;
  values.tifText = TifCodeToString(order.Tif, order.OrderFlags, order.OrderFlags2);
  // Zero stands for no date, and empty text is not parsed.
  values.goodTilDate = order.GoodTilDate.IsEmpty() ? 0 : TextToDate(order.GoodTilDate);
  values.orderFlags = order.OrderFlags;
  values.orderFlags2 = order.OrderFlags2;
  values.trailing = (order.OrderFlags & kFlagTrailingChange) != 0 ? 1 : 0;
  values.trailAmt = order.TrailAmt;
  values.trailInc = order.TrailInc;
  values.typeText.Empty();
  // These defaults stand for types without a case of their own below, such as 5, and for the
  // entries that a case leaves alone.
  values.priceText = DoubleToString(order.LmtPrice, false);
  values.stopPriceText = TmPriceAsText(order.StpPrice);
  const bool serverStop = (order.OrderFlags & kFlagServerStopOrder) != 0;
  switch (order.PriceType) {
    case 1:
      // With this bit a type 1 order shows its trailing amount and increment in the two price
      // entries; without it the first entry is the market word.
      if ((order.OrderFlags & kFlagTrailingStopOrder) != 0) {
        values.priceText = DoubleToString(order.TrailAmt, false);
        values.stopPriceText = DoubleToString(order.TrailInc, false);
        values.typeText = LoadResText(kTextTrailing);
      } else {
        values.priceText = LoadResText(kTextMarketWord);
      }
      break;
    case 2:
      values.priceText = LoadResText(kTextMarketOnCloseWord);
      break;
    case 6:
      values.typeText = LoadResText(kTextOnClose);
      break;
    // A plain stop has one price, so it moves to the first entry and the second is emptied.
    case 7:
      values.priceText = DoubleToString(order.StpPrice, false);
      values.stopPriceText.Empty();
      values.typeText = LoadResText(serverStop ? kTextSyntheticStop : kTextStop);
      break;
    // The stop comes first and the limit second, the reverse of the defaults: StpPrice 48 and
    // LmtPrice 47.5 show as 48, then 47.5.
    case 8:
      values.priceText = DoubleToString(order.StpPrice, false);
      values.stopPriceText = DoubleToString(order.LmtPrice, false);
      values.typeText = LoadResText(serverStop ? kTextSStopLimit : kTextStopLimit);
      break;
    case 13:
      values.priceText = LoadResText(kTextOnClose);
      break;
    case kPeggedType:
      values.priceText = LoadResText(kTextPeg);
      break;
    case 15:
      values.priceText = LoadResText(kTextMarketToLimitWord);
      break;
    case 28:
      values.typeText = "FUNARI";
      break;
    default:
      break;
  }
}

// Builds the replace in layers: the order as it stands, the dialog's quantities and instructions,
// the price type from the texts, then trailing and destination settings. The last layers must
// follow ApplyOrderTypeText, because they test the OrderFlags and PriceType that it leaves in the
// message.
void CSingleMonitorView::BuildChangeReplace(COrderMsg& replace, const COrderUpdateItem& order,
                                            CTmOrderChangeDlg& dialog) {
  const STmOrderChange& values = dialog.values;
  const int oldPriceType = order.PriceType;
  CMsgConversions::OrderItemToMsg(&replace, &order);
  replace.ClearReason();
  replace.Instrument = order.Instrument;
  replace.Qty = values.qty;
  replace.OldQty = order.Qty;
  // The user's change is applied to the present leaves. Opened at 500 and set to 600 while 100
  // filled meanwhile, this gives 600 - 500 + 400 = 500.
  replace.LvsQty = values.qty - dialog.Original().qty + order.LvsQty;
  replace.Display = values.sendDisplayQty;
  replace.Tif = TifStringToCode(values.tifText.GetString());
  // The date belongs to time in force 'T' alone; for another code it is cleared so that the
  // order's old date does not go along.
  replace.GoodTilDate = replace.Tif == 'T' ? DateToText(values.goodTilDate) : CString();
  replace.OldAcct = order.Acct;
  replace.ClOrdId.Empty();
  replace.MinQty = 0;
  // The three letters are switched inside the copied list instead of writing a new one, to keep
  // the order's other instructions.
  replace.ExecInst = CCodeTexts::SetLetterInList(replace.ExecInst, 'G', values.allOrNone != 0);
  replace.ExecInst = CCodeTexts::SetLetterInList(replace.ExecInst, 'E', values.doNotIncrease != 0);
  replace.ExecInst = CCodeTexts::SetLetterInList(replace.ExecInst, 'F', values.doNotReduce != 0);
  replace.AddReason(MsgReasons::Replace);
  if (dialog.IsQtyIncreaseOnly()) replace.AddReason(MsgReasons::QtyIncrease);
  const CQuoteInfo* quote = StationCache().FindQuoteInfo(order.Sym);
  StationOrderChecker().ApplyOrderTypeText(&replace, values.priceText, values.typeText,
                                           StringToDouble(values.stopPriceText), quote);
  // A pegged order's price is the server's: it stays as it was.
  if (values.priceText == LoadResText(kTextPeg) && oldPriceType == kPeggedType) {
    replace.LmtPrice = order.LmtPrice;
  }
  const bool trailingAllowed = (StationConfig().Features & kTrailingChangeRight) != 0;
  // The trailing bit may have come over with the copied order, so it is cleared explicitly unless
  // the order is no trailing stop, the dialog asks for trailing and the station has the right.
  if ((replace.OrderFlags & kFlagTrailingStopOrder) != 0 || values.trailing == 0 ||
      !trailingAllowed) {
    replace.OrderFlags &= ~kFlagTrailingChange;
  } else {
    replace.TrailAmt = values.trailAmt;
    replace.TrailInc = values.trailInc;
    replace.OrderFlags |= kFlagTrailingChange;
  }
  const CPropDestItemEx* dest = StationDests().FindDestInfo(replace.Dest, replace.Instrument);
  if (!dest) return;
  // MinQty was zeroed above, so the destination's minimum applies only when all-or-none is off.
  if (values.allOrNone == 0 && dest->MinQty > 0) replace.MinQty = dest->MinQty;
  const int newType = replace.PriceType;
  // Market and pegged types carry no discretion. Moving from one of them to a priced type takes
  // the destination's value if it uses discretion; from one priced type to another, say 5 to 8,
  // the order's own value stays.
  if (TmIsMarketPriceType(newType) || newType == kPeggedType) {
    replace.Discretion = 0;
  } else if ((TmIsMarketPriceType(oldPriceType) || oldPriceType == kPeggedType) &&
             dest->UseDiscretion) {
    replace.Discretion = dest->Discretion;
  }
  // Leaving a peg removes its difference and letters, and entering one takes the destination's peg
  // settings. An order pegged before and after meets neither branch and keeps its own.
  if (newType != kPeggedType) {
    replace.PegDiff = 0;
    for (char peg : {'R', 'P', 'M', 'T'}) {
      replace.ExecInst = CCodeTexts::SetLetterInList(replace.ExecInst, peg, false);
    }
  } else if (oldPriceType != kPeggedType) {
    replace.PegDiff = dest->PegDiff;
    replace.LmtPrice =
        StationFormatting().EvalPriceKeyword(dest->PegLimitRef, dest->PegLimitOffset, quote);
    // The space separates the peg type from instructions already present; Trim drops it again when
    // the list was empty.
    replace.ExecInst += " ";
    replace.ExecInst += dest->PegType;
    replace.ExecInst.Trim();
  }
}

// Sends the legs' replaces, which ChangeOrder does ahead of the parent's own. True lets the parent
// follow: either no legs are held for its batch, or no send failed and the view is still alive.
bool CSingleMonitorView::ReplaceLegs(const COrderUpdateItem& parent, int parentLeaves) {
  const auto found = m_legs.find(parent.BatchId);
  if (found == m_legs.end()) return true;
  // Record ids first: a send may pump messages that change the leg store.
  std::vector<int> legIds;
  for (const CTmOrderRow* leg : found->second) {
    if (leg && leg->order.get()) legIds.push_back(leg->order->RecordId);
  }
  CWndGuard guard(this);
  for (int legId : legIds) {
    // An earlier send may have destroyed the view, whose members the rest of the loop uses.
    if (!guard.IsAlive()) return false;
    const CTmOrderRow* leg = FindOrderRow(legId);
    // A leg that has gone in the meantime is skipped and does not count as a failure.
    if (!leg || !leg->order.get()) continue;
    COrderMsg replace;
    CMsgConversions::OrderItemToMsg(&replace, leg->order.get());
    replace.AddReason(MsgReasons::Replace);
    // Each leg follows the parent by its ratio: 10 left on the parent and a ratio of 2 give the
    // leg 20.
    replace.LvsQty = leg->order->LegRatioQty * parentLeaves;
    // An empty result from SendOrder is taken as a failed send and keeps the parent from going
    // out.
    if (StationHub().SendOrder(&replace, m_frame, nullptr, false).IsEmpty()) return false;
  }
  return guard.IsAlive();
}

// The symbols are copied out first, so that no iterator into m_legs is in use while the frame is
// called.
void CSingleMonitorView::SubscribeLegSymbols(const COrderUpdateItem& parent, bool subscribe) {
  const auto found = m_legs.find(parent.BatchId);
  if (found == m_legs.end() || !m_frame) return;
  std::vector<CString> symbols;
  for (const CTmOrderRow* leg : found->second) {
    if (leg && leg->order.get()) {
      symbols.push_back(
          StationCache().AddInstrumentSuffix(leg->order->Sym, leg->order->Instrument));
    }
  }
  for (const CString& symbol : symbols) m_frame->SubscribeSymbolQuote(symbol, subscribe);
}

// Changes the focused order, or the newest open one when fromProgram is set. For a complex order
// the legs are replaced first and the parent only if that succeeds. m_changeDlg is set while the
// dialog is up and blocks a second one.
void CSingleMonitorView::ChangeOrder(bool fromProgram, int mode) {
  if (!MayChangeOrders() || m_changeDlg || !IsOrderKind() || !m_frame) return;
  CTmOrderRow* row = fromProgram ? NewestOpenOrderRow() : FocusedOrderRow();
  // An order with nothing left to fill cannot be changed. The test is repeated after the dialog,
  // as the order may fill while it is open.
  if (!row || !row->order || row->order->LvsQty <= 0) return;
  if ((row->order->OrderFlags & kFlagNoChange) != 0) return;
  const int recordId = row->order->RecordId;
  const bool complex = CSymbolTests::IsComplexOptionOrder(row->order.get());
  m_frame->SubscribeSymbolQuote(row->order->Sym, true);
  if (complex) SubscribeLegSymbols(*row->order.get(), true);
  CTmOrderChangeDlg dialog(mode, m_settings.changeDlgPos, m_frame);
  FillChangeDialog(dialog.values, *row->order.get());
  // Must come after the fill, because BuildChangeReplace subtracts Original().qty to find the
  // user's change in quantity.
  dialog.SnapshotOriginal();
  CWndGuard guard(this);
  m_changeDlg = &dialog;
  const bool ok = StationWindows().DoModal(&dialog, true) == IDOK;
  if (!guard.IsAlive()) return;
  m_changeDlg = nullptr;
  // The order may have changed or gone while the dialog was up.
  row = FindOrderRow(recordId);
  if (ok && row && row->order && row->order->LvsQty > 0) {
    COrderMsg replace;
    BuildChangeReplace(replace, *row->order.get(), dialog);
    // replace.LvsQty already holds the new leaves, so the legs are scaled to the changed order.
    if (!complex || ReplaceLegs(*row->order.get(), replace.LvsQty)) {
      if (guard.IsAlive()) StationHub().SendOrder(&replace, m_frame, nullptr, true);
    }
  }
  // The sends can also end the view or change its rows, hence the renewed guard test here and the
  // new lookup by id below.
  if (!guard.IsAlive() || !m_frame) return;
  m_frame->SubscribeSymbolQuote(m_frame->GetQuoteSymbol(), false);
  row = FindOrderRow(recordId);
  if (complex && row && row->order.get()) SubscribeLegSymbols(*row->order.get(), false);
}

void CSingleMonitorView::OnUpdateChangeOrder(CCmdUI* cmd) {
  cmd->Enable(!m_changeDlg && GetListCtrl().GetSelectedCount() == 1 &&
              MayOpenChange(FocusedOrderRow()));
}

// --- Price changes of many orders ----------------------------------------------------------------

namespace {

constexpr UINT kTextNoOpenSelected = 3865;
constexpr UINT kTextNotChangedCount = 3866;

}  // namespace

// Applies the pending action to one order. Code 0 adds m_actionStep to its prices, 1 to 3 set them
// to last, bid or ask plus the step, and 4 makes it a market order. False means that nothing was
// sent.
bool CSingleMonitorView::ChangeOneSelected(const COrderUpdateItem& order) {
  if (!m_station || !m_frame) return false;
  const bool complex = CSymbolTests::IsComplexOptionOrder(&order);
  // A simple order without a price is refused even for code 4. Complex orders pass, since their
  // net prices need not be above zero.
  if (order.LmtPrice <= 0 && order.StpPrice <= 0 && !complex) return false;
  if ((order.OrderFlags & kQuickChangeNotSentFlag) != 0 || m_actionCode < 0 || m_actionCode > 4) {
    return false;
  }
  COrderMsg replace;
  CMsgConversions::OrderItemToMsg(&replace, &order);
  replace.ClearReason();
  replace.AddReason(MsgReasons::Replace);
  replace.Instrument = order.Instrument;
  replace.OldQty = order.Qty;
  replace.OldAcct = order.Acct;
  replace.ClOrdId.Empty();
  const double offset = m_actionStep;
  switch (m_actionCode) {
    case 0:
      if (complex) {
        // A complex parent's prices are net prices: the type says which one moves.
        switch (order.PriceType) {
          case 5:
          case 6:
          case 28:
            replace.LmtPrice += offset;
            break;
          case 7:
            replace.StpPrice += offset;
            break;
          case 8:
            replace.LmtPrice += offset;
            replace.StpPrice += offset;
            break;
          default:
            return false;
        }
      } else {
        // Zero means that the price is not in use and must stay zero: limit 20 with step -0.05
        // becomes 19.95, and an unused stop is left alone.
        if (replace.LmtPrice > 0) replace.LmtPrice += offset;
        if (replace.StpPrice > 0) replace.StpPrice += offset;
      }
      break;
    case 1:
    case 2:
    case 3: {
      // Quote-based prices do not apply to complex orders, so RepriceWithQuote and ChangeSelected
      // request no quotes for them.
      if (complex) return false;
      const CQuoteInfo* quote = StationCache().FindQuoteInfo(order.Sym);
      double base = 0;
      if (quote) {
        base = m_actionCode == 1 ? quote->LastPrice
                                 : (m_actionCode == 2 ? quote->BidPrice : quote->AskPrice);
        // Values from kNoAsk up mean that there is no ask; as zero they are refused below just
        // like a missing quote.
        if (m_actionCode == 3 && base >= CQuoteInfo::kNoAsk) base = 0;
      }
      if (base <= 0) return false;
      if (replace.LmtPrice > 0) replace.LmtPrice = base + offset;
      if (replace.StpPrice > 0) replace.StpPrice = base + offset;
      break;
    }
    // Only code 4 arrives here, as the range was tested at the top.
    default:
      replace.PriceType = static_cast<int>(PriceTypes::Mkt);
      replace.LmtPrice = 0;
      replace.StpPrice = 0;
      break;
  }
  // A negative step can use up the price: 0.03 with -0.05 gives -0.02 and the order is refused.
  // Code 4 is exempt because it zeroes both prices on purpose.
  if (m_actionCode != 4 && replace.LmtPrice <= 0 && replace.StpPrice <= 0 && !complex) {
    return false;
  }
  StationHub().SendOrder(&replace, m_frame, nullptr, true);
  return true;
}

// Adds the null tests that ChangeOneSelected cannot make, as it takes a reference.
bool CSingleMonitorView::ApplyPendingAction(const CTmOrderRow* row) {
  return row && row->order && ChangeOneSelected(*row->order.get());
}

// One request covers the whole list. The orders themselves wait in m_pendingChanges until
// ApplyChangeSelected takes them up.
void CSingleMonitorView::AskQuotesForPending(const std::vector<CString>& symbols) {
  CQuoteRqstMsg request;
  for (const CString& symbol : symbols) request.AddSym(symbol, "*");
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.FundamentalData = 1;
  request.RqstId = -1;
  StationHub().SendQuoteRequest(request, m_frame, true, true);
}

// Offsets by step and complex orders need no quote and are handled at once; other orders wait for
// one.
void CSingleMonitorView::RepriceWithQuote(const CTmOrderRow* row) {
  if (!row || !row->order || !m_station || !m_frame) return;
  if (m_actionCode == 0 || CSymbolTests::IsComplexOptionOrder(row->order.get())) {
    ApplyPendingAction(row);
    return;
  }
  // Listed before the request goes out, so that the order is already pending if an answer is
  // handled during the send.
  m_pendingChanges.push_back(row->order->RecordId);
  AskQuotesForPending({row->order->Sym});
}

// Pending orders share one action code and step, so a new change may not start while earlier ones
// still wait. The selection is read twice: first to refuse an empty one, then again after the
// dialog.
void CSingleMonitorView::ChangeSelected() {
  if (!m_pendingChanges.empty() || !IsOrderKind() || !m_station || !m_frame) return;
  CListCtrl& list = GetListCtrl();
  const auto selectedOpen = [&] {
    std::vector<int> ids;
    for (LISTPOS pos = list.GetFirstSelectedItemPosition(); pos;) {
      const auto* row =
          reinterpret_cast<const CTmOrderRow*>(list.GetItemData(list.GetNextSelectedItem(pos)));
      if (IsCancelable(row) && row->order->RecordId > 0) ids.push_back(row->order->RecordId);
    }
    return ids;
  };
  if (selectedOpen().empty()) {
    Inform(LoadResText(kTextNoOpenSelected));
    return;
  }
  CTmChangeSelectedDlg dialog(m_frame);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, true) == IDOK;
  // If another change became pending while the dialog was up, this one is dropped before it
  // overwrites the shared action.
  if (!guard.IsAlive() || !ok || !m_pendingChanges.empty()) return;
  SetPendingAction(dialog.priceSource, dialog.amount);
  // The selection as it stands after the dialog, each order kept by its record id.
  std::vector<CString> symbols;
  for (int recordId : selectedOpen()) {
    const CTmOrderRow* row = FindOrderRow(recordId);
    m_pendingChanges.push_back(recordId);
    if (CSymbolTests::IsComplexOptionOrder(row->order.get())) continue;
    // Several selected orders in one symbol lead to a single entry in the request.
    if (std::find(symbols.begin(), symbols.end(), row->order->Sym) == symbols.end()) {
      symbols.push_back(row->order->Sym);
    }
  }
  if (m_pendingChanges.empty()) return;
  // Action 0 needs no quote, and a selection of complex orders alone leaves no symbol to ask for;
  // both are applied at once.
  if (m_actionCode != 0 && !symbols.empty()) {
    AskQuotesForPending(symbols);
    return;
  }
  ApplyChangeSelected(false);
}

// Works through the pending ids. With quotesArrived set, a simple order whose symbol still has no
// quote stays listed for a later call; otherwise no order is held back.
void CSingleMonitorView::ApplyChangeSelected(bool quotesArrived) {
  if (!m_station) return;
  CWndGuard guard(this);
  int failures = 0;
  // Last to first; each order is taken afresh, as sends may pump messages that change rows.
  for (std::size_t i = m_pendingChanges.size(); i-- > 0;) {
    if (!guard.IsAlive()) return;
    // A nested call during a send may have shortened the list, so the index is tested again.
    if (i >= m_pendingChanges.size()) continue;
    const int recordId = m_pendingChanges[i];
    const CTmOrderRow* row = FindOrderRow(recordId);
    if (!row || !row->order.get()) {
      // The order went while it waited: nothing is left to change.
      m_pendingChanges.erase(m_pendingChanges.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const bool ready = !quotesArrived || CSymbolTests::IsComplexOptionOrder(row->order.get()) ||
                       StationCache().FindQuoteInfo(row->order->Sym) != nullptr;
    if (!ready) continue;
    // Taken off the list before the send, so that a nested call does not send the same order
    // again.
    m_pendingChanges.erase(m_pendingChanges.begin() + static_cast<std::ptrdiff_t>(i));
    if (!ChangeOneSelected(*row->order.get())) ++failures;
  }
  // Failures are counted and reported once, instead of with one box for each order.
  if (failures > 0 && guard.IsAlive()) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextNotChangedCount, failures),
                CSingleMonitorFrame::KindName(), MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CSingleMonitorView::OnUpdateChangeSelected(CCmdUI* cmd) {
  cmd->Enable(m_pendingChanges.empty() && GetListCtrl().GetSelectedCount() > 0 && IsOrderKind() &&
              MayChangeOrders());
}

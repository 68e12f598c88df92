/*
 * Lists the station's live advanced-entry orders as grid rows and sends replaces or cancels for
 * them. Orders come from the cache's store of instrument 'E', either in one pass when the list is
 * loaded or one at a time as updates arrive, and both ways fill a row through the same column
 * table. Each row holds a reference to its order, and that reference, not the row number,
 * identifies it, since rows shift while messages are served. Edited cells are compared with the
 * held order, a difference ticks the row, and the ticked rows are what the replace and cancel
 * commands work through.
 */
#include "manager/trading/aoe/AoeOrderView.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/MsgConversions.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/core/session/WindowArgs.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/aoe/AoeStagedView.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "utility/DateTimeText.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

using namespace AoeCol;

constexpr UINT kTextAoeCancelQuestion = 9232;
constexpr UINT kTextAoeCancelCaption = 9233;
constexpr UINT kTextAoeNotCancelled = 9234;
// The headers of the order's progress.
constexpr UINT kTextAoeStatus = 2722;
constexpr UINT kTextAoeLeaves = 2725;
constexpr UINT kTextAoeExecuted = 2727;
constexpr UINT kTextAoeAvgPrice = 2740;
// The station may change its orders.
constexpr std::uint32_t kAoeChangeRight = 0x40000000;  // Features4

// Pairs of layout id and width. An id not listed here keeps the width 0 that DefaultLayout gives
// it first.
constexpr int kAoeOrderWidths[][2] = {{0, 24},  {1, 60}, {2, 60}, {3, 60},  {6, 60}, {24, 60},
                                      {25, 60}, {4, 70}, {5, 70}, {13, 70}, {14, 70}};

// A moment of the order as its time cell shows it: today's midnight when it has none.
CString TimeOfMoment(const CString& moment) {
  // A text that yields no moment comes back as 0, which takes the "000000" branch, so the cell
  // still holds six digits that sort and compare like any other time.
  const OrvTime time = TextToDateTime(moment.GetString());
  return time ? TimeToText(time) : CString("000000");
}

using Order = COrderUpdateItem;
using OrderCtx = SAoeOrderCellContext;
using OrderColumn = SGridColumn<Order, OrderCtx>;

// The field is a template argument, so each instance is a plain function with the signature the
// column table expects, and a new text column needs only a table entry.
template <auto Field>
CString OrderWords(const Order& order, const OrderCtx&) {
  return order.*Field;
}
template <auto Field>
CString OrderInt(const Order& order, const OrderCtx&) {
  return AoeIntText(order.*Field);
}
// A number whose unset value is negative shows as 0.
template <auto Field>
CString OrderIntSet(const Order& order, const OrderCtx&) {
  return AoeIntText(std::max(order.*Field, 0));
}
template <auto Field, int Decimals>
CString OrderFixed(const Order& order, const OrderCtx&) {
  return AoeFixedText(order.*Field, Decimals);
}
template <auto Field>
CString OrderYesNo(const Order& order, const OrderCtx&) {
  return AoeYesNoText(order.*Field);
}
template <auto Field>
CString OrderMoment(const Order& order, const OrderCtx&) {
  return TimeOfMoment(order.*Field);
}

// What each logical column shows of the live order. The locate's quantity and time and the order
// type are the staged rows' own: a live row leaves them as they are.
const OrderColumn kAoeOrderColumns[] = {
    {Side, [](const Order& o, const OrderCtx&) { return OrvGuiOrderSideCodeToString(o.Side); }},
    {Sym, &OrderWords<&Order::Sym>},
    {Dest, &OrderWords<&Order::Dest>},
    {Strategy, &OrderWords<&Order::Strategy>},
    {Qty, &OrderInt<&Order::Qty>},
    {ExecAggression,
     [](const Order& o, const OrderCtx&) {
       return CCodeTexts::AggressionLevelToText(o.ExecAggression);
     }},
    {RefreshInterval, &OrderInt<&Order::RefreshInterval>},
    {PingInterval, &OrderInt<&Order::PingInterval>},
    {PctPerSlice,
     [](const Order& o, const OrderCtx&) {
       // Rounded to a whole number: 12.6 shows as 13. An edit is compared with this rounded text,
       // not with the stored fraction.
       CString text;
       text.Format("%.0f", o.PctPerSlice);
       return text;
     }},
    {MinPctVolume, &OrderInt<&Order::MinPctVolume>},
    {MaxPctVolume, &OrderInt<&Order::MaxPctVolume>},
    {Price,
     [](const Order& o, const OrderCtx&) { return CFormatting::OrderItemPriceText(o, true); }},
    {Acct, &OrderWords<&Order::Acct>},
    {Display, &OrderIntSet<&Order::Display>},
    {StartTime, &OrderMoment<&Order::StartTime>},
    {EndTime, &OrderMoment<&Order::EndTime>},
    {Duration, &OrderInt<&Order::Duration>},
    {Premium, &OrderFixed<&Order::Premium, 2>},
    {Ratio, &OrderFixed<&Order::Ratio, 4>},
    {CashComponent, &OrderFixed<&Order::CashComponent, 2>},
    {PairId, &OrderWords<&Order::PairId>},
    {PegType,
     [](const Order& o, const OrderCtx&) { return CCodeTexts::PegTypeToText(o.ExecInst); }},
    {PriceTolerance, &OrderInt<&Order::PriceTolerance>},
    {IgnorePrintsSize, &OrderInt<&Order::IgnorePrintsSize>},
    {IgnorePrintsPct, &OrderInt<&Order::IgnorePrintsPct>},
    {Tilt, &OrderFixed<&Order::Tilt, 4>},
    {QtyToleranceSize, &OrderInt<&Order::QtyToleranceSize>},
    {MarketStructure, &OrderIntSet<&Order::MarketStructure>},
    {OrderCompletion, &OrderIntSet<&Order::OrderCompletion>},
    {Auction, &OrderInt<&Order::Auction>},
    {TargetPctVolume,
     [](const Order& o, const OrderCtx&) {
       // A negative value counts as unset and shows as zero, as OrderIntSet does for whole
       // numbers.
       return AoeFixedText(std::max(o.TargetPctVolume, 0.0), 4);
     }},
    {TargetPrice, &OrderFixed<&Order::TargetPrice, 4>},
    {EspAoePriceType, &OrderWords<&Order::EspAoePriceType>},
    {ReactPrice, &OrderFixed<&Order::ReactPrice, 4>},
    {QtyTolerancePct, &OrderInt<&Order::QtyTolerancePct>},
    {SorPreference, &OrderWords<&Order::SorPreference>},
    {MaxHighPctDeviation, &OrderFixed<&Order::MaxHighPctDeviation, 4>},
    {MaxLowPctDeviation, &OrderFixed<&Order::MaxLowPctDeviation, 4>},
    {ExecPriceLmt, &OrderFixed<&Order::ExecPriceLmt, 4>},
    {AvgPriceLmt, &OrderFixed<&Order::AvgPriceLmt, 4>},
    {Moo, &OrderYesNo<&Order::Moo>},
    {Moc, &OrderYesNo<&Order::Moc>},
    {OpportunisticTrade, &OrderYesNo<&Order::OpportunisticTrade>},
    {TakeLiquidity, &OrderYesNo<&Order::TakeLiquidity>},
    {SizeLow, &OrderInt<&Order::SizeLow>},
    {SizeMax, &OrderInt<&Order::SizeMax>},
    {LocateBroker, &OrderWords<&Order::LocateBroker>},
    {OrderRcvdTime,
     [](const Order& o, const OrderCtx&) {
       // Keeps the time part of a longer date and time text: one ending in 093015 shows as 093015.
       // An empty text shows as midnight, matching the other time cells.
       return o.OrderRcvdTime.IsEmpty() ? CString("000000") : o.OrderRcvdTime.Right(6);
     }},
    {Urgency,
     [](const Order& o, const OrderCtx&) {
       return CCodeTexts::AlgoUrgencyText(o.RiskFactor, o.Strategy);
     }},
    {Tif, [](const Order& o, const OrderCtx&) { return CString(TifCodeToString(o.Tif, 0, 0)); }},
    {MinQty, &OrderInt<&Order::MinQty>},
    {User, &OrderWords<&Order::User>},
    {PegDiff, &OrderFixed<&Order::PegDiff, 4>},
    {Discretion, &OrderFixed<&Order::Discretion, 4>},
};

}  // namespace

// Built on the first call and shared from then on, so the table does not depend on the order in
// which static objects of different sources are set up.
const AoeOrderColumnTable& AoeOrderColumns() {
  static const AoeOrderColumnTable table{kAoeOrderColumns};
  return table;
}

// The base named here is CTmView because CAoeGridView declares no runtime class of its own.
// Creation by runtime class also needs the constructor without arguments below.
IMPLEMENT_DYNCREATE(CAoeOrderView, CTmView)

BEGIN_MESSAGE_MAP(CAoeOrderView, CAoeGridView)
ON_COMMAND(CAoeOrderView::kCmdReplace, OnReplaceChecked)
ON_COMMAND(CAoeOrderView::kCmdCancel, OnCancelChecked)
ON_COMMAND(CAoeOrderView::kCmdEditReplace, OnEditAndReplace)
ON_COMMAND(CAoeOrderView::kCmdHistory, OnHistory)
ON_COMMAND(CAoeOrderView::kCmdTickAll, OnTickAll)
ON_COMMAND(CAoeOrderView::kCmdUntickAll, OnUntickAll)
ON_BN_CLICKED(CAoeOrderView::kShowAllId, OnShowAll)
ON_BN_CLICKED(CAoeOrderView::kShowOpenId, OnShowOpen)
ON_BN_CLICKED(CAoeOrderView::kShowFinishedId, OnShowFinished)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdReplace, OnUpdateHasChecked)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdCancel, OnUpdateHasChecked)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdEditReplace, OnUpdateEditReplace)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdHistory, OnUpdateHistory)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdTickAll, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(CAoeOrderView::kCmdUntickAll, OnUpdateHasRows)
ON_NOTIFY(LVN_ENDLABELEDIT, CAoeOrderView::kGridId, OnEndEdit)
ON_NOTIFY(LVN_COLUMNCLICK, CAoeOrderView::kGridId, OnHeaderClick)
ON_NOTIFY(NM_RCLICK, CAoeOrderView::kGridId, OnGridRightClick)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
END_MESSAGE_MAP()

CAoeOrderView::CAoeOrderView()
    : CAoeGridView(kTemplate, kGridId, kBuyTotalId, kOtherTotalId, false) {}

CAoeOrderView::~CAoeOrderView() = default;

void CAoeOrderView::OnInitialUpdate() {
  // The filter buttons sit above the grid.
  m_gridTop = 30;
  // The top margin is set before this call so that it is already in place when the base class does
  // its first set-up.
  CAoeGridView::OnInitialUpdate();
}

// --- Columns -------------------------------------------------------------------------------------

int CAoeOrderView::LogicalOfId(int id) const {
  // Layout ids and logical columns run in step only by stretches: ids 2 to 23 give 1 to 22, 27 to
  // 53 give 23 to 49, and 54 to 58 give 53 to 57. Id 30, for example, is logical column 26. The
  // ids left over, 1 and 24 to 26, give -1, and no id leads to logical columns 50 to 52. A change
  // to the ids or to the logical columns has to keep these offsets right.
  if (id == 0) return Check;
  if (id >= 2 && id <= 23) return id - 1;
  if (id >= 27 && id <= 53) return id - 4;
  if (id >= 54 && id <= 58) return id - 1;
  return -1;
}

// The four progress columns have no logical column to take a header from, so their texts are named
// here and every other id goes to the base class.
CString CAoeOrderView::HeaderOfId(int id) const {
  switch (id) {
    case kStatusId:
      return LoadResText(kTextAoeStatus);
    case kLvsQtyId:
      return LoadResText(kTextAoeLeaves);
    case kCumExecQtyId:
      return LoadResText(kTextAoeExecuted);
    case kAvgExecPriceId:
      return LoadResText(kTextAoeAvgPrice);
    default:
      return CAoeGridView::HeaderOfId(id);
  }
}

UINT CAoeOrderView::FormatOfId(int id) const {
  if (id == kStatusId) return DT_LEFT | DT_VCENTER | DT_SINGLELINE;
  return CAoeGridView::FormatOfId(id);
}

std::vector<COrvColumn> CAoeOrderView::DefaultLayout() {
  std::vector<COrvColumn> layout(kColumnCount);
  // Each entry sits at the index equal to its id. The width loop below relies on that, so an id in
  // the width table must stay below kColumnCount.
  for (int i = 0; i < kColumnCount; ++i) layout[static_cast<std::size_t>(i)].Set(i, 0);
  for (const auto& [id, width] : kAoeOrderWidths)
    layout[static_cast<std::size_t>(id)].Width = width;
  return layout;
}

void CAoeOrderView::ApplyColumnLayout(const std::vector<COrvColumn>& layout) {
  if (!m_grid) return;
  // Building the columns empties the grid, so the orders have to be listed again afterwards.
  // Swapping the two calls would leave a grid without rows.
  BuildColumns(layout);
  ReloadOrders();
}

// --- Rows ----------------------------------------------------------------------------------------

bool CAoeOrderView::PassesFilter(const COrderUpdateItem& order) const {
  // An order is open while at least one share is left; at 0 or below it is finished. With both
  // switches off no order passes.
  return order.LvsQty >= 1 ? m_showOpen : m_showFinished;
}

int CAoeOrderView::FindOrderRow(const COrderUpdateItem* order) const {
  // Row 0 is the header, so a match is 1 or more and callers can test for row > 0. The search goes
  // by the order the row holds, not by its cells, which the trader may have edited. A null order
  // or a missing grid gives -1.
  for (int row = 1; m_grid && order && row < m_grid->GetRowCount(); ++row) {
    const CAoeRowData* data = RowData(row);
    if (data && data->order.Holds(order)) return row;
  }
  return -1;
}

CString CAoeOrderView::StatusText(int row) const {
  const int col = ColumnOfId(kStatusId);
  // Empty text also stands for a layout that has no status column.
  return col >= 0 ? m_grid->GetItemText(row, col) : CString();
}

CString CAoeOrderView::OrderText(const COrderUpdateItem& order, int logical) {
  // Uses the same column functions that fill the row, so comparing this text with a cell shows a
  // real edit and not a difference in formatting.
  return AoeOrderColumns().Text(order, logical, SAoeOrderCellContext{});
}

// Rewrites the row from the order: the bands replace the colour of changed cells, the tick goes,
// and the table's columns get the order's texts again. An update that arrives for a row therefore
// discards edits in those columns that were not sent yet.
void CAoeOrderView::FillOrderRow(int row, const COrderUpdateItem& order) {
  CGridCtrl& grid = *m_grid;
  for (int col = 0; col < grid.GetColumnCount(); ++col) {
    grid.SetItemBkColour(row, col, row % 2 == 1 ? kBandOdd : kBandEven);
  }
  CAoeRowData* data = RowData(row);
  if (data) {
    // The row keeps a reference obtained from the cache, not a bare pointer. FindOrderRow and the
    // replace and cancel commands depend on it; a row with an empty reference matches no order.
    data->order = HasGlobal() ? StationCache().HoldOrder(&order) : COrderRef();
    data->user = order.User;
    data->batchId = order.BatchId;
    data->parentRecordId = order.ParentRecordId;
  }
  const bool open = order.LvsQty >= 1;
  SetChecked(row, false);
  // Only an open order's tick cell is enabled, since ReplaceRowOrder and CancelRowOrder refuse an
  // order with nothing left.
  if (IndexOf(Check) >= 0) grid.SetItemEnable(row, IndexOf(Check), open ? TRUE : FALSE);
  for (const OrderColumn& column : AoeOrderColumns().Columns()) {
    SetCell(row, column.id, column.text(order, SAoeOrderCellContext{}));
  }
  SetSideColour(row);
  // The progress columns are addressed by layout id because they have no logical column. A layout
  // without one gives -1 and the cell is skipped.
  if (const int col = ColumnOfId(kStatusId); col >= 0) {
    grid.SetItemText(row, col, CCodeTexts::OrderStatusText(&order));
    grid.SetItemFgColour(row, col, CSharedDrawing::GetOrderStatusColor(&order, 0));
  }
  if (const int col = ColumnOfId(kLvsQtyId); col >= 0)
    grid.SetItemText(row, col, AoeIntText(order.LvsQty));
  if (const int col = ColumnOfId(kCumExecQtyId); col >= 0) {
    grid.SetItemText(row, col, AoeIntText(order.CumExecQty));
  }
  if (const int col = ColumnOfId(kAvgExecPriceId); col >= 0 && HasGlobal()) {
    grid.SetItemText(row, col, StationFormatting().FormatPrice(order.AvgExecPrice));
  }
  // The rules take just the row number and work from its cells, so they come after the cells are
  // filled. The price rule is left out because it belongs to the staged grid.
  FillStrategyChoices(row);
  ApplyStrategyRules(row);
  ApplySliceTimingRules(row);
}

void CAoeOrderView::OnOrderUpdate(const COrderUpdateMsg& update) {
  if ((update.OrderFlags & COrderMsg::kFlagAdvancedEntry) == 0 || !m_grid || !HasGlobal()) return;
  const COrderStore* store = StationCache().GetOrderStore('E');
  // The row is filled from the store's record, not from the message, so the store must have taken
  // in the update before this runs. A record it does not know is ignored.
  const COrderUpdateItem* order = store ? store->FindNumbered(update.RecordId) : nullptr;
  if (!order) return;
  int row = FindOrderRow(order);
  bool removed = false;
  // An order that no longer passes the filter loses its row just as a deleted one does. With only
  // open orders shown, the fill that brings the quantity left from 100 to 0 removes the row.
  if (update.Action == 'D' || !PassesFilter(*order)) {
    if (row > 0) {
      DeleteRowAndRecord(row);
      removed = true;
    }
  } else {
    if (row < 0) {
      // New orders come in at the top, under the header.
      row = InsertRow(m_grid->GetRowCount() > 1 ? 1 : -1);
      if (row < 0) return;
    }
    FillOrderRow(row, *order);
  }
  // Bands alternate by row number, so they are redone when rows have moved, after a removal or an
  // insertion at row 1. An update further down moves nothing, and FillOrderRow has already painted
  // that row's band.
  if (removed || row == 1) ApplyRowBanding();
  UpdateTotals();
}

void CAoeOrderView::OnOrderId(const COrderIdMsg& msg) {
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    const CAoeRowData* data = RowData(row);
    // Compares record ids through the held order, so rows whose order is gone are passed over.
    if (!data || !data->order || data->order->RecordId != msg.RecordId) continue;
    if (const int col = ColumnOfId(kStatusId); col >= 0) {
      // Only the status cell is written, so the tick and any edited cells of the row survive,
      // unlike after FillOrderRow.
      m_grid->SetItemText(row, col, CCodeTexts::OrderStatusText(data->order.get()));
      m_grid->SetItemFgColour(row, col, CSharedDrawing::GetOrderStatusColor(data->order.get(), 0));
    }
    m_grid->RedrawRow(row);
    return;
  }
}

void CAoeOrderView::Refresh() {
  if (!m_grid) return;
  // ReloadOrders only appends, so the old rows must go first or each order would be listed twice.
  DeleteAllRows();
  ReloadOrders();
}

void CAoeOrderView::ReloadOrders() {
  if (!m_grid || !HasGlobal()) return;
  CBaseCache& cache = StationCache();
  const auto* state = cache.GetOrderListState('E');
  // Nothing is listed until the cache has the whole order list; before that the grid is left as it
  // is.
  if (!state || !state->ListLoaded) return;
  m_grid->EndEditing();
  if (m_frame) m_frame->RegisterAccounts(true);
  if (const COrderStore* store = cache.GetOrderStore('E')) {
    // The orders are gathered before any row is made, so that they can be sorted and then simply
    // appended: records 790, 812 and 807 become rows 812, 807, 790.
    std::vector<const COrderUpdateItem*> orders;
    store->ForEachOrder([&](const COrderUpdateItem* order) {
      if (order && (order->OrderFlags & COrderMsg::kFlagAdvancedEntry) != 0 &&
          PassesFilter(*order)) {
        orders.push_back(order);
      }
    });
    // Newest first, as new orders come in.
    std::sort(orders.begin(), orders.end(),
              [](const auto* a, const auto* b) { return a->RecordId > b->RecordId; });
    for (const COrderUpdateItem* order : orders) {
      const int row = InsertRow(-1);
      if (row > 0) FillOrderRow(row, *order);
    }
  }
  Resort();
  UpdateTotals();
}

void CAoeOrderView::UnlinkRows() {
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    // The rows and their texts stay visible, but they no longer match an order, so replace, cancel
    // and history do nothing with them.
    if (CAoeRowData* data = RowData(row)) data->order.reset();
  }
}

void CAoeOrderView::SetFilter(bool showOpen, bool showFinished) {
  // Sets the switches and the buttons only. The rows follow when the caller runs Refresh, which
  // must come after this because PassesFilter reads the switches.
  m_showOpen = showOpen;
  m_showFinished = showFinished;
  const UINT chosen = showOpen && showFinished ? kShowAllId
                      : showOpen               ? kShowOpenId
                      : showFinished           ? kShowFinishedId
                                               : 0;
  // The three buttons are set together so that at most one is down. With neither kind shown,
  // `chosen` is 0 and all three are up.
  for (UINT id : {kShowAllId, kShowOpenId, kShowFinishedId}) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(id))) {
      button->SetCheck(id == chosen ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CAoeOrderView::OnShowAll() {
  SetFilter(true, true);
  Refresh();
}

void CAoeOrderView::OnShowOpen() {
  SetFilter(true, false);
  Refresh();
}

void CAoeOrderView::OnShowFinished() {
  SetFilter(false, true);
  Refresh();
}

int CAoeOrderView::CountCheckedRows() const {
  int count = 0;
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) count += IsChecked(row) ? 1 : 0;
  return count;
}

// --- Replacing and cancelling --------------------------------------------------------------------

bool CAoeOrderView::ReplaceRowOrder(int row) {
  // False means nothing was sent. CheckOrder leaves its reason in the error text; the earlier
  // refusals, such as a missing right or an order with nothing left, leave that text untouched.
  if (!HasGlobal() || !m_frame) return false;
  const CAoeRowData* data = RowData(row);
  const COrderUpdateItem* live = data ? data->order.get() : nullptr;
  if ((StationConfig().Features4 & kAoeChangeRight) == 0 || !live || live->LvsQty < 1) {
    return false;
  }
  CQuoteInfo* quote = StationCache().FindQuoteInfo(Cell(row, Sym));
  COrderMsg order;
  // Whatever the row does not say keeps the live order's value.
  CMsgConversions::OrderItemToMsg(&order, live);
  // The copy brings the live order's reasons with it, so they are cleared before the replace
  // reason is added.
  order.ClearReason();
  order.AddReason(MsgReasons::Replace);
  order.Side = OrvGuiOrderSideStringToCode(Cell(row, Side));
  order.Sym = Cell(row, Sym);
  order.Acct = Cell(row, Acct);
  order.ListingExch = quote ? QuoteTypeOf(*quote) : 0;
  order.Dest = Cell(row, Dest);
  order.Strategy = Cell(row, Strategy);
  order.ExecBroker.Empty();
  CString tif = Cell(row, Tif);
  // A closed cell's text does not count. The time in force is then GTC only if the staged pane is
  // set to it and the destination is the Echo venue, and DAY in every other case.
  if (!IsCellOpen(row, Tif)) {
    const CAoeStagedView* staged = m_frame->GetStagedView();
    tif = staged && staged->m_gtc && order.Dest == AoeVenueName(EAoeVenue::Echo) ? "GTC" : "DAY";
  }
  order.Tif = TifStringToCode(tif.GetString());
  ReadParameters(row, order);
  StationOrderChecker().ApplyOrderTypeText(&order, Cell(row, Price), CString(), 0, quote);
  // Works out the quantities from the live order's total and what is left of it, together with the
  // total the row asks for. An empty cell or one without a leading number reads as 0. The display
  // size passed in is the one the order holds by now, so this has to stay after ReadParameters.
  const SAoeReplaceQty qty = AoeReplaceQuantities(
      live->Qty, live->LvsQty, std::atoi(Cell(row, Qty).GetString()), order.Display);
  order.Qty = qty.qty;
  order.OldQty = qty.oldQty;
  order.LvsQty = qty.lvsQty;
  order.Display = qty.display;
  // The row may name a new account, so the live order's account travels along as the old one.
  order.OldAcct = live->Acct;
  order.ClOrdId.Empty();
  // Checked last, when every field has its final value.
  if (!CheckOrder(order)) return false;
  StationHub().SendOrder(&order, m_frame, quote, true);
  // True says the replace was handed to the hub, not that it was accepted.
  return true;
}

bool CAoeOrderView::CancelRowOrder(int row) {
  if (!HasGlobal() || !m_frame) return false;
  const CAoeRowData* data = RowData(row);
  const COrderUpdateItem* live = data ? data->order.get() : nullptr;
  if (!live || live->LvsQty < 1) return false;
  // Starts from an empty message and names the live order by record id and account. The row's
  // cells are not read, so edits in them have no effect on a cancel.
  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.RecordId = live->RecordId;
  cancel.Acct = live->Acct;
  StationHub().SendOrder(&cancel, m_frame, nullptr, true);
  return true;
}

// Asks `question` about the ticked rows and runs `act` on each, newest last; -1 when nothing was
// ticked, the trader declined or the view went while it ran, else how many rows failed.
int CAoeOrderView::RunOnCheckedRows(UINT question, UINT caption, UINT defaultButton,
                                    bool (CAoeOrderView::*act)(int)) {
  if (!m_grid) return -1;
  // Comes before the count, because an edit that ends can tick its row in OnEndEdit.
  m_grid->EndEditing();
  m_errorText.Empty();
  const int count = CountCheckedRows();
  if (count == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAoeNothingTicked),
                HasGlobal() ? StationSession().GetAppTitle() : CString(),
                MB_ICONEXCLAMATION | MB_OK, nullptr);
    return -1;
  }
  if (XMessageBox(GetSafeHwnd(), FormatResText(question, count), LoadResText(caption),
                  MB_ICONQUESTION | MB_YESNO | defaultButton, nullptr) != IDYES) {
    return -1;
  }
  // The ticked rows' orders, newest last, each found again before its turn: a send may wait for
  // the send rate or show a notice, and the updates served meanwhile add rows at the top or take
  // rows away, which moves every row under them. A row without an order counts as not done.
  std::vector<COrderRef> ticked;
  for (int row = m_grid->GetRowCount() - 1; row >= 1; --row) {
    if (!IsChecked(row)) continue;
    const CAoeRowData* data = RowData(row);
    ticked.push_back(data ? data->order : COrderRef());
  }
  int failures = 0;
  // The view can be destroyed while a send serves messages. The guard lives on the stack, so it
  // can still be asked after that, and no member may be touched before it has answered.
  CWndGuard guard(this);
  for (const COrderRef& order : ticked) {
    // If an order stood in row 3 when it was ticked and a new one came in at the top during an
    // earlier send, it is found in row 4 now. An empty reference or an order without a row gives
    // -1, so `act` is not run and the row counts as failed.
    const int row = FindOrderRow(order.get());
    // A row unticked meanwhile is left alone, as before; one whose order went is not done.
    if (row > 0 && !IsChecked(row)) continue;
    const bool sent = row > 0 && (this->*act)(row);
    if (!guard.IsAlive()) return -1;
    failures += sent ? 0 : 1;
  }
  ApplyRowBanding();
  UpdateTotals();
  return failures;
}

void CAoeOrderView::OnReplaceChecked() {
  const int failures = RunOnCheckedRows(kTextAoeSendQuestion, kTextAoeSendCaption, 0,
                                        &CAoeOrderView::ReplaceRowOrder);
  // Both 0, all sent, and -1, nothing started or the view gone, end without a message. The -1 case
  // must not touch the window, which may no longer exist.
  if (failures > 0) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeNotSent, failures, m_errorText),
                LoadResText(kTextAoeFailedCaption), MB_ICONEXCLAMATION | MB_OK, nullptr);
  }
}

void CAoeOrderView::OnCancelChecked() {
  // The second button, No, is the default here, so pressing Enter by habit does not cancel orders.
  // The replace question leaves the default on Yes.
  const int failures = RunOnCheckedRows(kTextAoeCancelQuestion, kTextAoeCancelCaption,
                                        MB_DEFBUTTON2, &CAoeOrderView::CancelRowOrder);
  if (failures > 0) {
    // No reason is given, because CancelRowOrder writes none to the error text.
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeNotCancelled, failures),
                LoadResText(kTextAoeFailedCaption), MB_ICONEXCLAMATION | MB_OK, nullptr);
  }
}

void CAoeOrderView::OnEditAndReplace() {
  if (!m_grid || !m_frame) return;
  // Works on the focused row whether or not it is ticked. The test for row > 0 rules out the
  // header and a grid without focus.
  const int row = m_grid->GetFocusCell().row;
  CAoeRowData* data = row > 0 && row < m_grid->GetRowCount() ? RowData(row) : nullptr;
  if (!data || !data->order || data->order->LvsQty < 1) return;
  if (m_frame->EditAlgoParameters(row, *this, data) != IDYES) return;
  m_grid->EndEditing();
  m_errorText.Empty();
  // The send can outlive the view here too, so the guard is asked before the bands, the totals or
  // the message box are touched.
  CWndGuard guard(this);
  const bool sent = ReplaceRowOrder(row);
  if (!guard.IsAlive()) return;
  ApplyRowBanding();
  UpdateTotals();
  if (!sent) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeOneNotSent, m_errorText),
                LoadResText(kTextAoeFailedCaption), MB_ICONEXCLAMATION | MB_OK, nullptr);
  }
}

void CAoeOrderView::OnHistory() {
  const int row = m_grid ? m_grid->GetFocusCell().row : -1;
  const CAoeRowData* data = row > 0 ? RowData(row) : nullptr;
  // Only a held order is needed, so the history of a finished order can be opened as well.
  if (!data || !data->order || !HasGlobal()) return;
  SWindowArgs args;
  args.numbers = {data->order->RecordId};
  args.instrument = 'E';
  StationWindows().OpenOrderHistoryWindow(args);
}

void CAoeOrderView::OnTickAll() {
  const int col = IndexOf(Check);
  for (int row = 1; m_grid && col >= 0 && row < m_grid->GetRowCount(); ++row) {
    // Cells that cannot be edited are passed over, so ticking all does not select rows whose tick
    // cell is closed.
    if (m_grid->IsCellEditable(row, col)) SetChecked(row, true);
  }
  if (m_grid && col >= 0) m_grid->RedrawColumn(col);
}

void CAoeOrderView::OnUntickAll() {
  // Clears every row, closed tick cells included, since taking a tick away needs no check.
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) SetChecked(row, false);
  if (m_grid && IndexOf(Check) >= 0) m_grid->RedrawColumn(IndexOf(Check));
}

// --- Grid notices --------------------------------------------------------------------------------

void CAoeOrderView::OnEndEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const int row = cell->iRow;
  const int logical = LogicalOf(cell->iColumn);
  // Runs before the comparison, because the rules may alter cells of the row and the comparison
  // should see the result.
  RulesAfterEdit(row, logical);
  const CAoeRowData* data = RowData(row);
  // Rows without an order, columns before Dest, those without a logical column (-1) and the time
  // in force are not compared. Their cell just gets its band colour back and the row is not
  // ticked.
  if (!data || !data->order || logical < Dest || logical == Tif) {
    if (row > 0 && cell->iColumn >= 0) {
      m_grid->SetItemBkColour(row, cell->iColumn, row % 2 == 1 ? kBandOdd : kBandEven);
    }
    return;
  }
  // A cell that now differs from the live order is marked and ticks its row for the replace.
  if (OrderText(*data->order, logical) != Cell(row, logical)) {
    // If the order's text is "500" and the cell now says "300", the cell turns blue and the row is
    // ticked. Typing 500 again restores the band colour but leaves the tick, since other cells of
    // the row may still differ.
    m_grid->SetItemBkColour(row, cell->iColumn, kChangedColour);
    SetChecked(row, true);
  } else {
    m_grid->SetItemBkColour(row, cell->iColumn, row % 2 == 1 ? kBandOdd : kBandEven);
  }
  m_grid->RedrawRow(row);
}

void CAoeOrderView::OnUpdateHasChecked(CCmdUI* cmd) {
  cmd->Enable(CountCheckedRows() > 0 ? TRUE : FALSE);
}

void CAoeOrderView::OnUpdateEditReplace(CCmdUI* cmd) {
  const int row = m_grid ? m_grid->GetFocusCell().row : -1;
  const CAoeRowData* data = row > 0 && row < m_grid->GetRowCount() ? RowData(row) : nullptr;
  // Asks for more than OnEditAndReplace does: besides an open order, the row needs a strategy and
  // a destination the station can resolve for instrument 'E'.
  const bool open = data && data->order && data->order->LvsQty >= 1 &&
                    !Cell(row, Strategy).IsEmpty() && HasGlobal() &&
                    !StationDests().GetDestRealDest(Cell(row, Dest), 'E').IsEmpty();
  cmd->Enable(open ? TRUE : FALSE);
}

void CAoeOrderView::OnUpdateHistory(CCmdUI* cmd) {
  const int row = m_grid ? m_grid->GetFocusCell().row : -1;
  // Looks at the row number alone; OnHistory itself returns quietly when the row holds no order.
  cmd->Enable(row > 0 ? TRUE : FALSE);
}

// This is the view's own GetRowCount, which leaves out the header, so 0 means no orders. The
// grid's function of the same name counts the header too, which is why the loops above start at 1.
void CAoeOrderView::OnUpdateHasRows(CCmdUI* cmd) { cmd->Enable(GetRowCount() > 0 ? TRUE : FALSE); }

/*
 * Keeps orders that are prepared but not yet sent as rows of a grid, and moves them between the
 * grid, text files and the order hub. Rows come from the create dialog, an imported list, a staged
 * file or template, or a reply that carries reject reasons. CStagedOrder is the form a row takes
 * on its way to and from a file, with AddStagedRow and RowToStagedOrder as the two directions; the
 * cell texts and the record behind each row hold the state in between. A release builds an order
 * message straight from the cells, and the row is deleted only once the order is sent. Code that
 * fills a row writes its cells first, then colours the side and applies the rules.
 */
#include "manager/trading/aoe/AoeStagedView.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/CodeTables.h"
#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "guilib/TextIds.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/aoe/AoeDialogs.h"
#include "manager/trading/aoe/AoeFrame.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "utility/DateTimeText.h"
#include "utility/MsgEnums.h"
#include "utility/OrderText.h"

namespace {

using namespace AoeCol;

constexpr UINT kTextAoeBadListLine = 9236;
constexpr UINT kTextAoeDeleteAll = 9237;
constexpr UINT kTextAoeListUnreadable = 9238;
constexpr UINT kTextAoeFewerRows = 9240;
constexpr UINT kTextAoeNoTilde = 9241;
constexpr UINT kTextAoeRowTooLong = 9270;
constexpr UINT kTextAoeRowsNotKept = 9271;

// The staged grid's default widths: a column of width 0 is hidden.
constexpr int kAoeStagedWidths[][2] = {{Check, 24}, {Side, 60},     {Sym, 60},   {Qty, 60},
                                       {Dest, 70},  {Strategy, 70}, {Price, 70}, {Acct, 70}};

// Reads the leading whole number and ignores the rest, so "250" gives 250, "12.7" gives 12 and
// "1,200" gives 1; an empty cell or a word gives 0. Cell texts must therefore carry no digit
// grouping.
int StagedInt(const CString& text) { return std::atoi(text.GetString()); }
// The same reading for fractions: an empty cell or a word gives 0, with no way to tell it from a
// typed zero.
double StagedReal(const CString& text) { return std::atof(text.GetString()); }

// The texts a trader types into a cell that the staged text keeps.
bool IsTextColumn(int logical) {
  // These are the columns OnEndEdit searches for "~". Another free-text column whose value goes
  // into the staged text has to be added here, or a "~" typed there would pass that check.
  switch (logical) {
    case PairId:
    case User:
    case LocateBroker:
    case Price:
      return true;
    default:
      return false;
  }
}

}  // namespace

IMPLEMENT_DYNCREATE(CAoeStagedView, CTmView)

BEGIN_MESSAGE_MAP(CAoeStagedView, CAoeGridView)
ON_COMMAND(CAoeStagedView::kCmdRelease, OnReleaseChecked)
ON_COMMAND(CAoeStagedView::kCmdReleaseFocused, OnReleaseFocused)
ON_COMMAND(CAoeStagedView::kCmdDeleteChecked, OnDeleteChecked)
ON_COMMAND(CAoeStagedView::kCmdDeleteAll, OnDeleteAll)
ON_COMMAND(CAoeStagedView::kCmdCheckSelected, OnCheckSelected)
ON_COMMAND(CAoeStagedView::kCmdUncheckAll, OnUncheckAll)
ON_COMMAND(CAoeStagedView::kCmdCreate, OnCreateOrders)
ON_COMMAND(CAoeStagedView::kCmdImport, OnImport)
ON_COMMAND(CAoeStagedView::kCmdSaveTemplate, OnSaveTemplate)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdDeleteAll, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdCheckSelected, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdUncheckAll, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdSaveTemplate, OnUpdateHasRows)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdDeleteChecked, OnUpdateHasChecked)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdRelease, OnUpdateHasChecked)
ON_UPDATE_COMMAND_UI(CAoeStagedView::kCmdReleaseFocused, OnUpdateReleaseFocused)
ON_NOTIFY(LVN_BEGINLABELEDIT, CAoeStagedView::kGridId, OnBeginEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, CAoeStagedView::kGridId, OnEndEdit)
ON_NOTIFY(LVN_COLUMNCLICK, CAoeStagedView::kGridId, OnHeaderClick)
ON_NOTIFY(NM_RCLICK, CAoeStagedView::kGridId, OnGridRightClick)
ON_MESSAGE(WM_GRID_COLUMN_DROPPED, OnColumnDropped)
END_MESSAGE_MAP()

CAoeStagedView::CAoeStagedView()
    : CAoeGridView(kTemplate, kGridId, kBuyTotalId, kSellTotalId, true) {}

CAoeStagedView::~CAoeStagedView() = default;

// Registering a drop target needs an existing window, which the view has by the time of its
// initial update but not in its constructor.
void CAoeStagedView::OnInitialUpdate() {
  CAoeGridView::OnInitialUpdate();
  m_dropTarget.Register(this);
}

DROPEFFECT CAoeStagedView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_COPY; }

BOOL CAoeStagedView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

// Every logical column gets an entry at its own index, first with width 0 and so hidden; the width
// table then opens the few that show. Sym, index 2, ends at 60, while ExecAggression, index 6,
// stays at 0. The table's order does not matter, because its entries address the layout by index.
std::vector<COrvColumn> CAoeStagedView::DefaultLayout() {
  std::vector<COrvColumn> layout(kColumnCount);
  for (int i = 0; i < kColumnCount; ++i) layout[static_cast<std::size_t>(i)].Set(i, 0);
  for (const auto& [col, width] : kAoeStagedWidths)
    layout[static_cast<std::size_t>(col)].Width = width;
  return layout;
}

// Carries the rows over a change of columns by turning them into staged orders and adding them
// again. The collecting has to come before BuildColumns, since it finds the cells through the old
// columns. What survives is what RowToStagedOrder keeps: a number cell holding a word comes back
// as 0, and a locate time of midnight comes back as the present time.
void CAoeStagedView::ApplyColumnLayout(const std::vector<COrvColumn>& layout) {
  if (!m_grid) return;
  std::vector<std::unique_ptr<CStagedOrder>> orders;
  CollectStagedOrders(orders);
  BuildColumns(layout);
  for (const auto& order : orders) AddStagedRow(*order);
  Resort();
  UpdateTotals();
}

// Appends to the caller's list without clearing it. Row 0 is the header, so the orders start at
// row 1. The total of 0 leaves each order's percentage at 0, which is enough where the quantities
// themselves are carried.
void CAoeStagedView::CollectStagedOrders(std::vector<std::unique_ptr<CStagedOrder>>& orders) const {
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    auto order = std::make_unique<CStagedOrder>();
    if (RowToStagedOrder(*order, row, 0)) orders.push_back(std::move(order));
  }
}

// --- Rows ----------------------------------------------------------------------------------------

int CAoeStagedView::InsertStagedRow() { return InsertRow(-1); }

// Writes only what the defaults cover; side, symbol and quantity are the caller's to set. It
// neither colours the row nor applies the rules, so that has to follow once the last cell is
// written. ImportOrderList puts a line's own price, destination and strategy in after this call,
// so that they win over the defaults.
void CAoeStagedView::FillRowFromDefaults(int row, const SAoeRowDefaults& values) {
  SetCell(row, Price, values.price);
  SetCell(row, Dest, values.dest);
  SetCell(row, Strategy, values.strategy);
  SetCell(row, ExecAggression, values.aggression);
  SetCell(row, PctPerSlice, values.pctPerSlice);
  SetCell(row, MinPctVolume, values.minPct);
  SetCell(row, MaxPctVolume, values.maxPct);
  SetCell(row, Acct, values.acct);
  SetCell(row, Display, values.display);
  SetCell(row, Duration, values.duration);
  SetCell(row, Ratio, values.ratio);
  SetCell(row, PairId, values.pairId);
  SetCell(row, MarketStructure, values.marketStructure);
  SetCell(row, TargetPctVolume, values.targetPct);
  SetCell(row, LocateBroker, values.locateBroker);
  SetCell(row, StartTime, values.start);
  SetCell(row, EndTime, values.end);
  // RowToStagedOrder reads "000000" back as 0, meaning no time, so a new row has no received time,
  // while its locate time starts at the present.
  SetCell(row, OrderRcvdTime, "000000");
  SetCell(row, LocateTime, GetCurrentTimeText());
  for (int logical : {int(RefreshInterval), int(PingInterval), int(Premium), int(CashComponent),
                      int(LocateQty), int(MinQty)}) {
    SetCell(row, logical, "0");
  }
  SetCell(row, Tif, "DAY");
}

// Without a line the row shows the order as it is. With one, the order serves as a template: side,
// symbol, destination, strategy and price come from the line, the quantity from the qty argument,
// and everything else from the order. Returns the new row's index, or a negative number when no
// row could be inserted; the index holds only until the next sort or deletion.
int CAoeStagedView::AddStagedRow(const CStagedOrder& order, const SAoeOrderLine* line, int qty) {
  const int row = InsertStagedRow();
  if (row < 0) return row;
  // These values travel in the record behind the row. RowToStagedOrder and SendStagedRow take them
  // from there and not from the cells, so a row filled without this step would lose its batch, its
  // parent record and its two flags.
  if (CAoeRowData* data = RowData(row)) {
    data->user = order.User;
    data->batchId = order.BatchId;
    data->parentRecordId = order.ParentRecordId;
    data->flag100 = order.Flag100;
    data->flag1000000 = order.Flag1000000;
  }
  SetChecked(row, order.Chosen);
  SetCell(row, Side, line ? line->side : order.Side);
  SetCell(row, Sym, line ? line->symbol : order.Sym);
  SetCell(row, Dest, line ? line->dest : order.Dest);
  SetCell(row, Strategy, line ? line->strategy : order.Strategy);
  SetCell(row, Price, line ? line->price : order.PriceText);
  SetCell(row, Qty, AoeIntText(line ? qty : order.Qty));
  SetCell(row, ExecAggression, order.Aggression);
  SetCell(row, RefreshInterval, AoeIntText(order.RefreshInterval));
  SetCell(row, PingInterval, AoeIntText(order.PingInterval));
  SetCell(row, PctPerSlice, AoeIntText(order.PctPerSlice));
  SetCell(row, MinPctVolume, AoeIntText(order.MinPctVolume));
  SetCell(row, MaxPctVolume, AoeIntText(order.MaxPctVolume));
  SetCell(row, Acct, order.Acct);
  SetCell(row, Display, AoeIntText(order.Display));
  SetCell(row, Duration, AoeIntText(order.Duration));
  SetCell(row, Premium, AoeFixedText(order.Premium, 2));
  SetCell(row, Ratio, AoeFixedText(order.Ratio, 4));
  SetCell(row, CashComponent, AoeFixedText(order.CashComponent, 2));
  SetCell(row, PairId, order.PairId);
  SetCell(row, PegType, order.ExecInst);
  SetCell(row, PriceTolerance, AoeIntText(order.PriceTolerance));
  SetCell(row, IgnorePrintsSize, AoeIntText(order.IgnorePrintsSize));
  SetCell(row, IgnorePrintsPct, AoeIntText(order.IgnorePrintsPct));
  SetCell(row, Tilt, AoeFixedText(order.Tilt, 4));
  SetCell(row, QtyToleranceSize, AoeIntText(order.QtyToleranceSize));
  SetCell(row, MarketStructure, AoeIntText(order.MarketStructure));
  SetCell(row, OrderCompletion, AoeIntText(order.OrderCompletion));
  SetCell(row, Auction, AoeIntText(order.Auction));
  SetCell(row, TargetPctVolume, AoeFixedText(order.TargetPctVolume, 4));
  SetCell(row, TargetPrice, AoeFixedText(order.TargetPrice, 4));
  SetCell(row, EspAoePriceType, order.AlgoPriceType);
  SetCell(row, ReactPrice, AoeFixedText(order.ReactPrice, 4));
  SetCell(row, QtyTolerancePct, AoeIntText(order.QtyTolerancePct));
  SetCell(row, SorPreference, order.SorPreference);
  SetCell(row, MaxHighPctDeviation, AoeFixedText(order.MaxHighPctDeviation, 4));
  SetCell(row, MaxLowPctDeviation, AoeFixedText(order.MaxLowPctDeviation, 4));
  SetCell(row, ExecPriceLmt, AoeFixedText(order.ExecPriceLmt, 4));
  SetCell(row, AvgPriceLmt, AoeFixedText(order.AvgPriceLmt, 4));
  SetCell(row, Moo, order.Moo);
  SetCell(row, Moc, order.Moc);
  SetCell(row, OpportunisticTrade, order.OpportunisticTrade);
  SetCell(row, TakeLiquidity, order.TakeLiquidity);
  SetCell(row, SizeLow, AoeIntText(order.SizeLow));
  SetCell(row, SizeMax, AoeIntText(order.SizeMax));
  SetCell(row, LocateBroker, order.LocateBroker);
  SetCell(row, Urgency, order.Urgency);
  SetCell(row, LocateQty, AoeIntText(order.LocateQty));
  SetCell(row, OrderType, order.StagedOrderType);
  SetCell(row, Tif, order.Tif);
  SetCell(row, MinQty, AoeIntText(order.MinQty));
  SetCell(row, User, order.User);
  SetCell(row, PegDiff, AoeFixedText(order.PegDiff, 4));
  SetCell(row, Discretion, AoeFixedText(order.Discretion, 4));
  SetTimeCell(row, StartTime, order.StartTime);
  SetTimeCell(row, EndTime, order.EndTime);
  SetTimeCell(row, OrderRcvdTime, order.OrderRcvdTime);
  // A locate time of 0 is replaced by the present moment, unlike the three times above, which are
  // handed on as 0.
  SetTimeCell(row, LocateTime,
              order.LocateTime ? order.LocateTime : CTime::GetCurrentTime().GetTime());
  // The rules decide by the row's strategy, destination and side texts, so they run after those
  // cells are filled.
  SetSideColour(row);
  ApplyAllRules(row);
  return row;
}

// The reverse of AddStagedRow. A header row, a row past the end or a missing grid gives false and
// leaves the order untouched; otherwise the order is reset first, so a caller may reuse one
// object. The total serves only the percentage further down.
bool CAoeStagedView::RowToStagedOrder(CStagedOrder& order, int row, int total) const {
  if (row < 1 || !m_grid || row >= m_grid->GetRowCount()) return false;
  order.Reset();
  auto text = [&](int logical) { return Cell(row, logical); };
  // Gives 0 when the column is not in the grid or its cell is not a date-time cell, so callers
  // need not check the layout first.
  auto time = [&](int logical) -> OrvTime {
    const int col = IndexOf(logical);
    auto* cell = col >= 0 ? dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, col)) : nullptr;
    if (!cell) return 0;
    // Midnight is no time; the file keeps the time of day only.
    const OrvTime moment = cell->GetTime()->GetTime();
    return TimeToText(moment) == "000000" ? 0 : moment;
  };
  order.Chosen = IsChecked(row);
  order.Qty = StagedInt(text(Qty));
  order.RefreshInterval = StagedInt(text(RefreshInterval));
  order.PingInterval = StagedInt(text(PingInterval));
  order.PctPerSlice = StagedInt(text(PctPerSlice));
  order.MinPctVolume = StagedInt(text(MinPctVolume));
  order.MaxPctVolume = StagedInt(text(MaxPctVolume));
  order.Display = StagedInt(text(Display));
  order.Duration = StagedInt(text(Duration));
  order.PriceTolerance = StagedInt(text(PriceTolerance));
  order.IgnorePrintsSize = StagedInt(text(IgnorePrintsSize));
  order.IgnorePrintsPct = StagedInt(text(IgnorePrintsPct));
  order.LocateQty = StagedInt(text(LocateQty));
  order.Premium = StagedReal(text(Premium));
  order.Ratio = StagedReal(text(Ratio));
  order.CashComponent = StagedReal(text(CashComponent));
  // The row's share of the whole, which LoadStagedFile later uses to split a new quantity over a
  // template's rows: 300 out of a total of 1200 gives 25. Callers that save no template pass 0,
  // and the test keeps that from being a division by zero.
  order.QtyPercent = total >= 1 ? order.Qty * 100.0 / total : 0;
  order.PriceText = text(Price);
  order.Acct = text(Acct);
  order.PairId = text(PairId);
  order.Side = text(Side);
  order.Sym = text(Sym);
  order.Dest = text(Dest);
  order.Strategy = text(Strategy);
  order.Aggression = text(ExecAggression);
  order.ExecInst = text(PegType);
  order.StartTime = time(StartTime);
  order.EndTime = time(EndTime);
  order.OrderRcvdTime = time(OrderRcvdTime);
  order.LocateTime = time(LocateTime);
  order.QtyToleranceSize = StagedInt(text(QtyToleranceSize));
  order.MarketStructure = StagedInt(text(MarketStructure));
  order.OrderCompletion = StagedInt(text(OrderCompletion));
  order.Auction = StagedInt(text(Auction));
  order.QtyTolerancePct = StagedInt(text(QtyTolerancePct));
  order.SizeLow = StagedInt(text(SizeLow));
  order.SizeMax = StagedInt(text(SizeMax));
  order.MinQty = StagedInt(text(MinQty));
  order.Tilt = StagedReal(text(Tilt));
  order.TargetPctVolume = StagedReal(text(TargetPctVolume));
  order.TargetPrice = StagedReal(text(TargetPrice));
  order.ReactPrice = StagedReal(text(ReactPrice));
  order.MaxHighPctDeviation = StagedReal(text(MaxHighPctDeviation));
  order.MaxLowPctDeviation = StagedReal(text(MaxLowPctDeviation));
  order.ExecPriceLmt = StagedReal(text(ExecPriceLmt));
  order.AvgPriceLmt = StagedReal(text(AvgPriceLmt));
  order.PegDiff = StagedReal(text(PegDiff));
  order.Discretion = StagedReal(text(Discretion));
  order.AlgoPriceType = text(EspAoePriceType);
  order.SorPreference = text(SorPreference);
  order.Moo = text(Moo);
  order.Moc = text(Moc);
  order.OpportunisticTrade = text(OpportunisticTrade);
  order.TakeLiquidity = text(TakeLiquidity);
  order.LocateBroker = text(LocateBroker);
  order.Urgency = text(Urgency);
  order.StagedOrderType = text(OrderType);
  order.Tif = text(Tif);
  if (const CAoeRowData* data = RowData(row)) {
    order.User = data->user;
    order.BatchId = data->batchId;
    order.ParentRecordId = data->parentRecordId;
    order.Flag100 = data->flag100;
    order.Flag1000000 = data->flag1000000;
  }
  return true;
}

// Puts an order back among the staged ones when its reply carries reject reasons; other replies
// leave the grid alone. The message's codes are turned back into the texts the cells use, so that
// SendStagedRow can read the row like one typed by hand.
void CAoeStagedView::OnOrderReply(const COrderMsg& reply) {
  if (reply.RejectReasons.empty() || !m_grid) return;
  const int row = InsertStagedRow();
  if (row < 0) return;
  if (CAoeRowData* data = RowData(row)) {
    data->user = reply.User;
    data->batchId = reply.BatchId;
    data->parentRecordId = reply.ParentRecordId;
    // Each flag is one bit of the message. SendStagedRow sets or clears the same two bits from the
    // record, so they survive the way through the grid.
    data->flag100 = (reply.OrderFlags & 0x100) != 0;
    data->flag1000000 = (reply.OrderFlags & 0x1000000) != 0;
  }
  // Ticked from the start, so the next release of checked rows takes this order along unless the
  // trader unticks it.
  SetChecked(row, true);
  SetCell(row, Side, OrvGuiOrderSideCodeToString(reply.Side));
  SetCell(row, Sym, reply.Sym);
  SetCell(row, Dest, reply.Dest);
  SetCell(row, Strategy, reply.Strategy);
  SetCell(row, Qty, AoeIntText(reply.Qty));
  SetCell(row, ExecAggression, CCodeTexts::AggressionLevelToText(reply.ExecAggression));
  SetCell(row, RefreshInterval, AoeIntText(reply.RefreshInterval));
  SetCell(row, PingInterval, AoeIntText(reply.PingInterval));
  CString slice;
  // Rounds to a whole percent because the cell is read back as a whole number: 12.6 is shown as
  // 13, whereas the text "12.6" would be cut to 12 by StagedInt.
  slice.Format("%.0f", reply.PctPerSlice);
  SetCell(row, PctPerSlice, slice);
  SetCell(row, MinPctVolume, AoeIntText(reply.MinPctVolume));
  SetCell(row, MaxPctVolume, AoeIntText(reply.MaxPctVolume));
  CString priceText;
  CString typeText;
  double second = 0;
  // Price and order type are worked out together from the message. The second number is only
  // received here; no cell shows it.
  CFormatting::GetOrderMsgPriceFields(reply, priceText, second, typeText);
  SetCell(row, Price, priceText);
  SetCell(row, OrderType, typeText);
  SetCell(row, Acct, reply.Acct);
  // A negative value is shown as 0, so -1 in the message becomes "0" in the cell. Market
  // structure, order completion and target volume get the same treatment below.
  SetCell(row, Display, AoeIntText(std::max(reply.Display, 0)));
  SetCell(row, Duration, AoeIntText(reply.Duration));
  SetCell(row, Premium, AoeFixedText(reply.Premium, 2));
  SetCell(row, Ratio, AoeFixedText(reply.Ratio, 4));
  SetCell(row, CashComponent, AoeFixedText(reply.CashComponent, 2));
  SetCell(row, PairId, reply.PairId);
  SetCell(row, PegType, CCodeTexts::PegTypeToText(reply.ExecInst));
  SetCell(row, PriceTolerance, AoeIntText(reply.PriceTolerance));
  SetCell(row, IgnorePrintsSize, AoeIntText(reply.IgnorePrintsSize));
  SetCell(row, IgnorePrintsPct, AoeIntText(reply.IgnorePrintsPct));
  SetCell(row, Tilt, AoeFixedText(reply.Tilt, 4));
  SetCell(row, QtyToleranceSize, AoeIntText(reply.QtyToleranceSize));
  SetCell(row, MarketStructure, AoeIntText(std::max(reply.MarketStructure, 0)));
  SetCell(row, OrderCompletion, AoeIntText(std::max(reply.OrderCompletion, 0)));
  SetCell(row, Auction, AoeIntText(reply.Auction));
  SetCell(row, TargetPctVolume, AoeFixedText(std::max(reply.TargetPctVolume, 0.0), 4));
  SetCell(row, TargetPrice, AoeFixedText(reply.TargetPrice, 4));
  SetCell(row, EspAoePriceType, reply.EspAoePriceType);
  SetCell(row, ReactPrice, AoeFixedText(reply.ReactPrice, 4));
  SetCell(row, QtyTolerancePct, AoeIntText(reply.QtyTolerancePct));
  SetCell(row, SorPreference, reply.SorPreference);
  SetCell(row, MaxHighPctDeviation, AoeFixedText(reply.MaxHighPctDeviation, 4));
  SetCell(row, MaxLowPctDeviation, AoeFixedText(reply.MaxLowPctDeviation, 4));
  SetCell(row, ExecPriceLmt, AoeFixedText(reply.ExecPriceLmt, 4));
  SetCell(row, AvgPriceLmt, AoeFixedText(reply.AvgPriceLmt, 4));
  SetCell(row, Moo, AoeYesNoText(reply.Moo));
  SetCell(row, Moc, AoeYesNoText(reply.Moc));
  SetCell(row, OpportunisticTrade, AoeYesNoText(reply.OpportunisticTrade));
  SetCell(row, TakeLiquidity, AoeYesNoText(reply.TakeLiquidity));
  SetCell(row, SizeLow, AoeIntText(reply.SizeLow));
  SetCell(row, SizeMax, AoeIntText(reply.SizeMax));
  SetCell(row, LocateBroker, reply.LocateBroker);
  SetCell(row, Urgency, CCodeTexts::AlgoUrgencyText(reply.RiskFactor, reply.Strategy));
  SetCell(row, LocateQty, AoeIntText(reply.LocateQty));
  // A reply without a time in force stages the record's own default.
  const CString tif = TifCodeToString(reply.Tif, 0, 0);
  SetCell(row, Tif, tif.IsEmpty() ? CString("DAY") : tif);
  SetCell(row, MinQty, AoeIntText(reply.MinQty));
  SetCell(row, User, reply.User);
  SetCell(row, PegDiff, AoeFixedText(reply.PegDiff, 4));
  SetCell(row, Discretion, AoeFixedText(reply.Discretion, 4));
  // A text that yields no date-time gives 0 here and "000000" in the cell, which counts as no time
  // when the row is read back.
  const OrvTime start = TextToDateTime(reply.StartTime.GetString());
  const OrvTime end = TextToDateTime(reply.EndTime.GetString());
  SetCell(row, StartTime, start ? TimeToText(start) : CString("000000"));
  SetCell(row, EndTime, end ? TimeToText(end) : CString("000000"));
  // Only the time of day is wanted, so the last six characters are kept: a date and time ending in
  // 093000 becomes "093000".
  SetCell(row, OrderRcvdTime,
          reply.OrderRcvdTime.IsEmpty() ? CString("000000") : reply.OrderRcvdTime.Right(6));
  const OrvTime locate = TextToDateTime(reply.LocateTime.GetString());
  SetCell(row, LocateTime, locate ? TimeToText(locate) : GetCurrentTimeText());
  SetSideColour(row);
  ApplyAllRules(row);
  ApplyRowBanding();
  UpdateTotals();
}

// The remembered choices are dropped before the early return, so this happens even while the grid
// has no Dest column. After that each existing row's destination cell gets its list anew; rows
// whose cell is not a combo are passed over.
void CAoeStagedView::RefreshDestinationChoices() {
  ForgetChoices();
  const int col = IndexOf(Dest);
  if (col < 0 || !m_grid) return;
  for (int row = 1; row < m_grid->GetRowCount(); ++row) {
    if (auto* cell = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, col))) {
      std::vector<CString> options;
      if (HasGlobal()) {
        for (const auto& info : StationDestInfo()) {
          // Only enabled destinations of instrument 'E' and type 'A' are offered, and the "*"
          // entry is left out. Without a session the list stays empty.
          if (info && info->Instrument == 'E' && info->Dest != "*" && info->Type == 'A' &&
              info->Enabled) {
            options.push_back(info->Dest);
          }
        }
      }
      cell->SetOptions(options);
      // With this style a destination can only be picked from the list, not typed.
      cell->SetStyle(CBS_DROPDOWNLIST);
    }
  }
}

// --- Files ---------------------------------------------------------------------------------------

int CAoeStagedView::LoadStagedFile(const CString& path, const SAoeOrderLine* line) {
  // Works in two ways. Without a line, each line of the file is restored as an order of its own.
  // With one, the file is a template whose rows share out the line's quantity. Returns the number
  // of rows made; an unreadable or stale file gives 0 and leaves the grid as it was.
  std::vector<CString> lines;
  if (!ReadUtf16TextFile(path.GetString(), lines)) return 0;
  const SAoeStagedFileRead read =
      AoeReadStagedLines(lines, GetCurrentDateText(), line == nullptr, m_keepOtherDays);
  if (read.stale) return 0;
  std::set<CString> symbols;
  int made = 0;
  // The rows are drawn once, when they all stand.
  if (m_grid) m_grid->SetRedraw(FALSE);
  if (line) {
    // The whole template is decoded before any row is added, since the split needs all the shares
    // at once. Shares, orders and quantities run in step by index. A template saved from rows of
    // 300 and 100 holds shares of 75 and 25, and those are what the line's quantity is divided by.
    std::vector<std::unique_ptr<CStagedOrder>> orders;
    std::vector<double> shares;
    for (const CString& text : read.rows) {
      auto order = std::make_unique<CStagedOrder>();
      order->Decode(text.GetString());
      shares.push_back(order->QtyPercent);
      orders.push_back(std::move(order));
    }
    const std::vector<int> quantities = AoeTemplateQuantities(line->qty, shares);
    for (std::size_t i = 0; i < orders.size(); ++i) {
      // A line the quantity does not reach makes no row.
      if (quantities[i] <= 0) continue;
      AddStagedRow(*orders[i], line, quantities[i]);
      ++made;
    }
  } else {
    for (const CString& text : read.rows) {
      CStagedOrder order;
      // A line read only in part still gives the fields it holds.
      order.Decode(text.GetString());
      AddStagedRow(order);
      ++made;
      if (!order.Sym.IsEmpty()) symbols.insert(order.Sym);
    }
  }
  // Drawing was switched off above, so no path may leave the function between the two calls, or
  // the grid would stay frozen.
  if (m_grid) m_grid->SetRedraw(TRUE, TRUE);
  Resort();
  UpdateTotals();
  // In template mode the callers ask for the quotes themselves, as they know the symbol; asking
  // here too would repeat the request for each imported line.
  if (!line) RequestQuotes(symbols);
  return made;
}

// Writes all rows, ticked or not. A positive total stores each row's percentage of it, as a
// template needs; 0 is for the ordinary staged file. False means that the file could not be
// written. Rows that could not be encoded are left out and reported, yet the result is still true.
bool CAoeStagedView::SaveStagedFile(const CString& path, int total) {
  std::vector<CString> rows;
  int notKept = 0;
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    CStagedOrder order;
    CString text;
    if (!RowToStagedOrder(order, row, total)) continue;
    if (order.Encode(text)) {
      rows.push_back(text);
    } else {
      ++notKept;
    }
  }
  const CString caption = HasGlobal() ? StationSession().GetAppTitle() : CString();
  CString error;
  if (!WriteUtf16TextFile(path.GetString(), AoeStagedFileLines(GetCurrentDateText(), rows),
                          &error)) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextNoWrite, path), caption,
                MB_ICONEXCLAMATION | MB_OK, nullptr);
    return false;
  }
  // An order that came in too long (from the defaults, a list or a reply) is not lost unsaid.
  if (notKept > 0) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeRowsNotKept, notKept), caption,
                MB_ICONEXCLAMATION | MB_OK, nullptr);
  }
  return true;
}

void CAoeStagedView::RequestQuotes(const std::set<CString>& symbols) {
  if (m_frame) m_frame->RequestQuotes(true, symbols);
}

// --- Sending -------------------------------------------------------------------------------------

CAoeStagedView::ESend CAoeStagedView::SendStagedRow(int row) {
  // Builds the message from the cells, adds the record's values and hands it to the hub. kRefused
  // means the view's own CheckOrder turned the order down; kNotSent covers a missing session or
  // frame, a refusal by the station's checker and a trader who declined. The row is left in place
  // in every case: deleting it after kSent is the caller's part.
  if (!HasGlobal() || !m_frame) return ESend::kNotSent;
  COrderChecker& checker = StationOrderChecker();
  const CAoeRowData* data = RowData(row);
  // There may be no quote for the symbol. The listing exchange is then 0, and the null pointer is
  // passed on to the checker and the hub.
  CQuoteInfo* quote = StationCache().FindQuoteInfo(Cell(row, Sym));
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.OrderFlags |= COrderMsg::kFlagAdvancedEntry;
  order.Instrument = 'E';
  order.Side = OrvGuiOrderSideStringToCode(Cell(row, Side));
  order.Qty = StagedInt(Cell(row, Qty));
  order.Sym = Cell(row, Sym);
  order.Acct = Cell(row, Acct);
  order.ListingExch = quote ? QuoteTypeOf(*quote) : 0;
  order.User = data ? data->user : CString();
  order.Dest = Cell(row, Dest);
  order.Strategy = Cell(row, Strategy);
  CString tif = Cell(row, Tif);
  // A closed cell's text does not count. The order then goes as GTC if that setting is on and the
  // destination text is the name of the Echo venue, and as DAY in all other cases; a "GTC" left in
  // a closed cell for another venue is thus sent as DAY.
  if (!IsCellOpen(row, Tif)) {
    tif = m_gtc && order.Dest == AoeVenueName(EAoeVenue::Echo) ? "GTC" : "DAY";
  }
  order.Tif = TifStringToCode(tif.GetString());
  ReadParameters(row, order);
  checker.ApplyOrderTypeText(&order, Cell(row, Price), Cell(row, OrderType), 0, quote);
  if (data) {
    order.BatchId = data->batchId;
    order.ParentRecordId = data->parentRecordId;
    // Each of the two assignments touches a single bit, so the other flags already set on the
    // message stay. Clearing matters as much as setting: the record has the last word on both
    // bits.
    order.OrderFlags = data->flag100 ? order.OrderFlags | 0x100 : order.OrderFlags & ~0x100;
    order.OrderFlags =
        data->flag1000000 ? order.OrderFlags | 0x1000000 : order.OrderFlags & ~0x1000000;
  }
  if (!CheckOrder(order)) return ESend::kRefused;
  StationHub().SendOrder(&order, m_frame, quote, true);
  // The row stays when the checker refused the order or the trader declined it.
  return checker.LastPassSent() ? ESend::kSent : ESend::kNotSent;
}

int CAoeStagedView::CountCheckedRows() const {
  int count = 0;
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) count += IsChecked(row) ? 1 : 0;
  return count;
}

// Both release commands empty m_errorText before they send, so the text shown here belongs to the
// current release and not to an earlier one.
void CAoeStagedView::ReportNotSent(int failures) {
  if (failures == 0) return;
  XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeNotSent, failures, m_errorText),
              LoadResText(kTextAoeFailedCaption), MB_ICONEXCLAMATION | MB_OK, nullptr);
}

void CAoeStagedView::OnReleaseChecked() {
  if (!m_grid) return;
  // Closes an open cell editor first, so that the value being typed is in the cell before the rows
  // are read.
  m_grid->EndEditing();
  m_errorText.Empty();
  const int count = CountCheckedRows();
  const CString title = HasGlobal() ? StationSession().GetAppTitle() : CString();
  if (count == 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAoeNothingTicked), title,
                MB_ICONEXCLAMATION | MB_OK, nullptr);
    return;
  }
  if (XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeSendQuestion, count),
                  LoadResText(kTextAoeSendCaption), MB_ICONQUESTION | MB_YESNO, nullptr) != IDYES) {
    return;
  }
  int failures = 0;
  // Sending can bring up questions to the trader, and the view may be gone by the time they are
  // answered. The guard is asked after each send, before any member is touched again.
  CWndGuard guard(this);
  // Goes from the bottom up because sent rows are deleted on the way. Deleting row 4 of 5 moves
  // row 5 into its place, but that one has been handled already, and rows 1 to 3 keep their
  // numbers.
  for (int row = m_grid->GetRowCount() - 1; row >= 1; --row) {
    if (!IsChecked(row)) continue;
    const ESend sent = SendStagedRow(row);
    if (!guard.IsAlive()) return;
    if (sent == ESend::kSent) DeleteRowAndRecord(row);
    // The checker tells its own refusals; the window counts the ones it made.
    if (sent == ESend::kRefused) ++failures;
  }
  ApplyRowBanding();
  UpdateTotals();
  ReportNotSent(failures);
}

// Sends the row with the focus, whether ticked or not, after its parameters have been confirmed;
// an answer other than IDYES sends nothing. Unlike the release of checked rows, it asks no
// separate question.
void CAoeStagedView::OnReleaseFocused() {
  if (!m_grid || !m_frame) return;
  const int row = m_grid->GetFocusCell().row;
  if (row < 1 || row >= m_grid->GetRowCount()) return;
  if (m_frame->EditAlgoParameters(row, *this, nullptr) != IDYES) return;
  m_grid->EndEditing();
  m_errorText.Empty();
  CWndGuard guard(this);
  const ESend sent = SendStagedRow(row);
  if (!guard.IsAlive()) return;
  if (sent == ESend::kSent) {
    DeleteRowAndRecord(row);
  } else if (sent == ESend::kRefused) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeOneNotSent, m_errorText),
                LoadResText(kTextAoeFailedCaption), MB_ICONEXCLAMATION | MB_OK, nullptr);
  }
  // The message box above runs its own message loop, so the view may have been closed meanwhile
  // and has to be checked a second time.
  if (!guard.IsAlive()) return;
  ApplyRowBanding();
  UpdateTotals();
}

// --- Row commands --------------------------------------------------------------------------------

void CAoeStagedView::OnDeleteChecked() {
  if (!m_grid) return;
  m_grid->EndEditing();
  // From the last row up, as a deletion shifts only the rows below it, which have been visited by
  // then.
  for (int row = m_grid->GetRowCount() - 1; row >= 1; --row) {
    if (IsChecked(row)) DeleteRowAndRecord(row);
  }
  ApplyRowBanding();
  UpdateTotals();
}

void CAoeStagedView::OnDeleteAll() {
  if (!m_grid) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextAoeDeleteAll),
                  HasGlobal() ? StationSession().GetAppTitle() : CString(),
                  MB_ICONQUESTION | MB_YESNO, nullptr) != IDYES) {
    return;
  }
  m_grid->EndEditing();
  DeleteAllRows();
  ApplyRowBanding();
  UpdateTotals();
}

// Ticks are only added: a row ticked earlier stays ticked when it is not in the selection. The
// column is redrawn once at the end.
void CAoeStagedView::OnCheckSelected() {
  const int col = IndexOf(Check);
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) {
    if (m_grid->IsCellSelected(row, col)) SetChecked(row, true);
  }
  if (m_grid && col >= 0) m_grid->RedrawColumn(col);
}

void CAoeStagedView::OnUncheckAll() {
  for (int row = 1; m_grid && row < m_grid->GetRowCount(); ++row) SetChecked(row, false);
  if (m_grid && IndexOf(Check) >= 0) m_grid->RedrawColumn(IndexOf(Check));
}

// --- Creating and importing ----------------------------------------------------------------------

void CAoeStagedView::AddCreatedOrders(const CString& side, const CString& symbol, int total,
                                      int count, bool useTemplate) {
  // Makes the rows either from the template or by splitting the total into count parts, with the
  // window's defaults in each. Rows made are compared with rows asked for: if 5 were asked and
  // only 3 quantities came out of the split, the trader is told so at the end.
  if (m_grid) m_grid->EndEditing();
  int made = 0;
  int asked = count;
  if (useTemplate) {
    SAoeOrderLine line;
    line.side = side;
    line.symbol = symbol;
    line.qty = total;
    made = LoadStagedFile(m_templatePath, &line);
    // A template sets the number of rows itself, so there is no count to fall short of and the
    // closing message cannot appear.
    asked = made;
  } else {
    const std::vector<int> quantities = AoeSplitByCount(total, count);
    for (int qty : quantities) {
      const int row = InsertStagedRow();
      if (row < 0) break;
      SetCell(row, Side, side);
      SetCell(row, Sym, symbol);
      SetCell(row, Qty, AoeIntText(qty));
      FillRowFromDefaults(row, m_defaults);
      SetSideColour(row);
      ApplyAllRules(row);
      ++made;
    }
  }
  Resort();
  UpdateTotals();
  // The staged file is written at once, so the new orders do not depend on a later save. The total
  // is 0 because this file needs no shares.
  SaveStagedFile(kStagedFile, 0);
  RequestQuotes({symbol});
  if (made < asked) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeFewerRows, made, asked),
                LoadResText(kTextAoeSendCaption), MB_ICONINFORMATION | MB_OK, nullptr);
  }
}

// The dialog starts from the mode and template path used last. They are taken over only after OK,
// so a cancelled dialog changes nothing.
void CAoeStagedView::OnCreateOrders() {
  CAoeCreateOrderDlg dialog(this);
  dialog.m_templateMode = m_templateMode ? 1 : 0;
  dialog.m_templatePath = m_templatePath;
  if (!HasGlobal() || StationWindows().DoModal(&dialog, true) != IDOK) return;
  m_templateMode = dialog.m_templateMode == 1;
  m_templatePath = dialog.m_templatePath;
  AddCreatedOrders(dialog.m_side, dialog.m_symbol, dialog.m_total, dialog.m_count, m_templateMode);
}

void CAoeStagedView::OnImport() {
  if (!m_frame || !HasGlobal()) return;
  CAoeImportDlg dialog(m_frame);
  // The dialog always starts from the window's defaults, not from the last import.
  dialog.m_values = m_defaults;
  dialog.m_file = m_importFile;
  dialog.m_longLines = m_longLines;
  dialog.m_useTemplate = m_templateMode;
  dialog.m_templatePath = m_templatePath;
  dialog.m_relative = true;
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  // Kept apart from m_defaults: the values chosen for this import fill the rows in
  // ImportOrderList, while the window's defaults stay as they are.
  m_importValues = dialog.m_values;
  m_importFile = dialog.m_file;
  m_longLines = dialog.m_longLines;
  m_templateMode = dialog.m_useTemplate;
  m_templatePath = dialog.m_templatePath;
  ImportOrderList(m_templateMode);
}

// Turns each line of the chosen file that is not blank into one row, or into several when a
// template is used. The file is read before the grid is touched, so an unreadable one changes
// nothing.
void CAoeStagedView::ImportOrderList(bool useTemplate) {
  std::vector<CString> lines;
  CString error;
  if (!ReadUtf16TextFile(m_importFile.GetString(), lines, &error)) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeListUnreadable, m_importFile),
                LoadResText(kTextErrorCaption), MB_ICONSTOP | MB_OK, nullptr);
    return;
  }
  if (m_grid) m_grid->EndEditing();
  std::set<CString> symbols;
  int number = 1;
  for (CString text : lines) {
    text.TrimLeft();
    if (text.IsEmpty()) {
      ++number;
      continue;
    }
    SAoeOrderLine line;
    if (!AoeParseOrderLine(text, m_longLines, line)) {
      // The rows before the bad line stay; nothing is sorted, totalled or subscribed.
      XMessageBox(GetSafeHwnd(), FormatResText(kTextAoeBadListLine, number),
                  LoadResText(kTextErrorCaption), MB_ICONSTOP | MB_OK, nullptr);
      return;
    }
    line.side = AoeImportSideText(line.side);
    if (useTemplate) {
      LoadStagedFile(m_templatePath, &line);
    } else {
      const int row = InsertStagedRow();
      // Unlike a bad line, a row that cannot be inserted only ends the loop; the rows made so far
      // are still sorted, totalled and given quotes.
      if (row < 0) break;
      SetCell(row, Side, line.side);
      SetCell(row, Sym, line.symbol);
      SetCell(row, Qty, AoeIntText(line.qty));
      FillRowFromDefaults(row, m_importValues);
      // Written after the defaults, and only where the line has a value. A line with a price but
      // no destination gets its own price and the default destination.
      if (!line.price.IsEmpty()) SetCell(row, Price, line.price);
      if (!line.dest.IsEmpty()) SetCell(row, Dest, line.dest);
      if (!line.strategy.IsEmpty()) SetCell(row, Strategy, line.strategy);
      SetSideColour(row);
      ApplyAllRules(row);
    }
    symbols.insert(line.symbol);
    ++number;
  }
  Resort();
  UpdateTotals();
  RequestQuotes(symbols);
}

void CAoeStagedView::OnSaveTemplate() {
  if (!m_grid || m_grid->GetRowCount() < 1) return;
  CFileDialog dialog(FALSE, LoadResText(kTextAoeTemplateExtension), m_templatePath,
                     OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextAoeTemplateFilter), this);
  if (dialog.DoModal() != IDOK) return;
  // The sum takes in all rows, ticked or not, and becomes the total behind each saved share:
  // quantities of 300 and 100 give 400, so 75 and 25 percent. With a sum of 0 there are no shares
  // to store, and nothing is saved.
  int sum = 0;
  for (int row = 1; row < m_grid->GetRowCount(); ++row) sum += StagedInt(Cell(row, Qty));
  if (sum <= 0) return;
  // The chosen file also becomes the template that the create and import dialogs propose next.
  m_templatePath = dialog.GetPathName();
  SaveStagedFile(m_templatePath, sum);
}

// --- Grid notices --------------------------------------------------------------------------------

std::size_t CAoeStagedView::StagedTextLength(int row, int logical, const char* text) {
  // Gives the length of the row's line in the staged file, either as it stands or, when a text is
  // passed, as it would be with that text in the cell. The old text is copied before the trial and
  // put back before returning. A row that cannot be read gives 0.
  CGridCellBase* cell = text && m_grid ? m_grid->GetCell(row, IndexOf(logical)) : nullptr;
  const CString kept = cell ? CString(cell->GetText()) : CString();
  // The cell's text is put in for the reckoning only: the grid is not told.
  if (cell) cell->SetText(text);
  CStagedOrder order;
  const bool read = RowToStagedOrder(order, row, 0);
  if (cell) cell->SetText(kept);
  return read ? order.TextLength() : 0;
}

void CAoeStagedView::OnBeginEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  if (!m_grid) return;
  // The line with one character in the cell, less that character, is what the others take.
  const int others =
      static_cast<int>(StagedTextLength(cell->iRow, LogicalOf(cell->iColumn), "1")) - 1;
  // If the line measures 481 with the one character, the others take 480, and a maximum of 500
  // would leave 20 characters to type. The limit never falls below 1, so a row that is already too
  // long can still be edited; OnEndEdit then judges the finished line.
  m_grid->LimitNextEdit(std::max(CStagedOrder::kMaxTextLength - others, 1));
}

void CAoeStagedView::OnEndEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The new text is already in the cell when this notice is handled, so both checks read it from
  // the grid. A result of -1 refuses the edit, and the rules run only for an accepted one, so they
  // never act on a value that is about to be taken back.
  const auto* cell = reinterpret_cast<const NM_GRIDVIEW*>(header);
  const int logical = LogicalOf(cell->iColumn);
  const CString caption = HasGlobal() ? StationSession().GetAppTitle() : CString();
  // A "~" would end the value in the staged-order file: refused where it is typed.
  if (IsTextColumn(logical) && Cell(cell->iRow, logical).Find('~') >= 0) {
    *result = -1;
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAoeNoTilde), caption, MB_ICONEXCLAMATION | MB_OK,
                nullptr);
    return;
  }
  // A line longer than the file holds would be left out of it: the order would be gone after a
  // restart.
  if (StagedTextLength(cell->iRow) > static_cast<std::size_t>(CStagedOrder::kMaxTextLength)) {
    *result = -1;
    XMessageBox(GetSafeHwnd(), LoadResText(kTextAoeRowTooLong), caption, MB_ICONEXCLAMATION | MB_OK,
                nullptr);
    return;
  }
  RulesAfterEdit(cell->iRow, logical);
}

void CAoeStagedView::OnUpdateHasRows(CCmdUI* cmd) { cmd->Enable(GetRowCount() > 0 ? TRUE : FALSE); }

void CAoeStagedView::OnUpdateHasChecked(CCmdUI* cmd) {
  cmd->Enable(CountCheckedRows() > 0 ? TRUE : FALSE);
}

// Enabled only for a real row that has a strategy and whose destination leads to a real
// destination for instrument 'E'. The order of the tests matters: the row is checked before its
// cells are read, and the session before its destinations are asked.
void CAoeStagedView::OnUpdateReleaseFocused(CCmdUI* cmd) {
  const int row = m_grid ? m_grid->GetFocusCell().row : -1;
  const bool open = row > 0 && row < m_grid->GetRowCount() && !Cell(row, Strategy).IsEmpty() &&
                    HasGlobal() && !StationDests().GetDestRealDest(Cell(row, Dest), 'E').IsEmpty();
  cmd->Enable(open ? TRUE : FALSE);
}

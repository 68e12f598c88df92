/*
 * Lists option risk figures, one row per underlying and account, in a frame and view pair. The
 * frame takes the station's events and passes them to its view. BuildRows makes the rows from the
 * cache's holders, AddHolderRow adds or repoints one, RefreshAll tests the filter again after a
 * recalculation, and DetachHolders clears the row pointers on a reset. Rows point at cache holders
 * without owning them, so code that reads a holder must first test it or HasData. The rest turns
 * the selected row into link, hot-key, drag and position summary requests.
 */
#include "manager/risk/OptionsRiskWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "guilib/DragAndDropInfo.h"
#include "guilib/NumberText.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/risk/RiskSettings.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextOptionsRiskTitle = 9632;
constexpr UINT kTextOptionsRiskRows = 9630;
constexpr UINT kTextOptionsRiskPrintedSelection = 9633;
constexpr UINT kTextOptionsRiskPrintedAll = 9634;
// Agrees with kOptionsRiskTable, where the five leading entries have a width of 60 and the others
// 0; change the two together.
constexpr int kOptionsRiskShownByDefault = 5;
constexpr UINT kTextOptionsRiskHotKeyCaption = 9632;
constexpr UINT kTextOptionsRiskSettings = 9669;
// The columns the settings page offers for summing. Volatility, last price and change are left
// out, as adding them over different underlyings gives no meaningful figure.
constexpr int kOptionsRiskSummable[] = {kOrDelta,      kOrGamma,    kOrTheta, kOrRealized,
                                        kOrUnrealized, kOrTotalPnl, kOrDayPnl};

using OptionsRiskColumn = SColumn<SRiskRow, SOptionsRiskContext>;
using OptionsRiskTable = CColumnTable<SRiskRow, SOptionsRiskContext>;

// The column id is a template argument so that each column gets its own plain function, whose
// address can stand in the constexpr table below.
template <int Id>
CString OptionsRiskCellOf(const SRiskRow& row, const SOptionsRiskContext& ctx) {
  return OptionsRiskCellText(row, Id, ctx);
}

// The comparison is handed no context, so a sort can use only what the two rows themselves hold.
template <int Id>
int OptionsRiskCompareOf(const SRiskRow& a, const SRiskRow& b, const SOptionsRiskContext&) {
  return CompareOptionsRiskRows(a, b, Id);
}

template <int Id>
bool OptionsRiskColourOf(const SRiskRow& row, const SOptionsRiskContext& ctx, COLORREF& colour) {
  colour = OptionsRiskTextColour(row, Id, ctx);
  // True for every column: the cell's own colour is used, whatever the figure.
  return true;
}

template <int Id>
constexpr SColumnCells<SRiskRow, SOptionsRiskContext> OptionsRiskCells() {
  return {.text = &OptionsRiskCellOf<Id>,
          .compare = &OptionsRiskCompareOf<Id>,
          .colour = &OptionsRiskColourOf<Id>};
}

constexpr OptionsRiskColumn kOptionsRiskTable[] = {
    {kOrSymbol, 2619, ColumnAlign::kLeft, 60, OptionsRiskCells<kOrSymbol>(), 3},
    {kOrAccount, 2729, ColumnAlign::kLeft, 60, OptionsRiskCells<kOrAccount>(), 3},
    {kOrDelta, 9600, ColumnAlign::kRight, 60, OptionsRiskCells<kOrDelta>(), 1},
    {kOrRealized, 3842, ColumnAlign::kRight, 60, OptionsRiskCells<kOrRealized>(), 1},
    {kOrUnrealized, 6282, ColumnAlign::kRight, 60, OptionsRiskCells<kOrUnrealized>(), 1},
    {kOrTotalPnl, 6283, ColumnAlign::kRight, 0, OptionsRiskCells<kOrTotalPnl>(), 1},
    {kOrDayPnl, 6325, ColumnAlign::kRight, 0, OptionsRiskCells<kOrDayPnl>(), 1},
    {kOrVolatility, 9603, ColumnAlign::kRight, 0, OptionsRiskCells<kOrVolatility>(), 1},
    {kOrCheck, 9604, ColumnAlign::kLeft, 0, OptionsRiskCells<kOrCheck>(), 1},
    {kOrGamma, 9601, ColumnAlign::kRight, 0, OptionsRiskCells<kOrGamma>(), 1},
    {kOrTheta, 9602, ColumnAlign::kRight, 0, OptionsRiskCells<kOrTheta>(), 1},
    {kOrLast, 9605, ColumnAlign::kRight, 0, OptionsRiskCells<kOrLast>(), 1},
    {kOrChange, 2835, ColumnAlign::kRight, 0, OptionsRiskCells<kOrChange>(), 1},
};

// Built on first use and shared by all views of the window; what differs between views comes in
// through the context each one binds to it. The rules are constructed before the table and
// therefore destroyed after it.
const OptionsRiskTable& OptionsRiskColumnTable() {
  static const SRowRules<SRiskRow> rules{[](const SRiskRow& row) { return row.HasData(); },
                                         [](const SRiskRow& row) { return row.listIndex; }};
  static const OptionsRiskTable table(kOptionsRiskTable, rules);
  return table;
}

// Both parts are needed, as several accounts can hold the same underlying: XYZ in account A1 gives
// "XYZ-A1", in A2 "XYZ-A2".
CString HolderKey(const CItemInfo& holder) { return holder.UnderlyingName + "-" + holder.AcctName; }

}  // namespace

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptionsRiskFrame, CRiskFrame)

COptionsRiskFrame::COptionsRiskFrame() : CRiskFrame(kKind, "OptionsRisk", kTemplate) {
  // The opening arguments are read this early because the view's OnInitialUpdate asks for
  // PresetAccount to set its filter before any row exists.
  if (!HasGlobal()) return;
  if (const SWindowArgs* args = StationWindows().GetOpeningArgs()) m_presetAccount = args->Text(0);
}

COptionsRiskFrame::~COptionsRiskFrame() = default;

COptionsRiskView* COptionsRiskFrame::GetView() const {
  return static_cast<COptionsRiskView*>(GetRiskView());
}

// For a window that already has its view, the new account filters the list at once. An empty
// account clears the preset but leaves the filter in force as it is.
void COptionsRiskFrame::OnOpenArgs(const SWindowArgs& args) {
  m_presetAccount = args.Text(0);
  if (GetView() && !m_presetAccount.IsEmpty()) GetView()->SetAccountFilter(m_presetAccount, true);
}

void COptionsRiskFrame::OnFrameReady() {
  ShowUserTitle(kTextOptionsRiskTitle);
  RegisterForPositions();
  if (GetView()) GetView()->BuildRows();
}

void COptionsRiskFrame::RefreshView() {
  if (GetView()) GetView()->BuildRows();
}

// One registration carries all account names. It is sent from OnFrameReady and again from
// OnStartupComplete, so that accounts which reached the cache in between are covered too.
void COptionsRiskFrame::RegisterForPositions() {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = true;
  reg.AddMsgType(MsgTypes::PositionMsg);
  bool any = false;
  for (const auto& [name, account] : StationCache().GetAccounts()) {
    if (name.IsEmpty()) continue;
    reg.AddObject(name, false);
    any = true;
  }
  // Without a single named account there is nothing to register for, and no message goes out.
  if (any) StationHub().SendRegistration(&reg, this);
}

void COptionsRiskFrame::OnUpdateMsg(CBaseMsg*, void*) {
  // The holders' figures change with the cache's recalculation, which OnAccountsRecalculated
  // brings; a position message changes nothing the rows show before it.
}

// Serves both new and replaced holders, as AddHolderRow looks the key up first. A holder without
// an underlying name gets no row, the same rule BuildRows applies.
void COptionsRiskFrame::OnItemInfoChanged(CItemInfo* holder) {
  if (holder && !holder->UnderlyingName.IsEmpty() && GetView()) GetView()->AddHolderRow(*holder);
}

void COptionsRiskFrame::OnAccountsRecalculated() {
  // The full refresh tests, lists and sums all rows, so it is skipped when PositionsMoved reports
  // no change.
  if (GetView() && PositionsMoved()) GetView()->RefreshAll();
}

void COptionsRiskFrame::OnAccountsReset() {
  if (GetView()) GetView()->DetachHolders();
}

void COptionsRiskFrame::OnStartupComplete() {
  RegisterForPositions();
  if (GetView()) GetView()->BuildRows();
}

void COptionsRiskFrame::OnQuoteRecordsRemoved() {
  // The rows keep references to quote records; they are dropped here so that no row goes on
  // showing a record the cache has removed.
  if (GetView()) GetView()->ForgetQuotes();
}

void COptionsRiskFrame::OnCacheReset() {
  if (GetView()) GetView()->DetachHolders();
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptionsRiskView, CRiskListView)

BEGIN_MESSAGE_MAP(COptionsRiskView, CRiskListView)
ON_COMMAND(COptionsRiskView::kCmdPositionSummary, OnPositionSummary)
ON_UPDATE_COMMAND_UI(COptionsRiskView::kCmdPositionSummary, OnUpdateOneDataRow)
ON_COMMAND(CRiskListView::kCmdSettings, OnSettings)
ON_COMMAND(COptionsRiskView::kCmdLinkSymbol, OnLinkSymbol)
ON_UPDATE_COMMAND_UI(COptionsRiskView::kCmdLinkSymbol, OnUpdateLinkSymbol)
END_MESSAGE_MAP()

COptionsRiskView::COptionsRiskView()
    : CRiskListView(kOptionsRiskColumns, kOptionsRiskShownByDefault) {
  // The totals row borrows the member m_totals as its holder, which lets PaintRow treat it like
  // any other row. Nothing is owned through this pointer.
  m_totalsRow.holder = &m_totals;
  // Looks the quote up by underlying and returns a held reference; without the station the
  // reference is empty.
  m_ctx.findQuote = [](const CString& underlying) {
    if (!HasGlobal()) return CQuoteRef();
    const CBaseCache& cache = StationCache();
    return cache.HoldQuote(cache.FindQuoteInfo(underlying));
  };
  m_ctx.price = [](double price) {
    return HasGlobal() ? StationFormatting().FormatPrice(price)
                       : QuoteToString(price, false, 2, 0, false, false);
  };
  m_ctx.number = [](double value, int decimals) {
    return HasGlobal() ? StationFormatting().FormatNumber(value, decimals)
                       : QuoteToString(value, false, decimals, 0, false, false);
  };
  // These settings are copied when the view is created, not read at each paint.
  if (HasGlobal()) {
    const auto& general = StationSettings().General;
    m_ctx.showLastTick = general.ShowLastTick;
    m_ctx.precision = general.Precision;
    m_ctx.minPrecision = general.MinPrecision;
  }
  m_columns = std::make_unique<CBoundColumns<SRiskRow, SOptionsRiskContext>>(
      OptionsRiskColumnTable(), m_ctx);
  // The base class receives a bare pointer; m_columns stays the owner and must not be replaced
  // while the view is in use.
  UseColumns(m_columns.get());
}

COptionsRiskView::~COptionsRiskView() = default;

void COptionsRiskView::OnInitialUpdate() {
  CRiskListView::OnInitialUpdate();
  auto* frame = dynamic_cast<COptionsRiskFrame*>(RiskFrame());
  // Passing false only sets the condition: there are no rows to list again yet, since the frame
  // builds them later in OnFrameReady.
  if (frame && !frame->PresetAccount().IsEmpty()) SetAccountFilter(frame->PresetAccount(), false);
  // Sorted by account until the trader clicks another heading.
  m_sortIndex = ColumnIndexOf(kOrAccount);
  m_ascending = true;
  ShowSortMark(m_sortIndex, m_ascending);
  if (RiskFrame()) RiskFrame()->SetSortInterval(m_sortInterval);
}

// Row backgrounds are taken from m_look but the text colour function is given m_ctx, so this copy
// has to follow each change of look or the two would disagree.
void COptionsRiskView::OnLookChanged() { m_ctx.colours = m_look.colours; }

void COptionsRiskView::LoadWindowSettings(const CSettingsSection& section) {
  m_doubleClickAction = section.Int("DoubleClkAct", 1);
  m_sortInterval = section.Int("SortInterval", -1);
  m_ctx.colorRowBy = section.Int("ColorRowBy", 0);
  m_ctx.colorRow = section.Switch("ColorRow", false);
  m_orderConfirm = section.Switch("OrderConfirm", true);
  m_columnDoubleClick = section.Switch("ColDblClk", false);
  // Dialog places belong to one window and not to a template, so they are neither read from a
  // template here nor written to one in SaveWindowSettings.
  if (section.IsTemplate()) return;
  m_requestDialogPlace = section.Text("RqDlgPos");
  m_orderDialogPlace = section.Text("OeDlgPos");
}

void COptionsRiskView::SaveWindowSettings(const CSettingsSection& section) {
  section.SetInt("DoubleClkAct", m_doubleClickAction);
  section.SetInt("SortInterval", m_sortInterval);
  section.SetInt("ColorRowBy", m_ctx.colorRowBy);
  section.SetSwitch("ColorRow", m_ctx.colorRow);
  section.SetSwitch("OrderConfirm", m_orderConfirm);
  section.SetSwitch("ColDblClk", m_columnDoubleClick);
  section.SetInt("ColumnsConverted", 1);
  if (!section.IsTemplate()) {
    // An empty place is not written, which leaves a place stored earlier untouched.
    if (!m_requestDialogPlace.IsEmpty()) section.SetText("RqDlgPos", m_requestDialogPlace);
    if (!m_orderDialogPlace.IsEmpty()) section.SetText("OeDlgPos", m_orderDialogPlace);
  }
  // Keys of the window's older settings, which nothing reads any more.
  for (const char* key :
       {"CommRates", "SecFee",     "SecRate",  "EquityComm", "FutureComm", "OptionsComm",
        "ShowTitle", "ShowMenu",   "ShowTool", "ShowStatus", "QtyToOpen",  "QtyToClose",
        "QtyToInc",  "QtyIsClose", "BuyStp",   "SellStp",    "PriceAsNum", "FlatPrice",
        "BuyInc",    "SellInc",    "BuyPrice", "SellPrice",  "ListAcct",   "ListDest",
        "ListTif",   "OtcAcct",    "OtcDest",  "OtcTif",     "Tif"}) {
    section.Remove(key);
  }
}

// Makes the account the only value of a value-set condition on the account column. Use relist when
// rows are already listed; without it the condition is merely stored and marked on the headings,
// and works on the rows that BuildRows lists afterwards.
void COptionsRiskView::SetAccountFilter(const CString& account, bool relist) {
  CFilterItem condition;
  condition.m_kind = CFilterItem::kValueSet;
  condition.m_text = account;
  condition.AddValue(account);
  if (relist) {
    m_filter.PutCondition(kOrAccount, condition);
    return;
  }
  // Set before the rows are built: they are filtered as they come.
  m_filter.SetCondition(kOrAccount, condition);
  m_filter.ShowOnHeaders();
}

bool COptionsRiskView::FilterCell(const SRiskRow& row, int id, SColumnFilterCell& cell) const {
  // A detached row has no figures to offer, so it yields no cell for any column.
  if (!row.holder) return false;
  if (id == kOrSymbol) {
    cell.SetField(row.holder->UnderlyingName, true);
  } else if (id == kOrAccount) {
    // From here the ids are told apart by order: symbol and account are text, and everything
    // between kOrAccount and kOptionsRiskColumns is a number. FilterKind splits them the same way,
    // and a new column id must fit both.
    cell.SetField(row.holder->AcctName, false);
  } else if (id > kOrAccount && id < kOptionsRiskColumns) {
    cell.SetNumber(OptionsRiskValue(row, id, m_ctx));
  } else {
    return false;
  }
  return true;
}

int COptionsRiskView::FilterKind(int id) const {
  if (id == kOrSymbol || id == kOrAccount) return CFilterItem::kValueSet;
  return id > kOrAccount && id < kOptionsRiskColumns ? CFilterItem::kNumber : 0;
}

int COptionsRiskView::FilterValueList(int id) const {
  return id == kOrAccount ? CFilterColumnDlg::kAccountNames : 0;
}

// A blank row owns an empty holder and points at it, so it can be handled like a row of the cache
// without a null holder.
std::unique_ptr<SRiskRow> COptionsRiskView::MakeBlankRow() const {
  auto row = std::make_unique<SRiskRow>();
  row->ownHolder = std::make_unique<CItemInfo>();
  row->holder = row->ownHolder.get();
  return row;
}

// Starts over completely: rows the trader had hidden come back too, because m_hidden is cleared.
// Without the station the list ends up empty.
void COptionsRiskView::BuildRows() {
  if (!GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  // The list items, m_hidden and m_byKey refer to rows, so they are emptied before m_rows destroys
  // those rows.
  list.DeleteAllItems();
  ForgetRows();
  m_hidden.clear();
  m_byKey.clear();
  m_rows.clear();
  if (HasGlobal()) {
    // The holders in the store's own order, so that the rows come up alike every time.
    std::vector<CItemInfo*> holders;
    for (const auto& [key, holder] : StationCache().Positions().GetUnderlyingHolders()) {
      if (holder && !holder->UnderlyingName.IsEmpty()) holders.push_back(holder.get());
    }
    std::sort(holders.begin(), holders.end(),
              [](const CItemInfo* a, const CItemInfo* b) { return a->StoreIndex < b->StoreIndex; });
    for (CItemInfo* holder : holders) {
      auto row = std::make_unique<SRiskRow>();
      row->holder = holder;
      // The bare pointer is taken before the row moves into m_rows. It stays valid because the row
      // itself lives on the heap and only its owner moves.
      m_byKey[HolderKey(*holder)] = row.get();
      m_rows.push_back(std::move(row));
    }
  }
  // The rows exist but are not listed until this call puts them through the filter and into the
  // list.
  Relist();
}

void COptionsRiskView::AddHolderRow(CItemInfo& holder) {
  if (!GetSafeHwnd()) return;
  const CString key = HolderKey(holder);
  if (const auto found = m_byKey.find(key); found != m_byKey.end()) {
    // The cache made the holder anew: the row points at it.
    found->second->holder = &holder;
    found->second->quote.reset();
    // Only a repaint: whether the row still passes the filter, and what it adds to the totals, is
    // settled by the next RefreshAll.
    Redraw();
    return;
  }
  auto row = std::make_unique<SRiskRow>();
  row->holder = &holder;
  m_byKey[key] = row.get();
  SRiskRow& added = *row;
  m_rows.push_back(std::move(row));
  // The row is kept in m_rows and m_byKey even if the filter turns it down, so that RefreshAll can
  // list it once its figures pass.
  if (InsertRow(added)) RenumberRows();
}

// Works in three steps: take out listed rows that no longer pass, append unlisted ones that now
// do, then put the places and totals in order. Changed figures alone do not sort the list again.
void COptionsRiskView::RefreshAll() {
  if (!GetSafeHwnd()) return;
  // Every listed row is tested again by its own figures; the rows know their places, so the
  // list is asked only for the items that go.
  std::vector<std::pair<int, const SRiskRow*>> failing;
  for (const auto& row : m_rows) {
    if (row->shown && !PassesFilter(*row)) failing.emplace_back(row->listIndex, row.get());
  }
  // Sorted by place and then deleted from the highest down, because each deletion shifts the items
  // below it. With failing places 2, 5 and 7 the order is 7, 5, 2, and each number is still right
  // when its turn comes.
  std::sort(failing.begin(), failing.end());
  const bool changed = !failing.empty();
  for (auto place = failing.rbegin(); place != failing.rend(); ++place) {
    if (RowAt(place->first) == place->second) {
      GetListCtrl().DeleteItem(place->first);
      continue;
    }
    // A place gone stale: the list is searched for the row instead.
    for (int item = GetItemCount() - 1; item >= 0; --item) {
      // Walking from the end keeps the items still to be tested at their numbers after a deletion.
      if (RowAt(item) == place->second) GetListCtrl().DeleteItem(item);
    }
  }
  bool appended = false;
  for (const auto& row : m_rows) {
    // Rows the trader hid stay out even when they would pass the filter.
    if (!row->shown && !row->hidden && InsertRow(*row)) appended = true;
  }
  // New items stand at the end, so a sorted list must be sorted again. If rows only left, or no
  // sort column is set, the order holds and just the places are renumbered.
  if (appended && m_sortIndex >= 0) {
    SortList(m_sortIndex, m_ascending);
  } else if (changed || appended) {
    RenumberRows();
  }
  RecalcTotals();
  Redraw();
}

// The rows stay in m_rows and m_byKey with null holders. When the cache makes a holder again,
// AddHolderRow finds the row by its key and points it at the new one.
void COptionsRiskView::DetachHolders() {
  for (const auto& row : m_rows) {
    row->holder = nullptr;
    row->quote.reset();
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void COptionsRiskView::ForgetQuotes() {
  for (const auto& row : m_rows) row->quote.reset();
}

void COptionsRiskView::ResetTotals() {
  m_totals.ResetTotals();
  m_totalsRow.quote.reset();
}

void COptionsRiskView::AddRowToTotals(const SRiskRow& row) {
  if (row.holder) AddOptionsRiskTotals(*row.holder, m_totals);
}

void COptionsRiskView::AddUnlistedToTotals() {
  // Only worth doing when a totals row is shown and the setting to include hidden rows is on.
  if (m_look.totalRowPos < 0 || !m_look.incHidden) return;
  for (const auto& row : m_rows) {
    // Listed rows are already counted, so they are passed over. Of the unlisted ones only flat
    // rows are added: a hidden row with position 0 counts, one with position 100 does not.
    if (row->shown || !row->HasData() || row->holder->Position != 0) continue;
    // The filter's test marks a row it passes as shown; this one stays unlisted.
    if (PassesFilter(*row)) AddOptionsRiskTotals(*row->holder, m_totals);
    // Left marked as shown, the row would be taken by RefreshAll for a listed one: it would not be
    // inserted again, and its stale place would be used for a deletion.
    row->shown = false;
  }
}

CString COptionsRiskView::CountText() const {
  return FormatResText(kTextOptionsRiskRows,
                       FormatQty(static_cast<int>(KnownRows()), true, false).GetString());
}

CString COptionsRiskView::TotalCellText(int id) const {
  return OptionsRiskTotalText(m_totals, id, m_layout.summed);
}

void COptionsRiskView::DrawCheckBox(CDC& dc, const CRect& rowRect, bool checked) {
  for (const SCell& layout : Cells()) {
    // When the check column is not among the displayed cells, the loop ends without drawing.
    if (ColumnIdAt(layout.column) != kOrCheck) continue;
    const int inset = m_look.gridLines ? 1 : 0;
    // The box is a square that fits both the row and the column. With grid lines, a row 17 high
    // and a column 40 wide, the side is min(16, 40) = 16, starting one pixel in from the cell's
    // left edge.
    const int side = std::min(rowRect.Height() - inset, layout.width);
    CRect box(rowRect.left + layout.left + inset, rowRect.top,
              rowRect.left + layout.left + inset + side, rowRect.top + side);
    dc.DrawFrameControl(&box, DFC_BUTTON,
                        DFCS_BUTTONCHECK | DFCS_INACTIVE | (checked ? DFCS_CHECKED : 0));
  }
}

void COptionsRiskView::PaintRow(CDC& dc, const CRect& rect, const SRiskRow& row, bool selected,
                                bool totals) {
  const SRiskColours& c = m_look.colours;
  // Rows are striped by their place: 0 takes the first colour, 1 the second, 2 the first again.
  // The places must therefore be current. The totals colour overrides the stripe, and the
  // selection overrides both.
  COLORREF back = row.listIndex % 2 == 1 ? c.second : c.first;
  if (totals) back = c.total;
  if (selected) back = GetSysColor(COLOR_HIGHLIGHT);
  DrawRowCells(
      dc, rect, back, row,
      [&](int id) { return totals ? TotalCellText(id) : OptionsRiskCellText(row, id, m_ctx); },
      [&](int id) {
        return selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : OptionsRiskTextColour(row, id, m_ctx);
      });
  // Drawn after the cells so that their background does not cover it. A row without figures gets
  // no box, but the totals row does.
  if (totals || row.HasData()) {
    DrawCheckBox(dc, rect, row.holder && row.holder->OptionsRiskInclude != 0);
  }
}

void COptionsRiskView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const SRiskRow* row = RowAt(item);
  if (!row) return;
  // The highlight shows only while the frame is active; in an inactive window a selected row is
  // painted in its ordinary colours.
  const bool selected =
      (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0 && IsFrameActive();
  PaintRow(*dc, rowRect, *row, selected, false);
}

void COptionsRiskView::OpenPositionSummary() {
  const SRiskRow* row = RowAt(SingleSelection());
  if (!HasGlobal() || !row || !row->HasData()) return;
  SWindowArgs args;
  // The texts are read by position: the account comes first, then the underlying.
  args.texts = {row->holder->AcctName, row->holder->UnderlyingName};
  StationWindows().OpenPositionSummaryWindow(args);
}

void COptionsRiskView::LinkSelectedSymbol() {
  const SRiskRow* row = RowAt(SingleSelection());
  CRiskFrame* frame = RiskFrame();
  // A link group below 1 means the frame is linked to no others, so there is nobody to send the
  // symbol to.
  if (!HasGlobal() || !frame || frame->GetLinkGroup() < 1 || !row || !row->HasData()) return;
  // The quote is not sent along; it only serves as a test that the underlying has a quote record.
  const CQuoteInfo* quote = OptionsRiskQuote(*row, m_ctx);
  if (!quote) return;
  const CString& symbol = row->holder->UnderlyingName;
  StationHub().BroadcastLinkSymbol(symbol, symbol, frame->GetLinkGroup(), nullptr, frame, false, 0,
                                   0);
}

void COptionsRiskView::OnUpdateLinkSymbol(CCmdUI* cmd) {
  const SRiskRow* row = RowAt(SingleSelection());
  cmd->Enable(RiskFrame() && RiskFrame()->GetLinkGroup() > 0 && row && row->HasData());
}

CString COptionsRiskView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? kTextOptionsRiskPrintedSelection : kTextOptionsRiskPrintedAll);
}

std::vector<CString> COptionsRiskView::LastFilterSections() const {
  return {"OptionsRisk-1", "OptionsRisk-0"};
}

void COptionsRiskView::OnSettings() {
  CRiskLookPg page;
  page.captionText = kTextOptionsRiskSettings;
  page.withDarkGrey = true;
  // The page works on a copy of the look. The view changes, and its settings are saved, only after
  // OK; any other answer discards the page.
  FillLookPage(*this, page, kOptionsRiskSummable);
  CPropertySheet sheet(LoadResText(kTextOptionsRiskSettings), this);
  sheet.AddPage(&page);
  const std::intptr_t answer =
      HasGlobal() ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  if (answer != IDOK) return;
  TakeLookPage(*this, page);
  if (RiskFrame()) RiskFrame()->SaveOwnSettings();
}

// --- Hot keys ------------------------------------------------------------------------------------

BOOL COptionsRiskView::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam);
  // A zero lParam marks a menu or accelerator command; control notifications carry the control's
  // window handle there and go straight to the base class.
  if (HasGlobal() && lParam == 0) {
    const CHotKeyTable& keys = StationHotKeys();
    const bool sending = keys.IsAltHotKeyCommand(id);
    const CHotKeyRow* key = nullptr;
    if (keys.IsHotKeyCommand(id)) {
      key = keys.FindRow(id);
    } else if (sending) {
      // The Alt form of a key arrives as its ordinary id plus kAltOffset, so the offset is taken
      // off to find the same row.
      key = keys.FindRow(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
    }
    // Window keys act in both forms. Any other key sends orders only in its Alt form; its plain
    // form falls through to the base class.
    if (key && key->Category == CHotKeyRow::kCategoryWindow) {
      DoWindowHotKey(*key);
      return TRUE;
    }
    if (key && sending) {
      SendHotKeyOrders(static_cast<WORD>(id - CHotKeyTable::kAltOffset));
      return TRUE;
    }
  }
  return CRiskListView::OnCommand(wParam, lParam);
}

// Gives no line unless a selected row with figures is found. It uses the cache without testing for
// the station, so the caller must do that first, as SendHotKeyOrders does.
std::optional<hotkeys::SHotKeyLine> COptionsRiskView::SelectedLine() {
  const SRiskRow* row = RowAt(SingleSelection());
  if (!row || !row->HasData()) return std::nullopt;
  hotkeys::SHotKeyLine line;
  line.quote = StationCache().HoldQuote(OptionsRiskQuote(*row, m_ctx));
  line.symbol = row->holder->UnderlyingName;
  line.orderSymbol = row->holder->UnderlyingName;
  line.position = row->holder->Position;
  line.account = row->holder->AcctName;
  return line;
}

void COptionsRiskView::SendHotKeyOrders(WORD keyId) {
  if (!HasGlobal()) return;
  hotkeys::SLineHotKeyWindow window;
  window.view = this;
  window.frame = RiskFrame();
  window.caption = kTextOptionsRiskHotKeyCaption;
  // The row is looked up again before every send: a dialog of a send may change the list.
  hotkeys::SendLineHotKey(keyId, window, [this] { return SelectedLine(); });
}

void COptionsRiskView::DoWindowHotKey(const CHotKeyRow& key) {
  // The window actions the list runs itself (the numbers the hot-key file stores).
  constexpr int kActionLinkSymbol = 27;
  constexpr int kActionSendToOrderWindow = 30;
  constexpr int kActionToggleFilter = 35;
  switch (key.Action) {
    case 13:
    case 14:
    case 15:
      // These three actions end here and are not passed on to the station's windows, unlike the
      // other numbers that reach the default case.
      return;
    case kActionLinkSymbol:
      LinkSelectedSymbol();
      return;
    case kActionSendToOrderWindow:
      OnToOrderWindow();
      return;
    case kActionToggleFilter:
      m_filter.Toggle();
      return;
    default:
      if (HasGlobal()) StationWindows().DoWindowHotKey(key, RiskFrame());
  }
}

CString COptionsRiskView::BuildDragText() const {
  CListCtrl& list = GetListCtrl();
  CDragAndDropInfo info;
  // The row at the selection mark leads.
  const int mark = list.GetSelectionMark();
  std::vector<int> items;
  // The mark can rest on a row that is no longer selected, so its state is tested before it goes
  // first. With 2, 5 and 7 selected and the mark on 5, the order becomes 5, 2, 7.
  if (mark >= 0 && (list.GetItemState(mark, LVIS_SELECTED) & LVIS_SELECTED) != 0) {
    items.push_back(mark);
  }
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    if (item != mark) items.push_back(item);
  }
  for (const int item : items) {
    const SRiskRow* row = RowAt(item);
    if (!row || !row->HasData()) continue;
    // The three lists run in parallel: each row adds one entry to all of them, and a skipped row
    // adds to none, so equal positions belong together.
    info.Symbols.AddTail(row->holder->UnderlyingName);
    info.SecondTexts.AddTail(row->holder->UnderlyingName);
    info.ThirdTexts.AddTail(row->holder->AcctName);
  }
  // An empty text tells the caller that no selected row had anything to drag.
  return info.Symbols.IsEmpty() ? CString() : info.IncodeFixString();
}

void COptionsRiskView::PaintTotalsRow(CDC& dc, const CRect& rect) {
  PaintRow(dc, rect, m_totalsRow, false, true);
}

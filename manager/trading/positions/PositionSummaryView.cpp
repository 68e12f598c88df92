// The position summary's rows: built per mode, kept in step with position messages, quotes,
// account updates and the cache's recalculations, filtered, renumbered, sorted and repainted.

#include "manager/trading/positions/PositionSummaryView.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/Prefetch.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/TmFilterColumnDlg.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {

// SpreadAccount refuses a first part or an account longer than this; exactly 51 characters still
// pass.
constexpr int kSpreadPartLength = 51;

// The account part of a SpreadId "<text>_<letter>_<account>_..."; empty when it does not parse
// that far or a part is too long for the id's format.
CString SpreadAccount(const CString& spreadId) {
  // For "AB_L_ACC1_7" the first underscore is at 2, the one after the letter at 4, the rest is
  // "ACC1_7" and the account "ACC1". AddGroupRow makes no row for an id that gives an empty
  // account.
  const int first = spreadId.Find('_');
  // A result of zero or less means there is no underscore or nothing in front of it.
  if (first <= 0 || first > kSpreadPartLength) return CString();
  // The length test has to come first, because it keeps the index first + 2 inside the string.
  if (spreadId.GetLength() < first + 3 || spreadId[first + 2] != '_') return CString();
  const CString rest = spreadId.Mid(first + 3);
  const int end = rest.Find('_');
  // An id may end with its account: without another underscore the whole rest is taken.
  CString acct = end >= 0 ? rest.Left(end) : rest;
  if (acct.IsEmpty() || acct.GetLength() > kSpreadPartLength) return CString();
  return acct;
}

// Orders two list items by the numbers SortRows has just written into their rows. Each item's
// LPARAM is its CPosRow pointer, so every item in the list must hold a live row when this runs.
int CompareIndexes(LPARAM a, LPARAM b, LPARAM) {
  return reinterpret_cast<const CPosRow*>(a)->Index - reinterpret_cast<const CPosRow*>(b)->Index;
}

}  // namespace

// Joins the three parts with dashes, so "ABC", "A1" and 'E' give "ABC-A1-E". BuildPositionRows and
// OnPositionMsg must build the same key, or a message would add a second row for a position
// already shown. In spread mode the same map holds other keys: the spread id for a group, and the
// spread id with the leg's symbol for a leg.
CString CPositionSummaryView::PositionKey(const CString& sym, const CString& acct,
                                          char instrument) {
  CString key = sym;
  key += '-';
  key += acct;
  key += '-';
  key += instrument;
  return key;
}

IMPLEMENT_DYNCREATE(CPositionSummaryView, CListWindowView)

BEGIN_MESSAGE_MAP(CPositionSummaryView, CListWindowView)
ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnItemDeleted)
ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
ON_WM_RBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_HSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
ON_WM_WINDOWPOSCHANGED()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_MESSAGE(CPositionSummaryView::kHeaderSyncMsg, OnColumnsChanged)
ON_MESSAGE(WM_ORV_COLUMN_MOVED, OnColumnsChanged)
ON_COMMAND(CPositionSummaryView::kCmdSettings, OnSettings)
ON_COMMAND(CPositionSummaryView::kCmdCommRates, OnCommRates)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdAdjustOpening, CPositionSummaryView::kCmdAdjustOpening,
                 OnOpeningPosition)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdAdjustOpening, OnUpdateOpeningPosition)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdAddOpening, CPositionSummaryView::kCmdAddOpening,
                 OnOpeningPosition)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdAddOpening, OnUpdateOpeningPosition)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdAddLocate, CPositionSummaryView::kCmdEditLocate,
                 OnLocate)
ON_UPDATE_COMMAND_UI_RANGE(CPositionSummaryView::kCmdAddLocate,
                           CPositionSummaryView::kCmdEditLocate, OnUpdateLocate)
// Ahead of the row commands' range, which holds it.
ON_COMMAND(CPositionSummaryView::kCmdConvert, OnConvert)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdConvert, OnUpdateConvert)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdCommRates, OnUpdateCommRates)
ON_COMMAND(CPositionSummaryView::kCmdAllocate, OnAllocate)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdAllocate, OnUpdateAllocate)
ON_COMMAND(CPositionSummaryView::kCmdOpenMonitor, OnOpenMonitor)
ON_COMMAND(CPositionSummaryView::kCmdLinkSymbol, OnLinkSymbol)
ON_COMMAND(CPositionSummaryView::kCmdSendToOrderWindow, OnSendToOrderWindow)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdMoveUp, CPositionSummaryView::kCmdMoveDown, OnMoveRow)
ON_COMMAND(CPositionSummaryView::kCmdInsertSeparator, OnInsertSeparator)
ON_COMMAND(CPositionSummaryView::kCmdDeleteSeparator, OnDeleteSeparator)
ON_COMMAND(CPositionSummaryView::kCmdFilterFromCell, OnFilterFromCell)
ON_COMMAND(CPositionSummaryView::kCmdHideRows, OnHideRows)
ON_COMMAND(CPositionSummaryView::kCmdShowHiddenRows, OnShowHiddenRows)
ON_COMMAND(CPositionSummaryView::kCmdSelectAll, SelectAll)
// Before the row commands' range, which holds the cancels by side and the order windows.
ON_COMMAND_RANGE(CPositionSummaryView::kCmdBuyWindow, CPositionSummaryView::kCmdCloseWindow,
                 OnOrderWindowCommand)
ON_UPDATE_COMMAND_UI_RANGE(CPositionSummaryView::kCmdBuyWindow,
                           CPositionSummaryView::kCmdCloseWindow, OnUpdateOrderWindow)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlatten, CPositionSummaryView::kCmdFlatten,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlatten, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlatten75, CPositionSummaryView::kCmdFlatten75,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlatten75, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlatten50, CPositionSummaryView::kCmdFlatten50,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlatten50, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlatten25, CPositionSummaryView::kCmdFlatten25,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlatten25, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenOnClose, CPositionSummaryView::kCmdFlattenOnClose,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenOnClose, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenClosingPrice,
                 CPositionSummaryView::kCmdFlattenClosingPrice, OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenClosingPrice, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAll, CPositionSummaryView::kCmdFlattenAll,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAll, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllLong, CPositionSummaryView::kCmdFlattenAllLong,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllLong, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllShort,
                 CPositionSummaryView::kCmdFlattenAllShort, OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllShort, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllCalls,
                 CPositionSummaryView::kCmdFlattenAllCalls, OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllCalls, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllPuts, CPositionSummaryView::kCmdFlattenAllPuts,
                 OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllPuts, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllOnClose,
                 CPositionSummaryView::kCmdFlattenAllOnClose, OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllOnClose, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdFlattenAllClosingPrice,
                 CPositionSummaryView::kCmdFlattenAllClosingPrice, OnFlattenCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdFlattenAllClosingPrice, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdCancelAll,
                 CPositionSummaryView::kCmdCancelSellsAndShorts, OnCancelCommand)
ON_UPDATE_COMMAND_UI_RANGE(CPositionSummaryView::kCmdCancelAll,
                           CPositionSummaryView::kCmdCancelSellsAndShorts, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdCancelAccount, CPositionSummaryView::kCmdCancelAccount,
                 OnCancelCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdCancelAccount, OnUpdateRequestCommand)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdCancelGroup, CPositionSummaryView::kCmdCancelGroup,
                 OnCancelCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdCancelGroup, OnUpdateRequestCommand)
ON_COMMAND(CPositionSummaryView::kCmdExercise, ExerciseOption)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdExercise, OnUpdateExercise)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdHalfWindow, CPositionSummaryView::kCmdHalfWindow,
                 OnOrderWindowCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdHalfWindow, OnUpdateOrderWindow)
ON_COMMAND_RANGE(CPositionSummaryView::kCmdQuarterWindow, CPositionSummaryView::kCmdQuarterWindow,
                 OnOrderWindowCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdQuarterWindow, OnUpdateOrderWindow)
ON_UPDATE_COMMAND_UI_RANGE(CPositionSummaryView::kCmdOpenMonitor,
                           CPositionSummaryView::kCmdShowHiddenRows, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdLinkSymbol, OnUpdateRowCommand)
ON_UPDATE_COMMAND_UI(CPositionSummaryView::kCmdSelectAll, OnUpdateRowCommand)
ON_COMMAND(CPositionSummaryView::kCmdCopy, OnEditCopy)
ON_COMMAND(32845, OnFilterEdit)
ON_COMMAND(32846, OnFilterClear)
ON_COMMAND(32841, OnFilterNew)
ON_COMMAND(32842, OnFilterOpen)
ON_COMMAND(32843, OnFilterSave)
ON_COMMAND(32844, OnFilterSaveAs)
ON_COMMAND(32880, OnFilterToggle)
END_MESSAGE_MAP()

CPositionSummaryView::CPositionSummaryView() : m_totalsRecord(std::make_unique<CPositionItemEx>()) {
  // The view can exist without a running station. The flag guards the methods that reach into the
  // cache, the session or the settings, so new code that uses them needs the same test.
  m_station = HasGlobal();
  // A manager stands in for traders: the station was started for it.
  if (m_station) m_managerMode = StationCmdLine().StartedByManager;
  m_filter.SetHost(this);
  UseColumns(&m_boundColumns);
  // The totals row is a CPosRow that only points at its record; m_totalsRecord owns it and has to
  // live as long as the row is used.
  m_totals.PosItem = m_totalsRecord.get();
  m_widths.fill(-1);
  // Starts with the columns in their natural order, 0, 1, 2 and so on.
  for (int i = 0; i < PsColumns::kHeaderCount; ++i) m_order[static_cast<std::size_t>(i)] = i;
  m_totalCols.fill(-1);
  m_rows.reserve(1201);
  m_symbolIndex.reserve(1201);
  // Gives the filter a context before a row can be tested against it.
  RefreshContext();
}

CPositionSummaryView::~CPositionSummaryView() {
  // The frame is told to forget the view only if it still points at this one, so a view that has
  // taken its place stays registered.
  if (m_frame && m_frame->GetView() == this) m_frame->SetView(nullptr);
  // The list's items point at the rows: they go first.
  if (GetSafeHwnd()) ClearList();
  DeleteRows();
  m_symbolIndex.clear();
  // The filter file last loaded is offered again by the next window's toggle.
  if (m_station && !m_filter.GetLastPath().IsEmpty()) {
    // Written to the sections of both window kinds named in the loop, so either finds the file
    // name later. An empty path skips this and leaves the stored name as it was.
    const CString file = LayoutFile();
    for (const char* section : {"PositionSummary-1", "PositionSummary-0"}) {
      CSettingsSection(file, section).SetWords("LastFilter", m_filter.GetLastPath());
    }
  }
}

// Copies the settings the rows are shown and compared with into m_ctx. They are copies, so a
// change in the settings reaches the rows only after this has run again. Without a station only
// expAbs is filled and the other fields keep the values they had.
void CPositionSummaryView::RefreshContext() {
  m_ctx.expAbs = m_settings.expAbs;
  if (m_station) {
    const auto& general = StationSettings().General;
    m_ctx.formatting = &StationFormatting();
    m_ctx.session = &StationSession();
    m_ctx.positions = &StationCache().Positions();
    m_ctx.features = StationConfig().Features;
    m_ctx.showLastTick = general.ShowLastTick;
    m_ctx.sizeHundreds = general.SizeHundreds;
    m_ctx.volThousands = general.VolThousands;
    m_ctx.volThreshold = general.VolThreshold;
    m_ctx.minPrecision = general.MinPrecision;
    m_ctx.precision = general.Precision;
    m_ctx.avgPricePrec = general.AvgPricePrec;
  }
  // Done last, so the filter gets the finished context.
  m_filter.SetContext(m_ctx);
}

void CPositionSummaryView::OnInitialUpdate() {
  CListWindowView::OnInitialUpdate();
  // The cast gives null under any other kind of parent, which is why later uses of m_frame test it
  // first.
  m_frame = dynamic_cast<CPositionSummaryFrame*>(GetParentFrame());
  if (m_frame) m_frame->SetView(this);
  CListCtrl& list = GetListCtrl();
  SetUpList(false);
  CFont* font = list.GetFont();
  // A list that was never given a font reports none; the stock interface font then stands in as
  // the default.
  if (!font) font = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  if (font) m_hasDefaultFont = font->GetLogFont(&m_defaultFont) != 0;
  LoadSettings();
  BuildColumns(list);
  if (m_frame && m_frame->GetTotalsList()) BuildColumns(*m_frame->GetTotalsList());
  ApplyColours();
  ApplyTotalRowPos();
  // The opener's lists become conditions: accounts, underlyings, symbols.
  if (const SWindowArgs* args = m_frame ? m_frame->GetOpenArgs() : nullptr) {
    // Each number is the column that takes the opener's list at the same place: list 0 filters
    // column 1, list 1 column 58 and list 2 column 0.
    const int columns[] = {1, 58, 0};
    for (std::size_t i = 0; i < 3; ++i) {
      const CString& list = args->Text(i);
      if (list.IsEmpty()) continue;
      CFilterItem condition;
      condition.m_kind = CFilterItem::kValueSet;
      condition.m_text = list;
      int start = 0;
      // Tokenize sets start to -1 when nothing is left, which ends the loop. It skips runs of
      // separators, so "A1, B2" gives two values and no empty one between the comma and the space.
      for (CString value = list.Tokenize(" ,", start); start >= 0;
           value = list.Tokenize(" ,", start)) {
        condition.AddValue(value);
      }
      m_filter.SetCondition(columns[i], condition);
    }
    m_filter.ShowOnHeaders();
  }
  // The startup file is loaded after the opener's conditions are set, and only if the setting asks
  // for it and a file is named.
  if (m_settings.restoreFilter) {
    if (!m_settings.startupFilter.IsEmpty()) m_filter.LoadFile(m_settings.startupFilter);
  }
  // The first build sorts by account.
  m_sortIndex = 2;
  m_ascending = true;
  MarkSortColumn();
  // Comes after the settings, columns, filter and sort order are in place, because the frame takes
  // this call as the sign that the view is ready. This method builds no rows itself; Rebuild does
  // that.
  if (m_frame) m_frame->OnViewReady();
  // The last column fills the width once the window has its size.
  PostMessage(kHeaderSyncMsg);
}

CString CPositionSummaryView::LayoutFile() const {
  // Without a station the layout goes to a fixed file in the current directory.
  return m_station ? StationWindows().GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

CString CPositionSummaryView::Section() const {
  // Until the frame has a section of its own, the settings are kept under the one numbered 0.
  return m_frame && !m_frame->GetSection().IsEmpty() ? m_frame->GetSection()
                                                     : CString("PositionSummary-0");
}

// --- Building ------------------------------------------------------------------------------------

CPosRow* CPositionSummaryView::FindRow(const CString& key) const {
  // Uses find and not the index operator, which would add an empty entry for an unknown key.
  auto it = m_rows.find(key);
  return it == m_rows.end() ? nullptr : it->second.get();
}

// m_items mirrors the list control item by item, so an item number is also an index into it.
// Anything out of range gives null, including the -1 that a row off the list carries in its Index
// or that the control returns for no selection.
CPosRow* CPositionSummaryView::RowAt(int item) const {
  if (item < 0 || item >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[static_cast<std::size_t>(item)];
}

// Must run before DeleteRows: deleting the items sends a notification for each, and OnItemDeleted
// writes to the row it points at. The flag stops that handler from erasing m_items entries and
// separators one by one, as both are emptied here as a whole.
void CPositionSummaryView::ClearList() {
  m_items.clear();
  m_deletingAll = true;
  if (GetSafeHwnd()) GetListCtrl().DeleteAllItems();
  m_deletingAll = false;
  m_rclickRow = nullptr;
  // Separators are let go only after the list is empty, since its items still pointed at them
  // until then.
  m_separators.clear();
}

// Does not touch m_items itself: the control notifies OnItemDeleted during the call, and that
// erases the entry. The rows below keep their old Index until ReindexRows runs, so callers that
// delete several items go from the bottom up or reindex afterwards.
void CPositionSummaryView::DeleteItem(int item) {
  if (item >= 0 && item < static_cast<int>(m_items.size())) GetListCtrl().DeleteItem(item);
}

// Lists a row if both the filter and IsRowVisible let it through. A negative index appends, and
// one past the end is cut back to the end: 9 with 4 items listed becomes 4. The caller has to call
// ReindexRows or sort afterwards, because neither the row's Index nor the symbol index is set
// here.
bool CPositionSummaryView::AddRowToList(CPosRow* row, int index) {
  if (!row || !m_filter.FilterRow(*row) || !IsRowVisible(*row)) return false;
  CListCtrl& list = GetListCtrl();
  const int count = static_cast<int>(m_items.size());
  const int at = index < 0 ? count : std::min(index, count);
  // The text is a callback, so cells are asked for when painted and a changed record needs only a
  // repaint. The row pointer goes in as the item's LPARAM, which sorting and deleting rely on.
  if (list.InsertItem(LVIF_TEXT | LVIF_PARAM, at, LPSTR_TEXTCALLBACK, 0, 0, 0,
                      reinterpret_cast<LPARAM>(row)) < 0) {
    // IsRowVisible has already marked the row as shown, so a failed insert must take that back.
    row->IsShown = false;
    return false;
  }
  // Inserted at the same place as in the control, otherwise item numbers would lead to the wrong
  // rows.
  m_items.insert(m_items.begin() + at, row);
  row->IsShown = true;
  return true;
}

// Makes and stores the row of one position record, which stays the cache's own. Gives null for an
// account the cache does not know, so such a position gets no row. The quote is not linked here:
// OnPositionMsg does that for a single row and RelinkQuotes for all of them.
CPosRow* CPositionSummaryView::NewPositionRow(const CString& key, CPositionItemEx* record) {
  if (!m_station) return nullptr;
  const CAcctItem* acct = StationCache().FindAccount(record->Acct);
  if (!acct) return nullptr;
  auto row = std::make_unique<CPosRow>();
  row->Currency = StationCache().GetSymbolCurrency(record->Sym);
  row->PosItem = record;
  row->GroupId = acct->GroupId;
  row->BoGroupId = acct->BoGroupId;
  row->AcctDescription = acct->Description;
  return StoreRow(key, std::move(row));
}

// Takes ownership of the row and files it under its key. If the key is in use, the new row takes
// the old one's place in m_rowList, and its hidden state if the user had hidden it. The old row
// must be off the list by then, because m_items and the control's items are not redirected.
// IsCacheRow must already be set, as the leg count goes by it.
CPosRow* CPositionSummaryView::StoreRow(const CString& key, std::unique_ptr<CPosRow> row) {
  CPosRow* made = row.get();
  m_rowMapsStale = true;
  std::unique_ptr<CPosRow>& slot = m_rows[key];
  if (slot) {
    if (slot->IsCacheRow) --m_legCount;
    std::replace(m_rowList.begin(), m_rowList.end(), slot.get(), made);
    if (slot->IsHidden &&
        std::find(m_hiddenRows.begin(), m_hiddenRows.end(), slot.get()) != m_hiddenRows.end()) {
      made->IsHidden = true;
      std::replace(m_hiddenRows.begin(), m_hiddenRows.end(), slot.get(), made);
    }
  } else {
    m_rowList.push_back(made);
  }
  if (made->IsCacheRow) ++m_legCount;
  // This frees a row that was there before, so it comes after the last use of the old pointer
  // above.
  slot = std::move(row);
  return made;
}

void CPositionSummaryView::BuildPositionRows() {
  // Walks the cache's account holders and reuses a row that already exists for a key. The rows go
  // in unsorted; the calls after the loop compute the totals, put the rows in order and repaint.
  if (!m_station) return;
  for (const auto& [acct, holder] : StationCache().Positions().GetAccountHolders()) {
    for (CPositionItemEx* record : holder->Positions) {
      const CString key = PositionKey(record->Sym, record->Acct, record->Instrument);
      CPosRow* row = FindRow(key);
      if (!row) row = NewPositionRow(key, record);
      if (row) AddRowToList(row, -1);
    }
  }
  RecalcTotals(false);
  ResortOrRenumber();
  RepaintView(true);
}

void CPositionSummaryView::BuildGroupRows() {
  if (!m_station) return;
  // The legs' figures are brought up to date first, because AddGroupRow totals each group as it
  // creates it.
  RecalcLegRows();
  // Only the groups are listed here. Leg rows are made when a group is expanded.
  for (const auto& [spreadId, legs] : StationCache().GetSpreadTradeRows()) AddGroupRow(spreadId);
  RecalcTotals(false);
  ResortOrRenumber();
  RepaintView(true);
}

// Adds one collapsed group at the end of the list. An id without a readable account, or with an
// account the cache does not know, adds nothing.
void CPositionSummaryView::AddGroupRow(const CString& spreadId) {
  if (!m_station) return;
  const CString acctName = SpreadAccount(spreadId);
  const CAcctItem* acct = acctName.IsEmpty() ? nullptr : StationCache().FindAccount(acctName);
  if (!acct) return;
  auto row = std::make_unique<CPosRow>();
  row->IsGroup = true;
  row->SpreadId = spreadId;
  row->GroupId = acct->GroupId;
  row->BoGroupId = acct->BoGroupId;
  row->AcctDescription = acct->Description;
  auto record = std::make_unique<CPositionItemEx>();
  const auto& symbols = StationCache().GetSpreadSymbols();
  // A spread without a known symbol keeps an empty one, and ReindexRows then leaves the group out
  // of the quote index.
  if (auto it = symbols.find(spreadId); it != symbols.end()) record->Sym = it->second;
  record->Acct = acctName;
  // The record passes to the row: a group owns its record, while position and leg rows only point
  // at records of the cache. OnAccountsReset depends on that difference.
  row->PosItem = record.release();
  row->RecalcTotals(StationCache());
  AddRowToList(StoreRow(spreadId, std::move(row)), -1);
}

// Works on the cache's spread rows and not on the view's, so legs of collapsed groups get their
// figures too. Each leg is recalculated from its trades, its quote, its currency rate and the
// account's own position in the same instrument.
void CPositionSummaryView::RecalcLegRows() {
  if (!m_station) return;
  CBaseCache& cache = StationCache();
  for (const auto& [spreadId, legs] : cache.GetSpreadTradeRows()) {
    for (const auto& [sym, leg] : legs) {
      CPositionItemEx& p = *leg->Position;
      CQuoteInfo* quote = cache.FindQuoteInfo(cache.AddInstrumentSuffix(p.Sym, p.Instrument));
      const double rate =
          StationDests().GetCurrencyRate(p.Sym, p.Instrument, p.Acct, quote, nullptr, CString());
      CPosRow::RecalcLeg(p, leg->Trades, quote, rate,
                         cache.Positions().FindPositionItem(p.Sym, p.Acct, p.Instrument));
    }
  }
}

void CPositionSummaryView::DropLegRows() {
  // Removes every leg from the list and from m_rows and marks the groups collapsed. The list comes
  // first, as OnItemDeleted writes to the rows being dropped. It runs from the bottom up, so a
  // deletion does not shift the items still to be visited.
  bool dropped = false;
  for (int item = GetItemCount() - 1; item >= 0; --item) {
    const CPosRow* row = RowAt(item);
    if (row && row->IsCacheRow) {
      DeleteItem(item);
      dropped = true;
    }
  }
  for (auto it = m_rows.begin(); it != m_rows.end();) {
    if (it->second->IsCacheRow) {
      // Taken out of m_rowList while the row still exists; the erase from m_rows below frees it.
      std::erase(m_rowList, it->second.get());
      --m_legCount;
      it = m_rows.erase(it);
    } else {
      // With its legs gone a group must not count as expanded, or the next ExpandAllGroupRows
      // would open it again.
      if (it->second->IsGroup) it->second->IsExpanded = false;
      ++it;
    }
  }
  if (dropped) ReindexRows();
}

// Checks that each leg row still points at a spread row the cache holds. One mismatch drops all
// the legs and returns false. Call it before code that reads leg rows, since the cache may have
// replaced its spread rows in the meantime.
bool CPositionSummaryView::ValidateLegRows() {
  if (!m_station || m_legCount == 0) return true;
  const auto& spreads = StationCache().GetSpreadTradeRows();
  // Only pointers the cache holds now are compared: a row whose spread row went is not read.
  for (CPosRow* row : m_rowList) {
    if (!row->IsCacheRow) continue;
    const auto entry = spreads.find(row->SpreadId);
    const CSpreadTradeRow* live = nullptr;
    if (entry != spreads.end()) {
      for (const auto& [sym, leg] : entry->second) {
        if (leg.get() == row->Leg) live = leg.get();
      }
    }
    if (!live || live->Position.get() != row->PosItem) {
      // Returns at once after this, because DropLegRows has erased entries from the m_rowList
      // being walked.
      DropLegRows();
      return false;
    }
  }
  return true;
}

// Starts over in the given mode; any value other than kSpreads means positions. The old quotes are
// given up first, while the rows still hold their symbols. Then the list is emptied before the
// rows are freed, and the new rows' quotes are asked for at the end. Rows the user had hidden come
// back, as m_hiddenRows is emptied too.
void CPositionSummaryView::Rebuild(int mode) {
  SubscribeQuotes(false);
  ClearList();
  // Holds plain pointers to the rows, so it is emptied before they are freed.
  m_hiddenRows.clear();
  DeleteRows();
  m_mode = mode == kSpreads ? kSpreads : kPositions;
  SetLeadColumnWidth();
  if (m_mode == kSpreads) {
    BuildGroupRows();
  } else {
    BuildPositionRows();
  }
  SubscribeQuotes(true);
}

// Lists the existing rows anew through the filter and the visibility rules, without creating
// position or group rows. Unlike Rebuild it keeps hidden rows hidden and expanded groups expanded,
// unless stale legs force the groups shut.
void CPositionSummaryView::RelistRows() {
  ValidateLegRows();
  ClearList();
  for (auto& [key, row] : m_rows) {
    // Legs are listed under their expanded group, not by themselves.
    if (row->IsCacheRow) continue;
    AddRowToList(row.get(), -1);
  }
  RecalcTotals(false);
  if (m_mode == kSpreads) ExpandAllGroupRows();
  ResortOrRenumber();
  RepaintView(true);
}

// Frees the rows and empties the row list and the symbol index, which refer to them. The list
// control must be empty by now, because its items hold pointers to the same rows. The record and
// quote maps are only marked stale and are rebuilt before their next use.
void CPositionSummaryView::DeleteRows() {
  m_rowMapsStale = true;
  m_rowList.clear();
  m_rows.clear();
  m_legCount = 0;
  m_symbolIndex.clear();
  ClearDirty();
}

// --- Groups --------------------------------------------------------------------------------------

void CPositionSummaryView::ToggleGroupRow(int item) {
  if (m_mode != kSpreads) return;
  CPosRow* row = RowAt(item);
  if (!row || !row->IsGroup) return;
  // Flipped before the call, because ExpandGroupRow does nothing for a group that is not marked
  // expanded.
  row->IsExpanded = !row->IsExpanded;
  if (row->IsExpanded) {
    ExpandGroupRow(item);
  } else {
    CollapseGroupRow(item);
  }
  ReindexRows();
  RepaintView(false);
}

// Lists the legs of a group directly below it and asks for their quotes. Leg rows are made on the
// first expansion and stay in m_rows, so later ones find them by key. The caller must reindex, as
// the items below have moved.
void CPositionSummaryView::ExpandGroupRow(int item) {
  if (!m_station || m_mode != kSpreads) return;
  CPosRow* group = RowAt(item);
  if (!group || !group->IsGroup || !group->IsExpanded) return;
  CBaseCache& cache = StationCache();
  const auto& spreads = cache.GetSpreadTradeRows();
  const auto entry = spreads.find(group->SpreadId);
  if (entry == spreads.end()) return;
  std::vector<CString> symbols;
  for (const auto& [sym, leg] : entry->second) {
    CString key;
    key.Format("%s-%s", leg->SpreadId.GetString(), sym.GetString());
    CPosRow* row = FindRow(key);
    if (!row) {
      auto made = std::make_unique<CPosRow>();
      made->IsCacheRow = true;
      made->Leg = leg.get();
      made->SpreadId = leg->SpreadId;
      made->Currency = leg->Currency;
      made->GroupId = leg->AcctGroup;
      made->BoGroupId = leg->BoGroup;
      made->AcctDescription = leg->AcctDescription;
      made->PosItem = leg->Position.get();
      made->Trades = leg->Trades;
      row = StoreRow(key, std::move(made));
    }
    const CPositionItemEx& p = *row->PosItem;
    row->QuoteSymbol = cache.AddInstrumentSuffix(p.Sym, p.Instrument);
    row->QuoteInfo = cache.HoldQuote(cache.FindQuoteInfo(row->QuoteSymbol));
    // Each leg goes right below the group and pushes the earlier ones down. With the group at 3
    // and legs X and Y, X goes to 4, then Y goes to 4 and X moves to 5.
    AddRowToList(row, item + 1);
    // Legs that share a quote symbol are asked for once.
    if (std::find(symbols.begin(), symbols.end(), row->QuoteSymbol) == symbols.end()) {
      symbols.push_back(row->QuoteSymbol);
    }
  }
  if (symbols.empty() || !StationSession().IsQuotesWanted()) return;
  CQuoteRqstMsg request;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = true;
  request.FundamentalData = 1;
  for (const CString& symbol : symbols) {
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    request.AddSym(root, shareClass);
  }
  StationHub().SendQuoteRequest(request, m_frame, true, true);
}

void CPositionSummaryView::CollapseGroupRow(int item) {
  // The next item moves up with every deletion, so the same place is deleted until another group
  // or the end is reached. The leg rows stay in m_rows for the next expansion, and IsExpanded is
  // left to the caller.
  while (item + 1 < GetItemCount()) {
    const CPosRow* next = RowAt(item + 1);
    if (next && next->IsGroup) break;
    DeleteItem(item + 1);
  }
}

void CPositionSummaryView::ExpandAllGroupRows() {
  // May drop all legs and mark every group collapsed, in which case the loop below opens nothing.
  ValidateLegRows();
  // From the bottom up, so the legs inserted under one group do not move the groups still to be
  // visited.
  for (int item = GetItemCount() - 1; item >= 0; --item) {
    const CPosRow* row = RowAt(item);
    if (row && row->IsGroup && row->IsExpanded) ExpandGroupRow(item);
  }
}

// Leaves only the groups in the list but keeps their IsExpanded marks, so ExpandAllGroupRows can
// open the same ones again after a sort.
void CPositionSummaryView::CollapseAllGroupRows() {
  if (m_mode != kSpreads) return;
  for (int item = GetItemCount() - 1; item >= 0; --item) {
    const CPosRow* row = RowAt(item);
    if (!row || !row->IsGroup) DeleteItem(item);
  }
}

void CPositionSummaryView::RecalcGroupRows() {
  if (!m_station || m_mode != kSpreads) return;
  // Stale legs go first, then the legs are recalculated, and only then the groups that are
  // totalled from the cache.
  ValidateLegRows();
  RecalcLegRows();
  for (auto& [key, row] : m_rows) {
    if (row->IsGroup) row->RecalcTotals(StationCache());
  }
  // A changed spread without a row gets one. An expanded one is closed and opened again so that
  // its legs match the cache; a collapsed one needs no more than its new totals.
  std::set<CString>& changed = StationCache().GetChangedSpreadIds();
  for (const CString& spreadId : changed) {
    CPosRow* row = FindRow(spreadId);
    if (!row) {
      AddGroupRow(spreadId);
      continue;
    }
    if (!row->IsShown || !row->IsExpanded) continue;
    CollapseGroupRow(row->Index);
    ExpandGroupRow(row->Index);
    // Needed inside the loop: the number of legs may have changed, and the next group is found by
    // its Index.
    ReindexRows();
  }
  ReindexRows();
}

// --- Pushed messages -----------------------------------------------------------------------------

void CPositionSummaryView::OnPositionMsg(const CString& sym, const CString& acct, char instrument,
                                         CPositionItemEx* record) {
  // Only position mode keeps rows by these keys, so in spread mode the message changes nothing
  // here.
  if (m_mode == kSpreads || !record) return;
  const CString key = PositionKey(sym, acct, instrument);
  if (CPosRow* row = FindRow(key)) {
    // The record map is keyed by the record's address, so a new record for the same position makes
    // it out of date.
    if (row->PosItem != record) m_rowMapsStale = true;
    row->PosItem = record;
    // In manager mode the row takes its new record, but it is not filtered, repainted or totalled
    // here.
    if (m_managerMode) return;
    // Kept before RefreshRow, which may take the row off the list and reset its Index.
    const int index = row->Index;
    const int result = RefreshRow(*row);
    // With 0 the row kept its place and only its own item is repainted. With 2 it left the list
    // and the rows below moved up, so the whole view is painted.
    if (result == 0 && row->IsShown) {
      RepaintItem(index);
    } else if (result == 2) {
      RepaintView(false);
    }
    RecalcTotals(true);
    return;
  }
  CPosRow* row = NewPositionRow(key, record);
  if (!row) return;
  // The quote is linked before the row is indexed, because ReindexRows leaves out rows without a
  // quote and OnQuoteMsg would then not find this one.
  row->QuoteSymbol = StationCache().AddInstrumentSuffix(record->Sym, record->Instrument);
  row->QuoteInfo = StationCache().HoldQuote(StationCache().FindQuoteInfo(row->QuoteSymbol));
  if (AddRowToList(row, -1)) ReindexRows();
  if (!m_managerMode) RecalcTotals(true);
  if (m_frame) m_frame->RequestQuote(record->Sym, true, record->Instrument);
}

// Only marks the rows that show the quote; RepaintDirtyRows paints them later. A symbol quoted ten
// times between two paints is queued once per row, since the mark stops it from being added again.
void CPositionSummaryView::OnQuoteMsg(const CQuoteInfo* quote) {
  if (m_managerMode || !quote) return;
  auto it = m_symbolIndex.find(StationCache().HoldQuote(quote).Key());
  if (it == m_symbolIndex.end()) return;
  for (int item : it->second) {
    const auto at = static_cast<std::size_t>(item);
    // The marks grow on demand. The numbers in the symbol index come from the last ReindexRows, so
    // one more than the list's length covers them.
    if (at >= m_dirtyMarks.size()) m_dirtyMarks.resize(m_items.size() + 1, 0);
    if (m_dirtyMarks[at]) continue;
    m_dirtyMarks[at] = 1;
    m_dirty.push_back(item);
  }
}

// Quotes that were unknown when the rows were built can be found now, so every row is linked again
// before all of them are filtered afresh.
void CPositionSummaryView::OnQuoteReply() {
  RelinkQuotes();
  RefreshRows(true);
}

// Rows carry their own copies of the account's groups and description, taken when they were made,
// so a changed account has to be copied into each of its position rows.
void CPositionSummaryView::OnAcctUpdate(const CString& acct, const CAcctItem& record) {
  if (m_mode != kPositions) return;
  bool changed = false;
  for (auto& [key, row] : m_rows) {
    if (!row->PosItem || row->PosItem->Acct != acct) continue;
    row->GroupId = record.GroupId;
    row->BoGroupId = record.BoGroupId;
    row->AcctDescription = record.Description;
    changed = true;
  }
  if (changed) Invalidate(FALSE);
}

// The rows stay stored and listed without a record. A later OnPositionMsg finds each by its key
// and attaches the new record, which is why code reading PosItem must expect null.
void CPositionSummaryView::OnAccountsReset() {
  // Group rows own their records and leg rows borrow the cache's spread rows: only position
  // rows let go of the cache's records.
  m_rowMapsStale = true;
  for (auto& [key, row] : m_rows) {
    if (row->IsGroup || row->IsCacheRow) continue;
    if (row->PosItem && !row->PosItem->Sym.IsEmpty()) {
      row->PosItem = nullptr;
      row->SpareWord1 = 0;
    }
  }
}

// --- Upkeep --------------------------------------------------------------------------------------

bool CPositionSummaryView::IsRowVisible(CPosRow& row) const {
  // Besides answering, this writes IsShown, so calling it changes the row. With posOnly on, a row
  // needs a position other than zero, and one without a record counts as flat. Legs are exempt, so
  // an expanded group shows its flat legs too.
  if (row.IsCacheRow || !m_settings.posOnly) {
    row.IsShown = !row.IsHidden;
  } else {
    row.IsShown = row.PosItem && row.PosItem->Position != 0 && !row.IsHidden;
  }
  return row.IsShown;
}

// Tests one row again and moves it on or off the list. Returns 0 if its place did not change, 1 if
// it was added at the end and 2 if it was removed. Legs follow their group and are left alone.
int CPositionSummaryView::RefreshRow(CPosRow& row) {
  if (row.IsCacheRow) return 0;
  if (row.IsShown) {
    if (m_filter.FilterRow(row) && IsRowVisible(row)) return 0;
    // Uses the row's Index, which must be current; that is why each branch that changes the list
    // reindexes before returning.
    DeleteItem(row.Index);
    row.IsShown = false;
    ReindexRows();
    return 2;
  }
  if (AddRowToList(&row, -1)) {
    ReindexRows();
    return 1;
  }
  return 0;
}

void CPositionSummaryView::RefilterRows(bool force) {
  ValidateLegRows();
  // An unforced pass in position mode visits only what the cache reports as changed. A forced
  // pass, or one in spread mode, goes through all the rows below.
  if (!force && m_mode == kPositions && m_station) {
    RefreshChangedRows();
    return;
  }
  const CBaseCache* cache = m_station ? &StationCache() : nullptr;
  // RefreshRow changes the list but not m_rowList, so the count holds for the whole loop.
  const std::size_t count = m_rowList.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The rows ahead are asked for while this one is tested, then their records.
    if (i + 8 < count) PrefetchField(*m_rowList[i + 8]);
    // Reading this row's PosItem is cheap by now, as the row was fetched four rounds earlier. Row
    // 8 is fetched at i = 0, its record at i = 4, and both are used at i = 8.
    if (i + 4 < count && m_rowList[i + 4]->PosItem) PrefetchField(m_rowList[i + 4]->PosItem->Valid);
    CPosRow& row = *m_rowList[i];
    const bool changed = (row.PosItem && row.PosItem->Valid) ||
                         (row.QuoteInfo && cache && cache->IsRecalculated(*row.QuoteInfo));
    if (force || changed) RefreshRow(row);
  }
}

void CPositionSummaryView::RebuildRowMaps() {
  // A record belongs to one row, while a quote can serve several, such as the same symbol held in
  // different accounts. Rows without a record or a quote are left out of the map concerned.
  m_rowOfRecord.clear();
  m_rowsOfQuote.clear();
  for (CPosRow* row : m_rowList) {
    if (row->PosItem) m_rowOfRecord[row->PosItem] = row;
    if (row->QuoteInfo) m_rowsOfQuote[row->QuoteInfo.Key()].push_back(row);
  }
  m_rowMapsStale = false;
}

void CPositionSummaryView::RefreshChangedRows() {
  // Only the rows of what changed since the cycle began are tested again: the position
  // updates' records and the quote records the recalculation read.
  const CBaseCache& cache = StationCache();
  // Code that adds or frees rows or changes their records or quotes sets this flag; the maps are
  // rebuilt here, on their next use.
  if (m_rowMapsStale) RebuildRowMaps();
  for (const CPositionItemEx* record : StationCache().Positions().GetChangedRecords()) {
    auto it = m_rowOfRecord.find(record);
    // The order of the tests matters: the record is read only once a row is known to hold that
    // very address now.
    if (it != m_rowOfRecord.end() && it->second->PosItem == record && record->Valid) {
      RefreshRow(*it->second);
    }
  }
  for (const CQuoteInfo* quote : cache.GetRecalculatedQuotes()) {
    // A record removed since it was marked has no handle, or another record's: its rows then
    // hold nothing there.
    auto it = m_rowsOfQuote.find(cache.HoldQuote(quote).Key());
    if (it == m_rowsOfQuote.end()) continue;
    for (CPosRow* row : it->second) {
      // As with records, the quote is read only after the row confirms that it still holds it.
      if (row->QuoteInfo.Holds(quote) && cache.IsRecalculated(*quote)) RefreshRow(*row);
    }
  }
}

// The totals are worked out after the filter has settled and before the repaint that shows them.
void CPositionSummaryView::RefreshRows(bool force) {
  RefilterRows(force);
  RecalcTotals(false);
  RepaintView(true);
}

void CPositionSummaryView::ClearDirty() {
  // Clears just the marks that are queued, which is cheaper than wiping the whole array. It must
  // come before the queue is emptied, or the marks would stay set and those rows would never be
  // queued again.
  for (int item : m_dirty) m_dirtyMarks[item] = 0;
  m_dirty.clear();
}

// Renumbers the listed rows and rebuilds the index from quotes to items. It must follow every
// insertion, deletion or reordering, because RefreshRow, the groups and the quote marks all work
// with these numbers. Marks still waiting are dropped, since their numbers may now mean other
// rows.
void CPositionSummaryView::ReindexRows() {
  m_symbolIndex.clear();
  ClearDirty();
  const int count = GetItemCount();
  for (int item = 0; item < count; ++item) {
    CPosRow* row = m_items[static_cast<std::size_t>(item)];
    // Set before the test below, so separators and rows without a quote are numbered as well.
    row->Index = item;
    const CPositionItemEx* p = row->PosItem;
    // A row shows a symbol's quote through the record of its symbol: the index goes by it.
    if (!p || p->Sym.IsEmpty() || p->Acct.IsEmpty() || !row->QuoteInfo) continue;
    m_symbolIndex[row->QuoteInfo.Key()].push_back(item);
  }
}

// The pointer leads into m_symbolIndex and is good only until the next ReindexRows. Null means
// that no listed row shows the quote.
const std::vector<int>* CPositionSummaryView::FindIndexed(const CQuoteInfo* quote) const {
  if (!m_station) return nullptr;
  auto it = m_symbolIndex.find(StationCache().HoldQuote(quote).Key());
  return it == m_symbolIndex.end() ? nullptr : &it->second;
}

// Deletes from the bottom up; OnItemDeleted then lets go of each separator that is no longer
// listed.
void CPositionSummaryView::DeleteSeparatorItems() {
  for (int item = GetItemCount() - 1; item >= 0; --item) {
    const CPosRow* row = RowAt(item);
    if (row && row->IsSeparator()) DeleteItem(item);
  }
  ReindexRows();
}

// The position counts from 1 and the column id from 0, so the first sort at position 2 goes by
// column 1, the account. Legs and separators leave the list first, so that groups are compared
// only with each other; the legs then return under their groups, but the separators do not.
void CPositionSummaryView::SortRows(int position, bool ascending) {
  ValidateLegRows();
  CollapseAllGroupRows();
  DeleteSeparatorItems();
  // The rows are sorted here, then the list takes their order by their new numbers.
  const int id = position - 1;
  // A stable sort keeps rows with equal values in the order they had, so repeated sorting does not
  // make them jump.
  std::stable_sort(m_items.begin(), m_items.end(), [&](const CPosRow* a, const CPosRow* b) {
    return PsColumns::CompareRows(a, b, id, ascending, m_settings.expAbs) < 0;
  });
  for (std::size_t i = 0; i < m_items.size(); ++i) m_items[i]->Index = static_cast<int>(i);
  // The control reorders its items by the new numbers and so matches m_items again. Without this,
  // item numbers would name different rows in the two.
  GetListCtrl().SortItems(&CompareIndexes, 0);
  // Legs come back after the sort, when each group has its final place.
  ExpandAllGroupRows();
  ReindexRows();
}

// A negative sort index means the user's own order is kept. Either way the rows end up numbered.
void CPositionSummaryView::ResortOrRenumber() {
  if (m_sortIndex >= 0) {
    MarkSortColumn();
    SortRows(m_sortIndex, m_ascending);
  } else {
    ReindexRows();
  }
}

// Copies the order, widths and sideways scroll of the list's columns to the totals list.
void CPositionSummaryView::SyncTotalsColumns() {
  CListCtrl* totals = m_frame ? m_frame->GetTotalsList() : nullptr;
  if (!totals || !m_columnsBuilt || !GetSafeHwnd()) return;
  CHeaderCtrl* header = totals->GetHeaderCtrl();
  // The arrays below have a fixed length, so a header with another number of columns must not get
  // that far.
  if (!header || header->GetItemCount() != PsColumns::kHeaderCount) return;
  const CListCtrl& list = GetListCtrl();
  std::array<int, PsColumns::kHeaderCount> order{};
  list.GetColumnOrderArray(order.data(), PsColumns::kHeaderCount);
  // A new order repaints the totals list whole: it is set only when the columns moved.
  std::array<int, PsColumns::kHeaderCount> shown{};
  totals->GetColumnOrderArray(shown.data(), PsColumns::kHeaderCount);
  if (shown != order) totals->SetColumnOrderArray(PsColumns::kHeaderCount, order.data());
  for (int position = 0; position < PsColumns::kHeaderCount; ++position) {
    const int width = list.GetColumnWidth(position);
    if (totals->GetColumnWidth(position) != width) totals->SetColumnWidth(position, width);
  }
  // The totals line up under the columns however far the list scrolled sideways. The totals
  // list has no scroll bar to ask, so its offset is read from where its row starts.
  if (totals->GetItemCount() == 0) return;
  CRect row;
  if (!totals->GetItemRect(0, &row, LVIR_BOUNDS)) return;
  // The row's left edge is minus the totals list's offset. With the list scrolled to 120 and the
  // row starting at -80, the totals list scrolls 40 further; at -120 the sum is 0 and nothing
  // moves.
  const int shift = list.GetScrollPos(SB_HORZ) + row.left;
  if (shift != 0) totals->Scroll(CSize(shift, 0));
}

LRESULT CPositionSummaryView::OnColumnsChanged(WPARAM, LPARAM) {
  // The message is posted, so it can arrive when the columns or the header do not exist yet.
  if (!m_columnsBuilt || !m_header.GetSafeHwnd()) return 0;
  // Comes before the sync, so the totals list copies the final width of the last column.
  m_header.ResizeLastColumn();
  SyncTotalsColumns();
  if (CListCtrl* totals = m_frame ? m_frame->GetTotalsList() : nullptr) totals->Invalidate(TRUE);
  return 0;
}

void CPositionSummaryView::OnSize(UINT type, int cx, int cy) {
  CListWindowView::OnSize(type, cx, cy);
  if (!GetSafeHwnd()) return;
  if (m_frame) m_frame->RepaintStatus();
  // Posted and not called, so the last column is fitted once the size change has been fully
  // handled.
  PostMessage(kHeaderSyncMsg);
}

// The totals list is a separate control: whatever moves the list without telling the header
// (the wheel, a frame change) brings it back in step once the list has settled.
BOOL CPositionSummaryView::OnMouseWheel(UINT flags, short delta, CPoint point) {
  const BOOL handled = CListWindowView::OnMouseWheel(flags, delta, point);
  Invalidate(FALSE);
  PostMessage(kHeaderSyncMsg);
  return handled;
}

void CPositionSummaryView::OnWindowPosChanged(WINDOWPOS* pos) {
  // Although posted before the base class handles the change, the message is only read afterwards,
  // when the new frame is in place.
  if (pos && (pos->flags & SWP_FRAMECHANGED) && GetListCtrl().GetItemCount() > 0) {
    PostMessage(kHeaderSyncMsg);
  }
  CListWindowView::OnWindowPosChanged(pos);
}

void CPositionSummaryView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The base class scrolls first, since the sync reads the list's new scroll position.
  CListWindowView::OnHScroll(code, pos, bar);
  SyncTotalsColumns();
}

void CPositionSummaryView::MarkSortColumn() {
  if (!m_header.GetSafeHwnd() || m_sortIndex < 0) return;
  // Old marks are cleared first, so only the current column carries one.
  m_header.ClearAutoSorts();
  // The mark says the list keeps itself sorted.
  m_header.SetAutoSort(m_sortIndex, m_settings.sortInterval >= 0);
  ShowSortMark(m_sortIndex, m_ascending);
}

// Repaints even when no sort order is set.
void CPositionSummaryView::ResortIfSorted() {
  if (m_sortIndex >= 0) SortRows(m_sortIndex, m_ascending);
  RepaintView(false);
}

// Refuses ids outside the column range, and the size column.
bool CPositionSummaryView::CanSortBy(int id) const {
  // With row 10 on top, rows 16 high and rows 12 and 15 marked, the box moves down 32 and becomes
  // 64 high. Rows 13 and 14 are painted along with them.
  return id >= 0 && id < PsColumns::kColumnCount && id != PsColumns::kSizeColumn;
}

void CPositionSummaryView::OnSortClicked() { MarkSortColumn(); }

// The rows keep the list's order in their own list: they are sorted there, groups with their legs.
void CPositionSummaryView::SortList(int index, bool ascending) {
  SortRows(index, ascending);
  RepaintView(false);
}

// Every item leaves the list through here, whoever deletes it, so this is where m_items and the
// row's state are kept in step. The row must still exist at this point.
void CPositionSummaryView::OnItemDeleted(NMHDR* header, LRESULT* result) {
  const auto* deleted = reinterpret_cast<const NMLISTVIEW*>(header);
  *result = 0;
  if (!deleted->lParam) return;
  auto* row = reinterpret_cast<CPosRow*>(deleted->lParam);
  row->IsShown = false;
  row->Index = -1;
  const auto at = static_cast<std::size_t>(deleted->iItem);
  // The entry is erased only if it really is this row, so m_items does not lose another row when
  // the two are briefly out of step.
  if (!m_deletingAll && at < m_items.size() && m_items[at] == row) {
    m_items.erase(m_items.begin() + deleted->iItem);
  }
  // The remembered row may be freed soon, so no pointer to it is kept.
  if (m_rclickRow == row) m_rclickRow = nullptr;
  // A blank separator row lives only in the list; a moved one is still listed elsewhere. Only
  // the rows kept as separators are looked at: other rows' records may be gone already.
  if (!m_deletingAll && !m_separators.empty() &&
      std::find(m_items.begin(), m_items.end(), row) == m_items.end()) {
    DropSeparator(row);
  }
}

void CPositionSummaryView::OnClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (m_mode != kSpreads) return;
  // With nothing selected the mark is -1, for which RowAt gives null and nothing is toggled.
  ToggleGroupRow(GetListCtrl().GetSelectionMark());
}

// Sends one request that starts or ends the quotes for all stored rows, listed or not. When
// starting, the symbols come from the records. When ending, the symbol each row was last linked
// with is used, so rows that were never linked are skipped.
void CPositionSummaryView::SubscribeQuotes(bool subscribe) {
  if (!m_station || !StationSession().IsQuotesWanted()) return;
  CQuoteRqstMsg request;
  std::set<CString> added;
  for (auto& [key, row] : m_rows) {
    if (!row->PosItem) continue;
    const CString symbol =
        subscribe ? StationCache().AddInstrumentSuffix(row->PosItem->Sym, row->PosItem->Instrument)
                  : row->QuoteSymbol;
    // The insert fails for a symbol already taken, so two accounts holding the same one ask for it
    // once.
    if (symbol.IsEmpty() || !added.insert(symbol).second) continue;
    CString root;
    CString shareClass;
    StationSymbols().SplitShareClass(symbol, root, shareClass);
    request.AddSym(root, shareClass);
  }
  if (added.empty()) return;
  request.Level = 1;
  request.Registering = subscribe;
  request.SnapQuote = subscribe;
  request.FundamentalData = 1;
  // The frame's number in the table of live windows names the requester.
  if (m_frame) request.SourceThreadId = m_frame->GetWireId();
  StationHub().SendQuoteRequest(request, m_frame, true, true);
}

void CPositionSummaryView::RelinkQuotes() {
  if (!m_station) return;
  m_rowMapsStale = true;
  CBaseCache& cache = StationCache();
  for (auto& [key, row] : m_rows) {
    // A row that lost its record keeps its last symbol and is linked by that.
    if (row->PosItem) {
      row->QuoteSymbol = cache.AddInstrumentSuffix(row->PosItem->Sym, row->PosItem->Instrument);
    }
    row->QuoteInfo = row->QuoteSymbol.IsEmpty()
                         ? CQuoteRef()
                         : cache.HoldQuote(cache.FindQuoteInfo(row->QuoteSymbol));
  }
  // The symbol index is keyed by the quote handles, which have just changed.
  ReindexRows();
}

void CPositionSummaryView::RepaintDirtyRows() {
  if (m_dirty.empty() || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  // Rows are of one height: the first visible row's box places every other one, and rows off
  // the page need no paint.
  const int top = list.GetTopIndex();
  // One more than the full rows on a page, to take in a row cut off at the bottom edge.
  const int page = list.GetCountPerPage() + 1;
  CRect first;
  if (!list.GetItemRect(top, &first, LVIR_BOUNDS)) {
    ClearDirty();
    return;
  }
  int low = -1;
  int high = -1;
  for (int item : m_dirty) {
    if (item < top || item >= top + page) continue;
    low = low < 0 ? item : std::min(low, item);
    high = std::max(high, item);
  }
  // Marks of rows off the page are dropped as well: those rows are painted from current data when
  // they scroll into view.
  ClearDirty();
  if (low < 0) return;
  // One box from the first to the last marked row: a page repaints at most once a tick.
  CRect box = first;
  box.OffsetRect(0, (low - top) * first.Height());
  box.bottom = box.top + (high - low + 1) * first.Height();
  InvalidateRect(&box, FALSE);
  UpdateWindow();
}

void CPositionSummaryView::RepaintItem(int item) {
  // Paints at once, but only if there was something to invalidate.
  if (InvalidateItem(item)) UpdateWindow();
}

// Paints the rows at once and leaves out the header's strip. With bars it also brings the totals
// list in line and repaints it, and the status bar too if it shows the totals.
void CPositionSummaryView::RepaintView(bool withBars) {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (m_header.GetSafeHwnd()) {
    CRect header;
    m_header.GetWindowRect(&header);
    // The limit keeps the box from turning inside out in a very low window: with a bottom of 20
    // and a header 24 high the top becomes 20, and the empty box is skipped.
    client.top = std::min(client.bottom, client.top + header.Height());
  }
  if (!client.IsRectEmpty()) {
    InvalidateRect(&client, FALSE);
    UpdateWindow();
  }
  if (!withBars || !m_frame) return;
  if (CListCtrl* totals = m_frame->GetTotalsList()) {
    SyncTotalsColumns();
    totals->Invalidate(FALSE);
    totals->UpdateWindow();
  }
  if (m_settings.totalStatus) m_frame->RepaintStatus();
}

// --- Filter commands -----------------------------------------------------------------------------

int CPositionSummaryView::GetHeaderCount() const { return GetHeadingCount(); }

CString CPositionSummaryView::GetHeaderText(int position) const { return GetHeadingText(position); }

void CPositionSummaryView::SetHeaderText(int position, const CString& text, bool filtered) {
  // Positions past the last heading are ignored.
  if (position < GetHeadingCount()) SetHeadingText(position, text, filtered);
}

void CPositionSummaryView::ShowFilterFile(const CString& fileName) {
  if (m_frame && m_station)
    m_frame->SetTitleText(TitleWithFile(StationSession().GetUserId(), fileName));
}

// The column number is not needed: the title, the kind and the value list describe the dialog
// fully.
bool CPositionSummaryView::EditCondition(int, const CString& title, int kind, int valueList,
                                         bool symbolDialog, CFilterItem& condition) {
  return RunTmConditionDialog(this, title, kind, valueList, symbolDialog, condition);
}

HWND CPositionSummaryView::GetDialogOwner() const { return GetSafeHwnd(); }

// The filter commands hold no logic of their own; each passes straight to m_filter, which was
// given this view as its host in the constructor.
void CPositionSummaryView::OnFilterEdit() { m_filter.EditColumn(); }
void CPositionSummaryView::OnFilterClear() { m_filter.ClearColumn(); }
void CPositionSummaryView::OnFilterNew() { m_filter.New(); }
void CPositionSummaryView::OnFilterOpen() { m_filter.Open(); }
void CPositionSummaryView::OnFilterSave() { m_filter.Save(); }
void CPositionSummaryView::OnFilterSaveAs() { m_filter.SaveAs(); }
void CPositionSummaryView::OnFilterToggle() { m_filter.Toggle(); }

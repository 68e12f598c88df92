/*
 * Shows one row per cached master group, with its limits and usage, a totals row and colours for
 * groups near their limits. The frame passes station events on to the view, which rebuilds,
 * updates or detaches its rows. The view owns the rows in m_rows, while m_byName, m_hidden and the
 * list refer to them by plain pointer and must be cleared before a row is freed. A row is hidden
 * when m_showAll is off and its name is not in m_selected, a map from name to group that outlives
 * the rows. Settings keep that selection as a group file path and as a comma-separated list.
 */
#include "manager/risk/GroupRiskWindow.h"

#include <algorithm>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/risk/RiskSettings.h"
#include "msglib/admin/AcctItem.h"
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

constexpr UINT kTextGroupRiskCount = 9631;
constexpr UINT kTextGroupRiskPrintedSelection = 9635;
constexpr UINT kTextGroupRiskPrintedAll = 9636;
constexpr int kGroupRiskShownByDefault = 7;
// The level names of the notification page: warning, critical.
constexpr int kGroupRiskSummable[] = {kGrBpLimit,    kGrBpUsed,     kGrBpPeak,      kGrRealized,
                                      kGrVolume,     kGrOrderLimit, kGrTradedLimit, kGrTotalLimit,
                                      kGrOrderValue, kGrOrderPeak,  kGrTradedValue, kGrTradedPeak,
                                      kGrTotalValue, kGrTotalPeak};

using GroupRiskColumn = SColumn<SRiskRow, SGroupRiskContext>;
using GroupRiskTable = CColumnTable<SRiskRow, SGroupRiskContext>;

// The column id is a template argument, so each column gets its own plain function whose address
// fits in the constexpr table, with nothing to capture.
template <int Id>
CString GroupRiskCellOf(const SRiskRow& row, const SGroupRiskContext&) {
  // A row detached from its group shows blank cells.
  return row.group ? GroupRiskCellText(*row.group, Id) : CString();
}

template <int Id>
int GroupRiskCompareOf(const SRiskRow& a, const SRiskRow& b, const SGroupRiskContext&) {
  return CompareGroupRiskRows(a, b, Id);
}

template <int Id>
constexpr SColumnCells<SRiskRow, SGroupRiskContext> GroupRiskCells() {
  return {.text = &GroupRiskCellOf<Id>, .compare = &GroupRiskCompareOf<Id>};
}

// Derives a column's defaults from its id: the name is aligned left and the figures right, and ids
// below kGroupRiskShownByDefault get 60 where the others get 0. An id of 6 therefore gets 60 and
// an id of 7 gets 0, so renumbering the ids changes which columns are shown by default.
template <int Id>
constexpr GroupRiskColumn GroupColumn(UINT title) {
  return {Id,
          title,
          Id == kGrName ? ColumnAlign::kLeft : ColumnAlign::kRight,
          Id < kGroupRiskShownByDefault ? 60 : 0,
          GroupRiskCells<Id>(),
          Id == kGrName ? 3 : 1};
}

constexpr GroupRiskColumn kGroupRiskTable[] = {
    GroupColumn<kGrName>(9610),        GroupColumn<kGrBpLimit>(9611),
    GroupColumn<kGrBpUsed>(9612),      GroupColumn<kGrBpPeak>(9613),
    GroupColumn<kGrBpPct>(9614),       GroupColumn<kGrRealized>(3842),
    GroupColumn<kGrVolume>(6437),      GroupColumn<kGrOrderLimit>(9616),
    GroupColumn<kGrTradedLimit>(9617), GroupColumn<kGrTotalLimit>(9618),
    GroupColumn<kGrOrderValue>(9619),  GroupColumn<kGrOrderPeak>(9620),
    GroupColumn<kGrOrderPct>(9621),    GroupColumn<kGrTradedValue>(9622),
    GroupColumn<kGrTradedPeak>(9623),  GroupColumn<kGrTradedPct>(9624),
    GroupColumn<kGrTotalValue>(9625),  GroupColumn<kGrTotalPeak>(9626),
    GroupColumn<kGrTotalPct>(9627),
};

// Built on the first call and shared by all views of this class. The rules are static as well, so
// they last as long as the table that is made from them.
const GroupRiskTable& GroupRiskColumnTable() {
  static const SRowRules<SRiskRow> rules{[](const SRiskRow& row) { return row.HasData(); },
                                         [](const SRiskRow& row) { return row.listIndex; }};
  static const GroupRiskTable table(kGroupRiskTable, rules);
  return table;
}

// A name the selection and the group file can keep: not empty, no longer than the files allow,
// without the selection's separator.
bool IsKeepableGroupName(const CString& name) {
  return !name.IsEmpty() && name.GetLength() <= CGroupRiskView::kMaxGroupName && name.Find(',') < 0;
}

// Gives null when the station's global parts are not there, which callers handle just like a name
// the cache does not know.
CMasterGroup* FindCachedGroup(const CString& name) {
  return HasGlobal() ? StationCache().MasterGroups().FindMasterGroup(name) : nullptr;
}

}  // namespace

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGroupRiskFrame, CRiskFrame)

CGroupRiskFrame::CGroupRiskFrame() : CRiskFrame(kKind, "GroupRisk", kTemplate) {}

CGroupRiskFrame::~CGroupRiskFrame() = default;

CGroupRiskView* CGroupRiskFrame::GetView() const {
  // The cast is unchecked and relies on this frame holding a CGroupRiskView; a null view passes
  // through, which is why the handlers below test the result.
  return static_cast<CGroupRiskView*>(GetRiskView());
}

void CGroupRiskFrame::OnFrameReady() {
  ShowUserTitle(kTextGroupRiskTitle);
  if (GetView()) GetView()->BuildRows();
}

void CGroupRiskFrame::RefreshView() {
  if (GetView()) GetView()->BuildRows();
}

void CGroupRiskFrame::OnAccountsRecalculated() {
  // Without the PositionsMoved test, the list would be rebuilt on each recalculation, even when no
  // position has moved.
  if (GetView() && PositionsMoved()) GetView()->RefreshAll();
}

void CGroupRiskFrame::OnCommissionRatesChanged() {
  // Only the totals are worked out again; the rows and their order stay as they are.
  if (GetView()) GetView()->RecalcTotals();
}

void CGroupRiskFrame::OnMasterGroupChanged(const CString& name, CMasterGroup* group, char action) {
  if (GetView()) GetView()->OnGroupChanged(name, group, action);
}

void CGroupRiskFrame::OnMasterGroupsLoaded() {
  if (GetView()) GetView()->BuildRows();
}

void CGroupRiskFrame::OnAccountsReset() {
  // The rows stay in place without groups until a later BuildRows attaches the cache's current
  // ones.
  if (GetView()) GetView()->DetachGroups();
}

void CGroupRiskFrame::OnStartupComplete() {
  if (GetView()) GetView()->BuildRows();
}

// --- The view ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGroupRiskView, CRiskListView)

BEGIN_MESSAGE_MAP(CGroupRiskView, CRiskListView)
ON_COMMAND(CGroupRiskView::kCmdMemberPositions, OnMemberPositions)
ON_UPDATE_COMMAND_UI(CGroupRiskView::kCmdMemberPositions, OnUpdateOneDataRow)
ON_COMMAND(CRiskListView::kCmdSettings, OnSettings)
ON_COMMAND(CGroupRiskView::kCmdSelectGroups, OnSelectGroups)
ON_COMMAND(CGroupRiskView::kCmdNewGroupFile, OnNewGroupFile)
ON_COMMAND(CGroupRiskView::kCmdOpenGroupFile, OnOpenGroupFile)
ON_COMMAND(CGroupRiskView::kCmdSaveGroupFile, OnSaveGroupFile)
ON_COMMAND(CGroupRiskView::kCmdSaveGroupFileAs, OnSaveGroupFileAs)
END_MESSAGE_MAP()

CGroupRiskView::CGroupRiskView() : CRiskListView(kGroupRiskColumns, kGroupRiskShownByDefault) {
  // Lets the totals row go through the same PaintRow as the others; the colour of its realized
  // cell, for instance, is chosen from m_totals.
  m_totalsRow.group = &m_totals;
  m_columns =
      std::make_unique<CBoundColumns<SRiskRow, SGroupRiskContext>>(GroupRiskColumnTable(), m_ctx);
  // The base class gets a plain pointer, while m_columns keeps the ownership.
  UseColumns(m_columns.get());
}

CGroupRiskView::~CGroupRiskView() = default;

void CGroupRiskView::OnInitialUpdate() {
  CRiskListView::OnInitialUpdate();
  // Sorted by name until the trader clicks another heading.
  m_sortIndex = ColumnIndexOf(kGrName);
  m_ascending = true;
  ShowSortMark(m_sortIndex, m_ascending);
}

void CGroupRiskView::OnLookChanged() { m_ctx.colours = m_look.colours; }

// The keys must match those in SaveWindowSettings, and some differ from their fields:
// "HiliteUnreal" is byOrders and "HiliteReal" is byTraded. With no stored values, all highlighting
// and alerts are off and the levels are 50, 75 and 95.
void CGroupRiskView::LoadWindowSettings(const CSettingsSection& section) {
  m_alerts.beep = section.Switch("BpBeep", false);
  m_alerts.box = section.Switch("BpBox", false);
  m_alerts.sound = section.Switch("BpSound", false);
  m_alerts.wavFile = section.Text("BpWavFile");
  m_levels.byBuyingPower = section.Switch("HiliteBp", false);
  m_levels.byOrders = section.Switch("HiliteUnreal", false);
  m_levels.byTraded = section.Switch("HiliteReal", false);
  m_levels.byTotal = section.Switch("HiliteTotal", false);
  const SGroupLevelColours defaults;
  m_levelColours.initialBack = section.Colour("BpInitBack", defaults.initialBack);
  m_levelColours.initialText = section.Colour("BpInitText", defaults.initialText);
  m_levelColours.warningBack = section.Colour("BpWarnBack", defaults.warningBack);
  m_levelColours.warningText = section.Colour("BpWarnText", defaults.warningText);
  m_levelColours.criticalBack = section.Colour("BpCritBack", defaults.criticalBack);
  m_levelColours.criticalText = section.Colour("BpCritText", defaults.criticalText);
  m_levels.initial = section.Int("BpInitialLevel", 50);
  m_levels.warning = section.Int("BpWarningLevel", 75);
  m_levels.critical = section.Int("BpCriticalLevel", 95);
  // A template carries only the look and the alerts, so the window's own selection of groups is
  // left untouched.
  if (section.IsTemplate()) return;
  const CString file = section.Text("GroupRiskFile");
  // Read whole: a selection of many groups is longer than any fixed buffer.
  const CString selected = section.Text("SelectedGroups");
  // The group file wins over the stored list. The list is used only when there is no file or it
  // cannot be opened; a file that opens counts even if none of its names is found.
  if (!file.IsEmpty() && LoadGroupFile(file)) return;
  if (!selected.IsEmpty()) ParseSelectedGroups(selected);
}

void CGroupRiskView::SaveWindowSettings(const CSettingsSection& section) {
  section.SetSwitch("BpBeep", m_alerts.beep);
  section.SetSwitch("BpBox", m_alerts.box);
  section.SetSwitch("BpSound", m_alerts.sound);
  section.SetText("BpWavFile", m_alerts.wavFile);
  section.SetSwitch("HiliteBp", m_levels.byBuyingPower);
  section.SetSwitch("HiliteUnreal", m_levels.byOrders);
  section.SetSwitch("HiliteReal", m_levels.byTraded);
  section.SetSwitch("HiliteTotal", m_levels.byTotal);
  section.SetColour("BpInitBack", m_levelColours.initialBack);
  section.SetColour("BpInitText", m_levelColours.initialText);
  section.SetColour("BpWarnBack", m_levelColours.warningBack);
  section.SetColour("BpWarnText", m_levelColours.warningText);
  section.SetColour("BpCritBack", m_levelColours.criticalBack);
  section.SetColour("BpCritText", m_levelColours.criticalText);
  section.SetInt("BpInitialLevel", m_levels.initial);
  section.SetInt("BpWarningLevel", m_levels.warning);
  section.SetInt("BpCriticalLevel", m_levels.critical);
  section.SetText("GroupRiskFile", m_groupFile);
  // Showing all groups is stored as an empty list. On loading, an empty list skips
  // ParseSelectedGroups, which would otherwise turn m_showAll off.
  section.SetText("SelectedGroups", m_showAll ? CString() : FormatSelectedGroups());
}

SRiskRow* CGroupRiskView::FindRow(const CString& name) const {
  const auto found = m_byName.find(name);
  return found == m_byName.end() ? nullptr : found->second;
}

SRiskRow& CGroupRiskView::AddRow(CMasterGroup& group) {
  auto row = std::make_unique<SRiskRow>();
  row->group = &group;
  // A group that turns up while only a selection is shown starts hidden, unless its name is
  // already in that selection.
  row->hidden = !m_showAll && m_selected.count(group.Name) == 0;
  // The reference is taken before the move, which leaves the local pointer null. The row itself
  // stays at the same address when m_rows grows, so the pointers in m_byName and m_hidden remain
  // good.
  SRiskRow& added = *row;
  m_byName[group.Name] = row.get();
  m_rows.push_back(std::move(row));
  if (added.hidden) m_hidden.push_back(&added);
  return added;
}

// Throws all rows away and makes them again from the cache. The list items, the base class's row
// records, m_hidden and m_byName are emptied before m_rows, because they point into it. Without
// global parts the rows end up empty and the selection is left alone.
void CGroupRiskView::BuildRows() {
  if (!GetSafeHwnd()) return;
  GetListCtrl().DeleteAllItems();
  ForgetRows();
  m_hidden.clear();
  m_byName.clear();
  m_rows.clear();
  if (HasGlobal()) {
    // The selection keeps only groups the cache still has, and points at the current ones.
    for (auto it = m_selected.begin(); it != m_selected.end();) {
      CMasterGroup* group = FindCachedGroup(it->first);
      if (group) {
        it->second = group;
        ++it;
      } else {
        // erase returns the next entry, so the iterator is advanced only in the other branch.
        it = m_selected.erase(it);
      }
    }
    for (const auto& [name, group] : StationCache().MasterGroups().GetMasterGroups()) {
      if (group) AddRow(*group);
    }
  }
  Relist();
}

// Action 'A' covers both a new group and a changed one, told apart by whether the name already has
// a row. Any other action removes the row if there is one.
void CGroupRiskView::OnGroupChanged(const CString& name, CMasterGroup* group, char action) {
  if (!GetSafeHwnd()) return;
  SRiskRow* row = FindRow(name);
  if (action == 'A') {
    if (!group) return;
    if (row) {
      // The pointer is replaced even for a known name, as the cache may pass a different object,
      // and a row emptied by DetachGroups gets its group back this way.
      row->group = group;
      const bool listed = row->shown;
      const bool passes = PassesFilter(*row) && !row->hidden;
      // The flag is put back after the filter test so that it still says whether the row is in the
      // list now. If that differs from what the filter and the selection ask for, the whole list
      // is rebuilt; otherwise the row stays where it is.
      row->shown = listed;
      if (listed != passes) {
        Relist();
        return;
      }
    } else {
      SRiskRow& added = AddRow(*group);
      // Sorting is needed only if the row really went into the list and a sort column is set.
      if (InsertRow(added) && m_sortIndex >= 0) SortList(m_sortIndex, m_ascending);
    }
  } else if (row) {
    // All references to the row are dropped first: the base class's, m_hidden, m_selected,
    // m_byName and the list items. Erasing it from m_rows at the end frees it, so nothing may use
    // the pointer after that.
    ForgetRow(row);
    std::erase(m_hidden, row);
    m_selected.erase(name);
    m_byName.erase(name);
    CListCtrl& list = GetListCtrl();
    // Goes from the last item to the first, so a deletion does not shift items still to be
    // visited.
    for (int item = list.GetItemCount() - 1; item >= 0; --item) {
      if (RowAt(item) == row) list.DeleteItem(item);
    }
    std::erase_if(m_rows, [row](const auto& owned) { return owned.get() == row; });
  }
  RenumberRows();
  RecalcTotals();
  Redraw();
}

void CGroupRiskView::RefreshAll() {
  if (!GetSafeHwnd()) return;
  Relist();
}

// Clears the group pointers in the rows and the selection but keeps the selection's names, by
// which BuildRows finds the groups again. Until then, code that reads row->group has to expect
// null.
void CGroupRiskView::DetachGroups() {
  for (const auto& row : m_rows) row->group = nullptr;
  for (auto& [name, group] : m_selected) group = nullptr;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// Returns false, leaving the cell unset, for a detached row or an id outside the columns. The
// split between text for the name and a number for the rest must agree with FilterKind.
bool CGroupRiskView::FilterCell(const SRiskRow& row, int id, SColumnFilterCell& cell) const {
  if (!row.group) return false;
  if (id == kGrName) {
    cell.SetField(row.group->Name, false);
  } else if (id > kGrName && id < kGroupRiskColumns) {
    cell.SetNumber(GroupRiskValue(*row.group, id));
  } else {
    return false;
  }
  return true;
}

int CGroupRiskView::FilterKind(int id) const {
  if (id == kGrName) return CFilterItem::kValueSet;
  return id > kGrName && id < kGroupRiskColumns ? CFilterItem::kNumber : 0;
}

int CGroupRiskView::FilterValueList(int id) const {
  return id == kGrName ? CFilterColumnDlg::kMasterGroups : 0;
}

// Other rows borrow their group from the cache, but this one owns an empty group through ownGroup,
// so group stays valid for as long as the row lives.
std::unique_ptr<SRiskRow> CGroupRiskView::MakeBlankRow() const {
  auto row = std::make_unique<SRiskRow>();
  row->ownGroup = std::make_unique<CMasterGroup>();
  row->group = row->ownGroup.get();
  return row;
}

void CGroupRiskView::ParseSelectedGroups(const CString& text) {
  m_selected.clear();
  int start = 0;
  // Tokenize sets start to -1 once no token is left, so start is tested after each call. The
  // closing comma written by FormatSelectedGroups adds no name: "Alpha,Beta," gives Alpha and
  // Beta.
  for (CString name = text.Tokenize(",", start); start >= 0; name = text.Tokenize(",", start)) {
    if (!IsKeepableGroupName(name)) continue;
    if (CMasterGroup* group = FindCachedGroup(name)) m_selected[name] = group;
  }
  // A selection read from the settings counts as unchanged. The rows are not touched here; they
  // follow it when BuildRows or ApplySelection runs.
  m_modified = false;
  m_showAll = false;
}

CString CGroupRiskView::FormatSelectedGroups() const {
  CString text;
  // The comma also follows the last name, which ParseSelectedGroups accepts.
  for (const auto& [name, group] : m_selected) text += name + ",";
  return text;
}

// The names can be cleared because m_showAll alone keeps every row visible, including those of
// groups added later.
void CGroupRiskView::SelectAllGroups() {
  m_showAll = true;
  m_selected.clear();
  ApplySelection();
}

// Works out hidden for each row and refills m_hidden from nothing. With m_showAll off and only
// Alpha selected, the row of Beta is hidden and that of Alpha is not; a row without a group is not
// hidden. It marks the selection as modified each time, so callers that have just loaded or
// emptied it clear the mark afterwards.
void CGroupRiskView::ApplySelection() {
  m_hidden.clear();
  for (const auto& row : m_rows) {
    row->hidden = !m_showAll && row->group && m_selected.count(row->group->Name) == 0;
    if (row->hidden) m_hidden.push_back(row.get());
  }
  m_modified = true;
  Relist();
}

void CGroupRiskView::ResetTotals() { m_totals.Reset(); }

void CGroupRiskView::AddRowToTotals(const SRiskRow& row) {
  if (row.group) AddGroupRiskTotals(*row.group, m_totals);
}

CString CGroupRiskView::CountText() const {
  return FormatResText(kTextGroupRiskCount,
                       FormatQty(static_cast<int>(KnownRows()), true, false).GetString());
}

CString CGroupRiskView::TotalCellText(int id) const {
  return GroupRiskTotalText(m_totals, id, m_layout.summed);
}

// On false, back and text are left as they were, so PaintRow can pass in its ordinary colours and
// keep them when no level applies.
bool CGroupRiskView::LevelColoursOf(const CMasterGroup& group, COLORREF& back,
                                    COLORREF& text) const {
  switch (GroupLimitLevel(group, m_levels)) {
    case LimitLevel::kInitial:
      back = m_levelColours.initialBack;
      text = m_levelColours.initialText;
      return true;
    case LimitLevel::kWarning:
      back = m_levelColours.warningBack;
      text = m_levelColours.warningText;
      return true;
    case LimitLevel::kCritical:
      back = m_levelColours.criticalBack;
      text = m_levelColours.criticalText;
      return true;
    case LimitLevel::kNone:
      break;
  }
  return false;
}

void CGroupRiskView::PaintRow(CDC& dc, const CRect& rect, const SRiskRow& row, bool selected,
                              bool totals) {
  const SRiskColours& c = m_look.colours;
  // Rows alternate by their place in the list: listIndex 3 gets the second colour and listIndex 4
  // the first.
  COLORREF back = row.listIndex % 2 == 1 ? c.second : c.first;
  COLORREF levelText = c.text;
  bool levelled = false;
  // The order sets the precedence: the selection's background beats the totals colour, which beats
  // the limit level. A selected row therefore does not show its level.
  if (selected) {
    back = GetSysColor(COLOR_HIGHLIGHT);
  } else if (totals) {
    back = c.total;
  } else if (row.group && row.HasData()) {
    levelled = LevelColoursOf(*row.group, back, levelText);
  }
  // A level's text colour also replaces the gain and loss colours of the realized column, so a
  // cell stays readable on the level's background. A realized value of exactly 0 uses the ordinary
  // text colour.
  const auto colourOf = [&](int id) -> COLORREF {
    if (selected) return GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (levelled) return levelText;
    if (id == kGrRealized && row.group) {
      if (row.group->Real > 0) return c.positive;
      if (row.group->Real < 0) return c.negative;
    }
    return c.text;
  };
  DrawRowCells(
      dc, rect, back, row,
      [&](int id) {
        if (totals) return TotalCellText(id);
        return row.group ? GroupRiskCellText(*row.group, id) : CString();
      },
      colourOf);
}

void CGroupRiskView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const SRiskRow* row = RowAt(item);
  if (!row) return;
  // A selected row is highlighted only while the frame is active; otherwise it is painted like the
  // rest, with its level colours.
  const bool selected =
      (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0 && IsFrameActive();
  PaintRow(*dc, rowRect, *row, selected, false);
}

// Opens the position summary for the members of the single selected group, passed as one
// comma-separated text of account names.
void CGroupRiskView::OpenMemberPositions() {
  const SRiskRow* row = RowAt(SingleSelection());
  if (!HasGlobal() || !row || !row->HasData()) return;
  CString accounts;
  for (const CItemInfo* member : row->group->Members) {
    if (!member) continue;
    CString name = member->AcctName;
    // The account record's name stands in when the member has none of its own. A member with
    // neither is skipped before the comma is added, so no empty entry gets into the text.
    if (name.IsEmpty() && member->AcctRecord) name = member->AcctRecord->Acct;
    if (name.IsEmpty()) continue;
    if (!accounts.IsEmpty()) accounts += ",";
    accounts += name;
  }
  SWindowArgs args;
  args.texts = {accounts};
  StationWindows().OpenPositionSummaryWindow(args);
}

CString CGroupRiskView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? kTextGroupRiskPrintedSelection : kTextGroupRiskPrintedAll);
}

std::vector<CString> CGroupRiskView::LastFilterSections() const { return {"GroupRisk-0"}; }

void CGroupRiskView::SetNotifications(const SGroupLevels& levels, const SGroupLevelColours& colours,
                                      const SGroupAlerts& alerts) {
  m_levels = levels;
  m_levelColours = colours;
  m_alerts = alerts;
  // Levels and colours matter only while painting, so a redraw is enough and the list is not
  // rebuilt.
  Redraw();
}

// Both pages work on values handed to them, and nothing reaches the view unless the sheet ends
// with OK. The settings are saved last, after both pages have been taken over, so that one save
// covers them.
void CGroupRiskView::OnSettings() {
  CRiskLookPg look;
  look.captionText = kTextNotifCaption;
  look.withDarkGrey = false;
  FillLookPage(*this, look, kGroupRiskSummable);
  CGrNotifPg notifications;
  notifications.values = {m_levels, m_levelColours, m_alerts};
  // The sheet is given the addresses of the pages, so they are declared before it and outlive it.
  CPropertySheet sheet(LoadResText(kTextNotifCaption), this);
  sheet.AddPage(&look);
  sheet.AddPage(&notifications);
  const std::intptr_t answer =
      HasGlobal() ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  if (answer != IDOK) return;
  const SGroupNotifications& values = notifications.values;
  SetNotifications(values.levels, values.colours, values.alerts);
  TakeLookPage(*this, look);
  if (RiskFrame()) RiskFrame()->SaveOwnSettings();
}

void CGroupRiskView::PaintTotalsRow(CDC& dc, const CRect& rect) {
  PaintRow(dc, rect, m_totalsRow, false, true);
}

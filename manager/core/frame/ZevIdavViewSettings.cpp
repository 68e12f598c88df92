// The account list's part of the settings sheet: its pages filled from the list, and the list
// taking them back and keeping them in the layout file.

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

using MainListKey = SettingsRow<SMainListSettings>;

// The options as the settings sheet writes them.
constexpr MainListKey kMainListOptionKeys[] = {
    {"ActiveOnly", &SMainListSettings::activeOnly},
    {"Theme", &SMainListSettings::theme},
    {"Decimals", &SMainListSettings::decimals},
    {"GridLines", &SMainListSettings::gridLines},
    {"HiliteTotalExp", &SMainListSettings::hiliteRowExp},
    {"SortInterval", &SMainListSettings::sortInterval},
    {"UpdateInterval", &SMainListSettings::updateInterval},
    {"RestoreFilter", &SMainListSettings::restoreFilter},
    {"HiliteType", &SMainListSettings::expHiliteType},
    {"PnlHiliteType", &SMainListSettings::pnlHiliteType},
    {"ExpWarningLevel", &SMainListSettings::expWarningLevel},
    {"ExpCriticalLevel", &SMainListSettings::expCriticalLevel},
    {"PnlWarningLevel", &SMainListSettings::pnlWarningLevel},
    {"PnlCriticalLevel", &SMainListSettings::pnlCriticalLevel},
    {"HiliteExpStat", &SMainListSettings::hiliteExpStat},
    {"MaxTotalExp", &SMainListSettings::maxTotalExp},
    {"HilitePnl", &SMainListSettings::hiliteRowPnl},
    {"HiliteBal", &SMainListSettings::hiliteRowBal},
    {"BalHiliteType", &SMainListSettings::balHiliteType},
    {"MgrDoubleClk", &SMainListSettings::doubleClick},
};
// The filter files, written when the list closes.
constexpr MainListKey kMainListFilterKeys[] = {
    {"StartupFilter", &SMainListSettings::startupFilter},
    {"LastFilter", &SMainListSettings::lastFilter},
};

}  // namespace

// Needs the list's window, since the font is read against its device context. The filter steps
// come last because they use the paths and the restore option read into m_settings above them.
void CZevIdavView::LoadSettings() {
  const CSettingsSection section(LayoutFile(), Section());
  m_sortIndex = section.Int("SortColumn", 0);
  // An index outside the data columns, such as one from an edited file or equal to kDataColumns,
  // falls back to the first column.
  if (m_sortIndex < 0 || m_sortIndex >= kDataColumns) m_sortIndex = 0;
  m_ascending = section.Switch("Ascending", true);
  ReadSettings(section, kMainListOptionKeys, m_settings);
  ReadSettings(section, kMainListFilterKeys, m_settings);
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    // The member pointers, key names and defaults are parallel arrays: the same index must mean
    // the same colour in all of them.
    m_colors.*kHiliteColors[i] = section.Colour(kHiliteColorKeys[i], kHiliteColorDefaults[i]);
  }
  LOGFONT font{};
  CClientDC dc(this);
  if (section.Font(font, &dc)) UseListFont(font);
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    frame->SetTabStop(section.Switch("Tabstop", false));
    frame->SetTopmost(section.Switch("Topmost", false));
    frame->ApplyTopmost();
    frame->ShowBars(section.Switch("ShowTool", false), section.Switch("ShowStatus", true));
  }
  m_filter.SetLastPath(m_settings.lastFilter);
  // The startup file is loaded only when restoring is on and a path was kept; otherwise no filter
  // file is loaded here.
  if (m_settings.restoreFilter && !m_settings.startupFilter.IsEmpty()) {
    m_filter.LoadFile(m_settings.startupFilter);
  }
}

// Has to run while the list control still exists, because column order and widths are read from
// it. The sheet's options are not written here; ApplySettings does that when they change.
void CZevIdavView::SaveSettings() {
  const CSettingsSection section(LayoutFile(), Section());
  CListCtrl& list = GetListCtrl();
  // One slot more than the data columns, for the extra column at the end of the ids. It must not
  // reach the file, so ids from kDataColumns up are skipped.
  std::array<int, kDataColumns + 1> order{};
  list.GetColumnOrderArray(order.data(), kDataColumns + 1);
  CString orderText;
  CString widthText;
  int written = 0;
  for (int id : order) {
    if (id >= kDataColumns) continue;
    // The separator depends on the columns written so far, not on the position. With three data
    // columns, the order 3 2 0 1 skips 3 and gives "2 0 1" with no leading space.
    orderText.AppendFormat(written++ ? " %d" : "%d", id);
  }
  for (int i = 0; i < kDataColumns; ++i) {
    // Widths go by column id, not by display position: after the order "2 0 1", widths "80 60 0"
    // mean that column 2, shown first, is the hidden one.
    widthText.AppendFormat(i ? " %d" : "%d", list.GetColumnWidth(i));
  }
  section.SetText("ColumnOrder", orderText);
  section.SetText("ColumnWidth", widthText);
  section.SetInt("SortColumn", m_sortIndex);
  section.SetSwitch("Ascending", m_ascending);
  // With restoring off the startup path is stored empty, which keeps LoadSettings from loading a
  // filter; the last path is kept either way.
  m_settings.startupFilter = m_settings.restoreFilter ? m_filter.GetPath() : CString();
  m_settings.lastFilter = m_filter.GetLastPath();
  WriteSettings(section, kMainListFilterKeys, m_settings);
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    section.SetSwitch("ShowTool", frame->IsToolBarVisible());
    section.SetSwitch("ShowStatus", frame->IsStatusBarVisible());
    section.SetSwitch("ShowLogo", frame->IsBannerVisible());
    section.SetSwitch("Tabstop", frame->IsTabStop());
    section.SetSwitch("Topmost", frame->IsTopmost());
  }
  // Whether the DDE program runs, for the next start.
  const bool dde = CSingleInstanceGuard::IsRunning(LoadResText(kTextDdeMutex));
  CSettingsSection(CAppSettings::kValuesFile, "General").SetSwitch("StartDDE", dde);
}

// Copies the list's present state into the two pages and changes nothing in the list.
// ApplySettings is the reverse path, so a field added here needs its counterpart there.
void CZevIdavView::FillSettingsPages(CMgrGeneralPg& page, CMgrHilitePg& hilite) const {
  CListCtrl& list = GetListCtrl();
  // Titles are appended below, so a page filled twice would otherwise list them twice.
  page.m_columnTitles.clear();
  for (int column = 0; column < kDataColumns; ++column) {
    page.m_columnTitles.push_back(m_filter.GetColumnTitle(column));
    // Visibility is not stored separately: a width of 0 is what makes a column hidden.
    page.m_columns[static_cast<std::size_t>(column)] = list.GetColumnWidth(column) > 0 ? 1 : 0;
  }
  page.m_activeOnly = m_settings.activeOnly;
  page.m_gridLines = m_settings.gridLines;
  page.m_decimals = m_settings.decimals;
  // Whether sorting is automatic is taken from the period in effect, not from the stored interval.
  // When it is off, the page gets -1, the same value ApplySettings stores for it.
  page.m_autoSort = GetSortPeriodMs() != 0;
  page.m_sortInterval = page.m_autoSort ? m_settings.sortInterval : -1;
  // Values from 1 to 7 pass unchanged; others, such as 8 or -1, reach the page as 0.
  page.m_updateInterval = m_settings.updateInterval >= 1 && m_settings.updateInterval <= 7
                              ? m_settings.updateInterval
                              : 0;
  page.m_restoreFilter = m_settings.restoreFilter;
  page.m_theme = m_settings.theme;
  page.m_doubleClick = m_settings.doubleClick;
  page.m_optionsAllowed = m_global && m_global->IsOptionsOeAllowed();
  page.m_defaultFont = m_defaultFont;
  CFont* font = list.GetFont();
  // The default goes in first and is overwritten only if the list has a font of its own. An empty
  // face name clears m_hasFont, and ApplySettings then leaves the font alone.
  page.m_font = m_defaultFont;
  if (font && font->GetSafeHandle()) font->GetLogFont(&page.m_font);
  page.m_hasFont = page.m_font.lfFaceName[0] != '\0';

  hilite.m_hiliteExp = m_settings.hiliteRowExp;
  hilite.m_expType = m_settings.expHiliteType;
  hilite.m_expWarning = m_settings.expWarningLevel;
  hilite.m_expCritical = m_settings.expCriticalLevel;
  // The page calls this m_useMaxExp and the settings hiliteExpStat; ApplySettings maps the same
  // pair back.
  hilite.m_useMaxExp = m_settings.hiliteExpStat;
  hilite.m_maxExp = m_settings.maxTotalExp;
  hilite.m_hilitePnl = m_settings.hiliteRowPnl;
  hilite.m_pnlType = m_settings.pnlHiliteType;
  hilite.m_pnlWarning = m_settings.pnlWarningLevel;
  hilite.m_pnlCritical = m_settings.pnlCriticalLevel;
  hilite.m_hiliteBal = m_settings.hiliteRowBal;
  hilite.m_balType = m_settings.balHiliteType;
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    hilite.m_colors[i] = m_colors.*kHiliteColors[i];
  }
}

// Takes the pages over in three stages: settings and colours in memory, then the list's font,
// theme and columns, and last the layout file and a refresh.
void CZevIdavView::ApplySettings(const CMgrGeneralPg& page, const CMgrHilitePg& hilite) {
  // Compared before the next line overwrites the old value; afterwards the change could no longer
  // be detected and the rows would not be rebuilt.
  const bool activeOnlyChanged = page.m_activeOnly != m_settings.activeOnly;
  m_settings.activeOnly = page.m_activeOnly;
  m_settings.gridLines = page.m_gridLines;
  m_settings.decimals = page.m_decimals;
  m_settings.sortInterval = page.m_autoSort ? page.m_sortInterval : -1;
  m_settings.updateInterval = page.m_updateInterval;
  m_settings.restoreFilter = page.m_restoreFilter;
  m_settings.doubleClick = page.m_doubleClick;
  m_settings.hiliteRowExp = hilite.m_hiliteExp;
  m_settings.expHiliteType = hilite.m_expType;
  m_settings.expWarningLevel = hilite.m_expWarning;
  m_settings.expCriticalLevel = hilite.m_expCritical;
  m_settings.hiliteExpStat = hilite.m_useMaxExp;
  m_settings.maxTotalExp = hilite.m_maxExp;
  m_settings.hiliteRowPnl = hilite.m_hilitePnl;
  m_settings.pnlHiliteType = hilite.m_pnlType;
  m_settings.pnlWarningLevel = hilite.m_pnlWarning;
  m_settings.pnlCriticalLevel = hilite.m_pnlCritical;
  m_settings.hiliteRowBal = hilite.m_hiliteBal;
  m_settings.balHiliteType = hilite.m_balType;
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    m_colors.*kHiliteColors[i] = hilite.m_colors[i];
  }

  const CSettingsSection section(LayoutFile(), Section());
  // The font is saved only if the list accepted it, so a refused one does not replace the entry in
  // the file.
  if (page.m_hasFont && UseListFont(page.m_font)) {
    CClientDC dc(this);
    section.SetFont(page.m_font, &dc);
  }
  ApplyTheme(page.m_theme);
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < kDataColumns; ++column) {
    const int shown = page.m_columns[static_cast<std::size_t>(column)];
    if (shown == 0) {
      list.SetColumnWidth(column, 0);
    } else if (shown > 0 && list.GetColumnWidth(column) == 0) {
      list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    }
  }
  // The rows an active-only list leaves out come back, or go.
  if (activeOnlyChanged) Rebuild();

  // The theme is not copied into m_settings with the other options above; only ApplyTheme receives
  // it, so this write has to stay after that call.
  WriteSettings(section, kMainListOptionKeys, m_settings);
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    section.SetColour(kHiliteColorKeys[i], m_colors.*kHiliteColors[i]);
  }

  // Follows the column changes above, which alter the space left for the last column.
  m_header.ResizeLastColumn();
  SortRows(m_sortIndex, m_ascending);
  // The timers are set up again because both intervals may have changed. The update is then run
  // directly, so the new settings show without waiting for the next tick.
  SetupTimers();
  OnUpdateTimer();
  Invalidate();
}

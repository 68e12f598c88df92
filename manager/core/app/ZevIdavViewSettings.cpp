// The account list's part of the settings sheet: its page filled from the list, and the list
// taking the page back and keeping it in the layout file.

#include "guilib/ProfileValues.h"
#include "manager/core/app/MgrGeneralPg.h"
#include "manager/core/app/ZevIdavView.h"
#include "platform/profile/Profile.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/wrappers/ListCtrl.h"

// A hidden column is one of width 0, so the page's checks come from the widths and no separate
// flag is kept.
void CZevIdavView::FillSettingsPage(CMgrGeneralPg& page) const {
  CListCtrl& list = GetListCtrl();
  page.m_columnTitles.clear();
  for (int column = 0; column < kDataColumns; ++column) {
    page.m_columnTitles.push_back(m_filter.GetColumnTitle(column));
    page.m_columns[static_cast<std::size_t>(column)] = list.GetColumnWidth(column) > 0 ? 1 : 0;
  }
  page.m_activeOnly = m_activeOnly;
  page.m_gridLines = m_gridLines;
  page.m_decimals = m_decimals;
  page.m_autoSort = GetSortPeriodMs() != 0;
  // With sorting off the page gets -1, and its default place is picked if the user switches
  // sorting on.
  page.m_sortInterval = page.m_autoSort ? m_sortInterval : -1;
  // Anything outside 1 to 7 becomes the first choice: 7 stays 7, while 9 or -1 gives 0.
  page.m_updateInterval = m_updateInterval >= 1 && m_updateInterval <= 7 ? m_updateInterval : 0;
  page.m_restoreFilter = m_restoreFilter;
  page.m_theme = m_theme;
}

void CZevIdavView::ApplySettings(const CMgrGeneralPg& page) {
  // Compared before the member is overwritten; afterwards the change could not be seen.
  const bool activeOnlyChanged = page.m_activeOnly != m_activeOnly;
  m_activeOnly = page.m_activeOnly;
  m_gridLines = page.m_gridLines;
  m_decimals = page.m_decimals;
  // Switched-off sorting is kept as -1, so the layout file needs no key of its own for it.
  m_sortInterval = page.m_autoSort ? page.m_sortInterval : -1;
  m_updateInterval = page.m_updateInterval;
  m_restoreFilter = page.m_restoreFilter;
  ApplyTheme(page.m_theme);
  CListCtrl& list = GetListCtrl();
  for (int column = 0; column < kDataColumns; ++column) {
    // 0 hides the column and 1 brings back only a hidden one, so a column the user made 80 wide
    // stays at 80. A value of -1 changes nothing.
    const int shown = page.m_columns[static_cast<std::size_t>(column)];
    if (shown == 0) {
      list.SetColumnWidth(column, 0);
    } else if (shown > 0 && list.GetColumnWidth(column) == 0) {
      list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
    }
  }
  // The rows an active-only list leaves out come back, or go.
  if (activeOnlyChanged) Rebuild();

  const CString file = LayoutFile();
  const char* s = Section().GetString();
  WritePrivateProfileIntGui(s, "ActiveOnly", m_activeOnly ? 1 : 0, file);
  WritePrivateProfileIntGui(s, "Theme", m_theme, file);
  WritePrivateProfileIntGui(s, "Decimals", m_decimals ? 1 : 0, file);
  WritePrivateProfileIntGui(s, "GridLines", m_gridLines ? 1 : 0, file);
  WritePrivateProfileIntGui(s, "SortInterval", m_sortInterval, file);
  WritePrivateProfileIntGui(s, "UpdateInterval", m_updateInterval, file);
  WritePrivateProfileIntGui(s, "RestoreFilter", m_restoreFilter ? 1 : 0, file);

  // These steps come last, when the widths, the rows and the new intervals are all in place.
  m_header.ResizeLastColumn();
  SortRows(m_sortColumn, m_ascending);
  SetupTimers();
  OnUpdateTimer();
}

// The account list's part of the settings sheet: its pages filled from the list, and the list
// taking them back and keeping them in the layout file.

#include "guilib/settings/ProfileCalls.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/Global.h"
#include "platform/profile/Profile.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ListCtrl.h"

void CZevIdavView::FillSettingsPages(CMgrGeneralPg& page, CMgrHilitePg& hilite) const {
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
  page.m_sortInterval = page.m_autoSort ? m_sortInterval : -1;
  page.m_updateInterval = m_updateInterval >= 1 && m_updateInterval <= 7 ? m_updateInterval : 0;
  page.m_restoreFilter = m_restoreFilter;
  page.m_theme = m_theme;
  page.m_doubleClick = m_doubleClick;
  page.m_optionsAllowed = m_global && m_global->IsOptionsOeAllowed();
  page.m_defaultFont = m_defaultFont;
  CFont* font = list.GetFont();
  page.m_font = m_defaultFont;
  if (font && font->GetSafeHandle()) font->GetLogFont(&page.m_font);
  page.m_hasFont = page.m_font.lfFaceName[0] != '\0';

  hilite.m_hiliteExp = m_hiliteRowExp;
  hilite.m_expType = m_expHiliteType;
  hilite.m_expWarning = m_expWarningLevel;
  hilite.m_expCritical = m_expCriticalLevel;
  hilite.m_useMaxExp = m_hiliteExpStat;
  hilite.m_maxExp = m_maxTotalExp;
  hilite.m_hilitePnl = m_hiliteRowPnl;
  hilite.m_pnlType = m_pnlHiliteType;
  hilite.m_pnlWarning = m_pnlWarningLevel;
  hilite.m_pnlCritical = m_pnlCriticalLevel;
  hilite.m_hiliteBal = m_hiliteRowBal;
  hilite.m_balType = m_balHiliteType;
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    hilite.m_colors[i] = m_colors.*kHiliteColors[i];
  }
}

void CZevIdavView::ApplySettings(const CMgrGeneralPg& page, const CMgrHilitePg& hilite) {
  const bool activeOnlyChanged = page.m_activeOnly != m_activeOnly;
  m_activeOnly = page.m_activeOnly;
  m_gridLines = page.m_gridLines;
  m_decimals = page.m_decimals;
  m_sortInterval = page.m_autoSort ? page.m_sortInterval : -1;
  m_updateInterval = page.m_updateInterval;
  m_restoreFilter = page.m_restoreFilter;
  m_doubleClick = page.m_doubleClick;
  m_hiliteRowExp = hilite.m_hiliteExp;
  m_expHiliteType = hilite.m_expType;
  m_expWarningLevel = hilite.m_expWarning;
  m_expCriticalLevel = hilite.m_expCritical;
  m_hiliteExpStat = hilite.m_useMaxExp;
  m_maxTotalExp = hilite.m_maxExp;
  m_hiliteRowPnl = hilite.m_hilitePnl;
  m_pnlHiliteType = hilite.m_pnlType;
  m_pnlWarningLevel = hilite.m_pnlWarning;
  m_pnlCriticalLevel = hilite.m_pnlCritical;
  m_hiliteRowBal = hilite.m_hiliteBal;
  m_balHiliteType = hilite.m_balType;
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    m_colors.*kHiliteColors[i] = hilite.m_colors[i];
  }

  const CString file = LayoutFile();
  const char* s = Section().GetString();
  if (page.m_hasFont && UseListFont(page.m_font)) {
    CClientDC dc(this);
    WriteFont(s, file, page.m_font, &dc, "");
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

  auto number = [&](const char* key, int value) { WritePrivateProfileIntGui(s, key, value, file); };
  number("ActiveOnly", m_activeOnly ? 1 : 0);
  number("Theme", m_theme);
  number("Decimals", m_decimals ? 1 : 0);
  number("GridLines", m_gridLines ? 1 : 0);
  number("HiliteTotalExp", m_hiliteRowExp ? 1 : 0);
  number("SortInterval", m_sortInterval);
  number("UpdateInterval", m_updateInterval);
  number("RestoreFilter", m_restoreFilter ? 1 : 0);
  number("HiliteType", m_expHiliteType);
  number("PnlHiliteType", m_pnlHiliteType);
  number("ExpWarningLevel", m_expWarningLevel);
  number("ExpCriticalLevel", m_expCriticalLevel);
  number("PnlWarningLevel", m_pnlWarningLevel);
  number("PnlCriticalLevel", m_pnlCriticalLevel);
  number("HiliteExpStat", m_hiliteExpStat ? 1 : 0);
  number("MaxTotalExp", m_maxTotalExp);
  number("HilitePnl", m_hiliteRowPnl ? 1 : 0);
  number("HiliteBal", m_hiliteRowBal ? 1 : 0);
  number("BalHiliteType", m_balHiliteType);
  number("MgrDoubleClk", m_doubleClick);
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    WritePrivateProfileColor(s, kHiliteColorKeys[i], m_colors.*kHiliteColors[i], file);
  }

  m_header.ResizeLastColumn();
  SortRows(m_sortIndex, m_ascending);
  SetupTimers();
  OnUpdateTimer();
  Invalidate();
}

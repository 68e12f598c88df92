// The stock watch's settings sheet: the window's values go into the two pages, and after OK
// come back, are applied, saved, and written as the defaults of new windows when asked.

#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/quotes/SwPages.h"
#include "manager/quotes/SwSettingsSheet.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextSheetCaption = 6066;
// The width a column gets when it is shown again.
constexpr int kShownColumnWidth = 70;

}  // namespace

// The pages get plain copies, so leaving the sheet without OK changes nothing in m_settings.
// SettingsFromPages is the way back: an index or offset chosen here has to be undone there in the
// same manner.
void CStockWatchView::FillSettingsPages(CSwGeneralPg& general, CSwMiscPg& misc) {
  const SSwSettings& s = m_settings;
  general.theme = s.theme;
  general.colors = {s.firstColor, s.secondColor, s.gridColor, s.textColor, s.posColor, s.negColor};
  general.gridLines = s.gridLines ? 1 : 0;
  general.localPrecision = s.localPrecision;
  general.owner = &GetListCtrl();
  // Visibility is read from the live list and not from the stored widths; a hidden column is
  // simply one of width 0.
  for (int i = 0; i < CSwGeneralPg::kColumns; ++i) {
    general.visible[static_cast<std::size_t>(i)] = GetListCtrl().GetColumnWidth(i) > 0 ? 1 : 0;
  }
  // A stored font wins; otherwise the page shows the font the list had at start, which
  // OnInitialUpdate kept in m_defaultFont.
  general.hasFont = s.hasFont || m_hasDefaultFont;
  general.font = s.hasFont ? s.font : m_defaultFont;
  general.hasDefaultFont = m_hasDefaultFont;
  general.defaultFont = m_defaultFont;

  misc.hiliteLast = s.hiliteLast;
  misc.hiliteBidAsk = s.hiliteBidAsk;
  misc.hiliteSymbol = s.hiliteSymbol;
  misc.hiliteHiLow = s.hiliteHiLow;
  misc.hiliteType = s.hiliteType;
  misc.hiliteStyle = s.hiliteScheme;
  misc.basedOn = s.basedOn;
  misc.finiteIndex = s.finiteHilite ? 1 : 0;
  misc.symbolsIndex = s.hiliteAll ? 0 : 1;
  // The page holds a zero-based index, one less than the stored duration: 5 shows as 4 and comes
  // back as 5. Stored values below 2 all show as index 0, so they come back as 1.
  misc.duration = s.hiliteDuration >= 2 ? s.hiliteDuration - 1 : 0;
  // A negative interval means no periodic sort; 0 is already a valid choice, hence the test for >=
  // 0.
  misc.sortPeriodically = s.sortInterval >= 0 ? 1 : 0;
  misc.sortIndex = s.sortInterval;
  misc.doubleClickIndex = s.doubleClickAction;
  misc.columnDoubleClick = s.columnDoubleClick;
  misc.opgBidAsk = s.opgBidAsk;
  misc.hiliteAlerts = s.hiliteAlerts;
  misc.alertDuration = s.alertDuration;
  misc.alertBg = s.alertColorBg;
  misc.alertText = s.alertColorTxt;
  misc.high = s.highColor;
  misc.low = s.lowColor;
  // The order of both arrays is fixed: SettingsFromPages reads them back by the same positions, so
  // a new entry must be added at the same place in all four lists.
  misc.orderSwitches = {s.hiliteBuy,     s.hiliteSell,    s.hiliteOpgInd,  s.hiliteBuyDay,
                        s.hiliteSellDay, s.hiliteOpenBuy, s.hiliteOpenSell};
  misc.orderColors = {s.buyColor,     s.sellColor,    s.opgIndColor,  s.dayBuyColor,
                      s.daySellColor, s.openBuyColor, s.openSellColor};
  misc.listOrderEntry = m_station && StationCmdLine().ListOE;
}

SSwSettings CStockWatchView::SettingsFromPages(const CSwGeneralPg& general,
                                               const CSwMiscPg& misc) const {
  // Starting from the current settings keeps the values that neither page shows. Nothing is
  // applied here; the caller still needs the old m_settings to compare with.
  SSwSettings s = m_settings;
  s.theme = general.theme;
  s.firstColor = general.colors[0];
  s.secondColor = general.colors[1];
  s.gridColor = general.colors[2];
  s.textColor = general.colors[3];
  s.posColor = general.colors[4];
  s.negColor = general.colors[5];
  s.gridLines = general.gridLines != 0;
  s.localPrecision = general.localPrecision;
  // The list's own font stays unstored until the user picks another.
  const bool ownFont =
      !m_settings.hasFont && m_hasDefaultFont && SSwSettings::SameFont(general.font, m_defaultFont);
  // Once a font has been stored, ownFont is false, so even picking the list's own font again is
  // then stored as a choice.
  if (general.hasFont && !ownFont) {
    s.font = general.font;
    s.hasFont = true;
  }
  for (int i = 0; i < CSwGeneralPg::kColumns; ++i) {
    int& width = s.widths[static_cast<std::size_t>(i)];
    // A visible column keeps its width, so 120 stays 120, while one hidden until now goes from 0
    // to 70. This relies on EditSettings having read the live widths into m_settings first.
    if (!general.visible[static_cast<std::size_t>(i)]) {
      width = 0;
    } else if (width <= 0) {
      width = kShownColumnWidth;
    }
  }

  s.highColor = misc.high;
  s.lowColor = misc.low;
  s.hiliteType = misc.hiliteType;
  s.hiliteScheme = misc.hiliteStyle;
  s.basedOn = misc.basedOn;
  s.finiteHilite = misc.finiteIndex == 1;
  s.hiliteAll = misc.symbolsIndex != 1;
  s.hiliteDuration = misc.duration + 1;
  // The page's index counts only while the box is ticked; -1 stores the sort as switched off.
  s.sortInterval = misc.sortPeriodically ? misc.sortIndex : -1;
  s.hiliteSymbol = misc.hiliteSymbol != 0;
  s.hiliteLast = misc.hiliteLast != 0;
  s.hiliteBidAsk = misc.hiliteBidAsk != 0;
  s.hiliteHiLow = misc.hiliteHiLow != 0;
  s.doubleClickAction = misc.doubleClickIndex;
  s.alertColorBg = misc.alertBg;
  s.alertColorTxt = misc.alertText;
  s.hiliteAlerts = misc.hiliteAlerts != 0;
  s.alertDuration = misc.alertDuration;
  s.buyColor = misc.orderColors[0];
  s.sellColor = misc.orderColors[1];
  s.opgIndColor = misc.orderColors[2];
  s.dayBuyColor = misc.orderColors[3];
  s.daySellColor = misc.orderColors[4];
  s.openBuyColor = misc.orderColors[5];
  s.openSellColor = misc.orderColors[6];
  s.hiliteBuy = misc.orderSwitches[0] != 0;
  s.hiliteSell = misc.orderSwitches[1] != 0;
  s.hiliteOpgInd = misc.orderSwitches[2] != 0;
  s.hiliteBuyDay = misc.orderSwitches[3] != 0;
  s.hiliteSellDay = misc.orderSwitches[4] != 0;
  s.hiliteOpenBuy = misc.orderSwitches[5] != 0;
  s.hiliteOpenSell = misc.orderSwitches[6] != 0;
  s.opgBidAsk = misc.opgBidAsk != 0;
  s.columnDoubleClick = misc.columnDoubleClick != 0;
  // The symbol list has a meaning only for a finite highlight limited to chosen symbols. In the
  // other cases it is emptied, so that old symbols do not come back when that mode is chosen
  // again.
  if (s.hiliteType == SSwSettings::kHiliteNone || !s.finiteHilite || s.hiliteAll)
    s.hiliteSymbols.clear();
  return s;
}

// Has to run while m_settings still holds the values from before the edit, as these are what the
// edited ones are compared with.
void CStockWatchView::SaveDefaultSettings(const CSwGeneralPg& general, const SSwSettings& edited) {
  if (!general.saveAsDefault) return;
  const bool changedOnly = general.saveMode == 1;
  bool columnsChanged = false;
  for (int i = 0; i < SSwSettings::kDataColumns; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // Only showing or hiding counts as a column change: 70 to 0 does, 70 to 120 does not.
    columnsChanged |= (edited.widths[at] > 0) != (m_settings.widths[at] > 0);
  }
  // In the changed-only mode the old settings go along as the base to compare with; otherwise null
  // is passed and the columns are always included.
  edited.SaveShared(CAppSettings::kDefaultsFile, changedOnly ? &m_settings : nullptr,
                    !changedOnly || columnsChanged);
  if (m_station && m_frame) StationHub().RefreshSameKind(m_frame);
}

void CStockWatchView::EditSettings() {
  // Brings widths the user dragged into m_settings. Without it the loop after OK would set the
  // columns back to their older stored widths.
  SaveColumnWidths();
  CSwGeneralPg general;
  CSwMiscPg misc;
  FillSettingsPages(general, misc);
  CSwSettingsSheet sheet(LoadResText(kTextSheetCaption), this);
  sheet.AddPage(&general);
  sheet.AddPage(&misc);
  const std::intptr_t result = m_station ? StationWindows().DoModalSheet(&sheet) : sheet.DoModal();
  if (result != IDOK) return;

  const SSwSettings edited = SettingsFromPages(general, misc);
  SaveDefaultSettings(general, edited);
  // Both comparisons need the old settings, so they are made before the edited ones replace them.
  const bool precisionChanged = edited.localPrecision != m_settings.localPrecision;
  const bool fontChanged = edited.hasFont && (!m_settings.hasFont ||
                                              !SSwSettings::SameFont(edited.font, m_settings.font));
  m_settings = edited;
  if (fontChanged) ApplyListFont();
  if (precisionChanged) {
    // With false nothing is read from the file; only the precision in m_ctx is worked out again,
    // which must happen before the rows are formatted with it.
    LoadSettings(false);
    ReformatAllRows();
  }
  CListCtrl& list = GetListCtrl();
  for (int i = 0; i < SSwSettings::kDataColumns; ++i) {
    const int width = m_settings.widths[static_cast<std::size_t>(i)];
    if (list.GetColumnWidth(i) != width) list.SetColumnWidth(i, width);
  }
  UpdateHiliteFlags();
  ApplyGridColors();
  ShowSortMarks();
  if (m_frame) m_frame->ApplySortInterval();
  ResetAlertCountdowns();
  // SaveSettings reads the widths back from the list, so it must follow the loop that applies
  // them. The second call writes the template section, and does so only for the window whose
  // section is "StockWatch-1".
  SaveSettings(false, false);
  SaveSettings(false, true);
}

// Alerts still running restart with the new duration, and a setting of 0 makes them last until
// reset. Rows whose countdown is not above zero are left alone, so no finished alert lights up
// again.
void CStockWatchView::ResetAlertCountdowns() {
  const int duration =
      m_settings.alertDuration == 0 ? CSwRow::kAlertUntilReset : m_settings.alertDuration;
  for (int item = 0; item < GetRowCount(); ++item) {
    CSwRow* row = GetRow(item);
    if (row && row->alertCountdown > 0) row->alertCountdown = duration;
  }
}

// Does nothing while no font is stored, so the list then keeps the one it has. The control uses
// the font's handle without owning it, which is why the font lives in a member.
void CStockWatchView::ApplyListFont() {
  if (!m_settings.hasFont || !GetSafeHwnd()) return;
  // The old handle must go first, since a font object can take a new one only when it holds none.
  m_font.DeleteObject();
  if (!m_font.CreateFontIndirect(&m_settings.font)) return;
  GetListCtrl().SetFont(&m_font, TRUE);
}

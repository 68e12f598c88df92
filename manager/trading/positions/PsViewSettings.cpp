// The position summary's settings: read from the window's section of the layout file when the
// window first shows, written when it closes or the layout is saved. "PositionSummary-0" is the
// template the next new window starts from and never holds placement keys.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsTable.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

constexpr char kTemplateSection[] = "PositionSummary-0";
constexpr char kFirstSection[] = "PositionSummary-1";
constexpr int kPathChars = 255;

// Keys earlier versions kept here; the commissions and order-entry values live elsewhere now.
constexpr const char* kObsoleteKeys[] = {
    "CommRates", "SecFee",     "SecRate",  "EquityComm", "FutureComm", "OptionsComm",
    "ShowTitle", "ShowMenu",   "ShowTool", "ShowStatus", "QtyToOpen",  "QtyToClose",
    "QtyToInc",  "QtyIsClose", "BuyStp",   "SellStp",    "PriceAsNum", "FlatPrice",
    "BuyInc",    "SellInc",    "BuyPrice", "SellPrice",  "ListAcct",   "ListDest",
    "ListTif",   "OtcAcct",    "OtcDest",  "OtcTif",     "Tif"};

using PsKey = SettingsRow<SPsSettings>;
using PsColourKey = SettingsRow<SPsColors>;

// The options in runs, as they are written between the keys kept apart.
constexpr PsKey kPsPlaceKeys[] = {
    PsKey("RqDlgPos", &SPsSettings::rqDlgPos).InstanceOnly(),
    PsKey("OeDlgPos", &SPsSettings::oeDlgPos).InstanceOnly(),
};
constexpr PsKey kPsThemeKeys[] = {{"Theme", &SPsSettings::theme}};
constexpr PsColourKey kPsColourKeys[] = {
    {"FirstColor", &SPsColors::first},    {"SecondColor", &SPsColors::second},
    {"GridColor", &SPsColors::grid},      {"TextColor", &SPsColors::text},
    {"PosColor", &SPsColors::pos},        {"NegColor", &SPsColors::neg},
    {"LongColor", &SPsColors::longColor}, {"ShortColor", &SPsColors::shortColor},
    {"TotalColor", &SPsColors::total},
};
constexpr PsKey kPsOptionKeys[] = {
    {"GridLines", &SPsSettings::gridLines},
    {"ColorRow", &SPsSettings::colorRow},
    {"ColorRowBy", &SPsSettings::colorRowBy},
    {"PosOnly", &SPsSettings::posOnly},
    {"IncHidden", &SPsSettings::incHidden},
    {"DoubleClkAct", &SPsSettings::doubleClkAct},
    {"SortInterval", &SPsSettings::sortInterval},
    {"TotalRowPos", &SPsSettings::totalRowPos},
    {"RestoreFilter", &SPsSettings::restoreFilter},
    {"TotalStatus", &SPsSettings::totalStatus},
    {"OrderConfirm", &SPsSettings::orderConfirm},
    PsKey("StartupFilter", &SPsSettings::startupFilter).Words(kPathChars),
};
constexpr PsKey kPsLaterKeys[] = {
    {"ColDblClk", &SPsSettings::colDblClk},
    {"ExpAbs", &SPsSettings::expAbs},
    // Written when the window goes, to the first window's section and the template.
    PsKey("LastFilter", &SPsSettings::lastFilter).Words(kPathChars).ReadOnly(),
};
constexpr SettingsTable<SPsSettings> kPsSettingsKeys[] = {kPsPlaceKeys, kPsThemeKeys, kPsOptionKeys,
                                                          kPsLaterKeys};

}  // namespace

void CPositionSummaryView::LoadSettings() {
  const CSettingsSection section(LayoutFile(), Section());
  // Absolute exposures start from the template's older switch.
  m_settings.expAbs =
      CSettingsSection(section.File(), kTemplateSection).Switch("PsSettings", m_settings.expAbs);
  for (SettingsTable<SPsSettings> keys : kPsSettingsKeys) ReadSettings(section, keys, m_settings);
  ReadSettings(section, kPsColourKeys, m_settings.colors);

  if (GetSafeHwnd()) {
    LOGFONT font{};
    CClientDC dc(this);
    if (section.Font(font, &dc)) {
      CFont* listFont = UseListFont(font);
      if (listFont && m_frame && m_frame->GetTotalsList()) {
        m_frame->GetTotalsList()->SetFont(listFont);
      }
    }
  }

  m_totalCols.fill(-1);
  section.IntList("TotalCols", "", m_totalCols.data(), static_cast<int>(m_totalCols.size()));
  m_widths.fill(-1);
  section.IntList("TraderWidths", "", m_widths.data(), static_cast<int>(m_widths.size()));
  std::array<int, PsColumns::kHeaderCount> stored{};
  stored.fill(-1);
  const int read =
      section.IntList("TraderCols", "", stored.data(), static_cast<int>(stored.size()));
  // Columns added since the list was written follow in their id order.
  for (int i = std::max(read, 0); i <= PsColumns::kFillerId; ++i) {
    stored[static_cast<std::size_t>(i)] = i;
  }
  m_traderCols = stored;
  // The data columns' order: the stored ids that name one, each once, then any left out.
  std::array<bool, PsColumns::kColumnCount> seen{};
  int next = 0;
  for (int i = 0; i < PsColumns::kColumnCount; ++i) {
    const int id = stored[static_cast<std::size_t>(i)];
    if (id < 0 || id >= PsColumns::kColumnCount || seen[static_cast<std::size_t>(id)]) continue;
    seen[static_cast<std::size_t>(id)] = true;
    m_order[static_cast<std::size_t>(next++)] = id;
  }
  for (int id = 0; id < PsColumns::kColumnCount; ++id) {
    if (!seen[static_cast<std::size_t>(id)]) m_order[static_cast<std::size_t>(next++)] = id;
  }

  if (!section.IsTemplate() && m_frame) {
    m_frame->SetLinkGroup(section.Int("LinkGroup", 0));
    m_frame->SetTabStop(section.Switch("Tabstop", false));
    m_frame->SetTopmost(section.Switch("Topmost", false));
    if (m_frame->GetSafeHwnd()) m_frame->ApplyTopmost();
  }
  m_filter.SetLastPath(m_settings.lastFilter);
  RefreshContext();
}

void CPositionSummaryView::SaveSettings(bool toTemplate) {
  const CString own = Section();
  // Only the first window keeps the template.
  if (toTemplate && own != kFirstSection) return;
  const CSettingsSection section(LayoutFile(), toTemplate ? CString(kTemplateSection) : own);
  m_settings.startupFilter = m_settings.restoreFilter ? m_filter.GetPath() : CString();
  // The keys go in the order earlier builds wrote them, which a fresh section keeps.
  WriteSettings(section, kPsPlaceKeys, m_settings);
  if (!section.IsTemplate() && m_frame) {
    section.SetInt("LinkGroup", m_frame->GetLinkGroup());
    section.SetSwitch("Tabstop", m_frame->IsTabStop());
    section.SetSwitch("Topmost", m_frame->IsTopmost());
  }
  if (m_frame && m_frame->GetSafeHwnd()) {
    CString bars;
    bars.Format("%d,%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) ? 1 : 0,
                m_frame->GetMenu() ? 1 : 0, 0,
                m_frame->GetStatusBar() && m_frame->GetStatusBar()->IsWindowVisible() ? 1 : 0);
    section.SetText("ControlBars", bars);
  }
  WriteSettings(section, kPsThemeKeys, m_settings);
  WriteSettings(section, kPsColourKeys, m_settings.colors);
  WriteSettings(section, kPsOptionKeys, m_settings);
  // The column lists hold ids since this key.
  section.SetInt("ColumnsConverted", 1);
  WriteSettings(section, kPsLaterKeys, m_settings);
  if (m_station) StationSettings().SaveSection("Allocation");
  if (m_frame && m_frame->GetSafeHwnd() && !m_frame->IsIconic() && !m_frame->IsZoomed()) {
    m_frame->SaveWindowPos();
  }
  if (GetChosenFont() && GetSafeHwnd()) {
    LOGFONT font{};
    GetChosenFont()->GetLogFont(&font);
    CClientDC dc(this);
    section.SetFont(font, &dc);
  }
  // The columns as the list shows them now.
  std::array<int, PsColumns::kHeaderCount> order = m_traderCols;
  std::array<int, PsColumns::kHeaderCount> widths = m_widths;
  if (m_columnsBuilt && GetSafeHwnd()) {
    const CListCtrl& list = GetListCtrl();
    std::array<int, PsColumns::kHeaderCount> positions{};
    list.GetColumnOrderArray(positions.data(), PsColumns::kHeaderCount);
    int n = 0;
    for (int slot = 0; slot < PsColumns::kHeaderCount; ++slot) {
      const int id = positions[static_cast<std::size_t>(slot)] - 1;
      if (id >= 0) order[static_cast<std::size_t>(n++)] = id;
    }
    for (int id = 0; id <= PsColumns::kFillerId; ++id) {
      widths[static_cast<std::size_t>(id)] = list.GetColumnWidth(id + 1);
    }
  }
  section.SetIntListNonNeg("TraderCols", order.data(), PsColumns::kFillerId + 1);
  section.SetIntList("TraderWidths", widths.data(), PsColumns::kFillerId + 1);
  section.SetIntListNonNeg("TotalCols", m_totalCols.data(), static_cast<int>(m_totalCols.size()));
  for (const char* key : kObsoleteKeys) section.Remove(key);
}

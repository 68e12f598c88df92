// The position summary's settings: read from the window's section of the layout file when the
// window first shows, written when it closes or the layout is saved. "PositionSummary-0" is the
// template the next new window starts from and never holds placement keys.

#include <algorithm>
#include <cstdio>
#include <memory>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/ProfileCalls.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/session/Global.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/profile/Profile.h"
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

}  // namespace

void CPositionSummaryView::LoadSettings() {
  const CString file = LayoutFile();
  const CString sectionText = Section();
  const char* s = sectionText;
  auto number = [&](const char* key, int fallback) {
    return GetPrivateProfileInt(s, key, fallback, file);
  };
  auto flag = [&](const char* key, int fallback) { return number(key, fallback) != 0; };
  auto color = [&](const char* key, const char* fallback) {
    return GetPrivateProfileColor(s, key, fallback, file);
  };
  m_theme = number("Theme", 9);
  m_colors.first = color("FirstColor", "0 0 64");
  m_colors.second = color("SecondColor", "0 0 0");
  m_colors.grid = color("GridColor", "80 80 80");
  m_colors.text = color("TextColor", "255 255 255");
  m_colors.pos = color("PosColor", "0 255 0");
  m_colors.neg = color("NegColor", "255 96 96");
  m_colors.longColor = color("LongColor", "0 255 255");
  m_colors.shortColor = color("ShortColor", "255 96 96");
  m_colors.total = color("TotalColor", "0 0 0");
  m_gridLines = flag("GridLines", 0);
  m_doubleClkAct = number("DoubleClkAct", 1);
  m_sortInterval = number("SortInterval", -1);
  m_colorRowBy = number("ColorRowBy", 0);
  m_colorRow = flag("ColorRow", 0);
  m_posOnly = flag("PosOnly", 0);
  m_incHidden = flag("IncHidden", 0);
  m_restoreFilter = flag("RestoreFilter", 0);
  m_totalStatus = flag("TotalStatus", 1);
  m_orderConfirm = flag("OrderConfirm", 1);
  m_colDblClk = flag("ColDblClk", 0);
  const bool expAbsDefault = GetPrivateProfileInt(kTemplateSection, "PsSettings", 0, file) != 0;
  m_expAbs = flag("ExpAbs", expAbsDefault);
  m_totalRowPos = number("TotalRowPos", -1);

  if (GetSafeHwnd()) {
    LOGFONT font{};
    CClientDC dc(this);
    if (ReadFont(s, file, font, &dc, "")) {
      CFont* listFont = UseListFont(font);
      if (listFont && m_frame && m_frame->GetTotalsList()) {
        m_frame->GetTotalsList()->SetFont(listFont);
      }
    }
  }

  m_totalCols.fill(-1);
  ReadIntList(s, "TotalCols", file, m_totalCols.data(), static_cast<int>(m_totalCols.size()));
  m_widths.fill(-1);
  ReadIntList(s, "TraderWidths", file, m_widths.data(), static_cast<int>(m_widths.size()));
  std::array<int, PsColumns::kHeaderCount> stored{};
  stored.fill(-1);
  const int read =
      ReadIntListDef(s, "TraderCols", "", file, stored.data(), static_cast<int>(stored.size()));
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

  if (sectionText.Find("-0") < 0) {
    m_rqDlgPos = GetProfileText(file, s, "RqDlgPos", "");
    m_oeDlgPos = GetProfileText(file, s, "OeDlgPos", "");
    if (m_frame) {
      m_frame->SetLinkGroup(number("LinkGroup", 0));
      m_frame->SetTabStop(flag("Tabstop", 0));
      m_frame->SetTopmost(flag("Topmost", 0));
      if (m_frame->GetSafeHwnd()) m_frame->ApplyTopmost();
    }
  }
  m_filter.SetLastPath(GetIniString(s, "LastFilter", "", file, kPathChars));
  RefreshContext();
}

void CPositionSummaryView::SaveSettings(bool toTemplate) {
  const CString own = Section();
  // Only the first window keeps the template.
  if (toTemplate && own != kFirstSection) return;
  const CString sectionText = toTemplate ? CString(kTemplateSection) : own;
  const char* s = sectionText;
  const CString file = LayoutFile();
  auto integer = [&](const char* key, int value) {
    WritePrivateProfileIntGui(s, key, value, file);
  };
  auto text = [&](const char* key, const CString& value) {
    WritePrivateProfileString(s, key, value, file);
  };
  auto color = [&](const char* key, COLORREF value) {
    WritePrivateProfileColor(s, key, value & 0xFFFFFF, file);
  };
  if (sectionText.Find("-0") < 0) {
    text("RqDlgPos", m_rqDlgPos);
    text("OeDlgPos", m_oeDlgPos);
    if (m_frame) {
      integer("LinkGroup", m_frame->GetLinkGroup());
      integer("Tabstop", m_frame->IsTabStop());
      integer("Topmost", m_frame->IsTopmost());
    }
  }
  if (m_frame && m_frame->GetSafeHwnd()) {
    CString bars;
    bars.Format("%d,%d,%d,%d", (m_frame->GetStyle() & WS_CAPTION) ? 1 : 0,
                m_frame->GetMenu() ? 1 : 0, 0,
                m_frame->GetStatusBar() && m_frame->GetStatusBar()->IsWindowVisible() ? 1 : 0);
    text("ControlBars", bars);
  }
  integer("Theme", m_theme);
  color("FirstColor", m_colors.first);
  color("SecondColor", m_colors.second);
  color("GridColor", m_colors.grid);
  color("TextColor", m_colors.text);
  color("PosColor", m_colors.pos);
  color("NegColor", m_colors.neg);
  color("LongColor", m_colors.longColor);
  color("ShortColor", m_colors.shortColor);
  color("TotalColor", m_colors.total);
  integer("GridLines", m_gridLines);
  integer("ColorRow", m_colorRow);
  integer("ColorRowBy", m_colorRowBy);
  integer("PosOnly", m_posOnly);
  integer("IncHidden", m_incHidden);
  integer("DoubleClkAct", m_doubleClkAct);
  integer("SortInterval", m_sortInterval);
  integer("TotalRowPos", m_totalRowPos);
  integer("RestoreFilter", m_restoreFilter);
  integer("TotalStatus", m_totalStatus);
  integer("OrderConfirm", m_orderConfirm);
  text("StartupFilter", m_restoreFilter ? m_filter.GetPath() : CString());
  integer("ColumnsConverted", 1);
  integer("ColDblClk", m_colDblClk);
  integer("ExpAbs", m_expAbs);
  if (m_global) m_global->Settings.SaveSection("Allocation");
  if (m_frame && m_frame->GetSafeHwnd() && !m_frame->IsIconic() && !m_frame->IsZoomed()) {
    m_frame->SaveWindowPos();
  }
  if (GetChosenFont() && GetSafeHwnd()) {
    LOGFONT font{};
    GetChosenFont()->GetLogFont(&font);
    CClientDC dc(this);
    WriteFont(s, file, font, &dc, "");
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
  WriteIntListNonNeg(s, "TraderCols", file, order.data(), PsColumns::kFillerId + 1);
  WriteIntList(s, "TraderWidths", file, widths.data(), PsColumns::kFillerId + 1);
  WriteIntListNonNeg(s, "TotalCols", file, m_totalCols.data(),
                     static_cast<int>(m_totalCols.size()));
  for (const char* key : kObsoleteKeys) WritePrivateProfileString(s, key, nullptr, file);
}

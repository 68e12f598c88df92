#include "manager/core/frame/ZevIdavView.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "guilib/NumberText.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/ProfileCalls.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/ModalCommonDialog.h"
#include "msglib/admin/AcctItem.h"
#include "platform/profile/Profile.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/sys/SingleInstanceGuard.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/OleDataSource.h"

namespace {

constexpr char kSection[] = "ZevIdav";
constexpr UINT kTextNotApplicable = 3693;
constexpr UINT kTextDdeProgramMutex = 3342;
constexpr UINT kTextRowCount = 6831;
constexpr UINT kTextActiveOnly = 32834;
constexpr UINT kTextAllAccounts = 6833;
constexpr UINT kTextLeverageNone = 3693;
constexpr int kTypeAheadMs = 1000;
constexpr int kMinDrawnWidth = 13;
constexpr int kCellInset = 6;
constexpr int kRowBitmapWidth = 6000;
constexpr int kRowBitmapHeight = 64;

enum class EAlign { kLeft, kRight };

// The 48 columns: header (a pack text, or a literal), the sample that sizes it, the alignment
// and whether it shows at first.
struct SColumn {
  UINT header;
  const char* literal;
  UINT sampleText;
  const char* sample;
  EAlign align;
  bool shown;
};

constexpr EAlign L = EAlign::kLeft;
constexpr EAlign R = EAlign::kRight;
const SColumn kColumns[CZevIdavView::kDataColumns] = {
    {2729, nullptr, 6773, nullptr, L, true},     {2731, nullptr, 6774, nullptr, L, true},
    {3918, nullptr, 6775, nullptr, L, true},     {6776, nullptr, 0, "12345678", R, true},
    {3842, nullptr, 0, "(123,456.00)", R, true}, {6282, nullptr, 0, "(123,456.00)", R, true},
    {6283, nullptr, 0, "(123,456.00)", R, true}, {6423, nullptr, 0, "123456", R, true},
    {6424, nullptr, 0, "123456", R, true},       {2772, nullptr, 0, "123,456.00", R, true},
    {2773, nullptr, 0, "123,456.00", R, true},   {6777, nullptr, 0, "12345", R, true},
    {6778, nullptr, 0, "12345", R, true},        {6779, nullptr, 0, "123456789", R, true},
    {6780, nullptr, 0, "123456789", R, true},    {6781, nullptr, 0, "123456789", R, true},
    {6782, nullptr, 0, "123456789", R, true},    {6783, nullptr, 0, "123456789", R, true},
    {6784, nullptr, 0, "123456789", R, true},    {6785, nullptr, 0, "123456789", R, false},
    {6429, nullptr, 0, "123456", R, false},      {6430, nullptr, 0, "123456", R, false},
    {6431, nullptr, 0, "123,456.00", R, false},  {6432, nullptr, 0, "123,456.00", R, false},
    {6786, nullptr, 0, "12345", R, false},       {6787, nullptr, 0, "12345", R, false},
    {6437, nullptr, 0, "12345678", R, false},    {0, "Maint Excess", 0, "123456789", R, false},
    {6444, nullptr, 0, "123456", R, false},      {4530, nullptr, 0, "12345", R, false},
    {0, "N/A", 0, "123456789", L, false},        {6790, nullptr, 0, "123456789", R, false},
    {4593, nullptr, 0, "FFFFFFFF", L, false},    {6791, nullptr, 0, "(123,456.00)", R, false},
    {2722, nullptr, 0, "FFFFFFFF", L, false},    {6792, nullptr, 0, "123456789", R, false},
    {6793, nullptr, 0, "123456789", R, false},   {6452, nullptr, 0, "123456789", R, false},
    {6794, nullptr, 0, "123456789", R, false},   {6795, nullptr, 0, "123456789", R, false},
    {6325, nullptr, 0, "123456789", R, false},   {6796, nullptr, 0, "123456789", R, false},
    {6797, nullptr, 0, "123456789", R, false},   {6798, nullptr, 0, "123456789", R, false},
    {6799, nullptr, 0, "123456789", R, false},   {6800, nullptr, 2981, nullptr, L, false},
    {6829, nullptr, 0, "123456789", R, false},   {7288, nullptr, 0, "123456789", R, false},
};

CString HeaderOf(int column) {
  const SColumn& c = kColumns[column];
  return c.literal ? CString(c.literal) : LoadResText(c.header);
}

CString SampleOf(int column) {
  const SColumn& c = kColumns[column];
  return c.sample ? CString(c.sample) : LoadResText(c.sampleText);
}

bool IsTextColumn(int column) {
  return column == 0 || column == 1 || column == 2 || column == 32 || column == 34 || column == 45;
}

bool Bit(int word, int bit) { return (static_cast<unsigned>(word) >> bit & 1u) != 0; }

// The buying-power figures apply to equity accounts with bit 30 and futures accounts with
// bit 14 of the first flag word.
bool HasBuyingPower(const CAcctItem& acct) {
  return (acct.Instrument == 'E' && Bit(acct.Flags, 30)) ||
         (acct.Instrument == 'F' && Bit(acct.Flags, 14));
}

double MaxLossOf(const CAcctItem& acct) {
  if (!Bit(acct.Flags, 18)) return 0;
  return CGlobal::IsMaxLossInPercent(&acct) ? acct.MaxLossPct : acct.MaxLoss;
}

int SignOf(double value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

COLORREF SignColor(double value, const CZevIdavView::SColors& c) {
  return value > 0 ? c.up : (value < 0 ? c.down : c.text);
}

}  // namespace

IMPLEMENT_DYNCREATE(CZevIdavView, CReportListView)

BEGIN_MESSAGE_MAP(CZevIdavView, CReportListView)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
ON_NOTIFY(HDN_DIVIDERDBLCLICK, 0, OnDividerDoubleClick)
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_COMMAND(32845, OnFilterEdit)
ON_COMMAND(32846, OnFilterRemove)
ON_COMMAND(32841, OnFilterClear)
ON_COMMAND(32842, OnFilterOpen)
ON_COMMAND(32843, OnFilterSave)
ON_COMMAND(32844, OnFilterSaveAs)
ON_COMMAND(32880, OnFilterToggle)
ON_COMMAND(CZevIdavView::kCmdSymbolLookup, OnSymbolLookup)
ON_MESSAGE(CSymLookupDlg::kCloseMessage, OnSymbolLookupClosed)
ON_WM_RBUTTONDOWN()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CZevIdavView::CZevIdavView() : m_filter(this) {
  SetOffscreenLimit(CSize(kRowBitmapWidth, kRowBitmapHeight));
  m_colors = ThemeColors(m_theme);
  if (HasGlobal()) m_global = &TheGlobal();
}

CZevIdavView::~CZevIdavView() {
  if (m_global && m_global->GetMainWindow() && m_global->GetMainWindow()->GetMainList() == this) {
    m_global->GetMainWindow()->SetMainList(nullptr);
  }
}

const CString& CZevIdavView::Section() const {
  static const CString section(kSection);
  return section;
}

CString CZevIdavView::LayoutFile() const {
  return m_global ? m_global->GetLayoutFileName() : CString(".\\$OrvLast.ini");
}

// --- Start and settings
// ---------------------------------------------------------------------------

void CZevIdavView::OnInitialUpdate() {
  CReportListView::OnInitialUpdate();
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    frame->SetMainList(this);
    frame->ShowSessionTitle();
  }
  CreateColumns();
  // A list without a font of its own draws with the default one.
  if (CFont* font = GetListCtrl().GetFont(); font && font->GetSafeHandle()) {
    font->GetLogFont(&m_defaultFont);
  } else {
    ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &m_defaultFont);
  }
  LoadSettings();
  ApplyTheme(m_theme);
  SetupTimers();
}

void CZevIdavView::CreateColumns() {
  CListCtrl& list = GetListCtrl();
  const CString file = LayoutFile();
  std::vector<int> widths(kDataColumns, -1);
  {
    const CString saved = GetProfileText(file, Section(), "ColumnWidth", "");
    int start = 0;
    for (int i = 0; i < kDataColumns; ++i) {
      const CString token = saved.Tokenize(" ", start);
      if (token.IsEmpty()) break;
      widths[static_cast<std::size_t>(i)] = std::max(0, OrvAtoi(token.Str()));
    }
  }
  CClientDC dc(this);
  const int frame = 4 * GetSystemMetrics(SM_CYFRAME);
  for (int i = 0; i < kDataColumns; ++i) {
    int width = widths[static_cast<std::size_t>(i)];
    if (width < 0) {
      width =
          kColumns[i].shown
              ? std::max(dc.GetTextExtent(HeaderOf(i)).cx, dc.GetTextExtent(SampleOf(i)).cx) + frame
              : 0;
    }
    list.InsertColumn(i, HeaderOf(i), kColumns[i].align == R ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
  }
  // Missing entries of the saved order keep their own places.
  std::array<int, kDataColumns + 1> order{};
  for (int i = 0; i <= kDataColumns; ++i) order[static_cast<std::size_t>(i)] = i;
  const CString saved = GetProfileText(file, Section(), "ColumnOrder", "");
  int start = 0;
  std::vector<int> given;
  for (int i = 0; i < kDataColumns; ++i) {
    const CString token = saved.Tokenize(" ", start);
    if (token.IsEmpty()) break;
    const int id = OrvAtoi(token.Str());
    if (id < 0 || id >= kDataColumns || std::count(given.begin(), given.end(), id)) break;
    given.push_back(id);
  }
  // The ids given take the first positions in their order; the rest keep their own order.
  std::size_t next = 0;
  for (int id : given) order[next++] = id;
  for (int id = 0; id < kDataColumns; ++id) {
    if (std::find(given.begin(), given.end(), id) == given.end() && next < order.size()) {
      order[next++] = id;
    }
  }
  list.InsertColumn(kFillerColumn, "", LVCFMT_LEFT, kFillerWidth);
  list.SetColumnOrderArray(kDataColumns + 1, order.data());
  // Our header stretches its last column to the list's edge: it takes over once the filler is
  // that column, or a data column inserted last for a moment would keep the stretch.
  SetUpList(false);
  if (m_header.GetSafeHwnd()) {
    m_header.ResizeLastColumn();
    m_header.SetOwnerDrawn(true);
  }
}

void CZevIdavView::LoadSettings() {
  const CString file = LayoutFile();
  const char* s = kSection;
  auto number = [&](const char* key, int fallback) {
    return GetPrivateProfileInt(s, key, fallback, file);
  };
  m_sortColumn = number("SortColumn", 0);
  if (m_sortColumn < 0 || m_sortColumn >= kDataColumns) m_sortColumn = 0;
  m_ascending = number("Ascending", 1) != 0;
  m_activeOnly = number("ActiveOnly", 0) != 0;
  m_decimals = number("Decimals", 1) != 0;
  m_gridLines = number("GridLines", 0) != 0;
  m_theme = number("Theme", 9);
  m_sortInterval = number("SortInterval", -1);
  m_updateInterval = number("UpdateInterval", 0);
  m_restoreFilter = number("RestoreFilter", 0) != 0;
  m_maxTotalExp = number("MaxTotalExp", 0);
  m_hiliteExpStat = number("HiliteExpStat", 0) != 0;
  m_hiliteRowExp = number("HiliteTotalExp", 0) != 0;
  m_expHiliteType = number("HiliteType", 0);
  m_expWarningLevel = number("ExpWarningLevel", 75);
  m_expCriticalLevel = number("ExpCriticalLevel", 95);
  m_hiliteRowPnl = number("HilitePnl", 0) != 0;
  m_pnlHiliteType = number("PnlHiliteType", 0);
  m_pnlWarningLevel = number("PnlWarningLevel", 75);
  m_pnlCriticalLevel = number("PnlCriticalLevel", 95);
  m_hiliteRowBal = number("HiliteBal", 0) != 0;
  m_balHiliteType = number("BalHiliteType", 0);
  m_doubleClick = number("MgrDoubleClk", 1);
  for (std::size_t i = 0; i < kHiliteColors.size(); ++i) {
    m_colors.*kHiliteColors[i] =
        GetPrivateProfileColor(s, kHiliteColorKeys[i], kHiliteColorDefaults[i], file);
  }
  LOGFONT font{};
  CClientDC dc(this);
  if (ReadFont(s, file, font, &dc, "")) UseListFont(font);
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    frame->SetTabStop(number("Tabstop", 0) != 0);
    frame->SetTopmost(number("Topmost", 0) != 0);
    frame->ApplyTopmost();
    frame->ShowBars(number("ShowTool", 0) != 0, number("ShowStatus", 1) != 0);
  }
  m_filter.SetLastPath(GetProfileText(file, s, "LastFilter", ""));
  const CString startup = GetProfileText(file, s, "StartupFilter", "");
  if (m_restoreFilter && !startup.IsEmpty()) m_filter.LoadFile(startup);
}

void CZevIdavView::SaveSettings() {
  const CString file = LayoutFile();
  const char* s = kSection;
  CListCtrl& list = GetListCtrl();
  std::array<int, kDataColumns + 1> order{};
  list.GetColumnOrderArray(order.data(), kDataColumns + 1);
  CString orderText;
  CString widthText;
  int written = 0;
  for (int id : order) {
    if (id >= kDataColumns) continue;
    orderText.AppendFormat(written++ ? " %d" : "%d", id);
  }
  for (int i = 0; i < kDataColumns; ++i) {
    widthText.AppendFormat(i ? " %d" : "%d", list.GetColumnWidth(i));
  }
  WritePrivateProfileString(s, "ColumnOrder", orderText, file);
  WritePrivateProfileString(s, "ColumnWidth", widthText, file);
  WritePrivateProfileIntGui(s, "SortColumn", m_sortColumn, file);
  WritePrivateProfileIntGui(s, "Ascending", m_ascending ? 1 : 0, file);
  WritePrivateProfileString(s, "StartupFilter",
                            m_restoreFilter ? m_filter.GetPath().GetString() : "", file);
  WritePrivateProfileString(s, "LastFilter", m_filter.GetLastPath(), file);
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) {
    WritePrivateProfileIntGui(s, "ShowTool", frame->IsToolBarVisible() ? 1 : 0, file);
    WritePrivateProfileIntGui(s, "ShowStatus", frame->IsStatusBarVisible() ? 1 : 0, file);
    WritePrivateProfileIntGui(s, "ShowLogo", frame->IsBannerVisible() ? 1 : 0, file);
    WritePrivateProfileIntGui(s, "Tabstop", frame->IsTabStop() ? 1 : 0, file);
    WritePrivateProfileIntGui(s, "Topmost", frame->IsTopmost() ? 1 : 0, file);
  }
  // Whether the DDE program runs, for the next start.
  const bool dde = CSingleInstanceGuard::IsRunning(LoadResText(kTextDdeProgramMutex));
  WritePrivateProfileIntGui("General", "StartDDE", dde ? 1 : 0, CAppSettings::kValuesFile);
}

UINT CZevIdavView::GetUpdatePeriodMs() const {
  static constexpr UINT kPeriods[] = {5000, 10000, 15000, 20000, 30000, 60000, 300000};
  return m_updateInterval >= 1 && m_updateInterval <= 7 ? kPeriods[m_updateInterval - 1] : 2000;
}

UINT CZevIdavView::GetSortPeriodMs() const {
  static constexpr UINT kPeriods[] = {5000, 10000, 15000, 30000, 60000, 300000};
  return m_sortInterval >= 0 && m_sortInterval <= 5 ? kPeriods[m_sortInterval] : 0;
}

void CZevIdavView::SetupTimers() {
  CWnd* frame = m_global ? m_global->GetMainWindow() : nullptr;
  if (!frame || !frame->GetSafeHwnd()) return;
  frame->KillTimer(kUpdateTimer);
  frame->KillTimer(kSortTimer);
  if (const UINT sort = GetSortPeriodMs()) frame->SetTimer(kSortTimer, sort);
  frame->SetTimer(kUpdateTimer, GetUpdatePeriodMs());
}

void CZevIdavView::OnSortTimer() {
  if (GetListCtrl().GetColumnWidth(m_sortColumn) > 0) SortRows(m_sortColumn, m_ascending);
}

void CZevIdavView::OnUpdateTimer() {
  RefilterRows();
  UpdateStatusTexts();
  Invalidate(FALSE);
}

// --- Themes -------------------------------------------------------------------------------------

CZevIdavView::SColors CZevIdavView::ThemeColors(int theme) {
  SColors c{};
  c.text = RGB(255, 255, 255);
  c.up = RGB(0, 255, 0);
  c.down = RGB(255, 192, 192);
  c.grid = RGB(0, 0, 0);
  c.status2 = RGB(255, 255, 0);
  auto light = [&c] {
    c.text = RGB(0, 0, 0);
    c.up = RGB(0, 128, 0);
    c.down = RGB(255, 0, 0);
    c.grid = RGB(192, 192, 192);
    c.status2 = RGB(128, 128, 0);
  };
  auto dark = [&c](COLORREF alternate) {
    c.background = RGB(0, 0, 0);
    c.alternate = alternate;
    c.down = RGB(255, 96, 96);
    c.grid = RGB(64, 64, 64);
  };
  switch (theme) {
    case 1:
      c.background = RGB(35, 66, 101);
      c.alternate = RGB(58, 110, 165);
      break;
    case 2:
      c.background = RGB(0, 0, 148);
      c.alternate = RGB(0, 0, 204);
      break;
    case 3:
      c.background = RGB(131, 75, 131);
      c.alternate = RGB(88, 128, 120);
      break;
    case 4:
      c.background = RGB(101, 87, 63);
      c.alternate = RGB(150, 130, 92);
      break;
    case 5:
      c.background = RGB(33, 63, 33);
      c.alternate = RGB(58, 112, 58);
      break;
    case 6:
      c.background = RGB(0, 0, 0);
      c.alternate = RGB(0, 64, 0);
      c.grid = RGB(80, 80, 80);
      break;
    case 7:
      c.background = RGB(224, 224, 224);
      c.alternate = RGB(255, 255, 255);
      light();
      break;
    case 8:
      dark(RGB(64, 0, 0));
      break;
    case 9:
      dark(RGB(0, 0, 64));
      break;
    case 11:
      c.background = RGB(255, 255, 255);
      c.alternate = RGB(255, 255, 255);
      light();
      break;
    default:
      dark(RGB(0, 0, 0));
      break;
  }
  c.expWarnBack = c.pnlWarnBack = RGB(255, 255, 0);
  c.expWarnText = c.pnlWarnText = RGB(0, 0, 0);
  c.expCritBack = c.pnlCritBack = c.balCritBack = RGB(255, 0, 0);
  c.expCritText = c.pnlCritText = c.balCritText = RGB(255, 255, 255);
  return c;
}

void CZevIdavView::ApplyTheme(int theme) {
  m_theme = theme;
  // The highlight pairs are settings of their own, not the theme's.
  SColors themed = ThemeColors(theme);
  for (auto member : kHiliteColors) themed.*member = m_colors.*member;
  m_colors = themed;
  if (GetSafeHwnd()) {
    GetListCtrl().SetBkColor(theme == 7 ? RGB(255, 255, 255) : m_colors.background);
    Invalidate();
  }
}

// --- Cells
// ----------------------------------------------------------------------------------------

CString CZevIdavView::FormatMoney(double value) const {
  return FormatCurrency(value, false, m_decimals);
}

CString CZevIdavView::GetCellText(const CItemInfo* row, int column) const {
  if (!row) return {};
  const CAcctItem* acct = row->AcctRecord;
  auto qty = [](int value) { return FormatQty(value, true, false); };
  auto none = [] { return LoadResText(kTextNotApplicable); };
  switch (column) {
    case 0:
      return acct ? acct->Acct : row->AcctName;
    case 1:
      return acct ? acct->GroupId : CString();
    case 2:
      return acct ? acct->Description : CString();
    case 3:
      return row->AbsPosition > 0 ? qty(row->AbsPosition) : CString("0");
    case 4:
      return FormatMoney(row->Real);
    case 5:
      return FormatMoney(row->Unrealized);
    case 6:
      return FormatMoney(row->TotalPnl);
    case 7:
      return qty(row->SharesBot);
    case 8:
      return qty(row->SharesSld);
    case 9:
      return FormatMoney(row->DollarsBot);
    case 10:
      return FormatMoney(row->DollarsSld);
    case 11:
      return qty(row->TicketsBot);
    case 12:
      return qty(row->TicketsSld);
    case 13:
      return row->AbsOpeningPosition > 0 ? qty(row->AbsOpeningPosition) : CString("0");
    case 14:
      return qty(row->LongShares);
    case 15:
      return qty(row->ShortShares);
    case 16:
      return FormatMoney(row->LongValue);
    case 17:
      return FormatMoney(row->ShortValue);
    case 18:
      return FormatMoney(row->GrossValue);
    case 19:
      return FormatMoney(row->LongValue - row->ShortValue);
    case 20:
      return qty(row->SharesSldLong);
    case 21:
      return qty(row->SharesSldShort);
    case 22:
      return FormatMoney(row->DollarsSldLong);
    case 23:
      return FormatMoney(row->DollarsSldShort);
    case 24:
      return qty(row->TicketsSldLong);
    case 25:
      return qty(row->TicketsSldShort);
    case 26:
      return qty(row->SharesBot + row->SharesSld);
    case 27:
      return FormatMoney(acct ? acct->MaintExcess : 0);
    case 28: {
      const double leverage = GetCellValue(row, 28);
      return leverage == 0 ? LoadResText(kTextLeverageNone) : FormatMoney(leverage);
    }
    case 29:
      return qty(row->Position);
    case 30:
      return "See 'Balance'";
    case 31:
      return FormatMoney(acct ? acct->Equity : 0);
    case 32:
      return acct ? CCodeTexts::InstrumentCodeToString(acct->Instrument) : CString();
    case 33:
      return FormatMoney(row->CurrentBalance());
    case 34:
      return CCodeTexts::AcctStatusToText(acct);
    case 35:
      return acct && HasBuyingPower(*acct) ? FormatMoney(row->DayBp) : none();
    case 36:
      return acct && HasBuyingPower(*acct) ? FormatMoney(row->NightBp) : none();
    case 37:
      return row->EquityBp < 0 ? none() : FormatMoney(row->BpLeftExposure);
    case 38:
      return row->EquityBp < 0 ? none() : FormatMoney(row->EquityBp);
    case 39:
      return row->FloatBp < 0 ? none() : FormatMoney(row->FloatBp);
    case 40:
      return FormatMoney(row->DayPnl);
    case 41:
      return FormatMoney(acct ? acct->ExchSurplus : 0);
    case 42:
      return acct && acct->Instrument == 'E' && Bit(acct->Flags, 14) ? FormatMoney(row->BpLeftGross)
                                                                     : none();
    case 43: {
      if (!acct || !Bit(acct->Flags, 18)) return none();
      if (CGlobal::IsMaxLossInPercent(acct)) {
        CString text;
        text.Format("%s%%", FormatCurrency(MaxLossOf(*acct), false, m_decimals));
        return text;
      }
      return FormatCurrency(MaxLossOf(*acct), true, m_decimals);
    }
    case 44:
      return acct && Bit(acct->Flags3, 6) ? FormatMoney(row->MarginRelease) : none();
    case 45:
      return acct ? acct->BaseCurrency : CString();
    case 46:
      return acct && Bit(acct->Flags3, 8) ? FormatMoney(row->AcctValue) : none();
    case 47:
      return row->EquityBp < 0 ? none() : FormatMoney(row->PeakExposure);
    default:
      return {};
  }
}

double CZevIdavView::GetCellValue(const CItemInfo* row, int column) const {
  if (!row) return 0;
  const CAcctItem* acct = row->AcctRecord;
  switch (column) {
    case 3:
      return row->AbsPosition;
    case 4:
      return row->Real;
    case 5:
      return row->Unrealized;
    case 6:
      return row->TotalPnl;
    case 7:
      return row->SharesBot;
    case 8:
      return row->SharesSld;
    case 9:
      return row->DollarsBot;
    case 10:
      return row->DollarsSld;
    case 11:
      return row->TicketsBot;
    case 12:
      return row->TicketsSld;
    case 13:
      return row->AbsOpeningPosition;
    case 14:
      return row->LongShares;
    case 15:
      return row->ShortShares;
    case 16:
      return row->LongValue;
    case 17:
      return row->ShortValue;
    case 18:
      return row->GrossValue;
    case 19:
      return row->LongValue - row->ShortValue;
    case 20:
      return row->SharesSldLong;
    case 21:
      return row->SharesSldShort;
    case 22:
      return row->DollarsSldLong;
    case 23:
      return row->DollarsSldShort;
    case 24:
      return row->TicketsSldLong;
    case 25:
      return row->TicketsSldShort;
    case 26:
      return row->SharesBot + row->SharesSld;
    case 27:
      return acct ? acct->MaintExcess : 0;
    case 28: {
      const double balance = row->CurrentBalance();
      return balance != 0 ? row->GrossValue / balance : 0;
    }
    case 29:
      return row->Position;
    case 31:
      return acct ? acct->Equity : 0;
    case 32:
      return acct ? acct->Instrument : 0;
    case 33:
      return row->CurrentBalance();
    case 34:
      return acct ? acct->AcctStatus : 0;
    case 35:
      return row->DayBp;
    case 36:
      return row->NightBp;
    case 37:
      return row->BpLeftExposure;
    case 38:
      return row->EquityBp;
    case 39:
      return row->FloatBp;
    case 40:
      return row->DayPnl;
    case 41:
      return acct ? acct->ExchSurplus : 0;
    case 42:
      return row->BpLeftGross;
    case 43:
      return acct ? MaxLossOf(*acct) : 0;
    case 44:
      return row->MarginRelease;
    case 46:
      return row->AcctValue;
    case 47:
      return row->PeakExposure;
    default:
      return 0;
  }
}

COLORREF CZevIdavView::GetCellColors(const CItemInfo* row, int column, COLORREF* background) const {
  const SColors& c = m_colors;
  if (!row || !row->AcctRecord) return c.text;
  auto pair = [background](COLORREF text, COLORREF back) {
    if (background) *background = back;
    return text;
  };
  const bool expWarn = row->BpWarning;
  const bool expCrit = row->BpAlert;
  const bool pnlWarn = row->LossWarning;
  const bool pnlCrit = row->LossAlert;
  const bool balCrit = row->MinBalBreached;
  if (m_hiliteRowExp && m_expHiliteType == 0) {
    if (expWarn) return pair(c.expWarnText, c.expWarnBack);
    if (expCrit) return pair(c.expCritText, c.expCritBack);
  }
  if (m_hiliteRowPnl && m_pnlHiliteType == 0) {
    if (pnlWarn) return pair(c.pnlWarnText, c.pnlWarnBack);
    if (pnlCrit) return pair(c.pnlCritText, c.pnlCritBack);
  }
  if (m_hiliteRowBal && m_balHiliteType == 0 && balCrit) return pair(c.balCritText, c.balCritBack);
  switch (column) {
    case 4:
      return SignColor(row->Real, c);
    case 5:
      return SignColor(row->Unrealized, c);
    case 40:
      return SignColor(row->DayPnl, c);
    case 6:
      if (m_hiliteRowPnl) {
        if (pnlWarn) return pair(c.pnlWarnText, c.pnlWarnBack);
        if (pnlCrit) return pair(c.pnlCritText, c.pnlCritBack);
      }
      return SignColor(row->TotalPnl, c);
    case 18:
      if (m_hiliteRowExp) {
        if (expWarn) return pair(c.expWarnText, c.expWarnBack);
        if (expCrit) return pair(c.expCritText, c.expCritBack);
      }
      return c.text;
    case 33:
      if (m_hiliteRowBal && balCrit) return pair(c.balCritText, c.balCritBack);
      return SignColor(row->CurrentBalance(), c);
    case 34:
      switch (row->AcctRecord->AcctStatus) {
        case 0:
          return c.up;
        case 1:
          return c.down;
        case 2:
          return c.status2;
        default:
          return c.text;
      }
    default:
      return c.text;
  }
}

// --- Sorting
// --------------------------------------------------------------------------------------

namespace {
// The view the list's sort compares for; set for the length of one sort.
const CZevIdavView* g_sorting = nullptr;
}  // namespace

int CZevIdavView::CompareRows(LPARAM first, LPARAM second, LPARAM sortWord) {
  const auto* a = reinterpret_cast<const CItemInfo*>(first);
  const auto* b = reinterpret_cast<const CItemInfo*>(second);
  const CZevIdavView* view = g_sorting;
  if (!a || !b || !a->AcctRecord || !b->AcctRecord || !view) return 0;
  const int column = static_cast<int>(sortWord & 0xFFFF);
  const bool ascending = ((sortWord >> 16) & 0xFFFF) != 0;
  int result = 0;
  if (column < 0 || column >= kDataColumns || column == 30) {
    result = 0;
  } else if (IsTextColumn(column)) {
    result = SignOf(view->GetCellText(a, column).Compare(view->GetCellText(b, column)));
  } else if (column == 43) {
    result = SignOf(static_cast<double>(static_cast<long long>(MaxLossOf(*a->AcctRecord))) -
                    static_cast<double>(static_cast<long long>(MaxLossOf(*b->AcctRecord))));
  } else {
    result = SignOf(view->GetCellValue(a, column) - view->GetCellValue(b, column));
  }
  return ascending ? result : -result;
}

void CZevIdavView::SortRows(int column, bool ascending) {
  if (m_header.GetSafeHwnd()) m_header.SetAutoSort(column, GetSortPeriodMs() != 0);
  ShowSortMark(column, ascending);
  g_sorting = this;
  GetListCtrl().SortItems(&CZevIdavView::CompareRows,
                          static_cast<DWORD_PTR>((ascending ? 1u << 16 : 0u) | (column & 0xFFFF)));
  g_sorting = nullptr;
  Invalidate(FALSE);
}

void CZevIdavView::SortByColumn(int column) {
  if (column < 0 || column >= kDataColumns) return;
  if (column == m_sortColumn) {
    m_ascending = !m_ascending;
  } else {
    m_ascending = true;
    if (m_header.GetSafeHwnd()) m_header.SetAutoSort(m_sortColumn, false);
    m_sortColumn = column;
  }
  SortRows(m_sortColumn, m_ascending);
}

int CZevIdavView::FittingWidth(int column) {
  CListCtrl& list = GetListCtrl();
  CClientDC dc(this);
  CFont* old = dc.SelectObject(list.GetFont());
  int widest = dc.GetTextExtent(HeaderOf(column)).cx;
  for (int i = 0; i < list.GetItemCount(); ++i) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(i));
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(GetCellText(row, column)).cx));
  }
  if (old) dc.SelectObject(old);
  return widest + 12;
}

void CZevIdavView::OnDividerDoubleClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMHEADER*>(header)->iItem;
  *result = 1;
  if (column < 0 || column >= kDataColumns) return;
  // The header follows the new width and stretches the filler again.
  GetListCtrl().SetColumnWidth(column, FittingWidth(column));
}

void CZevIdavView::OnColumnClick(NMHDR* header, LRESULT* result) {
  const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
  if (click->iSubItem != kFillerColumn) SortByColumn(click->iSubItem);
  *result = 0;
}

// --- Rows
// -----------------------------------------------------------------------------------------

SFilterValue CZevIdavView::FilterValue(const CItemInfo* row, int column) const {
  if (IsTextColumn(column)) return {GetCellText(row, column), 0};
  return {CString(), GetCellValue(row, column)};
}

bool CZevIdavView::Passes(const CItemInfo* row) const {
  return m_filter.Apply([this, row](int column) { return FilterValue(row, column); });
}

bool CZevIdavView::HasPosition(const CItemInfo* row) const { return !row->Positions.empty(); }

bool CZevIdavView::InsertRow(CItemInfo* row, bool checkDuplicate) {
  if (!row || !Passes(row)) return false;
  if (checkDuplicate && IsListed(row)) return false;
  CListCtrl& list = GetListCtrl();
  const int item = list.InsertItem(list.GetItemCount(), "");
  if (item < 0) return false;
  list.SetItemData(item, reinterpret_cast<DWORD_PTR>(row));
  m_listed.insert(row);
  return true;
}

void CZevIdavView::DeleteRow(int item) {
  CListCtrl& list = GetListCtrl();
  m_listed.erase(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)));
  list.DeleteItem(item);
}

void CZevIdavView::ClearRows() {
  GetListCtrl().DeleteAllItems();
  m_listed.clear();
  Invalidate();
}

void CZevIdavView::OnAccountAdded(CItemInfo* row) {
  if (row && !m_activeOnly) InsertRow(row, true);
}

void CZevIdavView::OnFirstPosition(CItemInfo* row) {
  if (row && m_activeOnly && row->Positions.size() == 1) InsertRow(row, true);
}

void CZevIdavView::OnAccountDeleted(const CItemInfo* row) {
  if (!row || !GetSafeHwnd()) return;
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    if (reinterpret_cast<const CItemInfo*>(list.GetItemData(item)) == row) DeleteRow(item);
  }
  if (m_clickedRow == row) {
    m_clickedRow = nullptr;
    m_clickedItem = -1;
    m_clickedColumn = -1;
  }
  Invalidate(FALSE);
}

void CZevIdavView::ForgetAccounts() {
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    list.SetItemData(item, 0);
    list.SetItemState(item, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
  m_listed.clear();
  m_clickedItem = -1;
  m_clickedColumn = -1;
  m_clickedRow = nullptr;
  Invalidate(FALSE);
}

void CZevIdavView::Rebuild() {
  ClearRows();
  if (!m_global) return;
  for (const auto& [name, holder] : m_global->Cache.Positions().GetAccountHolders()) {
    if (!m_activeOnly || HasPosition(holder.get())) InsertRow(holder.get(), false);
  }
  SortRows(m_sortColumn, m_ascending);
}

void CZevIdavView::RefilterRows() {
  if (!m_global) return;
  CListCtrl& list = GetListCtrl();
  for (int item = list.GetItemCount() - 1; item >= 0; --item) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
    // A row whose record went with the last account list has nothing left to show.
    if (!row || !Passes(row)) DeleteRow(item);
  }
  for (const auto& [name, holder] : m_global->Cache.Positions().GetAccountHolders()) {
    if (!IsListed(holder.get()) && (!m_activeOnly || HasPosition(holder.get()))) {
      InsertRow(holder.get(), true);
    }
  }
}

CString CZevIdavView::GetSelectedAccount() const {
  CListCtrl& list = GetListCtrl();
  LISTPOS pos = list.GetFirstSelectedItemPosition();
  if (!pos) return {};
  const int item = list.GetNextSelectedItem(pos);
  return GetCellText(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)), 0);
}

CString CZevIdavView::GetCopyText() const {
  CListCtrl& list = GetListCtrl();
  return SelectedRowsText([](int column) { return column < kDataColumns; },
                          [&](int item, int column) {
                            return GetCellText(
                                reinterpret_cast<const CItemInfo*>(list.GetItemData(item)), column);
                          });
}

std::array<double, 3> CZevIdavView::SumExposures() const {
  std::array<double, 3> sums{};
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
    if (!row) continue;
    sums[0] += row->LongValue;
    sums[1] += row->ShortValue;
    sums[2] += row->GrossValue;
  }
  return sums;
}

CString CZevIdavView::ShownAccountsText() const {
  return LoadResText(m_activeOnly ? kTextActiveOnly : kTextAllAccounts);
}

CString CZevIdavView::RowCountText() const {
  return FormatResText(kTextRowCount, GetListCtrl().GetItemCount());
}

void CZevIdavView::UpdateStatusTexts() {
  CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr;
  COrvStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  if (!bar) return;
  const std::array<double, 3> sums = SumExposures();
  bar->SetPaneText(2, ShownAccountsText());
  bar->SetPaneText(3, RowCountText());
  CString text;
  text.Format("Exp(L):  %s", FormatMoney(sums[0]));
  bar->SetPaneText(4, text);
  text.Format("Exp(S):  %s", FormatMoney(sums[1]));
  bar->SetPaneText(5, text);
  text.Format("Exp(Tot):  %s", FormatMoney(sums[2]));
  bar->SetPaneText(6, text);
  frame->SetTotalExposureAlert(m_hiliteExpStat && std::fabs(sums[2]) >= m_maxTotalExp);
  bar->Invalidate();
}

// --- Drawing
// --------------------------------------------------------------------------------------

void CZevIdavView::OnPaintStart() {
  LayOutCells(kMinDrawnWidth);
  m_mainActive =
      m_global && m_global->GetMainWindow() ? m_global->GetMainWindow()->IsFrameActive() : true;
}

void CZevIdavView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  if (Cells().empty()) LayOutCells(kMinDrawnWidth);
  CListCtrl& list = GetListCtrl();
  const auto* row = reinterpret_cast<const CItemInfo*>(list.GetItemData(item));
  const bool selected = m_mainActive && (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED);
  const COLORREF rowColor = selected ? GetSysColor(COLOR_HIGHLIGHT)
                                     : (item % 2 ? m_colors.background : m_colors.alternate);
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + 2, rowRect.bottom),
                    m_colors.background);
  dc->FillSolidRect(CRect(rowRect.left + 2, rowRect.top, rowRect.right, rowRect.bottom), rowColor);
  CGridLines grid;
  for (const SCell& layout : Cells()) {
    const int column = layout.column;
    // The filler column is empty.
    if (column >= kDataColumns) continue;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    COLORREF back = rowColor;
    COLORREF fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (!selected) fore = GetCellColors(row, column, &back);
    if (back != rowColor) dc->FillSolidRect(cell, back);
    DrawCellText(*dc, cell, GetCellText(row, column), fore,
                 kColumns[column].align == R ? DT_RIGHT : DT_LEFT, kCellInset);
    if (m_gridLines) grid.AddVertical(cell.left, cell.top, cell.bottom);
  }
  if (m_gridLines) {
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_colors.grid);
  }
}

// --- Filter host
// ----------------------------------------------------------------------------------

CString CZevIdavView::GetColumnHeader(int column) const { return GetHeadingText(column); }

void CZevIdavView::SetColumnHeader(int column, const CString& text, bool filtered) {
  SetHeadingText(column, text, filtered);
}

void CZevIdavView::ShowFilterFile(const CString&) {
  // The main window's caption names the filter file with the station and the layout.
  if (CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr) frame->ShowSessionTitle();
}

HWND CZevIdavView::GetDialogOwner() const {
  CFrameWnd* frame = GetParentFrame();
  return frame ? frame->GetSafeHwnd() : nullptr;
}

std::intptr_t CZevIdavView::RunFileDialog(CFileDialog& dialog) {
  return m_global ? DoModalCommon(*m_global, dialog) : dialog.DoModal();
}

// --- Input
// ----------------------------------------------------------------------------------------

void CZevIdavView::TypeAhead(char ch) {
  const std::int64_t now = GetTickCount();
  if (m_typed.IsEmpty() || now - m_lastTypedMs > kTypeAheadMs) m_typed.Empty();
  m_lastTypedMs = now;
  m_typed += ch;
  m_typed.MakeUpper();
  CListCtrl& list = GetListCtrl();
  for (int item = 0; item < list.GetItemCount(); ++item) {
    const CString name = GetCellText(reinterpret_cast<const CItemInfo*>(list.GetItemData(item)), 0);
    if (name.Left(m_typed.GetLength()).CompareNoCase(m_typed) != 0) continue;
    for (int other = 0; other < list.GetItemCount(); ++other) {
      list.SetItemState(other, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(item, FALSE);
    return;
  }
}

void CZevIdavView::OnChar(UINT ch, UINT, UINT) {
  if (ch >= 0x20 && ch < 0x7F) TypeAhead(static_cast<char>(ch));
}

void CZevIdavView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (m_global && ctrl) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if ((key == VK_TAB && shift) || key == VK_LEFT) {
      m_global->FrameHub.ActivateLastWindow();
      return;
    }
    if (key == VK_TAB || key == VK_RIGHT) {
      m_global->FrameHub.ActivateFirstWindow(0, false);
      return;
    }
  }
  CReportListView::OnKeyDown(key, repeat, flags);
}

void CZevIdavView::OnBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  if (GetListCtrl().GetSelectedCount() == 0) return;
  COleDataSource source;
  source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(GetCopyText()));
  source.DoDragDrop(DROPEFFECT_COPY);
}

void CZevIdavView::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMainFrame* frame = m_global ? m_global->GetMainWindow() : nullptr;
  if (!frame || GetListCtrl().GetSelectedCount() != 1) return;
  switch (m_doubleClick) {
    case 1:
      frame->PostMessage(WM_COMMAND, 32839);
      break;
    case 2:
      frame->PostMessage(WM_COMMAND, 32837);
      break;
    case 4: {
      // A futures account has no options risk to show: its positions come instead.
      const CAcctItem* acct = SelectedAccount();
      if (acct && acct->Instrument == 'F') {
        frame->PostMessage(WM_COMMAND, 32839);
      } else if (acct) {
        m_global->OpenOptionsRiskWindow(acct->Acct);
      }
      break;
    }
    default:
      break;
  }
}

void CZevIdavView::OnCopy() {
  if (GetListCtrl().GetSelectedCount() > 0) CopyToClipboard(GetCopyText());
}

void CZevIdavView::OnSelectAll() { SelectAll(); }

void CZevIdavView::OnFilterEdit() { m_filter.EditColumn(); }
void CZevIdavView::OnFilterRemove() { m_filter.RemoveColumn(); }
void CZevIdavView::OnFilterClear() { m_filter.Clear(); }
void CZevIdavView::OnFilterOpen() { m_filter.Open(); }
void CZevIdavView::OnFilterSave() { m_filter.Save(); }
void CZevIdavView::OnFilterSaveAs() { m_filter.SaveAs(); }
void CZevIdavView::OnFilterToggle() { m_filter.Toggle(); }

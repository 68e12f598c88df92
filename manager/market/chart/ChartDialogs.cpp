/*
 * Moves chart data in and out of modal dialogs: OnInitDialog fills the controls from public
 * members or from the chart view, and OnOK reads them back and closes with IDOK. Input that cannot
 * be accepted goes through RefuseInDialog, which warns and leaves the dialog open for another try.
 * The settings dialog opens the colour dialog itself and exchanges six colours with it by
 * position. The table of bar values has no result members: its OnOK writes the cells straight into
 * the chart control.
 */
#include "manager/market/chart/ChartDialogs.h"

#include <cmath>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/market/chart/ChartDates.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextEnterSymbol = 9121;
constexpr UINT kTextSelectIndicator = 9123;
constexpr UINT kTextAddIndicator = 9124;
constexpr UINT kTextInvalidRange = 9125;
constexpr UINT kTextChartSettings = 9126;
constexpr UINT kTextDataCaption = 9130;
// The sixth caption is used only when the view has volume. Entries 1 to 4 stand over the values of
// kDataSuffixes 0 to 3, so the two lists must keep the same order.
constexpr UINT kTextDataColumns[] = {9131, 9132, 9133, 9134, 9135, 9136};
// Same order as CChartColorsDlg::m_colours and kButtons, because one index runs through all three.
constexpr COLORREF kChartDefaultColours[6] = {RGB(12, 12, 12), RGB(12, 12, 12),  RGB(230, 230, 230),
                                              RGB(45, 45, 45), RGB(64, 255, 64), RGB(255, 72, 72)};
// Suffix c belongs to grid column c + 1, both when the table is filled and when OnOK writes it
// back.
constexpr const char* kDataSuffixes[] = {".high", ".low", ".open", ".close"};

// Callers return straight after this without reaching EndDialog, which is what keeps the dialog
// open.
void RefuseInDialog(CDialog& dialog, UINT text, UINT caption, UINT focus) {
  XMessageBox(dialog.GetSafeHwnd(), LoadResText(text), LoadResText(caption), MB_OK | MB_ICONWARNING,
              nullptr);
  // The focus moves after the message box has closed, so the trader lands on the control to
  // correct.
  if (CWnd* control = dialog.GetDlgItem(focus)) control->SetFocus();
}

CString ChartDataTime(double date) {
  const CString text = DateTimeToText(ChartDateToLocalTime(date));
  return (ToDateDisplayGui(text) + " " + ToTimeDisplayGui(text)).LeftWhole(14);
}

}  // namespace

// --- Symbol entry --------------------------------------------------------------------------------

BOOL CEditChartDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kSymbol, m_symbol);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kSymbol))) {
    edit->SetFocus();
    // With a typed first character the caret goes behind it and typing continues the symbol.
    // Otherwise the whole text is selected and the first key replaces it.
    if (m_typed) {
      edit->SetSel(1, 1);
    } else {
      edit->SetSel(0, -1);
    }
  }
  // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the first
  // control.
  return FALSE;
}

void CEditChartDlg::OnOK() {
  CString text;
  GetDlgItemText(kSymbol, text);
  text.Trim();
  if (text.IsEmpty()) return RefuseInDialog(*this, kTextEnterSymbol, kTextChartCaption, kSymbol);
  // Pasted or dropped text keeps its case; symbols are upper case.
  text.MakeUpper();
  // Stored only once the entry is accepted, so a refused or cancelled entry leaves m_symbol as it
  // was.
  m_symbol = text;
  EndDialog(IDOK);
}

// --- Indicator choice ----------------------------------------------------------------------------

BOOL CAddStudyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.ResetContent();
  for (const auto& [code, name] : m_table) {
    const int at = m_list.AddString(name);
    // The row carries its code, so OnOK can read the code from the row without relying on the list
    // having the map's order.
    m_list.SetItemData(at, static_cast<DWORD_PTR>(code));
  }
  m_list.SetCurSel(0);
  return TRUE;
}

void CAddStudyDlg::OnOK() {
  const int chosen = m_list.GetCurSel();
  // A negative index means no selection, which is also the case when the table of indicators is
  // empty.
  if (chosen < 0) return RefuseInDialog(*this, kTextSelectIndicator, kTextAddIndicator, kList);
  m_list.GetLBText(chosen, m_name);
  m_code = static_cast<int>(m_list.GetItemData(chosen));
  EndDialog(IDOK);
}

// --- Colours -------------------------------------------------------------------------------------

BOOL CChartColorsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // One index ties button, colour and default together; OnOK reads the buttons back in the same
  // order.
  for (std::size_t i = 0; i < 6; ++i) {
    m_buttons[i].SubclassDlgItem(kButtons[i], this);
    m_buttons[i].SetColor(m_colours[i]);
    m_buttons[i].SetDefaultColor(kChartDefaultColours[i]);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  return TRUE;
}

void CChartColorsDlg::OnOK() {
  for (std::size_t i = 0; i < 6; ++i) m_colours[i] = m_buttons[i].GetColor();
  EndDialog(IDOK);
}

// --- Settings ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CChartSettingsDlg, CDialog)
ON_BN_CLICKED(CChartSettingsDlg::kColours, OnColours)
ON_BN_CLICKED(CChartSettingsDlg::kTimeRange, OnSwitchChanged)
ON_BN_CLICKED(CChartSettingsDlg::kTabBar, OnSwitchChanged)
END_MESSAGE_MAP()

BOOL CChartSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const SChartSettings& s = m_settings;
  const std::pair<UINT, bool> checks[] = {
      {kLastTick, s.lastTickBox}, {kHorzGrid, s.horzGrid},       {kVertGrid, s.vertGrid},
      {kLeftAxis, s.leftAxis},    {kPrevClose, s.prevCloseLine}, {kAntialias, s.antialias},
      {kTimeRange, s.timeRange},  {kSectionSep, s.sectionSep},   {kTabBar, s.tabBar},
      {kSortTabs, s.sortTabs}};
  for (const auto& [id, on] : checks) CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
  m_start.SubclassDlgItem(kRangeStart, this);
  m_end.SubclassDlgItem(kRangeEnd, this);
  // Without a stored range the pickers start at 9:30 to 16:00. The texts are hhmmss.
  const CString start = s.rangeStart.IsEmpty() ? CString("093000") : s.rangeStart;
  const CString end = s.rangeEnd.IsEmpty() ? CString("160000") : s.rangeEnd;
  const CTime startTime(TextToTime(start.GetString()));
  const CTime endTime(TextToTime(end.GetString()));
  m_start.SetFormat("h:mm tt");
  m_end.SetFormat("h:mm tt");
  m_start.SetTime(&startTime);
  m_end.SetTime(&endTime);
  // Must follow the CheckDlgButton loop, since it reads the check boxes and not m_settings.
  EnableDependents();
  return TRUE;
}

// The range pickers follow the time range box and the sorting box follows the tab bar box. It runs
// once at the start and again after each click on either switch.
void CChartSettingsDlg::EnableDependents() {
  const bool range = IsDlgButtonChecked(kTimeRange) != 0;
  m_start.EnableWindow(range);
  m_end.EnableWindow(range);
  if (CWnd* sort = GetDlgItem(kSortTabs)) sort->EnableWindow(IsDlgButtonChecked(kTabBar) != 0);
}

void CChartSettingsDlg::OnSwitchChanged() { EnableDependents(); }

void CChartSettingsDlg::OnColours() {
  CChartColorsDlg colours(this);
  SChartSettings& s = m_settings;
  // Pointers in the order of CChartColorsDlg::m_colours, so the same index copies a colour in and,
  // after IDOK, out again. A swapped entry would exchange two colours.
  COLORREF* values[6] = {&s.back1, &s.back2, &s.axis, &s.grid, &s.barUp, &s.barDown};
  for (std::size_t i = 0; i < 6; ++i) colours.m_colours[i] = *values[i];
  if (colours.DoModal() != IDOK) return;
  // The colours go into this dialog's own copy of the settings, from which OnOK starts, so they
  // are kept there along with the check boxes.
  for (std::size_t i = 0; i < 6; ++i) *values[i] = colours.m_colours[i];
}

void CChartSettingsDlg::OnOK() {
  // Works on a copy, so a refused time range leaves m_settings untouched.
  SChartSettings s = m_settings;
  auto checked = [&](UINT id) { return IsDlgButtonChecked(id) != 0; };
  s.lastTickBox = checked(kLastTick);
  s.horzGrid = checked(kHorzGrid);
  s.vertGrid = checked(kVertGrid);
  s.leftAxis = checked(kLeftAxis);
  s.prevCloseLine = checked(kPrevClose);
  s.antialias = checked(kAntialias);
  s.timeRange = checked(kTimeRange);
  s.sectionSep = checked(kSectionSep);
  s.tabBar = checked(kTabBar);
  s.sortTabs = checked(kSortTabs);
  // With the switch off the pickers are not read and the stored range stays for the next time.
  if (s.timeRange) {
    CTime start;
    CTime end;
    m_start.GetTime(start);
    m_end.GetTime(end);
    s.rangeStart = TimeToText(start.GetTime());
    s.rangeEnd = TimeToText(end.GetTime());
    // Comparing the texts gives the order of the times as long as both are hhmmss of equal length.
    // Equal start and end are accepted.
    if (s.rangeStart.Str() > s.rangeEnd.Str()) {
      return RefuseInDialog(*this, kTextInvalidRange, kTextChartSettings, kRangeStart);
    }
  }
  m_settings = s;
  EndDialog(IDOK);
}

// --- Bar values ----------------------------------------------------------------------------------

std::vector<int> CChartDataDlg::ColumnWidths(int width, bool volume) {
  // The width is split into shares: three for the time, two for each price and two for the volume,
  // so 11 or 13. The 8 taken from the time column pays for the 2 added to each of four prices, and
  // the division's remainder goes to the time. For 500 with volume: e = 38, remainder 6, giving
  // 112, four times 78, and 76, which is 500 again.
  const int n = volume ? 13 : 11;
  const int e = width / n;
  std::vector<int> widths = {width % n + 3 * e - 8};
  for (int i = 0; i < 4; ++i) widths.push_back(2 * e + 2);
  if (volume) widths.push_back(2 * e);
  return widths;
}

BOOL CChartDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CChartControl& chart = m_view.Chart();
  SetWindowText(m_view.GetSymbol() + LoadResText(kTextDataCaption));
  CenterWindow(&m_view);
  CRect client;
  GetClientRect(&client);
  const CRect area(10, 10, client.right - 10, client.bottom - 54);
  m_grid.Create(area, this, kGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
  const bool volume = m_view.HasVolume();
  const int columns = volume ? 6 : 5;
  m_grid.SetColumnCount(columns);
  m_grid.SetRowCount(1);
  // Row 0 is the caption row, so bars start at row 1, here and in OnOK.
  m_grid.SetFixedRowCount(1);
  m_grid.SetEditable(TRUE);
  CRect gridClient;
  m_grid.GetClientRect(&gridClient);
  // Room for the vertical scroll bar is taken off first, so the columns still fit when the rows
  // need one.
  const std::vector<int> widths =
      ColumnWidths(gridClient.Width() - ::GetSystemMetrics(SM_CXVSCROLL), volume);
  for (int c = 0; c < columns; ++c) {
    m_grid.SetItemText(0, c, LoadResText(kTextDataColumns[c]));
    m_grid.SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
  }
  const int first = m_allRecords ? 1 : chart.GetFirstVisibleRecord();
  const int last = m_allRecords ? chart.RecordCount() : chart.GetLastVisibleRecord();
  const int height = m_grid.GetRowHeight(0);
  const CString high = m_view.GetSymbol() + ".high";
  // The lower bound of 1 matters when no record is visible, as records count from 1.
  for (int record = std::max(first, 1); record <= last; ++record) {
    const double date = chart.GetDate(high, record);
    const int row = m_grid.InsertRow(ChartDataTime(date).GetString());
    // OnOK takes the record to write from this item data, not from the row's position.
    m_grid.SetItemData(row, 0, chart.FindRecord(date));
    for (int c = 0; c < 4; ++c) {
      const double value = chart.GetValue(m_view.GetSymbol() + kDataSuffixes[c], record);
      m_grid.SetItemText(row, c + 1,
                         CChartControl::HasValue(value) ? FormatC("%.2f", value).c_str() : "");
    }
    if (volume) {
      const double value = chart.GetValue(m_view.GetSymbol() + ".volume", record);
      m_grid.SetItemText(row, 5,
                         CChartControl::HasValue(value)
                             ? FormatC("%lld", static_cast<long long>(value)).c_str()
                             : "");
      m_grid.SetItemFormat(row, 5, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    m_grid.SetRowHeight(row, height);
  }
  return TRUE;
}

void CChartDataDlg::OnOK() {
  CChartControl& chart = m_view.Chart();
  const bool volume = m_view.HasVolume();
  for (int row = 1; row < m_grid.GetRowCount(); ++row) {
    const int record = static_cast<int>(m_grid.GetItemData(row, 0));
    for (int c = 0; c < 4; ++c) {
      // A cell that is no number is 0, as the trader left it.
      chart.SetValue(m_view.GetSymbol() + kDataSuffixes[c], record,
                     OrvAtof(m_grid.GetItemText(row, c + 1).Str()));
    }
    if (volume) {
      chart.SetValue(m_view.GetSymbol() + ".volume", record,
                     static_cast<double>(OrvAtoi(m_grid.GetItemText(row, 5).Str())));
    }
  }
  EndDialog(IDOK);
}

// --- Darvas boxes --------------------------------------------------------------------------------

BOOL CDarvasBoxDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_edit.SubclassDlgItem(kPercent, this);
  m_edit.SetPrecision(2);
  m_edit.SetValue(m_percent);
  return TRUE;
}

void CDarvasBoxDlg::OnOK() {
  m_percent = m_edit.GetValue();
  EndDialog(IDOK);
}

#pragma once
// The chart window's dialogs: the symbol to chart, the indicator to add, the chart's settings
// with their colours, the table of bar values and the Darvas box percentage.

#include <map>
#include <memory>

#include "guilib/ColourButton.h"
#include "guilib/GridCtrl.h"
#include "guilib/OrderEdits.h"
#include "manager/market/chart/ChartWindow.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"

class CEditChartDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 567;
  static constexpr UINT kSymbol = 1093;
  explicit CEditChartDlg(CWnd* parent) : CDialog(kTemplate, parent) {}
  // The entry starts with a character the trader typed: the caret goes after it.
  CString m_symbol;
  bool m_typed = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CAddStudyDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 597;
  static constexpr UINT kList = 1006;
  CAddStudyDlg(const std::map<int, CString>& indicators, CWnd* parent)
      : CDialog(kTemplate, parent), m_table(indicators) {}
  CString m_name;
  int m_code = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  const std::map<int, CString>& m_table;
  CComboBox m_list;
};

class CChartColorsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 1720;
  static constexpr UINT kButtons[6] = {1022, 1023, 2212, 1060, 2213, 2214};
  explicit CChartColorsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}
  // Background 1 and 2, axis, grid, rising and falling bars.
  COLORREF m_colours[6] = {};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CColourButton m_buttons[6];
};

class CChartSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 560;
  static constexpr UINT kLastTick = 2200;
  static constexpr UINT kHorzGrid = 2165;
  static constexpr UINT kVertGrid = 1752;
  static constexpr UINT kLeftAxis = 2220;
  static constexpr UINT kPrevClose = 2207;
  static constexpr UINT kAntialias = 1003;
  static constexpr UINT kTimeRange = 1216;
  static constexpr UINT kSectionSep = 2221;
  static constexpr UINT kTabBar = 2163;
  static constexpr UINT kSortTabs = 2162;
  static constexpr UINT kRangeStart = 1266;
  static constexpr UINT kRangeEnd = 1267;
  static constexpr UINT kColours = 2222;
  CChartSettingsDlg(const SChartSettings& settings, CWnd* parent)
      : CDialog(kTemplate, parent), m_settings(settings) {}
  SChartSettings m_settings;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnColours();
  void OnSwitchChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableDependents();
  CDateTimeCtrl m_start;
  CDateTimeCtrl m_end;
};

class CChartDataDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 576;
  static constexpr UINT kGrid = 1007;
  CChartDataDlg(CChartView& view, bool allRecords, CWnd* parent)
      : CDialog(kTemplate, parent), m_view(view), m_allRecords(allRecords) {}
  // The widths of the columns that fill `width`: the time, four prices and, with volume, the
  // volume.
  static std::vector<int> ColumnWidths(int width, bool volume);
  CGridCtrl& Grid() { return m_grid; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CChartView& m_view;
  bool m_allRecords;
  CGridCtrl m_grid;
};

class CDarvasBoxDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 642;
  static constexpr UINT kPercent = 2223;
  explicit CDarvasBoxDlg(CWnd* parent) : CDialog(kTemplate, parent) {}
  double m_percent = 1.0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CDoubleEdit m_edit;
};

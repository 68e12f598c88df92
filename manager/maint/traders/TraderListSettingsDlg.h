#pragma once
// CTlSettingsDlg: the trader list's look: its colour theme (each shown by its two row colours),
// grid lines, the list font and which columns show. The list fills it before the run and takes
// the result back after OK; the dialog reads and writes no file.

#include <array>
#include <vector>

#include "guilib/OrvStatic.h"
#include "manager/maint/traders/TraderListRows.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CTlSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 333;
  static constexpr int kColumnList = 1244;
  static constexpr int kFontText = 1219;
  static constexpr int kGridLines = 1064;
  static constexpr int kDefaults = 1041;
  static constexpr int kChooseFont = 1065;
  static constexpr int kDefaultTheme = 9;

  // The theme a radio button gives; 0 for the button of the black rows or none.
  static int ThemeOfButton(int button);
  // The button that shows `theme`.
  static int ButtonOfTheme(int theme);

  explicit CTlSettingsDlg(CWnd* parent = nullptr);

  int theme = kDefaultTheme;
  int gridLines = 0;
  // The columns' headings, and which show (1) or not (0), by column id.
  std::vector<CString> headings;
  std::array<int, TraderList::kColumnCount> visible{};
  bool hasFont = false;
  LOGFONT font{};
  // The list's font when it was made, which the defaults bring back.
  bool hasInitialFont = false;
  LOGFONT initialFont{};

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDefaults();
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFontAndTheme();

  CCheckListBox m_columns;
  std::array<COrvStatic, 22> m_samples;
};

#pragma once
// The position summary's settings pages and the total columns dialog. The general page: theme
// and the nine colours, grid lines, the list font and the shown columns. The misc page: row
// colouring, flat rows, totals, periodic sorting, the double-click action and other switches.
// The view copies its values into the fields before the sheet runs and takes them back after OK;
// the pages read and write no file.

#include <array>

#include "guilib/ColourButton.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CCmdUI;

class CPsGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 236;
  // Header positions: the leading column, then the 90 data columns.
  static constexpr int kPositions = 91;
  static constexpr int kTheme = 1214;
  static constexpr int kGridLines = 1064;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kColumnList = 1013;
  static constexpr int kCheckAll = 1151;
  static constexpr int kClearAll = 1153;
  static constexpr int kDefaults = 1041;
  static constexpr int kColours = 9;
  // In the order of `colors`: first, second, grid, text, positive, negative, long, short, total.
  static constexpr int kColorButtons[kColours] = {1024, 1025, 1060, 1003, 1004,
                                                  1005, 1657, 1438, 1658};
  static constexpr int kUserTheme = 10;
  static constexpr int kDefaultTheme = 100;

  // The nine colours of a theme; null for the user's own theme, which keeps the colours.
  static const COLORREF* ThemeColors(int number);
  // The combo text of a theme number (the default theme's for a number without one), and the
  // number of a combo text (the default theme for any other text).
  static UINT ThemeText(int number);
  static int ThemeOfText(const CString& text);

  CPsGeneralPg();

  int theme = 9;
  CString themeText;
  int gridLines = 0;
  std::array<COLORREF, kColours> colors{};
  bool hasFont = false;
  LOGFONT listFont{};
  bool hasDefaultFont = false;
  LOGFONT defaultFont{};
  // By header position: entry 0 is the leading column and stays 0.
  std::array<int, kPositions> columnShown{};
  // The columns' headings by header position, as the list shows them.
  std::array<CString, kPositions> headings;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnThemeChosen();
  LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
  void OnChooseFont();
  void OnCheckAll();
  void OnClearAll();
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTheme(int number);
  void ShowColors();
  void ShowFont();

  std::array<CColourButton, kColours> m_buttons;
  CColumnChoiceList m_columnList;
};

class CPsMiscPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 231;
  static constexpr int kPosOnly = 1786;
  static constexpr int kIncHidden = 1783;
  static constexpr int kColorRow = 1784;
  static constexpr int kColorRowBy = 1098;
  static constexpr int kRestoreFilter = 1078;
  static constexpr int kTotalStatus = 1792;
  static constexpr int kOrderConfirm = 1600;
  static constexpr int kExpAbs = 1785;
  static constexpr int kDoubleClick = 1779;
  static constexpr int kColDblClk = 1637;
  static constexpr int kAutoSort = 1103;
  static constexpr int kSortInterval = 1097;
  static constexpr int kTotalsShown = 1791;
  static constexpr int kTotalRowPos = 1780;
  static constexpr int kTotalColumns = 1777;
  static constexpr int kDefaults = 1041;

  CPsMiscPg();

  int posOnly = 0;
  int incHidden = 0;
  int colorRow = 0;
  int colorRowBy = 0;
  int restoreFilter = 0;
  int totalStatus = 1;
  int orderConfirm = 1;
  int expAbs = 0;
  int doubleClkAct = 1;
  int colDblClk = 0;
  int autoSort = 0;
  int sortInterval = -1;
  int totalsShown = 0;
  int totalRowPos = -1;
  std::array<int, 91> totalCols{};
  // The double-click list ends with order entry by position only when the program was started
  // so.
  bool listOrderEntry = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnSortSwitch();
  void OnTotalsSwitch();
  void OnTotalColumns();
  void OnDefaults();
  void OnUpdateIncHidden(CCmdUI* cmd);
  void OnUpdateColorRowBy(CCmdUI* cmd);
  void OnUpdateColDblClk(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowValues();
  int ComboIndex(int id) const;
  // False, with the message shown and the focus on `control`.
  bool Refuse(UINT text, int control);
};

// The columns whose values the totals row shows.
class CPsTotalColsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 389;
  static constexpr int kList = 1450;
  static constexpr int kCheckAll = 1151;
  static constexpr int kClearAll = 1153;
  static constexpr int kEntries = 44;

  // The column ids the list offers, in list order, and the text of each.
  struct SEntry {
    int id;
    UINT text;
  };
  static const SEntry kList44[kEntries];

  explicit CPsTotalColsDlg(CWnd* parent = nullptr);

  // The chosen column ids from the first entry, ended by -1.
  std::array<int, 91> totalCols{};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCheckAll();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  CCheckListBox m_list;
};

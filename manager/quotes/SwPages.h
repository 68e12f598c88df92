#pragma once
// The stock watch's two settings pages. The general page: theme and colours, grid lines, price
// precision, the list font, the visible columns and saving the settings as the defaults of new
// windows. The misc page: highlighting, periodic sorting, the double-click action, alerts and
// the order colours. The window copies its values into the fields before the sheet runs and
// takes them back after OK; the pages read and write no file.

#include <array>

#include "guilib/ColourButton.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CCmdUI;
class CListCtrl;

class CSwGeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 103;
  static constexpr int kColumns = 61;
  // Controls.
  static constexpr int kTheme = 1214;
  static constexpr int kGridLines = 1064;
  static constexpr int kPrecision = 1125;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kColumnList = 1244;
  static constexpr int kCheckAll = 1151;
  static constexpr int kClearAll = 1153;
  static constexpr int kSaveAsDefault = 1636;
  static constexpr int kSaveMode = 1262;
  static constexpr int kDefaults = 1046;
  // The six colour buttons, in the order of `colors`: first, second, grid, text, up, down.
  static constexpr int kColorButtons[6] = {1024, 1025, 1060, 1003, 1004, 1005};
  static constexpr int kUserTheme = 10;
  static constexpr int kDefaultTheme = 100;

  struct STheme {
    int number;
    UINT text;
    // Null for the user's own colours.
    const COLORREF* colors;
  };
  // The theme of a number (the default theme for a number without a row), and of a combo text
  // (the default theme, 100, for any other text).
  static const STheme& ThemeOfNumber(int number);
  static int ThemeOfText(const CString& text);
  // "Face, 10 pt" and the bold and italic marks; `points` in whole points.
  static CString FontDescription(const LOGFONT& font, int points);
  // The font dialog on `font` (or the system's when `hasFont` is false); false when cancelled,
  // else the chosen font and its size in whole points.
  static bool PickFont(CWnd* parent, LOGFONT& font, bool hasFont, int& points);
  // FontDescription with the height taken in points of `page`'s screen.
  static CString FontDescription(CWnd& page, const LOGFONT& font);
  // A font page's fields from the window's chosen font (`hasFont`), else from the font `grid`
  // shows, which is also the page's default.
  template <class Page>
  static void StartPageFont(Page& page, bool hasFont, const LOGFONT& font, CWnd* grid) {
    page.hasFont = hasFont;
    page.font = font;
    if (CFont* shown = grid ? grid->GetFont() : nullptr) {
      page.hasDefaultFont = shown->GetLogFont(&page.defaultFont) != 0;
    }
    if (!page.hasFont && page.hasDefaultFont) {
      page.font = page.defaultFont;
      page.hasFont = true;
    }
  }

  CSwGeneralPg();

  int theme = 9;
  CString themeText;
  std::array<COLORREF, 6> colors{};
  int gridLines = 0;
  CString localPrecision;
  bool hasFont = false;
  LOGFONT font;
  bool hasDefaultFont = false;
  LOGFONT defaultFont;
  // One flag per column of the owner's list, by column index.
  std::array<int, kColumns> visible{};
  // The list whose headers and widths the column list shows.
  CListCtrl* owner = nullptr;
  int saveAsDefault = 0;
  // 0 all settings, 1 only those that differ from the window's.
  int saveMode = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnThemeChosen();
  LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
  void OnChooseFont();
  void OnCheckAll();
  void OnClearAll();
  void OnDefaults();
  void OnUpdateSaveMode(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowTheme(int number);
  void ShowColors();
  void ShowPrecision();
  void ShowFont();

  std::array<CColourButton, 6> m_buttons;
  CColumnChoiceList m_columnList;
};

class CSwMiscPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 262;
  // Controls.
  static constexpr int kHiliteLast = 1052;
  static constexpr int kHiliteBidAsk = 1053;
  static constexpr int kHiliteSymbol = 1059;
  static constexpr int kHiliteHiLow = 1057;
  static constexpr int kType = 1069;
  static constexpr int kStyle = 1066;
  static constexpr int kBasedOn = 1172;
  static constexpr int kFinite = 1070;
  static constexpr int kSymbols = 1073;
  static constexpr int kDuration = 1165;
  static constexpr int kDurationSpin = 1113;
  static constexpr int kSortPeriodically = 1103;
  static constexpr int kSortInterval = 1097;
  static constexpr int kDoubleClick = 1130;
  static constexpr int kColumnDoubleClick = 1637;
  static constexpr int kOpgBidAsk = 1604;
  static constexpr int kHiliteAlerts = 1234;
  static constexpr int kAlertDuration = 2276;
  static constexpr int kAlertBg = 1009;
  static constexpr int kAlertText = 1008;
  static constexpr int kHigh = 1006;
  static constexpr int kLow = 1007;
  static constexpr int kDefaults = 1046;
  static constexpr int kMaxAlertDuration = 5000;
  // The order colours: each switch and the button it enables, in the order of the fields.
  static constexpr int kOrderSwitches[7] = {1235, 1237, 1236, 1239, 1238, 1229, 1230};
  static constexpr int kOrderButtons[7] = {1010, 1011, 1012, 1013, 1014, 1015, 1016};

  CSwMiscPg();

  int hiliteLast = 0, hiliteBidAsk = 1, hiliteSymbol = 0, hiliteHiLow = 0;
  // 1 none, 2 whole row, 3 cells.
  int hiliteType = 3;
  int hiliteStyle = 3;
  int basedOn = 3;
  // Combo indexes: 1 limited highlighting; 1 the marked symbols only.
  int finiteIndex = 0;
  int symbolsIndex = 0;
  // The highlight duration less one.
  int duration = 0;
  int sortPeriodically = 0;
  int sortIndex = -1;
  int doubleClickIndex = 1;
  int columnDoubleClick = 0;
  int opgBidAsk = 0;
  int hiliteAlerts = 0;
  // 0 until reset, else 1 to 5000.
  int alertDuration = 5;
  COLORREF alertBg = RGB(255, 104, 32);
  COLORREF alertText = RGB(255, 255, 255);
  COLORREF high = RGB(255, 255, 0);
  COLORREF low = RGB(0, 128, 255);
  // Buy, sell, opening indication, day buy, day sell, open buy, open sell.
  std::array<int, 7> orderSwitches{};
  std::array<COLORREF, 7> orderColors{};
  // The double-click list ends with order entry by side only when the program was started so.
  bool listOrderEntry = false;

  // The combo text of a value and the value of a combo text.
  static UINT TypeText(int type);
  static int TypeOfText(const CString& text);
  static UINT StyleText(int style);
  static int StyleOfText(const CString& text);
  static UINT BasedOnText(int basedOn);
  static int BasedOnOfText(const CString& text);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnSortSwitch();
  void OnAlertSwitch();
  void OnOrderSwitch(UINT id);
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnDefaults();
  void OnUpdateTypeCells(CCmdUI* cmd);
  void OnUpdateTypeRowOrCells(CCmdUI* cmd);
  void OnUpdateBasedOn(CCmdUI* cmd);
  void OnUpdateLimited(CCmdUI* cmd);
  void OnUpdateHighLow(CCmdUI* cmd);
  void OnUpdateColumnDoubleClick(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  CColourButton& Button(int id);
  void ShowValues();
  void ShowColors();
  void EnableControls();
  CString ComboText(int id) const;
  int ComboIndex(int id) const;
  // False, with the message shown and the focus on `control`, when `failed`.
  bool Refuse(UINT text, int control);

  // Alert, high and low, then the order colours.
  std::array<CColourButton, 11> m_buttons;
};

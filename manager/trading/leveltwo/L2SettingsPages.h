#pragma once
// The level 2 window's settings sheet: a look page (theme and colours, font, price precision,
// side-button highlight, best bid and offer marks, the two grids' columns) and a makers page
// (books, maker filter, special makers, own-order colours). Both pages work on one copy of the
// window's settings that the window takes back only after OK, so Cancel changes nothing.

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/DragCheckListBox.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "platform/ui/bars/PropertyPage.h"

class CCmdUI;

class CL2GeneralPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 224;
  static constexpr int kTheme = 1214;
  static constexpr std::array<int, 6> kLevelButtons = {1980, 1981, 1982, 1983, 1984, 1985};
  static constexpr int kTextButton = 1003;
  static constexpr int kGridButton = 1060;
  static constexpr int kFontButton = 1065;
  static constexpr int kFontText = 1219;
  static constexpr int kPrecision = 1995;
  static constexpr int kButtonHilite = 1994;
  // The best bid and offer marks, in the order of SL2Settings::bboHilite.
  static constexpr std::array<int, 5> kBboChecks = {1999, 1998, 1997, 1996, 2000};
  static constexpr int kGridLines = 1064;
  static constexpr int kFlipColors = 1063;
  static constexpr int kBidColumns = 2001;
  static constexpr int kAskColumns = 2002;
  static constexpr int kDefaults = 1041;

  explicit CL2GeneralPg(SL2Settings& settings);

  // The grids' font (the font button replaces it) and the program's default font, which the
  // defaults button takes.
  bool hasFont = false;
  LOGFONT font{};
  bool hasDefaultFont = false;
  LOGFONT defaultFont{};

  // Where a theme number keeps the seven colours its buttons edit: null for the built-in theme.
  static COLORREF* ThemeColour(SL2Settings& settings, int theme, int slot);
  // The theme a combo text stands for (any other text is 4).
  static int ThemeOfText(const CString& text);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnThemeChosen();
  LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
  void OnChooseFont();
  void OnDefaults();
  void OnBidColumnCheck() { KeepPriceShown(m_bidList); }
  void OnAskColumnCheck() { KeepPriceShown(m_askList); }
  void OnUpdateThemeColour(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedTheme() const;
  void ShowThemeColours();
  void KeepColours();
  void ShowFont();
  void ShowValues();
  void FillColumns(CDragCheckListBox& list,
                   const std::array<COrvColumn, SL2Settings::kColumnSlots>& columns);
  void KeepPriceShown(CDragCheckListBox& list);
  std::array<COrvColumn, SL2Settings::kColumnSlots> ReadColumns(
      const CDragCheckListBox& list,
      const std::array<COrvColumn, SL2Settings::kColumnSlots>& grid) const;

  SL2Settings& m_settings;
  // The columns as the grids showed them when the sheet opened: the widths a ticked column
  // takes back.
  std::array<COrvColumn, SL2Settings::kColumnSlots> m_gridBid{};
  std::array<COrvColumn, SL2Settings::kColumnSlots> m_gridAsk{};
  std::array<CColourButton, 8> m_buttons;
  CDragCheckListBox m_bidList;
  CDragCheckListBox m_askList;
  // The theme whose colours the buttons show.
  int m_shownTheme = -1;
};

class CL2LevelTwoPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 225;
  static constexpr int kShowLevel2 = 2055;
  static constexpr int kShowSeconds = 2053;
  static constexpr int kSecondSort = 2030;
  static constexpr int kMakerHilite = 2056;
  static constexpr int kMakerHiliteStyle = 2031;
  static constexpr int kHiliteSpecial = 2022;
  static constexpr int kSpecialMakers = 2023;
  static constexpr int kSelectEcns = 2032;
  static constexpr int kFilter = 2036;
  static constexpr int kFilterButton = 2058;
  static constexpr int kFilterOddLot = 2035;
  static constexpr int kAutosizeCols = 1007;
  static constexpr int kIncludeOrders = 2034;
  static constexpr int kHiliteOrders = 2008;
  static constexpr int kDisplayOrderAcct = 1003;
  static constexpr int kBookFilters = 1014;
  static constexpr int kEntireBook = 2033;
  // The book checks: ARCA, EDGA, NYSE, AMEX, EDGX, BATS and the total view.
  static constexpr std::array<int, 7> kBookChecks = {2047, 2046, 2048, 2049, 2020, 2027, 2050};
  // Special makers' background and text, then own orders, server stops and stops (each
  // background and text).
  static constexpr std::array<int, 8> kColourButtons = {2024, 2057, 2014, 2015,
                                                        2016, 2017, 2018, 2019};
  static constexpr int kMakerColours = 1168;
  static constexpr int kDefaults = 1041;

  explicit CL2LevelTwoPg(SL2Settings& settings);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnSpecialMakers();
  void OnChooseFilter();
  void OnMakerColours();
  void OnDefaults();
  void OnSwitch() { UpdateDialogControls(this, FALSE); }
  void OnUpdateSpecial(CCmdUI* cmd);
  void OnUpdateFilter(CCmdUI* cmd);
  void OnUpdateBookCheck(CCmdUI* cmd);
  void OnUpdateEntireBook(CCmdUI* cmd);
  void OnUpdateStyle(CCmdUI* cmd);
  void OnUpdateOwnOrders(CCmdUI* cmd);
  void OnUpdateOwnOrderColour(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  std::array<COLORREF*, 8> Colours();
  static std::array<COLORREF, 8> DefaultColours();
  void ShowValues();
  bool Checked(int id) const;

  SL2Settings& m_settings;
  std::array<CColourButton, 8> m_buttons;
};

// The makers whose rows the book shows in colours of their own: a name with a background and a
// text colour each, newest first. The map changes only on OK.
class CL2MakerColorsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 492;
  static constexpr int kName = 2038;
  static constexpr int kList = 2025;
  static constexpr int kBackButton = 1022;
  static constexpr int kTextButton = 1003;
  static constexpr int kAdd = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kClear = 1105;
  using ColourMap = std::map<CString, std::pair<COLORREF, COLORREF>>;

  CL2MakerColorsDlg(ColourMap& colours, CWnd* parent = nullptr);

  void OnAdd();
  void OnRemove();
  void OnClear();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  struct SRow {
    CString name;
    COLORREF back;
    COLORREF text;
  };
  void Refuse(UINT text, bool selectName);
  int SelectedRow() const;

  ColourMap& m_colours;
  // In the list's order.
  std::vector<SRow> m_rows;
  CColourButton m_back;
  CColourButton m_text;
};

#pragma once
// CDomeSettingsDlg: the ladder's own settings as the trader edits them: the quantity choices and
// the default quantity, the colour theme of the depth levels with its colours, the grid colours,
// the quote bar's marks, the lists' grid lines and broker columns, the trade sound, the grids'
// font and which ladder columns show in which order. The dialog edits a copy; the view takes it back on OK.

#include <array>
#include <vector>

#include "guilib/ColourButton.h"
#include "guilib/DragCheckListBox.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/trading/ladder/DomeSettings.h"
#include "platform/ui/frames/Dialog.h"

namespace dome {

// A theme as the trader picks it: its name (a text), its number and the stored table it edits
// (-1: the built-in colours, which are not edited).
struct SThemeName {
  UINT text;
  int theme;
  int table;
};
// In the order the theme box lists them.
extern const std::array<SThemeName, 11> kThemeNames;
// The entry of a theme number; an unknown number stands for the soft theme.
const SThemeName& ThemeNameOf(int theme);

// A ladder column as the column list shows it.
struct SColumnEntry {
  int kind = 0;
  bool shown = false;
};
// The columns the list leaves, in its order: hidden ones at width 0, shown ones at their
// current width (`widths` by kind) or 50 when they have none.
std::array<COrvColumn, 7> ColumnsFromList(const std::vector<SColumnEntry>& entries,
                                          const std::array<int, 7>& widths);

}  // namespace dome

class CDomeSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 309;
  static constexpr int kColumns = 1244;
  static constexpr int kDefQty = 2262;
  static constexpr int kTheme = 1214;
  static constexpr int kTextColour = 1003;
  static constexpr int kTradeSound = 1067;
  static constexpr int kBrowse = 1152;
  static constexpr int kSoundFile = 1069;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr std::array<int, 6> kQtyEdits = {1336, 1337, 1339, 1340, 1341, 1242};
  static constexpr std::array<int, 6> kLevelButtons = {1980, 1981, 1982, 1983, 1984, 1985};
  // Grid back, text, lines; last back, text; bid back, text; ask back, text.
  static constexpr std::array<int, 9> kGridButtons = {1022, 1023, 1060, 1005, 2215,
                                                      1006, 2216, 1008, 2217};
  // "BboHilite" order: ask size, ask, last, bid, bid size.
  static constexpr std::array<int, 5> kHiliteChecks = {1999, 1998, 1997, 1996, 2000};

  // `columns`: the ladder's columns in grid order with their titles and widths.
  struct SColumn {
    int kind;
    CString title;
    int width;
  };
  CDomeSettingsDlg(const SDomeSettings& settings, std::vector<SColumn> columns, CWnd* parent);

  // After OK: the edited settings, the ladder columns among them.
  const SDomeSettings& Settings() const { return m_settings; }
  CDragCheckListBox& ColumnList() { return m_columnList; }
  CColourButton& ColourButton(int id);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnThemeChange();
  void OnBrowseSound();
  void OnTradeSoundClicked();
  void OnChooseFont();
  LRESULT OnColourAccepted(WPARAM, LPARAM);
  // The level and text buttons' colours into the stored table of the theme they show.
  void KeepThemeColours();
  void ShowThemeColours();
  int SelectedTheme() const;
  // The price column stays shown.
  void KeepPriceShown();
  void ShowSoundFile();
  DECLARE_MESSAGE_MAP()

 private:
  SDomeSettings m_settings;
  std::vector<SColumn> m_columns;
  CDragCheckListBox m_columnList;
  std::array<CColourButton, 7> m_themeButtons;
  std::array<CColourButton, 9> m_gridButtons;
  // The theme the level buttons show now (-1: none yet).
  int m_shownTheme = -1;
};

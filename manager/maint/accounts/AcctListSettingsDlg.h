#pragma once
// CAlSettingsDlg: the account list's look: its colour theme, grid lines, whole rows coloured by
// account status with the eight colours of the states, the list's font and which of its columns
// show. The list fills it and takes the results back; the dialog keeps no file.

#include <array>

#include "guilib/OrvStatic.h"
#include "guilib/SettingsDialog.h"
#include "manager/maint/accounts/AcctListColumns.h"
#include "platform/base/String.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CAlSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 105;
  static constexpr int kGridLines = 1064;
  static constexpr int kHilite = 2315;
  static constexpr int kColumns = 1852;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kReset = 1041;
  static constexpr int kFirstThemeRadio = 1782;
  static constexpr int kLastThemeRadio = 1793;
  // The colour buttons in the order of SStatusColours' members.
  static constexpr std::array<int, 8> kColourButtons = {1012, 1013, 1023, 1024,
                                                        1025, 1026, 1029, 1030};

  explicit CAlSettingsDlg(CWnd* parent = nullptr) : CSettingsDialog(kTemplate, parent) {}

  // The radio of a theme, and the theme of a radio (0 for one of none).
  static int ThemeRadio(int theme);
  static int RadioTheme(int radio);

  int m_theme = 0;
  bool m_gridLines = false;
  bool m_hiliteByStatus = false;
  AcctRows::SStatusColours m_colours;
  LOGFONT m_font{};
  LOGFONT m_defaultFont{};
  // Per column of the list, whether it shows; the titles the list gives its columns.
  std::array<bool, AcctRows::kColumnCount> m_shown{};
  std::array<CString, AcctRows::kColumnCount> m_titles;
  // The column that stays hidden once hidden.
  static constexpr int kLockedColumn = AcctRows::kAlwaysEmpty;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnReset();
  void OnChooseFont();
  void OnHilite();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableColours();
  void ShowColours();

  CCheckListBox m_columnList;
  std::array<CColourButton, 8> m_buttons;
  std::array<COrvStatic, 22> m_swatches;
};

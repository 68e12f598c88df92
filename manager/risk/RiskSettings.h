#pragma once
// The settings pages of the risk windows: the look page both windows share (colour theme and its
// nine colours, font, grid lines, the columns shown, where the totals bar goes and what it sums,
// reloading the filter at start), the summed-columns dialog, and the group window's page of
// limit levels, their colours and the buying-power alert switches. Each window fills a page's
// fields, runs its sheet and takes the fields back after OK.

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "guilib/ColourButton.h"
#include "manager/risk/GroupRiskWindow.h"
#include "manager/risk/RiskCells.h"
#include "manager/risk/RiskWindow.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

// The columns the totals row may sum, each with its title, in the order the dialog lists them.
using SummableColumns = std::vector<std::pair<int, CString>>;

class CRiskTotalColsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 389;
  static constexpr int kList = 1450;
  static constexpr int kAll = 1151;
  static constexpr int kNone = 1153;

  CRiskTotalColsDlg(const SummableColumns& columns, std::vector<int> summed, CWnd* parent);
  // The ticked ids in list order.
  const std::vector<int>& Summed() const { return m_summed; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAll() { TickAll(true); }
  void OnNone() { TickAll(false); }
  DECLARE_MESSAGE_MAP()

 private:
  void TickAll(bool on);

  const SummableColumns& m_columns;
  std::vector<int> m_summed;
  CCheckListBox m_list;
};

class CRiskLookPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 520;
  static constexpr int kTheme = 1214;
  static constexpr int kFontText = 1219;
  static constexpr int kFontButton = 1065;
  static constexpr int kColumns = 1013;
  static constexpr int kAll = 1151;
  static constexpr int kNone = 1153;
  static constexpr int kGridLines = 1064;
  static constexpr int kRestoreFilter = 1078;
  static constexpr int kTotalsShown = 1791;
  static constexpr int kTotalsPlace = 1780;
  static constexpr int kTotalsColumns = 1777;
  // The colour buttons in the order of SRiskColours.
  static constexpr std::array<int, 9> kColourButtons = {1024, 1025, 1060, 1003, 1004,
                                                        1005, 1657, 1438, 1658};

  CRiskLookPg();

  // Filled by the window before the sheet runs, read back after OK.
  SRiskLook look;
  LOGFONT font{};
  bool hasFont = false;
  std::vector<CString> columnTitles;
  std::vector<bool> shown;
  std::vector<int> summed;
  SummableColumns summable;
  // The options window offers the dark grey theme too.
  bool withDarkGrey = true;
  UINT captionText = 0;

  // The theme value of a theme name; `fallback` for a name no theme has.
  static int ThemeOfText(const CString& text, int fallback);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnThemeChosen();
  LRESULT OnColourAccepted(WPARAM wParam, LPARAM lParam);
  void OnChooseFont();
  void OnTotalsShown();
  void OnTotalsColumns();
  void OnAll() { TickAll(true); }
  void OnNone() { TickAll(false); }
  DECLARE_MESSAGE_MAP()

 private:
  void TickAll(bool on);
  void ShowColours(const SRiskColours& colours);
  void ShowFont(int points);

  std::array<CColourButton, 9> m_buttons;
  CCheckListBox m_columns;
};

// The group risk window's limit levels and buying-power alerts.
struct SGroupNotifications {
  SGroupLevels levels;
  SGroupLevelColours colours;
  SGroupAlerts alerts;
};

class CGrNotifPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 569;
  static constexpr int kByBuyingPower = 1177;
  static constexpr int kByOrders = 1178;
  static constexpr int kByTraded = 1185;
  static constexpr int kByTotal = 1186;
  static constexpr int kInitial = 1187;
  static constexpr int kWarning = 1179;
  static constexpr int kCritical = 1184;
  static constexpr int kInitialSpin = 1199;
  static constexpr int kWarningSpin = 1195;
  static constexpr int kCriticalSpin = 1188;
  static constexpr int kBeep = 1175;
  static constexpr int kBox = 1151;
  static constexpr int kSound = 1068;
  static constexpr int kSoundFile = 1075;
  static constexpr int kBrowse = 1153;
  // Text and background of the critical, warning and initial levels.
  static constexpr std::array<int, 6> kColourButtons = {1182, 1183, 1180, 1181, 1200, 1222};

  CGrNotifPg();

  SGroupNotifications values;

  // What is wrong with the levels and switches, as the text to show and the control to focus;
  // none (0) when they may be kept.
  struct SLevelRefusal {
    UINT text = 0;
    int focus = 0;
    // The level the text names (0: none).
    UINT levelName = 0;
  };
  static SLevelRefusal Check(const SGroupNotifications& values);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnBrowse();
  void OnSwitchClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableControls();

  std::array<CColourButton, 6> m_buttons;
};

// The look page filled from a window, and the window given what the page returns.
void FillLookPage(CRiskListView& view, CRiskLookPg& page, std::span<const int> summableIds);
void TakeLookPage(CRiskListView& view, const CRiskLookPg& page);

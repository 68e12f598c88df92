#pragma once
// The news window's settings dialog (the panes, several-symbol mode, the services filter and the
// colours) and the services dialog it opens to edit the list of service codes. The window fills
// the settings before the run and applies them after OK; the dialogs read and write no file.

#include <array>

#include "guilib/SettingsDialog.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/news/NewsHeadlines.h"
#include "platform/ui/frames/Dialog.h"

struct SNewsSettings {
  enum Colour : int { kListBack, kListText, kHotBack, kStoryBack, kStoryText, kColourCount };
  bool bothPanes = true;
  bool several = false;
  SNewsServiceFilter services;
  std::array<COLORREF, kColourCount> colours{};
  // The headline columns by id: their titles and whether each is shown (1).
  static constexpr int kColumnCount = 5;
  static constexpr int kHeadlineColumn = 1;
  std::array<CString, kColumnCount> columnTitles;
  std::array<int, kColumnCount> columnsShown{1, 1, 1, 1, 1};
  // The headline and story fonts, as the panes show them now.
  enum Font : int { kHeadlineFont, kStoryFont, kFontCount };
  std::array<LOGFONT, kFontCount> fonts{};
};

class CNewsSettingsDlg : public CSettingsDialogOf<SNewsSettings> {
 public:
  static constexpr UINT kTemplate = 210;
  static constexpr UINT kBothPanes = 1038;
  static constexpr UINT kSeveralSymbols = 1968;
  static constexpr UINT kServiceFilter = 2318;
  static constexpr UINT kServices = 2058;
  static constexpr UINT kColumnList = 1970;
  // The font buttons and their descriptions, in the order of SNewsSettings::Font.
  static constexpr UINT kFontButtons[SNewsSettings::kFontCount] = {1065, 1036};
  static constexpr UINT kFontTexts[SNewsSettings::kFontCount] = {1219, 1037};
  // The colour buttons in the order of SNewsSettings::Colour.
  static constexpr UINT kColourButtons[SNewsSettings::kColourCount] = {1953, 1955, 1019, 1017,
                                                                       1018};

  CNewsSettingsDlg(const SNewsSettings& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnServiceFilter();
  void OnServices();
  void OnHeadlineFont() { ChooseFont(SNewsSettings::kHeadlineFont); }
  void OnStoryFont() { ChooseFont(SNewsSettings::kStoryFont); }
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseFont(int which);

  std::array<CColourButton, SNewsSettings::kColourCount> m_buttons;
  CColumnChoiceList m_columnList;
};

class CNewsServicesDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 676;
  static constexpr UINT kShowListed = 2319;
  static constexpr UINT kHideListed = 2320;
  static constexpr UINT kCode = 2062;
  static constexpr UINT kList = 2063;
  static constexpr UINT kAdd = 1090;
  static constexpr UINT kDelete = 1092;
  static constexpr UINT kClearAll = 1105;

  CNewsServicesDlg(const SNewsServiceFilter& filter, CWnd* parent);
  const SNewsServiceFilter& GetFilter() const { return m_filter; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnDelete();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  SNewsServiceFilter m_filter;
};

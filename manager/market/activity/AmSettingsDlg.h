#pragma once
// The order activity monitor's settings dialog: which columns both panes show, how many orders
// the top pane keeps ("All": no limit), after how many seconds an unconfirmed order shows below,
// and which destinations the bottom pane never shows. It only collects and checks; the frame
// applies the result after OK.

#include <array>
#include <optional>
#include <set>

#include "guilib/SettingsDialog.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/activity/AmWindow.h"

struct SAmSettings {
  // The columns in display order with their widths (0: hidden).
  std::array<COrvColumn, kAmColumnCount> layout{};
  int topLimit = CAmTopList::kDefaultLimit;  // negative: no limit
  int unconfirmedSec = 5;
  std::set<CString> excludedDests;
  // The font of both panes' rows.
  std::optional<LOGFONT> font;
};

class CAmSettingsDlg : public CSettingsDialogOf<SAmSettings> {
 public:
  static constexpr UINT kTemplate = 489;
  static constexpr UINT kColumnList = 2090;
  static constexpr UINT kCount = 2092;
  static constexpr UINT kSeconds = 2081;
  static constexpr UINT kTickAll = 1151;
  static constexpr UINT kUntickAll = 1153;
  static constexpr UINT kDestinations = 1268;
  static constexpr UINT kFontText = 1219;
  static constexpr UINT kChooseFont = 1065;
  // A column ticked that had no width comes back this wide.
  static constexpr int kShownAgainWidth = 50;

  CAmSettingsDlg(const SAmSettings& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnTickAll() { m_columnList.CheckAll(true); }
  void OnUntickAll() { m_columnList.CheckAll(false); }
  void OnDestinations();
  void OnChooseFont();
  DECLARE_MESSAGE_MAP()

 private:
  void Refuse(UINT text, UINT control);

  CColumnChoiceList m_columnList;
};

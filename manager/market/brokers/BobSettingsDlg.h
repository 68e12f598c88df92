#pragma once
// The book of brokers' settings: the data cells' background and text colours, the grid's font
// and which of the twelve columns show. The symbol, broker name and broker code columns follow the
// window's mode and cannot be unticked. The dialog edits copies; the window applies them after OK.

#include <array>
#include <vector>

#include "guilib/SettingsDialog.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/brokers/BobRows.h"
#include "platform/ui/draw/GdiObjects.h"

class CBobView;

class CBobSettingsDlg : public CSettingsDialog {
 public:
  static constexpr UINT kTemplate = 759;
  static constexpr UINT kBackButton = 1003;
  static constexpr UINT kTextButton = 1022;
  static constexpr UINT kColumnList = 1244;
  static constexpr UINT kDefaultsButton = 1041;
  static constexpr UINT kFontButton = 1065;
  static constexpr UINT kFontLabel = 1219;
  // A column ticked again comes back this wide.
  static constexpr int kShownAgainWidth = 70;

  CBobSettingsDlg(const CBobView& view, CWnd* parent);
  COLORREF BackColour() const { return m_back; }
  COLORREF TextColour() const { return m_text; }
  const LOGFONT& Font() const { return m_font; }
  // The width of each grid column after OK (0: not shown), in grid order.
  const std::vector<COrvColumn>& Columns() const { return m_columns; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  void OnFont();
  DECLARE_MESSAGE_MAP()

 private:
  // The entries of the mode's own columns ticked and greyed.
  void LockModeColumns();

  const CBobView& m_view;
  COLORREF m_back;
  COLORREF m_text;
  LOGFONT m_font;
  std::vector<COrvColumn> m_columns;
  CColourButton m_backButton;
  CColourButton m_textButton;
  CColumnChoiceList m_columnList;
};

#pragma once
// The market status window's two dialogs: the settings (several-symbol mode, live sort, the
// colours, the font and the shown columns, with a reset to a dark list) and the symbol list of
// several-symbol mode, which also reads and writes the set as a file. The window fills the
// settings before the run and applies them after OK; the symbol list acts on the window at once.

#include <array>
#include <functional>
#include <vector>

#include "guilib/SettingsDialog.h"
#include "manager/core/lists/ColumnChoiceList.h"
#include "manager/market/mktstatus/MdxRows.h"
#include "manager/windows/SymbolListDlg.h"
#include "platform/ui/frames/Dialog.h"

struct SMdxSettings {
  SMdxLook look;
  std::array<CString, kMdxColumnCount> titles;
  std::array<int, kMdxColumnCount> shown{};
  LOGFONT font{};
  // What Reset gives the font.
  LOGFONT defaultFont{};
};

class CMdxSettingsDlg : public CSettingsDialogOf<SMdxSettings> {
 public:
  static constexpr UINT kTemplate = 206;
  static constexpr UINT kFontText = 1219;
  static constexpr UINT kColumnList = 1970;
  static constexpr UINT kBackColour = 1953;
  static constexpr UINT kTextColour = 1955;
  static constexpr UINT kBuyColour = 1962;
  static constexpr UINT kSellColour = 1963;
  static constexpr UINT kSeveralSymbols = 1968;
  static constexpr UINT kLiveSort = 1098;
  static constexpr UINT kFontButton = 1065;
  static constexpr UINT kResetButton = 1041;

  CMdxSettingsDlg(const SMdxSettings& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFont();
  void OnReset();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowColours(const SMdxLook& look);

  CColourButton m_back;
  CColourButton m_text;
  CColourButton m_buy;
  CColourButton m_sell;
  CColumnChoiceList m_columnList;
};

class CMdxSymbolListDlg : public CSymbolListDlg {
 public:
  static constexpr UINT kTemplate = 208;
  static constexpr UINT kImport = 1965;
  static constexpr UINT kExport = 1967;

  // An import lists a file's symbols in place of those listed; `isSpread` tells the spreads
  // among them.
  CMdxSymbolListDlg(std::function<bool(const CString&)> isSpread, CWnd* parent);

 protected:
  void OnImport();
  void OnExport();
  DECLARE_MESSAGE_MAP()

 private:
  void WarnFile(const CString& path);

  std::function<bool(const CString&)> m_isSpread;
};

#pragma once
// CTradeMaintSettingsDlg: where the trade maintenance window's contra list comes from: the
// contras of earlier trades, or a contra file of one contra a line or of code and name lines.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CTradeMaintSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 510;
  static constexpr int kLoadContra = 2225;
  static constexpr int kOneField = 1752;
  static constexpr int kBrowse = 1965;
  static constexpr int kFileName = 2113;

  explicit CTradeMaintSettingsDlg(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  // Preset before the run, read back after OK.
  bool loadContra = false;
  bool fileOneField = false;
  CString contraPath;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  void OnLoadContraClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowFileName();
};

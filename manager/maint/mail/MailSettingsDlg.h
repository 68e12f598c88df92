#pragma once
// CMailSettingsDlg: how the messenger behaves (clear the out-box after sending, send on Enter,
// a line break after each header) and the colours of its two panes.

#include "guilib/SettingsDialog.h"

// What the messenger keeps in its settings section besides its layout.
struct SMailSettings {
  COLORREF inBack = RGB(0, 128, 255);
  COLORREF inText = RGB(255, 255, 255);
  COLORREF outBack = RGB(255, 255, 255);
  COLORREF outText = RGB(0, 0, 0);
  bool enterSends = false;
  bool clearAfterSend = true;
  bool newLine = false;
};

class CMailSettingsDlg : public CSettingsDialogOf<SMailSettings> {
 public:
  static constexpr UINT kTemplate = 242;
  static constexpr int kClearCheck = 1009;
  static constexpr int kEnterCheck = 1010;
  static constexpr int kNewLineCheck = 1012;
  static constexpr int kInBackPicker = 1013;
  static constexpr int kInTextPicker = 1014;
  static constexpr int kOutBackPicker = 1015;
  static constexpr int kOutTextPicker = 1016;
  static constexpr int kDefaultsButton = 1041;

  CMailSettingsDlg(const SMailSettings& settings, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDefaults();
  DECLARE_MESSAGE_MAP()

 private:
  void Show();

  CColourButton m_pickers[4];
};

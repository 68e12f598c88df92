#pragma once
// CTarvexExRptDlg: asks what the clearing firm's exercise report needs: the output file, the
// company printed in its header and the executing firm (1 to 4 characters) of every line.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CTarvexExRptDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 564;
  static constexpr int kFileEdit = 2081;
  static constexpr int kCompanyEdit = 2082;
  static constexpr int kFirmEdit = 2084;
  static constexpr int kBrowse = 1365;
  static constexpr int kMaxFirmLength = 4;
  // The report's header holds the company in a field of 30 characters.
  static constexpr int kMaxCompanyLength = 30;

  explicit CTarvexExRptDlg(CWnd* parent = nullptr);

  // Preset before the run, read back after OK. The texts are taken as typed, blanks included.
  CString m_file;
  CString m_company;
  CString m_execFirm;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

 private:
  // A refusal: the warning, then the focus on the control to mend.
  void Refuse(UINT text, int control);
};

#pragma once
// CPasswordDlg: asks for one code word; the caller decides what it opens.

#include "guilib/SecretText.h"
#include "platform/ui/frames/Dialog.h"

class CPasswordDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 508;
  static constexpr int kEdit = 1001;

  explicit CPasswordDlg(CWnd* parent = nullptr);

  // After OK: the text typed, as typed.
  const CSecretText& GetText() const { return m_text; }

 protected:
  void OnOK() override;

 private:
  CSecretText m_text;
};

#pragma once
// CLoginRejectDlg: why the order server refused the login. OK logs in again; after too many
// failed logins only Cancel (the end of the program) is offered.

#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CLoginMsg;

class CLoginRejectDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 308;
  static constexpr int kMainText = 1167;
  static constexpr int kLockedText = 1230;
  static constexpr int kIcon = 1088;
  static constexpr int kTryAgainText = 2281;
  static constexpr int kTryAgainHint = 1215;

  // `reply` is borrowed for the run.
  CLoginRejectDlg(const CLoginMsg* reply, CWnd* parent = nullptr);

  // The text the dialog shows for a refusal: the server's own, else one by its reasons.
  static CString RefusalText(const CLoginMsg& reply);

 protected:
  BOOL OnInitDialog() override;

 private:
  const CLoginMsg* m_reply;
  CFont m_boldFont;
};

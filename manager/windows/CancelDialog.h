#pragma once
// CCancelDialog: a progress box with a Cancel button for a long piece of work done step by step
// (a list of orders sent one by one). Cancel only asks the work to stop; the work reads the
// request between its steps and closes the box when it stops or is done.

#include "platform/ui/frames/Dialog.h"

class CCancelDialog : public CDialog {
 public:
  static constexpr UINT kTemplate = 248;
  static constexpr int kMessage = 1230;

  explicit CCancelDialog(CWnd* parent = nullptr) : CDialog(kTemplate, parent) {}

  // The box made and shown, centred on the station's main window; false when it could not be.
  bool Open(const CString& caption, const CString& message);
  void Reset() { m_stop = false; }
  bool IsStopRequested() const { return m_stop; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { m_stop = true; }
  void OnOK() override {}

 private:
  bool m_stop = false;
};

#pragma once
// The trader's last look at a finished order before an order window sends it: a bold summary
// and the order's estimated value. Only OK lets the order go.

#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class COrderMsg;

class COrderConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 160;
  static constexpr int kSummary = 1051;
  static constexpr int kValue = 1210;
  static constexpr int kIcon = 1088;

  // `extra` is shown in brackets after the symbol (an option's description); the order is
  // borrowed for the run and only its ApproxPrice is written.
  COrderConfirmDlg(COrderMsg* order, CWnd* parent, const CString& extra = CString());

  // What an order window calls just before it hands an order to the frame hub: with the
  // trader's "OrderConfirm" on, the dialog runs modally over `parent` with the other windows
  // disabled. True when the order may go (no confirmation asked, or OK).
  static bool ConfirmIfAsked(COrderMsg* order, CWnd* parent, const CString& extra = CString());

  // "side qty symbol[ (extra)] price account destination broker".
  static CString Summary(const COrderMsg& order, const CString& extra);
  double GetValue() const { return m_value; }

 protected:
  BOOL OnInitDialog() override;

 private:
  COrderMsg* m_order;
  CString m_extra;
  double m_value = 0;
  CFont m_boldFont;
};

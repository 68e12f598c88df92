#pragma once
// CTmIoiConfirmDlg: asks the trader whether to send a working order again after an indication
// of interest arrived for it. The order's line shows in bold; OK answers yes.

#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class COrderUpdateItem;

class CTmIoiConfirmDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 304;
  static constexpr int kOrderTextId = 1051;

  // The order's line is taken now: the record may change while the question is open.
  CTmIoiConfirmDlg(const COrderUpdateItem& order, CWnd* parent);

  // Side, quantity, symbol, price, account and destination, as the question shows them.
  static CString DescribeOrder(const COrderUpdateItem& order);

 protected:
  BOOL OnInitDialog() override;

 private:
  CString m_orderText;
  CFont m_boldFont;
};

#pragma once
// CPsLocateDlg: a borrow located for an account's symbol, its quantity and the broker that
// located it; added for any account and symbol or changed for the selected row's. The summary
// sends it to the order server.

#include "guilib/OrderEdits.h"
#include "manager/trading/positions/PsAccountSymbolDlg.h"
#include "platform/base/String.h"
#include "platform/ui/wrappers/Edit.h"

class CPsLocateDlg : public CPsAccountSymbolDlg {
 public:
  static constexpr UINT kTemplate = 261;
  static constexpr int kQuantity = 1756;
  static constexpr int kBroker = 1757;
  static constexpr int kQuantityLabel = 2178;
  static constexpr int kBrokerLabel = 1687;

  CPsLocateDlg(const CPositionSummaryView& view, bool adding)
      : CPsAccountSymbolDlg(kTemplate, view, adding) {}

  int locateQty = 0;
  CString locateBroker;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  // Whether the summary shows a row of the account's symbol that has a locate already.
  bool HasLocate(const CString& acct, const CString& sym) const;
  CQtyEdit m_quantity;
  CEdit m_broker;
};

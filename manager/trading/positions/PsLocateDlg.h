#pragma once
// CPsLocateDlg: a borrow located for an account's symbol, its quantity and the broker that
// located it; added for any account and symbol or changed for the selected row's. The summary
// sends it to the order server.

#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CGlobal;
class CPositionSummaryView;

class CPsLocateDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 261;
  static constexpr int kAccountList = 1260;
  static constexpr int kAccountText = 1047;
  static constexpr int kSymbol = 1093;
  static constexpr int kQuantity = 1756;
  static constexpr int kBroker = 1757;
  static constexpr int kQuantityLabel = 2178;
  static constexpr int kBrokerLabel = 1687;

  CPsLocateDlg(CGlobal& global, const CPositionSummaryView& view, bool adding);

  CString account;
  CString symbol;
  int locateQty = 0;
  CString locateBroker;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void Refuse(UINT text, CWnd& focus);
  // Whether the summary shows a row of the account's symbol that has a locate already.
  bool HasLocate(const CString& acct, const CString& sym) const;
  CGlobal& m_global;
  const CPositionSummaryView& m_view;
  bool m_adding;
  CComboBox m_accounts;
  CEdit m_accountText;
  CEdit m_symbol;
  CQtyEdit m_quantity;
  CEdit m_broker;
};

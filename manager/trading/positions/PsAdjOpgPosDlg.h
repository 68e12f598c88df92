#pragma once
// CAdjOpgPosDlg: an account's opening position of a symbol with its close price, added for any
// account and symbol or changed for the selected row's; the summary books it with the order
// server.

#include "guilib/OrderEdits.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CGlobal;
class CPositionSummaryView;

class CAdjOpgPosDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 374;
  static constexpr int kAccountList = 1260;
  static constexpr int kAccountText = 1047;
  static constexpr int kSymbol = 1093;
  static constexpr int kInstrumentList = 2072;
  static constexpr int kInstrumentText = 1757;
  static constexpr int kQuantity = 1758;
  static constexpr int kClosePrice = 1755;

  CAdjOpgPosDlg(CGlobal& global, const CPositionSummaryView& view, bool adding);

  CString account;
  CString symbol;
  CString instrumentText;
  int openingQty = 0;
  double closePrice = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void Refuse(UINT text, CWnd& focus);
  CGlobal& m_global;
  const CPositionSummaryView& m_view;
  bool m_adding;
  CComboBox m_accounts;
  CEdit m_accountText;
  CEdit m_symbol;
  CComboBox m_instruments;
  CEdit m_instrumentText;
  CDoubleEdit m_quantity;
  CDoubleEdit m_price;
};

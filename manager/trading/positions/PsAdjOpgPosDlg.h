#pragma once
// CAdjOpgPosDlg: an account's opening position of a symbol with its close price, added for any
// account and symbol or changed for the selected row's; the summary books it with the order
// server.

#include "guilib/OrderEdits.h"
#include "manager/trading/positions/PsAccountSymbolDlg.h"
#include "platform/base/String.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CAdjOpgPosDlg : public CPsAccountSymbolDlg {
 public:
  static constexpr UINT kTemplate = 374;
  static constexpr int kInstrumentList = 2072;
  static constexpr int kInstrumentText = 1757;
  static constexpr int kQuantity = 1758;
  static constexpr int kClosePrice = 1755;

  CAdjOpgPosDlg(const CPositionSummaryView& view, bool adding)
      : CPsAccountSymbolDlg(kTemplate, view, adding) {}

  CString instrumentText;
  int openingQty = 0;
  double closePrice = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CComboBox m_instruments;
  CEdit m_instrumentText;
  CDoubleEdit m_quantity;
  CDoubleEdit m_price;
};

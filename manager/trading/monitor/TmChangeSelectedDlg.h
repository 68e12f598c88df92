#pragma once
// CTmChangeSelectedDlg: how the prices of the selected open orders change at once: by an
// amount added to their own prices, to the last, bid or ask price of their symbol, or to
// market. The monitor reads the choice and the amount after OK and sends the replaces.

#include "guilib/OrderCombos.h"
#include "guilib/OrderEdits.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

class CCmdUI;

class CTmChangeSelectedDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 357;
  static constexpr int kAmountId = 1094;
  static constexpr int kSpinId = 1095;
  static constexpr int kSourceId = 1384;
  // The choices, by their place in the list.
  enum Source : int { kOwnPrice = 0, kLast = 1, kBid = 2, kAsk = 3, kMarket = 4 };

  explicit CTmChangeSelectedDlg(CWnd* parent);

  int priceSource = -1;
  double amount = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSpin(NMHDR* header, LRESULT* result);
  void OnUpdateAmount(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Opened in a running station: its parts (StationParts.h) are there to be used.
  bool m_station;
  CDoubleEdit m_amountField;
  CSpinButtonCtrl m_spin;
  COrvCombo m_sourceBox;
};

#pragma once
// The level 2 window's reserve order: the attributes of the order-entry bar's next order
// (display and minimum quantity, discretion, peg, trailing stop, locate, received time),
// prefilled from the bar and the destination's defaults, ended by the side to send. The
// attributes dialog's values and checks, in the window's own template with a button per side.

#include "manager/core/session/OrderAttribDlg.h"

class CL2ReserveQtyDlg : public COrderAttribDlg {
 public:
  static constexpr UINT kTemplate = 221;
  // The side buttons and what the dialog ends with for each.
  static constexpr UINT kShortButton = 1440;
  static constexpr UINT kSellButton = 1439;
  static constexpr UINT kBuyButton = 1441;
  static constexpr UINT kCoverButton = 1442;
  static constexpr int kShort = 100;
  static constexpr int kSell = 101;
  static constexpr int kBuy = 102;
  static constexpr int kNoSide = 103;
  static constexpr int kCover = 104;
  static constexpr int kExempt = 105;

  CL2ReserveQtyDlg(CWnd* owner, OrvTime now);

  // The side the trader had chosen (kShort ... kExempt, or kNoSide): its button is the default.
  int m_initialSide = kNoSide;

  // The side letter an ending stands for ('T', 'S', 'B', 'C'), 0 for none.
  static char SideOf(int result);
  // The ending that stands for a side letter of the bar (kNoSide for none).
  static int ResultOf(char side);

 protected:
  BOOL OnInitDialog() override;
  void OnSideButton(UINT id);
  DECLARE_MESSAGE_MAP()
};

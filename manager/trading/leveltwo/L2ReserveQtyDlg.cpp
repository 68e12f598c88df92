/*
 * Lets the trader end the reserve order with a side button. One table ties each button to the
 * dialog's result and the side letter, and start-up, clicks and both conversions read it, so they
 * cannot disagree.
 */
#include "manager/trading/leveltwo/L2ReserveQtyDlg.h"

#include "platform/ui/core/MessageMap.h"

namespace {

struct SSideButton {
  UINT button;
  int result;
  char side;
};
constexpr SSideButton kSideButtons[] = {
    {CL2ReserveQtyDlg::kShortButton, CL2ReserveQtyDlg::kShort, 'T'},
    {CL2ReserveQtyDlg::kSellButton, CL2ReserveQtyDlg::kSell, 'S'},
    {CL2ReserveQtyDlg::kBuyButton, CL2ReserveQtyDlg::kBuy, 'B'},
    {CL2ReserveQtyDlg::kCoverButton, CL2ReserveQtyDlg::kCover, 'C'}};

}  // namespace

// The range runs from 1439 to 1442, so the four button ids must stay consecutive.
BEGIN_MESSAGE_MAP(CL2ReserveQtyDlg, COrderAttribDlg)
ON_COMMAND_RANGE(CL2ReserveQtyDlg::kSellButton, CL2ReserveQtyDlg::kCoverButton, OnSideButton)
END_MESSAGE_MAP()

CL2ReserveQtyDlg::CL2ReserveQtyDlg(CWnd* owner, OrvTime now)
    : COrderAttribDlg(kTemplate, owner, now) {}

char CL2ReserveQtyDlg::SideOf(int result) {
  for (const SSideButton& b : kSideButtons) {
    if (b.result == result) return b.side;
  }
  return 0;
}

// 'E' has no button: its result is not in the table, so SideOf gives 0 for it and OnInitDialog
// falls back to Cancel.
int CL2ReserveQtyDlg::ResultOf(char side) {
  if (side == 'E') return kExempt;
  for (const SSideButton& b : kSideButtons) {
    if (b.side == side) return b.result;
  }
  return kNoSide;
}

BOOL CL2ReserveQtyDlg::OnInitDialog() {
  COrderAttribDlg::OnInitDialog();
  // Enter sends the side the trader had chosen; without one it cancels.
  UINT button = IDCANCEL;
  for (const SSideButton& b : kSideButtons) {
    if (b.result == m_initialSide) button = b.button;
  }
  SetDefID(button);
  if (CWnd* control = GetDlgItem(static_cast<int>(button))) {
    control->ModifyStyle(0, BS_DEFPUSHBUTTON);
  }
  return TRUE;
}

void CL2ReserveQtyDlg::OnSideButton(UINT id) {
  for (const SSideButton& b : kSideButtons) {
    // When Validate fails the dialog stays open with its entries.
    if (b.button == id && Validate()) EndDialog(b.result);
  }
}

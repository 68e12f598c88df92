/*
 * Lets the user pick a price source and type or spin an amount, and closes with OK once that pair
 * is usable. OnInitDialog fills the source list in the order of the Source enum, so the list index
 * stored by the data exchange is the choice itself. While the dialog is idle the amount field is
 * switched on or off to suit the source, and OnOK copies the controls into the public members
 * before it checks them.
 */
#include "manager/trading/monitor/TmChangeSelectedDlg.h"

#include "manager/admin/AppSettings.h"
#include "manager/core/session/StationParts.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// Keep this order in step with the Source enum, since the place in the list becomes priceSource.
constexpr UINT kSelTextSources[] = {3956, 2702, 2703, 2704, 2879};
constexpr UINT kSelTextMarket = 2879;
constexpr UINT kSelTextNoSource = 3957;
constexpr UINT kSelTextCaption = 3958;
constexpr UINT kSelTextNoAmount = 3959;

}  // namespace

BEGIN_MESSAGE_MAP(CTmChangeSelectedDlg, CDialog)
ON_NOTIFY(UDN_DELTAPOS, CTmChangeSelectedDlg::kSpinId, OnSpin)
ON_UPDATE_COMMAND_UI(CTmChangeSelectedDlg::kAmountId, OnUpdateAmount)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CTmChangeSelectedDlg::CTmChangeSelectedDlg(CWnd* parent)
    : CDialog(kTemplate, parent), m_station(HasGlobal()) {}

void CTmChangeSelectedDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kAmountId, m_amountField);
  DDX_Control(dx, kSpinId, m_spin);
  DDX_Control(dx, kSourceId, m_sourceBox);
  DDX_CBIndex(dx, kSourceId, priceSource);
  DDX_Text(dx, kAmountId, amount);
}

BOOL CTmChangeSelectedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_spin.SetRange32(0, 32767);
  // Starting halfway leaves room to step up and down; the amount moves by the sign of a step, not
  // by this position.
  m_spin.SetPos32(16383);
  m_amountField.SetNegative(true);
  m_amountField.SetPrecision(6);
  if (m_station) m_amountField.SetIncAmt(StationSettings().VurGeneral.PriceInc);
  m_sourceBox.ResetContent();
  for (UINT text : kSelTextSources) m_sourceBox.AddString(LoadResText(text));
  m_sourceBox.SetCurSel(0);
  priceSource = 0;
  return TRUE;
}

void CTmChangeSelectedDlg::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_amountField.IncrementAmt(reinterpret_cast<NMUPDOWN*>(header)->iDelta > 0 ? 1 : -1);
}

void CTmChangeSelectedDlg::OnUpdateAmount(CCmdUI* cmd) {
  CString source;
  m_sourceBox.GetWindowText(source);
  // The market choice is recognised by its shown text, so both sides must load the same text id.
  cmd->Enable(source != LoadResText(kSelTextMarket));
}

LRESULT CTmChangeSelectedDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CTmChangeSelectedDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  UINT problem = 0;
  if (priceSource < 0) {
    problem = kSelTextNoSource;
  } else if (priceSource == kOwnPrice && amount == 0) {
    problem = kSelTextNoAmount;
  }
  if (problem != 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(problem), LoadResText(kSelTextCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    m_sourceBox.SetFocus();
    return;
  }
  EndDialog(IDOK);
}

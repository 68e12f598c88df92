/*
 * Lets the user settle on one day, either the prior trading date given at construction or one
 * picked by hand. `date` is both input and answer: it selects the radio and fills the picker at
 * the start, and OnOK closes the dialog only when the day in it lies before today.
 */
#include "manager/trading/monitor/TmPriorDateDlg.h"

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kPriorTextNotEarlier = 4401;
constexpr UINT kPriorTextCaption = 4402;

}  // namespace

BEGIN_MESSAGE_MAP(CTmPriorDateDlg, CDialog)
ON_BN_CLICKED(CTmPriorDateDlg::kPriorDayId, OnDayChoice)
ON_BN_CLICKED(CTmPriorDateDlg::kOtherDayId, OnDayChoice)
END_MESSAGE_MAP()

CTmPriorDateDlg::CTmPriorDateDlg(const CString& priorTradingDate, OrvTime shown, CWnd* parent)
    : CDialog(kTemplate, parent),
      date(shown),
      m_priorTradingDate(TextToDate(priorTradingDate.GetString())) {}

void CTmPriorDateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kDateId, m_picker);
  CTime chosen(date);
  DDX_DateTimeCtrl(dx, kDateId, chosen);
  date = chosen.GetTime();
}

BOOL CTmPriorDateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  // Compared as day texts, so a time of day in either value does not matter.
  const bool prior = DateToText(date) == DateToText(m_priorTradingDate);
  CheckRadioButton(kPriorDayId, kOtherDayId, prior ? kPriorDayId : kOtherDayId);
  if (m_priorTradingDate > 0) {
    const CTime latest(m_priorTradingDate);
    m_picker.SetRange(nullptr, &latest);
  }
  // CheckRadioButton raises no click notice, so the picker's first state has to be set by this
  // call.
  OnDayChoice();
  return TRUE;
}

void CTmPriorDateDlg::OnDayChoice() {
  m_picker.EnableWindow(IsDlgButtonChecked(kOtherDayId) == BST_CHECKED);
}

void CTmPriorDateDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (IsDlgButtonChecked(kPriorDayId) == BST_CHECKED) {
    // The picker may still hold another day; the radio overrules what UpdateData(TRUE) just read
    // from it.
    date = m_priorTradingDate;
    UpdateData(FALSE);
  }
  // Only an earlier day has trades to ask for.
  if (DateToText(date) >= GetCurrentDateText()) {
    // Year-first digits sort as text in day order: with today 20240105, 20240105 is refused and
    // 20240104 passes.
    XMessageBox(GetSafeHwnd(), LoadResText(kPriorTextNotEarlier), LoadResText(kPriorTextCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    m_picker.SetFocus();
    return;
  }
  EndDialog(IDOK);
}

/*
 * Runs the two dialogs between a ladder and its orders. The confirmation works on the opener's
 * order itself, so its answer is the dialog result together with the order's side. The change
 * dialog copies its public values into the controls, keeps a snapshot of them, and reads the
 * controls back in Validate when the trader sends. UpdateFields keeps type and limit in step with
 * the price in between.
 */
#include "manager/trading/ladder/DomeDialogs.h"

#include <cstdlib>

#include "guilib/NumberText.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/trading/ladder/DomeRules.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/SysColorTable.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"

BEGIN_MESSAGE_MAP(CDomeConfirmDlg, CDialog)
ON_WM_CTLCOLOR()
ON_BN_CLICKED(CDomeConfirmDlg::kSend, OnSend)
ON_BN_CLICKED(CDomeConfirmDlg::kReverse, OnReverse)
END_MESSAGE_MAP()

CDomeConfirmDlg::CDomeConfirmDlg(COrderMsg* order, CWnd* parent)
    : CDialog(kTemplate, parent), m_order(order) {}

BOOL CDomeConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(GetDlgItem(kSummary), m_boldFont);
  // Worked out once here for OnCtlColor to use at each paint. Without an order the normal text
  // colour and an empty line are shown.
  m_sideColour = dome::SideColour(m_order ? m_order->Side : 0, GetSysColor(COLOR_WINDOWTEXT));
  SetDlgItemText(kSummary, m_order ? COrderConfirmDlg::Summary(*m_order, CString()) : CString());
  return TRUE;
}

HBRUSH CDomeConfirmDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, ctlColor);
  // Set after the base call, so that call cannot replace the colour; the brush stays the base's.
  if (dc && wnd && wnd->GetDlgCtrlID() == kSummary) dc->SetTextColor(m_sideColour);
  return brush;
}

// Closes with the same result as sending, so the opener learns of the reversal from the order's
// changed side.
void CDomeConfirmDlg::OnReverse() {
  if (m_order) m_order->Side = dome::ReverseSide(m_order->Side);
  EndDialog(IDOK);
}

// --- The change dialog ---------------------------------------------------------------------------

namespace {
constexpr UINT kTextDomeChangeCaption = 3980;
constexpr UINT kDomeChangeTypes[] = {dome::kTextStop, dome::kTextStopLimit, dome::kTextLimitType};
}  // namespace

BEGIN_MESSAGE_MAP(CDomeChangeDlg, CDialog)
ON_BN_CLICKED(CDomeChangeDlg::kSend, OnSend)
ON_EN_CHANGE(CDomeChangeDlg::kPrice, UpdateFields)
ON_CBN_SELCHANGE(CDomeChangeDlg::kType, UpdateFields)
END_MESSAGE_MAP()

CDomeChangeDlg::CDomeChangeDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CDomeChangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kType, m_types);
}

BOOL CDomeChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (UINT text : kDomeChangeTypes) m_types.AddString(LoadResText(text));
  // An empty text would pick the first type: no type is no selection.
  if (values.type.IsEmpty() || m_types.SelectString(-1, values.type) < 0) m_types.SetCurSel(-1);
  CString number;
  number.Format("%d", values.qty);
  SetDlgItemText(kQuantity, number);
  number.Format("%g", values.limit);
  SetDlgItemText(kLimit, number);
  SetDlgItemText(kPrice, values.price);
  // Validate and IsQtyIncreaseOnly measure the trader's input against this copy, since Validate
  // overwrites the public values.
  m_opened = values;
  // Several orders keep their own quantities.
  if (CWnd* quantity = GetDlgItem(kQuantity)) quantity->EnableWindow(values.qty > 0);
  // Brings the type and limit fields into line with the price before the trader touches anything.
  UpdateFields();
  return TRUE;
}

void CDomeChangeDlg::UpdateFields() {
  CString price;
  GetDlgItemText(kPrice, price);
  // A price word (market, close ...) takes no order type.
  const bool number = price.FindOneOf("(0123456789)") >= 0;
  // With the price "close" there is no digit: the type is cleared and switched off, its text reads
  // empty, and so the limit goes off and to 0 as well.
  m_types.EnableWindow(number);
  if (!number) m_types.SetCurSel(-1);
  CString type;
  GetDlgItemText(kType, type);
  const bool stopLimit =
      type == LoadResText(dome::kTextStopLimit) || type == LoadResText(dome::kTextStopLimitOnQuote);
  CWnd* limit = GetDlgItem(kLimit);
  if (!limit) return;
  limit->EnableWindow(stopLimit);
  CString shown;
  limit->GetWindowText(shown);
  if (!stopLimit && shown != "0") limit->SetWindowText("0");
}

// Returns false in every case, so that Validate can show the message, move the focus and fail in
// one statement.
bool CDomeChangeDlg::Refuse(UINT textId, int controlId) {
  XMessageBox(GetSafeHwnd(), LoadResText(textId), LoadResText(kTextDomeChangeCaption),
              MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(controlId)) control->SetFocus();
  return false;
}

// Fills the public values while it checks, so after a refusal they hold what was typed; the
// snapshot stays as it was.
bool CDomeChangeDlg::Validate() {
  CString text;
  GetDlgItemText(kType, text);
  values.type = text.Trim();
  GetDlgItemText(kLimit, text);
  // A text that is not a number gives 0, which a stop-limit type refuses below.
  values.limit = std::atof(text.GetString());
  const CWnd* quantity = GetDlgItem(kQuantity);
  // A field switched off at opening is not read, so the quantity stays equal to the snapshot's.
  if (quantity && quantity->IsWindowEnabled()) {
    GetDlgItemText(kQuantity, text);
    values.qty = std::atoi(text.GetString());
    if (const auto failure = dome::CheckChangeQuantity(values.qty, m_opened.qty, leaves)) {
      return Refuse(failure->text, kQuantity);
    }
  }
  GetDlgItemText(kPrice, text);
  values.price = text.Trim();
  if (!IsValidPrice(values.price, values.limit != 0)) return Refuse(dome::kTextBadPrice, kPrice);
  const bool stopLimit = values.type == LoadResText(dome::kTextStopLimit) ||
                         values.type == LoadResText(dome::kTextStopLimitOnQuote);
  if (stopLimit && values.limit <= 0) return Refuse(dome::kTextNoStopLimit, kLimit);
  // All four must match to count as unchanged: the same price with quantity 5 raised to 6 goes
  // through.
  if (dome::IsSamePrice(m_opened.price, values.price) && values.qty == m_opened.qty &&
      values.type == m_opened.type && values.limit == m_opened.limit) {
    return Refuse(dome::kTextNothingChanged, kPrice);
  }
  return true;
}

void CDomeChangeDlg::OnSend() {
  if (Validate()) EndDialog(IDOK);
}

// Meaningful after Validate has passed, when the public values hold the trader's input.
bool CDomeChangeDlg::IsQtyIncreaseOnly() {
  return dome::IsQtyIncreaseOnly(m_opened, values, LoadResText(dome::kTextLimitType));
}

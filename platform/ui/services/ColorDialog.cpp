/*
 * Asks the dialog service for a colour, starting from the current one, and stores the answer only
 * when the user accepts.
 */
#include "platform/ui/services/ColorDialog.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
  // Black needs no flag, as DoModal starts from 0 without it.
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
  m_cc.rgbResult = initial;
  m_cc.lpCustColors = m_customColors;
}

INT_PTR CColorDialog::DoModal() {
  CommonDialogRequest request;
  request.kind = CommonDialogKind::kColor;
  request.flags = m_cc.Flags;
  CommonDialogAnswer answer;
  answer.color = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
  if (!Ask(request, answer)) return IDCANCEL;
  m_cc.rgbResult = answer.color & 0xFFFFFF;
  return IDOK;
}

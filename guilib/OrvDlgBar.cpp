/*
 * Gives the chosen controls of a dialog bar their own background by answering WM_CTLCOLOR with
 * m_brush, a solid brush that has to be made anew whenever m_color changes.
 */
#include "guilib/OrvDlgBar.h"

#include "guilib/ControlPaint.h"
#include "platform/ui/draw/DC.h"

IMPLEMENT_DYNAMIC(COrvDlgBar, CDialogBar)

BEGIN_MESSAGE_MAP(COrvDlgBar, CDialogBar)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

COrvDlgBar::COrvDlgBar() : m_color(GetSkinColor(COLOR_WINDOW)) {
  m_brush.CreateSolidBrush(m_color);
}

BOOL COrvDlgBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId, int colouredId) {
  m_colouredId = colouredId;
  return CDialogBar::Create(parent, templateId, style, barId);
}

void COrvDlgBar::UpdateEditBrush() {
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_color);
}

// The text background and the brush must share one colour, or the text would stand in a differing
// box.
HBRUSH COrvDlgBar::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  HBRUSH brush = CDialogBar::OnCtlColor(dc, wnd, ctlColor);
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  if (wnd && (id == m_colouredId || id == kAlwaysColouredId)) {
    dc->SetBkColor(m_color);
    return m_brush;
  }
  return brush;
}

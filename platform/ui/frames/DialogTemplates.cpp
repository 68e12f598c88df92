/*
 * Turns a dialog template into pixel sizes and child windows. The template's font yields the base
 * units, these scale each rectangle, and CreateDialogControls makes a child window from each
 * scaled one. A template not measured in dialog units passes through unscaled.
 */
#include "platform/ui/frames/DialogTemplates.h"

#include <cstring>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

int MulDivUnits(int value, int base, int units) {
  // Rounds halves away from zero: 3 units at base 6 over 4 give (18 + 2) / 4 = 5, and -3 give -5.
  return static_cast<int>(
      (static_cast<long long>(value) * base + (value >= 0 ? units / 2 : -units / 2)) / units);
}

}  // namespace

// Adding 36, half of 72, rounds to nearest: at 96 pixels per inch, 8 points give 804 / 72 = 11,
// returned as -11.
LONG DialogFontHeight(int points) { return -((points * kScreenDpi + 36) / 72); }

CSize DialogBaseUnits(const char* face, int points) {
  LOGFONT lf;
  lf.lfHeight = DialogFontHeight(points);
  SetLogFontFace(lf, face ? face : "MS Shell Dlg");
  const FontMetricsProvider& fm = GetFontMetrics();
  // The average width of the letters, rounded, as dialog layout has always measured it.
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int width = fm.TextWidth(lf, letters);
  // Dividing the width of 52 letters by 26 gives twice the average, which is then halved with
  // rounding: 312 becomes 12, then 13 / 2 = 6.
  return CSize((width / 26 + 1) / 2, fm.Metrics(lf).tmHeight);
}

CRect MapDialogRect(const DialogTemplate& dialog, const CRect& rect) {
  if (!dialog.dialogUnits) return rect;
  const CSize base = DialogBaseUnits(dialog.fontFace, dialog.fontPoints);
  return CRect(MulDivUnits(rect.left, base.cx, 4), MulDivUnits(rect.top, base.cy, 8),
               MulDivUnits(rect.right, base.cx, 4), MulDivUnits(rect.bottom, base.cy, 8));
}

CSize DialogClientSize(const DialogTemplate& dialog) {
  return MapDialogRect(dialog, CRect(CPoint(0, 0), dialog.size)).Size();
}

bool CreateDialogControls(CWnd* parent, const DialogTemplate& dialog, HFONT font) {
  if (!parent || !parent->GetSafeHwnd()) return false;
  WindowManager& wm = WindowManager::Get();
  for (const DialogControlTemplate& control : dialog.controls) {
    CRect r = MapDialogRect(dialog, control.rect);
    CREATESTRUCT cs;
    cs.lpszClass = control.className;
    cs.lpszName = control.text;
    cs.style = control.style | WS_CHILD;
    cs.dwExStyle = control.exStyle | WS_EX_NOPARENTNOTIFY;
    cs.x = r.left;
    cs.y = r.top;
    cs.cx = r.Width();
    cs.cy = r.Height();
    cs.hwndParent = parent->GetSafeHwnd();
    // Keeps the low 16 bits, so an id of -1 is stored as 0xFFFF.
    cs.hMenuOrId = static_cast<UINT_PTR>(static_cast<UINT>(control.id) & 0xFFFF);
    HWND h = wm.Create(cs, nullptr);
    if (!h) return false;
    if (font) ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  return true;
}

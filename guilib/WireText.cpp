/*
 * Scans the listed controls in order, stops at the first text the wire could not carry, warns once
 * and moves the focus there. A later control with the same trouble comes up only on the next call.
 */
#include "guilib/WireText.h"

#include <cstring>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MessageBox.h"

// The length test finds an embedded NUL: for "ab\0c" strlen stops at 2 while GetLength gives 4.
bool HasWireBreaker(const CString& text) {
  return text.Find('~') >= 0 ||
         std::strlen(text.GetString()) != static_cast<std::size_t>(text.GetLength());
}

int FirstWireBreakerControl(CWnd& dialog, std::initializer_list<int> controls) {
  for (const int id : controls) {
    CString text;
    // A control the dialog lacks leaves `text` empty, so it passes.
    if (dialog.GetDlgItem(id)) dialog.GetDlgItemText(id, text);
    if (HasWireBreaker(text)) return id;
  }
  return 0;
}

bool RefuseWireBreakers(CWnd& dialog, std::initializer_list<int> controls, UINT caption) {
  const int id = FirstWireBreakerControl(dialog, controls);
  if (id == 0) return true;
  XMessageBox(dialog.GetSafeHwnd(), LoadResText(kNoWireBreakerText), LoadResText(caption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* field = dialog.GetDlgItem(id)) {
    if (auto* owner = dynamic_cast<CDialog*>(&dialog)) {
      owner->GotoDlgCtrl(field);
    } else {
      field->SetFocus();
    }
  }
  return false;
}

#pragma once
// What the login and password dialogs share: a refusal shown over the dialog with the focus put
// back on the control at fault, a bold copy of a control's font, and a control's trimmed text.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CDC;
class CWnd;

// The dialogs of the login (the prompt, its progress, the choice of servers, the server
// information) stand on the login's white, their texts and check boxes with them; edits, lists
// and buttons keep their own colours.
class CLoginColorDialog : public CDialog {
 public:
  using CDialog::CDialog;

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // The white brush, made at first use; null when it cannot be made.
  CBrush* Background();
  CBrush m_background;
};

// The login's white.
constexpr COLORREF LoginDialogColor() { return RGB(255, 255, 255); }
// At least 8 characters, a letter and a digit, and neither "=" nor "~".
bool IsValidPassword(const CString& text);

// A warning box (texts of the language pack) over `dialog`; then the focus goes to `controlId`.
void WarnAndFocus(CDialog& dialog, UINT textId, UINT captionId, int controlId);
// Gives `control` a bold version of its own font, made in `bold` (which must outlive it).
void SetBoldFont(CWnd* control, CFont& bold);
// The text of a dialog's control, without blanks at either end.
CString TrimmedItemText(const CWnd& dialog, int controlId);
// The text of a password edit; the caller wipes what it keeps (CSecretText).
CString ItemText(const CWnd& dialog, int controlId);

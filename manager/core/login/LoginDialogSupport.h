#pragma once
// What the login and password dialogs share: a refusal shown over the dialog with the focus put
// back on the control at fault, a bold copy of a control's font, and a control's trimmed text.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiObjects.h"

class CDialog;
class CWnd;

// A warning box (texts of the language pack) over `dialog`; then the focus goes to `controlId`.
void WarnAndFocus(CDialog& dialog, UINT textId, UINT captionId, int controlId);
// Gives `control` a bold version of its own font, made in `bold` (which must outlive it).
void SetBoldFont(CWnd* control, CFont& bold);
// The text of a dialog's control, without blanks at either end.
CString TrimmedItemText(const CWnd& dialog, int controlId);
// The text of a password edit; the caller wipes what it keeps (CSecretText).
CString ItemText(const CWnd& dialog, int controlId);

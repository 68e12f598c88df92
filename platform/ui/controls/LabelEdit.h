#pragma once
// The edit box that list and tree views open over an item's label for renaming it in place: its
// window is made, focused, read and closed alike, and the same owner messages end it. What the
// views tell their parent around it differs, so that stays theirs.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/core/WinDefs.h"

// An edit box `width` wide over `label` in `owner`, holding `text`, in the owner's font; null
// when it cannot be made. The owner keeps it in its model before FocusLabelEdit, so that the
// focus moving there already finds the edit in place.
HWND CreateLabelEdit(HWND owner, const CRect& label, int width, const char* text);
// Moves the focus into the edit with its whole text selected.
void FocusLabelEdit(HWND edit);
// What the user typed; empty when the edit is gone.
CString LabelEditText(HWND edit);
// Hands the focus back to `owner` when the edit has it, and destroys the edit.
void CloseLabelEdit(HWND owner, HWND edit);

// The owner's messages that end its label edit `edit` by `end(owner, accept)`: the edit losing
// the focus (kept), and WM_ORV_ENDLABELEDIT (kept when wParam is not 0). Other messages are
// left alone.
void EndLabelEditOn(HWND owner, HWND edit, UINT msg, WPARAM wParam, LPARAM lParam,
                    void (*end)(HWND owner, bool accept));

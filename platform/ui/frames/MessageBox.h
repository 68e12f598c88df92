#pragma once
// Message boxes. Every box goes to the dialog service, which shows it on screen or answers it
// from a test's script; none ever blocks a test.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

// Optional extras of XMessageBox: a key under which a "don't ask again" answer is remembered.
struct XMSGBOXPARAMS {
  CString rememberKey;
};

// Boxes open one inside another's loop, at most. A box shows its loop, where whatever made it
// may come again and show it again: past this depth a box is answered with its default button
// unseen (and said on standard error), so that such a cycle ends instead of exhausting the stack.
inline constexpr int kMaxNestedMessageBoxes = 8;

// A box with a caption; returns the button pressed (IDOK, IDYES ...).
int XMessageBox(HWND owner, const char* text, const char* caption, UINT style,
                const XMSGBOXPARAMS* params);
// A plain box.
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
// The framework's box: through the application's DoMessageBox (application title as caption,
// warning icon for style 0), or a plain box before there is an application.
int AppMessageBox(const char* text, UINT style = 0, UINT helpId = 0);
// The same with a text of the language pack.
int AppMessageBox(UINT textId, UINT style = 0, UINT helpId = 0);

#pragma once
// The cursor: its shape (what WM_SETCURSOR handlers chose), its position on the screen, its
// clipping rectangle and the wait cursor held across long work. The model keeps them; the
// presenter shows them and tests read them.

#include "platform/base/Types.h"
#include "platform/ui/draw/GdiHandles.h"

constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_CROSS = 32515;
constexpr UINT IDC_UPARROW = 32516;
constexpr UINT IDC_SIZENWSE = 32642;
constexpr UINT IDC_SIZENESW = 32643;
constexpr UINT IDC_SIZEWE = 32644;
constexpr UINT IDC_SIZENS = 32645;
constexpr UINT IDC_SIZEALL = 32646;
constexpr UINT IDC_NO = 32648;
constexpr UINT IDC_HAND = 32649;
constexpr UINT IDC_APPSTARTING = 32650;

// A system cursor; the same handle every time.
HCURSOR LoadStandardCursor(UINT id);
// A cursor of the language pack (114 buy, 117 drag ...); null when the pack lacks it.
HCURSOR LoadResCursor(UINT id);

// The shape now shown; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Which cursor a handle is: a standard one (IDC_...) or a pack cursor by number.
bool DescribeCursor(HCURSOR cursor, bool* standard, UINT* id);

BOOL GetCursorPos(CPoint* pt);
BOOL SetCursorPos(int x, int y);
// Keeps the cursor inside `rect` (screen); null frees it.
BOOL ClipCursor(const CRect* rect);
BOOL GetClipCursor(CRect* rect);

// Wait cursor nesting: shown while the depth is above 0.
void PushWaitCursor();
void PopWaitCursor();
void ReapplyWaitCursor();
int WaitCursorDepth();

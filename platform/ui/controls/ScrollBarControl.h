#pragma once
// The scroll bar control (class "SCROLLBAR"): one bar filling its window, horizontal or, with
// SBS_VERT, vertical. Its state is set through the SBM_ messages (which SetScrollInfo and the
// other calls send for SB_CTL); a press is tracked as on a window's own bars, and the parent
// hears WM_HSCROLL or WM_VSCROLL with the control's handle in lParam.

#include "platform/ui/core/ScrollBars.h"

LRESULT ScrollBarControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma once
// What the list windows' frames do alike: the caption, menu and status bar the saved
// "ControlBars" ask for, the status bar's mail mark and its double click, the window rectangle
// written for the window and for the template new windows start from, and the keys that move
// to the next or previous window.

#include <memory>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBaseFrame;
class COrvStatusBar;
class CWnd;
struct MSG;

// The caption, menu and status bar a window's section asks for: "ControlBars" ("%d,%d,%d,%d":
// caption, menu, an unused place, status bar; a missing number is 0), or the older single keys
// "ShowTitle", "ShowMenu" and "ShowStatus" (each 1 when absent) when the window never wrote it.
struct SControlBars {
  bool title = true;
  bool menu = true;
  bool status = true;
};
SControlBars ReadControlBars(const CString& file, const CString& section);

// The frame's own keys every saved window keeps: its link group ("LinkGroup", none when 0 or
// less), whether it is the order target ("FocusWnd"), whether Ctrl+Tab stops at it ("Tabstop")
// and whether it stays on top ("Topmost").
void ReadFrameKeys(CBaseFrame& frame, const CString& file, const CString& section);
void WriteFrameKeys(const CBaseFrame& frame, const CString& file, const CString& section);

// `title` with this instance's label in front when several stations run side by side.
CString WithInstanceLabel(const CString& title);
// With several stations side by side, the frame's caption (when it shows one) in this station's
// colours: installed at the first call, coloured again and repainted at later ones, as after a
// change of the settings.
void ShowStationCaption(CBaseFrame& frame);
// After creation: takes the caption and the menu away when they are not to show, hides the
// status bar when it is not, and paints the caption in this instance's colours when several
// stations run side by side.
void ApplyControlBars(CBaseFrame& frame, bool title, bool menu, COrvStatusBar* status,
                      bool showStatus);
// A status bar along the frame's bottom with one pane taking its width; null when it could not
// be made.
std::unique_ptr<COrvStatusBar> MakeStretchedStatusBar(CWnd& frame);
// The mail mark in `pane` while mail waits (and the mark blinks on), repainted at once.
void ShowMailMark(COrvStatusBar* status, int pane);
// A double click at `point` (the frame's client coordinates) on the shown bar's mail pane opens
// the mail; false when the click was elsewhere.
bool OpenMailFromPane(COrvStatusBar* status, int pane, CPoint point);
// Whether a system command minimises or maximises a window that is in its normal place, the
// place the window keeps.
bool LeavesNormalPlace(CWnd& frame, UINT command);
// Writes "WindowPos" ("%d %d %d %d") of the window into both sections of the file.
void WriteWindowPos(CWnd& frame, const CString& file, const CString& section,
                    const CString& templateSection);
// Writes a pane's size ("%d %d", width and height of its window) under `key`; nothing for a
// pane that is not there.
void WritePaneSize(CWnd* pane, const CString& file, const CString& section, const char* key);
// Ctrl+Tab or Ctrl+Right activates the next window, Ctrl+Shift+Tab or Ctrl+Left the previous
// one; false for any other message.
bool ActivateWindowByKey(CBaseFrame& frame, const MSG* msg);
// Escape pressed while link mode runs ends it (and the link cursor); false for any other message
// or when no link mode runs.
bool EndLinkModeByEscape(const MSG* msg);

#pragma once
// Accelerator tables: key combinations that become WM_COMMAND for a chosen window. Frames and
// dialogs translate their key messages through a table in PreTranslateMessage, before any other
// key handling.

#include "platform/base/Types.h"
#include "platform/loop/Messages.h"
#include "platform/ui/draw/GdiHandles.h"

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt = FVIRTKEY;
  WORD key = 0;
  WORD cmd = 0;
};

// The largest table the station builds (hot keys) fits with room to spare.
constexpr int kMaxAccelEntries = 32767;

// Null for no entries or more than kMaxAccelEntries.
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to `count` entries into `out` (null: just the count).
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count);
// When `msg` is a key press that matches an entry (virtual keys by key and exact Shift, Ctrl and
// Alt state; character entries by WM_CHAR), sends WM_COMMAND (id, 1) to `target` and returns 1.
int TranslateAccelerator(HWND target, HACCEL table, MSG* msg);

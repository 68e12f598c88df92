/*
 * Stores the new colours before sending the notice, so handlers already read the new values; a
 * count of zero still sends it.
 */
#include "platform/ui/core/SysColors.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"

BOOL SetSysColors(int count, const int* indexes, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indexes || !colors))) return FALSE;
  StoreSysColors(count, indexes, colors);
  for (HWND h : WindowManager::Get().TopLevelWindows()) ::SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

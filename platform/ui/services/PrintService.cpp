/*
 * Sends the print command straight to the preview's source window, returning after that window has
 * handled it.
 */
#include "platform/ui/services/PrintService.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"

BOOL PrintPreviewed(const PrintedDocument& preview) {
  if (!preview.source || !IsWindow(preview.source)) return FALSE;
  ::SendMessage(preview.source, WM_COMMAND, ID_FILE_PRINT, 0);
  return TRUE;
}

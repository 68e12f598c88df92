/*
 * Shows a settings page's warning in a message box owned by that page, building the title from the
 * application's name when the caller passes caption 0.
 */
#include "manager/trading/settings/PageWarning.h"

#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"

void WarnOnSettingsPage(CWnd& page, UINT text, UINT caption) {
  const CString title = caption != 0
                            ? LoadResText(caption)
                            : FormatResText(kTextSettings, LoadResText(kTextAppTitle).GetString());
  XMessageBox(page.GetSafeHwnd(), LoadResText(text), title, MB_OK | MB_ICONWARNING, nullptr);
}

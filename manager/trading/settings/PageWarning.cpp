#include "manager/trading/settings/PageWarning.h"

#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/MessageBox.h"

void WarnOnSettingsPage(CWnd& page, UINT text) {
  constexpr UINT kTextSettingsCaption = 3427;
  constexpr UINT kTextAppTitle = 3259;
  const CString caption =
      FormatResText(kTextSettingsCaption, LoadResText(kTextAppTitle).GetString());
  XMessageBox(page.GetSafeHwnd(), LoadResText(text), caption, MB_OK | MB_ICONWARNING, nullptr);
}

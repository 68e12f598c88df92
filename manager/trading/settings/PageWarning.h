#pragma once
// The warning a settings page shows when it refuses to be left: the text with the sheet's
// caption, or the page's own where it has one, owned by the page.

#include "platform/base/Types.h"

class CWnd;

void WarnOnSettingsPage(CWnd& page, UINT text, UINT caption = 0);

#pragma once
// The station's settings sheet (the main window's Settings command). It holds the main list's
// page, when the caller gives one, the hot-key page and the miscellaneous page (the destination
// lists, stored on OK); Run copies the hot-key settings in, runs
// the sheet and, on OK, stores them in the layout file, hands the mode and override modifier to
// the hot-key table, commits the hot-key file the page wrote and rebuilds the key translations.
// The caller applies its own page after an OK.

#include "manager/trading/hotkeys/HotkeysPage.h"
#include "manager/trading/swipe/MiscVurPage.h"
#include "platform/ui/bars/PropertySheet.h"

class CGlobal;

class COeSettingsSheet : public CPropertySheet {
 public:
  // listPage, when given, comes first.
  explicit COeSettingsSheet(CWnd* parent, CPropertyPage* listPage = nullptr);

  // The whole run; true when closed with OK.
  static bool Run(CGlobal& global, CWnd* parent, CPropertyPage* listPage = nullptr);

  CHotkeysPage m_hotkeysPage;
  CMiscVurPage m_miscPage;
};

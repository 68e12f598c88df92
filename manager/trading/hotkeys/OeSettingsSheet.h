#pragma once
// The order-entry settings sheet (the main window's Settings command). It holds the hot-key
// page; Run copies the settings in, runs the sheet and, on OK, stores them in the layout file,
// hands the mode and override modifier to the hot-key table, commits the hot-key file the page
// wrote and rebuilds the key translations.

#include "manager/trading/hotkeys/HotkeysPage.h"
#include "platform/ui/bars/PropertySheet.h"

class CGlobal;

class COeSettingsSheet : public CPropertySheet {
 public:
  static constexpr UINT kCaption = 7709;

  explicit COeSettingsSheet(CWnd* parent);

  // The whole run; true when closed with OK.
  static bool Run(CGlobal& global, CWnd* parent);

  CHotkeysPage m_hotkeysPage;
};

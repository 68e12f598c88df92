#pragma once
// The station's settings sheet (the main window's Settings command). It holds the main list's
// pages, when the caller gives them, the hot-key page, the order messages page and the
// miscellaneous page (the destination lists); Run copies the settings in, runs the sheet and, on
// OK, stores them in the layout file, hands the mode and override modifier to the hot-key table,
// commits the hot-key file the page wrote, rebuilds the key translations and stores the lists.
// The caller applies its own pages after an OK.

#include <vector>

#include "manager/trading/hotkeys/HotkeysPage.h"
#include "manager/trading/settings/MessagesPage.h"
#include "manager/trading/swipe/MiscVurPage.h"
#include "platform/ui/bars/PropertySheet.h"

class CGlobal;

class COeSettingsSheet : public CPropertySheet {
 public:
  // The caller's pages come first, in their order.
  explicit COeSettingsSheet(CWnd* parent, const std::vector<CPropertyPage*>& ownerPages = {});

  // The whole run; true when closed with OK.
  static bool Run(CGlobal& global, CWnd* parent,
                  const std::vector<CPropertyPage*>& ownerPages = {});

  CHotkeysPage m_hotkeysPage;
  CMessagesPage m_messagesPage;
  CMiscVurPage m_miscPage;
};

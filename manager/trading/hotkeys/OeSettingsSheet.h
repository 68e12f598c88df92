#pragma once
// The station's settings sheet (the main window's Settings command). It holds the main list's
// pages, when the caller gives them, the hot-key page, the order messages page and the
// miscellaneous page (the destination lists); Run copies the settings in, runs the sheet and, on
// OK, stores them in the layout file, hands the mode and override modifier to the hot-key table,
// commits the hot-key file the page wrote, rebuilds the key translations and stores the lists.
// The caller applies its own pages after an OK and announces the change the run returns.

#include <optional>
#include <vector>

#include "manager/admin/SettingsChange.h"
#include "manager/trading/hotkeys/HotkeysPage.h"
#include "manager/trading/settings/MessagesPage.h"
#include "manager/trading/swipe/MiscVurPage.h"
#include "platform/ui/bars/PropertySheet.h"

class CGlobal;

class COeSettingsSheet : public CPropertySheet {
 public:
  // The caller's pages come first, in their order.
  explicit COeSettingsSheet(CWnd* parent, const std::vector<CPropertyPage*>& ownerPages = {});

  // The whole run; what changed when closed with OK, nothing after Cancel. No page of this sheet
  // edits the order-entry defaults, so it never asks to push them to the open windows.
  static std::optional<SSettingsChange> Run(CGlobal& global, CWnd* parent,
                                            const std::vector<CPropertyPage*>& ownerPages = {});

  CHotkeysPage m_hotkeysPage;
  CMessagesPage m_messagesPage;
  CMiscVurPage m_miscPage;
};

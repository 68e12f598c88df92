#include "manager/trading/hotkeys/HotkeysWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"

void RegisterHotkeysWindows(CWindowRegistry& registry) {
  // The sheet reaches the parts of the live station it reads, not the object the registry hands.
  registry.SetSettingsSheet(
      [](auto& /*station*/, CWnd* parent, const std::vector<CPropertyPage*>& ownerPages) {
        return COeSettingsSheet::Run(SSheetStation::Live(), parent, ownerPages);
      });
}

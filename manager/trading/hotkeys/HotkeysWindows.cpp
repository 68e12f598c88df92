#include "manager/trading/hotkeys/HotkeysWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"

void RegisterHotkeysWindows(CWindowRegistry& registry) {
  registry.SetSettingsSheet(&COeSettingsSheet::Run);
}

/*
 * Hands out the installed dialog service, which is borrowed and never deleted here, or a scripted
 * one while none is set.
 */
#include "platform/ui/services/DialogService.h"

#include "platform/ui/services/ScriptedDialogService.h"

namespace {
DialogService* g_installed = nullptr;
}  // namespace

DialogService& GetDialogService() {
  static ScriptedDialogService* fallback = new ScriptedDialogService;
  return g_installed ? *g_installed : *fallback;
}

void SetDialogService(DialogService* service) { g_installed = service; }

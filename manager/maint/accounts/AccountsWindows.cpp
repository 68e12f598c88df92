/*
 * Registers the account list's window kind with the given registry, pairing its frame class with
 * its view.
 */
#include "manager/maint/accounts/AccountsWindows.h"

#include "manager/core/session/WindowRegistry.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/accounts/AcctListView.h"

void RegisterAccountsWindows(CWindowRegistry& registry) {
  registry.AddKind(CAcctListFrame::kKind, RUNTIME_CLASS(CAcctListFrame),
                   RUNTIME_CLASS(CAcctListView));
}

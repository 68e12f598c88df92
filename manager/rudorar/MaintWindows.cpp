/*
 * Fills the given registry with the maintenance windows by handing it in turn to the folder, mail,
 * traders and accounts registrations.
 */
#include "manager/rudorar/MaintWindows.h"

#include "manager/maint/MaintFolderWindows.h"
#include "manager/maint/accounts/AccountsWindows.h"
#include "manager/maint/mail/MailWindows.h"
#include "manager/maint/traders/TradersWindows.h"

void RegisterMaintWindows(CWindowRegistry& registry) {
  RegisterMaintFolderWindows(registry);
  RegisterMailWindows(registry);
  RegisterTradersWindows(registry);
  RegisterAccountsWindows(registry);
}

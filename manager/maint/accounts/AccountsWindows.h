#pragma once
// What the accounts folder plugs into the station: the account list's window kind.

class CWindowRegistry;

void RegisterAccountsWindows(CWindowRegistry& registry);

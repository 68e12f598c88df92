#include "manager/core/login/LoginHost.h"

namespace {

CLoginHost* g_loginHost = nullptr;

}  // namespace

CLoginHost* GetLoginHost() { return g_loginHost; }

void SetLoginHost(CLoginHost* host) { g_loginHost = host; }

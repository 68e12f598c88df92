#pragma once
// What an open operation hands a new window is the session's (session/WindowArgs.h); the
// windows built on the frames reach it by this name too.

#include "manager/core/session/WindowArgs.h"

#pragma once
// A window's registration for the messages of every account the station holds.

#include <initializer_list>

#include "utility/MsgEnums.h"

class CBaseFrame;

// Registers `frame` for (or, with `on` false, takes it off) these message types of every
// account; false, with nothing sent, when the station holds no account.
bool RegisterForAccounts(CBaseFrame* frame, bool on, std::initializer_list<MsgTypes> types);

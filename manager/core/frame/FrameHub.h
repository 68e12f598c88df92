#pragma once
// The frame hub is the session's (session/FrameHub.h); the windows built on the frames reach it
// by this name too.

#include "manager/core/session/FrameHub.h"

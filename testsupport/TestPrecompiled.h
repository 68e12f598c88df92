#pragma once
// The headers nearly every test unit includes, parsed once a build as the test programs' shared
// precompiled header (ORV_PCH, clang) rather than once a program. Sources still include what
// they use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "manager/Precompiled.h"

// Linked into every test program: a screen that ends with a scripted answer unused fails the test
// it ran in, since the dialog or box the test meant to drive never came up.
#include <gtest/gtest.h>

#include "platform/ui/services/HeadlessScreen.h"

namespace {
const bool kLeftoverScriptsFailTheTest = [] {
  HeadlessScreen::SetLeftoverReporter([](const char* what) { ADD_FAILURE() << what; });
  return true;
}();
}  // namespace

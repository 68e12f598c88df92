// The market scanner worked through the presenter in a logged-in station.

#include <gtest/gtest.h>

#include "manager/market/scanner/ScannerWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "tools/QuoteServer.h"

namespace {

class ScannerOnScreen : public SessionOnScreen {};

}  // namespace

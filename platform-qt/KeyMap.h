#pragma once
// Qt's keys as the model's keys: the virtual key, the scan code and the extended flag (the
// navigation block beside the main keys, keypad Enter and divide, the right Ctrl and Alt).

#include <Qt>
#include <cstdint>

#include "platform/base/Types.h"

struct ModelKey {
  UINT vk = 0;        // 0: a key the model has no code for
  UINT scanCode = 0;  // 0: the model's default for the key
  bool extended = false;
};

// `nativeScanCode` is the display server's key code (X11: the evdev code plus 8), 0 when the
// platform gives none.
ModelKey MapQtKey(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t nativeScanCode);

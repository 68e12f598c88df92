#pragma once
// The keys an order window's quantity and price fields share: keypad digits as lot quantities
// ("NumPadQty", "QuickOeQty", "ExactQty", "ShiftThousands") and a letter typed there starting a
// symbol in the symbol box ("AlphaSym"). The ticket and the level 2 window run them the same way.

#include <functional>

#include "platform/ui/core/Wnd.h"

class CBaseFrame;
class CComboBox;
class CEdit;

struct SOrderFieldKeys {
  CEdit* quantity = nullptr;
  // The price control and the edit field a letter leaves for the symbol box.
  CWnd* price = nullptr;
  CWnd* priceEdit = nullptr;
  // The show-quantity field, where keypad digits stay what they are (may be null).
  CWnd* showQuantity = nullptr;
  // Gives the symbol box the focus and the text, the caret at its end.
  std::function<void(const CString&)> typeSymbol;
};

// Keypad digits 1-9 are that many lots, 0 ten; other keys 0.
int KeypadLots(WPARAM key);

// The next or previous destination of an order window's destination box, wrapping; with the
// trader's quick destination list the list's next or previous entry instead.
void StepDestinationBox(CComboBox& box, bool next);

// Runs the keys above for a message on its way to the window. True when the message was taken;
// `returnFocus` becomes the field a letter left, for the symbol box to give the focus back to.
bool TranslateOrderFieldKey(const MSG& msg, const SOrderFieldKeys& fields, CWnd** returnFocus);

// Ctrl+Tab and Ctrl+Right bring the next window up, Ctrl+Shift+Tab and Ctrl+Left the one before.
// True when the message was such a key.
bool TranslateWindowSwitchKey(const MSG& msg, CBaseFrame& frame);

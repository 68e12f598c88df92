#pragma once
// The display texts of the instrument letters ('E' equities, 'O' options ...), from the
// language pack.

#include "platform/base/String.h"

CString InstrumentCodeToString(char code);
// The letter whose display text equals `text` exactly; 0 when none does.
char InstrumentStringToCode(const CString& text);

#pragma once
// Texts a user types that travel in the wire's text fields: a '~' ends a field there and a NUL
// ends the text, so either would cut or shift what the server reads. Such a text is refused at
// the field it was typed in.

#include <initializer_list>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CWnd;

// "The text cannot contain '~'."
constexpr UINT kNoWireBreakerText = 4439;

bool HasWireBreaker(const CString& text);
// The first of `controls` of `dialog` whose text could not travel; 0 when all can.
int FirstWireBreakerControl(CWnd& dialog, std::initializer_list<int> controls);
// When one of `controls` holds such a text: a warning under `caption` (a text number) and the
// focus on that control. True when every text can travel.
bool RefuseWireBreakers(CWnd& dialog, std::initializer_list<int> controls, UINT caption);

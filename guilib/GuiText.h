#pragma once
// Words of the controls that the language pack may translate: the pack's text of that number
// when the pack has it, else the English word, so the library reads right both inside the
// station and in programs that load no pack.

#include "platform/base/String.h"
#include "platform/base/Types.h"

struct LOGFONT;

CString GuiWord(UINT id, const char* english);

// The size of a font in points on the screen.
int FontPoints(const LOGFONT& font);
// How the settings pages describe a font: its face and size, then ", bold" and ", italic".
CString FontDescriptionText(const LOGFONT& font, int points);

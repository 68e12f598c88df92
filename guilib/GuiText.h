#pragma once
// Words of the controls that the language pack may translate: the pack's text of that number
// when the pack has it, else the English word, so the library reads right both inside the
// station and in programs that load no pack.

#include <optional>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/services/FontDialog.h"

class CWnd;

CString GuiWord(UINT id, const char* english);

// The size of a font in points on the screen.
int FontPoints(const LOGFONT& font);
// How the settings pages describe a font: its face and size, then ", bold" and ", italic".
CString FontDescriptionText(const LOGFONT& font, int points);

// The font dialog of the settings pages and dialogs: screen fonts that exist, without effects or
// script choice, started from `start` (null: the dialog's own start). The chosen font and its
// size in whole points; nothing when the user cancelled.
struct SChosenFont {
  LOGFONT font{};
  int points = 0;
};
constexpr DWORD kSettingsFontFlags = CF_SCREENFONTS | CF_FORCEFONTEXIST | CF_NOSCRIPTSEL;
std::optional<SChosenFont> ChooseSettingsFont(CWnd* parent, const LOGFONT* start,
                                              DWORD flags = kSettingsFontFlags);
// That dialog started from `font` (from nothing when `startFromFont` is false): on OK `font` is
// the choice and control `textId` of `dialog` describes it (FontDescriptionText); false when the
// user cancelled.
bool ChooseShownFont(CWnd& dialog, UINT textId, LOGFONT& font, bool startFromFont = true);

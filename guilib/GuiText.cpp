/*
 * Gives the controls their words and handles font choice for settings. ChooseShownFont runs the
 * dialog through ChooseSettingsFont, stores the result and shows the wording from
 * FontDescriptionText in the caller's dialog.
 */
#include "guilib/GuiText.h"

#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

CString GuiWord(UINT id, const char* english) {
  const auto pack = GetResourceModule();
  if (pack && pack->HasText(id)) return pack->LoadText(id);
  return CString(english);
}

int FontPoints(const LOGFONT& font) {
  CClientDC screen(nullptr);
  // A negative lfHeight is the character height in pixels: -16 on a 96 dpi screen gives 72 * 16 /
  // 96 = 12 points.
  return -MulDiv(72, font.lfHeight, screen.GetDeviceCaps(LOGPIXELSY));
}

CString FontDescriptionText(const LOGFONT& font, int points) {
  CString text = FormatResText(kTextFontFormat, font.lfFaceName, points);
  if (font.lfWeight == 700) text += LoadResText(kTextBold);
  if (font.lfItalic) text += LoadResText(kTextItalic);
  return text;
}

std::optional<SChosenFont> ChooseSettingsFont(CWnd* parent, const LOGFONT* start, DWORD flags) {
  CFontDialog dialog(start, flags, nullptr, parent);
  if (dialog.DoModal() != IDOK) return std::nullopt;
  SChosenFont chosen;
  dialog.GetCurrentFont(&chosen.font);
  // The dialog counts in tenths of a point, so 120 becomes 12.
  chosen.points = dialog.GetSize() / 10;
  return chosen;
}

bool ChooseShownFont(CWnd& dialog, UINT textId, LOGFONT& font, bool startFromFont) {
  const std::optional<SChosenFont> chosen =
      ChooseSettingsFont(&dialog, startFromFont ? &font : nullptr);
  // On cancel the caller's font and the shown text stay as they were.
  if (!chosen) return false;
  font = chosen->font;
  dialog.SetDlgItemText(textId, FontDescriptionText(font, chosen->points));
  return true;
}

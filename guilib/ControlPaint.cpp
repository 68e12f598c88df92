#include "guilib/ControlPaint.h"

#include "platform/ui/core/Wnd.h"

std::unique_ptr<CFont> BoldCopyOf(CFont* font) {
  if (!font) font = CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  LOGFONT lf;
  font->GetLogFont(&lf);
  lf.lfWeight |= FW_BOLD;
  auto bold = std::make_unique<CFont>();
  bold->CreateFontIndirect(&lf);
  return bold;
}

CFont* FontOf(const CWnd& wnd) {
  CFont* font = wnd.GetFont();
  return font ? font : CFont::FromHandle(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

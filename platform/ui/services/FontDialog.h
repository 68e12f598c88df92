#pragma once
// CFontDialog: the font dialog, started from a LOGFONT. The chosen font comes back as a LOGFONT
// and as a size in tenths of a point (at the screen's 96 pixels per inch); without CF_EFFECTS
// the user can't change underline, strike-out or colour.

#include "platform/base/String.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/services/CommonDialog.h"

class CDC;

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_NOSCRIPTSEL = 0x00800000;

struct CHOOSEFONT {
  DWORD Flags = 0;
  LOGFONT* lpLogFont = nullptr;  // the dialog's own m_lf
  int iPointSize = 0;            // tenths of a point
  COLORREF rgbColors = 0;
};

class CFontDialog : public CCommonDialog {
 public:
  explicit CFontDialog(const LOGFONT* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* printerDC = nullptr, CWnd* parent = nullptr);

  INT_PTR DoModal() override;

  void GetCurrentFont(LOGFONT* font) const;
  CString GetFaceName() const { return m_lf.lfFaceName; }
  int GetSize() const { return m_cf.iPointSize; }
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return m_lf.lfWeight; }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_BOLD ? TRUE : FALSE; }
  BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

  CHOOSEFONT m_cf;
  LOGFONT m_lf;
};

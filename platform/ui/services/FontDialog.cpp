#include "platform/ui/services/FontDialog.h"

#include <cstdlib>

#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"

CFontDialog::CFontDialog(const LOGFONT* initial, DWORD flags, CDC*, CWnd* parent)
    : CCommonDialog(parent) {
  m_cf.Flags = flags;
  m_cf.lpLogFont = &m_lf;
  if (initial) {
    m_lf = *initial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
}

INT_PTR CFontDialog::DoModal() {
  CommonDialogRequest request;
  request.kind = CommonDialogKind::kFont;
  request.flags = m_cf.Flags;
  CommonDialogAnswer answer;
  answer.font = m_lf;
  const int initialSize =
      m_lf.lfHeight ? MulDiv(std::abs(static_cast<int>(m_lf.lfHeight)), 720, kScreenDpi) : 0;
  answer.pointSize = initialSize;
  answer.color = m_cf.rgbColors;
  if (!Ask(request, answer)) return IDCANCEL;

  LOGFONT chosen = answer.font;
  chosen.lfFaceName[sizeof(chosen.lfFaceName) - 1] = '\0';
  if (!(m_cf.Flags & CF_EFFECTS)) {
    chosen.lfUnderline = m_lf.lfUnderline;
    chosen.lfStrikeOut = m_lf.lfStrikeOut;
  } else {
    m_cf.rgbColors = answer.color & 0xFFFFFF;
  }
  // A size chosen in points wins over the pixel height, which rounds (10 points read back from
  // 13 pixels would be 9.8); with the height left as it was, the size also sets the height.
  if (answer.pointSize > 0 && answer.pointSize != initialSize) {
    if (chosen.lfHeight == m_lf.lfHeight) chosen.lfHeight = -MulDiv(answer.pointSize, kScreenDpi, 720);
    m_cf.iPointSize = answer.pointSize;
  } else {
    m_cf.iPointSize = chosen.lfHeight
                          ? MulDiv(std::abs(static_cast<int>(chosen.lfHeight)), 720, kScreenDpi)
                          : answer.pointSize;
  }
  m_lf = chosen;
  return IDOK;
}

void CFontDialog::GetCurrentFont(LOGFONT* font) const {
  if (font) *font = m_lf;
}

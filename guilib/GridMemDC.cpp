/*
 * Draws through a bitmap unless the target is a printer, whose handle is used directly; the
 * constructor sets this up and the destructor copies the picture and lets go.
 */
#include "guilib/GridMemDC.h"

CGridMemDC::CGridMemDC(CDC* target)
    : m_target(target), m_offScreen(target && target->GetKind() != CDC::Kind::Printer) {
  if (!target) return;
  target->GetClipBox(&m_rect);
  if (m_offScreen) {
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height());
    m_oldBitmap = SelectObject(&m_bitmap);
    // With a clip box starting at (40, 100), drawing at (40, 100) lands on the bitmap's pixel (0,
    // 0).
    SetWindowOrg(m_rect.left, m_rect.top);
  } else {
    // The printer's own handle, borrowed.
    m_hDC = target->GetSafeHdc();
    m_bPrinting = target->IsPrinting();
  }
}

CGridMemDC::~CGridMemDC() {
  if (!m_target) return;
  if (m_offScreen) {
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left,
                     m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
    DeleteDC();
  } else {
    // The handle belongs to the target, so it is dropped here and not deleted.
    m_hDC = nullptr;
  }
}

/*
 * Shows one resource bitmap in a dialog bar docked at the top and paints everything around it in
 * one background colour. CreateBanner makes the bar first, because the picture control has to
 * exist before LoadPicture can fill it. The bar owns both the bitmap and the brush.
 */
#include "manager/core/frame/BannerBar.h"

#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/wrappers/Static.h"

BEGIN_MESSAGE_MAP(CBannerBar, CDialogBar)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBannerBar::CBannerBar() { m_brush.CreateSolidBrush(kBackground); }

CBannerBar::~CBannerBar() {
  if (m_bitmap) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
}

BOOL CBannerBar::CreateBanner(CWnd* parent, UINT bitmapId) {
  if (!Create(parent, kTemplate, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, kTemplate)) return FALSE;
  LoadPicture(bitmapId);
  return TRUE;
}

void CBannerBar::LoadPicture(UINT id) {
  auto* picture = static_cast<CStatic*>(GetDlgItem(kPicture));
  if (!picture) return;
  if (m_bitmap) ::DeleteObject(reinterpret_cast<HGDIOBJ>(m_bitmap));
  m_bitmap = LoadResBitmap(id);
  // A failed load is recorded as 0, so GetBitmapId does not name a picture that is not shown.
  m_bitmapId = m_bitmap ? id : 0;
  picture->SetBitmap(m_bitmap);
}

HBRUSH CBannerBar::OnCtlColor(CDC* dc, CWnd*, UINT kind) {
  if (kind == CTLCOLOR_STATIC) dc->SetBkColor(kBackground);
  // The system paints with this brush but does not take it over; it stays a member for the bar's
  // lifetime.
  return reinterpret_cast<HBRUSH>(m_brush.GetSafeHandle());
}

BOOL CBannerBar::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, &m_brush);
  // TRUE tells the system that the background is done, so it does not erase it again.
  return TRUE;
}

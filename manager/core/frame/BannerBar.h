#pragma once
// CBannerBar: the logo strip across the top of the main window, a dialog bar holding one picture
// on the station's dark blue.

#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class CBannerBar : public CDialogBar {
 public:
  static constexpr UINT kTemplate = 139;
  static constexpr int kPicture = 1080;
  static constexpr COLORREF kBackground = RGB(0, 48, 107);

  CBannerBar();
  ~CBannerBar() override;

  // Creates the bar showing the pack's bitmap `bitmapId`.
  BOOL CreateBanner(CWnd* parent, UINT bitmapId);
  // Which picture the bar shows (0 before it loaded one).
  UINT GetBitmapId() const { return m_bitmapId; }

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadPicture(UINT id);

  CBrush m_brush;
  HBITMAP m_bitmap = nullptr;
  UINT m_bitmapId = 0;
};

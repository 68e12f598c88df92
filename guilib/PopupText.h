#pragma once
// A small tooltip-like popup showing one line of text at a point, after an optional delay,
// that may hide itself after a second delay. Setting its text sizes it around the text,
// growing right from its anchor or, right-justified, to the left.

#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiObjects.h"

class CPopupText : public CWnd {
  DECLARE_DYNAMIC(CPopupText)

 public:
  static constexpr UINT kRightJustify = 0x0001;  // the style bit of Create
  static constexpr UINT_PTR kShowTimer = 1;
  static constexpr UINT_PTR kHideTimer = 2;

  CPopupText();

  CSize m_szMargins{4, 4};

  // Made hidden at the point; the window text then gives it its size.
  using CWnd::Create;
  int Create(CPoint pt, CWnd* parent, UINT style = 0, UINT id = 0);
  // 0 shows it now.
  void ShowDelayed(UINT ms);
  // The delay after which it hides itself the next time it shows; 0 never.
  void SetHideTimer(UINT ms) { m_hideDelay = ms; }
  void Cancel();
  void SetTextFont(CFont* font);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
  UINT m_style = 0;
  UINT m_hideDelay = 0;
};

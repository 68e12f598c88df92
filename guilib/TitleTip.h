#pragma once
// CTitleTip: the grid's pop-up that shows the whole text of a cell too narrow for it. It shows
// only when the text does not fit and the application has the focus, holds the mouse while the
// pointer stays over the cell, and hands any other mouse or key input back to the window under
// the pointer (or its parent) as it hides.

#include "guilib/GridCell.h"
#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiObjects.h"

class CTitleTip : public CWnd {
  DECLARE_DYNAMIC(CTitleTip)

 public:
  CTitleTip();
  ~CTitleTip() override;

  using CWnd::Create;
  BOOL Create(CWnd* parent);
  // The window the tip shows over; it is created on first showing.
  void SetParentWnd(CWnd* parent) { m_pParentWnd = parent; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  // `title` and `hover` are in the parent's client coordinates; default colours leave the
  // system tooltip colours.
  void Show(CRect title, const char* text, int xOffset = 0, const CRect* hover = nullptr,
            const LOGFONT* font = nullptr, COLORREF textColor = CLR_DEFAULT_GRID,
            COLORREF backColor = CLR_DEFAULT_GRID);
  void Hide();
  BOOL DestroyWindow() override;
  const CString& GetShownText() const { return m_text; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  // Hides, then gives a mouse message to the window under the screen point: in its client area
  // as the client message, elsewhere as the non-client one with the hit code.
  void PassOn(UINT msg, WPARAM wParam, CPoint screen);

  CWnd* m_pParentWnd = nullptr;
  CRect m_rectHoverScreen;  // kept in screen coordinates: the tip moves after it is set
  DWORD m_lastLeftPress = static_cast<DWORD>(-1);
  UINT m_dblClickTime;
  BOOL m_bCreated = FALSE;
  CString m_text;
  CFont m_font;
  COLORREF m_textColor = CLR_DEFAULT_GRID;
  COLORREF m_backColor = CLR_DEFAULT_GRID;
};

#pragma once
// CStatic: the wrapper of a static control (text, icon, bitmap, frame, owner-drawn area).

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)

 public:
  using CWnd::Create;
  BOOL Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id = IDC_STATIC);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;

  virtual void DrawItem(LPDRAWITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

#pragma once
// CButton: the wrapper of a button control (push, check, radio, group box, owner-drawn).
// Owner-drawn subclasses override DrawItem, which the parent's WM_DRAWITEM reaches by
// reflection.

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"

class CBitmap;

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  using CWnd::Create;
  BOOL Create(const char* caption, DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  // A click as the user makes it: automatic buttons change their check, the parent hears it.
  void Click();

  virtual void DrawItem(LPDRAWITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

#pragma once
// CCtrlView: a view that is a standard control (a list, a tree, an edit). The control's class
// procedure paints and handles the input; the view adds its document, command routing and the
// notifications its frame reflects back to it.

#include "platform/base/String.h"
#include "platform/ui/frames/View.h"

class CCtrlView : public CView {
  DECLARE_DYNAMIC(CCtrlView)

 public:
  CCtrlView(const char* className, DWORD defaultStyle);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC* dc) override;
  void OnPaint();
  DECLARE_MESSAGE_MAP()

  CString m_strClass;
  DWORD m_dwDefaultStyle = 0;
};

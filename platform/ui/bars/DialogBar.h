#pragma once
// CDialogBar: a control bar laid out from a dialog template, along the top or bottom of its
// frame (or on the left). Its controls take command updates at idle time, tooltips and colours
// from the bar, Tab moves between them, and their commands go on to the frame and its view.

#include "platform/ui/bars/ControlBar.h"
#include "platform/ui/draw/GdiObjects.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)

 public:
  // `style` holds CBRS_ values (alignment, borders, tooltips); the bar starts shown.
  virtual BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  UINT m_nIDTemplate = 0;

 private:
  // The generic window creation stays out of callers' reach, as when this class's own Create
  // hid it; naming it here only tells the compiler the hiding is meant.
  using CControlBar::Create;
  CFont m_font;
};

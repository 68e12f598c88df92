#pragma once
// CFormView: a view laid out from a dialog template. Its controls are created from the
// template when the view is; it can size its frame to the template (ResizeParentToFit), it
// paints its background only around its controls, and it gives its controls dialog keyboard
// navigation.

#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/View.h"

class CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)

 public:
  explicit CFormView(UINT templateId);
  UINT GetTemplateId() const { return m_nIDTemplate; }
  // The template's size in pixels.
  CSize GetTemplateSize() const { return m_templateSize; }
  // Resizes the frame so that the view's client area is the template's size; with
  // `shrinkOnly` a frame that is already smaller keeps its size.
  void ResizeParentToFit(BOOL shrinkOnly = TRUE);
  BOOL PreTranslateMessage(MSG* msg) override;
  // Puts the members into the controls, then the view's own initial update.
  void OnInitialUpdate() override;

 protected:
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  UINT m_nIDTemplate;
  CSize m_templateSize;
  CFont m_font;
};

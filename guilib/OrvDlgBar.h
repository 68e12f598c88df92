#pragma once
// A dialog bar that paints one chosen control, and the control with id 1001, on a background
// colour of its own.

#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/draw/GdiObjects.h"

class COrvDlgBar : public CDialogBar {
  DECLARE_DYNAMIC(COrvDlgBar)

 public:
  static constexpr int kAlwaysColouredId = 1001;

  COrvDlgBar();

  // The owner sets it directly, then calls UpdateEditBrush.
  COLORREF m_color;

  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId, int colouredId);
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override {
    return Create(parent, templateId, style, barId, -1);
  }
  void UpdateEditBrush();

 protected:
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  int m_colouredId = -1;
  CBrush m_brush;
};

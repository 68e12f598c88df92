#pragma once
// The owner-drawn push button of the order windows (the coloured buy and sell buttons among
// them): its face in the owner's colour with a lighter band above, lightened under the mouse.

#include "platform/ui/wrappers/Button.h"

class COrvButton : public CButton {
  DECLARE_DYNAMIC(COrvButton)

 public:
  COrvButton();
  // How many of the three components are at 255.
  static int ColorsAtMax(int red, int green, int blue);
  // The face colour with 192 shared out among its components, none beyond 255.
  static COLORREF LighterColor(COLORREF face);
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  bool IsHovered() const { return m_hovered; }

  // Set directly by the owning window.
  COLORREF m_faceColor;
  COLORREF m_textColor;

 protected:
  void OnMouseMove(UINT flags, CPoint pt);
  void OnMouseLeave();
  bool m_hovered = false;
  DECLARE_MESSAGE_MAP()
};

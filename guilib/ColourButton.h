#pragma once
// A push button showing a colour swatch and a drop-down arrow. A click opens the colour popup
// under it; what the popup reports updates the button and goes on to the parent as
// 2025 (colour changed), 2026 (opened), 2027 (closed), 2028 (accepted) and 2029 (cancelled),
// sent with the colour in wParam and the button's id in lParam. CLR_DEFAULT is the automatic
// colour, shown as the default colour.

#include "platform/base/String.h"
#include "platform/ui/wrappers/Button.h"

class CColourButton : public CButton {
  DECLARE_DYNCREATE(CColourButton)

 public:
  CColourButton();

  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return m_colour; }
  void SetDefaultColor(COLORREF colour) { m_default = colour; }
  COLORREF GetDefaultColor() const { return m_default; }
  void SetDefaultText(const CString& text) { m_defaultText = text; }
  void SetCustomText(const CString& text) { m_customText = text; }
  void SetTrackSelection(int on) { m_trackSelection = on; }
  int GetTrackSelection() const { return m_trackSelection; }
  bool IsPopupOpen() const { return m_popupOpen != 0; }

  // A filled triangle: direction 0 down, 1 up, 2 left, 3 right.
  static void DrawArrow(CDC* dc, const CRect& rect, int direction, COLORREF colour);
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnClicked();
  LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
  LRESULT OnSelEndCancel(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Tell(UINT message, COLORREF colour);

  COLORREF m_colour;
  COLORREF m_default;
  CString m_defaultText;
  CString m_customText;
  int m_popupOpen = 0;
  int m_trackSelection = 0;
};

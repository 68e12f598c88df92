#pragma once
// The colour picker that drops down under a colour button: a palette, an entry for the
// automatic colour and one for more colours (the colour dialog). It reports to the window that
// opened it by sending 2025 for a colour the user is pointing at, 2028 for the colour chosen
// (CLR_DEFAULT for automatic) and 2029 with the colour it was opened with when cancelled, each
// with the colour in wParam; then it closes and deletes itself once its handler has returned.
// Arrows move, Enter chooses, Escape, a click outside or losing the focus cancel.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/core/Wnd.h"

class CColourPopup : public CWnd {
  DECLARE_DYNAMIC(CColourPopup)

 public:
  static constexpr int kColumns = 8;
  static constexpr int kBoxSize = 18;
  static constexpr int kMargin = 4;
  static constexpr int kTextRowHeight = 22;
  // Cells that are not palette colours.
  static constexpr int kAutomaticCell = -1;
  static constexpr int kCustomCell = -2;
  static constexpr int kNoCell = -3;

  // Opens at a screen point; the object deletes itself when closed.
  static CColourPopup* Open(CPoint screen, COLORREF colour, CWnd* reportTo,
                            const CString& defaultText, const CString& customText);

  static const std::vector<COLORREF>& Palette();
  // Where a cell lies in the popup's client area.
  CRect CellRect(int cell) const;
  int GetSelectedCell() const { return m_selected; }

 protected:
  CColourPopup(COLORREF colour, CWnd* reportTo, const CString& defaultText,
               const CString& customText);
  void PostNcDestroy() override;
  void OnPaint();
  void OnMouseMove(UINT flags, CPoint pt);
  void OnLButtonUp(UINT flags, CPoint pt);
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  DECLARE_MESSAGE_MAP()

 private:
  CSize ClientSize() const;
  int CellAt(CPoint pt) const;
  COLORREF ColourOf(int cell) const;
  // Points at a cell: it is drawn selected and a palette or automatic cell is reported.
  void Select(int cell);
  // Reports the outcome and closes.
  void Finish(UINT message, COLORREF colour);
  void ChooseCustom();

  COLORREF m_initial;
  HWND m_reportTo;
  CString m_defaultText;
  CString m_customText;
  int m_selected = kNoCell;
  bool m_finished = false;
};

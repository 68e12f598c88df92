#pragma once
// A status bar whose first 20 panes paint themselves with their own colours, alignment and
// boldness, optionally as a gradient bar showing a value against a maximum, and which tells
// its parent of double clicks. The panes it paints are the owner-drawn ones (SBPS_OWNERDRAW).

#include <array>

#include "platform/ui/bars/StatusBar.h"

class COrvStatusBar : public CStatusBar {
  DECLARE_DYNAMIC(COrvStatusBar)

 public:
  static constexpr int kPanes = 20;

  COrvStatusBar();

  // Panes 0 to 19; callers keep to them.
  void SetTextColor(int pane, COLORREF color) { Pane(pane).text = color; }
  COLORREF GetTextColor(int pane) const { return Pane(pane).text; }
  void SetBkgrndColor(int pane, COLORREF color) { Pane(pane).background = color; }
  COLORREF GetBkgrndColor(int pane) const { return Pane(pane).background; }
  void SetTextFormat(int pane, UINT format) { Pane(pane).format = format; }
  UINT GetTextFormat(int pane) const { return Pane(pane).format; }
  void SetBold(int pane, bool bold) { Pane(pane).bold = bold; }
  bool GetBold(int pane) const { return Pane(pane).bold; }
  void SetHistogram(int pane, bool on, bool leftToRight, COLORREF start, COLORREF end);
  void SetHistogramValues(int pane, int value, int maximum);

  // The pane under a point of the bar (of the parent's client area when the parent is a
  // dialog), -1 for none.
  int GetPaneAtPoint(CPoint pt) const;
  void DrawPane(int pane, CRect rect, CDC* dc);
  // Paints the bar of a histogram pane and gives the part it filled.
  void DrawHistogram(CDC* dc, const CRect& rect, int pane, CRect* filled);
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  void OnLButtonDblClk(UINT flags, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  struct PaneLook {
    COLORREF background = 0;
    COLORREF text = 0;
    UINT format = 1;  // DT_CENTER
    bool bold = false;
    bool histogram = false;
    bool leftToRight = false;
    COLORREF start = 0;
    COLORREF end = 0;
    int value = 0;
    int maximum = 0;
  };
  PaneLook& Pane(int pane) { return m_panes[static_cast<std::size_t>(pane)]; }
  const PaneLook& Pane(int pane) const { return m_panes[static_cast<std::size_t>(pane)]; }
  std::array<PaneLook, kPanes> m_panes;
};

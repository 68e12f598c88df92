#pragma once
// CSplitterWnd: a static splitter that divides its area into rows and columns of panes (views,
// or another splitter), with a bar between them the user drags. Each row and column has an
// ideal and a minimum size: panes are laid out in order at their ideal size, the last one takes
// the rest, and a pane left smaller than its minimum is hidden (an ideal of 99999 leaves the
// others nothing). Pane ids run from IDW_PANE_FIRST by row and column.

#include <vector>

#include "platform/ui/core/Wnd.h"

struct CCreateContext;
struct CRuntimeClass;

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)

 public:
  BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = IDW_PANE_FIRST);
  virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, CSize initialSize,
                          CCreateContext* context);
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const;
  BOOL IsChildPane(CWnd* wnd, int* row, int* col) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetColumnInfo(int col, int ideal, int minimum);
  void GetColumnInfo(int col, int& current, int& minimum) const;
  virtual void RecalcLayout();
  // The thickness of the bars between panes.
  static constexpr int kSplitterBar = 6;

 protected:
  struct RowColInfo {
    int ideal = 0;
    int minimum = 10;
    int current = 0;
  };
  static void Layout(std::vector<RowColInfo>& infos, int size);
  // The bar under a client point: rows first (a horizontal bar), -1 for none.
  bool BarAt(CPoint pt, bool* horizontal, int* index) const;

  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint pt);
  void OnMouseMove(UINT flags, CPoint pt);
  void OnLButtonUp(UINT flags, CPoint pt);
  void OnCaptureChanged(CWnd* wnd);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

  std::vector<RowColInfo> m_rows;
  std::vector<RowColInfo> m_cols;

 private:
  bool m_tracking = false;
  bool m_trackHorizontal = false;
  int m_trackIndex = -1;
  int m_trackPos = 0;
};

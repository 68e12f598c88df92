#pragma once
// A report list whose column widths the user cannot change while it is fixed, and which passes
// column-layout changes (message 33286) on to its parent.

#include "platform/ui/wrappers/ListCtrl.h"

class CFixedListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CFixedListCtrl)

 public:
  void SetFixed(bool fixed) { m_fixed = fixed; }
  bool GetFixed() const { return m_fixed; }
  // The next erase paints the list's borders and the area below its items once itself.
  void EraseOnceMore() { m_eraseDone = false; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnWindowPosChanged(WINDOWPOS* pos);
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnColumnWidth(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_fixed = true;
  bool m_eraseDone = true;
};

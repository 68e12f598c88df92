#pragma once
// CTotalsBar: the one-line list over or under a list window's rows that shows the window's
// totals row. The bar is one row of the list's font high, however tall its template made it, and
// the list fills it; each window paints the row its own way.

#include "platform/ui/bars/DialogBar.h"

class CDC;
class CListCtrl;

class CTotalsBar : public CDialogBar {
  DECLARE_DYNAMIC(CTotalsBar)

 public:
  static constexpr UINT kTemplate = 289;
  static constexpr UINT kListId = 1759;

  // The bar with its list selecting whole rows; FALSE when either could not be made.
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT barId) override;
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CListCtrl* GetList() const;

 protected:
  // Before each paint of the list.
  virtual void OnPrePaint(CListCtrl& list);
  // Paints item `item` of the list in `rect`; false leaves the item to the list.
  virtual bool PaintItem(CListCtrl& list, CDC& dc, int item, const CRect& rect, bool selected);

  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

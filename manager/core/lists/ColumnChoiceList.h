#pragma once
// CColumnChoiceList: the column list of a list window's settings page, a check list with one item
// per column the window offers, ticked when the column is shown. It serves the two ways the
// windows keep their columns: a flag per column at a fixed place (the position summary, the stock
// watch, the main account list), or a layout of the shown columns' ids and widths in display
// order (the order monitor: its shown columns first, in their order, then the others). Items keep
// their order: a column's place in the layout follows from the checks.

#include <functional>
#include <span>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CColumnChoiceList : public CCheckListBox {
 public:
  // Takes over the page's list control `id`, with automatic check boxes.
  BOOL Attach(int id, CWnd* page);

  // One item per title, ticked where `shown` holds a value above 0 (titles cut at `titleChars`
  // when given).
  void ShowChoices(std::span<const CString> titles, std::span<const int> shown,
                   int titleChars = -1);
  // The checks, item by item, as 1 and 0 into `shown` (as many as both hold).
  void ReadChoices(std::span<int> shown) const;

  // The layout's columns that `offered` takes, ticked and in layout order, then every other
  // offered column of `master`, unticked, at `newWidth`; a column is listed once (by its title,
  // as the list box finds titles: ignoring case).
  void ShowLayout(std::span<const COrvColumn> layout, std::span<const int> master,
                  const std::function<bool(int id)>& offered,
                  const std::function<CString(int id)>& title, int newWidth);
  // The ticked columns in list order from element 1 of `layout`; element 0 and every element
  // after them unused.
  void ReadLayout(std::span<COrvColumn> layout) const;

  // Every item ticked or cleared.
  void CheckAll(bool shown);
  // Only the items at these places ticked.
  void CheckOnly(std::span<const int> items);

 private:
  // The column of each item of a layout list.
  std::vector<COrvColumn> m_columns;
};

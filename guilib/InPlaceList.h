#pragma once
// CInPlaceList: the drop-down list a combo, price or quantity cell opens over itself, with
// CComboEdit as its edit part (in the editable style). The price type steps the price with the
// arrow keys, keeps typed prices well formed and picks reference prices by letter; the quantity
// type has the quantity shortcuts. The list ends like the in-place edit: Tab, Enter or Escape
// (restoring the text) after a key was pressed in it, Ctrl with an arrow or page key, a chosen
// item, or the focus going elsewhere; it then tells the grid once and closes.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CInPlaceList;

enum class InPlaceListType { Plain = 0, Price = 1, Quantity = 2 };

// How a price list steps and takes prices: the arrow keys' increments (up/down, left/right,
// each also with Shift), whether the text may be edited, and whether negatives are allowed.
struct PriceStepping {
  double inc = 0.01;
  double incLR = 0;
  double shiftInc = 0;
  double shiftIncLR = 0;
  bool allowEdit = true;
  bool negative = false;
};

class CComboEdit : public CEdit {
  DECLARE_DYNAMIC(CComboEdit)

 public:
  PriceStepping m_price;
  CInPlaceList* m_pList = nullptr;

 protected:
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  // The price stepped by `amount` (a reference price by its offset).
  void Step(double amount);
  bool AcceptsPriceChar(UINT ch);
};

class CInPlaceList : public CComboBox {
  DECLARE_DYNAMIC(CInPlaceList)

 public:
  CInPlaceList(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
               const std::vector<CString>& options, const CString& initText, UINT firstChar,
               InPlaceListType type);
  ~CInPlaceList() override;
  void EndEdit();
  InPlaceListType GetType() const { return m_type; }
  // The edit part (the editable style only).
  CComboEdit* GetEdit() { return m_edit.GetSafeHwnd() ? &m_edit : nullptr; }
  void KeyDownSeen() { m_keyDownSeen = true; }
  // Tab, Enter or Escape released: ends editing once a key was pressed in the list.
  void EndKey(UINT ch);
  // Ctrl with an arrow or page key: ends editing in the pure-list style.
  void CtrlMoveKey(UINT ch);

 protected:
  void PostNcDestroy() override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  void OnDropDown();
  void OnSelendOK();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsPureList() const;
  void SetDropDownWidth();
  // The item beginning with `text` selected, else `text` set.
  void ShowText(const CString& text);

  CComboEdit m_edit;
  CString m_initText;
  int m_nNumLines = 20;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar = 0;
  bool m_keyDownSeen = false;
  bool m_ending = false;
  InPlaceListType m_type;
};

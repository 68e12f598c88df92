#pragma once
// CInPlaceEdit: the short-lived editor a grid cell opens over itself. It takes the first key
// that started the edit, filters what the user types by its type (plain, quantity, decimal,
// integer), grows to fit its text, and ends on Tab, Enter, Escape (which restores the text), Ctrl
// with an arrow or page key, or the loss of the focus: it then tells the grid once, with the
// final text and the key that ended it, and closes; its window's end deletes the object.

#include "platform/ui/wrappers/Edit.h"

class CGridCtrl;

enum class InPlaceType { Plain = 0, Quantity = 1, Decimal = 2, Integer = 4 };

constexpr UINT LVN_ENDLABELEDITA = LVN_ENDLABELEDIT;

// Ctrl with PgUp, PgDn or an arrow: ends an in-place editor and moves in the grid.
bool IsCtrlMoveKey(UINT ch);
// Tab, Enter or Escape: ends an in-place editor once a key was pressed in it.
bool IsEndKey(UINT ch);
// The quantity shortcuts: F 500, M 1000, H and K append 00 and 000 to a text beginning with 1
// to 9 (else nothing); the whole text is then selected. False for other keys.
bool ApplyQuantityKey(CEdit& edit, UINT ch);
// Tells the editor's owner (else its parent, the grid) that editing of (row, col) ended with
// `text` and the key `lastKey`, when that window still exists.
void SendEndEditNotice(CWnd& editor, int row, int col, UINT lastKey, const CString& text);

class CInPlaceEdit : public CEdit {
  DECLARE_DYNAMIC(CInPlaceEdit)

 public:
  CInPlaceEdit(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
               const CString& initText, UINT firstChar, InPlaceType type, int precision = 99,
               bool negative = false);
  ~CInPlaceEdit() override;
  void EndEdit();
  int Row() const { return m_nRow; }
  int Column() const { return m_nColumn; }
  UINT LastKey() const { return m_nLastChar; }

 protected:
  void PostNcDestroy() override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  // Whether the type lets `ch` through at the current selection.
  bool Accepts(UINT ch);
  void Widen();
  DECLARE_MESSAGE_MAP()

  int m_nRow;
  int m_nColumn;
  UINT m_nLastChar = 0;
  CRect m_Rect;
  bool m_keyDownSeen = false;
  InPlaceType m_type;
  int m_precision;
  bool m_negative;
  CString m_initText;
};

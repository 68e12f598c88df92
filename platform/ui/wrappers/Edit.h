#pragma once
// CEdit: the wrapper of an edit control. Every operation is a message to the control, so a
// subclass (the order-entry edits) sees and may change each one in its message map.

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  // Byte offsets of the selection; the caret is at its end.
  void GetSel(int& start, int& end) const;
  DWORD GetSel() const;
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();
  void LimitText(int chars = 0);
  void SetLimitText(UINT chars) { LimitText(static_cast<int>(chars)); }
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void SetMargins(UINT left, UINT right);
  DWORD GetMargins() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void SetPasswordChar(char ch);
  char GetPasswordChar() const;
  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  // Copies a line into `buffer` of `maxLength` bytes (no NUL is added); the bytes copied.
  int GetLine(int line, char* buffer, int maxLength) const;
  CString GetLine(int line) const;
  int GetFirstVisibleLine() const;
  void LineScroll(int lines, int chars = 0);
  CPoint PosFromChar(UINT charIndex) const;
  int CharFromPos(CPoint pt) const;
  void GetRect(CRect* rect) const;
};

// The wrapper of a short-lived edit a control made (a label editor): its own wrapper when it
// has one (null when that is no CEdit), else its temporary one.
CEdit* EditWrapperOf(HWND edit);

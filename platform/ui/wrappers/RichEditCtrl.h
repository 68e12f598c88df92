/*
 * Declares the calls on a rich edit control, most of which pass straight to it as one message.
 * Positions are character indexes, and a range runs from its first character up to, but not
 * including, its last.
 */
#pragma once
// CRichEditCtrl: the wrapper of a rich edit control (shown as formatted text).

#include "platform/base/String.h"
#include "platform/ui/controls/RichEditDefs.h"
#include "platform/ui/core/Wnd.h"

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  void SetSel(long start, long end);
  void SetSel(CHARRANGE& range);
  void GetSel(long& start, long& end) const;
  void GetSel(CHARRANGE& range) const;
  CString GetSelText() const;
  // By default the replacement cannot be undone; pass TRUE to keep it in the undo history.
  void ReplaceSel(const char* text, BOOL canUndo = FALSE);
  void HideSelection(BOOL hide, BOOL permanent);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  void LimitText(long chars = 0);
  COLORREF SetBackgroundColor(BOOL systemColor, COLORREF color);
  BOOL SetSelectionCharFormat(CHARFORMAT& format);
  BOOL SetDefaultCharFormat(CHARFORMAT& format);
  BOOL SetWordCharFormat(CHARFORMAT& format);
  DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
  DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
  DWORD SetEventMask(DWORD mask);
  DWORD GetEventMask() const;
  BOOL SetAutoURLDetect(BOOL detect = TRUE);
  int GetLineCount() const;
  // The default -1 means the line that holds the caret.
  int LineIndex(int line = -1) const;
  long LineFromChar(long index) const;
  int LineLength(int index = -1) const;
  // Returns the length of what was put in text; an empty range empties text and returns 0.
  int GetTextRange(int first, int last, CString& text) const;
  long GetTextLength() const;
  long FormatRange(FORMATRANGE* range, BOOL display = TRUE);
  BOOL SetTargetDevice(HDC dc, long lineWidth);
};

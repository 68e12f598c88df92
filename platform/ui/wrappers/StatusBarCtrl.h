/*
 * Declares part-by-part access to a status bar, where parts are counted from 0 and are laid out by
 * SetParts.
 */
#pragma once
// CStatusBarCtrl: the wrapper of a status bar control's parts.

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CStatusBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CStatusBarCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  BOOL SetText(const char* text, int part, int type = 0);
  // The optional type receives the part's drawing type along with the text; null skips it.
  CString GetText(int part, int* type = nullptr) const;
  int GetTextLength(int part, int* type = nullptr) const;
  BOOL SetParts(int count, const int* rights);
  // The count is the room in rights, while the result is the number of parts.
  int GetParts(int count, int* rights) const;
  BOOL GetRect(int part, CRect* rect) const;
  BOOL SetIcon(int part, HICON icon);
  HICON GetIcon(int part) const;
  void SetMinHeight(int height);
};

#pragma once
// CHotKeyCtrl: the wrapper of a hot-key control (a key with HOTKEYF_ modifier bits).

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CHotKeyCtrl : public CWnd {
  DECLARE_DYNAMIC(CHotKeyCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  void SetHotKey(WORD virtualKey, WORD modifiers);
  void GetHotKey(WORD& virtualKey, WORD& modifiers) const;
  DWORD GetHotKey() const;
  CString GetHotKeyName() const;
};

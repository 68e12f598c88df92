#pragma once
// CInPlaceDateTime: the time picker a time cell opens over itself, showing "HH:mm:ss". It ends
// like the other in-place editors (Tab, Enter or Escape after a key pressed in it, Ctrl with an
// arrow or page key, the focus going to another window), writes the chosen time straight into
// the cell's time, tells the grid once and closes. Escape puts the initial time back first.

#include "platform/base/Time.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"

class CInPlaceDateTime : public CDateTimeCtrl {
  DECLARE_DYNAMIC(CInPlaceDateTime)

 public:
  CInPlaceDateTime(CWnd* parent, const CRect& rect, DWORD style, UINT id, int row, int col,
                   CTime* cellTime, UINT firstChar, const CString& initText);
  ~CInPlaceDateTime() override;
  void EndEdit();

 protected:
  void PostNcDestroy() override;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* newWnd);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  CTime* m_pTime;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar = 0;
  bool m_keyDownSeen = false;
  bool m_ending = false;
  CString m_initText;
  CTime m_initTime;
};

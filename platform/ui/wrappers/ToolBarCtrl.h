/*
 * Declares a window class over a toolbar's buttons that names a button in two ways: by command id
 * where its state or info is read or changed, and by index where it is inserted, deleted, fetched
 * or measured. CommandToIndex leads from the first kind to the second.
 */
#pragma once
// CToolBarCtrl: the wrapper of a toolbar control's buttons.

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CImageList;

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)

 public:
  using CWnd::Create;
  // This overload would hide the Create of the base class, so the using line above keeps both
  // callable.
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  BOOL EnableButton(int command, BOOL enable = TRUE);
  BOOL CheckButton(int command, BOOL check = TRUE);
  BOOL PressButton(int command, BOOL press = TRUE);
  BOOL HideButton(int command, BOOL hide = TRUE);
  BOOL IsButtonEnabled(int command) const;
  BOOL IsButtonChecked(int command) const;
  BOOL IsButtonHidden(int command) const;
  BOOL SetState(int command, UINT state);
  int GetState(int command) const;
  BOOL AddButtons(int count, const TBBUTTON* buttons);
  BOOL InsertButton(int index, const TBBUTTON* button);
  BOOL DeleteButton(int index);
  BOOL GetButton(int index, TBBUTTON* button) const;
  int GetButtonCount() const;
  UINT CommandToIndex(UINT command) const;
  BOOL GetItemRect(int index, CRect* rect) const;
  BOOL SetButtonSize(CSize size);
  DWORD GetButtonSize() const;
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;
  BOOL SetButtonInfo(int command, TBBUTTONINFO* info);
  int GetButtonInfo(int command, TBBUTTONINFO* info) const;
  DWORD SetExtendedStyle(DWORD style);
  DWORD GetExtendedStyle() const;
  void AutoSize();
};

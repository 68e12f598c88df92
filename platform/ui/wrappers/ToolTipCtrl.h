#pragma once
// CToolTipCtrl: the wrapper of a tooltip control.

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tool for a window (its text given, asked for with LPSTR_TEXTCALLBACK, or a pack text by
  // number), or for a rectangle of it with an id of its own.
  BOOL AddTool(CWnd* wnd, const char* text = LPSTR_TEXTCALLBACK, const CRect* rect = nullptr,
               UINT_PTR toolId = 0);
  BOOL AddTool(CWnd* wnd, UINT textId, const CRect* rect = nullptr, UINT_PTR toolId = 0);
  void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
  void UpdateTipText(const char* text, CWnd* wnd, UINT_PTR toolId = 0);
  void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0) const;
  void RelayEvent(MSG* msg);
  void Activate(BOOL activate);
  void SetDelayTime(UINT ms);
  void SetDelayTime(DWORD which, int ms);
  int GetDelayTime(DWORD which) const;
  int SetMaxTipWidth(int width);
  int GetToolCount() const;
  void Pop();
  void Update();
  // A tracking tip: its tool's text shown at a screen point until deactivated.
  void TrackPosition(CPoint screen);
  void TrackActivate(CWnd* wnd, BOOL activate, UINT_PTR toolId = 0);

 private:
  TOOLINFO ToolFor(CWnd* wnd, const CRect* rect, UINT_PTR toolId) const;
};

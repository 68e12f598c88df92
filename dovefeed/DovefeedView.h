#pragma once
// The bridge's window: a status icon for each of the six feed connections, and with "Admin"
// the log list, newest line on top. Without "Admin" the window is narrowed to the labels and
// icons.

#include "platform/ui/frames/FormView.h"

class CDovefeedView : public CFormView {
  DECLARE_DYNCREATE(CDovefeedView)

 public:
  CDovefeedView();
  ~CDovefeedView() override;

  void OnInitialUpdate() override;
  // Shows `icon` (kIconDown, kIconNotice or kIconUp) in the status static `staticId` at once.
  void SetStatusIcon(UINT icon, int staticId);
  // With "Admin" on, the line becomes the list's first item; without it, nothing.
  void AddLogLine(const CString& text);
  // The icon a status static shows (kIconDown ...), 0 for none.
  UINT GetStatusIcon(int staticId) const;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_admin = false;
  HICON m_icons[3] = {};
};

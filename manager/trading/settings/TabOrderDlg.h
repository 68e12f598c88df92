#pragma once
// CTabOrderDlg: the order in which the Tab key visits the entry fields of an order window, and
// which of them it visits at all. The trader drags the fields or moves them with the buttons and
// ticks the ones the Tab key stops at; OK hands the table back packed at the front.

#include "guilib/DragCheckListBox.h"
#include "manager/admin/AppSettings.h"
#include "platform/ui/frames/Dialog.h"

class CCmdUI;

class CTabOrderDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 135;
  static constexpr int kFields = 1580;
  static constexpr int kUp = 1291;
  static constexpr int kDown = 1292;
  // The windows whose order the dialog edits; each names its own title.
  static constexpr int kLevelOneWindow = 101;
  static constexpr int kLevelTwoWindow = 102;

  CTabOrderDlg(int windowKind, const TabOrderTable& order, CWnd* parent);

  // The field's name as the list shows it; a number the station does not know is named as such.
  static CString FieldName(int field);

  // What the dialog shows when opened, and after OK what the trader left.
  TabOrderTable order;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnUp() { MoveSelected(-1); }
  void OnDown() { MoveSelected(1); }
  void OnUpdateUp(CCmdUI* cmd);
  void OnUpdateDown(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void MoveSelected(int step);

  int m_windowKind;
  CDragCheckListBox m_fields;
};

#pragma once
// One destination list: its name and instrument kind (fixed once the list exists) and its
// destinations in order, picked from the station's destinations of that instrument and put in
// order by dragging them or with the buttons.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/DragListBox.h"

class CSwipeListDlg;

class CSwipeDestDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 359;
  static constexpr int kName = 1004;
  static constexpr int kKind = 1005;
  static constexpr int kDests = 1006;
  static constexpr int kDest = 1007;
  static constexpr int kAdd = 1008;
  static constexpr int kRemove = 1009;
  static constexpr int kUp = 1010;
  static constexpr int kDown = 1011;

  // `lists` answers whether a new list's name is taken.
  CSwipeDestDlg(CSwipeListDlg* lists, bool multi, CWnd* parent);

  bool m_new = true;
  CString m_name;
  CString m_kind;  // text 3080 or 3082
  CStringList m_dests;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnRemove();
  void OnMove(UINT id);
  void OnKindChange();
  DECLARE_MESSAGE_MAP()

 private:
  // The destinations the chosen instrument may be sent to.
  void FillDestChoice();

  CDragListBox m_order;
  CSwipeListDlg* m_lists;
  bool m_multi;
};

#pragma once
// Which greeks the options ticket's greek bar shows, and in which order: the kinds not shown in
// one list, the shown ones (at most seven, dragged into order) in the other. The window's list
// changes only on OK, and never to an empty one.

#include <vector>

#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/DragListBox.h"
#include "platform/ui/wrappers/ListBox.h"

class CCmdUI;

class COoeGreekBarDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 524;
  static constexpr int kAvailable = 2138;
  static constexpr int kChosen = 2096;
  static constexpr int kAdd = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kMaxChosen = 7;

  // `greeks`: the bar's slots, kinds 1 to 9 (0 an empty slot); rewritten on OK.
  explicit COoeGreekBarDlg(std::vector<int>& greeks, CWnd* parent = nullptr);

  void OnAdd();
  void OnRemove();

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static void Move(CListBox& from, CListBox& to);

  std::vector<int>& m_greeks;
  CListBox m_available;
  CDragListBox m_chosen;
};

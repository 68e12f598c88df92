#pragma once
// CFilterColSymDlg: the condition of a symbol column, either a text the symbol must match or a
// list of symbols of which it must be one. The caller sets the column's kind, its title and the
// condition to edit, runs the dialog and takes the condition back on OK.
//
// A text holding a comma, or a listed value starting with "~", cannot be kept in a column-filter
// file (it would read back as another condition): such input is refused.

#include "guilib/OrderEdits.h"
#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CFilterColSymDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 297;
  static constexpr int kNumberMode = 1057;
  static constexpr int kTextMode = 1058;
  static constexpr int kListMode = 1059;
  static constexpr int kEntry = 1124;
  static constexpr int kList = 1973;
  static constexpr int kAdd = 1090;
  static constexpr int kRemove = 1092;
  static constexpr int kClear = 1562;
  static constexpr int kGroup = 1056;
  static constexpr int kHint = 1061;

  explicit CFilterColSymDlg(CWnd* parent = nullptr);

  int columnKind = 0;
  CString columnTitle;
  CFilterItem condition;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnModeClicked();
  void OnAdd();
  void OnRemove();
  void OnClear();
  void OnUpdateAdd(CCmdUI* cmd);
  void OnUpdateRemove(CCmdUI* cmd);
  void OnUpdateClear(CCmdUI* cmd);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void LayOut();
  bool IsListMode() const;
  void Warn(UINT text, int focus);

  // Symbols come out in capitals; one "*" at the end at most.
  CFilterEdit m_entry;
};

#pragma once
// The allocation templates' dialogs: the editor of a template file, its row dialog, and the
// chooser of the template (and destination) the allocation dialog applies.

#include <vector>

#include "guilib/OrderEdits.h"
#include "manager/trading/monitor/AllocationBook.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ListCtrl.h"

class CCmdUI;
class CNewAllocationDlg;

class CAllocTemplateDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 558;
  static constexpr int kListId = 2095;
  static constexpr int kModeId = 2286;
  static constexpr int kTotalId = 2176;
  static constexpr int kTotalLabelId = 2287;
  static constexpr int kApplyId = 1752;
  static constexpr int kAddId = 1090;
  static constexpr int kEditId = 1091;
  static constexpr int kDeleteId = 1092;
  static constexpr int kClearId = 1105;
  static constexpr int kOpenId = 1775;

  explicit CAllocTemplateDlg(CNewAllocationDlg& owner);

  // Read by the owner after OK.
  BOOL m_bApply = TRUE;
  CString m_strPath;

  const std::vector<CString>& CommNames() const;
  bool IsPercent() const;
  // A row appended with the cells it shows; the total is updated and returned.
  double AppendRow(const CAllocRow& row);
  void ShowRow(int item, const CAllocRow& row);
  // The row a list item shows.
  CAllocRow RowAt(int item) const;
  double UpdateTotal();
  // Loads a template file into the list; false when it cannot be read.
  bool LoadFile(const CString& path);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnClear();
  void OnOpen();
  void OnModeChange();
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  LRESULT OnKickIdle(WPARAM, LPARAM);
  void OnUpdateNeedsRows(CCmdUI* cmd);
  void OnUpdateNeedsOneRow(CCmdUI* cmd);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedRow() const;

  CNewAllocationDlg& m_owner;
  CListCtrl m_list;
};

class CAllocTemplateEntryDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 559;
  static constexpr int kValueId = 1254;
  static constexpr int kValueLabelId = 1156;
  static constexpr int kAccountId = 1260;
  static constexpr int kBoAccountId = 2176;
  static constexpr int kCommNameId = 2177;
  static constexpr int kCommTypeId = 2278;
  static constexpr int kRateId = 2276;
  static constexpr int kRateSpinId = 2277;
  static constexpr int kMarkId = 1004;
  static constexpr int kAcceptId = 1090;
  static constexpr int kCloseId = 1003;

  CAllocTemplateEntryDlg(CAllocTemplateDlg& editor, bool addMode, bool percent);

  // Preset before the run (the type in its long form); the accepted row after OK.
  CAllocRow m_row;

 protected:
  BOOL OnInitDialog() override;
  void OnAccept();
  void OnClose() { EndDialog(IDCANCEL); }
  void OnModeChange();
  void OnRateSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CString FieldText(int id) const;
  void ShowValue(double value);

  CAllocTemplateDlg& m_editor;
  bool m_addMode;
  bool m_percent;
  int m_commMode = alloc::kByScheduleMode;
  CPriceEdit m_rateEdit;
};

class CLoadAllocTemplateDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 284;
  static constexpr int kChooseId = 1365;
  static constexpr int kFileNameId = 1761;
  static constexpr int kDestId = 1262;

  explicit CLoadAllocTemplateDlg(CWnd* parent);

  // Set before the run, read after OK.
  CString m_strDest;
  CString m_strPath;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnChoose();
  DECLARE_MESSAGE_MAP()
};

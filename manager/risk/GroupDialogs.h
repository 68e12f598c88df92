#pragma once
// The group risk window's dialogs of master groups: the selection of the groups the window shows,
// where groups are also made, edited and deleted, and the setup of one group (its name, how its
// members are chosen, the members and its four limits). Group edits go to the cache at once; the
// selection goes to the window when the selection dialog ends with OK.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CGroupRiskView;
class CMasterGroup;

class CGrGroupSetupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 568;
  static constexpr int kName = 2191;
  static constexpr int kMembers = 2192;
  static constexpr int kBpLimit = 2193;
  static constexpr int kOrderLimit = 2194;
  static constexpr int kTradedLimit = 2195;
  static constexpr int kTotalLimit = 2196;
  static constexpr int kByGroupId = 2235;
  static constexpr int kByBackOfficeId = 2330;
  static constexpr int kMaxName = 127;

  explicit CGrGroupSetupDlg(bool newGroup, CWnd* parent = nullptr);
  // Fills the fields from a group (edit mode).
  void Take(const CMasterGroup& group);

  bool newGroup;
  CString name;
  int selectBy = 0;
  double bpLimit = 0;
  double orderLimit = 0;
  double tradedLimit = 0;
  double totalLimit = 0;
  std::vector<CString> members;

  // Why a group name cannot be kept (0: it can): empty, too long, with the selection's separator.
  static UINT NameRefusal(const CString& name);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnKindClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void FillMembers();
  void Refuse(UINT text, int control);

  CCheckListBox m_members;
};

class CGrSelectGroupsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 650;
  static constexpr int kGroups = 2282;
  static constexpr int kNew = 1090;
  static constexpr int kEdit = 1091;
  static constexpr int kDelete = 1092;
  static constexpr int kDeleteAll = 1105;
  static constexpr int kAll = 1151;
  static constexpr int kNone = 1153;

  explicit CGrSelectGroupsDlg(CGroupRiskView& view);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNew();
  void OnEdit();
  void OnDelete();
  void OnDeleteAll();
  void OnAll() { TickAll(true); }
  void OnNone() { TickAll(false); }
  void OnDoubleClick() { OnEdit(); }
  DECLARE_MESSAGE_MAP()

 private:
  void TickAll(bool on);
  // Runs a setup dialog; true after OK.
  bool RunSetup(CGrGroupSetupDlg& setup);
  void Store(const CGrGroupSetupDlg& setup);
  CString SelectedName() const;

  CGroupRiskView& m_view;
  CCheckListBox m_groups;
};

#pragma once
// CFilterColumnDlg: the condition of one list column: a comparison with a number, a date, a time,
// a date and time or a yes/no answer; a text to match (or to find inside the value); or a list of
// values to tick. The caller sets the column's kind, title and value list and the condition to
// edit, runs the dialog and takes the condition back on OK. Input the column-filter file could
// not keep (a comma in the text, a value starting with "~") is refused. The account list uses it
// as it is; windows with value lists of their own derive and fill them.

#include <cstdint>

#include "guilib/OrderEdits.h"
#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CFilterColumnDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 158;
  static constexpr int kCheckAll = 1151;
  static constexpr int kClearAll = 1153;
  static constexpr int kTimePlace = 1067;
  static constexpr int kYesNo = 1065;
  static constexpr int kTime = 1688;
  static constexpr int kDate = 1674;
  static constexpr int kHint = 1061;
  static constexpr int kValues = 1110;
  static constexpr int kGroup = 1056;
  static constexpr int kNumber = 1121;
  static constexpr int kText = 1124;
  static constexpr int kOperator = 1228;
  static constexpr int kCompareMode = 1057;
  static constexpr int kTextMode = 1058;
  static constexpr int kListMode = 1059;

  // The value lists every list offers: the account names, their groups, the master groups and
  // the back-office groups. The two group lists only where the station shows broker columns.
  static constexpr int kAccountNames = 1;
  static constexpr int kAccountGroups = 2;
  static constexpr int kMasterGroups = 4;
  static constexpr int kBackOfficeGroups = 5;
  static constexpr std::uint32_t kBrokerColumnsFeature = 0x01000000;

  explicit CFilterColumnDlg(CWnd* parent = nullptr, UINT templateId = kTemplate);

  int columnKind = 0;
  int valueList = 0;
  CString columnTitle;
  CFilterItem condition;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnModeClicked();
  void OnCheckAll();
  void OnClearAll();
  DECLARE_MESSAGE_MAP()

  // Fills the value list for `valueList`.
  virtual void FillValueList();
  // Adds a value once, ticked when the condition holds it.
  void AddListValue(const CString& text);
  CCheckListBox* ValueList() { return m_valueList.GetSafeHwnd() ? &m_valueList : nullptr; }

 private:
  void UpdateLayout();
  void Show(int id, bool shown);
  int SelectedMode() const;
  void Warn(UINT text, int focus);

  CCheckListBox m_valueList;
  CDoubleEdit m_numberEdit;
  CFilterEdit m_textEdit;
};

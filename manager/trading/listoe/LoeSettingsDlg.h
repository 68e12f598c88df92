#pragma once
// CLoeSettingsDlg: which of the list's columns show, and whether rows a send left out are
// reported. A column checked again comes back at a width a trader can see.

#include <array>

#include "guilib/settings/OrvColumn.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CLoeView;

class CLoeSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 353;
  static constexpr UINT kColumnList = 1244;
  static constexpr UINT kNotSentBox = 1610;
  static constexpr UINT kCmdCheckAll = 1151;
  static constexpr UINT kCmdCheckNone = 1153;
  // The width a hidden column comes back at.
  static constexpr int kShownAgainWidth = 60;

  CLoeSettingsDlg(CLoeView& view, CWnd* parent);

  // In: the view's; out, after OK: the chosen widths in grid order and the flag.
  std::array<COrvColumn, 4> m_columns;
  bool m_notSent = false;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCheckAll();
  void OnCheckNone();
  void CheckEvery(int check);

  CLoeView& m_view;
  CCheckListBox m_list;

  DECLARE_MESSAGE_MAP()
};

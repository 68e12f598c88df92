#pragma once
// CPsAccountSymbolDlg: what the summary's booking dialogs share: an account and a symbol, chosen
// freely when a booking is added and fixed to the selected row's when it is changed.

#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"

class CPositionSummaryView;

class CPsAccountSymbolDlg : public CDialog {
 public:
  static constexpr int kAccountList = 1260;
  static constexpr int kAccountText = 1047;
  static constexpr int kSymbol = 1093;

  CString account;
  CString symbol;

 protected:
  CPsAccountSymbolDlg(UINT templateId, const CPositionSummaryView& view, bool adding);
  // Fills the account list with the cached accounts and shows the account and symbol, the
  // list to choose from when adding, a fixed text when changing; the caption is the mode's.
  void ShowAccountAndSymbol(UINT addCaption, UINT editCaption);
  // Where the account is typed or shown in this mode.
  CWnd& AccountBox();
  // A warning over the dialog, then the focus on the field to mend.
  void Refuse(UINT text, CWnd& focus);
  static CString TrimmedText(CWnd& box);

  const CPositionSummaryView& m_view;
  bool m_adding;
  CComboBox m_accounts;
  CEdit m_accountText;
  CEdit m_symbol;
};

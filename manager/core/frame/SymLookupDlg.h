#pragma once
// CSymLookupDlg: finds symbols by a search text (a symbol or a company name): it asks the quote
// servers and lists the symbols and company names that come back, every reply appended. A found
// symbol can be dragged into another window. Modeless, owned by the main account list, which
// closes it when the dialog asks (message 1134).

#include <map>

#include "guilib/OrderCombos.h"
#include "platform/base/String.h"
#include "platform/ui/frames/Dialog.h"

class CGlobal;
class CSymLookupRplyMsg;

class CSymLookupDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 235;
  static constexpr int kKindCombo = 1207;
  static constexpr int kSearchText = 1208;
  static constexpr int kResults = 1209;
  static constexpr int kSearchButton = 1210;
  static constexpr int kClearButton = 1206;
  static constexpr int kStopButton = 1135;
  // Commands that only take the controls into the members.
  static constexpr int kCmdTakeControls = 1129;
  static constexpr int kCmdTakeControlsToo = 1130;
  // Posted to the owner when the dialog is to go: wParam 2 for Cancel, 8 for the window's close.
  static constexpr UINT kCloseMessage = 1134;

  CSymLookupDlg(CGlobal& global, CWnd* owner);

  // The symbols and company names of a reply, then shown.
  void TakeReply(const CSymLookupRplyMsg& reply);
  // Appends a row per result after the rows shown; ends the wait.
  void ShowResults();
  // Ends the wait without touching the list.
  void StopWaiting();
  bool IsBusy() const { return m_busy; }
  // Sends the search the controls hold.
  void Search();

  std::map<CString, CString> m_results;
  // The search as the controls last gave it: 0 by symbol, 1 by company name; the text.
  int m_searchKind = 0;
  CString m_searchText;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnTakeControls();
  void OnOK() override {}
  void OnCancel() override;
  void OnClose();
  void OnClear();
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  void EndWait();

  CGlobal& m_global;
  CWnd* m_owner;
  bool m_busy = false;
};

#pragma once
// CAcctListView: the account list's rows, one per account of the cache, each pointing at the
// cache's record. Updates refill one row and put the list back in order; after the accounts are
// dropped the rows stay without records until the list loads again. Painted by a colour theme,
// optionally whole rows by account status; 52 columns, hidden ones at width 0, their widths,
// order and the sort kept in the window's section.

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "manager/core/lists/ListWindowView.h"
#include "manager/maint/accounts/AcctListColumns.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"

class CAcctListFrame;
class CAlSettingsDlg;
class CAcctMaintRqstMsg;
class CBaseMsg;

// The list's settings in its section; the initial values are the defaults.
struct SAcctListSettings : AcctRows::SStatusColours {
  int sortColumn = 0;
  bool ascending = true;
  bool topmost = false;
  bool gridLines = false;
  int theme = 9;
  bool hiliteByStatus = false;
};

class CAcctListView : public CListWindowView {
  DECLARE_DYNCREATE(CAcctListView)

 public:
  static constexpr UINT kCmdNewAccount = 33955;
  static constexpr UINT kCmdEditAccount = 33956;
  static constexpr UINT kCmdDeleteAccount = 33957;
  static constexpr UINT kCmdSettings = 32821;

  CAcctListView();
  ~CAcctListView() override;

  void OnInitialUpdate() override;
  void SaveSettings();

  // Every account of the cache as a row, sorted as the settings say.
  void LoadAccounts();
  // An account added, changed (keyed on its old name) or deleted: its row follows and the list
  // is sorted again.
  void OnAcctUpdate(const CAcctMaintRqstMsg& update);
  // The cache drops its records: the rows keep their names only.
  void ForgetRecords();
  // Sorts by the saved column and direction again.
  void SortRows();

  int GetRowCount() const;
  const AcctRows::SRow* RowAt(int item) const;
  // The item listing the account, -1 when none does.
  int FindRow(const CString& acct) const;
  const SAcctListSettings& Settings() const { return m_settings; }
  const AcctRows::SContext& Context() const { return m_ctx; }
  // The theme and colours as the settings say, repainted.
  void ApplyTheme();
  void SetTheme(int theme, bool gridLines, bool hiliteByStatus);
  // The settings dialog, and what its OK takes back.
  void OnWindowSettings();
  void ApplySettings(const CAlSettingsDlg& dialog);
  // The header's tooltip over a column: the total of the selected rows; at a screen point, over
  // the column there.
  CString HeaderTipText(int column) const;
  CString HeaderTipTextAt(CPoint screen) const;
  // The selected rows' shown cells, tab-separated, one line a row; a copy and a drag carry it.
  CString SelectionText() const;
  CString BuildDragText() const override { return SelectionText(); }
  // Whether the station may delete accounts, asked when the command is offered and again when
  // it runs.
  bool MayDeleteAccounts() const;
  // Asks and sends the deletion of the one selected account.
  void DeleteAccount();
  // The account settings sheet for a new account, or the selected one's; on OK its request goes
  // to the server.
  void OnNewAccount();
  void OnEditAccount();
  bool IsEditorOpen() const { return m_editor != nullptr; }
  // While a copy from another account waits for that account's routes.
  bool IsCopying() const { return m_copying; }
  // Fills the open sheet with the settings of the named account of the cache (the typed name
  // stays, the back-office account empties), then asks for its routes.
  void CopyFromAccount(const CString& name);
  // The open sheet's pages again, for the instrument its account page shows; the account page
  // stays when `keepFirst`.
  void BuildSheetPages(bool keepFirst);
  // The server's destinations or an account's routes, for the open sheet's routing page.
  void OnRoutingReply(CBaseMsg* reply);

 protected:
  void OnSortClicked() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override;
  CString PrintedWhat(bool selection) const override;
  CString PrintedUser() const override;
  void OnCopy();
  void OnSelectAll();
  void OnUpdateCopy(CCmdUI* cmd);
  void OnUpdateSelectAll(CCmdUI* cmd);
  void OnUpdateDeleteAccount(CCmdUI* cmd);
  void OnUpdateNewAccount(CCmdUI* cmd);
  void OnUpdateEditAccount(CCmdUI* cmd);
  void OnRowDoubleClick(NMHDR* nm, LRESULT* result);
  // The right button: the list's own selection, then the commands on it.
  void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateColumns();
  void AddRow(const CAcctItem* record);
  void DeleteRow(int item);
  // Puts one changed row back where a sort of the whole list would put it.
  void PlaceRow(int item);
  const AcctRows::SRow* SelectedRow() const;
  // The window's commands on its rows as a menu at a screen point.
  void ShowRowMenu(CPoint screen);
  void RunEditor(const CAcctItem* record);

  struct SEditor;
  // The open sheet, its pages and values; null while none is open.
  SEditor* m_editor = nullptr;
  bool m_copying = false;
  void EndCopy();

  CAcctListFrame* m_frame = nullptr;
  SAcctListSettings m_settings;
  AcctRows::STheme m_theme{};
  AcctRows::SContext m_ctx;
  CBoundColumns<AcctRows::SRow, AcctRows::SContext> m_columns;
  std::vector<std::unique_ptr<AcctRows::SRow>> m_rows;
  // The rows by the names they list.
  std::map<CString, AcctRows::SRow*> m_byName;
  CToolTipCtrl m_headerTip;
  // The rows lost their records: they compare equal to every row until the list loads again.
  bool m_recordsForgotten = false;
  // The control's own font, which the settings' defaults go back to.
  LOGFONT m_defaultFont{};
};

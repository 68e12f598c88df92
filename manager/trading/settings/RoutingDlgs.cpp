/*
 * Keeps the table that sends orders for a key to a destination: RouteOfName answers from the
 * finished map, and OfferedDestinations filters the station's list into the choices of the
 * dialogs. While the list dialog is open, the rows of its list control are the working copy. The
 * map fills them once in OnInitDialog and is rebuilt from them only in OnOK, so cancelling leaves
 * it as it was given. The add and edit dialog asks the list dialog for choices and taken keys, and
 * hands back a key and a destination that its opener writes into a row.
 */
#include "manager/trading/settings/RoutingDlgs.h"

#include <utility>

#include "guilib/TextIds.h"
#include "platform/loop/Messages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextRouteKeyHeader = 8520;
constexpr UINT kTextRoutedToHeader = 4467;
constexpr UINT kTextAddRoute = 4460;
constexpr UINT kTextEditRoute = 4461;
constexpr UINT kTextNoRouteKey = 4462;
constexpr UINT kTextRouteCaption = 4463;
constexpr UINT kTextNoRouteDest = 4464;
constexpr UINT kTextRouteKeyTaken = 4465;
constexpr UINT kTextRouteKeyChars = 8519;
// The keys of every stock and of every other symbol the table does not name.

// A route's key becomes a key of the layout file: nothing that would end, split or comment it.
bool IsRouteKeyWritable(const CString& key) {
  // A semicolon is refused only in first place, so "A;B" passes and ";AB" does not. The caller
  // turns away an empty key beforehand, so key[0] is a real character here.
  return key.FindOneOf("=[]~\r\n") < 0 && key[0] != ';';
}

}  // namespace

// The name's own entry wins over the two general ones. With routes holding only the any-stock
// entry, a name known to be a stock gets that entry's destination, while the same name with
// `stock` unset gets none. The general keys and the default marker are compared as resource texts,
// the same ones the edit dialog offers, so both places must use the same text ids. `defaultDest`
// is called only when the entry found is the default marker.
std::optional<CString> RouteOfName(const std::map<CString, CString>& routes, const CString& name,
                                   std::optional<bool> stock,
                                   const std::function<CString()>& defaultDest) {
  auto found = routes.find(name);
  if (found == routes.end() && stock) {
    found = routes.find(LoadResText(*stock ? kTextAnyStock : kTextAnyOther));
  }
  if (found == routes.end()) return std::nullopt;
  if (found->second == LoadResText(kTextDefaultColour)) return defaultDest();
  return found->second;
}

std::vector<CString> OfferedDestinations(const CDestInfoList& list, char instrument) {
  std::vector<CString> offered;
  for (const auto& record : list) {
    // The null test comes first because the list may hold empty records.
    if (record && record->Instrument == instrument && record->Dest != "*" && record->Type != 'A') {
      offered.push_back(record->Dest);
    }
  }
  return offered;
}

BEGIN_MESSAGE_MAP(CCustomRoutingDlg, CDialog)
ON_BN_CLICKED(CCustomRoutingDlg::kAdd, OnAdd)
ON_BN_CLICKED(CCustomRoutingDlg::kEdit, OnEdit)
ON_BN_CLICKED(CCustomRoutingDlg::kDelete, OnDelete)
ON_BN_CLICKED(CCustomRoutingDlg::kReset, OnReset)
ON_UPDATE_COMMAND_UI(CCustomRoutingDlg::kEdit, OnUpdateOneRow)
ON_UPDATE_COMMAND_UI(CCustomRoutingDlg::kDelete, OnUpdateOneRow)
ON_NOTIFY(NM_DBLCLK, CCustomRoutingDlg::kRoutes, OnRoutesDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, CCustomRoutingDlg::kRoutes, OnRoutesKeyDown)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCustomRoutingDlg::CCustomRoutingDlg(std::vector<CString> offered,
                                     std::map<CString, CString> routes, CWnd* parent)
    : CDialog(kTemplate, parent), routes(std::move(routes)), m_offered(std::move(offered)) {}

CListCtrl* CCustomRoutingDlg::Routes() const {
  return static_cast<CListCtrl*>(GetDlgItem(kRoutes));
}

// Returns -1 for no selection and also for several selected rows, so editing and deleting act on
// exactly one row or not at all.
int CCustomRoutingDlg::SelectedRow() const {
  CListCtrl* list = Routes();
  if (!list || list->GetSelectedCount() != 1) return -1;
  return list->GetNextItem(-1, LVNI_SELECTED);
}

// The rows are searched, not the map, because the map is out of date while the dialog is open. An
// `except` of -1 matches no row, so a key being added is compared with all of them.
bool CCustomRoutingDlg::KeyTaken(const CString& key, int except) const {
  CListCtrl* list = Routes();
  for (int row = 0; list && row < list->GetItemCount(); ++row) {
    if (row != except && list->GetItemText(row, 0) == key) return true;
  }
  return false;
}

BOOL CCustomRoutingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl* list = Routes();
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  list->GetClientRect(&client);
  // Room for a vertical scroll bar is left out, so that its appearance does not push the columns
  // out of view. The second column takes the odd pixel: a width of 301 gives 150 and 151.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  list->InsertColumn(0, LoadResText(kTextRouteKeyHeader), LVCFMT_LEFT, width / 2);
  list->InsertColumn(1, LoadResText(kTextRoutedToHeader), LVCFMT_LEFT, width - width / 2);
  for (const auto& [key, dest] : routes) AddRow(key, dest);
  // Sets the state of the buttons at once, without waiting for the first idle message.
  OnKickIdle(0, 0);
  return TRUE;
}

void CCustomRoutingDlg::AddRow(const CString& key, const CString& dest) {
  if (key.IsEmpty() || dest.IsEmpty()) return;
  CListCtrl* list = Routes();
  const int row = list->InsertItem(list->GetItemCount(), key);
  list->SetItemText(row, 1, dest);
}

void CCustomRoutingDlg::OnAdd() {
  CAddEditRouteDlg dialog(*this, -1, this);
  if (dialog.DoModal() == IDOK) AddRow(dialog.key, dialog.dest);
}

void CCustomRoutingDlg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  // The row stays in the list while the dialog is open, so its number is passed along for the
  // duplicate check to pass over it.
  CAddEditRouteDlg dialog(*this, row, this);
  CListCtrl* list = Routes();
  // Key and destination must be set before DoModal, since OnInitDialog copies them into the
  // controls.
  dialog.key = list->GetItemText(row, 0);
  dialog.dest = list->GetItemText(row, 1);
  if (dialog.DoModal() != IDOK) return;
  // The edited route goes to the end, as a new one would.
  list->DeleteItem(row);
  AddRow(dialog.key, dialog.dest);
}

void CCustomRoutingDlg::OnDelete() {
  const int row = SelectedRow();
  if (row >= 0) Routes()->DeleteItem(row);
}

// Routes each offered destination to itself and drops the rows there were. The map changes only if
// OK follows.
void CCustomRoutingDlg::OnReset() {
  Routes()->DeleteAllItems();
  for (const CString& dest : m_offered) AddRow(dest, dest);
}

void CCustomRoutingDlg::OnUpdateOneRow(CCmdUI* cmd) { cmd->Enable(SelectedRow() >= 0); }

// The modal loop sends this when it is idle, and the update handlers then run for their buttons.
// FALSE leaves controls without a handler as they are instead of disabling them.
LRESULT CCustomRoutingDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CCustomRoutingDlg::OnRoutesDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CCustomRoutingDlg::OnRoutesKeyDown(NMHDR* header, LRESULT* result) {
  if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) OnDelete();
  *result = 0;
}

// The map orders by key, so the order of the rows is not kept for the next opening. If two rows
// share a key, the lower one overwrites the upper.
void CCustomRoutingDlg::OnOK() {
  routes.clear();
  CListCtrl* list = Routes();
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const CString key = list->GetItemText(row, 0);
    const CString dest = list->GetItemText(row, 1);
    if (!key.IsEmpty() && !dest.IsEmpty()) routes[key] = dest;
  }
  CDialog::OnOK();
}

CAddEditRouteDlg::CAddEditRouteDlg(CCustomRoutingDlg& routes, int row, CWnd* parent)
    : CDialog(kTemplate, parent), m_routes(routes), m_row(row) {}

BOOL CAddEditRouteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_row < 0 ? kTextAddRoute : kTextEditRoute));
  // Kept so that OnOK can tell an unchanged key from a renamed one.
  m_keyBefore = key;
  auto* keys = static_cast<CComboBox*>(GetDlgItem(kKey));
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kDest));
  keys->ResetContent();
  dests->ResetContent();
  for (const CString& offered : m_routes.Offered()) {
    keys->AddString(offered);
    dests->AddString(offered);
  }
  keys->AddString(LoadResText(kTextAnyStock));
  keys->AddString(LoadResText(kTextAnyOther));
  dests->AddString(LoadResText(kTextDefaultColour));
  keys->SetWindowText(key);
  // A destination that is no longer offered is not found, and the resulting -1 clears the
  // selection, so OnOK asks for a new choice.
  dests->SetCurSel(dests->FindStringExact(-1, dest));
  return TRUE;
}

// Tells the trader what is wrong and puts the focus on the control to correct. The dialog stays
// open because OnOK then skips the base class.
bool CAddEditRouteDlg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextRouteCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* list = GetDlgItem(control)) list->SetFocus();
  return false;
}

// Both members are overwritten even when the input is refused, so they count only after IDOK. The
// empty key is tested before IsRouteKeyWritable, which reads the first character. When editing,
// the key the row already had is accepted without a search; a changed key is refused if another
// row holds it.
void CAddEditRouteDlg::OnOK() {
  GetDlgItemText(kKey, key);
  key.Trim();
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kDest));
  const int chosen = dests->GetCurSel();
  dest.Empty();
  if (chosen >= 0) dests->GetLBText(chosen, dest);
  if (key.IsEmpty()) {
    Refuse(kTextNoRouteKey, kKey);
  } else if (!IsRouteKeyWritable(key)) {
    Refuse(kTextRouteKeyChars, kKey);
  } else if (dest.IsEmpty()) {
    Refuse(kTextNoRouteDest, kDest);
  } else if ((m_row < 0 || key != m_keyBefore) && m_routes.KeyTaken(key, m_row)) {
    Refuse(kTextRouteKeyTaken, kKey);
  } else {
    CDialog::OnOK();
  }
}

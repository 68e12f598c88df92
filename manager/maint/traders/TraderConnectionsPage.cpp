/*
 * Shows the trader's login servers in one list control per server list and lets the user add,
 * edit, delete, load and save them. m_rows is the working copy: the commands change it and
 * ShowList sorts it and redraws the control, so that item n of a control is row n of its list. A
 * click in a list sets m_current, and the buttons and the popup menu act on that list. The
 * trader's values receive the rows only when the page is left. Hosts given by name are looked up
 * in the background, and an answer redraws the lists because it can change their order.
 */
#include "manager/maint/traders/TraderConnectionsPage.h"

#include <optional>

#include "guilib/TextIds.h"
#include "manager/core/login/NewConnectionDlg.h"
#include "manager/core/services/HostLookups.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

using TraderEdit::kServerListCount;

namespace {

constexpr UINT kTextOrderServerType = 6667;
constexpr UINT kTextDeleteAllCaption = 6710;
// Indexed by the current list, so the questions must stay in the order of the lists.
constexpr UINT kTextDeleteAllQuestions[kServerListCount] = {6704, 6705, 6706, 6707, 6708, 6709};
constexpr UINT kTextDefaultsSaved = 6711;
constexpr UINT kTextDefaultsSavedCaption = 7422;

// A negative list would turn into a huge index, so callers test m_current before they come here.
std::size_t ServerListIndex(int list) { return static_cast<std::size_t>(list); }

}  // namespace

// The notification ranges need the list controls to have consecutive ids from kFirstList on;
// List() and OnListClick convert between id and list number by the same rule.
BEGIN_MESSAGE_MAP(CTlConnectionsPg, CPropertyPage)
ON_NOTIFY_RANGE(NM_CLICK, CTlConnectionsPg::kFirstList,
                CTlConnectionsPg::kFirstList + kServerListCount - 1, OnListClick)
ON_NOTIFY_RANGE(NM_RCLICK, CTlConnectionsPg::kFirstList,
                CTlConnectionsPg::kFirstList + kServerListCount - 1, OnListRightClick)
ON_NOTIFY_RANGE(NM_DBLCLK, CTlConnectionsPg::kFirstList,
                CTlConnectionsPg::kFirstList + kServerListCount - 1, OnListDoubleClick)
ON_BN_CLICKED(CTlConnectionsPg::kAdd, OnAdd)
ON_BN_CLICKED(CTlConnectionsPg::kEdit, OnEdit)
ON_BN_CLICKED(CTlConnectionsPg::kDelete, OnDelete)
ON_BN_CLICKED(CTlConnectionsPg::kDeleteAll, OnDeleteAll)
ON_BN_CLICKED(CTlConnectionsPg::kLoadDefaults, OnLoadDefaults)
ON_BN_CLICKED(CTlConnectionsPg::kSaveDefaults, OnSaveDefaults)
ON_UPDATE_COMMAND_UI(CTlConnectionsPg::kAdd, OnUpdateHasList)
ON_UPDATE_COMMAND_UI(CTlConnectionsPg::kEdit, OnUpdateOneRow)
ON_UPDATE_COMMAND_UI(CTlConnectionsPg::kDelete, OnUpdateOneRow)
ON_UPDATE_COMMAND_UI(CTlConnectionsPg::kDeleteAll, OnUpdateHasRows)
ON_MESSAGE(WM_ORV_HOST_LOOKED_UP, OnHostLookedUp)
END_MESSAGE_MAP()

CTlConnectionsPg::CTlConnectionsPg(TraderEdit::SListValues& lists,
                                   std::vector<std::unique_ptr<CLoginServerItem>> recordServers,
                                   bool editing, CSettingsSection defaults)
    : CPropertyPage(kTemplate),
      m_values(lists),
      m_recordServers(std::move(recordServers)),
      m_editing(editing),
      m_defaults(std::move(defaults)) {}

CListCtrl* CTlConnectionsPg::List(int list) {
  return static_cast<CListCtrl*>(GetDlgItem(kFirstList + list));
}

// The first list's width serves for all of them. Room for a vertical scroll bar is taken off
// first, so that the columns still fit when one appears. With 217 pixels and a 17 pixel bar, 200
// remain: 66 for the port and 134 for the address, which also gets the rounding remainder.
BOOL CTlConnectionsPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CListCtrl* first = List(0);
  CRect client;
  if (first) first->GetClientRect(&client);
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int portWidth = width / 3;
  for (int list = 0; list < kServerListCount; ++list) {
    CListCtrl* control = List(list);
    if (!control) continue;
    control->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    control->InsertColumn(0, LoadResText(kTextAddress), LVCFMT_LEFT, width - portWidth);
    control->InsertColumn(1, LoadResText(kTextPort), LVCFMT_RIGHT, portWidth);
  }
  // Servers already in the values come first, since they hold what was kept earlier. The record's
  // own servers count only while there are none, and a new trader starts from the saved defaults.
  if (!m_values.loginServers.empty()) {
    Reload();
  } else if (m_editing) {
    ShowAll(TraderEdit::SplitServers(m_recordServers, LoadResText(kTextOrderServerType)));
  } else {
    OnLoadDefaults();
  }
  return TRUE;
}

// Without a window there is nothing to fill; OnInitDialog reads the same values when the page is
// created.
void CTlConnectionsPg::Reload() {
  if (GetSafeHwnd()) {
    ShowAll(TraderEdit::SplitServers(m_values.loginServers, LoadResText(kTextOrderServerType)));
  }
}

// Replaces the rows of every list, so changes not yet kept by OnKillActive are lost. The current
// list stays current, but no row is selected afterwards.
void CTlConnectionsPg::ShowAll(TraderEdit::ServerLists lists) {
  m_rows = std::move(lists);
  for (int list = 0; list < kServerListCount; ++list) ShowList(list);
}

// `selected` must point to a copy outside m_rows, because the sort moves the rows before it is
// compared.
void CTlConnectionsPg::ShowList(int list, const TraderEdit::SServerRow* selected) {
  CListCtrl* control = List(list);
  if (!control) return;
  // Sorted before the control is filled, so that item and row numbers agree; SelectedRow and the
  // commands that use its result depend on this.
  TraderEdit::SortServerRows(m_rows[ServerListIndex(list)],
                             [this](const CString& host) { return AddressOf(host); });
  control->DeleteAllItems();
  int item = 0;
  for (const TraderEdit::SServerRow& row : m_rows[ServerListIndex(list)]) {
    control->InsertItem(item, row.host);
    CString port;
    port.Format("%d", row.port);
    control->SetItemText(item, 1, port);
    if (selected && row == *selected) {
      control->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      control->SetSelectionMark(item);
      // Only the first equal row is selected. With two identical rows selected, SelectedRow would
      // report none.
      selected = nullptr;
    }
    ++item;
  }
}

// The rows are stored before the base class is asked, so the values are up to date whatever it
// answers.
BOOL CTlConnectionsPg::OnKillActive() {
  m_values.loginServers = TraderEdit::BuildServers(m_rows);
  // Once left empty, the trader's servers go; the flag stays for the sheet's life.
  if (m_values.loginServers.empty()) m_values.noLoginServers = true;
  return CPropertyPage::OnKillActive();
}

void CTlConnectionsPg::OnListClick(UINT id, NMHDR*, LRESULT* result) {
  *result = 0;
  m_current = static_cast<int>(id) - kFirstList;
}

// The list has to become current first, because SelectedRow looks only at the current one. A
// double click that leaves no single row selected, as on the empty area, adds a server instead.
void CTlConnectionsPg::OnListDoubleClick(UINT id, NMHDR* nm, LRESULT* result) {
  OnListClick(id, nm, result);
  if (SelectedRow() >= 0) {
    OnEdit();
  } else {
    OnAdd();
  }
}

void CTlConnectionsPg::OnListRightClick(UINT id, NMHDR* nm, LRESULT* result) {
  OnListClick(id, nm, result);
  CMenu menu;
  CMenu* popup = menu.LoadMenu(kListMenu) ? menu.GetSubMenu(0) : nullptr;
  if (!popup) return;
  // The items share their ids with the page's buttons and are greyed here by the same tests as the
  // buttons' update handlers.
  const auto enable = [popup](UINT command, bool on) {
    popup->EnableMenuItem(command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  const bool oneRow = SelectedRow() >= 0;
  enable(kEdit, oneRow);
  enable(kDelete, oneRow);
  enable(kDeleteAll, !m_rows[ServerListIndex(m_current)].empty());
  CPoint at;
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

// Returns 0 while a name has no known address, which sorts it behind the known ones. The lookup is
// given this window and message, so its answer arrives in OnHostLookedUp. An empty host is not
// looked up.
std::uint32_t CTlConnectionsPg::AddressOf(const CString& host) {
  const std::uint32_t dotted = TraderEdit::DottedAddress(host);
  if (dotted != 0 || host.IsEmpty()) return dotted;
  return CHostLookups::Instance().Find(host, GetSafeHwnd(), WM_ORV_HOST_LOOKED_UP).value_or(0);
}

// The message's parameters are not used, so every list is sorted and drawn again, whichever holds
// the host. The selected row is copied first because sorting moves it and its old number may then
// belong to another row; only the current list gets its selection back.
LRESULT CTlConnectionsPg::OnHostLookedUp(WPARAM, LPARAM) {
  const int row = SelectedRow();
  const std::optional<TraderEdit::SServerRow> selected =
      row >= 0 ? std::optional(m_rows[ServerListIndex(m_current)][static_cast<std::size_t>(row)])
               : std::nullopt;
  for (int list = 0; list < kServerListCount; ++list) {
    ShowList(list, list == m_current && selected ? &*selected : nullptr);
  }
  return 0;
}

// Gives -1 unless exactly one row is selected in the current list, so two selected rows count as
// none. The check against the size of m_rows lets callers index the rows with any result that is
// not negative.
int CTlConnectionsPg::SelectedRow() {
  CListCtrl* control = m_current >= 0 ? List(m_current) : nullptr;
  if (!control || control->GetSelectedCount() != 1) return -1;
  const int mark = control->GetNextItem(-1, LVNI_SELECTED);
  return mark >= 0 && mark < static_cast<int>(m_rows[ServerListIndex(m_current)].size()) ? mark
                                                                                         : -1;
}

// The new row is compared with all rows of the current list only; the same server may stand in
// another list. A separate copy goes to ShowList, which finds the row again by value once sorting
// has moved it.
void CTlConnectionsPg::OnAdd() {
  if (m_current < 0) return;
  TraderEdit::ServerRows& rows = m_rows[ServerListIndex(m_current)];
  CNewConnectionDlg dialog(
      false,
      [&rows](std::uint32_t address, int port) {
        return TraderEdit::HasServer(rows, address, port, -1);
      },
      this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  const TraderEdit::SServerRow added{TraderEdit::FormatDotted(dialog.m_address), dialog.m_port};
  rows.push_back(added);
  ShowList(m_current, &added);
}

void CTlConnectionsPg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  TraderEdit::ServerRows& rows = m_rows[ServerListIndex(m_current)];
  CNewConnectionDlg dialog(
      true,
      [&rows, row](std::uint32_t address, int port) {
        // The row being edited may keep its own address and port.
        return TraderEdit::HasServer(rows, address, port, row);
      },
      this);
  // The dialog works with a number, so a host kept by name starts with its looked-up address, or 0
  // while that is unknown. After OK the row holds the dotted text in place of the name.
  dialog.m_address = AddressOf(rows[static_cast<std::size_t>(row)].host);
  dialog.m_port = rows[static_cast<std::size_t>(row)].port;
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  const TraderEdit::SServerRow edited{TraderEdit::FormatDotted(dialog.m_address), dialog.m_port};
  rows[static_cast<std::size_t>(row)] = edited;
  // The edited row stays chosen where the order puts it.
  ShowList(m_current, &edited);
}

// Deletes without asking. The redraw selects nothing, so Edit and Delete stay disabled until
// another row is chosen.
void CTlConnectionsPg::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  TraderEdit::ServerRows& rows = m_rows[ServerListIndex(m_current)];
  rows.erase(rows.begin() + row);
  ShowList(m_current);
}

// Clears the current list only. The tests come before the question because m_current also picks
// its text and is negative until a list has been clicked.
void CTlConnectionsPg::OnDeleteAll() {
  if (m_current < 0 || m_rows[ServerListIndex(m_current)].empty()) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextDeleteAllQuestions[m_current]),
                  LoadResText(kTextDeleteAllCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  m_rows[ServerListIndex(m_current)].clear();
  ShowList(m_current);
}

// Also runs from OnInitDialog for a new trader. All lists are parsed before ShowAll replaces the
// rows shown, and the trader's values do not change until the page is left.
void CTlConnectionsPg::OnLoadDefaults() {
  TraderEdit::ServerLists lists;
  for (int list = 0; list < kServerListCount; ++list) {
    lists[ServerListIndex(list)] =
        TraderEdit::ParseServerDefaults(m_defaults.Text(TraderEdit::ServerDefaultsKey(list)));
  }
  ShowAll(std::move(lists));
}

// Saves the rows now on the page, not those last stored in the trader's values. Every list is
// written, so an empty one replaces its earlier defaults with an empty text.
void CTlConnectionsPg::OnSaveDefaults() {
  for (int list = 0; list < kServerListCount; ++list) {
    m_defaults.SetText(TraderEdit::ServerDefaultsKey(list),
                       TraderEdit::FormatServerDefaults(m_rows[ServerListIndex(list)]));
  }
  XMessageBox(GetSafeHwnd(), LoadResText(kTextDefaultsSaved),
              LoadResText(kTextDefaultsSavedCaption), MB_OK | MB_ICONINFORMATION, nullptr);
}

void CTlConnectionsPg::OnUpdateHasList(CCmdUI* cmd) { cmd->Enable(m_current >= 0); }

void CTlConnectionsPg::OnUpdateOneRow(CCmdUI* cmd) { cmd->Enable(SelectedRow() >= 0); }

// The test for a current list must come first, since it guards the index into m_rows.
void CTlConnectionsPg::OnUpdateHasRows(CCmdUI* cmd) {
  cmd->Enable(m_current >= 0 && !m_rows[ServerListIndex(m_current)].empty());
}

/*
 * Lets the user choose which risk groups a window shows, and create, change or delete the groups
 * themselves. The selection dialog opens the setup dialog on a copy of a group's values, and only
 * after OK does Store write them to the master group store. Creations, edits and deletions
 * therefore reach the store at once, while the ticks go to the view together when the selection is
 * confirmed. Most store access is guarded by HasGlobal, so that the dialogs can also run without
 * the station's global objects.
 */
#include "manager/risk/GroupDialogs.h"

#include <clocale>
#include <cstdlib>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/risk/GroupRiskWindow.h"
#include "msglib/admin/AcctItem.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Edit.h"

namespace {

constexpr UINT kTextGroupsNoneToEdit = 9680;
constexpr UINT kTextGroupsNoneToDelete = 9681;
constexpr UINT kTextGroupsCaption = 9682;
constexpr UINT kTextGroupsDeleteOne = 9683;
constexpr UINT kTextGroupsDeleteCaption = 9684;
constexpr UINT kTextGroupsDeleteAll = 9685;
constexpr UINT kTextSetupCaption = 9686;
constexpr UINT kTextSetupNoName = 9687;
constexpr UINT kTextSetupNameTaken = 9688;
constexpr UINT kTextSetupNegativeLimit = 9689;
constexpr UINT kTextSetupNoMembers = 9690;
constexpr UINT kTextSetupBadName = 9691;
constexpr UINT kTextSetupNotANumber = 9697;

std::intptr_t RunGroupDialog(CDialog& dialog) {
  // With the global objects present the station's window manager runs the dialog; otherwise it
  // runs its own modal loop.
  return HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
}

// A limit as typed: a number in the C locale's form; false when it is none.
bool ReadLimit(const CWnd& dialog, int id, double& value) {
  CString text;
  dialog.GetDlgItemText(id, text);
  text.Trim();
  // An empty field is accepted as a limit of 0.
  if (text.IsEmpty()) {
    value = 0;
    return true;
  }
  char* end = nullptr;
  // The copy must outlive the call, because end points into its characters.
  const std::string copy = text.Str();
  value = std::strtod(copy.c_str(), &end);
  // The whole text has to be consumed: "250.5" passes, while "12x" and "1,000" stop early and are
  // refused.
  return end && *end == '\0';
}

CString LimitText(double value) {
  CString text;
  // No thousands separators are written, so ReadLimit accepts the text unchanged: 1500 becomes
  // "1500.00".
  text.Format("%.2f", value);
  return text;
}

}  // namespace

// --- The setup of one group ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGrGroupSetupDlg, CDialog)
ON_BN_CLICKED(CGrGroupSetupDlg::kByGroupId, OnKindClicked)
ON_BN_CLICKED(CGrGroupSetupDlg::kByBackOfficeId, OnKindClicked)
END_MESSAGE_MAP()

CGrGroupSetupDlg::CGrGroupSetupDlg(bool isNew, CWnd* parent)
    : CDialog(kTemplate, parent), newGroup(isNew) {}

// Copies everything into the dialog's own fields, so the stored group is untouched while the user
// edits and a cancel needs no undoing.
void CGrGroupSetupDlg::Take(const CMasterGroup& group) {
  name = group.Name;
  selectBy = group.SelectBy;
  bpLimit = group.ExposureLimit;
  orderLimit = group.OpenOrderLimit;
  tradedLimit = group.TradedLimit;
  totalLimit = group.TotalLimit;
  members.clear();
  for (const CString& id : group.MemberIds) members.push_back(id);
}

// Returns the id of the message that explains the refusal, or 0 when the name is acceptable. The
// text is checked as typed, without trimming.
UINT CGrGroupSetupDlg::NameRefusal(const CString& text) {
  if (text.IsEmpty()) return kTextSetupNoName;
  if (text.GetLength() > kMaxName || text.Find(',') >= 0) return kTextSetupBadName;
  return 0;
}

BOOL CGrGroupSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list must be attached before FillMembers reads and fills it.
  m_members.SubclassDlgItem(kMembers, this);
  SetDlgItemText(kName, name);
  // The store looks groups up by name, so the name of an existing group is fixed here; another
  // name would address another group. Without the tab stop the keyboard passes over the field.
  if (!newGroup) {
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kName))) {
      edit->SetReadOnly(TRUE);
      edit->ModifyStyle(WS_TABSTOP, 0);
    }
  }
  SetDlgItemText(kBpLimit, LimitText(bpLimit));
  SetDlgItemText(kOrderLimit, LimitText(orderLimit));
  SetDlgItemText(kTradedLimit, LimitText(tradedLimit));
  SetDlgItemText(kTotalLimit, LimitText(totalLimit));
  // Set before FillMembers, which reads the buttons to decide which ids to list. A selectBy of 1
  // means back office ids, and other values mean group ids.
  CheckRadioButton(kByGroupId, kByBackOfficeId, selectBy == 1 ? kByBackOfficeId : kByGroupId);
  FillMembers();
  return TRUE;
}

void CGrGroupSetupDlg::FillMembers() {
  const bool backOffice = IsDlgButtonChecked(kByBackOfficeId) == BST_CHECKED;
  // Ticks the trader made in this dialog stay for the ids that remain.
  std::vector<CString> ticked = members;
  for (int entry = 0; entry < m_members.GetCount(); ++entry) {
    CString text;
    m_members.GetText(entry, text);
    if (m_members.GetCheck(entry) != 0 &&
        std::find(ticked.begin(), ticked.end(), text) == ticked.end()) {
      ticked.push_back(text);
    }
  }
  // Emptied only after the ticks have been read, since the list is the only place that holds them.
  m_members.ResetContent();
  if (!HasGlobal()) return;
  for (const auto& [account, record] : StationCache().GetAccounts()) {
    if (!record) continue;
    const CString& id = backOffice ? record->BoGroupId : record->GroupId;
    // Several accounts can share an id, so each id is listed once; accounts without one are
    // skipped. Three accounts with ids A, A and B give two entries.
    if (id.IsEmpty() || m_members.FindStringExact(-1, id) >= 0) continue;
    const int entry = m_members.AddString(id);
    m_members.SetCheck(entry, std::find(ticked.begin(), ticked.end(), id) != ticked.end() ? 1 : 0);
  }
}

void CGrGroupSetupDlg::OnKindClicked() { FillMembers(); }

void CGrGroupSetupDlg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextSetupCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  // The focus goes to the control at fault, so the user can correct it in the dialog, which stays
  // open.
  if (CWnd* item = GetDlgItem(control)) item->SetFocus();
}

// Checks all input before changing any field, and calls the base class only at the end. A refusal
// returns early, so the dialog stays open with its fields as they were.
void CGrGroupSetupDlg::OnOK() {
  CString typed;
  GetDlgItemText(kName, typed);
  // Pairs each edit control with its field; the same index is used for the value in read.
  const struct {
    int id;
    double* value;
  } limits[] = {{kBpLimit, &bpLimit},
                {kOrderLimit, &orderLimit},
                {kTradedLimit, &tradedLimit},
                {kTotalLimit, &totalLimit}};
  // The numbers wait here until every check has passed, so one bad limit cannot leave the others
  // half stored.
  double read[4] = {};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!ReadLimit(*this, limits[i].id, read[i])) return Refuse(kTextSetupNotANumber, limits[i].id);
  }
  if (const UINT refusal = NameRefusal(typed)) return Refuse(refusal, kName);
  // Asked for new groups only, since an existing group would find itself under its own name.
  if (newGroup && HasGlobal() && StationCache().MasterGroups().FindMasterGroup(typed)) {
    return Refuse(kTextSetupNameTaken, kName);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // Zero passes; only values below it are refused.
    if (read[i] < 0) return Refuse(kTextSetupNegativeLimit, limits[i].id);
  }
  std::vector<CString> chosen;
  for (int entry = 0; entry < m_members.GetCount(); ++entry) {
    if (m_members.GetCheck(entry) == 0) continue;
    CString text;
    m_members.GetText(entry, text);
    chosen.push_back(text);
  }
  // A group must have at least one member.
  if (chosen.empty()) return Refuse(kTextSetupNoMembers, kMembers);
  name = typed;
  for (std::size_t i = 0; i < 4; ++i) *limits[i].value = read[i];
  selectBy = IsDlgButtonChecked(kByBackOfficeId) == BST_CHECKED ? 1 : 0;
  members = std::move(chosen);
  CDialog::OnOK();
}

// --- The selection of groups ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGrSelectGroupsDlg, CDialog)
ON_BN_CLICKED(CGrSelectGroupsDlg::kNew, OnNew)
ON_BN_CLICKED(CGrSelectGroupsDlg::kEdit, OnEdit)
ON_BN_CLICKED(CGrSelectGroupsDlg::kDelete, OnDelete)
ON_BN_CLICKED(CGrSelectGroupsDlg::kDeleteAll, OnDeleteAll)
ON_BN_CLICKED(CGrSelectGroupsDlg::kAll, OnAll)
ON_BN_CLICKED(CGrSelectGroupsDlg::kNone, OnNone)
ON_LBN_DBLCLK(CGrSelectGroupsDlg::kGroups, OnDoubleClick)
END_MESSAGE_MAP()

CGrSelectGroupsDlg::CGrSelectGroupsDlg(CGroupRiskView& view)
    : CDialog(kTemplate, nullptr), m_view(view) {}

BOOL CGrSelectGroupsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_groups.SubclassDlgItem(kGroups, this);
  m_groups.ResetContent();
  for (const CString& name : m_view.GroupNames()) {
    const SRiskRow* row = m_view.FindRow(name);
    const int entry = m_groups.AddString(name);
    // When the view shows all groups each entry is ticked; otherwise a group needs a row that is
    // not hidden. A group without a row starts unticked.
    m_groups.SetCheck(entry, m_view.ShowsAll() || (row && !row->hidden) ? 1 : 0);
  }
  return TRUE;
}

void CGrSelectGroupsDlg::TickAll(bool on) {
  for (int entry = 0; entry < m_groups.GetCount(); ++entry) m_groups.SetCheck(entry, on ? 1 : 0);
}

// Any result other than IDOK counts as a cancel, and the callers then store nothing.
bool CGrSelectGroupsDlg::RunSetup(CGrGroupSetupDlg& setup) { return RunGroupDialog(setup) == IDOK; }

void CGrSelectGroupsDlg::Store(const CGrGroupSetupDlg& setup) {
  if (!HasGlobal()) return;
  // The store takes the members as a string list, so the vector is copied over in its order.
  CStringList members;
  for (const CString& id : setup.members) members.AddTail(id);
  StationCache().MasterGroups().SetMasterGroup(setup.name, members, setup.selectBy, setup.bpLimit,
                                               setup.orderLimit, setup.tradedLimit,
                                               setup.totalLimit);
}

CString CGrSelectGroupsDlg::SelectedName() const {
  // The index is negative when nothing is selected, and the result is then an empty string.
  const int entry = m_groups.GetCurSel();
  CString text;
  if (entry >= 0) m_groups.GetText(entry, text);
  return text;
}

void CGrSelectGroupsDlg::OnNew() {
  CGrGroupSetupDlg setup(true, this);
  if (!RunSetup(setup)) return;
  Store(setup);
  const int entry = m_groups.AddString(setup.name);
  // A new group starts ticked, so it is among the shown choices when OnOK passes them to the view.
  m_groups.SetCheck(entry, 1);
}

void CGrSelectGroupsDlg::OnEdit() {
  if (m_groups.GetCurSel() < 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextGroupsNoneToEdit), LoadResText(kTextGroupsCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  const SRiskRow* row = m_view.FindRow(SelectedName());
  // Without a row, a group or a group name there is nothing to edit, and the click has no effect.
  if (!row || !row->group || row->group->Name.IsEmpty()) return;
  CGrGroupSetupDlg setup(false, this);
  // Take copies the values, so the row and its group are not read again after the modal dialog has
  // run.
  setup.Take(*row->group);
  if (!RunSetup(setup)) return;
  Store(setup);
  m_view.SetGroupFileModified();
}

void CGrSelectGroupsDlg::OnDelete() {
  if (m_groups.GetCurSel() < 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextGroupsNoneToDelete),
                LoadResText(kTextGroupsCaption), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  // The name is read before the question and used for both the prompt and the deletion, so the
  // group deleted is the one the user confirmed.
  const CString name = SelectedName();
  const SRiskRow* row = m_view.FindRow(name);
  if (!row || !row->group || row->group->Name.IsEmpty()) return;
  if (XMessageBox(GetSafeHwnd(), FormatResText(kTextGroupsDeleteOne, name.GetString()),
                  LoadResText(kTextGroupsDeleteCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  if (HasGlobal()) StationCache().MasterGroups().DeleteMasterGroup(name);
  m_view.SetGroupFileModified();
  // The entry goes last, and directly by index, so the ticks of the other entries stay.
  m_groups.DeleteString(static_cast<UINT>(m_groups.GetCurSel()));
}

void CGrSelectGroupsDlg::OnDeleteAll() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextGroupsDeleteAll),
                  LoadResText(kTextGroupsDeleteCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  if (HasGlobal()) {
    // Through the store's deletion, so that the windows hear of each group and the file is
    // written without them.
    std::vector<CString> names;
    // The names are gathered first so that no group is deleted while this loop walks the store's
    // groups.
    for (const auto& [name, group] : StationCache().MasterGroups().GetMasterGroups()) {
      names.push_back(name);
    }
    for (const CString& name : names) StationCache().MasterGroups().DeleteMasterGroup(name);
  }
  m_view.SetGroupFileModified();
  m_groups.ResetContent();
}

void CGrSelectGroupsDlg::OnOK() {
  // Unticked entries are passed along too, so the view learns which groups to hide as well as
  // which to show.
  std::vector<std::pair<CString, bool>> choices;
  for (int entry = 0; entry < m_groups.GetCount(); ++entry) {
    CString text;
    m_groups.GetText(entry, text);
    choices.emplace_back(text, m_groups.GetCheck(entry) != 0);
  }
  m_view.ApplyChoices(choices);
  CDialog::OnOK();
}

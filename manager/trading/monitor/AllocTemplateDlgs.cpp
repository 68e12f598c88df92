/*
 * Runs the dialogs for allocation templates: an editor of a template's rows, a dialog for entering
 * one row, and a chooser of a template and a destination. The editor's list control is the only
 * place its rows are held: ShowRow writes a row as cell texts, and RowAt parses them back for
 * editing and saving. When adding, the row dialog stays open and passes accepted rows straight to
 * the editor's AppendRow; when changing, it closes and leaves the result in m_row. A chosen path
 * stays in m_strPath, where the next file dialog starts.
 */
#include "manager/trading/monitor/AllocTemplateDlgs.h"

#include "manager/core/services/Formatting.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/monitor/AllocLineDlgs.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kTmplTextPercent = 3510;
constexpr UINT kTmplTextQuantity = 2820;
constexpr UINT kTmplTextPercentHeader = 6379;
constexpr UINT kTmplTextQtyHeader = 2724;
constexpr UINT kTmplTextPercentTotal = 6386;
constexpr UINT kTmplTextQtyTotal = 6387;
constexpr UINT kTmplTextClearQuestion = 3508;
constexpr UINT kTmplTextClearCaption = 6385;
constexpr UINT kTmplTextCaption = 6388;
constexpr UINT kTmplTextUnreadable = 3521;
constexpr UINT kTmplTextUnwritable = 4749;
constexpr UINT kTmplTextFilter = 7783;
constexpr UINT kTmplTextExtension = 7784;
constexpr UINT kTmplTextAddTitle = 6389;
constexpr UINT kTmplTextEditTitle = 6390;
constexpr UINT kTmplTextPercentLabel = 6391;
constexpr UINT kTmplTextQtyLabel = 6392;
constexpr UINT kTmplTextChange = 3524;
constexpr UINT kTmplTextCancel = 2651;
constexpr UINT kTmplTextLineCaption = 6357;
constexpr UINT kTmplTextLoadCaption = 6420;
constexpr UINT kTmplTextNoFile = 4806;
constexpr UINT kTmplTextNoDest = 2896;
// These indexes must match the order of kTmplColumns and of the cells ShowRow writes, because
// values are read back from the list by column.
constexpr int kTmplValueColumn = 1;
constexpr int kTmplRateColumn = 4;

// The columns other than the value column take 2+2+2+2+2+1 = 11 shares, which is the whole width
// at 11 divisions, less 2+2+6+8+8+9 = 35 pixels. Those pixels are what remains for the value
// column, before any widening for headers.
constexpr alloc::SColumn kTmplColumns[] = {{2729, LVCFMT_LEFT, 2, -2},  {6379, LVCFMT_RIGHT, 1, 10},
                                           {6380, LVCFMT_LEFT, 2, -2},  {3562, LVCFMT_LEFT, 2, -6},
                                           {6381, LVCFMT_LEFT, 2, -8},  {6382, LVCFMT_LEFT, 2, -8},
                                           {8352, LVCFMT_CENTER, 1, -9}};

// A template file chosen for opening (`open`) or saving; empty when the trader gave none.
CString ChooseTemplateFile(bool open, const CString& current, CWnd* parent) {
  // Opening accepts existing files only, while saving allows a new name and asks before it
  // overwrites a file.
  const DWORD flags =
      open ? OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST
           : OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
  CFileDialog dialog(open ? TRUE : FALSE, LoadResText(kTmplTextExtension), current, flags,
                     LoadResText(kTmplTextFilter), parent);
  // An empty path stands for a cancelled choice, so callers test IsEmpty instead of a result code.
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName();
}

void TmplWarn(CWnd& dialog, const CString& text, UINT caption, int focusId) {
  XMessageBox(dialog.GetSafeHwnd(), text, LoadResText(caption), MB_OK | MB_ICONWARNING, nullptr);
  // A focusId of 0 leaves the focus where it is, for messages that do not concern one field.
  if (focusId != 0) {
    if (CWnd* focus = dialog.GetDlgItem(focusId)) focus->SetFocus();
  }
}

}  // namespace

// ---- The editor -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAllocTemplateDlg, CDialog)
ON_BN_CLICKED(CAllocTemplateDlg::kAddId, OnAdd)
ON_BN_CLICKED(CAllocTemplateDlg::kEditId, OnEdit)
ON_BN_CLICKED(CAllocTemplateDlg::kDeleteId, OnDelete)
ON_BN_CLICKED(CAllocTemplateDlg::kClearId, OnClear)
ON_BN_CLICKED(CAllocTemplateDlg::kOpenId, OnOpen)
ON_CBN_SELCHANGE(CAllocTemplateDlg::kModeId, OnModeChange)
ON_NOTIFY(NM_DBLCLK, CAllocTemplateDlg::kListId, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateNeedsRows)
ON_UPDATE_COMMAND_UI(CAllocTemplateDlg::kClearId, OnUpdateNeedsRows)
ON_UPDATE_COMMAND_UI(CAllocTemplateDlg::kEditId, OnUpdateNeedsOneRow)
ON_UPDATE_COMMAND_UI(CAllocTemplateDlg::kDeleteId, OnUpdateNeedsOneRow)
END_MESSAGE_MAP()

CAllocTemplateDlg::CAllocTemplateDlg(CNewAllocationDlg& owner)
    : CDialog(kTemplate, &owner), m_owner(owner) {}

// The names are returned by reference from the owner's book, so they are valid only as long as
// that book and its list are.
const std::vector<CString>& CAllocTemplateDlg::CommNames() const {
  return m_owner.Book().commNames;
}

void CAllocTemplateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, kApplyId, m_bApply);
}

BOOL CAllocTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The list must be attached before columns are inserted and before OnModeChange, which renames
  // one of them.
  m_list.SubclassDlgItem(kListId, this);
  alloc::InsertColumns(m_list, kTmplColumns, 11, kTmplValueColumn);
  auto* mode = static_cast<CComboBox*>(GetDlgItem(kModeId));
  mode->AddString(LoadResText(kTmplTextPercent));
  mode->AddString(LoadResText(kTmplTextQuantity));
  // The mode is known only by its index, 0 for percent and 1 for quantity. IsPercent and LoadFile
  // depend on this order.
  mode->SetCurSel(0);
  OnModeChange();
  UpdateTotal();
  UpdateData(FALSE);
  return TRUE;
}

bool CAllocTemplateDlg::IsPercent() const {
  const auto* mode = static_cast<const CComboBox*>(GetDlgItem(kModeId));
  // Without a mode combo the template counts as percent.
  return !mode || mode->GetCurSel() == 0;
}

// Only the total's label and the value column's header change. The numbers stay as typed, so a row
// of 50 percent becomes a row of 50 shares.
void CAllocTemplateDlg::OnModeChange() {
  const bool percent = IsPercent();
  SetDlgItemText(kTotalLabelId, LoadResText(percent ? kTmplTextPercentTotal : kTmplTextQtyTotal));
  LVCOLUMN column{};
  column.mask = LVCF_TEXT;
  // The text needs a variable of its own because pszText points into its buffer until SetColumn
  // has returned.
  const CString header = LoadResText(percent ? kTmplTextPercentHeader : kTmplTextQtyHeader);
  column.pszText = const_cast<char*>(header.GetString());
  m_list.SetColumn(kTmplValueColumn, &column);
}

void CAllocTemplateDlg::ShowRow(int item, const CAllocRow& row) {
  // A commission type marks a row charged by rate. Its schedule cell is then left blank, and
  // without a type the rate and type cells are blank instead, so a row never shows both.
  const bool byRate = !row.m_strCommType.IsEmpty();
  const CString cells[] = {
      row.m_strAcct.IsEmpty() ? alloc::OwnAccountText() : row.m_strAcct,
      StationFormatting().FormatNumberGrouped(row.m_dQty, 0, 4, false),
      row.m_strBoAcct.IsEmpty() ? alloc::NoneText() : row.m_strBoAcct,
      byRate ? CString() : (row.m_strCommName.IsEmpty() ? alloc::NoneText() : row.m_strCommName),
      byRate ? StationFormatting().FormatNumberGrouped(row.m_dCommRate, 0, 6, false) : CString(),
      byRate ? alloc::CommTypeShortText(row.m_strCommType) : CString(),
      row.m_bMark ? CString("Y") : CString()};
  // The cells go in by position, so a new column needs its place both here and in RowAt.
  for (int column = 0; const CString& cell : cells) m_list.SetItemText(item, column++, cell);
}

// Returns the new total so that the row dialog can offer what is still missing from 100 percent.
double CAllocTemplateDlg::AppendRow(const CAllocRow& row) {
  const int item = m_list.InsertItem(m_list.GetItemCount(), "");
  ShowRow(item, row);
  return UpdateTotal();
}

// The result holds the texts as shown: the own-account and "(none)" entries are not turned back
// into empty texts, and the commission type is in its short form. CAllocRow::Format empties the
// entries on saving; OnAdd and OnEdit lengthen the type.
CAllocRow CAllocTemplateDlg::RowAt(int item) const {
  CAllocRow row;
  row.m_strAcct = m_list.GetItemText(item, 0);
  row.m_dQty = CFormatting::TextToDouble(m_list.GetItemText(item, kTmplValueColumn));
  row.m_strBoAcct = m_list.GetItemText(item, 2);
  row.m_strCommName = m_list.GetItemText(item, 3);
  row.m_dCommRate = CFormatting::TextToDouble(m_list.GetItemText(item, kTmplRateColumn));
  row.m_strCommType = m_list.GetItemText(item, 5);
  row.m_bMark = m_list.GetItemText(item, 6) == "Y";
  return row;
}

// Sums the cells afresh instead of keeping a running total, so it must be called after each change
// to the list.
double CAllocTemplateDlg::UpdateTotal() {
  double total = 0;
  for (int item = 0; item < m_list.GetItemCount(); ++item) {
    total += CFormatting::TextToDouble(m_list.GetItemText(item, kTmplValueColumn));
  }
  SetDlgItemText(kTotalId, StationFormatting().FormatNumberGrouped(total, 0, 4, false));
  return total;
}

bool CAllocTemplateDlg::LoadFile(const CString& path) {
  // The list is emptied before the file is read, so a file that cannot be opened leaves an empty
  // editor and a total of 0.
  m_list.DeleteAllItems();
  UpdateTotal();
  SAllocTemplate tmpl;
  if (!ReadAllocTemplate(path, tmpl)) {
    TmplWarn(*this, FormatResText(kTmplTextUnreadable, path.GetString()), kTmplTextCaption, 0);
    return false;
  }
  // A file without the header line keeps the mode now selected.
  if (tmpl.hasHeader) {
    static_cast<CComboBox*>(GetDlgItem(kModeId))->SetCurSel(tmpl.percent ? 0 : 1);
  }
  for (const CAllocRow& row : tmpl.rows) AppendRow(row);
  // SetCurSel sends no selection message, so the label and header are brought into line with the
  // loaded mode here.
  OnModeChange();
  return true;
}

int CAllocTemplateDlg::SelectedRow() const {
  // No selection, several selected rows and a list not yet attached all give -1, which callers
  // treat as nothing to work on.
  if (!m_list.GetSafeHwnd() || m_list.GetSelectedCount() != 1) return -1;
  return m_list.GetNextItem(-1, LVNI_SELECTED);
}

void CAllocTemplateDlg::OnOpen() {
  // The file dialog runs its own message loop, in which this window may be destroyed. The guard is
  // asked before any member is touched again.
  CWndGuard guard(this);
  const CString path = ChooseTemplateFile(true, m_strPath, this);
  if (!guard.IsAlive() || path.IsEmpty()) return;
  // The path is kept even when loading then fails, so the next file dialog starts from it.
  m_strPath = path;
  LoadFile(path);
}

void CAllocTemplateDlg::OnAdd() {
  CAllocTemplateEntryDlg dialog(*this, true, IsPercent());
  // In percent mode the rest of the hundred is offered (never below 0).
  const double total = UpdateTotal();
  const double preset = IsPercent() && total < 100 ? 100 - total : 0;
  // A single selected row serves as the pattern for the new one, apart from its value.
  if (const int item = SelectedRow(); item >= 0) {
    dialog.m_row = RowAt(item);
    // The list shows the short type, while the row dialog's combo holds the long texts, so the
    // type is converted before it is preset.
    dialog.m_row.m_strCommType = alloc::CommTypeLongText(dialog.m_row.m_strCommType);
  }
  // Set after the copy, or the pattern's own value would replace the preset. With 60 percent
  // entered, 40 is offered; at 100 or more, and in quantity mode, 0.
  dialog.m_row.m_dQty = preset;
  // The result is not needed: each accepted row has already been added through AppendRow while the
  // dialog was open.
  StationWindows().DoModal(&dialog, false);
}

void CAllocTemplateDlg::OnEdit() {
  const int item = SelectedRow();
  if (item < 0) return;
  CAllocTemplateEntryDlg dialog(*this, false, IsPercent());
  dialog.m_row = RowAt(item);
  dialog.m_row.m_strCommType = alloc::CommTypeLongText(dialog.m_row.m_strCommType);
  CWndGuard guard(this);
  const bool ok = StationWindows().DoModal(&dialog, false) == IDOK;
  // The index was taken before the dialog ran, so it is checked against the list again before the
  // row is rewritten.
  if (!guard.IsAlive() || !ok || item >= m_list.GetItemCount()) return;
  ShowRow(item, dialog.m_row);
  UpdateTotal();
}

void CAllocTemplateDlg::OnDelete() {
  const int item = SelectedRow();
  if (item < 0) return;
  m_list.DeleteItem(item);
  UpdateTotal();
}

void CAllocTemplateDlg::OnClear() {
  // Any answer but Yes, including closing the box, keeps the rows.
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTmplTextClearQuestion),
                  LoadResText(kTmplTextClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  m_list.DeleteAllItems();
  UpdateTotal();
}

void CAllocTemplateDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click with exactly one row selected edits it; otherwise it starts a new row.
  if (SelectedRow() >= 0) {
    OnEdit();
  } else {
    OnAdd();
  }
}

// A modal dialog gets WM_KICKIDLE when its message loop runs idle, and this is what calls the
// OnUpdate handlers. FALSE leaves buttons without a handler as they are.
LRESULT CAllocTemplateDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CAllocTemplateDlg::OnUpdateNeedsRows(CCmdUI* cmd) {
  // Idle updates may come before OnInitDialog has attached the list, hence the test of its window.
  cmd->Enable(m_list.GetSafeHwnd() && m_list.GetItemCount() > 0);
}

void CAllocTemplateDlg::OnUpdateNeedsOneRow(CCmdUI* cmd) { cmd->Enable(SelectedRow() >= 0); }

void CAllocTemplateDlg::OnOK() {
  // Brings the apply check box into m_bApply, which the owner reads after OK.
  if (!UpdateData(TRUE)) return;
  CWndGuard guard(this);
  const CString path = ChooseTemplateFile(false, m_strPath, this);
  // Cancelling the file choice returns to the editor with its rows intact.
  if (!guard.IsAlive() || path.IsEmpty()) return;
  m_strPath = path;
  std::vector<CAllocRow> rows;
  rows.reserve(static_cast<std::size_t>(m_list.GetItemCount()));
  // The rows may still carry the own-account and "(none)" texts; writing them to the file turns
  // these into empty values.
  for (int item = 0; item < m_list.GetItemCount(); ++item) rows.push_back(RowAt(item));
  if (!WriteAllocTemplate(path, IsPercent(), std::move(rows))) {
    TmplWarn(*this, FormatResText(kTmplTextUnwritable, path.GetString()), kTmplTextCaption, 0);
    return;
  }
  // The dialog closes with OK only once the file is written, so the owner can rely on m_strPath
  // naming a saved template.
  EndDialog(IDOK);
}

// ---- One template row -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAllocTemplateEntryDlg, CDialog)
ON_BN_CLICKED(CAllocTemplateEntryDlg::kAcceptId, OnAccept)
ON_BN_CLICKED(CAllocTemplateEntryDlg::kCloseId, OnClose)
ON_BN_CLICKED(alloc::kByScheduleMode, OnModeChange)
ON_BN_CLICKED(alloc::kByRateMode, OnModeChange)
ON_NOTIFY(UDN_DELTAPOS, CAllocTemplateEntryDlg::kRateSpinId, OnRateSpin)
END_MESSAGE_MAP()

CAllocTemplateEntryDlg::CAllocTemplateEntryDlg(CAllocTemplateDlg& editor, bool addMode,
                                               bool percent)
    : CDialog(kTemplate, &editor), m_editor(editor), m_addMode(addMode), m_percent(percent) {}

CString CAllocTemplateEntryDlg::FieldText(int id) const {
  CString text;
  // A missing control gives an empty text, the same as a blank field.
  if (CWnd* field = GetDlgItem(id)) field->GetWindowText(text);
  text.Trim();
  return text;
}

void CAllocTemplateEntryDlg::ShowValue(double value) {
  SetDlgItemText(kValueId, StationFormatting().FormatNumberGrouped(value, 0, 4, false));
}

BOOL CAllocTemplateEntryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_rateEdit.SubclassDlgItem(kRateId, this);
  const auto combo = [&](int id) -> CComboBox& { return *static_cast<CComboBox*>(GetDlgItem(id)); };
  for (const CString& name : m_editor.CommNames()) combo(kCommNameId).AddString(name);
  // The "(none)" entry lets a row be accepted in schedule mode without naming a schedule.
  combo(kCommNameId).AddString(alloc::NoneText());
  // Only these two types are offered. The combo takes the long texts, which is why m_row must
  // arrive with the long form.
  for (char type : {'D', 'C'}) combo(kCommTypeId).AddString(alloc::CommTypeToText(type, false));
  // The mode is not stored in a row; it follows from whether a commission type is present.
  if (!m_row.m_strCommType.IsEmpty()) {
    m_commMode = alloc::kByRateMode;
  } else {
    m_commMode = alloc::kByScheduleMode;
    if (m_row.m_strCommName.IsEmpty()) m_row.m_strCommName = alloc::NoneText();
  }
  alloc::ShowCommissionMode(*this, m_commMode, kCommNameId);
  alloc::FillAccounts(combo(kAccountId), combo(kBoAccountId), *this, StationCache(),
                      alloc::OwnAccountText());
  auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kRateSpinId));
  spin->SetRange32(0, 32767);
  // The spin button starts at the middle of its range, 32767 / 2 = 16383, so it can step both up
  // and down from the start.
  spin->SetPos32(16383);
  m_rateEdit.SetPrecision(6);
  m_rateEdit.SetDecimal(true);
  SetWindowText(LoadResText(m_addMode ? kTmplTextAddTitle : kTmplTextEditTitle));
  if (!m_addMode) {
    SetDlgItemText(kAcceptId, LoadResText(kTmplTextChange));
    SetDlgItemText(kCloseId, LoadResText(kTmplTextCancel));
  }
  // When changing a row, an empty account is shown as the own-account entry. When adding, it stays
  // blank, and OnAccept refuses it until the trader picks one.
  alloc::ShowInCombo(combo(kAccountId), m_row.m_strAcct.IsEmpty() && !m_addMode
                                            ? alloc::OwnAccountText()
                                            : m_row.m_strAcct);
  alloc::ShowInCombo(combo(kBoAccountId),
                     m_row.m_strBoAcct.IsEmpty() ? alloc::NoneText() : m_row.m_strBoAcct);
  alloc::ShowInCombo(combo(kCommNameId), m_row.m_strCommName);
  alloc::ShowInCombo(combo(kCommTypeId), m_row.m_strCommType);
  SetDlgItemText(kValueLabelId, LoadResText(m_percent ? kTmplTextPercentLabel : kTmplTextQtyLabel));
  ShowValue(m_row.m_dQty);
  // A rate of 0 is shown as a blank field, which OnAccept turns back into 0.
  SetDlgItemText(kRateId, m_row.m_dCommRate != 0 ? StationFormatting().FormatNumberGrouped(
                                                       m_row.m_dCommRate, 0, 6, false)
                                                 : CString());
  CheckDlgButton(kMarkId, m_row.m_bMark ? BST_CHECKED : BST_UNCHECKED);
  // Disabling the box does not clear it, so a mark already on the row survives a change at a
  // station that may not mark.
  GetDlgItem(kMarkId)->EnableWindow(alloc::MayMark(StationConfig()));
  return TRUE;
}

void CAllocTemplateEntryDlg::OnModeChange() {
  m_commMode = alloc::CheckedCommissionMode(*this);
  alloc::ShowCommissionMode(*this, m_commMode, kCommNameId);
}

void CAllocTemplateEntryDlg::OnRateSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The sign of iDelta gives the direction of the step; the rate edit itself changes the number.
  m_rateEdit.IncrementPrice(reinterpret_cast<NMUPDOWN*>(header)->iDelta, true, false, true);
}

void CAllocTemplateEntryDlg::OnAccept() {
  // Blank numbers become a visible 0 first. A value of 0 is then refused below, a rate of 0 only
  // when the commission is by rate.
  for (int id : {kRateId, kValueId}) {
    if (FieldText(id).IsEmpty()) SetDlgItemText(id, "0");
  }
  CAllocRow row;
  row.m_strAcct = FieldText(kAccountId);
  row.m_strBoAcct = FieldText(kBoAccountId);
  row.m_dQty = CFormatting::TextToDouble(FieldText(kValueId));
  row.m_dCommRate = CFormatting::TextToDouble(FieldText(kRateId));
  row.m_bMark = IsDlgButtonChecked(kMarkId) == BST_CHECKED;
  const bool byName = m_commMode == alloc::kByScheduleMode;
  if (byName) {
    row.m_strCommName = FieldText(kCommNameId);
    // The rate is dropped and the type stays empty, so the row will be recognised as one by
    // schedule even if a rate was left in the disabled field.
    row.m_dCommRate = 0;
  } else {
    row.m_strCommType = FieldText(kCommTypeId);
  }
  // The checks run in this order and stop at the first failure, which gets the message and the
  // focus. The commission checks apply only to the mode in use.
  const struct {
    bool failed;
    UINT text;
    UINT caption;
    int focus;
  } checks[] = {
      {row.m_strAcct.IsEmpty(), 3964, kTmplTextCaption, kAccountId},
      {row.m_dQty <= 0, 4453, kTmplTextCaption, kValueId},
      {byName && row.m_strCommName.IsEmpty(), 6359, kTmplTextLineCaption, kCommNameId},
      {!byName && row.m_strCommType.IsEmpty(), 6360, kTmplTextLineCaption, kCommTypeId},
      {!byName && row.m_dCommRate == 0, 6361, kTmplTextLineCaption, kRateId},
  };
  for (const auto& check : checks) {
    if (check.failed) {
      TmplWarn(*this, LoadResText(check.text), check.caption, check.focus);
      return;
    }
  }
  // m_row is replaced only after all checks have passed, so a refused entry leaves the earlier row
  // unchanged.
  m_row = row;
  if (!m_addMode) {
    EndDialog(IDOK);
    return;
  }
  const double total = m_editor.AppendRow(row);
  // The next value is preset from the new total: adding 25 to 60 percent gives 85, so 15 is
  // offered. In quantity mode the last value stays.
  if (m_percent) ShowValue(total < 100 ? 100 - total : 0);
  GetDlgItem(kAccountId)->SetFocus();
}

// ---- The template chooser -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLoadAllocTemplateDlg, CDialog)
ON_BN_CLICKED(CLoadAllocTemplateDlg::kChooseId, OnChoose)
END_MESSAGE_MAP()

CLoadAllocTemplateDlg::CLoadAllocTemplateDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CLoadAllocTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kFileNameId, alloc::FileNameOf(m_strPath));
  auto* dests = static_cast<CComboBox*>(GetDlgItem(kDestId));
  alloc::FillDestinations(*dests, StationDestInfo());
  // SelectString matches by the beginning of an entry, so it must run after the combo is filled;
  // without a match nothing is selected.
  dests->SelectString(-1, m_strDest);
  return TRUE;
}

void CLoadAllocTemplateDlg::OnChoose() {
  CWndGuard guard(this);
  const CString path = ChooseTemplateFile(true, m_strPath, this);
  if (!guard.IsAlive() || path.IsEmpty()) return;
  m_strPath = path;
  // Only the name is shown; the full path stays in m_strPath for the caller.
  SetDlgItemText(kFileNameId, alloc::FileNameOf(path));
}

void CLoadAllocTemplateDlg::OnOK() {
  // The destination is taken from the combo before the checks, so m_strDest changes even when OK
  // is then refused.
  GetDlgItemText(kDestId, m_strDest);
  m_strDest.Trim();
  // Both a file and a destination are required. The dialog stays open, with the focus on the
  // missing one, until they are given.
  if (m_strPath.IsEmpty()) {
    TmplWarn(*this, LoadResText(kTmplTextNoFile), kTmplTextLoadCaption, kChooseId);
    return;
  }
  if (m_strDest.IsEmpty()) {
    TmplWarn(*this, LoadResText(kTmplTextNoDest), kTmplTextLoadCaption, kDestId);
    return;
  }
  EndDialog(IDOK);
}

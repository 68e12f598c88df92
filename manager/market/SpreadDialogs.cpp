/*
 * Runs the chain of modal dialogs that edits or picks spread definitions. The list dialog reads
 * the file into rows it owns and opens the definition editor for one row, which in turn can open
 * the name dialog. Each inner dialog hands its result back through a public member that the opener
 * reads only after IDOK. Changes stay in memory until OK on the list writes all rows at once;
 * cancelling it leaves the file as it was. In picker mode the same list changes nothing and
 * returns just a name.
 */
#include "manager/market/SpreadDialogs.h"

#include "guilib/TextIds.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextNameColumn = 3719;
constexpr UINT kTextFormulaColumn = 3720;
constexpr UINT kTextDeleteAll = 3721;
constexpr UINT kTextDeleteAllCaption = 3722;
constexpr UINT kTextWriteCaption = 3723;
constexpr UINT kTextNewCaption = 3697;
constexpr UINT kTextEditCaption = 3698;
constexpr UINT kTextDuplicate = 3718;
constexpr UINT kTextComma = 6041;
constexpr UINT kTextNameCaption = 3725;
constexpr UINT kTextNoFirst = 3724;
constexpr UINT kTextNoSecond = 3726;
// The position in this array is the combo index, and that index is stored as the operator code.
// Reordering the entries would change the meaning of existing definitions and of the code tests in
// CSpreadDlg::OnOK.
constexpr UINT kLegOpTexts[] = {3702, 3703, 3704, 3705};
// The shared "Add" text is a button label; the final operator names its sum in full.
constexpr UINT kFinalOpTexts[] = {3699, 3700, 7740, 3701};
// Prices are numbered 0 to 6, and the combo index is stored as the field number.
constexpr int kPriceCount = 7;
// Used here just to name the file in the failure message; CSpreadRow does the reading and writing.
constexpr const char* kSpreadsFileName = ".\\$OrvSpreads.dat";

// Goes through the station's window manager when the global exists, and otherwise runs the dialog
// directly, so these dialogs also work without a station.
std::intptr_t RunModal(CDialog& dialog) {
  return HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
}

CComboBox* Combo(const CWnd& dialog, int id) {
  return static_cast<CComboBox*>(dialog.GetDlgItem(id));
}

// A missing combo gives -1, the same value as a combo with nothing selected, so callers need a
// single test for below zero.
int Selection(const CWnd& dialog, int id) {
  const CComboBox* combo = Combo(dialog, id);
  return combo ? combo->GetCurSel() : -1;
}

CString Text(const CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text;
}

void Warn(const CWnd& owner, const CString& text, UINT caption) {
  XMessageBox(owner.GetSafeHwnd(), text, LoadResText(caption), MB_OK | MB_ICONWARNING, nullptr);
}

}  // namespace

// --- The list ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpreadListDlg, CDialog)
ON_BN_CLICKED(CSpreadListDlg::kAdd, OnAdd)
ON_BN_CLICKED(CSpreadListDlg::kEdit, OnEdit)
ON_BN_CLICKED(CSpreadListDlg::kDelete, OnDelete)
ON_BN_CLICKED(CSpreadListDlg::kDeleteAll, OnDeleteAll)
ON_NOTIFY(NM_DBLCLK, CSpreadListDlg::kList, OnDoubleClick)
ON_NOTIFY(NM_RCLICK, CSpreadListDlg::kList, OnRightClick)
ON_NOTIFY(LVN_KEYDOWN, CSpreadListDlg::kList, OnListKey)
ON_UPDATE_COMMAND_UI(CSpreadListDlg::kAdd, OnUpdateEditor)
ON_UPDATE_COMMAND_UI(CSpreadListDlg::kEdit, OnUpdateOneSelected)
ON_UPDATE_COMMAND_UI(CSpreadListDlg::kDelete, OnUpdateOneSelected)
ON_UPDATE_COMMAND_UI(CSpreadListDlg::kDeleteAll, OnUpdateAny)
ON_UPDATE_COMMAND_UI(IDOK, OnUpdateOk)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSpreadListDlg::CSpreadListDlg(CWnd* parent, CWnd* picker)
    : CDialog(kTemplate, parent), m_picker(picker) {}

CSpreadListDlg::~CSpreadListDlg() = default;

// Dereferences the control unchecked, so it and the row methods built on it may be called only
// while the dialog's window exists.
CListCtrl& CSpreadListDlg::List() const { return *static_cast<CListCtrl*>(GetDlgItem(kList)); }

BOOL CSpreadListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl& list = List();
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  if (CWnd* parent = GetParent(); parent && parent->GetFont()) list.SetFont(parent->GetFont());
  CRect client;
  list.GetClientRect(&client);
  // Room for a vertical scroll bar is left free from the start, so that its later appearance does
  // not force a horizontal one.
  const int room = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int quarter = room / 4;
  list.InsertColumn(0, LoadResText(kTextNameColumn), LVCFMT_LEFT, quarter);
  // The second column also takes the remainder of the division: a room of 402 gives 100 and 302.
  list.InsertColumn(1, LoadResText(kTextFormulaColumn), LVCFMT_LEFT, 3 * quarter + room % 4);
  list.DeleteAllItems();
  m_rows.clear();
  for (const CSpreadRow& row : CSpreadRow::ReadFile(&m_skipped)) AddRow(row);
  UpdateDialogControls(this, FALSE);
  return TRUE;
}

int CSpreadListDlg::GetRowCount() const { return List().GetItemCount(); }

const CSpreadRow* CSpreadListDlg::GetRow(int item) const {
  return reinterpret_cast<const CSpreadRow*>(List().GetItemData(item));
}

bool CSpreadListDlg::HasName(const CString& name) const {
  for (int i = 0; i < GetRowCount(); ++i) {
    if (GetRow(i) && GetRow(i)->Def.Name == name) return true;
  }
  return false;
}

// Stores a copy of the row on the heap and puts its address in the item's data. The address stays
// valid when m_rows grows, which it would not if the vector held the rows themselves.
void CSpreadListDlg::AddRow(const CSpreadRow& row) {
  CListCtrl& list = List();
  m_rows.push_back(std::make_unique<CSpreadRow>(row));
  const int item = list.InsertItem(list.GetItemCount(), row.Def.Name);
  list.SetItemText(item, 1, row.FormulaText());
  list.SetItemData(item, reinterpret_cast<DWORD_PTR>(m_rows.back().get()));
}

// The pointer must be fetched before the item goes, since the item's data is the link to the row.
// The owner is then found by address, not by index.
void CSpreadListDlg::DeleteRow(int item) {
  const CSpreadRow* row = GetRow(item);
  List().DeleteItem(item);
  std::erase_if(m_rows, [row](const std::unique_ptr<CSpreadRow>& r) { return r.get() == row; });
}

// Callers use the selection mark as the row number, so a mark of -1 counts as no selection even
// when one item is selected.
bool CSpreadListDlg::OneSelected() const {
  return List().GetSelectedCount() == 1 && List().GetSelectionMark() >= 0;
}

// Passes this list to the editor for its duplicate-name question; the new row joins the list only
// after IDOK.
void CSpreadListDlg::OnAdd() {
  if (IsPicker()) return;
  CSpreadDlg editor(true, this, this);
  if (RunModal(editor) != IDOK) return;
  AddRow(CSpreadRow(editor.def));
}

void CSpreadListDlg::OnEdit() {
  if (IsPicker() || !OneSelected()) return;
  const int item = List().GetSelectionMark();
  // GetRow hands out const rows, but the object belongs to this dialog's m_rows and may be
  // changed. Changing it in place keeps the item's pointer valid, so only the formula text needs
  // renewing.
  auto* row = const_cast<CSpreadRow*>(GetRow(item));
  if (!row) return;
  CSpreadDlg editor(false, this, this);
  editor.def = row->Def;
  if (RunModal(editor) != IDOK) return;
  // The name and the legs stay; the formula may change.
  CSpreadRow::Definition& d = row->Def;
  d.CombineOp = editor.def.CombineOp;
  d.Leg1Op = editor.def.Leg1Op;
  d.Leg2Op = editor.def.Leg2Op;
  d.Leg1Field = editor.def.Leg1Field;
  d.Leg2Field = editor.def.Leg2Field;
  d.FinalOp = editor.def.FinalOp;
  d.K1 = editor.def.K1;
  d.K2 = editor.def.K2;
  d.K3 = editor.def.K3;
  List().SetItemText(item, 1, row->FormulaText());
}

void CSpreadListDlg::OnDelete() {
  if (IsPicker() || !OneSelected()) return;
  DeleteRow(List().GetSelectionMark());
}

void CSpreadListDlg::OnDeleteAll() {
  if (IsPicker() || GetRowCount() == 0) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextDeleteAll), LoadResText(kTextDeleteAllCaption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // Runs backwards so that a deletion does not shift the items still to come: three rows go as 2,
  // 1, 0.
  for (int item = GetRowCount() - 1; item >= 0; --item) DeleteRow(item);
}

void CSpreadListDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (IsPicker()) {
    if (OneSelected()) OnOK();
  } else {
    OnEdit();
  }
}

// The menu uses the buttons' command ids, and a menu command arrives with notification code 0,
// which equals BN_CLICKED. The button handlers therefore run for the menu too.
void CSpreadListDlg::OnRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  if (IsPicker()) return;
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const UINT one = OneSelected() ? MF_ENABLED : MF_GRAYED;
  popup->EnableMenuItem(kEdit, MF_BYCOMMAND | one);
  popup->EnableMenuItem(kDelete, MF_BYCOMMAND | one);
  popup->EnableMenuItem(kDeleteAll, MF_BYCOMMAND | (GetRowCount() > 0 ? MF_ENABLED : MF_GRAYED));
  CPoint at;
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CSpreadListDlg::OnListKey(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
  if (key->wVKey == VK_DELETE && !IsPicker()) OnDelete();
}

void CSpreadListDlg::OnUpdateEditor(CCmdUI* cmd) { cmd->Enable(!IsPicker()); }

void CSpreadListDlg::OnUpdateOneSelected(CCmdUI* cmd) { cmd->Enable(!IsPicker() && OneSelected()); }

void CSpreadListDlg::OnUpdateAny(CCmdUI* cmd) { cmd->Enable(!IsPicker() && GetRowCount() > 0); }

// In the editor OK is always available, so an emptied list can be saved as well; a picker needs
// one selected row.
void CSpreadListDlg::OnUpdateOk(CCmdUI* cmd) { cmd->Enable(!IsPicker() || OneSelected()); }

// The modal loop sends this when its queue runs empty, which keeps the buttons in step with the
// selection. Returning 0 ends the idle round until the next message.
LRESULT CSpreadListDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// A picker returns the selected name and writes nothing. The editor collects the rows in list
// order, which becomes their order in the vector given to WriteFile, and after a successful write
// has the station's cache reload the spread names.
void CSpreadListDlg::OnOK() {
  if (IsPicker()) {
    if (OneSelected()) pickedName = GetRow(List().GetSelectionMark())->Def.Name;
    CDialog::OnOK();
    return;
  }
  std::vector<CSpreadRow> rows;
  rows.reserve(static_cast<std::size_t>(GetRowCount()));
  for (int i = 0; i < GetRowCount(); ++i) rows.push_back(*GetRow(i));
  CString error;
  if (CSpreadRow::WriteFile(rows, &error)) {
    if (HasGlobal()) StationCache().LoadSpreadNames();
  } else {
    Warn(*this, FormatResText(kTextFileNotOpened, kSpreadsFileName), kTextWriteCaption);
  }
  CDialog::OnOK();
}

// --- The editor ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpreadDlg, CDialog)
ON_BN_CLICKED(CSpreadDlg::kNameButton, OnNameButton)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSpreadDlg::CSpreadDlg(bool isNew, const CSpreadListDlg* list, CWnd* parent)
    : CDialog(kTemplate, parent), newSpread(isNew), m_list(list) {}

UINT CSpreadDlg::Caption() const { return newSpread ? kTextNewCaption : kTextEditCaption; }

BOOL CSpreadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(Caption()));
  // The edits must be attached to their controls before limits, precision or text can be set
  // through them.
  m_leg1.SubclassDlgItem(kLeg1Sym, this);
  m_leg2.SubclassDlgItem(kLeg2Sym, this);
  m_leg1.LimitText(kMaxSymbolChars);
  m_leg2.LimitText(kMaxSymbolChars);
  for (CDoubleEdit* edit : {&m_k1, &m_k2, &m_k3}) {
    const int id = edit == &m_k1 ? kK1 : edit == &m_k2 ? kK2 : kK3;
    edit->SubclassDlgItem(id, this);
    edit->SetPrecision(6);
    edit->SetNegative(true);
  }
  // The leg operators and the combining operator share one text list, so a code means the same in
  // all three.
  for (int id : {kLeg1Op, kLeg2Op, kCombineOp}) {
    for (UINT text : kLegOpTexts) Combo(*this, id)->AddString(LoadResText(text));
  }
  for (UINT text : kFinalOpTexts) Combo(*this, kFinalOp)->AddString(LoadResText(text));
  for (int id : {kLeg1Field, kLeg2Field}) {
    for (int field = 0; field < kPriceCount; ++field) {
      Combo(*this, id)->AddString(CSpreadRow::PriceName(field));
    }
  }
  // An existing spread keeps its name and legs, matching OnEdit, which copies back only the
  // formula's parts.
  for (int id : {kLeg1Sym, kLeg2Sym, kNameButton}) GetDlgItem(id)->EnableWindow(newSpread);
  // An empty name marks a definition the caller has not filled in; OnEdit sets def before the
  // dialog runs.
  if (def.Name.IsEmpty()) def = CSpreadRow::DefaultDefinition(CString(), CString());
  m_leg1.SetWindowText(def.Leg1Sym);
  m_leg2.SetWindowText(def.Leg2Sym);
  // Selections are set after the strings have been added, because an index can only be selected
  // once its entry exists.
  Combo(*this, kLeg1Field)->SetCurSel(def.Leg1Field);
  Combo(*this, kLeg2Field)->SetCurSel(def.Leg2Field);
  Combo(*this, kLeg1Op)->SetCurSel(def.Leg1Op);
  Combo(*this, kLeg2Op)->SetCurSel(def.Leg2Op);
  Combo(*this, kCombineOp)->SetCurSel(def.CombineOp);
  Combo(*this, kFinalOp)->SetCurSel(def.FinalOp);
  m_k1.SetValue(def.K1);
  m_k2.SetValue(def.K2);
  m_k3.SetValue(def.K3);
  SetDlgItemText(kName, def.Name);
  RefreshPreview();
  return TRUE;
}

// Starts from a copy of def, so anything in the definition without a control here is carried over.
// A combo without a selection gives -1, which OnOK refuses.
CSpreadRow::Definition CSpreadDlg::ReadControls() const {
  CSpreadRow::Definition d = def;
  d.Leg1Sym = Text(*this, kLeg1Sym);
  d.Leg2Sym = Text(*this, kLeg2Sym);
  d.Leg1Field = Selection(*this, kLeg1Field);
  d.Leg2Field = Selection(*this, kLeg2Field);
  d.Leg1Op = Selection(*this, kLeg1Op);
  d.Leg2Op = Selection(*this, kLeg2Op);
  d.CombineOp = Selection(*this, kCombineOp);
  d.FinalOp = Selection(*this, kFinalOp);
  d.K1 = m_k1.GetValue();
  d.K2 = m_k2.GetValue();
  d.K3 = m_k3.GetValue();
  d.Name = Text(*this, kName);
  return d;
}

void CSpreadDlg::RefreshPreview() {
  const CSpreadRow::Definition d = ReadControls();
  const CString formula = CSpreadRow::FormulaText(d);
  // Runs on every idle round, so text is written only when it differs; otherwise the control would
  // be redrawn constantly.
  if (Text(*this, kFormula) != formula) SetDlgItemText(kFormula, formula);
  // Until the user confirms a name of their own, the name follows the legs: "AAA" and "BBB" give
  // "AAA:BBB", and two empty legs give ":".
  if (newSpread && !nameSet) {
    const CString name = d.Leg1Sym + ":" + d.Leg2Sym;
    if (Text(*this, kName) != name) SetDlgItemText(kName, name);
  }
}

LRESULT CSpreadDlg::OnKickIdle(WPARAM, LPARAM) {
  RefreshPreview();
  return 0;
}

void CSpreadDlg::OnNameButton() {
  CSpreadNameDlg names(this);
  names.fullName = Text(*this, kName);
  if (RunModal(names) != IDOK) return;
  // Stops RefreshPreview from replacing the chosen name with the legs on the next idle round.
  nameSet = true;
  SetDlgItemText(kName, names.fullName);
}

// Shows the message and moves the focus to the control that needs attention.
bool CSpreadDlg::Refuse(UINT text, int control) {
  Warn(*this, LoadResText(text), Caption());
  if (CWnd* focus = GetDlgItem(control)) GotoDlgCtrl(focus);
  return false;
}

void CSpreadDlg::OnOK() {
  // A new spread's default name follows the legs typed until now.
  RefreshPreview();
  const CSpreadRow::Definition d = ReadControls();
  // For the leg operators, codes 2 and 3 do not accept a zero constant; for the final operator it
  // is codes 0 and 1, as they index a different text array.
  const auto multiplies = [](int op) { return op == 2 || op == 3; };
  struct SCheck {
    bool failed;
    UINT text;
    int control;
  };
  // The first failed entry decides the message, so the order matters. A new spread with no legs
  // has the name ":", passes the name test and is stopped at the first leg. Leg1Op 2 with K1 at 0
  // shows text 3715 and goes to kK1.
  const SCheck checks[] = {
      {d.Name.IsEmpty(), 3706, kNameButton},
      {d.Leg1Sym.IsEmpty(), 3707, kLeg1Sym},
      {d.Leg2Sym.IsEmpty(), 3708, kLeg2Sym},
      {d.Leg1Field < 0, 3709, kLeg1Field},
      {d.Leg2Field < 0, 3710, kLeg2Field},
      {d.Leg1Op < 0, 3711, kLeg1Op},
      {d.Leg2Op < 0, 3712, kLeg2Op},
      {d.CombineOp < 0, 3713, kCombineOp},
      {d.FinalOp < 0, 3714, kFinalOp},
      {d.K1 == 0 && multiplies(d.Leg1Op), 3715, kK1},
      {d.K2 == 0 && multiplies(d.Leg2Op), 3716, kK2},
      {d.K3 == 0 && (d.FinalOp == 0 || d.FinalOp == 1), 3717, kK3},
      // The file separates its fields with commas: such a line could never be read back.
      {d.Name.Find(',') >= 0 || d.Leg1Sym.Find(',') >= 0 || d.Leg2Sym.Find(',') >= 0, kTextComma,
       newSpread ? kNameButton : static_cast<int>(IDOK)},
  };
  for (const SCheck& check : checks) {
    if (check.failed) {
      Refuse(check.text, check.control);
      return;
    }
  }
  // A duplicate name is a question, not an error: Yes lets two rows share the name. An edited
  // spread is not asked, since its own row would match.
  if (newSpread && m_list && m_list->HasName(d.Name) &&
      XMessageBox(GetSafeHwnd(),
                  FormatResText(kTextDuplicate, d.Leg1Sym.GetString(), d.Leg2Sym.GetString()),
                  LoadResText(Caption()), MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // def changes only once every check has passed, so the opener never sees a half-checked
  // definition.
  def = d;
  CDialog::OnOK();
}

// --- The name ------------------------------------------------------------------------------------

CSpreadNameDlg::CSpreadNameDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CSpreadNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_first.SubclassDlgItem(kFirst, this);
  m_second.SubclassDlgItem(kSecond, this);
  // Splits at the first colon: "A:B:C" fills in "A" and "B:C". Without a colon both fields stay
  // empty.
  const int colon = fullName.Find(':');
  if (colon >= 0) {
    m_first.SetWindowText(fullName.Left(colon));
    m_second.SetWindowText(fullName.Mid(colon + 1));
  }
  return TRUE;
}

void CSpreadNameDlg::OnOK() {
  CString first = Text(*this, kFirst);
  CString second = Text(*this, kSecond);
  // Trimmed before the tests, so a part made only of blanks counts as empty. fullName is replaced
  // only when both parts are present.
  first.Trim();
  second.Trim();
  if (first.IsEmpty()) {
    Warn(*this, LoadResText(kTextNoFirst), kTextNameCaption);
    GotoDlgCtrl(GetDlgItem(kFirst));
    return;
  }
  if (second.IsEmpty()) {
    Warn(*this, LoadResText(kTextNoSecond), kTextNameCaption);
    GotoDlgCtrl(GetDlgItem(kSecond));
    return;
  }
  fullName = first + ":" + second;
  CDialog::OnOK();
}

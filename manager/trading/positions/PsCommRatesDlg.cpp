/*
 * Runs the commission rate dialog and the small dialog for one fee row. The single rates pass
 * between public members and controls: ShowRates writes them out, ReadRates takes them back, so a
 * change in the controls reaches the members when ReadRates runs. The fee rows are kept as list
 * text, and RowFee parses them again for editing, saving and OK. OnOK checks the single rates
 * first and then refills the settings' fee map from the rows. The row dialog asks its owner
 * whether a new name is taken.
 */
#include "manager/trading/positions/PsCommRatesDlg.h"

#include <cstdlib>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/session/StationParts.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextUnitPerShare = 6393;
constexpr UINT kTextUnitPerOrder = 6394;
constexpr UINT kTextAmountSuffix = 6399;
constexpr UINT kTextDeleteAllQuestion = 6400;
constexpr UINT kTextDeleteAllCaption = 6401;
constexpr UINT kTextRatesCaption = 6403;
constexpr UINT kTextRowAddCaption = 6362;
constexpr UINT kTextRowEditCaption = 6363;
constexpr UINT kTextRowNoName = 6364;
constexpr UINT kTextRowCaption = 6365;
constexpr UINT kTextRowNegative = 6366;
constexpr UINT kTextRowAllZero = 6367;
constexpr UINT kTextRowNameTaken = 6368;
constexpr UINT kTextFeeFileFilter = 6402;
constexpr int kRateDecimals = 6;

// The five amounts of a fee row in column order.
double* FeeAmounts(CPsFee& fee, int index) {
  // The pointers lead into the caller's fee, so a result can be read or assigned through. The
  // index must be 0 to 4, and its order is shared by list columns 1 to 5 and the value edits of
  // the row dialog.
  double* const amounts[] = {&fee.BillRate, &fee.NoBillRate, &fee.AddLiquidityRate,
                             &fee.RemoveLiquidityRate, &fee.LiquidityXRate};
  return amounts[index];
}

// Returns void so that a void OnOK can warn and leave in one return statement. Focus moves after
// the box has closed and lands on the field to correct.
void WarnCommRates(CWnd* owner, UINT text, UINT caption, CWnd* focus) {
  XMessageBox(owner->GetSafeHwnd(), LoadResText(text), LoadResText(caption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (focus) focus->SetFocus();
}

// A copy of the rates the trader keeps apart from the station's fee file, or that file itself.
CString ChooseCommRatesFile(CWnd* parent, bool open) {
  // Without OFN_NOCHANGEDIR the file dialog could move the process's current directory, and
  // relative paths used later would then point elsewhere.
  const DWORD flags = open ? OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST
                           : OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT;
  CFileDialog dialog(open ? TRUE : FALSE, LoadResText(kTextFileExtension),
                     open ? CString(CAppSettings::kFeesFile) : CString(), flags,
                     LoadResText(kTextFeeFileFilter), parent);
  // An empty string stands for a cancelled dialog; both callers test for it before touching a
  // file.
  if (dialog.DoModal() != IDOK) return {};
  return dialog.GetPathName();
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommRatesDlg, CFirmTableDlg)
ON_BN_CLICKED(CCommRatesDlg::kAdd, OnAdd)
ON_BN_CLICKED(CCommRatesDlg::kEdit, OnEdit)
ON_BN_CLICKED(CCommRatesDlg::kDelete, OnDelete)
ON_BN_CLICKED(CCommRatesDlg::kDeleteAll, OnDeleteAll)
ON_BN_CLICKED(CCommRatesDlg::kLoadFile, OnLoadFile)
ON_BN_CLICKED(CCommRatesDlg::kSaveFile, OnSaveFile)
ON_NOTIFY(NM_DBLCLK, CCommRatesDlg::kList, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCommRatesDlg::CCommRatesDlg(CGlobal& global)
    : CFirmTableDlg(global, kTemplate, kList,
                    {{3560, nullptr, LVCFMT_LEFT, 1},
                     {3919, nullptr, LVCFMT_RIGHT, 1},
                     {6395, nullptr, LVCFMT_RIGHT, 1},
                     {6396, nullptr, LVCFMT_RIGHT, 1},
                     {6397, nullptr, LVCFMT_RIGHT, 1},
                     {6398, nullptr, LVCFMT_RIGHT, 1}}) {}

BOOL CCommRatesDlg::OnInitDialog() {
  const BOOL result = CFirmTableDlg::OnInitDialog();
  // The new styles are added to those the list already has, so styles set earlier stay in force.
  List().SetExtendedStyle(List().GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const std::pair<CDoubleEdit*, int> edits[] = {{&m_secRateEdit, kSecRate},
                                                {&m_equityEdit, kEquityComm},
                                                {&m_futureEdit, kFutureComm},
                                                {&m_optionsEdit, kOptionsComm}};
  // The edits must be attached and have their precision before ShowRates puts values into them.
  for (const auto& [edit, id] : edits) {
    edit->SubclassDlgItem(id, this);
    edit->SetPrecision(kRateDecimals);
  }
  m_unitBox.SubclassDlgItem(kEquityUnit, this);
  // The unit is stored as the combo's index, so the order of these two calls gives the numbers
  // their meaning: 0 per share, 1 per order.
  m_unitBox.AddString(LoadResText(kTextUnitPerShare));
  m_unitBox.AddString(LoadResText(kTextUnitPerOrder));
  ShowRates();
  return result;
}

void CCommRatesDlg::ShowRates() {
  CheckDlgButton(kSecFee, secFeeOn ? BST_CHECKED : BST_UNCHECKED);
  m_secRateEdit.SetValue(secRate);
  m_equityEdit.SetValue(equityComm);
  // An index of -1 clears the combo's selection, so an unset unit shows as blank.
  m_unitBox.SetCurSel(equityCommUnit);
  m_futureEdit.SetValue(futureComm);
  m_optionsEdit.SetValue(optionsComm);
  // Called directly so the fee's rate edit follows the new check mark at once instead of at the
  // next idle time.
  OnKickIdle(0, 0);
}

// Takes the controls as they stand, without checks. An empty unit selection arrives as -1, which
// OnOK refuses.
void CCommRatesDlg::ReadRates() {
  secFeeOn = IsDlgButtonChecked(kSecFee) == BST_CHECKED;
  secRate = m_secRateEdit.GetValue();
  equityComm = m_equityEdit.GetValue();
  equityCommUnit = m_unitBox.GetCurSel();
  futureComm = m_futureEdit.GetValue();
  optionsComm = m_optionsEdit.GetValue();
}

void CCommRatesDlg::Load() {
  // The map's key is not used: a row is named by the fee's own Name.
  for (const auto& [name, fee] : StationSettings().FeeMap) AddRow(fee);
}

void CCommRatesDlg::SetRowFee(int row, const CPsFee& fee) {
  std::vector<CString> texts{fee.Name};
  // FeeAmounts hands out writable pointers, so a const fee has to be copied before its amounts can
  // be reached.
  CPsFee copy = fee;
  for (int i = 0; i < 5; ++i) {
    texts.push_back(DoubleToString(*FeeAmounts(copy, i), false) + LoadResText(kTextAmountSuffix));
  }
  SetRowTexts(row, texts);
}

void CCommRatesDlg::AddRow(const CPsFee& fee) {
  // The row is created with its name alone; SetRowFee then fills every cell, so adding and editing
  // format the amounts in one place.
  const int row = CFirmTableDlg::AddRow({fee.Name});
  SetRowFee(row, fee);
}

bool CCommRatesDlg::HasName(const CString& name) const {
  for (int row = 0; row < GetRowCount(); ++row) {
    if (GetCellText(row, 0) == name) return true;
  }
  return false;
}

// The cells are the sole store of a row's amounts. Digits that DoubleToString leaves out of the
// text are therefore lost to later edits, saving and OK. Amount 0 comes from column 1, amount 4
// from column 5, and text without a leading number reads as 0.
CPsFee CCommRatesDlg::RowFee(int row) const {
  CPsFee fee;
  fee.Name = GetCellText(row, 0);
  // The number stops at the amount's suffix.
  for (int i = 0; i < 5; ++i) *FeeAmounts(fee, i) = std::atof(GetCellText(row, i + 1));
  return fee;
}

void CCommRatesDlg::OnAdd() {
  CAddEditCommRate dialog(*this, true);
  // The row dialog has already refused a name the list holds, so this adds no duplicate.
  if (dialog.DoModal() == IDOK) AddRow(dialog.fee);
}

void CCommRatesDlg::OnEdit() {
  const int row = SingleSelection();
  // Also reached by a double-click, which the list reports even on empty space, where no row may
  // be selected.
  if (row < 0) return;
  CAddEditCommRate dialog(*this, false);
  // Must be set before DoModal, because the dialog fills its controls from the fee while it opens.
  dialog.fee = RowFee(row);
  // The dialog is modal over this one: the list keeps its rows while it runs.
  if (dialog.DoModal() == IDOK) SetRowFee(row, dialog.fee);
}

void CCommRatesDlg::OnDelete() {
  const int row = SingleSelection();
  if (row >= 0) List().DeleteItem(row);
}

void CCommRatesDlg::OnDeleteAll() {
  ClearRowsAfterAsking(kTextDeleteAllQuestion, kTextDeleteAllCaption);
}

void CCommRatesDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnEdit();
}

// Keeps the buttons in step with the selection and row count during idle time, so the handlers
// that change rows need not do it. Returning 0 asks for no further idle calls until new messages
// arrive.
LRESULT CCommRatesDlg::OnKickIdle(WPARAM, LPARAM) {
  const bool one = SingleSelection() >= 0;
  EnableControl(kEdit, one);
  EnableControl(kDelete, one);
  EnableControl(kDeleteAll, GetRowCount() > 0);
  EnableControl(kSecRate, IsDlgButtonChecked(kSecFee) == BST_CHECKED);
  return 0;
}

void CCommRatesDlg::OnLoadFile() {
  const CString path = ChooseCommRatesFile(this, true);
  if (!path.IsEmpty()) LoadFromFile(path);
}

void CCommRatesDlg::OnSaveFile() {
  const CString path = ChooseCommRatesFile(this, false);
  if (!path.IsEmpty()) SaveToFile(path);
}

bool CCommRatesDlg::LoadFromFile(const CString& path) {
  // The file is read into locals, so a failed read leaves the shown rows and the members as they
  // were.
  std::vector<CPsFee> rows;
  SFeeRates rates{secFeeOn, secRate, equityComm, equityCommUnit, futureComm, optionsComm};
  if (!StationSettings().ReadFeeFile(path.GetString(), rows, rates)) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextNoRead, path.GetString()),
                LoadResText(kTextRatesCaption), MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  List().DeleteAllItems();
  // Every row read is shown, two of one name as well: OK keeps the later one.
  for (const CPsFee& row : rows) AddRow(row);
  secFeeOn = rates.secFee;
  secRate = rates.secRate;
  equityComm = rates.equityComm;
  equityCommUnit = rates.equityCommUnit;
  futureComm = rates.futureComm;
  optionsComm = rates.optionsComm;
  ShowRates();
  return true;
}

bool CCommRatesDlg::SaveToFile(const CString& path) {
  // Brings in what the controls show now, so the file also gets changes not yet confirmed with OK.
  ReadRates();
  std::vector<CPsFee> rows;
  rows.reserve(static_cast<std::size_t>(GetRowCount()));
  for (int row = 0; row < GetRowCount(); ++row) rows.push_back(RowFee(row));
  Utf16TextWriter writer(path.GetString());
  const SFeeRates rates{secFeeOn, secRate, equityComm, equityCommUnit, futureComm, optionsComm};
  for (const CString& line : FeeFileLines(rows, rates)) writer.WriteLine(line.Str());
  if (writer.Commit()) return true;
  XMessageBox(GetSafeHwnd(), FormatResText(kTextFeeFileUnwritable, path.GetString()),
              LoadResText(kTextRatesCaption), MB_OK | MB_ICONERROR, nullptr);
  return false;
}

void CCommRatesDlg::OnOK() {
  // The members take the entered values even when a check below refuses them; the dialog then
  // stays open and the settings' fees are not touched.
  ReadRates();
  const struct {
    bool refused;
    UINT text;
    CWnd* focus;
  } checks[] = {{equityComm < 0, 6404, &m_equityEdit},
                {equityCommUnit < 0, 6405, &m_unitBox},
                {futureComm < 0, 6406, &m_futureEdit},
                {optionsComm < 0, 6407, &m_optionsEdit},
                {secFeeOn && secRate < 0, 6408, &m_secRateEdit}};
  // The first refused entry is reported and ends the attempt, so table order is warning order. The
  // sell fee's rate counts only while its box is checked: -1 passes with the box off.
  for (const auto& check : checks) {
    if (check.refused) return WarnCommRates(this, check.text, kTextRatesCaption, check.focus);
  }
  // Assigning by name below cannot remove a fee whose row was deleted, so the old fees have to go
  // first.
  StationSettings().ClearFees();
  // A later row of a name replaces an earlier one.
  for (int row = 0; row < GetRowCount(); ++row) {
    CPsFee fee = RowFee(row);
    StationSettings().FeeMap[fee.Name] = fee;
  }
  CFirmTableDlg::OnOK();
}

CAddEditCommRate::CAddEditCommRate(CCommRatesDlg& owner, bool adding)
    : CDialog(kTemplate, &owner), m_owner(owner), m_adding(adding) {}

BOOL CAddEditCommRate::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_adding ? kTextRowAddCaption : kTextRowEditCaption));
  m_name.SubclassDlgItem(kName, this);
  // The limit holds for typing; a longer name set by the next line is not cut.
  m_name.SetLimitText(50);
  m_name.SetWindowText(fee.Name);
  m_name.SetReadOnly(m_adding ? FALSE : TRUE);
  for (int i = 0; i < 5; ++i) {
    m_values[i].SubclassDlgItem(kValueIds[i], this);
    m_values[i].SetPrecision(kRateDecimals);
    m_values[i].SetValue(*FeeAmounts(fee, i));
  }
  if (m_adding) return TRUE;
  // A row's name stays: the trader changes its amounts.
  m_values[0].SetFocus();
  m_values[0].SetSel(0, -1);
  // FALSE tells the dialog manager that focus was set here; TRUE would let it move focus to the
  // first control.
  return FALSE;
}

void CAddEditCommRate::OnOK() {
  CString name;
  m_name.GetWindowText(name);
  name.Trim();
  if (name.IsEmpty()) return WarnCommRates(this, kTextRowNoName, kTextRowCaption, &m_name);
  // Collected in a local so that a refusal halfway leaves the public fee unchanged.
  CPsFee entered;
  entered.Name = name;
  bool any = false;
  for (int i = 0; i < 5; ++i) {
    const double value = m_values[i].GetValue();
    if (value < 0) return WarnCommRates(this, kTextRowNegative, kTextRowCaption, &m_values[i]);
    *FeeAmounts(entered, i) = value;
    // One positive amount is enough: 0, 0, 0.002, 0, 0 is accepted, five zeros are refused below,
    // and a negative amount has already returned.
    any = any || value > 0;
  }
  if (!any) return WarnCommRates(this, kTextRowAllZero, kTextRowCaption, &m_values[0]);
  // Asked only when adding, since an edited row would find its own name in the list.
  if (m_adding && m_owner.HasName(name)) {
    return WarnCommRates(this, kTextRowNameTaken, kTextRowCaption, &m_name);
  }
  fee = entered;
  CDialog::OnOK();
}

/*
 * Keeps an account's risk rows in memory, lists them, and copies them into the shared request
 * values when the page is left, or at once when rows from another account are set. The base page
 * handles the list, its menu and the file; the symbol and contract pages supply columns, widths
 * and the row dialog through virtual methods. A list item's position is the row's index in the
 * vector, so the list is refilled after every change. The row dialog checks its fields in order
 * and writes the caller's row only when nothing is refused.
 */
#include "manager/maint/accounts/RiskRowPages.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextRowsSkipped = 7911;
constexpr UINT kTextSymbolFile = 7255;
constexpr UINT kTextContractFile = 7223;
constexpr UINT kTextSymbolsSaved = 7912;
constexpr UINT kTextContractsSaved = 7913;
constexpr UINT kTextMarginHeading = 7914;
// The same control as CRiskRowDlg::kMarginPercent, which ShowMargin uses; the two ids must change
// together.
constexpr int kContractMarginPercent = 1932;
// The contracts list's limit columns.
constexpr int kContractPositionColumn = 3;
// Both numbers are positions in CAlContractPg::Columns(); the custom draw compares them with the
// sub-item, so reordering the columns there means changing them here.
constexpr int kContractQuantityColumn = 4;

// A negative value means no limit and shows a word instead of a number; 0 is a real limit and
// shows as 0.
CString LimitCell(int value) {
  if (value < 0) return LoadResText(kTextNoneWord);
  CString text;
  text.Format("%d", value);
  return text;
}

// The same rule with two decimals: 2.5 shows as 2.50, -1 as the word.
CString AmountCell(double value) {
  if (value < 0) return LoadResText(kTextNoneWord);
  CString text;
  text.Format("%.2f", value);
  return text;
}

}  // namespace

// --- The rows page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlRiskRowsPage, CAlPage)
ON_BN_CLICKED(CAlRiskRowsPage::kAdd, OnAdd)
ON_BN_CLICKED(CAlRiskRowsPage::kEdit, OnEdit)
ON_BN_CLICKED(CAlRiskRowsPage::kDelete, OnDelete)
ON_BN_CLICKED(CAlRiskRowsPage::kDeleteAll, OnDeleteAll)
ON_NOTIFY(NM_DBLCLK, CAlRiskRowsPage::kList, OnListDoubleClick)
ON_NOTIFY(NM_RCLICK, CAlRiskRowsPage::kList, OnListRightClick)
END_MESSAGE_MAP()

CAlRiskRowsPage::CAlRiskRowsPage(UINT templateId, AcctEdit::SRiskListValues& values, bool contracts,
                                 std::vector<CRiskItem> start, CString file, UINT savedText)
    : CAlPage(templateId),
      m_values(values),
      m_rows(std::move(start)),
      m_contracts(contracts),
      m_file(std::move(file)),
      m_savedText(savedText) {
  // The saving callback comes first and the loading one second; swapped, they would still compile,
  // as both take and return nothing.
  SetDefaults([this] { ExportRows(); }, [this] { ImportRows(); });
  // OnEdit and OnDelete repeat this test themselves, because a double click reaches OnEdit without
  // going through the button.
  AddRule({kEdit, kDelete}, [this] { return Selected() >= 0; });
}

BOOL CAlRiskRowsPage::OnInitDialog() {
  CAlPage::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  list->GetClientRect(&client);
  const std::vector<SColumn> columns = Columns();
  // Widths() must return at least as many entries as Columns(), since the loop reads one for each
  // column.
  const std::vector<int> widths = Widths(client.Width());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    list->InsertColumn(static_cast<int>(i), LoadResText(columns[i].title),
                       columns[i].right ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[i]);
  }
  // Comes after the columns, because the cells beyond the first need their columns to exist.
  ShowRows();
  return TRUE;
}

// Rebuilds the list so that item i shows m_rows[i], which Selected() relies on. Deleting the items
// also drops the selection, so Edit and Delete need a new one afterwards.
void CAlRiskRowsPage::ShowRows() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  const std::vector<SColumn> columns = Columns();
  int item = 0;
  for (const CRiskItem& row : m_rows) {
    // Column 0 is the item's own text, the others are sub-items; that is why the loop below starts
    // at 1 and Columns() may not be empty.
    list->InsertItem(item, columns[0].text(row));
    for (std::size_t i = 1; i < columns.size(); ++i) {
      list->SetItemText(item, static_cast<int>(i), columns[i].text(row));
    }
    ++item;
  }
}

// Gives the index into m_rows, or -1 unless exactly one row is selected; with two selected it is
// -1 as well.
int CAlRiskRowsPage::Selected() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kList));
  if (!list || list->GetSelectedCount() != 1) return -1;
  const int item = list->GetNextItem(-1, LVNI_SELECTED);
  // A -1 from GetNextItem passes through, and an item beyond the rows is turned into -1, so
  // callers need to test only for a negative result.
  return item < static_cast<int>(m_rows.size()) ? item : -1;
}

bool CAlRiskRowsPage::HasProduct(const CString& product) const {
  return std::any_of(m_rows.begin(), m_rows.end(),
                     [&product](const CRiskItem& row) { return row.Product == product; });
}

void CAlRiskRowsPage::OnAdd() {
  CRiskItem row;
  row.Clear();
  // Every limit starts at -1, which the dialog shows as an unticked check with a disabled field.
  for (const AcctEdit::SLimitField& field :
       m_contracts ? AcctEdit::ContractLimitFields() : AcctEdit::SymbolLimitFields()) {
    AcctEdit::SetLimitField(row, field, -1);
  }
  // A contract's margin percent has no check that could switch it off, so it starts at 100; for a
  // symbol -1 means none.
  row.MarginAdj = m_contracts ? 100 : -1;
  if (!EditRow(row, true)) return;
  m_rows.push_back(row);
  ShowRows();
}

void CAlRiskRowsPage::OnEdit() {
  const int item = Selected();
  if (item < 0) return;
  // The dialog gets a copy, and the list's row is replaced only after OK.
  CRiskItem row = m_rows[static_cast<std::size_t>(item)];
  if (!EditRow(row, false)) return;
  m_rows[static_cast<std::size_t>(item)] = row;
  ShowRows();
}

void CAlRiskRowsPage::OnDelete() {
  const int item = Selected();
  if (item < 0) return;
  m_rows.erase(m_rows.begin() + item);
  ShowRows();
}

void CAlRiskRowsPage::OnDeleteAll() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextDeleteAllRows), LoadResText(kTextClearList),
                  MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // The request values still hold the old items here; StoreRows replaces them when the page is
  // left.
  m_rows.clear();
  ShowRows();
}

void CAlRiskRowsPage::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // Asks for the count, not Selected(): with two rows selected OnEdit runs and returns at once,
  // where Selected() would have opened the dialog of a new row.
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kList));
  if (list && list->GetSelectedCount() > 0) {
    OnEdit();
  } else {
    OnAdd();
  }
}

void CAlRiskRowsPage::OnListRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMenu menu;
  CMenu* popup = menu.LoadMenu(kListMenu) ? menu.GetSubMenu(0) : nullptr;
  if (!popup) return;
  const UINT oneRow = Selected() >= 0 ? MF_ENABLED : MF_GRAYED;
  // The menu items share the buttons' ids, and a menu command carries notification code 0, the
  // same as BN_CLICKED, so the button entries of the message map handle them too.
  popup->EnableMenuItem(kEdit, MF_BYCOMMAND | oneRow);
  popup->EnableMenuItem(kDelete, MF_BYCOMMAND | oneRow);
  CPoint at;
  // The cursor position is in screen coordinates, which TrackPopupMenu expects, so nothing is
  // converted.
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

// Reads into a vector of its own, so a failed read leaves the list as it was. A file that does not
// exist counts as read with no rows, and importing it empties the list.
void CAlRiskRowsPage::ImportRows() {
  std::vector<CRiskItem> read;
  int skipped = 0;
  CString error;
  if (!AcctEdit::ReadRiskRowFile(m_file.GetString(), read, skipped, &error)) {
    XMessageBox(GetSafeHwnd(), error, LoadResText(kTextRowsCaption), MB_OK | MB_ICONWARNING,
                nullptr);
    return;
  }
  m_rows.clear();
  for (const CRiskItem& line : read) {
    m_rows.push_back(m_contracts ? AcctEdit::ContractRowOf(line) : line);
  }
  ShowRows();
  // Reported after the good rows are in place; skipped lines do not hold back the others.
  if (skipped > 0) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextRowsSkipped, skipped, m_file.GetString()),
                LoadResText(kTextRowsCaption), MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CAlRiskRowsPage::ExportRows() {
  std::vector<CRiskItem> lines;
  for (const CRiskItem& row : m_rows) {
    // Works on a copy, so the values set for the file do not reach the page's rows.
    CRiskItem line = m_contracts ? AcctEdit::ContractRowOf(row) : row;
    line.Type = m_contracts ? 'F' : 'E';
    if (m_contracts) {
      line.Dest = LoadResText(7224);
      line.PositionCostLmt = 0;
    }
    lines.push_back(line);
  }
  CString error;
  if (!AcctEdit::WriteRiskRowFile(m_file.GetString(), lines, &error)) {
    XMessageBox(GetSafeHwnd(), FormatResText(kTextFileNotOpened, m_file.GetString()),
                LoadResText(2923), MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  XMessageBox(GetSafeHwnd(), LoadResText(m_savedText), LoadResText(kTextRowsCaption),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

// Replaces the rows and also stores them at once, because OnKillActive does not run for a page the
// user never opens.
void CAlRiskRowsPage::SetRows(std::vector<CRiskItem> rows) {
  m_rows = std::move(rows);
  // The rows still name the account they were copied from; BuildRequest fills in the account being
  // edited.
  for (CRiskItem& row : m_rows) row.Acct.Empty();
  ShowRows();
  // A page never shown still sends them; a copy does not say the list was emptied.
  const bool marked = m_values.noRisk;
  // Storing no rows sets noRisk, so the value saved above is put back afterwards. A mark set
  // earlier, when the user emptied the list, survives in the same way.
  AcctEdit::StoreRiskRows(m_rows, m_values, m_contracts);
  m_values.noRisk = marked;
}

void CAlRiskRowsPage::StoreRows() {
  // Without a window the values stay as they are; storing the empty rows of a page never opened
  // would set noRisk.
  if (GetSafeHwnd()) AcctEdit::StoreRiskRows(m_rows, m_values, m_contracts);
}

// Stores before the base class decides whether the page may be left. Storing replaces the items,
// so leaving the page twice does not double them.
BOOL CAlRiskRowsPage::OnKillActive() {
  StoreRows();
  return CAlPage::OnKillActive();
}

// --- Symbol controls --------------------------------------------------------------------------

CAlSymbolPg::CAlSymbolPg(AcctEdit::SRiskListValues& values, std::vector<CRiskItem> start,
                         bool isNew)
    : CAlRiskRowsPage(kTemplate, values, false, std::move(start), LoadResText(kTextSymbolFile),
                      kTextSymbolsSaved) {
  if (!isNew) return;
  std::vector<CRiskItem> read;
  int skipped = 0;
  // Called without an error text: if the read fails, the rows passed in stay and nothing is shown.
  if (AcctEdit::ReadRiskRowFile(LoadResText(kTextSymbolFile).GetString(), read, skipped)) {
    m_rows = std::move(read);
  }
}

// Open orders and the margin percent turn anything not above 0 into -1, so 0 shows the word for
// none there, while a position limit of 0 shows as 0.
std::vector<CAlRiskRowsPage::SColumn> CAlSymbolPg::Columns() const {
  return {
      {3519, [](const CRiskItem& r) { return r.Product; }, false},
      {7219, [](const CRiskItem& r) { return LimitCell(r.PosLmt); }, true},
      {7249, [](const CRiskItem& r) { return AmountCell(r.PositionCostLmt); }, true},
      {7250, [](const CRiskItem& r) { return LimitCell(r.QtyLmt); }, true},
      {7251, [](const CRiskItem& r) { return AmountCell(r.DollarLmt); }, true},
      {7252, [](const CRiskItem& r) { return LimitCell(r.OpenOrderLmt > 0 ? r.OpenOrderLmt : -1); },
       true},
      {7253, [](const CRiskItem& r) { return AmountCell(r.DayMulti); }, true},
      {7254, [](const CRiskItem& r) { return AmountCell(r.NightMulti); }, true},
      {7218, [](const CRiskItem& r) { return LimitCell(r.MarginAdj > 0 ? r.MarginAdj : -1); },
       true},
  };
}

std::vector<int> CAlSymbolPg::Widths(int clientWidth) const {
  // Nine columns in the list's width, none beyond its edge.
  const int w = clientWidth / 9;
  const int r = clientWidth % 9;
  return {w - 12, w - 12, w + 26, w + 14 + r, w + 4, w + 10, w - 8, w - 8, w - 8};
}

// Passes neither a margin lookup nor an `allowed` callback, so ShowMargin returns at once and each
// limit can be ticked.
bool CAlSymbolPg::EditRow(CRiskItem& row, bool isNew) {
  CRiskRowDlg dialog(
      412, isNew ? 7126 : 7127, CRiskRowDlg::kSymbol, row, isNew, AcctEdit::SymbolLimitFields(),
      [this](const CString& product) { return HasProduct(product); }, this);
  return dialog.DoModal() == IDOK;
}

// --- Futures contracts ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlContractPg, CAlRiskRowsPage)
ON_NOTIFY(NM_CUSTOMDRAW, CAlRiskRowsPage::kList, OnListCustomDraw)
ON_CONTROL_RANGE(BN_CLICKED, CAlContractPg::kPositionLimits, CAlContractPg::kQuantityLimits,
                 OnLimitOption)
END_MESSAGE_MAP()

CAlContractPg::CAlContractPg(AcctEdit::SRiskListValues& values, std::vector<CRiskItem> start,
                             bool isNew, std::function<CString(const CString&)> marginOf)
    : CAlRiskRowsPage(kTemplate, values, true, std::move(start), LoadResText(kTextContractFile),
                      kTextContractsSaved),
      m_marginOf(std::move(marginOf)) {
  BindBoxes(values.boxes, AcctEdit::ContractBoxes());
  if (!isNew) return;
  std::vector<CRiskItem> read;
  int skipped = 0;
  if (AcctEdit::ReadRiskRowFile(LoadResText(kTextContractFile).GetString(), read, skipped)) {
    // Cleared only once the file has been read; each line is then cut down to what a contract row
    // carries.
    m_rows.clear();
    for (const CRiskItem& line : read) m_rows.push_back(AcctEdit::ContractRowOf(line));
  }
}

// Without a lookup the margin cell shows "?", the mark ShowMargin takes for an unknown product.
// The margin column captures the page, so the returned columns must not outlive it.
std::vector<CAlRiskRowsPage::SColumn> CAlContractPg::Columns() const {
  return {
      {7217, [](const CRiskItem& r) { return r.Product; }, false},
      {kTextMarginHeading,
       [this](const CRiskItem& r) { return m_marginOf ? m_marginOf(r.Product) : "?"; }, true},
      {7218,
       [](const CRiskItem& r) {
         CString text;
         text.Format("%d", r.MarginAdj);
         return text;
       },
       true},
      {7219, [](const CRiskItem& r) { return LimitCell(r.PosLmt); }, true},
      {7220, [](const CRiskItem& r) { return LimitCell(r.QtyLmt); }, true},
  };
}

std::vector<int> CAlContractPg::Widths(int clientWidth) const {
  const int w = clientWidth / 5;
  // The second column takes the remainder: a width of 503 gives 100, 103, 100, 100 and 100.
  return {w, w + clientWidth % 5, w, w, w};
}

// The list asks in stages, and each answer requests the next finer one; without the first two
// replies the sub-item stage that sets the colour would not arrive.
void CAlContractPg::OnListCustomDraw(NMHDR* nm, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT:
      *result = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const bool off = (draw->iSubItem == kContractPositionColumn && !IsTicked(kPositionLimits)) ||
                       (draw->iSubItem == kContractQuantityColumn && !IsTicked(kQuantityLimits));
      // White is set explicitly because the colour set for one cell otherwise carries over to the
      // next cells of the row.
      draw->clrTextBk = off ? RGB(240, 240, 240) : RGB(255, 255, 255);
      *result = CDRF_DODEFAULT;
      return;
    }
    default:
      *result = CDRF_DODEFAULT;
  }
}

// Only the colours change; the rows keep their limits while an option is off.
void CAlContractPg::OnLimitOption(UINT) {
  if (CWnd* list = GetDlgItem(kList)) list->Invalidate();
}

// The callback ties check 1935 to the position option and every other check to the quantity
// option, so a third contract limit would need its own case.
bool CAlContractPg::EditRow(CRiskItem& row, bool isNew) {
  CRiskRowDlg dialog(
      113, isNew ? 7259 : 7119, CRiskRowDlg::kProduct, row, isNew, AcctEdit::ContractLimitFields(),
      [this](const CString& product) { return HasProduct(product); }, this, m_marginOf,
      [this](int checkId) {
        // The dialog's position and quantity limits follow the page's options.
        return IsTicked(checkId == 1935 ? kPositionLimits : kQuantityLimits);
      });
  if (dialog.DoModal() != IDOK) return false;
  row.Type = 'F';
  return true;
}

// --- One row ----------------------------------------------------------------------------------

CRiskRowDlg::CRiskRowDlg(UINT templateId, UINT caption, int productId, CRiskItem& row, bool isNew,
                         std::span<const AcctEdit::SLimitField> limits,
                         std::function<bool(const CString&)> listed, CWnd* parent,
                         std::function<CString(const CString&)> marginOf,
                         std::function<bool(int)> allowed)
    : CDialog(templateId, parent),
      m_caption(caption),
      m_productId(productId),
      m_row(row),
      m_isNew(isNew),
      m_limits(limits),
      m_listed(std::move(listed)),
      m_marginOf(std::move(marginOf)),
      m_allowed(std::move(allowed)) {}

void CRiskRowDlg::ShowMargin() {
  if (!m_marginOf) return;
  CString product;
  GetDlgItemText(m_productId, product);
  // Trimmed as in OnOK, so the margin is looked up for the same product that gets stored.
  product.Trim();
  const CString margin = m_marginOf(product);
  SetDlgItemText(kMarginText, margin);
  // A product the firm's table does not know is margined in full.
  const bool unknown = margin == "?";
  if (unknown) SetDlgItemText(kMarginPercent, "100");
  // OnOK reads the field even while it is disabled, so the 100 set above is what gets stored.
  if (CWnd* percent = GetDlgItem(kMarginPercent)) percent->EnableWindow(unknown ? FALSE : TRUE);
}

BOOL CRiskRowDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_caption));
  SetDlgItemText(m_productId, m_row.Product);
  if (!m_isNew) {
    if (auto* product = static_cast<CEdit*>(GetDlgItem(m_productId))) {
      // The product of a listed row cannot change, which is why OnOK looks for duplicates only on
      // new rows.
      product->SetReadOnly(TRUE);
      product->ModifyStyle(WS_TABSTOP, 0);
    }
  }
  for (const AcctEdit::SLimitField& field : m_limits) {
    const double value = AcctEdit::LimitFieldValue(m_row, field);
    const bool allowed = !m_allowed || m_allowed(field.checkId);
    // With a least of 1 a stored 0 shows as off; with a least of 0 it shows as a ticked limit of
    // 0, and only a negative value is off.
    const bool on = allowed && (field.least > 0 ? value >= field.least : value >= 0);
    if (auto* box = static_cast<CButton*>(GetDlgItem(field.checkId))) {
      box->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
      // A limit the page switched off cannot be set here.
      if (!allowed) box->EnableWindow(FALSE);
    }
    CString text;
    if (field.intField) {
      text.Format("%d", on ? static_cast<int>(value) : 0);
    } else {
      text.Format("%.2f", on ? value : 0.0);
    }
    SetDlgItemText(field.editId, text);
  }
  if (m_productId == kProduct) {
    CString percent;
    percent.Format("%d", m_row.MarginAdj);
    SetDlgItemText(kContractMarginPercent, percent);
  }
  EnableLimits();
  // Must follow the filling of the percent field, or the row's own percent would overwrite the 100
  // of an unknown product.
  ShowMargin();
  return TRUE;
}

BOOL CRiskRowDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  // A click on any button refreshes the edits, so the checks need no message map entries of their
  // own.
  if (HIWORD(wParam) == BN_CLICKED) EnableLimits();
  if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == m_productId) ShowMargin();
  return handled;
}

void CRiskRowDlg::EnableLimits() {
  for (const AcctEdit::SLimitField& field : m_limits) {
    const auto* box = static_cast<const CButton*>(GetDlgItem(field.checkId));
    if (CWnd* edit = GetDlgItem(field.editId)) {
      edit->EnableWindow(box && box->GetCheck() == BST_CHECKED ? TRUE : FALSE);
    }
  }
}

void CRiskRowDlg::OnOK() {
  const bool contract = m_productId == kProduct;
  const UINT caption = contract ? 7121 : 7129;
  CString product;
  GetDlgItemText(m_productId, product);
  product.Trim();
  if (product.IsEmpty()) {
    WarnAndFocus(*this, contract ? 7120 : 7128, caption, m_productId);
    return;
  }
  // Starts from the caller's row so that fields the dialog does not show are kept; a refusal below
  // drops this copy.
  CRiskItem row = m_row;
  row.Product = product;
  if (contract) {
    CString percent;
    GetDlgItemText(kContractMarginPercent, percent);
    // An empty or non-numeric text reads as 0, which is accepted; only a negative percent is
    // refused.
    row.MarginAdj = std::atoi(percent.GetString());
    if (row.MarginAdj < 0) {
      WarnAndFocus(*this, 7122, caption, kContractMarginPercent);
      return;
    }
  }
  for (const AcctEdit::SLimitField& field : m_limits) {
    const auto* box = static_cast<const CButton*>(GetDlgItem(field.checkId));
    if (!box || box->GetCheck() != BST_CHECKED) {
      // An unticked limit is stored as -1 whatever its edit still says.
      AcctEdit::SetLimitField(row, field, -1);
      continue;
    }
    CString text;
    GetDlgItemText(field.editId, text);
    const double value = std::atof(text.GetString());
    // An empty field reads as 0, so it is refused where the least is 1 and taken as 0 where the
    // least is 0.
    if (value < field.least) {
      WarnAndFocus(*this, field.refusal, caption, field.editId);
      return;
    }
    AcctEdit::SetLimitField(row, field, value);
  }
  if (m_isNew && m_listed && m_listed(product)) {
    WarnAndFocus(*this, contract ? 7125 : 6411, caption, m_productId);
    return;
  }
  m_row = row;
  EndDialog(IDOK);
}

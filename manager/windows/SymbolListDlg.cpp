/*
 * Lets the user edit a list of symbols in a dialog whose list box is the working copy. The stored
 * symbols fill the box when the dialog opens, the buttons and Enter change the box alone, and OK
 * reads the box back into the stored symbols; leaving any other way keeps them as they were. Idle
 * messages keep the buttons' enabled state in step with the controls. A separate function compares
 * two such lists, so that a caller can act on the differences alone.
 */
#include "manager/windows/SymbolListDlg.h"

#include <algorithm>
#include <utility>

#include "platform/loop/Messages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextSymbolListed = 7839;
constexpr UINT kTextSymbolListFull = 7840;
constexpr UINT kTextClearSymbolList = 7841;

// The comparison is exact, so symbols that differ in case count as different.
bool Lists(const std::vector<CString>& symbols, const CString& symbol) {
  return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

}  // namespace

// From A, B, C to B, D this gives removed A, C and added D. A mere change of order gives two empty
// lists.
SSymbolListChange SymbolListChange(const std::vector<CString>& before,
                                   const std::vector<CString>& after) {
  SSymbolListChange change;
  for (const CString& symbol : before) {
    if (!Lists(after, symbol)) change.removed.push_back(symbol);
  }
  for (const CString& symbol : after) {
    if (!Lists(before, symbol)) change.added.push_back(symbol);
  }
  return change;
}

BEGIN_MESSAGE_MAP(CSymbolListDlg, CDialog)
ON_BN_CLICKED(CSymbolListDlg::kAdd, OnAdd)
ON_BN_CLICKED(CSymbolListDlg::kRemove, OnRemove)
ON_BN_CLICKED(CSymbolListDlg::kClearAll, OnClearAll)
ON_UPDATE_COMMAND_UI(CSymbolListDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(CSymbolListDlg::kRemove, OnUpdateRemove)
ON_UPDATE_COMMAND_UI(CSymbolListDlg::kClearAll, OnUpdateClearAll)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CSymbolListDlg::CSymbolListDlg(UINT templateId, std::size_t limit, UINT caption, CWnd* parent)
    : CDialog(templateId, parent), m_limit(limit), m_caption(caption) {}

// The symbols must be set before the dialog opens, as they are shown here once. The update call
// gives the buttons their right state before the first idle message.
BOOL CSymbolListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowSymbols(m_symbols);
  UpdateDialogControls(this, FALSE);
  return TRUE;
}

void CSymbolListDlg::ShowSymbols(const std::vector<CString>& symbols) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return;
  list->ResetContent();
  for (const CString& symbol : symbols) {
    // Empty symbols are not shown, so they are also gone from the stored list after OK.
    if (!symbol.IsEmpty()) list->AddString(symbol);
  }
}

std::vector<CString> CSymbolListDlg::ListedSymbols() const {
  std::vector<CString> symbols;
  const auto* list = static_cast<const CListBox*>(GetDlgItem(kList));
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CString symbol;
    list->GetText(i, symbol);
    symbols.push_back(symbol);
  }
  return symbols;
}

void CSymbolListDlg::Warn(UINT text) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(m_caption), MB_OK | MB_ICONWARNING,
              nullptr);
}

// Trimming and upper-casing come before the duplicate test, so " abc " is found as "ABC". The
// limit is tested first: with a full list the user is told so even when the symbol is already
// listed.
void CSymbolListDlg::OnAdd() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  CString symbol;
  GetDlgItemText(kSymbol, symbol);
  symbol.Trim();
  symbol.MakeUpper();
  if (!list || symbol.IsEmpty()) return;
  if (static_cast<std::size_t>(list->GetCount()) >= m_limit) return Warn(kTextSymbolListFull);
  if (list->FindStringExact(-1, symbol) >= 0) return Warn(kTextSymbolListed);
  list->AddString(symbol);
  // The next symbol is typed over this one.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kSymbol))) edit->SetSel(0, -1);
}

void CSymbolListDlg::OnRemove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list && list->GetCurSel() >= 0) list->DeleteString(static_cast<UINT>(list->GetCurSel()));
}

// An empty list needs no question, and an answer other than Yes keeps the entries. The stored
// symbols stay untouched until OK.
void CSymbolListDlg::OnClearAll() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCount() == 0) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearSymbolList), LoadResText(m_caption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
    list->ResetContent();
  }
}

// Enter is taken before the dialog's own key handling, which would treat it as the default button.
// It is taken only when it is meant for the symbol box; elsewhere it keeps its usual effect.
BOOL CSymbolListDlg::PreTranslateMessage(MSG* msg) {
  const CWnd* symbol = GetDlgItem(kSymbol);
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && symbol &&
      msg->hwnd == symbol->GetSafeHwnd()) {
    OnAdd();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CSymbolListDlg::OnOK() {
  // The list is read before the base class ends the dialog, while the list box still exists.
  m_symbols = ListedSymbols();
  CDialog::OnOK();
}

void CSymbolListDlg::OnUpdateAdd(CCmdUI* cmd) {
  CString symbol;
  GetDlgItemText(kSymbol, symbol);
  // Blanks alone leave the button disabled. A full list or a duplicate does not; the add handler
  // warns about those.
  cmd->Enable(!symbol.Trim().IsEmpty());
}

void CSymbolListDlg::OnUpdateRemove(CCmdUI* cmd) {
  const auto* list = static_cast<const CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCurSel() >= 0);
}

void CSymbolListDlg::OnUpdateClearAll(CCmdUI* cmd) {
  const auto* list = static_cast<const CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCount() > 0);
}

// Typing and selecting have no handlers here, so this idle pass is what makes the buttons follow
// them.
LRESULT CSymbolListDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

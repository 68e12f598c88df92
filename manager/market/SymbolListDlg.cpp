/*
 * Shows a window's symbols in a list box and hands each change to the window through callbacks.
 * The box is filled once, when the dialog opens; after that each handler calls its callback first
 * and then makes the same change in the box, which is how the two stay in step.
 */
#include "manager/market/SymbolListDlg.h"

#include <utility>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {

constexpr UINT kTextSymbolListed = 7839;
constexpr UINT kTextSymbolListFull = 7840;
constexpr UINT kTextClearSymbolList = 7841;

}  // namespace

BEGIN_MESSAGE_MAP(CSymbolListDlg, CDialog)
ON_BN_CLICKED(CSymbolListDlg::kAdd, OnAdd)
ON_BN_CLICKED(CSymbolListDlg::kRemove, OnRemove)
ON_BN_CLICKED(CSymbolListDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CSymbolListDlg::CSymbolListDlg(UINT templateId, SActions actions, std::size_t limit, UINT caption,
                               CWnd* parent)
    : CDialog(templateId, parent),
      m_actions(std::move(actions)),
      m_limit(limit),
      m_caption(caption) {}

BOOL CSymbolListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list && m_actions.symbols) {
    for (const CString& symbol : m_actions.symbols()) {
      if (!symbol.IsEmpty()) list->AddString(symbol);
    }
  }
  return TRUE;
}

void CSymbolListDlg::Warn(UINT text) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(m_caption), MB_OK | MB_ICONWARNING,
              nullptr);
}

void CSymbolListDlg::OnAdd() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  CString symbol;
  GetDlgItemText(kSymbol, symbol);
  symbol.Trim();
  symbol.MakeUpper();
  if (!list || symbol.IsEmpty()) return;
  // The limit is tested before the duplicate, so a full list reports that it is full even for a
  // symbol it already holds.
  if (static_cast<std::size_t>(list->GetCount()) >= m_limit) return Warn(kTextSymbolListFull);
  // The search covers the whole list and ignores case.
  if (list->FindStringExact(-1, symbol) >= 0) return Warn(kTextSymbolListed);
  // A refusal by the window leaves the box unchanged, and no warning is shown from here.
  if (!m_actions.add || !m_actions.add(symbol)) return;
  list->AddString(symbol);
  // Selects the whole text so that the next symbol typed replaces it.
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kSymbol))) edit->SetSel(0, -1);
}

void CSymbolListDlg::OnRemove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCurSel() < 0) return;
  CString symbol;
  // The text has to be read before the row is deleted, since the callback identifies the symbol by
  // it.
  list->GetText(list->GetCurSel(), symbol);
  if (m_actions.remove) m_actions.remove(symbol);
  list->DeleteString(static_cast<UINT>(list->GetCurSel()));
}

void CSymbolListDlg::OnClearAll() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // An empty list returns before the question is asked.
  if (!list || list->GetCount() == 0) return;
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearSymbolList), LoadResText(m_caption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  if (m_actions.clear) m_actions.clear();
  list->ResetContent();
}

/*
 * Runs a search for symbols by symbol or company name without blocking the window. Search reads
 * the controls, sends one request to the quote server and puts the dialog into a waiting state.
 * TakeReply later fills m_results and the list, and the first reply to arrive ends the wait.
 * StopWaiting ends it sooner. m_busy ties these together: it decides the cursor and whether a
 * reply may move the focus.
 */
#include "manager/core/frame/SymLookupDlg.h"

#include <memory>

#include "guilib/DragAndDropInfo.h"
#include "guilib/TextIds.h"
#include "guilib/WireText.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataSource.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {
constexpr UINT kTextCompanySearch = 5705;
constexpr UINT kTextCompany = 3727;
constexpr int kLongestSymbol = 18;
constexpr WPARAM kClosedByCancel = 2;
constexpr WPARAM kClosedByWindow = 8;
}  // namespace

BEGIN_MESSAGE_MAP(CSymLookupDlg, CDialog)
ON_BN_CLICKED(CSymLookupDlg::kSearchButton, Search)
ON_BN_CLICKED(CSymLookupDlg::kClearButton, OnClear)
ON_BN_CLICKED(CSymLookupDlg::kStopButton, StopWaiting)
ON_COMMAND(CSymLookupDlg::kCmdTakeControls, OnTakeControls)
ON_COMMAND(CSymLookupDlg::kCmdTakeControlsToo, OnTakeControls)
ON_NOTIFY(LVN_BEGINDRAG, CSymLookupDlg::kResults, OnBeginDrag)
ON_WM_SETCURSOR()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CSymLookupDlg::CSymLookupDlg(CGlobal& global, CWnd* owner)
    : CDialog(kTemplate, owner), m_global(global), m_owner(owner) {}

BOOL CSymLookupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kResults))) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    list->GetClientRect(&client);
    // Room for a vertical scroll bar is set aside, so a long result does not push the columns out
    // of view. A client width of 420 with a bar of 17 leaves 403: 100 for the symbol and 303 for
    // the company, which also takes the rounding remainder.
    const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int quarter = width / 4;
    list->InsertColumn(0, LoadResText(kTextSymbol), LVCFMT_LEFT, quarter);
    list->InsertColumn(1, LoadResText(kTextCompany), LVCFMT_LEFT, width - quarter);
  }
  SetDlgItemText(kSearchText, "");
  m_searchText.Empty();
  m_results.clear();
  // The order of the two entries is the meaning of m_searchKind: Search turns index 1 into a
  // company search and everything else into a symbol search.
  if (auto* kinds = static_cast<CComboBox*>(GetDlgItem(kKindCombo))) {
    kinds->ResetContent();
    kinds->AddString(LoadResText(kTextSymbol));
    kinds->AddString(LoadResText(kTextCompanySearch));
    kinds->SetCurSel(0);
  }
  return TRUE;
}

void CSymLookupDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, kKindCombo, m_searchKind);
  DDX_Text(dx, kSearchText, m_searchText);
}

void CSymLookupDlg::OnTakeControls() { UpdateData(TRUE); }

void CSymLookupDlg::Search() {
  UpdateData(TRUE);
  const CString text = m_searchText;
  // A text the wire cannot carry would never be answered: the wait would not end.
  if (HasWireBreaker(text)) {
    CString caption;
    GetWindowText(caption);
    XMessageBox(GetSafeHwnd(), LoadResText(kNoWireBreakerText), caption, MB_OK | MB_ICONWARNING,
                nullptr);
    // The refused text is selected, so typing replaces it. The wait has not started yet, so
    // nothing has to be undone.
    if (auto* field = static_cast<CEdit*>(GetDlgItem(kSearchText))) {
      GotoDlgCtrl(field);
      field->SetSel(0, -1);
    }
    return;
  }
  // From here until EndWait both buttons stay disabled, which keeps a second search from starting
  // by button; Stop stays usable.
  m_busy = true;
  for (int id : {kSearchButton, kClearButton}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kResults))) list->DeleteAllItems();
  SetCursor(LoadStandardCursor(IDC_WAIT));
  CSymLookupRqstMsg request;
  request.Text = text;
  request.Type = m_searchKind == 1 ? 'C' : 'S';
  m_global.SendToQuoteServer(&request, request.Object, 0, false);
}

// m_results holds the latest reply only, while the list keeps the rows of earlier ones. Null items
// are skipped, and a symbol that occurs twice in a reply keeps its last company name.
void CSymLookupDlg::TakeReply(const CSymLookupRplyMsg& reply) {
  m_results.clear();
  for (const auto& item : reply.SymItems) {
    if (item) m_results[item->Sym] = item->CompanyName;
  }
  ShowResults();
}

void CSymLookupDlg::ShowResults() {
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kResults))) {
    // The map yields symbols in order, so rows are sorted within one reply but not across replies.
    for (const auto& [symbol, company] : m_results) {
      const int row = list->InsertItem(list->GetItemCount(), symbol);
      list->SetItemText(row, 1, company);
    }
  }
  // After Stop a late reply still adds its rows, but it no longer takes the focus from what the
  // user is doing.
  if (m_busy) EndWait();
}

void CSymLookupDlg::StopWaiting() {
  if (m_busy) EndWait();
}

// Undoes what Search set up. m_busy has to be cleared, or OnSetCursor would bring the wait cursor
// back at the next mouse move.
void CSymLookupDlg::EndWait() {
  m_busy = false;
  SetCursor(LoadStandardCursor(IDC_ARROW));
  for (int id : {kSearchButton, kClearButton}) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
  }
  if (auto* text = static_cast<CEdit*>(GetDlgItem(kSearchText))) {
    GotoDlgCtrl(text);
    text->SetSel(0, -1);
  }
}

void CSymLookupDlg::OnClear() {
  SetDlgItemText(kSearchText, "");
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kResults))) list->DeleteAllItems();
  if (CWnd* text = GetDlgItem(kSearchText)) GotoDlgCtrl(text);
}

BOOL CSymLookupDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  if (!m_busy) return CDialog::OnSetCursor(wnd, hitTest, message);
  SetCursor(LoadStandardCursor(IDC_WAIT));
  // TRUE ends the handling of the message, so the default cursor does not replace the wait cursor.
  return TRUE;
}

void CSymLookupDlg::OnBeginDrag(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kResults));
  // Only the first selected row is dragged; with no selection no drag starts.
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) return;
  CDragAndDropInfo info;
  info.Symbols.AddTail(list->GetItemText(row, 0).LeftWhole(kLongestSymbol));
  COleDataSource source;
  // The format is the one TextDropEffect looks for, so windows using that rule offer a copy.
  source.CacheGlobalData(CF_UNICODETEXT, GlobalAllocUnicodeText(info.IncodeFixString()));
  source.DoDragDrop(DROPEFFECT_COPY);
}

// The owner is asked by a posted message, so this handler has returned before the owner acts.
// Without an owner window the dialog destroys its own window.
void CSymLookupDlg::OnCancel() {
  if (m_owner && m_owner->GetSafeHwnd()) {
    m_owner->PostMessage(kCloseMessage, kClosedByCancel);
    return;
  }
  DestroyWindow();
}

void CSymLookupDlg::OnClose() {
  if (m_owner && m_owner->GetSafeHwnd()) {
    m_owner->PostMessage(kCloseMessage, kClosedByWindow);
    return;
  }
  DestroyWindow();
}

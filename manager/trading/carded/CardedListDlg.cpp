/*
 * Runs two dialogs around the carded lists: one edits the symbol or contra list, the other sets
 * the default values of a trade. In the editor the list box itself holds the working copy: it is
 * filled from a file by ShowEntries, changed by the buttons and read back by Entries when a file
 * is written. The list's own file changes only through OnWrite, unless an export is pointed at it.
 * The settings dialog reads the same two files to fill its combo boxes, so both find them through
 * FileOf.
 */
#include "manager/trading/carded/CardedListDlg.h"

#include "guilib/TextIds.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/windows/NumpadDlg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {
// Numbers of texts in the resource module, looked up at run time. A wrong number still compiles
// and simply shows another text or none.
constexpr UINT kTextCardedSymbolList = 7800;
constexpr UINT kTextCardedContraList = 7801;
constexpr UINT kTextCardedDuplicate = 7802;
constexpr UINT kTextCardedDuplicateCaption = 7803;
constexpr UINT kTextCardedClearList = 7804;
constexpr UINT kTextCardedClearCaption = 7805;
constexpr UINT kTextCardedListFilter = 7806;
constexpr UINT kTextCardedListExtension = 7807;
constexpr UINT kTextCardedListFileName = 7808;
constexpr UINT kTextCardedWriteCaption = 7809;
}  // namespace

// The dialog's own OK button has the id kOkId and goes to OnWrite. The standard OnOK is overridden
// to do nothing, so an IDOK command neither saves nor closes the dialog.
BEGIN_MESSAGE_MAP(CCteListDlg, CDialog)
ON_BN_CLICKED(CCteListDlg::kAddId, OnAdd)
ON_BN_CLICKED(CCteListDlg::kDeleteId, OnDelete)
ON_BN_CLICKED(CCteListDlg::kClearId, OnClear)
ON_BN_CLICKED(CCteListDlg::kKeypadId, OnKeypad)
ON_BN_CLICKED(CCteListDlg::kImportId, OnImport)
ON_BN_CLICKED(CCteListDlg::kExportId, OnExport)
ON_BN_CLICKED(CCteListDlg::kOkId, OnWrite)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCteListDlg::CCteListDlg(int kind, CWnd* owner) : CDialog(kTemplate, owner), m_kind(kind) {}

// Any kind other than kContras gets the symbol file.
const char* CCteListDlg::FileOf(int kind) {
  return kind == kContras ? carded::kContraListFile : carded::kSymbolListFile;
}

// The controls are subclassed before ShowEntries because it works through m_list. The result of
// reading is not needed: a file that cannot be read leaves `entries` empty, and the editor starts
// with an empty list.
BOOL CCteListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResText(m_kind == kContras ? kTextCardedContraList : kTextCardedSymbolList));
  m_entry.SubclassDlgItem(kEntryId, this);
  m_list.SubclassDlgItem(kListId, this);
  std::vector<carded::SListEntry> entries;
  carded::ReadListFile(FileOf(m_kind), entries, nullptr);
  ShowEntries(entries);
  UpdateStates();
  return TRUE;
}

// Replaces whatever the list shows. The tick is set at the index AddString returns, so it lands on
// the right row wherever the list box places the text.
void CCteListDlg::ShowEntries(const std::vector<carded::SListEntry>& entries) {
  m_list.ResetContent();
  for (const carded::SListEntry& entry : entries) {
    const int index = m_list.AddString(entry.text);
    m_list.SetCheck(index, entry.favourite ? 1 : 0);
  }
}

// Texts and ticks are both taken from the control in row order, which is therefore the order in
// the written file.
std::vector<carded::SListEntry> CCteListDlg::Entries() const {
  std::vector<carded::SListEntry> entries;
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CString text;
    m_list.GetText(i, text);
    entries.push_back({text, m_list.GetCheck(i) != 0});
  }
  return entries;
}

CString CCteListDlg::EntryText() const {
  CString text;
  GetDlgItemText(kEntryId, text);
  text.Trim();
  return text;
}

// The text arrives trimmed, so blanks alone add nothing, and a new entry starts without a tick.
// Whether it was added or refused, the whole entry text ends up selected, and the next typing
// replaces it. OnKeypad also comes through here, so its entries meet the same checks.
void CCteListDlg::OnAdd() {
  const CString text = EntryText();
  if (text.IsEmpty()) return;
  // A comma would end the entry in the file.
  if (text.Find(',') >= 0 || m_list.FindStringExact(-1, text) >= 0) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextCardedDuplicate),
                LoadResText(kTextCardedDuplicateCaption), MB_ICONWARNING, nullptr);
  } else {
    m_list.SetCheck(m_list.AddString(text), 0);
  }
  m_entry.SetSel(0, -1);
  UpdateStates();
}

void CCteListDlg::OnDelete() {
  const int selected = m_list.GetCurSel();
  if (selected >= 0) m_list.DeleteString(selected);
  UpdateStates();
}

// Empties only what is shown; the file keeps its entries until OnWrite saves the empty list.
void CCteListDlg::OnClear() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextCardedClearList),
                  LoadResText(kTextCardedClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) == IDYES) {
    m_list.ResetContent();
  }
  UpdateStates();
}

void CCteListDlg::OnKeypad() {
  CRect anchor;
  m_entry.GetWindowRect(&anchor);
  CKeypadDlg pad(anchor, this);
  // The dialog could be destroyed while the keypad's modal loop runs. The guard is asked before
  // any member or control is touched again, and the same pattern protects the import and export
  // below.
  CWndGuard guard(this);
  // With the station's global present, the keypad is run through the station's window manager;
  // otherwise it runs as an ordinary modal dialog.
  const INT_PTR answer = HasGlobal() ? StationWindows().DoModal(&pad, true) : pad.DoModal();
  if (answer != IDOK || !guard.IsAlive()) return;
  SetDlgItemText(kEntryId, pad.entered);
  OnAdd();
}

// The chosen file replaces the shown list rather than adding to it. OFN_NOCHANGEDIR keeps the
// process's current directory, so browsing here does not redirect relative paths used elsewhere.
void CCteListDlg::OnImport() {
  CFileDialog dialog(TRUE, LoadResText(kTextCardedListExtension),
                     LoadResText(kTextCardedListFileName),
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextCardedListFilter), this);
  CWndGuard guard(this);
  if (dialog.DoModal() != IDOK || !guard.IsAlive()) return;
  std::vector<carded::SListEntry> entries;
  carded::ReadListFile(dialog.GetPathName(), entries, nullptr);
  ShowEntries(entries);
  UpdateStates();
}

void CCteListDlg::OnExport() {
  CFileDialog dialog(FALSE, LoadResText(kTextCardedListExtension),
                     LoadResText(kTextCardedListFileName),
                     OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextCardedListFilter), this);
  CWndGuard guard(this);
  if (dialog.DoModal() != IDOK || !guard.IsAlive()) return;
  WriteTo(dialog.GetPathName());
}

// Reports a failure itself, naming the path, and returns false so that the caller can decide
// whether to go on.
bool CCteListDlg::WriteTo(const CString& path) {
  if (carded::WriteListFile(path, Entries())) return true;
  XMessageBox(GetSafeHwnd(), FormatResText(kTextFileNotOpened, path),
              LoadResText(kTextCardedWriteCaption), MB_ICONWARNING, nullptr);
  return false;
}

// Closes only after a successful write. On failure the dialog stays open with the edited list,
// which would otherwise be lost.
void CCteListDlg::OnWrite() {
  if (WriteTo(FileOf(m_kind))) EndDialog(IDOK);
}

// Works from the controls' present state, so it may be called at any time. Each button is looked
// up and tested first, so a template without one of them does no harm.
void CCteListDlg::UpdateStates() {
  if (CWnd* add = GetDlgItem(kAddId)) add->EnableWindow(!EntryText().IsEmpty());
  if (CWnd* remove = GetDlgItem(kDeleteId)) remove->EnableWindow(m_list.GetCurSel() >= 0);
  if (CWnd* clear = GetDlgItem(kClearId)) clear->EnableWindow(m_list.GetCount() > 0);
}

// Typing in the entry field and selecting a row have no handler in the message map; this idle call
// is what makes Add and Delete follow them. Returning 0 asks for no further idle rounds.
LRESULT CCteListDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateStates();
  return 0;
}

// --- The defaults --------------------------------------------------------------------------------

CCteSettings::CCteSettings(const CString& savedAcronyms, CWnd* owner)
    : CDialog(kTemplate, owner), m_savedAcronyms(savedAcronyms) {}

// The same calls serve both directions: the public fields fill the controls at the start and
// receive their contents when the dialog's data is saved.
void CCteSettings::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kQuantityId, quantity);
  DDX_CBString(dx, kSymbolId, symbol);
  DDX_CBString(dx, kContraId, contra);
  DDX_CBString(dx, kAcronymId, acronym);
  DDX_CBString(dx, kAccountId, account);
}

// The order matters. The combo boxes are filled first, because the base call then moves the
// default values into them and should find the entries to pick from. The empty defaults are put
// right only after that, as the exchange would undo an earlier correction.
BOOL CCteSettings::OnInitDialog() {
  m_quantityEdit.SubclassDlgItem(kQuantityId, this);
  const auto combo = [this](int id) { return static_cast<CComboBox*>(GetDlgItem(id)); };
  if (CComboBox* accounts = combo(kAccountId); accounts && HasGlobal()) {
    accounts->ResetContent();
    CClientDC dc(accounts);
    // Starts from the present width, so the drop-down can only grow. With a width of 100, a name
    // 95 wide and a scroll bar of 17, it becomes 112.
    int widest = accounts->GetDroppedWidth();
    for (const auto& [name, item] : StationCache().GetAccounts()) {
      if (name.IsEmpty()) continue;
      accounts->AddString(name);
      widest = std::max(widest, dc.GetTextExtent(name).cx + GetSystemMetrics(SM_CXVSCROLL));
    }
    accounts->SetDroppedWidth(static_cast<UINT>(widest));
  }
  if (CComboBox* acronyms = combo(kAcronymId)) {
    acronyms->ResetContent();
    for (const CString& token : carded::SplitAcronyms(m_savedAcronyms)) acronyms->AddString(token);
  }
  const std::pair<int, int> lists[] = {{kSymbolId, CCteListDlg::kSymbols},
                                       {kContraId, CCteListDlg::kContras}};
  for (const auto& [id, kind] : lists) {
    CComboBox* box = combo(id);
    if (!box) continue;
    box->ResetContent();
    std::vector<carded::SListEntry> entries;
    carded::ReadListFile(CCteListDlg::FileOf(kind), entries, nullptr);
    for (const carded::SListEntry& entry : entries) box->AddString(entry.text);
  }
  CDialog::OnInitDialog();
  // An empty default stays empty: picking by an empty text would choose the first entry.
  const std::pair<int, const CString*> values[] = {
      {kSymbolId, &symbol}, {kContraId, &contra}, {kAcronymId, &acronym}, {kAccountId, &account}};
  for (const auto& [id, value] : values) {
    CComboBox* box = combo(id);
    if (!box || !value->IsEmpty()) continue;
    box->SetCurSel(-1);
    box->SetWindowText("");
  }
  return TRUE;
}

/*
 * Runs the level 2 maker dialogs and reads and writes the special-maker text file. While a dialog
 * is open its list control holds the working copy: OnInitDialog fills it and the buttons change
 * its rows. In the two editing dialogs OnOK turns the rows back into settings or a filter file;
 * the settings are held by reference, so a change is seen by the opener at once. CMakerFiltersDlg
 * opens CAddRemoveEcnsDlg for new and edited filters, and that dialog needs newFilter, name and
 * known set before DoModal. Changes to filter files are announced through StationHub when
 * HasGlobal holds.
 */
#include "manager/trading/leveltwo/MakerDialogs.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "guilib/TextIds.h"
#include "guilib/TextLists.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/leveltwo/L2MakerFilter.h"
#include "manager/trading/leveltwo/L2Settings.h"
#include "platform/profile/Utf16TextReader.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextFilterPattern = 3548;
constexpr UINT kTextShowOnlyMode = 3462;
constexpr UINT kTextHideMode = 3463;
constexpr UINT kTextNewFilterTitle = 3464;
constexpr UINT kTextEditFilterTitle = 3465;
constexpr UINT kTextFilterCaption = 3469;
constexpr UINT kTextClearMakers = 3470;
constexpr UINT kTextClearMakersCaption = 3471;
constexpr UINT kTextDuplicateMakerCaption = 3473;
constexpr UINT kTextNoFilterName = 3474;
constexpr UINT kTextFilterNameTaken = 3475;
constexpr UINT kTextFilterNotWritten = 3476;
constexpr UINT kTextMakersHeading = 3520;
constexpr UINT kTextNoMakers = 3523;
constexpr UINT kTextSpecialExtension = 7752;
constexpr UINT kTextSpecialFilter = 7753;

// A missing control reads as empty text, the same as a blank field, so callers need one check for
// both.
CString ItemText(const CWnd& dialog, int id) {
  CString text;
  if (CWnd* item = dialog.GetDlgItem(id)) item->GetWindowText(text);
  return text.Trim();
}

void Warn(const CWnd& owner, const CString& text, UINT caption, UINT icon = MB_ICONWARNING) {
  XMessageBox(owner.GetSafeHwnd(), text, LoadResText(caption), MB_OK | icon, nullptr);
}

// A pack text naming a file: the checked formatter, so a text that takes no name shows as it is.
CString WithPath(UINT text, const CString& path) {
  CString shown;
  if (!FormatChecked(shown, LoadResText(text).Str(), path)) shown = LoadResText(text);
  return shown;
}

// A result other than IDYES counts as no, so callers clear their lists on an explicit Yes.
bool AskYes(const CWnd& owner, UINT text, UINT caption) {
  return XMessageBox(owner.GetSafeHwnd(), LoadResText(text), LoadResText(caption),
                     MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES;
}

// Takes the text by value, so the caller's string keeps its blanks. Spaces go from the middle as
// well as the ends: "ARCA, XYZ" becomes "ARCA,XYZ".
CString NoBlanks(CString text) {
  text.Remove(' ');
  return text;
}

}  // namespace

// --- The special-maker file ----------------------------------------------------------------------

bool ReadSpecialMakers(const CString& path, SpecialMakerMap& map) {
  Utf16TextReader reader;
  if (!reader.Open(path)) return false;
  // Collected apart from the caller's map, which is replaced at the end: a file that does not open
  // leaves that map as it was.
  SpecialMakerMap read;
  CString line;
  while (reader.ReadLine(line)) {
    const int comma = line.Find(',');
    // Find gives -1 without a comma and 0 for an empty symbol, and a comma at the last index means
    // no makers. "SYM" gives -1, ",ARCA" gives 0, and "SYM," gives 3 with a length of 4, so all
    // three lines are skipped.
    if (comma <= 0 || comma == line.GetLength() - 1) continue;
    std::vector<CString> makers;
    // The first comma ends the symbol and the later ones separate makers: "SYM, ARCA, XYZ" gives
    // the symbol "SYM" and the maker text "ARCA,XYZ".
    StringToArray(NoBlanks(line.Mid(comma + 1)), makers);
    if (makers.empty()) continue;
    // A symbol found on two lines keeps the makers of the later one.
    read[line.Left(comma).Trim()] = std::move(makers);
  }
  map = std::move(read);
  return true;
}

bool WriteSpecialMakers(const CString& path, const SpecialMakerMap& map) {
  std::vector<CString> lines;
  for (const auto& [symbol, makers] : map) {
    // Blanks are removed from the joined makers, not from the symbol. SYM with ARCA and XYZ
    // becomes "SYM,ARCA,XYZ", the form ReadSpecialMakers splits. Lines follow the map's key order.
    lines.push_back(symbol + "," + NoBlanks(ArrayToString(makers)));
  }
  return WriteUtf16TextFile(path, lines);
}

bool IsDeleteKeyIn(const CWnd& dialog, int listId, const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_DELETE) return false;
  const CWnd* list = dialog.GetDlgItem(listId);
  // The key must be headed for the list window itself; Delete pressed in an edit field keeps its
  // usual job of erasing text.
  return list && msg.hwnd == list->GetSafeHwnd();
}

std::vector<CString> MakerFilterNames() {
  // The pattern names the files by their ending ("*.ltf").
  std::string suffix = LoadResText(kTextFilterPattern).Str();
  // Drops the star to leave the bare ending: "*.ltf" becomes ".ltf".
  if (!suffix.empty() && suffix.front() == '*') suffix.erase(0, 1);
  std::vector<CString> names;
  std::error_code error;
  // Opened with an error code, so a folder that cannot be opened gives no entries instead of an
  // exception. "." is the process's current directory, so the result depends on where that points.
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    const std::string file = entry.path().filename().string();
    // The size test comes before the subtraction, which would wrap for a shorter name, and it also
    // drops a file called just ".ltf", whose filter name would be empty. "tech.ltf" has 8
    // characters, so the comparison starts at 8 - 4 = 4, matches, and leaves "tech" as the name.
    if (suffix.empty() || file.size() <= suffix.size() ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    names.emplace_back(file.substr(0, file.size() - suffix.size()).c_str());
  }
  // Sorted here because directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

// --- The filter list -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMakerFiltersDlg, CDialog)
ON_BN_CLICKED(CMakerFiltersDlg::kPick, OnPick)
ON_BN_CLICKED(CMakerFiltersDlg::kNew, OnNew)
ON_BN_CLICKED(CMakerFiltersDlg::kEdit, OnEdit)
ON_BN_CLICKED(CMakerFiltersDlg::kDelete, OnDelete)
ON_LBN_DBLCLK(CMakerFiltersDlg::kList, OnListDoubleClick)
ON_UPDATE_COMMAND_UI(CMakerFiltersDlg::kPick, OnUpdateSelection)
ON_UPDATE_COMMAND_UI(CMakerFiltersDlg::kEdit, OnUpdateSelection)
ON_UPDATE_COMMAND_UI(CMakerFiltersDlg::kDelete, OnUpdateDelete)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CMakerFiltersDlg::CMakerFiltersDlg(SL2Settings& settings, CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings) {}

BOOL CMakerFiltersDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list) return TRUE;
  // The built-in filter must stay at row 0: OnDelete and OnUpdateDelete recognise it by that
  // index, so a row added ahead of it would take over its protection.
  list->AddString(BuiltInFilterName());
  for (const CString& name : MakerFilterNames()) {
    if (!name.IsEmpty()) list->AddString(name);
  }
  // When the settings name a filter that is not listed, the search gives -1 and row 0, the
  // built-in filter, is selected instead.
  const int current = list->FindStringExact(-1, m_settings.filter);
  list->SetCurSel(current >= 0 ? current : 0);
  return TRUE;
}

// Empty means no list or no selection. Callers can read it as nothing to do because OnInitDialog
// leaves empty file names out of the list.
CString CMakerFiltersDlg::SelectedName() const {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  CString name;
  if (list && list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), name);
  return name;
}

void CMakerFiltersDlg::OnPick() {
  const CString name = SelectedName();
  if (name.IsEmpty()) return;
  // Set before EndDialog, because the opener reads it once DoModal returns. m_settings.filter is
  // not changed here.
  picked = name;
  EndDialog(IDOK);
}

void CMakerFiltersDlg::OnNew() {
  CAddRemoveEcnsDlg editor(m_settings, this);
  editor.newFilter = true;
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // The listed names, the built-in one among them, become the names the editor refuses for a new
  // filter. Its OnOK has no other source for that check.
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CString name;
    list->GetText(i, name);
    editor.known.push_back(name);
  }
  if (editor.DoModal() != IDOK || !list) return;
  // AddString returns the row it used, so the new filter is selected wherever the list placed it.
  // The editor's OnOK has put the accepted name in editor.name by now.
  list->SetCurSel(list->AddString(editor.name));
}

void CMakerFiltersDlg::OnEdit() {
  const CString name = SelectedName();
  if (name.IsEmpty()) return;
  CAddRemoveEcnsDlg editor(m_settings, this);
  editor.newFilter = false;
  editor.name = name;
  // The result is not needed: the editor makes the name read-only, so the row here stays right,
  // and its OnOK stores the filter itself.
  editor.DoModal();
}

void CMakerFiltersDlg::OnDelete() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  // Row 0 is the built-in filter and -1 is no selection. Both stop here as well as in
  // OnUpdateDelete, since OnDelete is public and can be called without the button.
  if (!list || list->GetCurSel() <= 0) return;
  // Read before the row goes, because SelectedName finds the name through the current selection.
  const CString name = SelectedName();
  list->DeleteString(list->GetCurSel());
  DeleteMakerFilter(name);
  // Sent after the delete call, so a listener that looks the filter up again does not do so ahead
  // of it.
  if (HasGlobal()) StationHub().BroadcastEcnListChanged({name});
  // Keeps the settings from going on naming the filter just deleted.
  if (m_settings.filter == name) m_settings.filter.Empty();
}

void CMakerFiltersDlg::OnUpdateSelection(CCmdUI* cmd) { cmd->Enable(!SelectedName().IsEmpty()); }

void CMakerFiltersDlg::OnUpdateDelete(CCmdUI* cmd) {
  // The built-in filter, always first, stays.
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCurSel() > 0);
}

// Button states are refreshed from the modal loop's idle message, which runs the
// ON_UPDATE_COMMAND_UI handlers; without this they would not follow the selection. FALSE leaves
// controls that have no handler as they are, and returning 0 asks for no further idle calls until
// more messages arrive.
LRESULT CMakerFiltersDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// --- One filter ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAddRemoveEcnsDlg, CDialog)
ON_BN_CLICKED(CAddRemoveEcnsDlg::kAdd, OnAdd)
ON_BN_CLICKED(CAddRemoveEcnsDlg::kRemove, OnRemove)
ON_BN_CLICKED(CAddRemoveEcnsDlg::kClear, OnClear)
ON_LBN_DBLCLK(CAddRemoveEcnsDlg::kList, OnListDoubleClick)
ON_UPDATE_COMMAND_UI(CAddRemoveEcnsDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(CAddRemoveEcnsDlg::kRemove, OnUpdateRemove)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAddRemoveEcnsDlg::CAddRemoveEcnsDlg(SL2Settings& settings, CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings) {}

BOOL CAddRemoveEcnsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode));
  if (mode) {
    // The order matters: index 0 shows only the listed makers and index 1 hides them. The
    // selection set below and the test in OnOK both rely on these positions.
    mode->AddString(LoadResText(kTextShowOnlyMode));
    mode->AddString(LoadResText(kTextHideMode));
    mode->SetCurSel(0);
  }
  SetWindowText(LoadResText(newFilter ? kTextNewFilterTitle : kTextEditFilterTitle));
  if (newFilter) return TRUE;
  SetDlgItemText(kName, name);
  if (auto* edit = GetDlgItem(kName)) {
    // OnOK saves under whatever this field holds, so an existing filter's name must not be changed
    // here. Without WS_TABSTOP the Tab key passes the field by.
    edit->SendMessage(EM_SETREADONLY, TRUE, 0);
    edit->ModifyStyle(WS_TABSTOP, 0);
  }
  // A filter file that cannot be loaded brings a warning, but the dialog still opens, and OK then
  // writes the listed makers under the same name.
  SMakerFilter filter;
  if (name == BuiltInFilterName()) {
    filter.hide = m_settings.removeEcns;
    filter.makers = m_settings.selectedEcns;
  } else if (!LoadMakerFilter(name, filter)) {
    Warn(*this, WithPath(kTextFileNotOpened, MakerFilterPath(name)), kTextFilterCaption);
  }
  if (mode) mode->SetCurSel(filter.hide ? 1 : 0);
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (const CString& maker : filter.makers) {
      if (!maker.IsEmpty()) list->AddString(maker);
    }
  }
  return TRUE;
}

void CAddRemoveEcnsDlg::OnAdd() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const CString maker = ItemText(*this, kMaker);
  if (!list || maker.IsEmpty()) return;
  // The list's search ignores case: ARCA and arca are one maker.
  if (list->FindStringExact(-1, maker) >= 0) {
    Warn(*this, LoadResText(kTextDuplicateName), kTextDuplicateMakerCaption);
    if (auto* edit = GetDlgItem(kMaker)) {
      // Selects the whole text, so the next keystroke replaces the refused maker.
      edit->SendMessage(EM_SETSEL, 0, -1);
      GotoDlgCtrl(edit);
    }
    return;
  }
  list->AddString(maker);
  SetDlgItemText(kMaker, "");
}

// Moves the maker from the list back to the edit field for correction. The text is copied before
// DeleteString, because the selection it is found through goes with the row. The maker returns to
// the list through OnAdd.
void CAddRemoveEcnsDlg::OnListDoubleClick() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (!list || list->GetCurSel() < 0) return;
  CString maker;
  list->GetText(list->GetCurSel(), maker);
  list->DeleteString(list->GetCurSel());
  SetDlgItemText(kMaker, maker);
  if (CWnd* edit = GetDlgItem(kMaker)) GotoDlgCtrl(edit);
}

void CAddRemoveEcnsDlg::OnRemove() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list && list->GetCurSel() >= 0) list->DeleteString(list->GetCurSel());
}

void CAddRemoveEcnsDlg::OnClear() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list && AskYes(*this, kTextClearMakers, kTextClearMakersCaption)) list->ResetContent();
}

// Gives the makers in list order, which is the order OnOK stores.
std::vector<CString> CAddRemoveEcnsDlg::ListedMakers() const {
  std::vector<CString> makers;
  if (auto* list = static_cast<CListBox*>(GetDlgItem(kList))) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CString maker;
      list->GetText(i, maker);
      makers.push_back(maker);
    }
  }
  return makers;
}

// Checks the name, stores the filter, then closes. A refused name or a failed save returns before
// EndDialog, so the dialog stays open with its entries and the member name keeps its old value.
void CAddRemoveEcnsDlg::OnOK() {
  const CString typed = ItemText(*this, kName);
  auto refuseName = [this](UINT text) {
    Warn(*this, LoadResText(text), kTextFilterCaption);
    if (CWnd* edit = GetDlgItem(kName)) GotoDlgCtrl(edit);
  };
  if (typed.IsEmpty()) return refuseName(kTextNoFilterName);
  // Checked for new filters alone, since an edited one is expected to be listed. OnNew puts the
  // built-in name in known too, so a new filter cannot take the place of the built-in one.
  if (newFilter && std::find(known.begin(), known.end(), typed) != known.end()) {
    return refuseName(kTextFilterNameTaken);
  }
  auto* mode = static_cast<CComboBox*>(GetDlgItem(kMode));
  SMakerFilter filter;
  // Index 1 is the hide entry added second in OnInitDialog; no selection (-1) counts as show-only.
  filter.hide = mode && mode->GetCurSel() == 1;
  filter.makers = ListedMakers();
  // One chain, so a single outcome applies: the built-in filter goes to the settings with no file
  // and no broadcast, while another name must pass the name check before a path is built from it.
  if (typed == BuiltInFilterName()) {
    m_settings.selectedEcns = filter.makers;
    m_settings.removeEcns = filter.hide;
  } else if (!IsSafeFilterName(typed)) {
    // A name that would reach another folder or file is no filter name.
    return refuseName(kTextFilterNotWritten);
  } else if (!SaveMakerFilter(typed, filter)) {
    Warn(*this, WithPath(kTextFeeFileUnwritable, MakerFilterPath(typed)), kTextFilterCaption);
    return;
  } else if (HasGlobal()) {
    // Reached after a successful save, so a listener that reloads the filter finds the new
    // contents. When HasGlobal is false the filter is still saved and the dialog still closes.
    StationHub().BroadcastEcnListChanged({typed});
  }
  name = typed;
  EndDialog(IDOK);
}

void CAddRemoveEcnsDlg::OnUpdateAdd(CCmdUI* cmd) {
  cmd->Enable(!ItemText(*this, kMaker).IsEmpty());
}

void CAddRemoveEcnsDlg::OnUpdateRemove(CCmdUI* cmd) {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetCurSel() >= 0);
}

LRESULT CAddRemoveEcnsDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

// --- Special makers ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CL2SymMakersDlg, CDialog)
ON_BN_CLICKED(CL2SymMakersDlg::kSet, OnSet)
ON_BN_CLICKED(CL2SymMakersDlg::kRemove, OnRemove)
ON_BN_CLICKED(CL2SymMakersDlg::kClear, OnClear)
ON_BN_CLICKED(CL2SymMakersDlg::kImport, OnImport)
ON_BN_CLICKED(CL2SymMakersDlg::kExport, OnExport)
ON_NOTIFY(NM_CLICK, CL2SymMakersDlg::kList, OnRowClick)
ON_UPDATE_COMMAND_UI(CL2SymMakersDlg::kSet, OnUpdateSet)
ON_UPDATE_COMMAND_UI(CL2SymMakersDlg::kRemove, OnUpdateRemove)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CL2SymMakersDlg::CL2SymMakersDlg(SL2Settings& settings, CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings) {}

BOOL CL2SymMakersDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  if (CWnd* parent = GetParent()) list->SetFont(parent->GetFont());
  // Full-row selection lets a click in the makers column select the row, which OnRowClick needs.
  // The styles already set are kept.
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect client;
  list->GetClientRect(&client);
  // Room for a vertical scroll bar is set aside, so its appearance does not force a horizontal
  // one. The remainder of the division goes to the symbol column: a client width of 320 and a
  // 17-pixel bar give a width of 303, a symbol column of 75 + 3 = 78 and a makers column of 225.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const int symbolWidth = width / 4 + width % 4;
  list->InsertColumn(0, LoadResText(kTextSymbol), LVCFMT_LEFT, symbolWidth);
  list->InsertColumn(1, LoadResText(kTextMakersHeading), LVCFMT_LEFT, width - symbolWidth);
  FillList(m_settings.specEcns);
  return TRUE;
}

// Replaces the rows, so an import does not merge with what was listed. Rows come in the map's key
// order, and m_settings stays untouched until OnOK.
void CL2SymMakersDlg::FillList(const SpecialMakerMap& map) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->DeleteAllItems();
  for (const auto& [symbol, makers] : map) {
    const int row = list->InsertItem(list->GetItemCount(), symbol);
    list->SetItemText(row, 1, ArrayToString(makers));
  }
}

void CL2SymMakersDlg::ClearEdits() {
  SetDlgItemText(kSymbol, "");
  SetDlgItemText(kMakers, "");
  if (CWnd* edit = GetDlgItem(kSymbol)) GotoDlgCtrl(edit);
}

void CL2SymMakersDlg::OnRowClick(NMHDR*, LRESULT* result) {
  *result = 0;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  // A click on empty space can leave no row selected; the result is then -1 and the fields keep
  // their text.
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) return;
  SetDlgItemText(kSymbol, list->GetItemText(row, 0));
  SetDlgItemText(kMakers, list->GetItemText(row, 1));
}

// Adds a symbol or replaces its makers: the first row with the same symbol is reused, and a row is
// appended when none matches, which keeps a symbol from being entered twice. The makers are shown
// as typed; ListedMap removes their blanks later.
void CL2SymMakersDlg::OnSet() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  const CString symbol = ItemText(*this, kSymbol);
  const CString makers = ItemText(*this, kMakers);
  auto refuse = [this](UINT text, int field) {
    Warn(*this, LoadResText(text), kTextNameTitle);
    if (CWnd* edit = GetDlgItem(field)) GotoDlgCtrl(edit);
  };
  if (symbol.IsEmpty()) return refuse(kTextAddEmpty, kSymbol);
  if (makers.IsEmpty()) return refuse(kTextNoMakers, kMakers);
  if (!list) return;
  int row = -1;
  for (int i = 0; i < list->GetItemCount() && row < 0; ++i) {
    if (list->GetItemText(i, 0) == symbol) row = i;
  }
  if (row < 0) row = list->InsertItem(list->GetItemCount(), symbol);
  list->SetItemText(row, 1, makers);
  ClearEdits();
}

void CL2SymMakersDlg::OnRemove() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) return;
  list->DeleteItem(row);
  ClearEdits();
}

void CL2SymMakersDlg::OnClear() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list || !AskYes(*this, kTextClearRows, kTextClearRowsCaption)) return;
  list->DeleteAllItems();
  ClearEdits();
}

// The rows are replaced after a successful read, so a file that does not open leaves the list as
// it was.
bool CL2SymMakersDlg::ImportFrom(const CString& path) {
  SpecialMakerMap map;
  if (!ReadSpecialMakers(path, map)) {
    Warn(*this, WithPath(kTextNoRead, path), kTextErrorCaption);
    return false;
  }
  FillList(map);
  return true;
}

// Writes the rows now on screen, including edits not yet confirmed with OK.
bool CL2SymMakersDlg::ExportTo(const CString& path) const {
  if (WriteSpecialMakers(path, ListedMap())) return true;
  Warn(*this, WithPath(kTextFeeFileUnwritable, path), kTextErrorCaption, MB_ICONERROR);
  return false;
}

void CL2SymMakersDlg::OnImport() {
  const CString extension = LoadResText(kTextSpecialExtension);
  // OFN_NOCHANGEDIR asks the file dialog to leave the current directory alone, because
  // MakerFilterNames looks for the filter files there.
  CFileDialog dialog(TRUE, extension, nullptr,
                     OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextSpecialFilter), this);
  if (dialog.DoModal() == IDOK) ImportFrom(dialog.GetPathName());
}

void CL2SymMakersDlg::OnExport() {
  const CString extension = LoadResText(kTextSpecialExtension);
  // The overwrite prompt belongs to the file dialog; ExportTo writes to the chosen path without
  // asking again.
  CFileDialog dialog(FALSE, extension, nullptr,
                     OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY,
                     LoadResText(kTextSpecialFilter), this);
  if (dialog.DoModal() == IDOK) ExportTo(dialog.GetPathName());
}

SpecialMakerMap CL2SymMakersDlg::ListedMap() const {
  SpecialMakerMap map;
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  for (int i = 0; list && i < list->GetItemCount(); ++i) {
    std::vector<CString> makers;
    StringToArray(NoBlanks(list->GetItemText(i, 1)), makers);
    // A row showing "ARCA, XYZ" was stripped to "ARCA,XYZ" and split into two makers. Should two
    // rows hold the same symbol, the later one wins.
    map[list->GetItemText(i, 0)] = std::move(makers);
  }
  return map;
}

// Runs before the list receives the key. TRUE stops further dispatch, so Delete is consumed even
// when no row is selected and OnRemove does nothing.
BOOL CL2SymMakersDlg::PreTranslateMessage(MSG* msg) {
  if (IsDeleteKeyIn(*this, kList, *msg)) {
    OnRemove();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CL2SymMakersDlg::OnOK() {
  // The map is replaced in one step on OK, so leaving the dialog another way keeps the old special
  // makers, even after an import.
  m_settings.specEcns = ListedMap();
  EndDialog(IDOK);
}

void CL2SymMakersDlg::OnUpdateSet(CCmdUI* cmd) {
  // Matches the two empty-field checks in OnSet, which still guard calls that do not come from the
  // button.
  cmd->Enable(!ItemText(*this, kSymbol).IsEmpty() && !ItemText(*this, kMakers).IsEmpty());
}

void CL2SymMakersDlg::OnUpdateRemove(CCmdUI* cmd) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  cmd->Enable(list && list->GetNextItem(-1, LVNI_SELECTED) >= 0);
}

LRESULT CL2SymMakersDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

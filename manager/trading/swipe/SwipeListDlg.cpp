/*
 * Lists the destination lists as rows of mark, name, kind and destinations, and treats those rows
 * as the working copy. OnInitDialog fills them from the page's maps; adding, editing and deleting
 * change only rows and the dialog's default names. OnOK clears the page's maps and rebuilds them
 * from the rows, so Cancel leaves the page untouched. m_multi selects the mode and must be set
 * before DoModal: SWIPE lists share one map and can be defaults, while multi-destination lists
 * have a map per kind and no defaults.
 */
#include "manager/trading/swipe/SwipeListDlg.h"

#include <algorithm>
#include <vector>

#include "guilib/TextLists.h"
#include "manager/trading/swipe/MiscVurPage.h"
#include "manager/trading/swipe/SwipeDestDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kEquityText = 3080;
constexpr UINT kOptionText = 3082;
constexpr UINT kHeaderTexts[] = {4626, 2792, 4593, 3567};
constexpr UINT kMultiCaption = 7713;
constexpr UINT kDeleteAllText = 4627;
constexpr UINT kDeleteAllCaption = 4628;
constexpr UINT kNoEquityDefaultText = 4629;
constexpr UINT kNoEquityDefaultCaption = 4630;
constexpr UINT kNoOptionDefaultText = 4632;
constexpr UINT kNoOptionDefaultCaption = 4631;
constexpr int kMarkWidth = 30;
constexpr UINT kContextMenu = 504;
constexpr UINT kDefaultsSeparatorAt = 4;
const char* const kMark = "*";

CString WithoutBrackets(CString name) {
  name.Remove('[');
  name.Remove(']');
  return name;
}

bool AskYesNo(CWnd* owner, UINT text, UINT caption) {
  return XMessageBox(owner->GetSafeHwnd(), LoadResText(text), LoadResText(caption),
                     MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSwipeListDlg, CDialog)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_BN_CLICKED(CSwipeListDlg::kNew, NewList)
ON_BN_CLICKED(CSwipeListDlg::kEdit, EditList)
ON_BN_CLICKED(CSwipeListDlg::kDelete, DeleteList)
ON_BN_CLICKED(CSwipeListDlg::kDeleteAll, DeleteAll)
ON_BN_CLICKED(CSwipeListDlg::kDefaultEquity, OnDefaultEquity)
ON_BN_CLICKED(CSwipeListDlg::kDefaultOption, OnDefaultOption)
ON_NOTIFY(NM_DBLCLK, CSwipeListDlg::kList, OnListDoubleClick)
ON_NOTIFY(LVN_KEYDOWN, CSwipeListDlg::kList, OnListKeyDown)
ON_NOTIFY(NM_RCLICK, CSwipeListDlg::kList, OnListRightClick)
END_MESSAGE_MAP()

CSwipeListDlg::CSwipeListDlg(CMiscVurPage* page) : CDialog(kTemplate, page), m_page(page) {}

CListCtrl* CSwipeListDlg::List() const { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

// Gives the row the commands act on, or -1 when no row or several rows are selected. The range
// check covers a selection mark that no longer points at a row.
int CSwipeListDlg::Selected() const {
  CListCtrl* list = List();
  if (!list || list->GetSelectedCount() != 1) return -1;
  const int mark = list->GetSelectionMark();
  return mark >= 0 && mark < list->GetItemCount() ? mark : -1;
}

// CSwipeDestDlg asks this before it accepts a new name. It searches the rows and not the page's
// maps, so lists added since the dialog opened count and deleted ones don't.
bool CSwipeListDlg::FindListName(const CString& name, const CString& kind) const {
  const CString wanted = m_multi ? "[" + name + "]" : name;
  CListCtrl* list = List();
  for (int i = 0; list && i < list->GetItemCount(); ++i) {
    if (list->GetItemText(i, kNameColumn) == wanted && list->GetItemText(i, kKindColumn) == kind) {
      return true;
    }
  }
  return false;
}

BOOL CSwipeListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CListCtrl* list = List();
  if (!list) return TRUE;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect client;
  list->GetClientRect(&client);
  const int markWidth = m_multi ? 0 : kMarkWidth;
  // Leaves room for the vertical scroll bar, so that its appearance doesn't force a horizontal
  // one.
  const int width = client.Width() - markWidth - GetSystemMetrics(SM_CXVSCROLL);
  const int c = width / 8;
  const int r = width % 8;
  // The last column takes the remainder so the widths add up exactly: with width 403, c is 50 and
  // r is 3, giving 100, 54 and 249.
  const int widths[] = {markWidth, 2 * c, c + 4, 5 * c + r - 4};
  // A list's first column is always left-aligned: the mark column is centred by being second
  // to a column that goes once the others are in.
  list->InsertColumn(0, "", LVCFMT_LEFT, 0);
  for (int column = 0; column < 4; ++column) {
    list->InsertColumn(column + 1, LoadResText(kHeaderTexts[column]),
                       column == kMarkColumn ? LVCFMT_CENTER : LVCFMT_LEFT, widths[column]);
  }
  list->DeleteColumn(0);
  if (m_multi) {
    SetWindowText(LoadResText(kMultiCaption));
    for (const auto& [name, dests] : m_page->MultiLists) {
      AddRow(name, LoadResText(kEquityText), ListToString(dests), false);
    }
    for (const auto& [name, dests] : m_page->OptMultiLists) {
      AddRow(name, LoadResText(kOptionText), ListToString(dests), false);
    }
    // Defaults are for SWIPE lists only.
    for (int id : {kDefaultEquity, kDefaultOption}) {
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
    }
  } else {
    for (const auto& [key, dests] : m_page->SwipeLists) {
      // The mark in the key tells the kind: "ABC_^" becomes the option list "ABC", while a key
      // without the mark is an equity list under its full key.
      const int mark = key.Find(CMiscVurPage::kOptionMark);
      const CString name = mark >= 0 ? key.Left(mark) : key;
      // Marked as the default of its own kind only: an option list named like the equity
      // default is not a default.
      AddRow(name, LoadResText(mark >= 0 ? kOptionText : kEquityText), ListToString(dests),
             name == (mark >= 0 ? m_defOption : m_defEquity));
    }
  }
  SortRows();
  // Sets the buttons' state at once instead of waiting for the first idle message.
  OnKickIdle(0, 0);
  return TRUE;
}

void CSwipeListDlg::AddRow(const CString& name, const CString& kind, const CString& dests,
                           bool mark) {
  CListCtrl* list = List();
  const int index = list->InsertItem(list->GetItemCount(), mark ? kMark : "");
  list->SetItemText(index, kNameColumn, name);
  list->SetItemText(index, kKindColumn, kind);
  list->SetItemText(index, kDestsColumn, dests);
}

// Reads all rows into memory, sorts them and builds the control anew, mark included. The selection
// is lost, and row numbers taken before the call are no longer valid. Rows with equal names keep
// their order.
void CSwipeListDlg::SortRows() {
  CListCtrl* list = List();
  struct Row {
    CString texts[4];
  };
  std::vector<Row> rows(static_cast<std::size_t>(list->GetItemCount()));
  for (int i = 0; i < list->GetItemCount(); ++i) {
    for (int column = 0; column < 4; ++column) {
      rows[static_cast<std::size_t>(i)].texts[column] = list->GetItemText(i, column);
    }
  }
  // Character codes, no case folding: "a" after "Z", a prefix first.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Brackets would spoil the order: ']' has a higher code than 'B', so "[AB]" would come before
    // "[A]". Without them "A" comes before "AB".
    return WithoutBrackets(a.texts[kNameColumn]).Str() <
           WithoutBrackets(b.texts[kNameColumn]).Str();
  });
  list->DeleteAllItems();
  for (const Row& row : rows) {
    AddRow(row.texts[kNameColumn], row.texts[kKindColumn], row.texts[kDestsColumn],
           row.texts[kMarkColumn] == kMark);
  }
}

// Runs when the dialog's message loop is idle, so the buttons follow the selection and row changes
// without each handler updating them. It is also called directly with 0, 0, as it uses neither
// argument.
LRESULT CSwipeListDlg::OnKickIdle(WPARAM, LPARAM) {
  CListCtrl* list = List();
  const int selected = Selected();
  const CString kind = selected >= 0 ? list->GetItemText(selected, kKindColumn) : CString();
  const auto enable = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kDeleteAll, list && list->GetItemCount() > 0);
  enable(kEdit, selected >= 0);
  enable(kDelete, selected >= 0);
  // A default button works only on a list of its own kind, the same condition MakeDefault checks
  // again.
  enable(kDefaultEquity, !m_multi && selected >= 0 && kind == LoadResText(kEquityText));
  enable(kDefaultOption, !m_multi && selected >= 0 && kind == LoadResText(kOptionText));
  return 0;
}

void CSwipeListDlg::NewList() {
  CSwipeDestDlg dialog(this, m_multi, this);
  if (dialog.DoModal() != IDOK) return;
  // Strips and then adds the brackets, so a multi-destination name carries exactly one pair, the
  // form FindListName compares with.
  const CString name = m_multi ? "[" + WithoutBrackets(dialog.m_name) + "]" : dialog.m_name;
  AddRow(name, dialog.m_kind, ListToString(dialog.m_dests), false);
  SortRows();
}

void CSwipeListDlg::EditList() {
  const int row = Selected();
  if (row < 0) return;
  CListCtrl* list = List();
  CSwipeDestDlg dialog(this, m_multi, this);
  dialog.m_new = false;
  dialog.m_name = list->GetItemText(row, kNameColumn);
  dialog.m_kind = list->GetItemText(row, kKindColumn);
  // The destinations column is the only place the rows keep the destinations, so its text is
  // turned into a list for the dialog and back into text after OK.
  StringToList(list->GetItemText(row, kDestsColumn), dialog.m_dests);
  if (dialog.DoModal() != IDOK) return;
  // Only the destinations are written back, as the dialog locks the name and kind of an existing
  // list. The sort order therefore still holds, and row is still valid because the dialog is
  // modal.
  list->SetItemText(row, kDestsColumn, ListToString(dialog.m_dests));
}

void CSwipeListDlg::DeleteList() {
  const int row = Selected();
  if (row < 0) return;
  CListCtrl* list = List();
  // Deleting a marked list also empties the default name of its kind, so that it doesn't go on
  // naming a deleted list.
  if (!m_multi && list->GetItemText(row, kMarkColumn) == kMark) {
    (list->GetItemText(row, kKindColumn) == LoadResText(kOptionText) ? m_defOption : m_defEquity)
        .Empty();
  }
  list->DeleteItem(row);
}

void CSwipeListDlg::DeleteAll() {
  if (AskYesNo(this, kDeleteAllText, kDeleteAllCaption)) List()->DeleteAllItems();
}

void CSwipeListDlg::MakeDefault(bool options) {
  const int row = Selected();
  CListCtrl* list = List();
  const CString kind = LoadResText(options ? kOptionText : kEquityText);
  // Checks everything itself and doesn't rely on the disabled buttons: multi-destination mode, no
  // single selected row or a row of the other kind leaves the defaults unchanged.
  if (m_multi || row < 0 || list->GetItemText(row, kKindColumn) != kind) return;
  (options ? m_defOption : m_defEquity) = list->GetItemText(row, kNameColumn);
  // Moves the mark among rows of this kind only. With equity lists A and B and option list C,
  // making B the default clears A and leaves C's mark alone.
  for (int i = 0; i < list->GetItemCount(); ++i) {
    if (list->GetItemText(i, kKindColumn) == kind) {
      list->SetItemText(i, kMarkColumn, i == row ? kMark : "");
    }
  }
}

void CSwipeListDlg::OnListDoubleClick(NMHDR*, LRESULT* result) {
  // A double click on empty space is harmless when no single row is selected, since EditList then
  // returns at once.
  EditList();
  *result = 0;
}

void CSwipeListDlg::OnListKeyDown(NMHDR* header, LRESULT* result) {
  if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) DeleteList();
  *result = 0;
}

void CSwipeListDlg::OnListRightClick(NMHDR*, LRESULT* result) {
  *result = 0;
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const int selected = Selected();
  // The menu commands carry the same ids as the buttons, so the message map sends both to the same
  // handlers. The menu repeats the conditions of OnKickIdle, and the two must be kept in step.
  const auto enable = [popup](UINT id, bool on) {
    popup->EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  enable(kEdit, selected >= 0);
  enable(kDelete, selected >= 0);
  enable(kDeleteAll, List()->GetItemCount() > 0);
  if (m_multi) {
    popup->RemoveMenu(kDefaultEquity, MF_BYCOMMAND);
    popup->RemoveMenu(kDefaultOption, MF_BYCOMMAND);
    // The position is counted among the entries left at this moment, so this must stay after the
    // removal of the two default commands.
    popup->RemoveMenu(kDefaultsSeparatorAt, MF_BYPOSITION);
  } else {
    const CString kind = selected >= 0 ? List()->GetItemText(selected, kKindColumn) : CString();
    enable(kDefaultEquity, selected >= 0 && kind == LoadResText(kEquityText));
    enable(kDefaultOption, selected >= 0 && kind == LoadResText(kOptionText));
  }
  CPoint at;
  // TrackPopupMenu takes screen coordinates, which is what GetCursorPos gives, so no conversion is
  // needed.
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CSwipeListDlg::OnOK() {
  CListCtrl* list = List();
  const int count = list->GetItemCount();
  const CString optionKind = LoadResText(kOptionText);
  if (!m_multi) {
    // A sole list becomes the default of its kind without a question, even if another name was set
    // before.
    if (count == 1) {
      (list->GetItemText(0, kKindColumn) == optionKind ? m_defOption : m_defEquity) =
          list->GetItemText(0, kNameColumn);
    }
    // Yes goes back to the lists to choose the missing default.
    if (count > 0 && m_defEquity.IsEmpty() &&
        AskYesNo(this, kNoEquityDefaultText, kNoEquityDefaultCaption)) {
      // Leaves before the page's maps are cleared, so going back changes nothing there. Answering
      // No goes on with that default empty.
      return;
    }
    if (count > 0 && m_defOption.IsEmpty() &&
        AskYesNo(this, kNoOptionDefaultText, kNoOptionDefaultCaption)) {
      return;
    }
  }
  // In SWIPE mode this map takes both kinds, in multi-destination mode the equity lists only.
  // Clearing it below keeps the reference valid, and it is what makes deleted rows disappear from
  // the page.
  auto& equities = m_multi ? m_page->MultiLists : m_page->SwipeLists;
  if (m_multi) {
    m_page->ClearMultiLists();
  } else {
    m_page->ClearSwipeLists();
  }
  for (int i = 0; i < count; ++i) {
    const bool option = list->GetItemText(i, kKindColumn) == optionKind;
    CString key = list->GetItemText(i, kNameColumn);
    CStringList* dests = nullptr;
    if (m_multi) {
      dests = &(option ? m_page->OptMultiLists : equities)[key];
    } else {
      // The mark keeps an equity and an option list of the same name apart in the shared map:
      // "ABC" and "ABC_^". The multi-destination maps are separate and need none.
      if (option) key += CMiscVurPage::kOptionMark;
      dests = &equities[key];
    }
    // If two rows lead to the same key, the destinations of the later one replace those of the
    // earlier.
    dests->RemoveAll();
    StringToList(list->GetItemText(i, kDestsColumn), *dests);
  }
  EndDialog(IDOK);
}

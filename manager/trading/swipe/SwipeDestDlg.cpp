/*
 * Edits one destination list in its own members and leaves storing it to the caller, who reads
 * m_name, m_kind and m_dests after IDOK. OnInitDialog fills the controls from those members, the
 * buttons then change only the list box, and OnOK checks the entries and copies the box back into
 * m_dests in its displayed order. The instrument kind decides which station destinations
 * FillDestChoice offers, so a change of kind empties the list and fills the choice anew.
 */
#include "manager/trading/swipe/SwipeDestDlg.h"

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/settings/RoutingDlgs.h"
#include "manager/trading/swipe/SwipeListDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListBox.h"

namespace {
constexpr UINT kSwipeDestDlgEquityText = 3080;
constexpr UINT kSwipeDestDlgOptionText = 3082;
constexpr UINT kNameTakenText = 7714;
constexpr UINT kNoNameText = 7715;
constexpr UINT kCaption = 7716;
constexpr UINT kTextAddSwipeList = 4619;
constexpr UINT kTextEditSwipeList = 4620;
constexpr UINT kTextAddMultiList = 8525;
constexpr UINT kTextEditMultiList = 8526;
constexpr UINT kTextListNameChars = 8527;
constexpr UINT kTextListDestChars = 8528;
}  // namespace

BEGIN_MESSAGE_MAP(CSwipeDestDlg, CDialog)
ON_BN_CLICKED(CSwipeDestDlg::kAdd, OnAdd)
ON_BN_CLICKED(CSwipeDestDlg::kRemove, OnRemove)
ON_COMMAND_RANGE(CSwipeDestDlg::kUp, CSwipeDestDlg::kDown, OnMove)
ON_CBN_SELCHANGE(CSwipeDestDlg::kKind, OnKindChange)
END_MESSAGE_MAP()

CSwipeDestDlg::CSwipeDestDlg(CSwipeListDlg* lists, bool multi, CWnd* parent)
    : CDialog(kTemplate, parent), m_lists(lists), m_multi(multi) {}

BOOL CSwipeDestDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const UINT title = m_multi ? (m_new ? kTextAddMultiList : kTextEditMultiList)
                             : (m_new ? kTextAddSwipeList : kTextEditSwipeList);
  SetWindowText(LoadResText(title));
  // Must come before the first use of m_order, which has no window until it is attached to the
  // control.
  m_order.SubclassDlgItem(kDests, this);
  auto* kind = static_cast<CComboBox*>(GetDlgItem(kKind));
  for (UINT text : {kSwipeDestDlgEquityText, kSwipeDestDlgOptionText})
    kind->AddString(LoadResText(text));
  // A caller creating a list may leave the kind empty and gets an equity list.
  if (m_kind.IsEmpty()) m_kind = LoadResText(kSwipeDestDlgEquityText);
  kind->SelectString(-1, m_kind);
  SetDlgItemText(kName, m_name);
  // A list keeps its name and kind: other settings refer to it by them.
  GetDlgItem(kName)->EnableWindow(m_new ? TRUE : FALSE);
  kind->EnableWindow(m_new ? TRUE : FALSE);
  for (const CString& dest : m_dests) m_order.AddString(dest);
  FillDestChoice();
  if (CWnd* start = GetDlgItem(m_new ? kName : kDest)) GotoDlgCtrl(start);
  // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
  // its own first control.
  return FALSE;
}

void CSwipeDestDlg::FillDestChoice() {
  auto* choice = static_cast<CComboBox*>(GetDlgItem(kDest));
  choice->ResetContent();
  // Without the station's global data there are no destinations to offer, and the choice stays
  // empty.
  if (!HasGlobal()) return;
  CString kind;
  GetDlgItemText(kKind, kind);
  const char instrument = kind == LoadResText(kSwipeDestDlgOptionText) ? 'O' : 'E';
  for (const CString& dest : OfferedDestinations(StationDestInfo(), instrument)) {
    // Skips a destination already in the box, so one offered twice shows once.
    if (choice->FindStringExact(-1, dest) < 0) choice->AddString(dest);
  }
}

void CSwipeDestDlg::OnKindChange() {
  // Destinations of one instrument mean nothing for the other.
  m_order.ResetContent();
  FillDestChoice();
}

void CSwipeDestDlg::OnAdd() {
  CString dest;
  GetDlgItemText(kDest, dest);
  dest.Trim();
  // Upper case comes before the checks below, so "abc" is stored as "ABC" and found as a duplicate
  // of it.
  dest.MakeUpper();
  if (dest.IsEmpty()) return WarnAndFocus(*this, kTextNoDest, kCaption, kDest);
  // The destinations are stored as one comma list.
  if (dest.FindOneOf(",~") >= 0) return WarnAndFocus(*this, kTextListDestChars, kCaption, kDest);
  if (m_order.FindStringExact(-1, dest) >= 0) {
    return WarnAndFocus(*this, kTextDestListed, kCaption, kDest);
  }
  m_order.AddString(dest);
  SetDlgItemText(kDest, "");
}

void CSwipeDestDlg::OnRemove() {
  auto* dests = static_cast<CListBox*>(GetDlgItem(kDests));
  const int at = dests->GetCurSel();
  if (at < 0) return;
  dests->DeleteString(static_cast<UINT>(at));
  // Selects the row that moved up, so repeated clicks keep removing. With three rows, removing row
  // 1 selects the new row 1, and removing row 2 selects row 1. Removing the sole row gives -1, no
  // selection.
  dests->SetCurSel(at < dests->GetCount() ? at : dests->GetCount() - 1);
}

void CSwipeDestDlg::OnMove(UINT id) {
  auto* dests = static_cast<CListBox*>(GetDlgItem(kDests));
  const int at = dests->GetCurSel();
  // The target index needs no correction for the deletion: with A, B, C and B at 1 moving down, to
  // is 2; deleting B leaves A, C and inserting at 2 gives A, C, B. At either end the range check
  // below makes the click do nothing.
  const int to = id == kUp ? at - 1 : at + 1;
  if (at < 0 || to < 0 || to >= dests->GetCount()) return;
  CString text;
  dests->GetText(at, text);
  dests->DeleteString(static_cast<UINT>(at));
  dests->InsertString(to, text);
  dests->SetCurSel(to);
}

void CSwipeDestDlg::OnOK() {
  CString name;
  GetDlgItemText(kName, name);
  name.Trim();
  GetDlgItemText(kKind, m_kind);
  if (m_new) {
    // A multi-destination list's brackets are the editor's to add.
    if (m_multi) {
      name.Remove('[');
      name.Remove(']');
    }
    if (name.IsEmpty()) return WarnAndFocus(*this, kNoNameText, kCaption, kName);
    // The name is the list's key in the profile and is named in the destination lists.
    if (name.FindOneOf("=[]~,;") >= 0) {
      return WarnAndFocus(*this, kTextListNameChars, kCaption, kName);
    }
    // The name goes in without brackets, as FindListName adds them itself in multi-destination
    // mode. The kind counts too, so an equity and an option list may share a name.
    if (m_lists && m_lists->FindListName(name, m_kind)) {
      return WarnAndFocus(*this, kNameTakenText, kCaption, kName);
    }
    m_name = name;
  }
  if (m_order.GetCount() == 0) return WarnAndFocus(*this, kTextNoListDests, kCaption, kDests);
  // When an existing list is edited m_dests still holds its old destinations, and appending to
  // them would double the list.
  m_dests.RemoveAll();
  for (int i = 0; i < m_order.GetCount(); ++i) {
    CString dest;
    m_order.GetText(i, dest);
    m_dests.AddTail(dest);
  }
  EndDialog(IDOK);
}

/*
 * Edits one column's filter condition in one of three modes: comparison, text or ticked values.
 * The condition's stored kind picks the starting mode and which other modes stay open, while the
 * column's kind decides which input controls the mode shows. Clicking a mode only rearranges the
 * controls. OK reads the controls into a copy, checks it and replaces the condition only when it
 * passes, so a refused or cancelled edit leaves the caller's condition as it was.
 */
#include "manager/core/frame/FilterColumnDlg.h"

#include <cstdio>
#include <set>

#include "guilib/TextIds.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/MasterGroupStore.h"
#include "manager/core/session/StationParts.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextCompareGroup = 3771;
constexpr UINT kTextCompareHint = 3772;
constexpr UINT kTextTextHint = 3775;
constexpr UINT kTextCaption = 3777;
constexpr UINT kTextNoValues = 3778;
constexpr UINT kTextContainsGroup = 3972;
constexpr UINT kTextContainsHint = 3973;
// The order is the one OperatorIndex answers with: ">=" stands at 4 here and is 4 there. A change
// to one needs the same change in the other.
constexpr const char* kOperators[] = {"=", "<", ">", "<=", ">=", "<>"};

// The combo's entry of a condition operator, and back.
int OperatorIndex(int op) {
  switch (op) {
    case CFilterItem::kEqual:
      return 0;
    case CFilterItem::kLess:
      return 1;
    case CFilterItem::kGreater:
      return 2;
    case CFilterItem::kLessOrEqual:
      return 3;
    case CFilterItem::kGreaterOrEqual:
      return 4;
    case CFilterItem::kNotEqual:
      return 5;
    default:
      // With -1 the combo shows no selection, and OnOK then reads an empty text, which
      // OperatorOfText turns into equality.
      return -1;
  }
}

// Goes by the whole text, so "<" is not mistaken for "<=" or "<>"; "=" and unknown text both end
// at equality.
int OperatorOfText(const CString& text) {
  if (text == "<") return CFilterItem::kLess;
  if (text == ">") return CFilterItem::kGreater;
  if (text == "<>") return CFilterItem::kNotEqual;
  if (text == "<=") return CFilterItem::kLessOrEqual;
  if (text == ">=") return CFilterItem::kGreaterOrEqual;
  return CFilterItem::kEqual;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFilterColumnDlg, CDialog)
ON_BN_CLICKED(CFilterColumnDlg::kCompareMode, OnModeClicked)
ON_BN_CLICKED(CFilterColumnDlg::kTextMode, OnModeClicked)
ON_BN_CLICKED(CFilterColumnDlg::kListMode, OnModeClicked)
ON_BN_CLICKED(CFilterColumnDlg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CFilterColumnDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CFilterColumnDlg::CFilterColumnDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {}

void CFilterColumnDlg::Show(int id, bool shown) {
  // A control the template does not have is passed over, so a derived dialog may bring a template
  // with fewer controls.
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

int CFilterColumnDlg::SelectedMode() const {
  // The first checked button wins; with none checked the comparison mode is assumed.
  for (int id : {kCompareMode, kTextMode, kListMode}) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  }
  return kCompareMode;
}

BOOL CFilterColumnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls exist once the base has run, and the number edit gets its sign and precision
  // rules before its value is set.
  m_valueList.SubclassDlgItem(kValues, this);
  m_numberEdit.SubclassDlgItem(kNumber, this);
  m_numberEdit.SetNegative(true);
  m_numberEdit.SetPrecision(6);
  m_textEdit.SubclassDlgItem(kText, this);
  SetWindowText(LoadResText(kTextFilter) + columnTitle);
  SetDlgItemText(kText, condition.m_text);
  CString number;
  number.Format("%lg", condition.m_number);
  SetDlgItemText(kNumber, number);
  if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kOperator))) {
    for (const char* op : kOperators) ops->AddString(op);
    ops->SetCurSel(OperatorIndex(condition.m_operator));
  }
  if (auto* yesNo = static_cast<CComboBox*>(GetDlgItem(kYesNo))) {
    yesNo->AddString(LoadResText(kTextYesMark));
    yesNo->AddString(LoadResText(kTextNo));
    // Entry 0 is yes and entry 1 is no, in the order they were added just above.
    yesNo->SetCurSel(condition.m_flag != 0 ? 0 : 1);
  }
  CString date = condition.m_date;
  // Stored blanks count as no date or time, and the pickers then start at the current moment.
  date.TrimRight();
  CString time = condition.m_time;
  time.TrimRight();
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) {
    const CTime value(date.IsEmpty() ? GetClock().Now() : TextToDate(date.GetString()));
    picker->SetTime(&value);
  }
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    const CTime value(time.IsEmpty() ? GetClock().Now() : TextToTime(time.GetString()));
    picker->SetTime(&value);
  }
  auto enable = [this](int id, bool on) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
  };
  const int kind = condition.m_kind;
  // Modes that do not suit the stored kind are disabled. A text condition stays a text, a
  // comparison stays a comparison, and a value set may be changed to a text as well. Only the
  // value set fills the list, since no other kind can reach the list mode.
  if (kind == CFilterItem::kText || kind == CFilterItem::kContains) {
    CheckRadioButton(kCompareMode, kListMode, kTextMode);
    enable(kCompareMode, false);
    enable(kListMode, false);
  } else if (kind == CFilterItem::kValueSet) {
    CheckRadioButton(kCompareMode, kListMode, kListMode);
    enable(kCompareMode, false);
    FillValueList();
  } else {
    CheckRadioButton(kCompareMode, kListMode, kCompareMode);
    enable(kTextMode, false);
    enable(kListMode, false);
  }
  UpdateLayout();
  return TRUE;
}

void CFilterColumnDlg::OnModeClicked() { UpdateLayout(); }

void CFilterColumnDlg::UpdateLayout() {
  const int mode = SelectedMode();
  // The column kind picks the input: 1 a number, 4 a date, 5 a time, 6 yes or no, 7 a date and a
  // time together. Kind 7 therefore shows both pickers.
  if (mode == kCompareMode) {
    for (int id : {kCheckAll, kClearAll, kText, kValues}) Show(id, false);
    Show(kOperator, true);
    // Enabled first, because the yes/no case further down locks it again.
    if (CWnd* ops = GetDlgItem(kOperator)) ops->EnableWindow(TRUE);
    SetDlgItemText(kGroup, LoadResText(kTextCompareGroup));
    SetDlgItemText(kHint, LoadResText(kTextCompareHint));
    Show(kHint, true);
    Show(kNumber, columnKind == 1);
    Show(kDate, columnKind == 4 || columnKind == 7);
    Show(kTime, columnKind == 5 || columnKind == 7);
    Show(kYesNo, columnKind == 6);
    if (columnKind == 7) {
      CRect place;
      if (CWnd* marker = GetDlgItem(kTimePlace)) {
        // The marker's rectangle comes in screen coordinates, while moving a child window needs
        // those of the dialog, hence the conversion before the time picker is put beside the date.
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
        if (CWnd* time = GetDlgItem(kTime)) time->MoveWindow(place);
      }
    }
    // A yes/no answer can only be compared for equality, so the operator is set to entry 0, "=",
    // and locked.
    if (columnKind == 6) {
      if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kOperator))) {
        ops->SetCurSel(0);
        ops->EnableWindow(FALSE);
      }
    }
    return;
  }
  if (mode == kTextMode) {
    for (int id : {kCheckAll, kClearAll, kDate, kTime, kYesNo, kOperator, kNumber, kValues}) {
      Show(id, false);
    }
    Show(kText, true);
    Show(kHint, true);
    // Kinds 2 and 3 get the wording for a match, kind 8 the wording for a text found inside the
    // value; other kinds keep the captions already there.
    if (columnKind == 2 || columnKind == 3) {
      SetDlgItemText(kGroup, LoadResText(kTextTextGroup));
      SetDlgItemText(kHint, LoadResText(kTextTextHint));
    } else if (columnKind == 8) {
      SetDlgItemText(kGroup, LoadResText(kTextContainsGroup));
      SetDlgItemText(kHint, LoadResText(kTextContainsHint));
    }
    return;
  }
  for (int id : {kCheckAll, kClearAll, kValues}) Show(id, true);
  for (int id : {kDate, kTime, kYesNo, kOperator, kNumber, kText, kHint}) Show(id, false);
  SetDlgItemText(kGroup, LoadResText(kTextListGroup));
}

void CFilterColumnDlg::AddListValue(const CString& text) {
  auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr;
  // A found entry has an index of 0 or more, so a value held by many accounts is listed once.
  if (!list || list->FindStringExact(-1, text) >= 0) return;
  const int index = list->AddString(text);
  // Ticked from the condition being edited, so the dialog opens with the earlier choice.
  if (index >= 0 && condition.HasValue(text)) list->SetCheck(index, 1);
}

void CFilterColumnDlg::FillValueList() {
  CCheckListBox* list = ValueList();
  if (!list) return;
  list->ResetContent();
  // Without the global object there is no cache to read, and the list stays empty.
  if (!HasGlobal()) return;
  if (valueList == kMasterGroups) {
    for (const auto& [name, group] : StationCache().MasterGroups().GetMasterGroups()) {
      if (!name.IsEmpty()) AddListValue(name);
    }
    return;
  }
  // Account groups and back-office groups need the broker columns feature; account names and
  // master groups do not.
  const bool groupList = valueList == kAccountGroups || valueList == kBackOfficeGroups;
  if (groupList && (StationConfig().Features & kBrokerColumnsFeature) == 0) return;
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!acct) continue;
    // A value list this class does not know gives an empty value for each account, so nothing is
    // added for it.
    const CString& value = valueList == kAccountNames       ? acct->Acct
                           : valueList == kAccountGroups    ? acct->GroupId
                           : valueList == kBackOfficeGroups ? acct->BoGroupId
                                                            : CString();
    if (!value.IsEmpty()) AddListValue(value);
  }
}

void CFilterColumnDlg::OnCheckAll() {
  if (auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr) {
    for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 1);
  }
}

void CFilterColumnDlg::OnClearAll() {
  if (auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr) {
    for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 0);
  }
}

void CFilterColumnDlg::Warn(UINT text, int focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

void CFilterColumnDlg::OnOK() {
  // All input goes into this copy; what the caller handed in changes only at the end.
  CFilterItem edited = condition;
  CString text;
  GetDlgItemText(kText, text);
  text.Trim();
  edited.m_text = text;
  CString number;
  GetDlgItemText(kNumber, number);
  // Zeroed beforehand because sscanf leaves its target alone when the text holds no number, and
  // the old number would stay.
  edited.m_number = 0;
  std::sscanf(number.GetString(), "%lf", &edited.m_number);
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kDate))) {
    CTime value;
    picker->GetTime(value);
    edited.m_date = DateToText(value.GetTime());
  }
  if (auto* picker = static_cast<CDateTimeCtrl*>(GetDlgItem(kTime))) {
    CTime value;
    picker->GetTime(value);
    edited.m_time = TimeToText(value.GetTime());
  }
  CString yesNo;
  GetDlgItemText(kYesNo, yesNo);
  edited.m_flag = yesNo == LoadResText(kTextYesMark) ? 1 : 0;
  const int mode = SelectedMode();
  // A comparison takes the column's own kind. In text mode a column of the contains kind keeps
  // that kind and any other becomes a plain text match.
  edited.m_kind =
      mode == kCompareMode
          ? columnKind
          : (mode == kTextMode ? (columnKind == CFilterItem::kContains ? CFilterItem::kContains
                                                                       : CFilterItem::kText)
                               : CFilterItem::kValueSet);
  CString op;
  GetDlgItemText(kOperator, op);
  edited.m_operator = OperatorOfText(op);
  // The copy began with the old values, so they are dropped before the ticked ones are added;
  // otherwise an unticked value would survive.
  edited.ClearValues();
  if (auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr) {
    for (int i = 0; i < list->GetCount(); ++i) {
      if (!list->GetCheck(i)) continue;
      CString value;
      list->GetText(i, value);
      edited.AddValue(value);
    }
  }
  const bool textKind =
      edited.m_kind == CFilterItem::kText || edited.m_kind == CFilterItem::kContains;
  // The text and the ticks are required only in the mode that uses them, so an empty text is no
  // obstacle to a comparison.
  if (textKind && edited.m_text.IsEmpty()) {
    Warn(kTextNoText, kText);
    return;
  }
  if (edited.m_kind == CFilterItem::kValueSet && edited.GetValues().empty()) {
    Warn(kTextNoValues, kValues);
    return;
  }
  // Tested last, on the finished copy. The focus goes to the text for a text kind and to the value
  // list otherwise.
  if (!FilterInputFitsFile(edited.m_text, edited)) {
    Warn(kTextUnfit, textKind ? kText : kValues);
    return;
  }
  condition = edited;
  EndDialog(IDOK);
}

#include "manager/trading/monitor/TmFilterColumnDlg.h"

#include <cstdio>
#include <set>

#include "manager/admin/PropDestItemEx.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/Global.h"
#include "manager/trading/monitor/FilterColSymDlg.h"
#include "msglib/admin/AcctItem.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextTitle = 3770;
constexpr UINT kTextCompareGroup = 3771;
constexpr UINT kTextCompareHint = 3772;
constexpr UINT kTextListGroup = 3773;
constexpr UINT kTextTextGroup = 3774;
constexpr UINT kTextTextHint = 3775;
constexpr UINT kTextNoText = 3776;
constexpr UINT kTextCaption = 3777;
constexpr UINT kTextNoValues = 3778;
constexpr UINT kTextContainsGroup = 3972;
constexpr UINT kTextContainsHint = 3973;
constexpr UINT kTextYes = 6603;
constexpr UINT kTextNo = 6604;
constexpr UINT kTextUnfit = 3768;
constexpr std::uint32_t kBrokerColumns = 0x01000000;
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
      return -1;
  }
}

int OperatorOfText(const CString& text) {
  if (text == "<") return CFilterItem::kLess;
  if (text == ">") return CFilterItem::kGreater;
  if (text == "<>") return CFilterItem::kNotEqual;
  if (text == "<=") return CFilterItem::kLessOrEqual;
  if (text == ">=") return CFilterItem::kGreaterOrEqual;
  return CFilterItem::kEqual;
}

bool BrokerColumnsOpen() {
  return HasGlobal() && (TheGlobal().StationCfg.Features & kBrokerColumns) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTmFilterColumnDlg, CDialog)
ON_BN_CLICKED(CTmFilterColumnDlg::kCompareMode, OnModeClicked)
ON_BN_CLICKED(CTmFilterColumnDlg::kTextMode, OnModeClicked)
ON_BN_CLICKED(CTmFilterColumnDlg::kListMode, OnModeClicked)
ON_BN_CLICKED(CTmFilterColumnDlg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CTmFilterColumnDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CTmFilterColumnDlg::CTmFilterColumnDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CTmFilterColumnDlg::Show(int id, bool shown) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

int CTmFilterColumnDlg::SelectedMode() const {
  for (int id : {kCompareMode, kTextMode, kListMode}) {
    if (IsDlgButtonChecked(id) == BST_CHECKED) return id;
  }
  return kCompareMode;
}

BOOL CTmFilterColumnDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_valueList.SubclassDlgItem(kValues, this);
  SetWindowText(LoadResText(kTextTitle) + columnTitle);
  SetDlgItemText(kText, condition.m_text);
  CString number;
  number.Format("%lg", condition.m_number);
  SetDlgItemText(kNumber, number);
  if (auto* ops = static_cast<CComboBox*>(GetDlgItem(kOperator))) {
    for (const char* op : kOperators) ops->AddString(op);
    ops->SetCurSel(OperatorIndex(condition.m_operator));
  }
  if (auto* yesNo = static_cast<CComboBox*>(GetDlgItem(kYesNo))) {
    yesNo->AddString(LoadResText(kTextYes));
    yesNo->AddString(LoadResText(kTextNo));
    yesNo->SetCurSel(condition.m_flag != 0 ? 0 : 1);
  }
  CString date = condition.m_date;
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

void CTmFilterColumnDlg::OnModeClicked() { UpdateLayout(); }

void CTmFilterColumnDlg::UpdateLayout() {
  const int mode = SelectedMode();
  if (mode == kCompareMode) {
    for (int id : {kCheckAll, kClearAll, kText, kValues}) Show(id, false);
    Show(kOperator, true);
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
        marker->GetWindowRect(&place);
        ScreenToClient(&place);
        if (CWnd* time = GetDlgItem(kTime)) time->MoveWindow(place);
      }
    }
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

void CTmFilterColumnDlg::AddListValue(const CString& text) {
  auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr;
  if (!list || list->FindStringExact(-1, text) >= 0) return;
  const int index = list->AddString(text);
  if (index >= 0 && condition.HasValue(text)) list->SetCheck(index, 1);
}

void CTmFilterColumnDlg::FillValueList() {
  auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr;
  if (!list) return;
  list->ResetContent();
  auto texts = [this](std::initializer_list<UINT> ids) {
    for (UINT id : ids) AddListValue(LoadResText(id));
  };
  CGlobal* global = HasGlobal() ? &TheGlobal() : nullptr;
  switch (valueList) {
    case 1:
    case 2:
    case 10:
      if (!global || (valueList != 1 && !BrokerColumnsOpen())) break;
      for (const auto& [key, acct] : global->Cache.GetAccounts()) {
        if (!acct) continue;
        const CString& value =
            valueList == 1 ? acct->Acct : (valueList == 2 ? acct->GroupId : acct->BoGroupId);
        if (!value.IsEmpty()) AddListValue(value);
      }
      break;
    case 3:
      if (!global) break;
      for (const auto& dest : global->GetDestInfoList()) {
        if (dest && dest->Enabled && dest->Dest != "*") AddListValue(dest->Dest);
      }
      break;
    case 4:
      for (const char* tif : {"DAY", "GTC", "GTX", "IOC", "OPG", "EXT", "NOW", "FOK"}) {
        AddListValue(tif);
      }
      break;
    case 5:
    case 6:
      texts({2709, 2710, 2711, 2906, 2907, 2908, 3791, 3792, 3793, 3794, 3795, 3796});
      break;
    case 7:
      texts({6583, 6587, 6588, 6590, 3136, 6585, 6586, 6589, 3137, 3138, 3139,
             3140, 3141, 5725, 3142, 3143, 6535, 6584, 6580, 6581, 6582});
      break;
    case 8:
      list->AddString("");
      if (global) {
        for (const auto& [name, comm] : global->Cache.GetCommissions()) {
          if (!name.IsEmpty()) AddListValue(name);
        }
      }
      break;
    case 9:
      if (!BrokerColumnsOpen()) break;
      for (const char* code : {"A", "R", "X", "Y", "D"}) AddListValue(code);
      break;
    case 12:
      texts({3080, 3081, 3082, 3083});
      break;
    default:
      break;
  }
}

void CTmFilterColumnDlg::OnCheckAll() {
  if (auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr) {
    for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 1);
  }
}

void CTmFilterColumnDlg::OnClearAll() {
  if (auto* list = m_valueList.GetSafeHwnd() ? &m_valueList : nullptr) {
    for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 0);
  }
}

void CTmFilterColumnDlg::Warn(UINT text, int focus) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

void CTmFilterColumnDlg::OnOK() {
  CFilterItem edited = condition;
  CString text;
  GetDlgItemText(kText, text);
  text.Trim();
  edited.m_text = text;
  CString number;
  GetDlgItemText(kNumber, number);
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
  edited.m_flag = yesNo == LoadResText(kTextYes) ? 1 : 0;
  const int mode = SelectedMode();
  edited.m_kind =
      mode == kCompareMode
          ? columnKind
          : (mode == kTextMode ? (columnKind == CFilterItem::kContains ? CFilterItem::kContains
                                                                       : CFilterItem::kText)
                               : CFilterItem::kValueSet);
  CString op;
  GetDlgItemText(kOperator, op);
  edited.m_operator = OperatorOfText(op);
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
  if (textKind && edited.m_text.IsEmpty()) {
    Warn(kTextNoText, kText);
    return;
  }
  if (edited.m_kind == CFilterItem::kValueSet && edited.GetValues().empty()) {
    Warn(kTextNoValues, kValues);
    return;
  }
  if (!FilterInputFitsFile(edited.m_text, edited)) {
    Warn(kTextUnfit, textKind ? kText : kValues);
    return;
  }
  condition = edited;
  EndDialog(IDOK);
}

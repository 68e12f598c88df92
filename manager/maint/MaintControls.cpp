/*
 * Reads and sets a form's combos and pickers by control id, looking each up afresh on every call;
 * a null form or an absent control means nothing is done. The casts are unchecked, so an id must
 * belong to a control of the expected class. The list-filling functions work alike: they take the
 * shown text, rebuild the list, then choose that text again.
 */
#include "manager/maint/MaintControls.h"

#include "manager/windows/OrderFieldLists.h"
#include "msglib/admin/StationListMsgs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "utility/DateTimeText.h"

namespace maintcontrols {

namespace {

CComboBox* ComboOf(CWnd* form, int id) {
  return form ? static_cast<CComboBox*>(form->GetDlgItem(id)) : nullptr;
}

// The two low style bits hold one number, not two flags: a combo with an edit is 2 and a drop-down
// list 3, so only comparing the masked value tells them apart.
bool IsDropList(const CComboBox& combo) { return (combo.GetStyle() & 0x3) == CBS_DROPDOWNLIST; }

CTime PickerValue(CWnd* form, int id) {
  CTime value;
  if (auto* picker = form ? static_cast<CDateTimeCtrl*>(form->GetDlgItem(id)) : nullptr) {
    picker->GetTime(value);
  }
  return value;
}

}  // namespace

CString ComboText(CWnd* form, int id) {
  CString text;
  CComboBox* combo = ComboOf(form, id);
  if (!combo) return text;
  if (IsDropList(*combo)) {
    const int selected = combo->GetCurSel();
    if (selected >= 0) combo->GetLBText(selected, text);
    return text;
  }
  combo->GetWindowText(text);
  return text;
}

void SelectText(CWnd* form, int id, const CString& text) {
  CComboBox* combo = ComboOf(form, id);
  if (!combo) return;
  const int found = text.IsEmpty() ? -1 : combo->FindStringExact(-1, text);
  combo->SetCurSel(found);
  // Must follow SetCurSel, because a selection of -1 also clears the edit and would wipe the text.
  if (found < 0 && !IsDropList(*combo)) combo->SetWindowText(text);
}

void AddIfMissing(CWnd* form, int id, const CString& text) {
  CComboBox* combo = ComboOf(form, id);
  // The search ignores case, so "abc" is not added beside "ABC".
  if (combo && !text.IsEmpty() && combo->FindStringExact(-1, text) < 0) combo->AddString(text);
}

CString PickerDate(CWnd* form, int id) { return DateToText(PickerValue(form, id).GetTime()); }

CString PickerTime(CWnd* form, int id) { return TimeToText(PickerValue(form, id).GetTime()); }

void SetPickers(CWnd* form, int dateId, int timeId, const CString& date, const CString& time) {
  // Eight date digits and six time digits join into one moment. Both pickers get all of it, so
  // each also holds the half it does not show.
  const CTime value(TextToDateTime((date + time).GetString()));
  for (int id : {dateId, timeId}) {
    auto* picker = form ? static_cast<CDateTimeCtrl*>(form->GetDlgItem(id)) : nullptr;
    if (picker) picker->SetTime(&value);
  }
}

void FillStations(CWnd* form, int id, const CStringList& stations, const CString& own) {
  CComboBox* box = ComboOf(form, id);
  if (!box) return;
  // Read before ResetContent, which clears the selection and the edit.
  const CString kept = ComboText(form, id);
  box->ResetContent();
  box->AddString("");
  for (const CString& station : stations) AddIfMissing(form, id, station);
  AddIfMissing(form, id, own);
  SelectText(form, id, kept);
}

void FillStations(CWnd* form, int id, const CStationListRplyMsg& reply, const CString& own) {
  CComboBox* box = ComboOf(form, id);
  if (!box) return;
  const CString kept = ComboText(form, id);
  orderlists::FillStations(*box, reply);
  AddIfMissing(form, id, own);
  SelectText(form, id, kept);
}

bool DropDownStations(CWnd* form, int id, const CString& account, CBaseFrame& frame,
                      bool& arrived) {
  CComboBox* box = ComboOf(form, id);
  // True here, since false tells the caller that the form is gone.
  if (!box) return true;
  const CString kept = ComboText(form, id);
  // The wait pumps: the window may be closed (or the user logged out) before the reply.
  if (!orderlists::DropDownStations(*box, account, frame, arrived, *form)) return false;
  SelectText(form, id, kept);
  return true;
}

}  // namespace maintcontrols

/*
 * Ties the controls of the trader editor's pages to the shared editor values and guards the way
 * out of a page and of the sheet. A page fills its lists, then UpdateData(FALSE) runs its
 * DoDataExchange to show the values; leaving it runs the same exchange the other way, then the
 * page's own check if it has one, and a FALSE from OnKillActive keeps the user there. The pages
 * hold references or pointers into one set of values, which must outlive them. OK passes the
 * active page, the caller's check, the firms and the texts, in that order, before the base sheet
 * sees the command.
 */
#include "manager/maint/traders/TraderEditPages.h"

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "utility/DateTimeText.h"

using TraderEdit::SProfileValues;
using TraderEdit::STraineeValues;

namespace {

// Used for the typing limit of a control and again for DDV_MaxChars on the stored text, so the two
// cannot drift apart.
constexpr int kTraderTextLimit = 50;
constexpr int kTraderNotesLimit = 255;
// The order matters here and in the lists below: the chosen index is turned into a code by
// position in TraderEditValues.cpp, where billing entry 0 is 'B' and entry 1 is 'P'.
constexpr UINT kBillingTexts[] = {3066, 3067};
// In the order of the codes 'T', 'M', 'S'.
constexpr UINT kStationTypeTexts[] = {2730, 6606, 3456};
// The entry's index is the status index itself: it is compared with kStatusLocked and
// kStatusPending and otherwise sent as the record's status.
constexpr UINT kStatusTexts[] = {3085, 5742, 5725, 7305, 7410};
// In the order of the codes 'L', 'T'.
constexpr UINT kLiteModeTexts[] = {7402, 7403};
constexpr UINT kTextChooseCopyFrom = 7421;
constexpr UINT kTextFirmsByCopy = 9946;

// Entries go in at the end, so an entry's index is its place in `texts`. A combo with a sorting
// style would break that and with it the codes looked up by index.
void FillTraderCombo(CWnd& page, int id, std::span<const UINT> texts) {
  auto* combo = static_cast<CComboBox*>(page.GetDlgItem(id));
  if (!combo) return;
  combo->ResetContent();
  for (const UINT text : texts) combo->AddString(LoadResText(text));
}

void LimitTraderEdit(CWnd& page, int id, int limit) {
  if (auto* edit = static_cast<CEdit*>(page.GetDlgItem(id))) edit->LimitText(limit);
}

void EnableTraderControl(CWnd& page, int id, bool enable) {
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

// Indexing the map adds a missing id as 0, so a box without a loaded state shows unticked instead
// of failing.
void ExchangeTraderBox(CDataExchange* dx, int id, TraderEdit::BoxStates& boxes) {
  DDX_Check(dx, id, boxes[id]);
}

// A date picker with its empty state for "no date"; the date as YYYYMMDD.
void ExchangeTraderDate(CDataExchange* dx, CDateTimeCtrl& picker, bool& set, CString& date) {
  // An empty picker gives a result other than GDT_VALID. `date` then keeps its old text, so
  // readers must test `set` before they use it.
  if (dx->m_bSaveAndValidate) {
    CTime shown;
    set = picker.GetTime(shown) == GDT_VALID && shown.GetTime() != 0;
    if (set) date = DateToText(shown.GetTime());
    return;
  }
  // A time of 0 covers both no date and a text that yields none; the picker then gets the current
  // day.
  const OrvTime kept = set ? TextToDate(date.GetString()) : 0;
  const CTime shown(kept != 0 ? kept : CTime::GetCurrentTime().GetTime());
  // The order counts: the null time after the date empties the picker, while a date set after it
  // would tick the picker again.
  picker.SetTime(&shown);
  if (!set) picker.SetTime(static_cast<const CTime*>(nullptr));
}

// A failed check warns and keeps the page; true when it passed.
bool PassesTraderCheck(CDialog& page, const TraderEdit::SCheck& check) {
  if (!check.Failed()) return true;
  WarnAndFocus(page, check.text, check.caption, check.control);
  return false;
}

}  // namespace

// --- General page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTlGeneralPage, CPropertyPage)
ON_BN_CLICKED(CTlGeneralPage::kShowPassword, OnShowPassword)
ON_BN_CLICKED(CTlGeneralPage::kCopyButton, OnCopyFrom)
END_MESSAGE_MAP()

CTlGeneralPage::CTlGeneralPage(TraderEdit::SGeneralValues& values, bool editing,
                               STraderEditRights rights, std::vector<CString> copyChoices,
                               std::function<void()> onCopy)
    : CPropertyPage(kTemplate),
      m_values(values),
      m_editing(editing),
      m_rights(rights),
      m_copyChoices(std::move(copyChoices)),
      m_onCopy(std::move(onCopy)) {}

BOOL CTlGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  using namespace TraderEdit;
  // The combos are filled before the values are shown, as an index can be selected only in a list
  // that already has it.
  FillTraderCombo(*this, kBilling, kBillingTexts);
  FillTraderCombo(*this, kStationType, kStationTypeTexts);
  FillTraderCombo(*this, kStatus, kStatusTexts);
  for (const int id : {kStationEdit, kDescriptionEdit, kPasswordEdit, kLargeTraderEdit}) {
    LimitTraderEdit(*this, id, kTraderTextLimit);
  }
  for (const int id : kUserEdits) LimitTraderEdit(*this, id, kTraderTextLimit);
  LimitTraderEdit(*this, kNotesEdit, kTraderNotesLimit);
  if (auto* copy = static_cast<CComboBox*>(GetDlgItem(kCopyFrom))) {
    copy->LimitText(kTraderTextLimit);
    for (const CString& station : m_copyChoices) copy->AddString(station);
  }
  // Read-only instead of disabled, so the station id can still be selected and copied; without the
  // tab stop the keyboard passes over it.
  if (m_editing) {
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kStationEdit))) {
      edit->SetReadOnly(TRUE);
      edit->ModifyStyle(WS_TABSTOP, 0);
    }
  }
  // Without super manager rights the station type and two boxes are locked; the two limits stay
  // open for a manager with the limits right. Disabled controls still take part in the exchange,
  // so their values are stored back unchanged.
  if (!m_rights.superManager) {
    for (const int id : {kStationType, 2266, 2267}) EnableTraderControl(*this, id, false);
    if (!m_rights.limits) {
      for (const int id : {kShareLimit, kDollarLimit, kShareLimitLabel, kDollarLimitLabel}) {
        EnableTraderControl(*this, id, false);
      }
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

void CTlGeneralPage::DoDataExchange(CDataExchange* dx) {
  using namespace TraderEdit;
  SGeneralValues& v = m_values;
  DDX_Text(dx, kStationEdit, v.station);
  // A DDV call has to follow the DDX call of the same control directly, because a failed check
  // puts the focus on the control exchanged last.
  DDV_MaxChars(dx, v.station, kTraderTextLimit);
  DDX_Text(dx, kDescriptionEdit, v.description);
  DDV_MaxChars(dx, v.description, kTraderTextLimit);
  DDX_Text(dx, kPasswordEdit, v.password);
  DDV_MaxChars(dx, v.password, kTraderTextLimit);
  DDX_Text(dx, kShareLimit, v.shareLimit);
  DDX_Text(dx, kDollarLimit, v.dollarLimit);
  DDX_CBIndex(dx, kBilling, v.billingIndex);
  DDX_CBIndex(dx, kStationType, v.typeIndex);
  DDX_CBIndex(dx, kStatus, v.statusIndex);
  DDX_Text(dx, kNotesEdit, v.notes);
  DDV_MaxChars(dx, v.notes, kTraderNotesLimit);
  for (std::size_t i = 0; i < v.users.size(); ++i) {
    DDX_Text(dx, kUserEdits[i], v.users[i]);
    DDV_MaxChars(dx, v.users[i], kTraderTextLimit);
  }
  DDX_Text(dx, kLargeTraderEdit, v.largeTraderId);
  DDV_MaxChars(dx, v.largeTraderId, kTraderTextLimit);
  for (const SBox& box : GeneralBoxes()) ExchangeTraderBox(dx, box.id, v.boxes);
  // Attaches the picker on the first exchange, which is why it stands before the date exchange
  // that uses m_expiry.
  DDX_Control(dx, kExpiry, m_expiry);
  ExchangeTraderDate(dx, m_expiry, v.expirySet, v.expireDate);
  if (dx->m_bSaveAndValidate) {
    // Trimmed while storing, so a choice of blanks counts as none in OnCopyFrom.
    DDX_CBString(dx, kCopyFrom, v.copyFrom);
    v.copyFrom.Trim();
  } else {
    // Set as plain text instead of by a list search, so an empty choice shows empty and a text
    // that merely begins a listed station is not completed to it.
    SetDlgItemText(kCopyFrom, v.copyFrom);
  }
}

// Before the page has a window there is nothing to refresh: OnInitDialog will show the values as
// they are then.
void CTlGeneralPage::ShowValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Stores the whole page before asking for the copy, both to read the choice and to keep what was
// typed for the moment the values are shown again. CheckGeneral is not run, so a copy can be asked
// for while the station id or the password is still missing.
void CTlGeneralPage::OnCopyFrom() {
  if (!UpdateData(TRUE)) return;
  if (m_values.copyFrom.IsEmpty()) {
    WarnAndFocus(*this, kTextChooseCopyFrom, kTextErrorCaption, kCopyFrom);
    return;
  }
  if (m_onCopy) m_onCopy();
}

BOOL CTlGeneralPage::OnSetActive() {
  const BOOL shown = CPropertyPage::OnSetActive();
  // Empties the picker again when the page comes up without an expiry date. The window test covers
  // a picker that no exchange has attached yet.
  if (!m_values.expirySet && m_expiry.GetSafeHwnd()) {
    m_expiry.SetTime(static_cast<const CTime*>(nullptr));
  }
  return shown;
}

BOOL CTlGeneralPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  // CheckGeneral also cleans the values it looks at, for instance by taking commas out of the
  // description, so it must run between the store above and the show below.
  if (!PassesTraderCheck(*this, TraderEdit::CheckGeneral(m_values))) return FALSE;
  // The trimmed texts show as they will be sent.
  UpdateData(FALSE);
  return CPropertyPage::OnKillActive();
}

void CTlGeneralPage::OnShowPassword() {
  auto* edit = static_cast<CEdit*>(GetDlgItem(TraderEdit::kPasswordEdit));
  auto* box = static_cast<CButton*>(GetDlgItem(kShowPassword));
  if (!edit || !box) return;
  // A password character of 0 makes the edit show its text. The change alone does not repaint the
  // control, hence the Invalidate.
  edit->SetPasswordChar(box->GetCheck() == BST_CHECKED ? '\0' : '*');
  edit->Invalidate();
}

// --- Compliance page ------------------------------------------------------------------------

CTlCompPage::CTlCompPage(TraderEdit::SCompValues& values,
                         std::vector<TraderEdit::SCompValues> inUse)
    : CPropertyPage(kTemplate), m_values(values), m_inUse(std::move(inUse)) {}

BOOL CTlCompPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // One index runs through the firms, the combos and the firms in use: list i offers what other
  // traders have as firm i, not their firms from other places. The exact search ignores case, so
  // "ABC" and "abc" give one entry.
  for (std::size_t i = 0; i < m_values.firms.size(); ++i) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(TraderEdit::kFirmCombos[i]));
    if (!combo) continue;
    combo->LimitText(kTraderTextLimit);
    // Every firm in use is offered once.
    for (const TraderEdit::SCompValues& used : m_inUse) {
      const CString& firm = used.firms[i];
      if (!firm.IsEmpty() && combo->FindStringExact(-1, firm) < 0) combo->AddString(firm);
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

void CTlCompPage::DoDataExchange(CDataExchange* dx) {
  for (std::size_t i = 0; i < m_values.firms.size(); ++i) {
    // An empty firm shows empty, not as the first firm offered.
    if (!dx->m_bSaveAndValidate) {
      SetDlgItemText(TraderEdit::kFirmCombos[i], m_values.firms[i]);
      continue;
    }
    DDX_CBString(dx, TraderEdit::kFirmCombos[i], m_values.firms[i]);
    DDV_MaxChars(dx, m_values.firms[i], kTraderTextLimit);
  }
}

// For the sheet's OK, when this page may have been shown but is not the active one. A page without
// a window has changed nothing, so the values already stand.
void CTlCompPage::StoreControls() {
  if (GetSafeHwnd()) UpdateData(TRUE);
}

BOOL CTlCompPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  // Blocks leaving until the first two firms are filled in; the other three may stay empty.
  if (!PassesTraderCheck(*this, TraderEdit::CheckCompliance(m_values))) return FALSE;
  return CPropertyPage::OnKillActive();
}

// --- Text pages ---------------------------------------------------------------------------

CTlTextsPage::CTlTextsPage(UINT templateId, std::vector<SField> fields, bool trim)
    : CPropertyPage(templateId), m_fields(std::move(fields)), m_trim(trim) {}

// The field list drives set-up, exchange and trimming alike, so a derived page adds a text by
// adding a row to the list it passes.
BOOL CTlTextsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (const SField& field : m_fields) LimitTraderEdit(*this, field.id, kTraderTextLimit);
  UpdateData(FALSE);
  return TRUE;
}

void CTlTextsPage::DoDataExchange(CDataExchange* dx) {
  for (const SField& field : m_fields) {
    // Goes through the field's pointer straight into the editor values; the page keeps no copy of
    // its own.
    DDX_Text(dx, field.id, *field.text);
    DDV_MaxChars(dx, *field.text, kTraderTextLimit);
  }
}

BOOL CTlTextsPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  // Works on the texts just stored. The profile page asks for it; the external quote page does
  // not, so its user name and password keep their outer blanks.
  if (m_trim) {
    for (const SField& field : m_fields) field.text->Trim();
  }
  return CPropertyPage::OnKillActive();
}

// --- External quote page ------------------------------------------------------------------

CTlExtQuotePg::CTlExtQuotePg(TraderEdit::SExtQuoteValues& values)
    : CTlTextsPage(kTemplate,
                   {{TraderEdit::kEqpEdits[0], &values.userName},
                    {TraderEdit::kEqpEdits[1], &values.password},
                    {TraderEdit::kEqpEdits[2], &values.userGroup},
                    {TraderEdit::kEqpEdits[3], &values.ip}},
                   false),
      m_values(values) {}

BEGIN_MESSAGE_MAP(CTlExtQuotePg, CTlTextsPage)
ON_BN_CLICKED(CTlExtQuotePg::kTickAll, OnTickAll)
ON_BN_CLICKED(CTlExtQuotePg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

void CTlExtQuotePg::DoDataExchange(CDataExchange* dx) {
  // The base exchanges the four texts of the field list; the port and the boxes are not in that
  // list and follow here.
  CTlTextsPage::DoDataExchange(dx);
  DDX_Text(dx, kPort, m_values.port);
  for (const TraderEdit::SBox& box : TraderEdit::ExtQuoteBoxes()) {
    ExchangeTraderBox(dx, box.id, m_values.boxes);
  }
}

void CTlExtQuotePg::SetAllBoxes(int value) {
  // What was typed stays: the controls are stored before the boxes change.
  if (!UpdateData(TRUE)) return;
  // Going by the table reaches exactly the boxes the exchange above handles, and the UpdateData
  // after it brings the new states to the screen.
  for (const TraderEdit::SBox& box : TraderEdit::ExtQuoteBoxes()) m_values.boxes[box.id] = value;
  UpdateData(FALSE);
}

void CTlExtQuotePg::OnTickAll() { SetAllBoxes(1); }
void CTlExtQuotePg::OnClearAll() { SetAllBoxes(0); }

// --- Trainee page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTlTraineePg, CPropertyPage)
ON_UPDATE_COMMAND_UI(CTlTraineePg::kKind, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(CTlTraineePg::kWindowLimit, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(CTlTraineePg::kSymbolLimit, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(CTlTraineePg::kExpiry, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(1833, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(1847, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(1846, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(1842, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI_RANGE(2350, 2359, OnUpdateWhileOn)
ON_UPDATE_COMMAND_UI(TraderEdit::kWindowLimitEdit, OnUpdateWindowLimit)
ON_UPDATE_COMMAND_UI(TraderEdit::kLiteSymbolLimitEdit, OnUpdateSymbolLimit)
END_MESSAGE_MAP()

CTlTraineePg::CTlTraineePg(TraderEdit::STraineeValues& values)
    : CPropertyPage(kTemplate), m_values(values) {}

BOOL CTlTraineePg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Filled before the values are shown; an index of -1 leaves the list without a selection.
  FillTraderCombo(*this, kKind, kLiteModeTexts);
  UpdateData(FALSE);
  return TRUE;
}

void CTlTraineePg::DoDataExchange(CDataExchange* dx) {
  STraineeValues& v = m_values;
  for (const TraderEdit::SBox& box : TraderEdit::TraineeBoxes()) {
    ExchangeTraderBox(dx, box.id, v.boxes);
  }
  DDX_CBIndex(dx, kKind, v.liteModeIndex);
  // DDX_Check works on an int, so the flag is copied out and back. This box has no row in the
  // trainee table because no feature bit stands for it, whereas the symbol limit's box is
  // exchanged by the loop above.
  int windowLimit = v.windowLimitOn ? 1 : 0;
  DDX_Check(dx, kWindowLimit, windowLimit);
  v.windowLimitOn = windowLimit != 0;
  DDX_Text(dx, TraderEdit::kWindowLimitEdit, v.maxWindows);
  DDX_Text(dx, TraderEdit::kLiteSymbolLimitEdit, v.symbolLimitLite);
  DDX_Control(dx, kExpiry, m_expiry);
  ExchangeTraderDate(dx, m_expiry, v.expirySet, v.expireDateLite);
}

// Reads the control and not the stored value, which is only as new as the last exchange; the
// enabling rules have to follow a click at once. A missing control counts as unticked.
bool CTlTraineePg::IsTicked(int id) const {
  const auto* box = static_cast<const CButton*>(GetDlgItem(id));
  return box && box->GetCheck() == BST_CHECKED;
}

// The mode box itself has no update handler, so it stays usable to switch the others on again.
void CTlTraineePg::OnUpdateWhileOn(CCmdUI* cmd) { cmd->Enable(IsTicked(kMode)); }

// The edit needs both ticks: the limit's own box keeps its tick while the mode is off.
void CTlTraineePg::OnUpdateWindowLimit(CCmdUI* cmd) {
  cmd->Enable(IsTicked(kMode) && IsTicked(kWindowLimit));
}

void CTlTraineePg::OnUpdateSymbolLimit(CCmdUI* cmd) {
  cmd->Enable(IsTicked(kMode) && IsTicked(kSymbolLimit));
}

BOOL CTlTraineePg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  // With the mode box unticked the check passes whatever the limits hold.
  if (!PassesTraderCheck(*this, TraderEdit::CheckTrainee(m_values))) return FALSE;
  return CPropertyPage::OnKillActive();
}

// --- Profile page ---------------------------------------------------------------------------

CTlProfilePg::CTlProfilePg(SProfileValues& values)
    : CTlTextsPage(kTemplate,
                   {{TraderEdit::kProfileEdits[0], &values.name},
                    {TraderEdit::kProfileEdits[1], &values.email},
                    {TraderEdit::kProfileEdits[2], &values.city},
                    {TraderEdit::kProfileEdits[3], &values.state},
                    {TraderEdit::kProfileEdits[4], &values.country}},
                   true) {}

// --- The sheet ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTlSettingsSheet, CTreePropSheet)

BEGIN_MESSAGE_MAP(CTlSettingsSheet, CTreePropSheet)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CTlSettingsSheet::CTlSettingsSheet(const char* caption, CWnd* parent, TraderEdit::SValues& values)
    : CTreePropSheet(caption, parent), m_values(values) {}

// Returns true when it refused, so callers stop on true. The page is brought to the front before
// the warning because the focus can go only to a control whose page exists and is shown.
bool CTlSettingsSheet::Refuse(const TraderEdit::SCheck& check, CPropertyPage* page) {
  if (!check.Failed()) return false;
  if (page && GetPageIndex(page) >= 0) SetActivePage(page);
  CPropertyPage* shown = GetActivePage();
  if (shown && shown->GetSafeHwnd()) {
    WarnAndFocus(*shown, check.text, check.caption, check.control);
  } else {
    // With no page window to warn over, the sheet itself owns the message and no control gets the
    // focus.
    XMessageBox(GetSafeHwnd(), LoadResText(check.text), LoadResText(check.caption),
                MB_OK | MB_ICONWARNING, nullptr);
  }
  return true;
}

// Returning TRUE marks the command as handled without passing it on, which is how a failed step
// keeps the sheet open.
BOOL CTlSettingsSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDOK) return CTreePropSheet::OnCommand(wParam, lParam);
  // The page on top stores its controls and runs its own checks first.
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return TRUE;
  // Runs after the active page has stored its controls, so the caller's check sees what was typed
  // last.
  if (m_okCheck && !m_okCheck()) return TRUE;
  // Its firms are checked next and it need not be the active page, so its controls are stored
  // first.
  if (m_compPage) m_compPage->StoreControls();
  // A compliance page the sheet does not show still needs its firms, from a copied trader: the
  // refusal then says where they can come from, as no field of the sheet takes them.
  TraderEdit::SCheck firms = TraderEdit::CheckCompliance(m_values.comp);
  if (firms.Failed() && !m_compPage) firms.text = kTextFirmsByCopy;
  if (Refuse(firms, m_compPage)) return TRUE;
  // Comes last, over the texts of several pages at once, after the firm check has trimmed the
  // first two firms.
  if (Refuse(TraderEdit::CheckSendable(m_values), nullptr)) return TRUE;
  return CTreePropSheet::OnCommand(wParam, lParam);
}

LRESULT CTlSettingsSheet::OnKickIdle(WPARAM, LPARAM) {
  // The rules of a page's controls are the page's own handlers.
  CPropertyPage* page = GetActivePage();
  // FALSE leaves controls without an update handler as they are, so a page needs handlers only for
  // the controls it wants to switch.
  if (page && page->GetSafeHwnd()) page->UpdateDialogControls(page, FALSE);
  return 0;
}

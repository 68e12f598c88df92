/*
 * Runs the pages of the account sheet: controls are tied to a caller's value structs through
 * binding tables, and enable rules follow ticks, picks and station rights. A page binds in its
 * constructor, fills its lists in OnInitDialog, and moves data both ways in DoDataExchange.
 * Leaving a page stores its controls, runs CheckOnLeave and shows the adjusted values. On OK the
 * sheet first puts the page on top through that same step, then runs the check over the whole
 * sheet. The routing page works differently, keeping its own rows beside a list control and
 * filling them from server replies.
 */
#include "manager/maint/accounts/AcctSheetPages.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/OrderEdits.h"
#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/maint/accounts/MarginTierDlgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RoutingMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

using AcctEdit::Page;
using AcctEdit::SCheck;

namespace {

// BindIndex stores a position in this list, not a text id, so reordering it would change which
// action a bound number selects.
constexpr std::vector<UINT> ActionTexts() { return {4579, 7116, 7117, 7118}; }
// Amount or percent.
constexpr UINT kTextPercentUnit = 7895;

// The codes and kInstrumentTexts run in parallel: 'F' is at index 1 and shows text 3081. An entry
// added to one must be added at the same place in the other.
constexpr char kInstrumentCodes[] = {'E', 'F', 'X'};
constexpr UINT kInstrumentTexts[] = {7104, 3081, 3083};
constexpr UINT kStatusTexts[] = {3085, 5742, 7306, 7892};
constexpr char kAcctTypeCodes[] = {'A', 'P'};
constexpr UINT kOatsTexts[] = {7343, 7344, 7345, 7346, 7347, 7348, 6535, 7350};
// The class and origin combos are filled in the order of these arrays, and the picked index is
// turned back into a code through the same array. The same index means different codes by
// instrument: class index 1 is 'M' for equities and 'H' for futures.
constexpr char kEquityClasses[] = {'C', 'M', 'F', 'D', 'S', 'I', 'N'};
constexpr char kFuturesClasses[] = {'O', 'H', 'A', 'B'};
constexpr char kEquityOrigins[] = {'C', 'M', 'F', 'P', 'L', 'N', 'E'};
constexpr char kFuturesOrigins[] = {'A', 'B'};
// Unlike the coded lists, a currency is matched and stored by its text, so the order here only
// affects what the user sees.
constexpr const char* kCurrencies[] = {"USD", "CAD", "GBP", "GBX", "EUR", "CHF",
                                       "SEK", "DKK", "BRL", "JPY", "HKD", "CNY"};

constexpr int kAcctTextLimit = 20;
constexpr int kAcctFieldLimit = 50;
constexpr int kAcctNotesLimit = 255;
constexpr int kDescriptionEdit = 1748;
// The account page's constructor walks the users of the values and indexes this array with the
// same counter, so it must have at least as many entries as there are users.
constexpr int kUserEdits[5] = {1852, 1857, 1858, 1869, 1870};
constexpr int kNotesEdit = 1873;

// Gives the position of a code for a combo box, or -1 when it is not listed. In kFuturesClasses
// 'A' gives 2. A -1 passed on to SetCurSel leaves the combo without a selection.
template <class T, std::size_t N>
int IndexIn(const T (&codes)[N], T code) {
  const auto* found = std::find(std::begin(codes), std::end(codes), code);
  return found == std::end(codes) ? -1 : static_cast<int>(found - std::begin(codes));
}

// The way back from IndexIn. A combo without a selection has index -1, which fails the range test
// and gives `none` instead of reading outside the array.
template <class T, std::size_t N>
T CodeAt(const T (&codes)[N], int index, T none) {
  return index >= 0 && index < static_cast<int>(N) ? codes[index] : none;
}

CComboBox* AcctCombo(CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

// Refilling drops the combo's selection and typed text, so callers have to load the values again
// afterwards. Index-bound combos also rely on the entries keeping the order they are added in; a
// self-sorting list would break the match with the code arrays.
void FillAcctCombo(CWnd& page, int id, const std::vector<CString>& entries) {
  CComboBox* combo = AcctCombo(page, id);
  if (!combo) return;
  combo->ResetContent();
  for (const CString& entry : entries) combo->AddString(entry);
}

std::vector<CString> TextsOf(std::span<const UINT> ids) {
  std::vector<CString> texts;
  for (const UINT id : ids) texts.push_back(LoadResText(id));
  return texts;
}

SCheck PageCheck(UINT text, int control) {
  return SCheck::Refusal(text, kTextErrorCaption, control);
}

}  // namespace

// --- The bound page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlPage, CPropertyPage)
ON_BN_CLICKED(CAlPage::kLoadDefaults, OnLoadDefaults)
ON_BN_CLICKED(CAlPage::kSaveDefaults, OnSaveDefaults)
END_MESSAGE_MAP()

CAlPage::CAlPage(UINT templateId) : CPropertyPage(templateId) {}
CAlPage::~CAlPage() = default;

// The address of each map entry is bound, so the entries must stay where they are for as long as
// the page can exchange data.
void CAlPage::BindBoxes(AcctEdit::BoxStates& boxes, std::span<const AcctEdit::SBox> table) {
  for (const AcctEdit::SBox& box : table) BindBox(box.id, boxes[box.id]);
}
// The target is kept as an untyped pointer and DoDataExchange casts it back by `kind` alone, so
// the two must agree. The page does not own the target, which has to outlive it. The returned
// reference is good only until the next binding is added, since the container may move.
CAlPage::SBinding& CAlPage::AddBinding(int id, Kind kind, void* target) {
  SBinding& binding = m_bindings.emplace_back();
  binding.id = id;
  binding.kind = kind;
  binding.target = target;
  return binding;
}

void CAlPage::BindBox(int id, int& state) { AddBinding(id, Kind::Box, &state); }
void CAlPage::BindBool(int id, bool& value) { AddBinding(id, Kind::Bool, &value); }
void CAlPage::BindInt(int id, int& value) { AddBinding(id, Kind::Int, &value); }
// `decimals` is set through the returned reference and `negative` through back(), which is the
// same binding. A negative `decimals` stands for no fixed number of places.
void CAlPage::BindDouble(int id, double& value, int decimals, bool negative) {
  AddBinding(id, Kind::Double, &value).decimals = decimals;
  m_bindings.back().negative = negative;
}
// A `maxChars` of 0 or less means no limit: both the edit's typing limit and the check during the
// exchange are then skipped.
void CAlPage::BindText(int id, CString& value, int maxChars) {
  AddBinding(id, Kind::Text, &value).maxChars = maxChars;
}
void CAlPage::BindIndex(int id, int& index, std::vector<UINT> texts) {
  AddBinding(id, Kind::Index, &index).texts = std::move(texts);
}
// For a two-entry combo over a bool: entry 0 is false and entry 1 is true, so the order of `texts`
// carries the meaning.
void CAlPage::BindBoolIndex(int id, bool& value, std::vector<UINT> texts) {
  AddBinding(id, Kind::BoolIndex, &value).texts = std::move(texts);
}

// Binds a limit as a pair, the tick that turns it on and the edit with its value. The value's type
// picks the edit: a double gets a number edit that refuses negatives and uses `decimals`,
// otherwise it is a plain integer and `decimals` is ignored. Both are exchanged whether or not the
// limit is on.
template <class T>
void CAlPage::BindLimit(int checkId, int editId, AcctEdit::SLimit<T>& limit, int decimals) {
  BindBool(checkId, limit.on);
  if constexpr (std::is_same_v<T, double>) {
    BindDouble(editId, limit.value, decimals, false);
  } else {
    BindInt(editId, limit.value);
  }
}

void CAlPage::SetDefaults(std::function<void()> save, std::function<void()> load) {
  m_saveDefaults = std::move(save);
  m_loadDefaults = std::move(load);
}

// The controls are stored first so that what is on screen gets saved; if that fails, nothing is
// written. Without a save callback the button does nothing.
void CAlPage::OnSaveDefaults() {
  if (!m_saveDefaults || !UpdateData(TRUE)) return;
  m_saveDefaults();
}

// The callback changes the bound values only, so they have to be shown afterwards, and the rules
// run last because they read the controls.
void CAlPage::OnLoadDefaults() {
  if (!m_loadDefaults) return;
  m_loadDefaults();
  UpdateData(FALSE);
  ApplyRules();
}

// Rules run in the order they are added. When two name the same control the later one decides, and
// a tick cleared by one rule is already gone for those after it. `clearOff` is only for buttons,
// as ApplyRules casts the control to one.
void CAlPage::AddRule(std::vector<int> ids, std::function<bool()> when, bool clearOff) {
  m_rules.push_back({std::move(ids), std::move(when), clearOff});
}

// Reads the live control rather than the bound value, so rules follow a click before anything is
// stored. A missing control and a box in the third state both count as not ticked.
bool CAlPage::IsTicked(int id) const {
  const auto* box = static_cast<const CButton*>(GetDlgItem(id));
  return box && box->GetCheck() == BST_CHECKED;
}

// Prepares the controls the bindings need, then loads the values. The order matters: an index
// cannot be selected in an empty combo, and a number edit is skipped by the exchange until it has
// been subclassed here. Pages that fill more lists of their own must load the values again after
// this returns.
BOOL CAlPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (const SBinding& b : m_bindings) {
    if (b.kind == Kind::Index || b.kind == Kind::BoolIndex) {
      FillAcctCombo(*this, b.id, TextsOf(b.texts));
    } else if (b.kind == Kind::Double) {
      auto edit = std::make_unique<CDoubleEdit>();
      // An edit that cannot be subclassed gets no entry in m_doubleEdits. DoDataExchange then
      // skips its binding and the bound value stays as it was.
      if (!edit->SubclassDlgItem(static_cast<UINT>(b.id), this)) continue;
      // A negative precision shows the value's own decimals, at most that many typed.
      edit->SetPrecision(b.decimals < 0 ? 99 : b.decimals);
      edit->SetNegative(b.negative);
      m_doubleEdits.push_back(std::move(edit));
    } else if (b.kind == Kind::Text && b.maxChars > 0) {
      if (auto* edit = static_cast<CEdit*>(GetDlgItem(b.id))) edit->LimitText(b.maxChars);
    }
  }
  UpdateData(FALSE);
  ApplyRules();
  return TRUE;
}

// One pass serves both directions: on loading the targets go to the controls, on saving the
// controls go to the targets. The page's window must exist.
void CAlPage::DoDataExchange(CDataExchange* dx) {
  const bool save = dx->m_bSaveAndValidate != FALSE;
  for (const SBinding& b : m_bindings) {
    switch (b.kind) {
      case Kind::Box:
        DDX_Check(dx, b.id, *static_cast<int*>(b.target));
        break;
      // DDX_Check works on an int, so the bool travels through one. On loading, the write back
      // just repeats the value it started from.
      case Kind::Bool: {
        auto& value = *static_cast<bool*>(b.target);
        int ticked = value ? 1 : 0;
        DDX_Check(dx, b.id, ticked);
        value = ticked != 0;
        break;
      }
      case Kind::Int:
        DDX_Text(dx, b.id, *static_cast<int*>(b.target));
        break;
      case Kind::Double: {
        auto& value = *static_cast<double*>(b.target);
        const auto edit = std::find_if(m_doubleEdits.begin(), m_doubleEdits.end(),
                                       [&b](const auto& e) { return e->GetDlgCtrlID() == b.id; });
        if (edit == m_doubleEdits.end()) break;
        if (save) {
          value = (*edit)->GetValue();
        } else {
          (*edit)->SetValue(value);
        }
        break;
      }
      case Kind::Text: {
        auto& text = *static_cast<CString*>(b.target);
        DDX_Text(dx, b.id, text);
        if (b.maxChars > 0) DDV_MaxChars(dx, text, b.maxChars);
        break;
      }
      case Kind::Index:
        DDX_CBIndex(dx, b.id, *static_cast<int*>(b.target));
        break;
      // Only entry 1 is true. A combo without a selection gives -1 and so stores false, the same
      // as entry 0.
      case Kind::BoolIndex: {
        auto& value = *static_cast<bool*>(b.target);
        int index = value ? 1 : 0;
        DDX_CBIndex(dx, b.id, index);
        value = index == 1;
        break;
      }
    }
  }
}

// A page that was never shown has no window and so no edits to collect; its bound values are
// already current. The same holds for ShowValues, as OnInitDialog loads the values when the window
// is made.
void CAlPage::StoreControls() {
  if (GetSafeHwnd()) UpdateData(TRUE);
}

void CAlPage::ShowValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Sets every ruled control from the current state of the others. The sheet calls this on each idle
// kick, so EnableWindow is called only on a real change, which avoids needless repaints.
void CAlPage::ApplyRules() {
  if (!GetSafeHwnd()) return;
  for (const SRule& rule : m_rules) {
    const BOOL on = rule.when() ? TRUE : FALSE;
    for (const int id : rule.ids) {
      CWnd* control = GetDlgItem(id);
      if (control && control->IsWindowEnabled() != on) control->EnableWindow(on);
      // A control switched off by a `clearOff` rule also loses its tick, so the next store records
      // it as unticked. Switching it on again does not bring the tick back.
      if (control && !on && rule.clearOff) {
        static_cast<CButton*>(control)->SetCheck(BST_UNCHECKED);
      }
    }
  }
}

// The step for leaving a page, also used by the sheet on OK. Storing comes before CheckOnLeave
// because the checks read the bound values. A refusal shows the message, puts the focus on the
// control at fault and keeps the page, but what was stored stays stored.
BOOL CAlPage::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  const SCheck check = CheckOnLeave();
  if (check.Failed()) {
    WarnAndFocus(*this, check.text, check.caption, check.control);
    return FALSE;
  }
  // Trimmed texts show as they will be sent.
  UpdateData(FALSE);
  return TRUE;
}

// --- Account page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlAcctPage, CAlPage)
ON_CBN_SELCHANGE(CAlAcctPage::kInstrument, OnInstrumentChange)
ON_BN_CLICKED(CAlAcctPage::kCopyButton, OnCopyFrom)
END_MESSAGE_MAP()

CAlAcctPage::CAlAcctPage(AcctEdit::SValues& values, bool editing, const AcctEdit::SRights& rights,
                         SChoices choices, std::function<void(char)> onInstrument,
                         std::vector<CString> copyChoices,
                         std::function<void(const CString&)> onCopy)
    : CAlPage(kTemplate),
      m_values(values.account),
      m_editing(editing),
      m_rights(rights),
      m_choices(std::move(choices)),
      m_onInstrument(std::move(onInstrument)),
      m_copyChoices(std::move(copyChoices)),
      m_onCopy(std::move(onCopy)) {
  AcctEdit::SAccountValues& v = m_values;
  BindText(kAcctEdit, v.acct, kAcctTextLimit);
  BindText(kDescriptionEdit, v.description, kAcctFieldLimit);
  BindText(kBoAcctEdit, v.boAcct, kAcctFieldLimit);
  for (std::size_t i = 0; i < v.users.size(); ++i) {
    BindText(kUserEdits[i], v.users[i], kAcctFieldLimit);
  }
  BindText(kNotesEdit, v.notes, kAcctNotesLimit);
  BindIndex(kStatus, v.statusIndex, {std::begin(kStatusTexts), std::end(kStatusTexts)});
  BindBoxes(v.boxes, AcctEdit::AccountBoxes());
  // Both rules go by the instrument text last picked. The two type lists are open for 'E' only,
  // while class and origin are open for anything but 'X'.
  AddRule({kAcctType, kOatsType},
          [this] { return AcctEdit::InstrumentOfText(m_instrumentText) == 'E'; });
  AddRule({kClass, kOrigin},
          [this] { return AcctEdit::InstrumentOfText(m_instrumentText) != 'X'; });
}

// Fills class and origin for one instrument; anything other than 'E' or 'F' leaves both lists
// empty. The refill drops both selections, so callers must set or reload them.
void CAlAcctPage::FillCodeLists(char instrument) {
  std::vector<CString> classes;
  std::vector<CString> origins;
  if (instrument == 'E') {
    for (const char code : kEquityClasses) classes.push_back(OrvGuiAcctClassCodeToString(code));
    for (const char code : kEquityOrigins) origins.push_back(OrvGuiOriginCodeToString(code));
  } else if (instrument == 'F') {
    for (const char code : kFuturesClasses) classes.push_back(OrvGuiAcctClassCodeToString(code));
    for (const char code : kFuturesOrigins) origins.push_back(OrvGuiOriginCodeToString(code));
  }
  FillAcctCombo(*this, kClass, classes);
  FillAcctCombo(*this, kOrigin, origins);
}

BOOL CAlAcctPage::OnInitDialog() {
  std::vector<CString> types;
  for (const char code : kAcctTypeCodes) types.push_back(OrvGuiAcctTypeCodeToString(code));
  m_instrumentText =
      LoadResText(kInstrumentTexts[std::max(0, IndexIn(kInstrumentCodes, m_values.instrument))]);
  // The base loads the values once, before the lists below have entries, so selections made then
  // are lost. That is why the values are loaded a second time at the end of this method.
  CAlPage::OnInitDialog();
  FillAcctCombo(*this, kAcctType, types);
  FillAcctCombo(*this, kOatsType, TextsOf(kOatsTexts));
  FillAcctCombo(*this, kInstrument, TextsOf(kInstrumentTexts));
  std::vector<CString> currencies(std::begin(kCurrencies), std::end(kCurrencies));
  FillAcctCombo(*this, kCurrency, currencies);
  FillAcctCombo(*this, kGroup, m_choices.groups);
  FillAcctCombo(*this, kClearId, m_choices.clearIds);
  FillAcctCombo(*this, kBoGroup, m_choices.boGroups);
  FillCodeLists(m_values.instrument);
  FillAcctCombo(*this, kCopyFrom, m_copyChoices);
  if (m_rights.stationType != 'S') {
    // Such a station picks one of the groups in use.
    if (CWnd* edit = GetDlgItem(kGroup) ? GetDlgItem(kGroup)->GetWindow(GW_CHILD) : nullptr) {
      // The first child window of a drop-down combo box is its edit. Making only that read-only
      // stops typing while the list can still be used to pick.
      static_cast<CEdit*>(edit)->SetReadOnly(TRUE);
    }
  }
  if ((m_rights.features & 0x1000000) == 0) {
    for (const int id : {static_cast<int>(kBoGroup), 2163}) {
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
  }
  if (m_editing) {
    // The name of an existing account can be read and copied but not changed; without the tab stop
    // the keyboard moves past it.
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kAcctEdit))) {
      edit->SetReadOnly(TRUE);
      edit->ModifyStyle(WS_TABSTOP, 0);
    }
  }
  if (CWnd* name = GetDlgItem(kAcctEdit); name && m_nameTip.Create(this)) {
    m_nameTip.AddTool(name);
    m_nameTip.SetDelayTime(TTDT_INITIAL, 250);
    m_nameTip.Activate(TRUE);
  }
  // A new account without a class or origin starts with 'M' and 'C'. This has to come before the
  // last load, which turns the codes into combo selections.
  if (!m_editing && m_values.acctClass == 0) m_values.acctClass = 'M';
  if (!m_editing && m_values.origin == 0) m_values.origin = kEquityOrigins[0];
  UpdateData(FALSE);
  ApplyRules();
  return TRUE;
}

// The tooltip sees no mouse messages of its own for the edit, so moves and button events in this
// message range are passed on to it before normal handling.
BOOL CAlAcctPage::PreTranslateMessage(MSG* msg) {
  if (msg && m_nameTip.GetSafeHwnd() && msg->message >= WM_MOUSEMOVE &&
      msg->message <= WM_MBUTTONUP) {
    m_nameTip.RelayEvent(msg);
  }
  return CAlPage::PreTranslateMessage(msg);
}

// Answers the tooltip's request for text with what the name edit holds at that moment, so the tip
// follows typing. The id in the notification is a window handle only when TTF_IDISHWND is set;
// otherwise it is left to the base.
BOOL CAlAcctPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->code == TTN_NEEDTEXT && header->hwndFrom == m_nameTip.GetSafeHwnd()) {
    auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
    CWnd* tool = (tip->uFlags & TTF_IDISHWND) != 0
                     ? CWnd::FromHandle(reinterpret_cast<HWND>(header->idFrom))
                     : nullptr;
    if (tool) {
      CString text;
      tool->GetWindowText(text);
      // The tip holds the name's first 79 characters.
      std::snprintf(tip->szText, sizeof tip->szText, "%s", text.GetString());
      tip->lpszText = tip->szText;
      return TRUE;
    }
  }
  return CAlPage::OnNotify(wParam, lParam, result);
}

// Codes and free texts do not fit the binding table, so they are handled here around the DDX
// calls. On loading, the codes become indices first and the DDX calls then select them. On saving,
// the four picks stay as indices; CheckOnLeave is what turns them into codes.
void CAlAcctPage::DoDataExchange(CDataExchange* dx) {
  CAlPage::DoDataExchange(dx);
  AcctEdit::SAccountValues& v = m_values;
  if (!dx->m_bSaveAndValidate) {
    // The editable lists show the texts, listed or not.
    SetDlgItemText(kGroup, v.group);
    SetDlgItemText(kClearId, v.clearId);
    SetDlgItemText(kBoGroup, v.boGroup);
    // The currency is selected by exact match; one that is not listed gives -1 and leaves the
    // combo without a selection.
    if (CComboBox* currency = AcctCombo(*this, kCurrency)) {
      currency->SetCurSel(currency->FindStringExact(-1, v.currency));
    }
    const char instrument = v.instrument;
    // An unlisted instrument code gives -1, which max raises to 0, so the text used by the rules
    // falls back to that of 'E'. The combo below gets the -1 itself and shows no selection.
    m_instrumentText =
        LoadResText(kInstrumentTexts[std::max(0, IndexIn(kInstrumentCodes, instrument))]);
    if (CComboBox* combo = AcctCombo(*this, kInstrument))
      combo->SetCurSel(IndexIn(kInstrumentCodes, instrument));
    m_acctTypeIndex = IndexIn(kAcctTypeCodes, v.acctType);
    m_oatsIndex = AcctEdit::AcctCodeToComboIndex(v.oatsType);
    // The array has to be the one FillCodeLists used for this instrument. Class 'A' is index 2 for
    // futures but is not among the equity classes, where it gives -1.
    m_classIndex = instrument == 'F' ? IndexIn(kFuturesClasses, v.acctClass)
                                     : IndexIn(kEquityClasses, v.acctClass);
    m_originIndex =
        instrument == 'F' ? IndexIn(kFuturesOrigins, v.origin) : IndexIn(kEquityOrigins, v.origin);
  }
  DDX_CBIndex(dx, kAcctType, m_acctTypeIndex);
  DDX_CBIndex(dx, kOatsType, m_oatsIndex);
  DDX_CBIndex(dx, kClass, m_classIndex);
  DDX_CBIndex(dx, kOrigin, m_originIndex);
  if (dx->m_bSaveAndValidate) {
    DDX_CBString(dx, kGroup, v.group);
    DDX_CBString(dx, kClearId, v.clearId);
    DDX_CBString(dx, kBoGroup, v.boGroup);
    DDX_CBString(dx, kCurrency, v.currency);
    DDX_CBString(dx, kInstrument, m_instrumentText);
  }
}

// Takes over a newly picked instrument and tells the owner. Picking the same one again returns
// early, which keeps the chosen class and origin.
void CAlAcctPage::OnInstrumentChange() {
  CComboBox* combo = AcctCombo(*this, kInstrument);
  if (!combo || combo->GetCurSel() < 0) return;
  combo->GetLBText(combo->GetCurSel(), m_instrumentText);
  const char instrument = AcctEdit::InstrumentOfText(m_instrumentText);
  if (instrument == m_values.instrument) return;
  m_values.instrument = instrument;
  // The old indices would point to other codes in the new lists, as index 1 goes from 'M' to 'H'
  // between equities and futures. Clearing them makes the user choose again, since CheckOnLeave
  // refuses -1.
  m_classIndex = -1;
  m_originIndex = -1;
  FillCodeLists(instrument);
  ApplyRules();
  if (m_onInstrument) m_onInstrument(instrument);
}

// The name may be typed or picked, so it is trimmed and blanks count as empty. An empty name gets
// a message and the focus returns to the combo; otherwise the owner's callback does the copying.
void CAlAcctPage::OnCopyFrom() {
  CString name;
  GetDlgItemText(kCopyFrom, name);
  name.Trim();
  if (name.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(3964), LoadResText(kTextErrorCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
    if (CWnd* combo = GetDlgItem(kCopyFrom)) GotoDlgCtrl(combo);
    return;
  }
  if (m_onCopy) m_onCopy(name);
}

// Run after the values were changed from outside. The copied account may be for another
// instrument, so the class and origin lists are refilled before the load selects in them.
void CAlAcctPage::ShowCopied() {
  if (!GetSafeHwnd()) return;
  FillCodeLists(m_values.instrument);
  UpdateData(FALSE);
  ApplyRules();
}

// Trims, checks and completes the account values; the first failing check decides the message.
// Trimming comes first so that a field of blanks counts as empty. Codes are written here from the
// stored indices, only for the fields the instrument uses, so for 'X' class and origin keep what
// they had.
SCheck CAlAcctPage::CheckOnLeave() {
  AcctEdit::SAccountValues& v = m_values;
  for (CString* text : {&v.acct, &v.group, &v.clearId, &v.boGroup, &v.boAcct}) text->Trim();
  if (v.acct.IsEmpty()) return PageCheck(4426, kAcctEdit);
  if (v.group.IsEmpty()) return PageCheck(7151, kGroup);
  if (v.boGroup.IsEmpty()) return PageCheck(7380, kBoGroup);
  if (v.boAcct.IsEmpty()) return PageCheck(7152, kBoAcctEdit);
  const char instrument = AcctEdit::InstrumentOfText(m_instrumentText);
  if (instrument == 'E') {
    if (m_acctTypeIndex < 0) return PageCheck(7153, kAcctType);
    v.acctType = CodeAt(kAcctTypeCodes, m_acctTypeIndex, '\0');
    if (m_oatsIndex < 0) return PageCheck(7342, kOatsType);
    v.oatsType = AcctEdit::ComboIndexToAcctCode(m_oatsIndex);
  }
  if (m_instrumentText.IsEmpty() || instrument == 0) return PageCheck(4430, kInstrument);
  v.instrument = instrument;
  if (instrument != 'X') {
    if (m_classIndex < 0) return PageCheck(7154, kClass);
    if (m_originIndex < 0) return PageCheck(7155, kOrigin);
    const bool futures = instrument == 'F';
    v.acctClass = futures ? CodeAt(kFuturesClasses, m_classIndex, '\0')
                          : CodeAt(kEquityClasses, m_classIndex, '\0');
    v.origin = futures ? CodeAt(kFuturesOrigins, m_originIndex, '\0')
                       : CodeAt(kEquityOrigins, m_originIndex, '\0');
  }
  // A comma would split the description where the server lists it.
  v.description.Remove(',');
  v.description.Trim();
  for (CString& user : v.users) user.Trim();
  v.notes.Trim();
  return {};
}

// --- Fees page --------------------------------------------------------------------------------

namespace {
constexpr int kEquitiesNamed = 1901;
constexpr int kEquitiesOwn = 1902;
constexpr int kEquitiesSchedule = 1903;
constexpr int kOptionsNamed = 1911;
constexpr int kOptionsOwn = 1912;
constexpr int kOptionsSchedule = 1913;
constexpr int kEquitiesUnit = 1816;
constexpr int kOptionsUnit = 1822;
// The two unit lists differ only in their first text. Both go through the same CommUnitToIndex and
// IndexToCommUnit, so their entries must keep the same positions.
constexpr UINT kEquitiesUnitTexts[] = {7226, 7227, 7228, 7229, 7893};
constexpr UINT kOptionsUnitTexts[] = {7230, 7227, 7228, 7229, 7893};
}  // namespace

CAlFeesPg::CAlFeesPg(AcctEdit::SFeesValues& values, std::vector<CString> schedules)
    : CAlPage(kTemplate), m_values(values), m_schedules(std::move(schedules)) {
  AcctEdit::SFeesValues& v = m_values;
  // The rates show their own decimals, up to six.
  BindDouble(1815, v.equities.rate, -1, false);
  BindDouble(1817, v.equities.min, -1, false);
  BindDouble(1818, v.equities.max, -1, false);
  BindDouble(1819, v.equities.addition, -1, false);
  BindDouble(1821, v.options.rate, -1, false);
  BindDouble(1823, v.options.min, -1, false);
  BindDouble(1824, v.options.max, -1, false);
  BindDouble(1825, v.options.addition, -1, false);
  BindBool(1820, v.passThru);
  BindBoxes(v.boxes, AcctEdit::FeesBoxes());
  // For equities and for options alike, one radio button opens the schedule list and the other
  // opens the group's own rates, so only the fields of the chosen way can be edited.
  AddRule({kEquitiesSchedule}, [this] { return IsTicked(kEquitiesNamed); });
  AddRule({1815, kEquitiesUnit, 1817, 1818, 1819, 1820, 1232, 1068, 1904, 1905, 1906},
          [this] { return IsTicked(kEquitiesOwn); });
  AddRule({kOptionsSchedule}, [this] { return IsTicked(kOptionsNamed); });
  AddRule({1821, kOptionsUnit, 1823, 1824, 1825, 1914, 1915, 1916},
          [this] { return IsTicked(kOptionsOwn); });
}

// The unit and schedule lists are not in the binding table, so the base's load finds them empty.
// They are filled here, and the second load then sets their selections and texts.
BOOL CAlFeesPg::OnInitDialog() {
  CAlPage::OnInitDialog();
  FillAcctCombo(*this, kEquitiesUnit, TextsOf(kEquitiesUnitTexts));
  FillAcctCombo(*this, kOptionsUnit, TextsOf(kOptionsUnitTexts));
  FillAcctCombo(*this, kEquitiesSchedule, m_schedules);
  FillAcctCombo(*this, kOptionsSchedule, m_schedules);
  UpdateData(FALSE);
  ApplyRules();
  return TRUE;
}

void CAlFeesPg::DoDataExchange(CDataExchange* dx) {
  CAlPage::DoDataExchange(dx);
  AcctEdit::SFeesValues& v = m_values;
  if (!dx->m_bSaveAndValidate) {
    // The radio group counts from its first button: 0 is the named schedule and 1 the own rates.
    // The exchange below selects or reads by that number.
    m_equitiesMode = v.equities.ownRates ? 1 : 0;
    m_optionsMode = v.options.ownRates ? 1 : 0;
    m_equitiesUnit = AcctEdit::CommUnitToIndex(v.equities.unit);
    m_optionsUnit = AcctEdit::CommUnitToIndex(v.options.unit);
    SetDlgItemText(kEquitiesSchedule, v.equities.schedule);
    SetDlgItemText(kOptionsSchedule, v.options.schedule);
  }
  DDX_Radio(dx, kEquitiesNamed, m_equitiesMode);
  DDX_Radio(dx, kOptionsNamed, m_optionsMode);
  DDX_CBIndex(dx, kEquitiesUnit, m_equitiesUnit);
  DDX_CBIndex(dx, kOptionsUnit, m_optionsUnit);
  if (dx->m_bSaveAndValidate) {
    v.equities.ownRates = m_equitiesMode == 1;
    v.options.ownRates = m_optionsMode == 1;
    // The unit is stored whichever way is chosen, so switching to a named schedule keeps the unit
    // picked for own rates.
    v.equities.unit = AcctEdit::IndexToCommUnit(m_equitiesUnit);
    v.options.unit = AcctEdit::IndexToCommUnit(m_optionsUnit);
    DDX_CBString(dx, kEquitiesSchedule, v.equities.schedule);
    DDX_CBString(dx, kOptionsSchedule, v.options.schedule);
  }
}

// A schedule name is required only where it is used. With own rates ticked it may be empty, and a
// name left there is kept.
SCheck CAlFeesPg::CheckOnLeave() {
  AcctEdit::SFeesValues& v = m_values;
  v.equities.schedule.Trim();
  v.options.schedule.Trim();
  if (!v.equities.ownRates && v.equities.schedule.IsEmpty()) {
    return PageCheck(7231, kEquitiesSchedule);
  }
  if (!v.options.ownRates && v.options.schedule.IsEmpty()) {
    return PageCheck(7232, kOptionsSchedule);
  }
  return {};
}

// --- Risk page --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlRiskPage, CAlPage)
ON_CONTROL_RANGE(BN_CLICKED, 2255, 2258, OnExclusive)
END_MESSAGE_MAP()

void CAlRiskPage::OnExclusive(UINT id) {
  if ((id != 2255 && id != 2258) || !IsTicked(static_cast<int>(id))) return;
  const int other = id == 2255 ? 2258 : 2255;
  if (auto* box = static_cast<CButton*>(GetDlgItem(other))) box->SetCheck(BST_UNCHECKED);
}

CAlRiskPage::CAlRiskPage(AcctEdit::SRiskValues& values) : CAlPage(kTemplate) {
  BindBool(1872, values.carryOver);
  BindBool(1884, values.hardToBorrow);
  BindIndex(2187, values.shortSale, {3047, 7242, 7106, 7243});
  BindIndex(2188, values.longSale, {3047, 7242, 7106, 7243});
  BindBoxes(values.boxes, AcctEdit::RiskBoxes());
  // The two boxes are open only with 1888 ticked, 1890 and 2345 not ticked, and the third or
  // fourth short sale entry picked. Changing that pick from index 2 to 1 disables them and also
  // removes their ticks. The combo is read directly because the pick is not stored until the page
  // is.
  AddRule(
      {2256, 2324},
      [this] {
        const auto* shortSale = static_cast<const CComboBox*>(GetDlgItem(2187));
        const int index = shortSale ? shortSale->GetCurSel() : -1;
        return IsTicked(1888) && !IsTicked(1890) && !IsTicked(2345) && (index == 2 || index == 3);
      },
      true);
  AddRule({2279}, [this] { return !IsTicked(2266); });
  AddRule({2348}, [this] { return IsTicked(2345); });
  // While 2345 is ticked these controls are closed and 2348 is open, so the box switches between
  // the two sets. Closed controls keep their contents, as this rule does not clear.
  AddRule({2187, 2188, 1888, 2255, 2257, 2258}, [this] { return !IsTicked(2345); });
  AddRule({1947, 1948, 1949, 1950, 1951, 1952, 1953, 1954, 2241},
          [this] { return IsTicked(2231); });
}

// --- Margin page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAlRisk2Page, CAlPage)
ON_BN_CLICKED(CAlRisk2Page::kDayBpButton, OnDayBuyPower)
ON_BN_CLICKED(CAlRisk2Page::kNightBpButton, OnNightBuyPower)
ON_CONTROL_RANGE(BN_CLICKED, 1936, 1937, OnExclusive)
ON_BN_CLICKED(CAlRisk2Page::kTiersButton, OnTiers)
END_MESSAGE_MAP()

CAlRisk2Page::CAlRisk2Page(AcctEdit::SMarginValues& values, bool supervising)
    : CAlPage(kTemplate), m_values(values) {
  AcctEdit::SMarginValues& v = m_values;
  BindDouble(1168, v.netLiq, 2, true);
  BindDouble(1169, v.maintExcess, 2, true);
  BindDouble(1881, v.equity, 2, true);
  BindDouble(1886, v.exchSurplus, 2, true);
  BindDouble(1890, v.sma, 2, true);
  BindDouble(1891, v.cashAvailable, 2, true);
  BindDouble(kDayBuyPower, v.dayBuyPower, 2, true);
  BindDouble(kNightBuyPower, v.nightBuyPower, 2, true);
  BindDouble(1884, v.dayMulti, 2, false);
  BindDouble(1885, v.nightMulti, 2, false);
  BindDouble(1887, v.dayFloatBp, 2, true);
  BindDouble(1888, v.nightFloatBp, 2, true);
  BindIndex(1992, v.getBuyPower, {7309, 7310, 7311});
  BindIndex(1993, v.excessBasis, {7312, 7894});
  BindBoxes(v.boxes, AcctEdit::MarginBoxes());
  // Box 1936 opens the first set of controls and 1937 the tiers button. As OnExclusive lets only
  // one of them be ticked by hand, the two sets are not open together.
  AddRule({1884, 1885, 1882, 1883, 1986, kDayBpButton, kNightBpButton, 1992, 2292},
          [this] { return IsTicked(1936); });
  AddRule({1985, 1887, 1888}, [this] { return IsTicked(1936) && IsTicked(2292); });
  AddRule({kTiersButton}, [this] { return IsTicked(1937); });
  // `supervising` is captured by value and fixed for the life of the page, while the tick is read
  // again on every pass.
  AddRule({2098, 2231}, [this, supervising] { return supervising && IsTicked(1937); });
}

// The base has already loaded the ticks at this point, which the test needs. OnExclusive is called
// directly because loading a tick sends no click message.
BOOL CAlRisk2Page::OnInitDialog() {
  CAlPage::OnInitDialog();
  // A record with both bits shows only the first one's box.
  if (IsTicked(1936)) OnExclusive(1936);
  return TRUE;
}

void CAlRisk2Page::OnTiers() {
  CMarginTierSetupDlg dialog(m_values, this);
  dialog.DoModal();
}

// Clears the other box when one is ticked; both may be off. The rules run at once so that the
// controls of the cleared side close without waiting for the next idle kick.
void CAlRisk2Page::OnExclusive(UINT id) {
  if (!IsTicked(static_cast<int>(id))) return;
  const int other = id == 1936 ? 1937 : 1936;
  if (auto* box = static_cast<CButton*>(GetDlgItem(other))) box->SetCheck(BST_UNCHECKED);
  ApplyRules();
}

// Stores the page first so the result uses the figures just typed, and stops if that fails. The
// result goes only into the edit; the bound value takes it over at the next store, so the user can
// still change it.
void CAlRisk2Page::OnDayBuyPower() {
  if (!UpdateData(TRUE)) return;
  SetDlgItemText(kDayBuyPower, AcctEdit::BuyingPowerText(m_values.netLiq, m_values.dayMulti));
}

void CAlRisk2Page::OnNightBuyPower() {
  if (!UpdateData(TRUE)) return;
  SetDlgItemText(kNightBuyPower, AcctEdit::BuyingPowerText(m_values.netLiq, m_values.nightMulti));
}

// --- Risk III page ----------------------------------------------------------------------------

CAlRisk3Pg::CAlRisk3Pg(AcctEdit::SRisk3Values& values, std::uint32_t features2)
    : CAlPage(kTemplate), m_values(values) {
  AcctEdit::SRisk3Values& v = m_values;
  BindBoxes(v.boxes, AcctEdit::Risk3Boxes());
  BindIndex(1950, v.loss.lmpAction, ActionTexts());
  BindInt(1100, v.loss.lmpThreshold);
  BindInt(1171, v.loss.lmpPercent);
  BindDouble(1988, v.loss.maxLoss, 2, false);
  BindBoolIndex(2187, v.loss.percent, {kTextAmount, kTextPercentUnit});
  BindIndex(1939, v.loss.maxLossAction, ActionTexts());
  BindDouble(1169, v.loss.minBal, 2, true);
  BindIndex(1946, v.loss.minBalAction, ActionTexts());
  BindLimit(2267, 2269, v.openOrders);
  BindLimit(2268, 2270, v.openQty);
  BindLimit(2271, 2272, v.minPrice, 4);
  BindLimit(2273, 2274, v.maxPrice, 4);
  BindLimit(2275, 2276, v.avgDailyVol);
  // The rights are read once and captured by the rules. With `features2` of 0x6, `lmp` and
  // `maxLoss` are true and `minBal` false: box 1933 is disabled, and the controls behind it stay
  // closed even if the record has it ticked.
  const bool lmp = (features2 & 0x2) != 0;
  const bool maxLoss = (features2 & 0x4) != 0;
  const bool minBal = (features2 & 0x8) != 0;
  const bool limits = (features2 & 0x400000) != 0;
  AddRule({1938}, [lmp] { return lmp; });
  AddRule({1930}, [maxLoss] { return maxLoss; });
  AddRule({1933}, [minBal] { return minBal; });
  // A right opens the box, and the right together with the tick opens the fields behind it.
  // Testing the tick alone would open the fields for a record that was ticked when the station has
  // no such right.
  AddRule({1988, 1939, 2187, 1932, 1940, 1941},
          [this, maxLoss] { return maxLoss && IsTicked(1930); });
  AddRule({1169, 1946, 1935, 1942, 1945}, [this, minBal] { return minBal && IsTicked(1933); });
  AddRule({2267, 2268, 2271, 2273, 2275}, [limits] { return limits; });
  AddRule({2269}, [this, limits] { return limits && IsTicked(2267); });
  AddRule({2270}, [this, limits] { return limits && IsTicked(2268); });
  AddRule({2272}, [this, limits] { return limits && IsTicked(2271); });
  AddRule({2274}, [this, limits] { return limits && IsTicked(2273); });
}

// The base stores the controls before calling this, so the check sees the figures now on screen.
SCheck CAlRisk3Pg::CheckOnLeave() { return AcctEdit::CheckRisk3(m_values); }

// --- Options risk page ------------------------------------------------------------------------

CAlOptionsRiskPg::CAlOptionsRiskPg(AcctEdit::SOptionsValues& v) : CAlPage(kTemplate) {
  BindInt(1930, v.maxPos);
  BindInt(2326, v.maxQty);
  BindDouble(1031, v.maxDollar, 2, false);
  BindDouble(1435, v.awayValue, 6, false);
  BindIndex(1267, v.awayUnit, {kTextAmount, 3510});
  BindIndex(2187, v.mode, {3617, 7317, 7430, 7431, 7316});
  BindIndex(2188, v.level, {3047, 7106, 7243});
  BindBoxes(v.boxes, AcctEdit::OptionsBoxes());
}

// --- Futures risk page ------------------------------------------------------------------------

CAlFuturesRiskPg::CAlFuturesRiskPg(AcctEdit::SFuturesValues& values,
                                   const AcctEdit::SRights& rights)
    : CAlPage(kTemplate), m_values(values) {
  AcctEdit::SFuturesValues& v = m_values;
  BindDouble(1925, v.exposure, 2, false);
  BindDouble(1168, v.loss.maxLoss, 2, false);
  BindBoolIndex(2187, v.loss.percent, {kTextAmount, kTextPercentUnit});
  BindIndex(1939, v.loss.maxLossAction, ActionTexts());
  BindDouble(1169, v.loss.minBal, 2, true);
  BindIndex(1946, v.loss.minBalAction, ActionTexts());
  BindIndex(1950, v.loss.lmpAction, ActionTexts());
  BindInt(1100, v.loss.lmpThreshold);
  BindInt(1171, v.loss.lmpPercent);
  BindBool(1872, v.carryOver);
  BindBoxes(v.boxes, AcctEdit::FuturesBoxes());
  const bool exposure = (rights.features & 0x400000) != 0;
  const bool lmp = (rights.features2 & 0x2) != 0;
  const bool maxLoss = (rights.features2 & 0x4) != 0;
  const bool minBal = (rights.features2 & 0x8) != 0;
  const bool risk = (rights.features & 0x40) != 0;
  // Either right is enough for box 1926. With only 0x20 set in `features2`, 1926 is open while
  // 1923 and the two controls behind it stay closed.
  const bool contracts = exposure || (rights.features2 & 0x20) != 0;
  AddRule({1923}, [exposure] { return exposure; });
  AddRule({1938}, [lmp] { return lmp; });
  AddRule({1930}, [maxLoss] { return maxLoss; });
  AddRule({1933}, [minBal] { return minBal; });
  AddRule({1921, 1922}, [this, exposure] { return exposure && IsTicked(1923); });
  AddRule({1168, 2187, 1939, 1932, 1940, 1941},
          [this, maxLoss] { return maxLoss && IsTicked(1930); });
  AddRule({1169, 1946, 1935, 1942, 1945}, [this, minBal] { return minBal && IsTicked(1933); });
  AddRule({1100, 1171, 1950, 1952, 1947, 1949, 1953},
          [this, lmp] { return lmp && IsTicked(1938); });
  AddRule({1872, 1895, 1896, 1897}, [risk] { return risk; });
  AddRule({1926}, [contracts] { return contracts; });
}

SCheck CAlFuturesRiskPg::CheckOnLeave() { return AcctEdit::CheckFutures(m_values); }

// --- Compliance page --------------------------------------------------------------------------

CAlCompliancePg::CAlCompliancePg(AcctEdit::SComplianceValues& v, std::function<bool()> futures)
    : CAlPage(kTemplate) {
  BindInt(1053, v.maxQty);
  BindDouble(1030, v.maxDollar, 2, false);
  BindDouble(1432, v.awayValue, 6, false);
  BindIndex(1264, v.awayUnit, {kTextAmount, 3510});
  BindBoxes(v.boxes, AcctEdit::ComplianceBoxes());
  // The callback is asked on every rules pass rather than once, so the box follows a change of
  // instrument while the page is open.
  AddRule({1915}, [futures = std::move(futures)] { return !futures(); });
}

// --- Trainee page -----------------------------------------------------------------------------

CAlTraineePg::CAlTraineePg(AcctEdit::STraineeValues& values)
    : CAlPage(kTemplate), m_values(values) {
  AcctEdit::STraineeValues& v = m_values;
  BindBool(kOn, v.on);
  BindIndex(1418, v.kind, {7402, 7403});
  BindDouble(1882, v.dayBuyPower, 2, true);
  BindDouble(1883, v.nightBuyPower, 2, true);
  BindLimit(2267, kOpenOrdersEdit, v.openOrders);
  BindDouble(1988, v.maxLoss, 2, false);
  BindBoolIndex(2187, v.percent, {kTextAmount, kTextPercentUnit});
  // The edit needs both ticks: the page's own switch and the limit's box.
  AddRule({kOpenOrdersEdit}, [this] { return IsTicked(kOn) && IsTicked(2267); });
}

// A limit that is ticked needs at least 1; a value of 0 is refused. Unticked, the value is not
// looked at.
SCheck CAlTraineePg::CheckOnLeave() {
  if (m_values.openOrders.on && m_values.openOrders.value <= 0) {
    return PageCheck(7244, kOpenOrdersEdit);
  }
  return {};
}

// --- Routing page -----------------------------------------------------------------------------

namespace {
constexpr UINT kRouteHeaders[] = {3918, 3560, 3837, 4593};
constexpr UINT kTextNoRouteChosen = 7902;
constexpr UINT kTextRoutesCaption = 7903;
constexpr UINT kTextRoutesSaved = 7904;
constexpr UINT kTextEmptyRoutingCode = 7257;
constexpr UINT kTextRoutingCodeCaption = 7258;
constexpr const char* kFoldedRouteKey = "ARCA";
}  // namespace

BEGIN_MESSAGE_MAP(CAlRoutingPage, CAlPage)
ON_BN_CLICKED(CAlRoutingPage::kChangeCode, OnChangeCode)
ON_BN_CLICKED(CAlRoutingPage::kClearAll, OnClearAll)
ON_BN_CLICKED(CAlRoutingPage::kCheckAll, OnCheckAll)
ON_NOTIFY(NM_DBLCLK, CAlRoutingPage::kList, OnListDoubleClick)
ON_NOTIFY(LVN_COLUMNCLICK, CAlRoutingPage::kList, OnColumnClick)
END_MESSAGE_MAP()

CAlRoutingPage::CAlRoutingPage(AcctEdit::SRoutingValues& values,
                               std::function<bool(CBaseMsg&)> send,
                               std::function<CString(const char*)> readDefault,
                               std::function<void(const char*, const CString&)> writeDefault)
    : CAlPage(kTemplate),
      m_values(values),
      m_send(std::move(send)),
      m_readDefault(std::move(readDefault)),
      m_writeDefault(std::move(writeDefault)) {
  // The base's two default buttons are pointed at the route rows. These are not in the binding
  // table, so both functions move the data to and from the list themselves.
  SetDefaults([this] { SaveRouteDefaults(); }, [this] { LoadRouteDefaults(); });
  AddRule({kChangeCode}, [this] { return List() && List()->GetSelectedCount() > 0; });
}

CListCtrl* CAlRoutingPage::List() const { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

BOOL CAlRoutingPage::OnInitDialog() {
  CAlPage::OnInitDialog();
  if (CListCtrl* list = List()) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect client;
    // The columns share the width left beside a vertical scroll bar, so the list needs no
    // horizontal one. With 400 free, w is 44 and r is 4, giving 170, 88, 88 and 54, which add up
    // to 400 again; the remainder goes to the first column.
    list->GetClientRect(&client);
    const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    const int w = width / 9;
    const int r = width % 9;
    const int widths[] = {4 * w - 10 + r, 2 * w, 2 * w, w + 10};
    for (int column = 0; column < 4; ++column) {
      list->InsertColumn(column, LoadResText(kRouteHeaders[column]), LVCFMT_LEFT, widths[column]);
    }
  }
  ShowRows();
  // The rows come in two steps. This asks for the destinations, whose reply builds the rows in
  // OnDestinations; that in turn asks for the account's routes, which OnRoutes lays over them.
  CPropDestListRqstMsg request;
  if (m_send) m_send(request);
  return TRUE;
}

// Replaces all rows. With an account name the bare rows are shown while its routes are asked for;
// without one there is nothing to ask, so the saved defaults fill the rows.
void CAlRoutingPage::OnDestinations(const std::vector<std::unique_ptr<CPropDestItem>>& dests) {
  m_loaded = true;
  m_rows = AcctEdit::RouteRowsOf(dests);
  if (!m_values.acct.IsEmpty()) {
    ShowRows();
    CRoutingRqstMsg request;
    request.Acct = m_values.acct;
    if (m_send) m_send(request);
    return;
  }
  LoadRouteDefaults();
}

// The user may have ticked boxes while the reply was on its way. Those ticks are only in the list
// control, so they are stored before the routes are applied and the list is rebuilt.
void CAlRoutingPage::OnRoutes(const std::vector<std::unique_ptr<CRoutingItem>>& routes) {
  StoreChecks();
  AcctEdit::ApplyRoutes(m_rows, routes);
  SortRows();
}

// Rebuilds the list so that item i shows m_rows[i]; StoreChecks and OnChangeCode depend on that.
// Ticks not yet stored and the selection are lost, so callers that want to keep the ticks call
// StoreChecks first.
void CAlRoutingPage::ShowRows() {
  CListCtrl* list = List();
  if (!list) return;
  list->DeleteAllItems();
  int item = 0;
  for (const AcctEdit::SRouteRow& row : m_rows) {
    list->InsertItem(item, row.description);
    list->SetItemText(item, 1, row.dest);
    list->SetItemText(item, 2, row.code);
    list->SetItemText(item, 3, CCodeTexts::InstrumentCodeToString(row.instrument));
    list->SetCheck(item, row.checked ? TRUE : FALSE);
    ++item;
  }
}

// Copies the ticks back by position. When the counts differ, the list does not show these rows and
// nothing is copied, since the ticks would land on the wrong ones.
void CAlRoutingPage::StoreChecks() {
  const CListCtrl* list = List();
  if (!list || list->GetItemCount() != static_cast<int>(m_rows.size())) return;
  for (int item = 0; item < list->GetItemCount(); ++item) {
    m_rows[static_cast<std::size_t>(item)].checked = list->GetCheck(item) != FALSE;
  }
}

void CAlRoutingPage::SortRows() {
  const auto key = [this](const AcctEdit::SRouteRow& row) {
    switch (m_sortColumn) {
      case 1:
        return row.dest;
      case 2:
        return row.code;
      case 3:
        return CCodeTexts::InstrumentCodeToString(row.instrument);
      default:
        return row.description;
    }
  };
  // The sort is stable, so rows with equal keys keep their earlier order: sorting by code and then
  // by destination leaves each destination's rows in code order. Descending swaps the operands
  // instead of negating the result, because equal rows must compare false both ways.
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
    return m_ascending ? key(a) < key(b) : key(b) < key(a);
  });
  ShowRows();
}

void CAlRoutingPage::OnColumnClick(NMHDR* nm, LRESULT* result) {
  *result = 0;
  const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
  // A second click on the same column turns the direction round, and a click on another starts
  // ascending. The old column is needed for the comparison, so it is replaced only afterwards.
  m_ascending = column == m_sortColumn ? !m_ascending : true;
  m_sortColumn = column;
  StoreChecks();
  SortRows();
}

// The rows are set directly without StoreChecks, as every tick is overwritten anyway.
void CAlRoutingPage::CheckAll(bool on) {
  for (AcctEdit::SRouteRow& row : m_rows) row.checked = on;
  ShowRows();
}

void CAlRoutingPage::OnListDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnChangeCode();
}

// Works on the first selected row. A double click beside the rows also ends up here with nothing
// selected, and then gets the message.
void CAlRoutingPage::OnChangeCode() {
  CListCtrl* list = List();
  const int item = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (item < 0 || item >= static_cast<int>(m_rows.size())) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNoRouteChosen), LoadResText(kTextRoutesCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  StoreChecks();
  AcctEdit::SRouteRow& row = m_rows[static_cast<std::size_t>(item)];
  // The dialog writes into this copy, so cancelling leaves the row's code untouched.
  CString code = row.code;
  CChangeRoutingCodeDlg dialog(row.dest, code, this);
  if (dialog.DoModal() != IDOK) return;
  row.code = AcctEdit::TypedRoutingCode(code);
  // The new code may move the row when the list is sorted by code, so the whole list is sorted and
  // shown again.
  SortRows();
  if (list) list->SetFocus();
}

void CAlRoutingPage::StoreRoutes() {
  StoreChecks();
  AcctEdit::StoreRoutes(m_rows, m_loaded, m_values);
}

// The rows are stored before the base runs because they are not among its bindings. They are
// stored even if the base then refuses to leave the page.
BOOL CAlRoutingPage::OnKillActive() {
  StoreRoutes();
  return CAlPage::OnKillActive();
}

// Writes one entry for each row, unticked ones included, so loading brings back cleared ticks as
// well as set ones.
void CAlRoutingPage::SaveRouteDefaults() {
  StoreChecks();
  if (!m_writeDefault) return;
  for (const AcctEdit::SRouteRow& row : m_rows) {
    m_writeDefault(AcctEdit::RouteDefaultKey(row).GetString(), AcctEdit::RouteDefaultValue(row));
  }
  XMessageBox(GetSafeHwnd(), LoadResText(kTextRoutesSaved), LoadResText(kTextRoutesCaption),
              MB_OK | MB_ICONINFORMATION, nullptr);
}

void CAlRoutingPage::LoadRouteDefaults() {
  if (!m_readDefault) return;
  // Files of earlier versions may hold the key more than once: the last value that reads is
  // kept, once.
  std::vector<CString> folded;
  // Each pass reads the key and then writes an empty value to it, so that the next pass can meet
  // the next duplicate. The count ends the loop when the value does not go away, for instance
  // without a write callback, where the same text would be read every time.
  for (int guard = 0; guard < 64; ++guard) {
    const CString value = m_readDefault(kFoldedRouteKey);
    if (value.IsEmpty()) break;
    folded.push_back(value);
    if (m_writeDefault) m_writeDefault(kFoldedRouteKey, CString());
  }
  CString code;
  bool checked = false;
  // The one kept value is written back as the code and its tick, so code X with a tick becomes
  // "X,1". If none of the values can be read, nothing is written and the key stays cleared.
  if (AcctEdit::LastRouteDefault(folded, code, checked) && m_writeDefault) {
    m_writeDefault(kFoldedRouteKey, code + (checked ? ",1" : ",0"));
  }
  // A row without a readable default gets its destination as the code and no tick. Every row is
  // set one way or the other, so the ticks in the list need not be stored before the rebuild.
  for (AcctEdit::SRouteRow& row : m_rows) {
    if (!AcctEdit::ReadRouteDefault(m_readDefault(AcctEdit::RouteDefaultKey(row).GetString()),
                                    row.code, row.checked)) {
      row.code = row.dest;
      row.checked = false;
    }
  }
  SortRows();
}

// `code` is both input and result: it fills the combo when the dialog opens, and OnChangeCode
// reads it again after OK.
CChangeRoutingCodeDlg::CChangeRoutingCodeDlg(const CString& dest, CString& code, CWnd* parent)
    : CDialog(kTemplate, parent), m_dest(dest), m_code(code) {}

BOOL CChangeRoutingCodeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kDest, m_dest);
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kCode))) {
    combo->AddString(LoadResText(7901));
  }
  SetDlgItemText(kCode, m_code);
  return TRUE;
}

// The code may be typed or picked. Blanks around it are dropped, and an empty one gets a warning
// and keeps the dialog open. The caller's text is changed only here, so it stays as it was on any
// other way out.
void CChangeRoutingCodeDlg::OnOK() {
  CString code;
  GetDlgItemText(kCode, code);
  code.Trim();
  if (code.IsEmpty()) {
    WarnAndFocus(*this, kTextEmptyRoutingCode, kTextRoutingCodeCaption, kCode);
    return;
  }
  m_code = code;
  EndDialog(IDOK);
}

// --- The sheet --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CAlAcctSheet, CTreePropSheet)

BEGIN_MESSAGE_MAP(CAlAcctSheet, CTreePropSheet)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAlAcctSheet::CAlAcctSheet(const char* caption, CWnd* parent, std::function<CAlPage*(Page)> pageOf)
    : CTreePropSheet(caption, parent), m_pageOf(std::move(pageOf)) {}

// Lets OK through to the base only when the page on top and then the whole sheet pass their
// checks. Returning TRUE counts the command as handled, which keeps the sheet open. Other commands
// go straight to the base.
BOOL CAlAcctSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != IDOK) return CTreePropSheet::OnCommand(wParam, lParam);
  // The page on top stores its controls and runs its own checks first.
  if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return TRUE;
  const SCheck check = m_okCheck ? m_okCheck() : SCheck{};
  if (!check.Failed()) return CTreePropSheet::OnCommand(wParam, lParam);
  // A quiet refusal also keeps the sheet open, but shows no message and moves neither page nor
  // focus.
  if (check.quiet) return TRUE;
  CAlPage* page = check.page && m_pageOf ? m_pageOf(*check.page) : nullptr;
  // The page at fault may not be in the sheet now, in which case the current page stays on top.
  // The message uses whichever page is active after this, and falls back to a plain box when that
  // page has no window.
  if (page && GetPageIndex(page) >= 0) SetActivePage(page);
  auto* shown = static_cast<CPropertyPage*>(GetActivePage());
  if (shown && shown->GetSafeHwnd()) {
    WarnAndFocus(*shown, check.text, check.caption, check.control);
  } else {
    XMessageBox(GetSafeHwnd(), LoadResText(check.text), LoadResText(check.caption),
                MB_OK | MB_ICONWARNING, nullptr);
  }
  return TRUE;
}

// The dialog's message loop sends this when it runs idle, so the rules catch up after clicks and
// picks without each page handling the notifications of its controls. A page of another class is
// left alone.
LRESULT CAlAcctSheet::OnKickIdle(WPARAM, LPARAM) {
  if (auto* page = dynamic_cast<CAlPage*>(GetActivePage())) page->ApplyRules();
  return 0;
}

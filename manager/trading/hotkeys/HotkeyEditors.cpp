/*
 * Lets the user edit hot-key rows in dialogs: a small one for window actions, where the key and
 * the label change, a variant of it that also asks for a cancel sequence, and a large one for
 * order rows. The dialogs share a base that reads and sets the hot-key control and asks the page
 * whether a key or a label is taken. A row's values go into the controls when the dialog opens and
 * return to the row in OnOK after the checks have passed, so a refused or cancelled edit leaves
 * the row untouched. The order dialog works on the shown texts: lists are filled before the row is
 * shown, marker texts are turned into codes on the way back, and the controls are brought into
 * line after each change and at idle time.
 */
#include "manager/trading/hotkeys/HotkeyEditors.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/CodeTexts.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/hotkeys/HotkeysPage.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"

namespace {

constexpr UINT kTextNoKeyName = 7707;
constexpr UINT kCaptionEditor = 4452;
constexpr UINT kCaptionSpecial = 4524;
constexpr UINT kTextKeyTaken = 4458;
constexpr UINT kTextLabelTaken = 4459;
constexpr UINT kTextNoKey = 4643;
constexpr UINT kTextSwipePrice = 7711;
constexpr UINT kTextUpperWithList = 4455;
constexpr UINT kTextRepeatRange = 4456;
constexpr UINT kTextChooseCancelOrder = 4529;
// Together with kCloseQuarter these are the action texts that take no quantity: their quantity box
// is disabled and their rows store 0.
constexpr UINT kTextNoQtyActions[] = {3230, 6103};
constexpr const char* kCloseQuarter = "Close Quarter";
constexpr const char* kHotkeyEditorsQuarterPos = "Quarter Pos";
constexpr const char* kSwipe = "SWIPE";
// The position plus one is the number a row stores in OrderType: 2823 is 1, 2714 is 5, 6538 is 6.
// Inserting or reordering entries would change the meaning of rows that already hold a number.
constexpr UINT kHotkeyEditorsOrderTypeTexts[] = {2823, 2824, 2712, 2713, 2714,
                                                 6538, 6539, 6540, 6541};
// Tested in the station's Features. Without it the repeat box is disabled, and OnOK then skips the
// range check for it.
constexpr int kFirstStationRepeatBit = 0x2000000;
constexpr unsigned kOptionPriceWords = 0x8;  // the station's option word
constexpr unsigned kBracketedRoutes = 0x1;   // the second permission word
// The order types offered while the price is a peg. The leading 2600 has no place in
// kHotkeyEditorsOrderTypeTexts, so a row stores that choice as type 0.
constexpr UINT kPegTypeTexts[] = {2600, 6538, 6539, 6540, 6541};

CString Res(UINT id) { return LoadResText(id); }

// The cast is unchecked, so `id` must name a combo box. A control the template lacks comes back
// null, which the callers test for.
CComboBox* Combo(const CWnd* dialog, int id) {
  return static_cast<CComboBox*>(dialog->GetDlgItem(id));
}

void FillCombo(const CWnd* dialog, int id, const std::vector<CString>& entries) {
  if (CComboBox* combo = Combo(dialog, id)) {
    combo->ResetContent();
    for (const CString& entry : entries) combo->AddString(entry);
  }
}

// The drop-down of `box` as wide as its longest entry needs (never narrower than the box).
void WidenToLongestEntry(CComboBox& box) {
  // A box that was never attached to its control has nothing to measure.
  if (!box.GetSafeHwnd()) return;
  CClientDC dc(&box);
  // A new DC measures with the system font, so the box's own font is selected for the measuring
  // and the old one put back before the DC goes away.
  CFont* font = box.GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int widest = 0;
  CString entry;
  for (int i = 0; i < box.GetCount(); ++i) {
    box.GetLBText(i, entry);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(entry).cx));
  }
  if (old) dc.SelectObject(old);
  CRect rect;
  box.GetWindowRect(&rect);
  // Room for the list's borders and a scroll bar beside the text.
  const int width = widest + 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  // With a widest text of 180, an edge of 2 and a scroll bar of 17 the width is 201: a box 150
  // wide drops down 201 wide, one 240 wide keeps 240.
  box.SetDroppedWidth(static_cast<UINT>(std::max(width, static_cast<int>(rect.Width()))));
}

// Compares shown texts, not action codes, so the caller must pass the text exactly as the
// resources give it.
bool IsNoQuantityAction(const CString& action) {
  return action == Res(kTextNoQtyActions[0]) || action == Res(kTextNoQtyActions[1]) ||
         action == kCloseQuarter;
}

// Turns a shown type back into the stored number: text 2712 stands at index 2 and gives 3. An
// empty or unknown text gives 0, which ShowRow shows as no type.
int OrderTypeOfText(const CString& text) {
  for (int i = 0; i < 9; ++i) {
    if (!text.IsEmpty() && text == Res(kHotkeyEditorsOrderTypeTexts[i])) return i + 1;
  }
  return 0;
}

// Null while the station's global state does not exist; callers then work with feature bits of 0,
// which leaves the optional entries out.
const CStationCfg* Station() { return HasGlobal() ? &StationConfig() : nullptr; }

}  // namespace

// --- Shared -------------------------------------------------------------------------------------

CHotkeyEditorBase::CHotkeyEditorBase(UINT templateId, CHotKeyRow* row, CHotkeysPage* page,
                                     CWnd* parent)
    : CDialog(templateId, parent), m_row(row), m_page(page) {}

// A key code of 0 means no key, also when the control is missing. The mask drops the control's
// extended-key flag, which would otherwise make an unchanged key look different from the row's
// modifiers: Ctrl with that flag reads 10 and is kept as 2.
void CHotkeyEditorBase::GetKey(int& keyCode, int& modifiers) const {
  WORD key = 0;
  WORD flags = 0;
  if (const auto* control = static_cast<const CHotKeyCtrl*>(GetDlgItem(kHotKey)))
    control->GetHotKey(key, flags);
  keyCode = key;
  modifiers = flags & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT);
}

void CHotkeyEditorBase::SetKey(int keyCode, int modifiers) {
  if (auto* control = static_cast<CHotKeyCtrl*>(GetDlgItem(kHotKey)))
    control->SetHotKey(static_cast<WORD>(keyCode), static_cast<WORD>(modifiers));
}

BOOL CHotkeyEditorBase::PreTranslateMessage(MSG* msg) {
  // The dialog would take these keys for itself before the hot-key control saw them.
  CWnd* control = GetDlgItem(kHotKey);
  // Only key presses aimed at the hot-key control are caught; in the other fields Escape, Space
  // and Tab keep their usual meaning.
  if (msg && control && msg->hwnd == control->GetSafeHwnd() && msg->message == WM_KEYDOWN) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (msg->wParam == VK_ESCAPE) {
      SetKey(VK_ESCAPE, shift ? HOTKEYF_SHIFT : 0);
      return TRUE;
    }
    if (msg->wParam == VK_SPACE) {
      // Shift is looked at first, so with Shift and Ctrl both held the key is set with Shift
      // alone.
      SetKey(VK_SPACE, shift ? HOTKEYF_SHIFT : ctrl ? HOTKEYF_CONTROL : 0);
      return TRUE;
    }
    // Tab becomes a hot key only where the dialog's TakesTab() agrees; otherwise it goes on to the
    // dialog as a navigation key.
    if (msg->wParam == VK_TAB && TakesTab()) {
      SetKey(VK_TAB, 0);
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// The focus moves after the message box has closed, so the user lands on the field to correct. The
// caller still has to return without ending the dialog.
void CHotkeyEditorBase::Warn(UINT text, UINT caption, int focus) {
  XMessageBox(GetSafeHwnd(), Res(text), Res(caption), MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

// Reports the first clash itself and returns false. Only a changed key or label is looked up, as
// the row being edited would otherwise clash with its own entry on the page. Key code 0 and an
// empty label are not looked up, so several rows may go without them.
bool CHotkeyEditorBase::KeyAndLabelAreFree(int keyCode, int modifiers, const CString& label,
                                           UINT caption, bool addMode) {
  const bool keyChanged =
      addMode || !m_row || keyCode != m_row->KeyCode || modifiers != m_row->Modifiers;
  if (keyCode != 0 && keyChanged && m_page && m_page->IsKeyInUse(keyCode, modifiers)) {
    Warn(kTextKeyTaken, caption, kHotKey);
    return false;
  }
  const bool labelChanged = addMode || !m_row || label != m_row->Label;
  if (labelChanged && !label.IsEmpty() && m_page && m_page->IsLabelInUse(label)) {
    Warn(kTextLabelTaken, caption, kLabel);
    return false;
  }
  return true;
}

// --- Window keys --------------------------------------------------------------------------------

CEditSpecialHotkeyDlg::CEditSpecialHotkeyDlg(CHotKeyRow* row, CHotkeysPage* page, UINT templateId)
    : CHotkeyEditorBase(templateId, row, page, page) {}

// Finds the description and note texts of an action by its offset in a range. Action 23 lies one
// past 22, so it gets description 4652 and note 4520; action 53 gets 4503 and the shared note
// 4518. An id of 0 means no text, and an action in a gap, such as 28, gets 0 for both.
std::pair<UINT, UINT> CEditSpecialHotkeyDlg::ActionTexts(int action) {
  struct SRange {
    int first, last;
    UINT description, note;
  };
  // The description ids inside a range follow its actions one by one, so a range can only be
  // widened where the text ids run on without a break. The ranges do not overlap; the first match
  // is returned.
  static constexpr SRange kRanges[] = {
      {9, 9, 4527, 4528}, {10, 13, 4468, 0},    {14, 14, 4649, 0}, {15, 15, 4645, 0},
      {16, 16, 4646, 0},  {17, 17, 4644, 0},    {18, 18, 4647, 0}, {19, 19, 4648, 0},
      {20, 21, 4478, 0},  {22, 26, 4651, 4519}, {27, 27, 4480, 0}, {30, 30, 4481, 4516},
      {31, 42, 4482, 0},  {43, 43, 4656, 0},    {44, 45, 4494, 0}, {46, 46, 4496, 4517},
      {47, 51, 4497, 0},  {52, 53, 4502, 4518}, {54, 56, 4657, 0}, {60, 60, 4660, 0},
      {61, 61, 4515, 0},  {62, 62, 7425, 0},    {63, 63, 7450, 0}};
  for (const SRange& range : kRanges) {
    if (action < range.first || action > range.last) continue;
    const UINT step = static_cast<UINT>(action - range.first);
    // Notes that follow their actions one by one (22-26) step with them; shared notes stay.
    const UINT note = range.note && range.first == 22 ? range.note + step : range.note;
    return {range.description + step, note};
  }
  return {0, 0};
}

// Shows the row without changing it. With no row the controls stay as the template made them, and
// OnOK does nothing.
BOOL CEditSpecialHotkeyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_row) return TRUE;
  // Key code 0 shows a text of its own in place of a key name. The mask keeps the virtual-key byte
  // and drops what widening a signed 16-bit value may have added.
  const CString key = m_row->KeyCode
                          ? CStationWindows::HotKeyText(static_cast<UINT>(m_row->Modifiers),
                                                        static_cast<UINT>(m_row->KeyCode) & 0xFF)
                          : Res(kTextNoKeyName);
  SetDlgItemText(kKeyText, key);
  SetDlgItemText(kActionText, CCodeTexts::HotkeyActionToText(m_row->Action));
  const auto [description, note] = ActionTexts(m_row->Action);
  SetDlgItemText(kDescription, description ? Res(description) : CString());
  SetDlgItemText(kNote, note ? Res(note) : CString());
  SetDlgItemText(kLabel, m_row->Label);
  SetKey(m_row->KeyCode, m_row->Modifiers);
  return TRUE;
}

// Writes to the row only after ReadExtra and the key and label check have both agreed; either may
// refuse and leave the dialog open. Key code 0 is accepted here, so a window action can be left
// without a key, unlike an order row.
void CEditSpecialHotkeyDlg::OnOK() {
  if (!m_row) return;
  int key = 0;
  int modifiers = 0;
  GetKey(key, modifiers);
  CString label;
  GetDlgItemText(kLabel, label);
  // The derived dialog's own fields are read through this hook before the row is touched.
  if (!ReadExtra()) return;
  if (!KeyAndLabelAreFree(key, modifiers, label, kCaptionSpecial, false)) return;
  m_row->KeyCode = static_cast<std::int16_t>(key);
  m_row->Modifiers = static_cast<std::int16_t>(modifiers);
  m_row->Label = label;
  EndDialog(IDOK);
}

CEditSpecialHotkeyExDlg::CEditSpecialHotkeyExDlg(CHotKeyRow* row, CHotkeysPage* page,
                                                 bool cxlSeqLifo)
    : CEditSpecialHotkeyDlg(row, page, kTemplate), m_cxlSeqLifo(cxlSeqLifo) {}

BOOL CEditSpecialHotkeyExDlg::OnInitDialog() {
  CEditSpecialHotkeyDlg::OnInitDialog();
  // The position carries the meaning: the first entry stands for m_cxlSeqLifo set, the second for
  // not set. ReadExtra reads it back the same way, so both must change together.
  FillCombo(this, kCancelOrder, {Res(4525), Res(4526)});
  if (CComboBox* combo = Combo(this, kCancelOrder)) combo->SetCurSel(m_cxlSeqLifo ? 0 : 1);
  return TRUE;
}

// Called from the base class's OnOK; returning false keeps the dialog open with the row unchanged.
bool CEditSpecialHotkeyExDlg::ReadExtra() {
  CComboBox* combo = Combo(this, kCancelOrder);
  if (!combo || combo->GetCurSel() < 0) {
    Warn(kTextChooseCancelOrder, kCaptionSpecial, kCancelOrder);
    return false;
  }
  m_cxlSeqLifo = combo->GetCurSel() == 0;
  return true;
}

// --- Order keys ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAddEditHotkeyDlg, CDialog)
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CAddEditHotkeyDlg::CAddEditHotkeyDlg(CHotKeyRow* row, CHotkeysPage* page)
    : CHotkeyEditorBase(kTemplate, row, page, page) {}

// The action is tested first, so an action without a quantity stores 0 whatever text is left in
// its disabled box. Marker texts become the row's special constants, and other text is read as a
// number.
int CAddEditHotkeyDlg::QuantityOfText(const CString& text, int action) {
  if (IsNoQuantityAction(CCodeTexts::HotkeyActionToText(action))) return 0;
  if (text == Res(2600)) return CHotKeyRow::kQtyDefault;
  if (text == Res(6101)) return CHotKeyRow::kQtyCurrent;
  if (text == Res(4448)) return CHotKeyRow::kQtyText4448;
  if (text == Res(6102)) return CHotKeyRow::kQtyText6102;
  if (text == kHotkeyEditorsQuarterPos) return CHotKeyRow::kQtyQuarterPos;
  return OrvAtoi(text.Str());
}

// The two price fields are composite controls, so their text sits in an inner combo box. Null for
// any other id, or before the box has been created, tells Text and SetText to use the plain dialog
// item.
CPriceSpinCombo* CAddEditHotkeyDlg::PriceBoxOf(int id) {
  CPriceSpinCombo* box = id == kPrice ? &m_price : id == kSecondPrice ? &m_secondPrice : nullptr;
  return box && box->GetSafeHwnd() ? box : nullptr;
}

const CPriceSpinCombo* CAddEditHotkeyDlg::PriceBoxOf(int id) const {
  // Casting const away is harmless for the lookup, which changes nothing.
  return const_cast<CAddEditHotkeyDlg*>(this)->PriceBoxOf(id);
}

// The trim lets the result be compared directly with marker and resource texts, whatever blanks
// the user typed around it.
CString CAddEditHotkeyDlg::Text(int id) const {
  CString text;
  if (const CPriceSpinCombo* box = PriceBoxOf(id)) {
    const_cast<CPriceSpinCombo*>(box)->GetCombo().GetWindowText(text);
  } else {
    GetDlgItemText(id, text);
  }
  return text.Trim();
}

void CAddEditHotkeyDlg::SetText(int id, const CString& text) {
  if (CPriceSpinCombo* box = PriceBoxOf(id)) {
    box->GetCombo().SetWindowText(text);
  } else if (id == kOrderType && m_type.GetSafeHwnd()) {
    // The order type can only be chosen from its list: a text the list does not hold clears the
    // selection. FillOrderTypes must therefore have built the right list first.
    m_type.SetCurSel(text.IsEmpty() ? -1 : m_type.FindStringExact(-1, text));
  } else {
    SetDlgItemText(id, text);
  }
}

// Attaches the controls and fills their lists; ShowRow relies on this, as it selects entries by
// their text. A box is attached only while it has no window, since a control cannot be subclassed
// twice by the same object.
void CAddEditHotkeyDlg::Fill() {
  const CString current = CHotKeyTable::MarkerCurrent();
  const CString byDefault = CHotKeyTable::MarkerDefault();
  const CStationCfg* station = Station();
  const DWORD features = station ? station->Features : 0;
  const DWORD features2 = station ? station->Features2 : 0;

  // The order sides with the extended ones, a blank first, then the actions without a price.
  if (m_action.GetSafeHwnd() || m_action.SubclassDlgItem(kAction, this)) {
    m_action.ResetContent();
    m_action.Fill(true);
    m_action.InsertString(0, CString());
    for (UINT text : kTextNoQtyActions) m_action.AddString(Res(text));
    m_action.AddString(kCloseQuarter);
  }
  // The other fields type as the order windows' boxes do.
  const std::pair<CComboBox*, int> boxes[] = {
      {&m_symbol, kSymbol},       {&m_quantity, kQuantity},
      {&m_account, kAccount},     {&m_destination, kDestination},
      {&m_upperCode, kUpperCode}, {&m_secondQuantity, kSecondQuantity},
      {&m_execStyle, kExecStyle},
  };
  for (const auto& [box, id] : boxes) {
    if (!box->GetSafeHwnd()) box->SubclassDlgItem(id, this);
  }
  FillCombo(this, kSymbol, {CString(), current});
  FillCombo(this, kQuantity,
            {CString(), byDefault, current, Res(4448), Res(6102), kHotkeyEditorsQuarterPos});

  FillPriceBoxes(current, byDefault);
  // The list stays empty for now: its entries depend on the price, so ShowRow has it filled by
  // FillOrderTypes once the price is set.
  if (!m_type.GetSafeHwnd()) m_type.SubclassDlgItem(kOrderType, this);

  FillRoutes(current, byDefault, features, features2);

  if (m_tif.GetSafeHwnd() || m_tif.SubclassDlgItem(kTif, this)) {
    m_tif.Fill();
    // Station type 'L' is offered DAY alone. The default marker is inserted afterwards, so it
    // heads the list in either case.
    if (HasGlobal() && StationSession().GetStationType() == 'L') {
      m_tif.ResetContent();
      m_tif.AddString("DAY");
    }
    m_tif.InsertString(0, byDefault);
  }
  if (m_currency.GetSafeHwnd() || m_currency.SubclassDlgItem(kCurrency, this)) {
    m_currency.Fill();
    // The markers go in behind the list's first entry, the default at 1 and then the current value
    // at 2.
    m_currency.InsertString(1, byDefault);
    m_currency.InsertString(2, current);
  }
  if (CWnd* currency = GetDlgItem(kCurrency)) currency->EnableWindow((features2 & 0x8000) != 0);
  FillCombo(this, kUpperCode, {CString(), current});
  FillCombo(this, kSecondQuantity, {CString(), byDefault, current, Res(4449)});
  // The position is stored as the row's ExecStyle, 0 to 2, so the order of these entries is part
  // of the data.
  FillCombo(this, kExecStyle, {byDefault, Res(6105), Res(6106)});
  if (CWnd* repeat = GetDlgItem(kRepeat))
    repeat->EnableWindow((features & kFirstStationRepeatBit) != 0);
}

// Creates the two price boxes in place of their placeholders and fills them. Until they exist,
// PriceBoxOf returns null and the price texts cannot be reached through the inner combo box.
void CAddEditHotkeyDlg::FillPriceBoxes(const CString& current, const CString& byDefault) {
  const CStationCfg* station = Station();
  const DWORD features = station ? station->Features : 0;
  if (!m_price.GetSafeHwnd()) m_price.CreateInPlaceOf(this, kPricePlace, kPrice);
  if (!m_secondPrice.GetSafeHwnd())
    m_secondPrice.CreateInPlaceOf(this, kSecondPricePlace, kSecondPrice);
  if (m_price.GetSafeHwnd()) {
    CPriceCombo& prices = m_price.GetCombo();
    prices.Fill(false, true);
    // The limit keeps the index valid in a short list: with 2 entries the text goes in at 2, the
    // end. In a longer list it goes in at 3 and moves to 4 when the default marker is put at the
    // top.
    prices.InsertString(std::min(3, prices.GetCount()), Res(kTextFromBook));
    prices.InsertString(0, byDefault);
    // The same feature bit offers the SWIPE destination in FillRoutes; OnOK refuses this price
    // with any other destination.
    if (features & 0x20000) prices.AddString(Res(kTextSweepOnlyPrice));
    if (station && (station->Options & kOptionPriceWords)) {
      prices.AddString(Res(3065));
      prices.AddString(Res(3064));
    }
  }
  if (m_secondPrice.GetSafeHwnd()) {
    CPriceCombo& prices = m_secondPrice.GetCombo();
    prices.ResetContent();
    for (const CString& entry :
         {CString(), current, Res(2702), Res(2703), Res(2704), Res(2705), Res(2706), Res(2707)}) {
      prices.AddString(entry);
    }
  }
}

// Fills accounts and destinations, markers first. Fill must have attached m_account before, or
// WidenToLongestEntry returns without measuring.
void CAddEditHotkeyDlg::FillRoutes(const CString& current, const CString& byDefault, DWORD features,
                                   DWORD features2) {
  std::vector<CString> accounts = {CString(), byDefault, current};
  if (HasGlobal()) {
    for (const auto& [name, account] : StationCache().GetAccounts()) accounts.push_back(name);
  }
  FillCombo(this, kAccount, accounts);
  WidenToLongestEntry(m_account);

  std::vector<CString> destinations = {CString(), byDefault, current, Res(kTextFromBook)};
  if (HasGlobal()) {
    for (const auto& record : StationDestInfo()) {
      const CString& dest = record->Dest;
      // Kind 'A' destinations are not order routes.
      if (dest != "*" && record->Type != 'A' &&
          std::find(destinations.begin(), destinations.end(), dest) == destinations.end())
        destinations.push_back(dest);
    }
  }
  FillCombo(this, kDestination, destinations);
  // These entries are added after FillCombo because it empties the box first.
  if (CComboBox* combo = Combo(this, kDestination)) {
    // The multi-destination routes by their bracketed names, where the station may route so.
    if (HasGlobal() && (features2 & kBracketedRoutes)) {
      StationWindows().FillBracketedNameCombo(combo, 'E');
      StationWindows().FillBracketedNameCombo(combo, 'O');
    }
    if (features & 0x20000) combo->AddString(kSwipe);
  }
}

// The order of the steps matters: the price is set first, FillOrderTypes then picks the list that
// fits it, and only then can the order type be selected.
void CAddEditHotkeyDlg::ShowRow(const CHotKeyRow& row) {
  if (CComboBox* action = Combo(this, kAction)) {
    const int at = action->FindStringExact(-1, CCodeTexts::HotkeyActionToText(row.Action));
    action->SetCurSel(at);
  }
  SetDlgItemText(kLabel, row.Label);
  SetDlgItemText(kSymbol, row.Symbol);
  SetDlgItemText(kQuantity, CHotkeysPage::ColumnText(row, CHotkeysPage::kColQuantity));
  // Base and offset are shown as one text, which OnOK splits again with ParsePriceStr.
  SetText(kPrice, PriceAndIncToStr(row.PriceBase, row.PriceOffset));
  SetText(kSecondPrice, PriceAndIncToStr(row.SecondPriceBase, row.SecondPriceOffset));
  FillOrderTypes();
  // A stored number outside 1 to 9 shows no type; 3, for example, shows text 2712.
  SetText(kOrderType, row.OrderType >= 1 && row.OrderType <= 9
                          ? Res(kHotkeyEditorsOrderTypeTexts[row.OrderType - 1])
                          : CString());
  SetDlgItemText(kAccount, row.Account);
  SetDlgItemText(kDestination, row.Destination);
  SetDlgItemText(kTif, row.TimeInForce);
  SetDlgItemText(kCurrency, row.Currency);
  SetDlgItemText(kUpperCode, row.UpperCode);
  SetDlgItemText(kSecondQuantity, CHotkeysPage::ColumnText(row, CHotkeysPage::kColSecondQuantity));
  if (CComboBox* style = Combo(this, kExecStyle))
    style->SetCurSel(row.ExecStyle >= 0 && row.ExecStyle <= 2 ? row.ExecStyle : 0);
  SetDlgItemText(kDecimal, FormatFixed(row.DecimalValue, 4).c_str());
  SetDlgItemText(kRepeat, std::to_string(row.RepeatCount).c_str());
  SetKey(row.KeyCode, row.Modifiers);
}

BOOL CAddEditHotkeyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(Res(IsAddMode() ? 4650 : 4447));
  SetDlgItemText(IDOK, Res(IsAddMode() ? 2648 : 2650));
  SetDlgItemText(IDCANCEL, Res(IsAddMode() ? 2612 : 2651));
  Fill();
  if (IsAddMode()) {
    // A new row starts with action 1, the current symbol and default markers for quantity, price,
    // account, destination, time in force and currency, to be sent once.
    CHotKeyRow start;
    start.Action = 1;
    start.Symbol = CHotKeyTable::MarkerCurrent();
    start.Quantity = CHotKeyRow::kQtyDefault;
    start.PriceBase = CHotKeyTable::MarkerDefault();
    start.Account = start.Destination = start.TimeInForce = start.Currency =
        CHotKeyTable::MarkerDefault();
    start.RepeatCount = 1;
    ShowRow(start);
  } else {
    ShowRow(*m_row);
  }
  UpdateControls();
  return TRUE;
}

// Builds the list of types that fits the price: peg types for a peg, otherwise those the station
// type and its feature bits allow.
void CAddEditHotkeyDlg::FillOrderTypes() {
  if (!m_type.GetSafeHwnd()) return;
  const bool pegged = Text(kPrice) == Res(kTextPeg);
  // One entry tells which list is loaded: 6538 the peg list, 2823 the usual one. If the wanted one
  // is there, nothing is rebuilt, which matters because this also runs at idle time and a rebuild
  // would disturb the user's choice.
  if (m_type.FindStringExact(-1, Res(pegged ? 6538 : 2823)) >= 0) return;
  const CStationCfg* station = Station();
  const DWORD features = station ? station->Features : 0;
  const bool sStops = (features & 0x100) != 0;
  std::vector<CString> types;
  if (pegged) {
    for (UINT text : kPegTypeTexts) types.push_back(Res(text));
  } else if (HasGlobal() && StationSession().GetStationType() == 'L') {
    types.emplace_back();
    if (sStops) types.push_back(Res(2824));
  } else {
    // The order here is only for display. Types are recognised by their text, so positions need
    // not match the numbers a row stores.
    types = {CString(), Res(2823), Res(2712)};
    if (sStops) {
      types.push_back(Res(2824));
      types.push_back(Res(2713));
    }
    if (features & 0x10000) types.push_back(Res(2714));
  }
  // The chosen text is selected again if the new list has it. A stop type does not survive a
  // change to a peg price, as the peg list does not contain it.
  const CString kept = Text(kOrderType);
  m_type.ResetContent();
  for (const CString& type : types) m_type.AddString(type);
  m_type.SetCurSel(kept.IsEmpty() ? -1 : m_type.FindStringExact(-1, kept));
}

// Derives what is enabled, the captions and the action's colour from the present texts alone. It
// runs after every handled change and at idle time, so repeated calls with the same texts must
// settle and not alter anything further.
void CAddEditHotkeyDlg::UpdateControls() {
  const CString action = Text(kAction);
  const bool swipe = Text(kDestination) == kSwipe;
  const CString price = Text(kPrice);
  const bool pegged = price == Res(kTextPeg);
  FillOrderTypes();
  // A price counts as a number if it holds a digit, a bracket, a point or the display's decimal
  // separator, so a keyword with a bracketed offset qualifies and a bare keyword does not. The
  // cast keeps isdigit defined for characters above 127.
  const bool priced = std::any_of(price.Str().begin(), price.Str().end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '(' || c == ')' || c == '.' ||
           c == GetDisplaySeparators().decimal;
  });
  if (CWnd* quantity = GetDlgItem(kQuantity)) quantity->EnableWindow(!IsNoQuantityAction(action));
  const bool typed = !swipe && (priced || price == CHotKeyTable::MarkerCurrent() || pegged);
  if (CWnd* type = GetDlgItem(kOrderType)) {
    type->EnableWindow(typed);
    // A type that no longer applies is cleared, not just disabled, because OnOK also reads
    // disabled controls and would store it with its second price.
    if (!typed && !Text(kOrderType).IsEmpty()) {
      SetText(kOrderType, "");
      SetText(kSecondPrice, "");
    }
  }
  // Read after the clearing above, so a type just removed counts as 0 and the second price is
  // disabled in the same pass.
  const CString typeText = Text(kOrderType);
  const int orderType = OrderTypeOfText(typeText);
  const bool stopPriced = orderType >= 3 && orderType <= 5;  // 2712, 2713, 2714
  const bool trailing = orderType == 5;
  if (CPriceSpinCombo* second = PriceBoxOf(kSecondPrice)) {
    const BOOL on = !swipe && (stopPriced || pegged) ? TRUE : FALSE;
    // The frame, the combo box and the spin button are separate windows; disabling the outer one
    // alone would not make the inner ones look disabled.
    second->EnableWindow(on);
    second->GetCombo().EnableWindow(on);
    second->GetSpin().EnableWindow(on);
  }
  // The captions say what each price means for the chosen type.
  SetDlgItemText(kPriceLabel, Res(swipe ? 2897 : trailing ? 2909 : 2898));
  SetDlgItemText(kSecondPriceLabel, Res(pegged ? 6627 : trailing ? 2910 : 2911));
  SetDlgItemText(kTypeLabel, Res(pegged ? 4450 : 2782));
  // 0 stands for no special colour, which OnCtlColor takes as the normal drawing. If several texts
  // occur in the action, the last match decides.
  COLORREF colour = 0;
  if (action.Find(Res(2709)) >= 0) colour = RGB(0, 0, 255);
  if (action.Find(Res(2710)) >= 0) colour = RGB(255, 0, 0);
  if (action.Find(Res(2711)) >= 0) colour = RGB(192, 0, 192);
  // Repainting only on a change avoids flicker, as this code runs at each idle.
  if (colour != m_actionColour) {
    m_actionColour = colour;
    if (CWnd* combo = GetDlgItem(kAction)) combo->Invalidate();
  }
}

// Catches changes that send no notification handled in OnCommand. Returning 0 asks for no further
// idle calls until the next message.
LRESULT CAddEditHotkeyDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateControls();
  return 0;
}

BOOL CAddEditHotkeyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE || code == CBN_SELENDOK ||
      code == EN_CHANGE) {
    // Choosing SWIPE drops the type and second price at once, as neither field is available for
    // that destination.
    if (id == kDestination && code == CBN_SELENDOK && Text(kDestination) == kSwipe) {
      SetText(kOrderType, "");
      SetText(kSecondPrice, "");
    }
    // Only the stop types take a second price; a peg's second price is its offset.
    if (id == kOrderType && code == CBN_SELENDOK && Text(kPrice) != Res(kTextPeg)) {
      const int type = OrderTypeOfText(Text(kOrderType));
      if (type < 3 || type > 5) SetText(kSecondPrice, "");
    }
    UpdateControls();
  }
  return handled;
}

HBRUSH CAddEditHotkeyDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  // Other controls, and an action without a colour, keep the brush of the base class.
  if (!wnd || wnd->GetDlgCtrlID() != kAction || m_actionColour == 0) return brush;
  // The brush is a member because the system paints with it after this function has returned. The
  // previous one is deleted before a new one is created in the same object.
  m_actionBrush.DeleteObject();
  m_actionBrush.CreateSolidBrush(m_actionColour);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->SetBkColor(m_actionColour);
  return reinterpret_cast<HBRUSH>(m_actionBrush.GetSafeHandle());
}

// Reads and checks all fields before any row is changed; each failed check warns, moves the focus
// and returns with the dialog still open.
void CAddEditHotkeyDlg::OnOK() {
  const CString actionText = Text(kAction);
  const int action = CCodeTexts::HotkeyTextToAction(actionText);
  CString decimal = Text(kDecimal);
  if (decimal.IsEmpty()) decimal = "0";
  const int quantity = QuantityOfText(Text(kQuantity), action);
  const CString secondText = Text(kSecondQuantity);
  // The text is first read as a number, and the marker texts then override the result: 2600 gives
  // -2, the current marker -3 and text 4449 -1.
  int secondQuantity = OrvAtoi(secondText.Str());
  if (secondText == Res(2600)) secondQuantity = -2;
  if (secondText == CHotKeyTable::MarkerCurrent()) secondQuantity = -3;
  if (secondText == Res(4449)) secondQuantity = -1;

  const CString destination = Text(kDestination);
  const CString price = Text(kPrice);
  if (price == Res(kTextSweepOnlyPrice) && destination != kSwipe) {
    Warn(kTextSwipePrice, kCaptionEditor, kPrice);
    return;
  }
  CString priceBase;
  double priceOffset = 0;
  ParsePriceStr(price, priceBase, priceOffset);
  CString upper = Text(kUpperCode);
  const CString account = Text(kAccount);
  // A destination taken from the book does not go together with a code of the row's own, nor with
  // the default account.
  if (destination == Res(kTextFromBook)) {
    if (!upper.IsEmpty()) {
      Warn(kTextUpperWithList, kCaptionEditor, kUpperCode);
      return;
    }
    if (account == CHotKeyTable::MarkerDefault()) {
      Warn(kTextBookNeedsAccount, kCaptionEditor, kUpperCode);
      return;
    }
  }
  CString secondBase;
  double secondOffset = 0;
  ParsePriceStr(Text(kSecondPrice), secondBase, secondOffset);
  // The marker keeps its spelling, since it is recognised by comparing text; any other code is
  // stored in capitals.
  if (upper != CHotKeyTable::MarkerCurrent()) upper.MakeUpper();
  int repeat = OrvAtoi(Text(kRepeat).Str());
  const CWnd* repeatBox = GetDlgItem(kRepeat);
  // The range 1 to 100 is enforced only where the user can edit the count. In a disabled box a
  // count below 1 is quietly raised to 1 further down.
  if (repeatBox && repeatBox->IsWindowEnabled() && (repeat < 1 || repeat > 100)) {
    Warn(kTextRepeatRange, kCaptionEditor, kRepeat);
    return;
  }
  if (repeat < 1) repeat = 1;
  int key = 0;
  int modifiers = 0;
  GetKey(key, modifiers);
  // An order row must have a key.
  if (key == 0) {
    Warn(kTextNoKey, kCaptionEditor, kHotKey);
    return;
  }
  const CString label = Text(kLabel);
  if (!KeyAndLabelAreFree(key, modifiers, label, kCaptionEditor, IsAddMode())) return;

  // An edit starts from a copy of the row, so fields this dialog does not show keep their values.
  CHotKeyRow row = IsAddMode() ? CHotKeyRow() : *m_row;
  if (IsAddMode()) {
    row.FormatMark = true;
    row.Category = CHotKeyRow::kCategoryOrder;
  }
  row.KeyCode = static_cast<std::int16_t>(key);
  row.Modifiers = static_cast<std::int16_t>(modifiers);
  row.Action = action;
  row.Quantity = quantity;
  row.SecondQuantity = secondQuantity;
  row.Symbol = Text(kSymbol);
  row.PriceBase = priceBase;
  row.PriceOffset = priceOffset;
  row.SecondPriceBase = secondBase;
  row.SecondPriceOffset = secondOffset;
  row.Destination = destination;
  row.Account = account;
  row.TimeInForce = Text(kTif);
  row.Currency = Text(kCurrency);
  row.OrderType = OrderTypeOfText(Text(kOrderType));
  CComboBox* style = Combo(this, kExecStyle);
  // No selection reads as -1 and is stored as 0, the default style.
  row.ExecStyle = style ? std::max(0, style->GetCurSel()) : 0;
  row.DecimalValue = OrvAtof(decimal.Str());
  row.UpperCode = upper;
  row.Label = label;
  row.RepeatCount = repeat;
  // The finished copy replaces the row in one step, and the dialog closes.
  if (!IsAddMode()) {
    *m_row = row;
    EndDialog(IDOK);
    return;
  }
  // Adding leaves the dialog open with its values, so that further rows can be entered. If the
  // page does not take the row, the list is not sorted and the focus stays where it is.
  if (!m_page || !m_page->AddRowToList(row)) return;
  m_page->SortList();
  if (CWnd* combo = GetDlgItem(kAction)) GotoDlgCtrl(combo);
}

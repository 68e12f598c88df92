/*
 * Fills a family of combo boxes with their words and turns typed characters, single keys and wheel
 * turns into selections or edits. In the key-picked boxes a character goes through KeyWord to a
 * word, and PickEntry looks that word up in the list and posts the change to the parent. Fill and
 * the key tables must therefore name the same GuiWord ids, or a key finds nothing. Editable boxes
 * attach their own edit object when the edit part first asks for its colours, so code that uses
 * m_edit tests for its window first. The completing boxes finish a typed text from the list, and
 * the history boxes move an entered text to its top.
 */
#include "guilib/OrderCombos.h"

#include <algorithm>
#include <span>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/GuiText.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/DestListMsgs.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {

struct KeyWordEntry {
  char key;
  UINT id;  // 0: the word reads the same in every language
  const char* english;
};

// Leaves `word` untouched when no entry has the key. The first matching entry wins, so a key
// should stand only once in a table.
bool LookUpKey(std::span<const KeyWordEntry> table, UINT key, CString& word) {
  for (const KeyWordEntry& entry : table) {
    if (static_cast<UINT>(entry.key) == key) {
      word = entry.id ? GuiWord(entry.id, entry.english) : CString(entry.english);
      return true;
    }
  }
  return false;
}

// Only ASCII letters change: 'b' (98) becomes 98 - 97 + 65 = 66, 'B'. A blank passes through
// unchanged, which the entry for ' ' in kTypeKeys relies on.
UINT UpperKey(UINT ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; }

// Keys are upper case because CKeyPickCombo::OnChar raises the typed character before the lookup.
constexpr KeyWordEntry kPriceKeys[] = {
    {'A', 2704, "(Ask)"},  {'B', 2703, "(Bid)"}, {'C', 3063, "MKT CLO"}, {'D', 2706, "(OpB)"},
    {'H', 5045, "(High)"}, {'K', 2707, "(OpA)"}, {'L', 2702, "(Last)"},  {'M', 2879, "MKT"},
    {'N', 5042, "(Opn)"},  {'P', 2880, "PEG"},   {'Y', 2705, "(YClo)"},  {'Z', 5048, "(Low)"}};
// GTC and GTX share their first letter, so G picks the one and X the other.
constexpr KeyWordEntry kTifKeys[] = {{'D', 0, "DAY"}, {'E', 0, "EXT"}, {'F', 0, "FOK"},
                                     {'G', 0, "GTC"}, {'I', 0, "IOC"}, {'N', 0, "NOW"},
                                     {'O', 0, "OPG"}, {'S', 0, "STP"}, {'X', 0, "GTX"}};
// The blank looks for the same "NONE" the list is filled with, so that it finds it in every
// language.
constexpr KeyWordEntry kTypeKeys[] = {
    {' ', 2681, "NONE"}, {'C', 3064, "CLO"},   {'L', 2712, "STP LMT"}, {'R', 2713, "S-STP LMT"},
    {'S', 2823, "STP"},  {'T', 2714, "T-STP"}, {'V', 2824, "S-STP"}};

// A side's key is its code.
bool SideKey(const GuiCodeWord (&words)[7], UINT key, CString& word) {
  for (const GuiCodeWord& side : words) {
    if (static_cast<UINT>(side.code) == key) {
      word = GuiWord(side.id, side.english);
      return true;
    }
  }
  return false;
}

// The list holds the plain sides, then the extended ones.
std::vector<CString> SideWords(const GuiCodeWord (&words)[7], bool extended) {
  std::vector<CString> list;
  list.reserve(extended ? 7 : 3);
  // Takes entries by position, so reordering the table changes which three sides the short list
  // shows.
  for (int i = 0; i < (extended ? 7 : 3); ++i)
    list.push_back(GuiWord(words[i].id, words[i].english));
  return list;
}

}  // namespace

// ---- CBaseCombo

IMPLEMENT_DYNAMIC(CBaseCombo, CComboBox)

BEGIN_MESSAGE_MAP(CBaseCombo, CComboBox)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH CBaseCombo::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  // The edit part sends this to its parent before it paints, so its window is sure to exist here.
  // The test on the parent keeps out another window that has the same id.
  if (kind == CTLCOLOR_EDIT && wnd && wnd->GetDlgCtrlID() == static_cast<int>(kComboEditId) &&
      wnd->GetParent() == this) {
    TakeOverEdit();
  }
  return CComboBox::OnCtlColor(dc, wnd, kind);
}

void CBaseCombo::TakeOverEdit() {
  CEdit* edit = AttachedEdit();
  CWnd* part = GetSafeHwnd() ? GetDlgItem(static_cast<int>(kComboEditId)) : nullptr;
  // Runs at every colour request, so it must do nothing once the edit is attached, and also when
  // the box has no edit object or no edit part.
  if (!edit || edit->GetSafeHwnd() || !part) return;
  edit->SubclassWindow(part->GetSafeHwnd());
  // Margins are set on a window, so this has to follow the subclassing. Both must be above zero;
  // one alone is ignored.
  if (m_leftMargin > 0 && m_rightMargin > 0)
    edit->SetMargins(static_cast<UINT>(m_leftMargin), static_cast<UINT>(m_rightMargin));
}

// Posted rather than sent, so the parent reacts only after the current message has been handled
// and the new selection is in place.
void CBaseCombo::PostCommand(UINT code) {
  if (CWnd* parent = GetParent())
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code),
                        reinterpret_cast<LPARAM>(m_hWnd));
}

bool CBaseCombo::PickEntry(const CString& word) {
  // Finds the first item that begins with `word`, not an exact match: "MKT" would also stop at
  // "MKT CLO" if that came first. The Fill methods therefore put the shorter word ahead of the
  // longer one.
  const int index = FindString(-1, word);
  if (index < 0) return false;
  SetCurSel(index);
  // SetCurSel sends no notification of its own, so the parent is told here as if the user had
  // chosen the item.
  PostCommand(CBN_SELCHANGE);
  PostCommand(CBN_SELENDOK);
  return true;
}

void CBaseCombo::FillWith(const std::vector<CString>& words) {
  ResetContent();
  for (const CString& word : words) AddString(word);
  SetCurSel(-1);
}

IMPLEMENT_DYNAMIC(COrvCombo, CBaseCombo)

// ---- Completion and history

template <typename Edit>
void CCompletingCombo<Edit>::CompleteAfter(UINT ch) {
  // After a backspace (8) completion would put back the letters just deleted.
  const bool skipped = ch == 8 || (this->m_skipEnter && ch == '\r');
  if (m_autoComplete && !skipped) {
    CString text;
    this->GetWindowText(text);
    const int index = this->FindString(-1, text);
    if (index >= 0) {
      // The caret is read before SetCurSel replaces the text. With "ABCD" in the list, typing "AB"
      // gives start 2; the text becomes "ABCD" with "CD" selected, so the next key overwrites the
      // completed part.
      const int start = LOWORD(this->GetEditSel());
      this->SetCurSel(index);
      this->SetEditSel(start, -1);
      if (this->m_edit.GetSafeHwnd()) this->m_edit.SendMessage(EM_SCROLLCARET);
    }
  }
  // Sent for skipped and unmatched characters too. The low word carries the character instead of
  // the control id, so the parent can tell the box only by the window handle.
  if (CWnd* parent = this->GetParent())
    parent->PostMessage(WM_COMMAND, MAKEWPARAM(ch, kComboCharTyped),
                        reinterpret_cast<LPARAM>(this->m_hWnd));
}

template <typename Edit>
void CHistoryCombo<Edit>::AddStringToHistory() {
  CString text;
  this->GetWindowText(text);
  // HistoryAccepts looks at the first character, so an empty text is turned away before it.
  if (text.IsEmpty() || !HistoryAccepts(text)) return;
  // Saved first because selecting the new item below resets the edit's selection.
  const DWORD selection = this->GetEditSel();
  // The older copy is removed before the insert, so entering a text again moves it to the top
  // instead of listing it twice.
  const int old = this->FindStringExact(-1, text);
  if (old >= 0) this->DeleteString(static_cast<UINT>(old));
  this->InsertString(0, text);
  this->SetCurSel(0);
  this->SetEditSel(LOWORD(selection), HIWORD(selection));
}

// The template bodies are in this source file, so each edit type used elsewhere needs its
// instantiation here or the program does not link.
template class CCompletingCombo<CAcctEdit>;
template class CCompletingCombo<CUpperEdit>;
template class CCompletingCombo<CSymbolEdit>;
template class CCompletingCombo<CTraderEdit>;
template class CHistoryCombo<CSymbolEdit>;
template class CHistoryCombo<CTraderEdit>;

IMPLEMENT_DYNAMIC(CAcctCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CAcctCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

void WidenDropDown(CComboBox& box, CWnd& measuring, std::span<const CString> names) {
  int widest = 0;
  if (CDC* dc = measuring.GetDC()) {
    // Extents depend on the selected font, so the window's own font is used, and the old one goes
    // back before the DC is released.
    CFont* oldFont = dc->SelectObject(measuring.GetFont());
    for (const CString& name : names) {
      widest = std::max(widest, static_cast<int>(dc->GetTextExtent(name).cx));
    }
    dc->SelectObject(oldFont);
    measuring.ReleaseDC(dc);
  }
  // Room for the scroll bar is added, and the list is only ever widened: names 120 wide and a bar
  // of 17 raise a width of 100 to 137 but leave 200 alone.
  const int wanted = widest + GetSystemMetrics(SM_CXVSCROLL);
  if (wanted > box.GetDroppedWidth()) box.SetDroppedWidth(static_cast<UINT>(wanted));
}

void CAcctCombo::Fill(CAcctRplyMsg& reply) {
  ResetContent();
  std::vector<CString> names;
  for (CAcctItem* acct = reply.GetFirstAcct(); acct; acct = reply.GetNextAcct()) {
    AddString(acct->Acct);
    names.push_back(acct->Acct);
  }
  WidenDropDown(*this, *this, names);
  SetCurSel(-1);
}

IMPLEMENT_DYNAMIC(CUpperCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CUpperCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CSymbolCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CSymbolCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CSymbolCombo::HistoryAccepts(const CString& text) const {
  // Refuses only a lower-case ASCII first letter; digits and signs pass, unlike in CTraderCombo,
  // which requires A to Z.
  return !(text[0] >= 'a' && text[0] <= 'z');
}

IMPLEMENT_DYNAMIC(CTraderCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CTraderCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

bool CTraderCombo::HistoryAccepts(const CString& text) const {
  return text[0] >= 'A' && text[0] <= 'Z';
}

// ---- Quantities and decimal numbers

IMPLEMENT_DYNAMIC(CQtyCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CQtyCombo, CBaseCombo)
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CQtyCombo::OnMouseWheel(UINT, short delta, CPoint) {
  // Only the sign of `delta` counts, so a fast turn reported as 240 is still one step. Returning
  // TRUE keeps the wheel from also moving the list selection.
  if (m_edit.GetSafeHwnd()) m_edit.IncrementQty(delta > 0 ? 1 : -1, 100, 100);
  return TRUE;
}

IMPLEMENT_DYNAMIC(CDoubleCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CDoubleCombo, CBaseCombo)
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CDoubleCombo::OnDestroy() {
  // The edit object lets go of its window while that window still exists, before the base class
  // handles the destruction.
  if (m_edit.GetSafeHwnd()) m_edit.UnsubclassWindow();
  CBaseCombo::OnDestroy();
}

// ---- Combos picked by keys

IMPLEMENT_DYNAMIC(CKeyPickCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CKeyPickCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CKeyPickCombo::OnChar(UINT ch, UINT, UINT) {
  // While the list is open the keys belong to it.
  if (GetDroppedState()) return;
  CString word;
  // The character is not passed to the base class, so the box's own search by letter does not run
  // as well. A key without a word leaves `word` empty and reaches PickEntry only when
  // m_otherKeysPickFirst is set.
  if (KeyWord(UpperKey(ch), word) || m_otherKeysPickFirst) PickEntry(word);
}

IMPLEMENT_DYNAMIC(CBuySellCombo, CKeyPickCombo)

void CBuySellCombo::Fill(bool extended) { FillWith(SideWords(kOrderSideWords, extended)); }

bool CBuySellCombo::KeyWord(UINT key, CString& word) const {
  return SideKey(kOrderSideWords, key, word);
}

void CBuySellCombo::MeasureItem(LPMEASUREITEMSTRUCT item) {
  if (static_cast<int>(item->itemID) == -1) return;
  CString text;
  if (static_cast<int>(item->itemID) < GetCount()) GetLBText(static_cast<int>(item->itemID), text);
  // An empty item would have no text to measure, so a sample word supplies the height.
  if (text.IsEmpty()) text = "BUY";
  CDC* dc = GetDC();
  if (!dc) return;
  CFont* oldFont = dc->SelectObject(GetFont());
  const int height = dc->GetTextExtent(text).cy - 3;
  dc->SelectObject(oldFont);
  ReleaseDC(dc);
  // Three pixels are taken off the text height and the result is held at zero, since a negative
  // value would become huge as a UINT: 16 gives 13, 2 gives 0.
  item->itemHeight = static_cast<UINT>(std::max(0, height));
}

void CBuySellCombo::DrawItem(LPDRAWITEMSTRUCT item) {
  if (static_cast<int>(item->itemID) == -1) return;
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return;
  CString text;
  if (static_cast<int>(item->itemID) < GetCount()) GetLBText(static_cast<int>(item->itemID), text);
  // The DC belongs to the caller, so its colours are saved here and put back at the end;
  // FillSolidRect changes the background colour even for an unselected item.
  const COLORREF oldText = dc->GetTextColor();
  const COLORREF oldBack = dc->GetBkColor();
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  CRect rect(item->rcItem);
  if (selected) {
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
  }
  dc->FillSolidRect(rect, dc->GetBkColor());
  CRect textRect = rect;
  textRect.left += 2;
  dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

IMPLEMENT_DYNAMIC(CBotSoldCombo, CKeyPickCombo)

void CBotSoldCombo::Fill(bool extended) { FillWith(SideWords(kTradeSideWords, extended)); }

bool CBotSoldCombo::KeyWord(UINT key, CString& word) const {
  return SideKey(kTradeSideWords, key, word);
}

IMPLEMENT_DYNAMIC(CTifCombo, CKeyPickCombo)

void CTifCombo::Fill() { FillWith({"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}); }

bool CTifCombo::KeyWord(UINT key, CString& word) const { return LookUpKey(kTifKeys, key, word); }

IMPLEMENT_DYNAMIC(CTypeCombo, CKeyPickCombo)

void CTypeCombo::Fill(bool withSStop, bool sStopOnly, bool withTStop, bool tStopOnly) {
  const CString stop = GuiWord(2823, "STP");
  const CString stopLimit = GuiWord(2712, "STP LMT");
  const CString sStop = GuiWord(2824, "S-STP");
  const CString sStopLimit = GuiWord(2713, "S-STP LMT");
  const CString tStop = GuiWord(2714, "T-STP");
  // The "only" flags override the others, sStopOnly before tStopOnly, and such lists have neither
  // "CLO" nor "NONE".
  if (sStopOnly) return FillWith({sStop, sStopLimit});
  if (tStopOnly) return FillWith({tStop});
  // "STP" precedes "STP LMT", and "S-STP" precedes "S-STP LMT", so that the prefix search in
  // PickEntry gives S and V the plain forms.
  std::vector<CString> words{stop, stopLimit};
  if (withSStop) words.insert(words.end(), {sStop, sStopLimit});
  if (withTStop) words.push_back(tStop);
  words.push_back(GuiWord(3064, "CLO"));
  words.push_back(GuiWord(2681, "NONE"));
  FillWith(words);
}

bool CTypeCombo::KeyWord(UINT key, CString& word) const { return LookUpKey(kTypeKeys, key, word); }

// ---- Prices

IMPLEMENT_DYNAMIC(CPriceCombo, CKeyPickCombo)
BEGIN_MESSAGE_MAP(CPriceCombo, CKeyPickCombo)
ON_WM_MOUSEWHEEL()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CPriceCombo::Fill(bool, bool references) {
  std::vector<CString> words;
  if (references) words = {GuiWord(2702, "(Last)"), GuiWord(2703, "(Bid)"), GuiWord(2704, "(Ask)")};
  // "MKT" must stay ahead of "MKT CLO", or the key M would pick the latter.
  words.insert(words.end(), {GuiWord(2879, "MKT"), GuiWord(3063, "MKT CLO"), GuiWord(2880, "PEG")});
  if (references)
    words.insert(words.end(),
                 {GuiWord(2705, "(YClo)"), GuiWord(2706, "(OpB)"), GuiWord(2707, "(OpA)")});
  FillWith(words);
}

bool CPriceCombo::KeyWord(UINT key, CString& word) const {
  return LookUpKey(kPriceKeys, key, word);
}

BOOL CPriceCombo::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The edit part notifies this box, its parent, and not the window around it, so the change is
  // passed on under the box's own id.
  if (HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) == kComboEditId) PostCommand(EN_CHANGE);
  return CKeyPickCombo::OnCommand(wParam, lParam);
}

BOOL CPriceCombo::OnMouseWheel(UINT, short delta, CPoint) {
  if (m_edit.GetSafeHwnd()) m_edit.IncrementPrice(delta > 0 ? 1 : -1, true, false, true);
  return TRUE;
}

void CPriceCombo::OnDestroy() {
  if (m_edit.GetSafeHwnd()) m_edit.UnsubclassWindow();
  CKeyPickCombo::OnDestroy();
}

// ---- Currencies and destinations

IMPLEMENT_DYNAMIC(CCurrencyCombo, CBaseCombo)

void CCurrencyCombo::Fill() {
  FillWith(
      {"", "USD", "CAD", "GBP", "GBX", "EUR", "CHF", "SEK", "DKK", "BRL", "JPY", "HKD", "CNY"});
}

IMPLEMENT_DYNAMIC(CDestCombo, CBaseCombo)
BEGIN_MESSAGE_MAP(CDestCombo, CBaseCombo)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CDestCombo::Fill(CDestListRplyMsg& reply, bool multi) {
  std::vector<CString> names;
  // An empty name ends the walk through the reply, while an empty one among BulletDests is just
  // skipped.
  for (CString dest = reply.GetFirstDest(); !dest.IsEmpty(); dest = reply.GetNextDest())
    names.push_back(dest);
  for (const CString& bullet : reply.BulletDests) {
    if (!bullet.IsEmpty()) names.push_back(bullet);
  }
  if (multi) names.emplace_back("[MULTI]");
  FillWith(names);
}

void CDestCombo::OnChar(UINT ch, UINT, UINT) {
  const DWORD now = GetTickCount();
  const CString key(static_cast<char>(ch));
  // Keys at most a second apart build one prefix: "A" then "R" after 400 ms looks for "AR", after
  // 1500 ms for "R". The unsigned difference stays right when the tick count wraps: from
  // 0xFFFFFF00 to 0x100 is 512 ms.
  if (!m_typed.IsEmpty() && now - m_lastKeyTime <= 1000) {
    m_typed += key;
  } else {
    m_typed = key;
  }
  m_lastKeyTime = now;
  m_typed.MakeUpper();
  const int index = FindString(-1, m_typed);
  // Without a match the selection stays, but the typed prefix is kept, so further quick keys
  // extend it until a pause starts a new one.
  if (index >= 0) SetCurSel(index);
}

/*
 * Runs three small controls, each with its own window procedure that hands messages through
 * DispatchToControl to a dispatch function working on that control's model. Handlers change the
 * model first, then tell observers, which leads to a repaint from the model. The address and
 * hot-key controls also keep the window text in step with the model, so the text is derived and
 * WM_SETTEXT is refused. Changes made by the user's keys send EN_CHANGE to the parent, while those
 * made by the set and clear messages do not. The address control also places its caret after each
 * message it has handled.
 */
#include "platform/ui/controls/SmallControls.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using HotKeyMsg = ControlMessage<HotKeyControl>;
using IPAddressMsg = ControlMessage<IPAddressControl>;
using ProgressMsg = ControlMessage<ProgressControl>;

void PaintText(HWND h, const CString& text, bool grey) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  // The colours are asked for before the grey is set, so a disabled control's grey text wins over
  // a text colour chosen on the DC by the answer to WM_CTLCOLOREDIT.
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLOREDIT);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  if (grey) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  dc.SetBkMode(TRANSPARENT);
  CRect r = client;
  r.left += 2;
  dc.DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// --- Progress ---

void PaintProgress(HWND h, const WindowState& s, const ProgressControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, m.bkColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : m.bkColor);
  // At least 1, so an empty range (low equal to high) does not divide by zero and draws no bar.
  // With a range of 0 to 200 and a position of 50, the part is 0.25, which fills 30 pixels of a
  // 120 pixel wide client.
  const int span = std::max(1, m.high - m.low);
  const double part = static_cast<double>(std::clamp(m.pos, m.low, m.high) - m.low) / span;
  CRect bar = client;
  if (s.style & PBS_VERTICAL) {
    // A vertical bar grows upwards from the bottom edge, so its top moves rather than its bottom.
    bar.top = client.bottom - static_cast<int>(part * client.Height());
  } else {
    bar.right = client.left + static_cast<int>(part * client.Width());
  }
  if (!bar.IsRectEmpty())
    dc.FillSolidRect(bar, m.barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : m.barColor);
}

// Moves the bar and answers the previous position, as the position messages require. The new
// position is kept inside the range, and observers hear of it only when the stored value really
// changes. The two ends are sorted first because std::clamp needs its lower bound not to exceed
// the upper one.
int SetPos(HWND h, ProgressControl& m, int pos) {
  const int old = m.pos;
  m.pos = std::clamp(pos, std::min(m.low, m.high), std::max(m.low, m.high));
  if (m.pos != old) ControlChanged(h, ControlChange::Value);
  return old;
}

// --- IP address ---

CString AddressText(const IPAddressControl& m) {
  // The dots are written even around blank fields, so the text keeps its four places: fields 10,
  // blank, blank, 1 read "10...1", and an empty address reads "...".
  CString text;
  for (int i = 0; i < 4; ++i) {
    if (i) text += '.';
    if (m.fields[i] >= 0) text.AppendFormat("%d", m.fields[i]);
  }
  return text;
}

// The four fields share the inside of the control's own thin frame, a dot between each two.
CRect AddressField(HWND h, int index) {
  CRect inner = WM().GetClientRect(h);
  inner.DeflateRect(1, 1);
  // Whole pixels only: a client 103 wide leaves 101 inside the frame, giving four fields of 25 and
  // one spare pixel at the right that belongs to no field.
  const int width = inner.Width() / 4;
  return CRect(inner.left + index * width, inner.top, inner.left + (index + 1) * width,
               inner.bottom);
}

CString FieldText(const IPAddressControl& m, int index) {
  CString text;
  if (m.fields[index] >= 0) text.Format("%d", m.fields[index]);
  return text;
}

void PaintAddress(HWND h, const WindowState& s, const IPAddressControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  CRect client = WM().GetClientRect(h);
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLOREDIT);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  dc.FrameRect(&client, CBrush::FromHandle(GetSysColorBrush(COLOR_WINDOWFRAME)));
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  if (s.style & WS_DISABLED) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < 4; ++i) {
    CRect field = AddressField(h, i);
    dc.DrawText(FieldText(m, i), &field, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (i == 0) continue;
    // The dot is centred on the border between two fields, reaching 4 pixels into each, so the
    // first field has none before it.
    CRect dot(field.left - 4, field.top, field.left + 4, field.bottom);
    dc.DrawText(".", &dot, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
  }
}

// The focused control's caret: after the current field's digits.
void PlaceAddressCaret(HWND h, const IPAddressControl& m) {
  // Another window may own the caret, and moving it from here would disturb that window.
  if (GetCaretState().owner != h) return;
  const CRect field = AddressField(h, m.current);
  CClientDC dc(CWnd::FromHandle(h));
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  const int width = dc.GetTextExtent(FieldText(m, m.current)).cx;
  const int height = GetCaretState().rect.Height();
  // The digits are drawn centred, so their right end lies half the text width past the field's
  // middle, rounded up: 15 pixels of text put the caret 8 pixels to the right. A blank field has
  // zero width and gets the caret at its middle.
  SetCaretPos(field.CenterPoint().x + (width + 1) / 2, field.top + (field.Height() - height) / 2);
}

// The common end of each edit by typing. The model must already hold the new field, since the text
// is rebuilt from it before observers and the parent are told.
void AddressChanged(HWND h, WindowState& s, IPAddressControl& m) {
  s.text = AddressText(m);
  WM().NotifyChanged(h, WindowChange::Text);
  ControlChanged(h, ControlChange::Value);
  NotifyParentCommand(h, EN_CHANGE);
}

// Applies one typed character to the current field: a digit is appended, '.' or a blank moves on,
// and backspace (8) removes a digit. Other characters fall through without effect. Typing 1, 9, 2
// gives 1, 19, 192 and then moves to the next field.
void TypeAddress(HWND h, WindowState& s, IPAddressControl& m, char32_t ch) {
  // The reference stays bound to the field that was current on entry, even after m.current moves
  // on.
  int& field = m.fields[m.current];
  if (ch >= '0' && ch <= '9') {
    const int digit = static_cast<int>(ch - '0');
    const int value = field < 0 ? digit : field * 10 + digit;
    if (field >= 0 && field >= 100) {
      // A full field: the digit goes into the next one.
      if (m.current < 3) {
        ++m.current;
        // The next field may be full as well, so the call repeats until one has room. In the last
        // field there is nowhere further to go and the digit is dropped.
        TypeAddress(h, s, m, ch);
      }
      return;
    }
    // Reached by a third digit after 26 to 99, or after 25 with a digit above 5. Typing 6 after 25
    // makes 256, which beeps and stores 255.
    if (value > 255) {
      MessageBeep(0);
      field = 255;
    } else {
      field = value;
    }
    AddressChanged(h, s, m);
    // Three digits complete a field, so the typist needs no dot. Shorter values such as 10 wait
    // for '.' or a blank.
    if (field >= 100 && m.current < 3) ++m.current;
    return;
  }
  // A blank field cannot be skipped this way, so a dot typed right after an automatic move does
  // not jump over the next field.
  if ((ch == '.' || ch == ' ') && m.current < 3 && field >= 0) {
    ++m.current;
    WM().Invalidate(h, nullptr, true);
    return;
  }
  if (ch == 8) {
    // In a blank field backspace steps back first and then deletes from the field before it, which
    // is why the target is looked up again below.
    if (field < 0 && m.current > 0) --m.current;
    int& target = m.fields[m.current];
    if (target >= 0) {
      // Dropping the last digit takes 192 to 19, then 1, then blank (-1) rather than 0.
      target = target >= 10 ? target / 10 : -1;
      AddressChanged(h, s, m);
    }
  }
}

// --- Hot key ---

void SetHotKey(HWND h, WindowState& s, HotKeyControl& m, UINT key, UINT modifiers) {
  // A repeated key press that gives the same combination stays silent, so EN_CHANGE is sent only
  // for real changes.
  if (m.key == key && m.modifiers == modifiers) return;
  m.key = key;
  m.modifiers = modifiers;
  s.text = HotKeyName(key, modifiers);
  WM().NotifyChanged(h, WindowChange::Text);
  ControlChanged(h, ControlChange::Value);
  NotifyParentCommand(h, EN_CHANGE);
}

bool IsModifier(UINT vk) {
  return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LSHIFT ||
         vk == VK_RSHIFT || vk == VK_LCONTROL || vk == VK_RCONTROL || vk == VK_LMENU ||
         vk == VK_RMENU;
}

}  // namespace

// Builds the name from the modifier prefixes and then the key, trying letters and digits, function
// keys, number pad digits and the table in that order. A key found nowhere reads as "Key" with its
// number.
CString HotKeyName(UINT key, UINT modifiers) {
  if (!key && !modifiers) return "None";
  CString name;
  if (modifiers & HOTKEYF_CONTROL) name += "Ctrl + ";
  if (modifiers & HOTKEYF_SHIFT) name += "Shift + ";
  if (modifiers & HOTKEYF_ALT) name += "Alt + ";
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
    name += static_cast<char>(key);
  } else if (key >= VK_F1 && key <= VK_F24) {
    name.AppendFormat("F%u", key - VK_F1 + 1);
  } else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
    name.AppendFormat("Num %u", key - VK_NUMPAD0);
  } else {
    static const std::pair<UINT, const char*> names[] = {
        {VK_SPACE, "Space"},     {VK_PRIOR, "Page Up"},  {VK_NEXT, "Page Down"},
        {VK_END, "End"},         {VK_HOME, "Home"},      {VK_LEFT, "Left"},
        {VK_UP, "Up"},           {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},
        {VK_INSERT, "Insert"},   {VK_DELETE, "Delete"},  {VK_ADD, "Num +"},
        {VK_SUBTRACT, "Num -"},  {VK_MULTIPLY, "Num *"}, {VK_DIVIDE, "Num /"},
        {VK_DECIMAL, "Num Del"}, {VK_RETURN, "Enter"},   {VK_CLEAR, "Clear"},
        {VK_TAB, "Tab"},         {VK_ESCAPE, "Esc"},     {VK_BACK, "Backspace"}};
    const auto it = std::find_if(std::begin(names), std::end(names),
                                 [key](const auto& n) { return n.first == key; });
    if (it != std::end(names)) {
      name += it->second;
    } else if (key) {
      name.AppendFormat("Key %u", key);
    } else if (name.GetLength() >= 3) {
      // With modifiers but no key, the last " + " has nothing after it and is cut off: "Ctrl +
      // Shift + " becomes "Ctrl + Shift".
      name = name.Left(name.GetLength() - 3);
    }
  }
  if ((modifiers & HOTKEYF_EXT) && key) name += " (Ext)";
  return name;
}

namespace {

LRESULT OnSetRange(ProgressMsg& c) {
  // The old ends are packed before being overwritten, as 16 bits each, low end in the low word.
  const LRESULT old = MAKELONG(static_cast<unsigned>(c.m->low), static_cast<unsigned>(c.m->high));
  c.m->low = LOWORD(c.lParam);
  c.m->high = HIWORD(c.lParam);
  SetPos(c.h, *c.m, c.m->pos);
  // Told even when SetPos found the position unchanged, because new ends alter how much of the bar
  // is filled.
  ControlChanged(c.h, ControlChange::Value);
  return old;
}

LRESULT OnSetRange32(ProgressMsg& c) {
  const LRESULT old = MAKELONG(static_cast<unsigned>(c.m->low), static_cast<unsigned>(c.m->high));
  // Going through the signed LPARAM keeps negative values: a low end of -50 arrives as -50.
  c.m->low = static_cast<int>(static_cast<LPARAM>(c.wParam));
  c.m->high = static_cast<int>(c.lParam);
  SetPos(c.h, *c.m, c.m->pos);
  ControlChanged(c.h, ControlChange::Value);
  return old;
}

LRESULT OnGetRange(ProgressMsg& c) {
  if (auto* range = reinterpret_cast<PBRANGE*>(c.lParam)) *range = PBRANGE{c.m->low, c.m->high};
  // The answer is one end, the low one when wParam is not zero; both ends go out through the
  // optional record.
  return c.wParam ? c.m->low : c.m->high;
}

LRESULT OnDeltaPos(ProgressMsg& c) {
  return SetPos(c.h, *c.m, c.m->pos + static_cast<int>(static_cast<LPARAM>(c.wParam)));
}

LRESULT OnSetStep(ProgressMsg& c) {
  const int old = c.m->step;
  c.m->step = static_cast<int>(static_cast<LPARAM>(c.wParam));
  return old;
}

LRESULT OnStepIt(ProgressMsg& c) {
  // Past the end the bar starts again from the beginning.
  int next = c.m->pos + c.m->step;
  // The overshoot carries over: in 0 to 100 with a step of 10, position 95 goes to 105 and so to
  // 5. Landing exactly on 100 does not wrap, so the full bar is seen before it restarts.
  if (next > c.m->high) next = c.m->low + (next - c.m->high);
  return SetPos(c.h, *c.m, next);
}

LRESULT DispatchProgress(ProgressMsg& c) {
  switch (c.msg) {
    case PBM_SETRANGE:
      return OnSetRange(c);
    case PBM_SETRANGE32:
      return OnSetRange32(c);
    case PBM_GETRANGE:
      return OnGetRange(c);
    case PBM_SETPOS:
      return SetPos(c.h, *c.m, static_cast<int>(static_cast<LPARAM>(c.wParam)));
    case PBM_DELTAPOS:
      return OnDeltaPos(c);
    case PBM_GETPOS:
      return c.m->pos;
    case PBM_SETSTEP:
      return OnSetStep(c);
    case PBM_STEPIT:
      return OnStepIt(c);
    case PBM_SETBARCOLOR:
      return SetControlColor(c.h, c.m->barColor, c.lParam);
    case PBM_SETBKCOLOR:
      return SetControlColor(c.h, c.m->bkColor, c.lParam);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintProgress(c.h, *c.s, *c.m);
      return 0;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT ProgressControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, DispatchProgress);
}

namespace {

LRESULT OnNcCreate(IPAddressMsg& c) {
  c.s->text = AddressText(*c.m);
  return TRUE;
}

LRESULT OnKeyDown(IPAddressMsg& c) {
  if (c.wParam == VK_LEFT && c.m->current > 0) --c.m->current;
  if (c.wParam == VK_RIGHT && c.m->current < 3) ++c.m->current;
  if (c.wParam == VK_HOME) c.m->current = 0;
  if (c.wParam == VK_END) c.m->current = 3;
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnLButtonDown(IPAddressMsg& c) {
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  // Taking the focus can run other handlers, so the model is looked up again and a missing one
  // ends the click.
  if (!(c.m = ControlModel<IPAddressControl>(c.h))) return 0;
  const int x = GET_X_LPARAM(c.lParam);
  for (int i = 0; i < 4; ++i) {
    // The last field whose left edge is not past the click wins, so a click beyond the final field
    // still picks field 3, and one on the left frame keeps the current field.
    if (x >= AddressField(c.h, i).left) c.m->current = i;
  }
  WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnClearAddress(IPAddressMsg& c) {
  std::fill(std::begin(c.m->fields), std::end(c.m->fields), -1);
  c.m->current = 0;
  c.s->text = AddressText(*c.m);
  WM().NotifyChanged(c.h, WindowChange::Text);
  ControlChanged(c.h, ControlChange::Value);
  return 0;
}

LRESULT OnSetAddress(IPAddressMsg& c) {
  const DWORD address = static_cast<DWORD>(c.lParam);
  c.m->fields[0] = FIRST_IPADDRESS(address);
  c.m->fields[1] = SECOND_IPADDRESS(address);
  c.m->fields[2] = THIRD_IPADDRESS(address);
  c.m->fields[3] = FOURTH_IPADDRESS(address);
  c.s->text = AddressText(*c.m);
  WM().NotifyChanged(c.h, WindowChange::Text);
  ControlChanged(c.h, ControlChange::Value);
  return TRUE;
}

LRESULT OnGetAddress(IPAddressMsg& c) {
  DWORD address = 0;
  int filled = 0;
  for (int i = 0; i < 4; ++i) {
    // The first field ends up in the highest byte. Blank fields count as 0 in the address but not
    // in the answer: 10, 0, blank, 1 gives 0x0A000001 and 3.
    address = (address << 8) | static_cast<DWORD>(std::max(0, c.m->fields[i]));
    if (c.m->fields[i] >= 0) ++filled;
  }
  if (c.lParam) *reinterpret_cast<DWORD*>(c.lParam) = address;
  return filled;
}

LRESULT OnIsBlank(IPAddressMsg& c) {
  return std::all_of(std::begin(c.m->fields), std::end(c.m->fields), [](int f) { return f < 0; })
             ? TRUE
             : FALSE;
}

LRESULT OnSetFieldFocus(IPAddressMsg& c) {
  // Clamped because the index is later used on the fields array without a further check.
  c.m->current = std::clamp(static_cast<int>(c.wParam), 0, 3);
  WM().SetFocus(c.h);
  return 0;
}

LRESULT DispatchIPAddress(IPAddressMsg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_CHAR:
      TypeAddress(c.h, *c.s, *c.m, static_cast<char32_t>(c.wParam));
      return 0;
    case WM_KEYDOWN:
      return OnKeyDown(c);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_SETTEXT:
      return FALSE;  // the address is set by IPM_SETADDRESS
    case IPM_CLEARADDRESS:
      return OnClearAddress(c);
    case IPM_SETADDRESS:
      return OnSetAddress(c);
    case IPM_GETADDRESS:
      return OnGetAddress(c);
    case IPM_ISBLANK:
      return OnIsBlank(c);
    case IPM_SETFOCUS:
      return OnSetFieldFocus(c);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintAddress(c.h, *c.s, *c.m);
      return 0;
    case WM_SETFOCUS: {
      CClientDC dc(CWnd::FromHandle(c.h));
      dc.SelectObject(CFont::FromHandle(ControlFontHandle(c.h)));
      // The caret's height is that of a digit in the control's font; PlaceAddressCaret reads it
      // back to centre the caret vertically, after this message returns.
      CreateCaret(c.h, nullptr, 1, dc.GetTextExtent("0").cy);
      ShowCaret(c.h);
      return c.Default();
    }
    case WM_KILLFOCUS:
      // Destroyed only if still owned here, so a caret already created by another window survives.
      if (GetCaretState().owner == c.h) DestroyCaret();
      return c.Default();
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT IPAddressControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DispatchToControl(h, msg, wParam, lParam, DispatchIPAddress);
  // Typing, arrows and clicks move between fields: the caret follows.
  if (const IPAddressControl* m = ControlModel<IPAddressControl>(h)) PlaceAddressCaret(h, *m);
  return result;
}

namespace {

LRESULT OnNcCreate(HotKeyMsg& c) {
  c.s->text = HotKeyName(0, 0);
  return TRUE;
}

LRESULT OnKeyDown(HotKeyMsg& c) {
  const UINT vk = static_cast<UINT>(c.wParam);
  // A modifier pressed by itself is no hot key; its state is read when the main key comes down.
  if (IsModifier(vk)) return 0;
  UINT modifiers = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= HOTKEYF_SHIFT;
  if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= HOTKEYF_CONTROL;
  if (GetKeyState(VK_MENU) & 0x8000) modifiers |= HOTKEYF_ALT;
  if (c.lParam & KF_EXTENDED_BIT) modifiers |= HOTKEYF_EXT;
  // Backspace and Delete alone clear the key.
  if ((vk == VK_BACK || vk == VK_DELETE) && !(modifiers & ~HOTKEYF_EXT)) {
    SetHotKey(c.h, *c.s, *c.m, 0, 0);
  } else {
    SetHotKey(c.h, *c.s, *c.m, vk, modifiers);
  }
  return 0;
}

LRESULT OnLButtonDown(HotKeyMsg& c) {
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  return 0;
}

LRESULT OnSetHotKey(HotKeyMsg& c) {
  // The low byte is the key and the next byte the modifiers: 0x0341 splits into key 0x41 ('A') and
  // modifiers 0x03. HKM_GETHOTKEY packs them the same way.
  c.m->key = LOBYTE(c.wParam);
  c.m->modifiers = HIBYTE(LOWORD(c.wParam));
  c.s->text = HotKeyName(c.m->key, c.m->modifiers);
  WM().NotifyChanged(c.h, WindowChange::Text);
  ControlChanged(c.h, ControlChange::Value);
  return 0;
}

LRESULT DispatchHotKey(HotKeyMsg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
    // Combinations with Alt arrive as system key messages, so both kinds must be recorded.
    case WM_SYSKEYDOWN:
      return OnKeyDown(c);
    case WM_CHAR:
    case WM_SYSCHAR:
      // The key was already taken on its way down; swallowing the character keeps it from the
      // default handling.
      return 0;
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_SETTEXT:
      return FALSE;
    case HKM_SETHOTKEY:
      return OnSetHotKey(c);
    case HKM_GETHOTKEY:
      return static_cast<LRESULT>(MAKEWORD(c.m->key, c.m->modifiers));
    case HKM_SETRULES:
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintText(c.h, c.s->text, (c.s->style & WS_DISABLED) != 0);
      return 0;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT HotKeyControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, DispatchHotKey);
}

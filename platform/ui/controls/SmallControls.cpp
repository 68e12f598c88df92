#include "platform/ui/controls/SmallControls.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/sys/Sound.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }

void PaintText(HWND h, const CString& text, bool grey) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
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
  const int span = std::max(1, m.high - m.low);
  const double part = static_cast<double>(std::clamp(m.pos, m.low, m.high) - m.low) / span;
  CRect bar = client;
  if (s.style & PBS_VERTICAL) {
    bar.top = client.bottom - static_cast<int>(part * client.Height());
  } else {
    bar.right = client.left + static_cast<int>(part * client.Width());
  }
  if (!bar.IsRectEmpty())
    dc.FillSolidRect(bar, m.barColor == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : m.barColor);
}

int SetPos(HWND h, ProgressControl& m, int pos) {
  const int old = m.pos;
  m.pos = std::clamp(pos, std::min(m.low, m.high), std::max(m.low, m.high));
  if (m.pos != old) ControlChanged(h, ControlChange::Value);
  return old;
}

// --- IP address ---

CString AddressText(const IPAddressControl& m) {
  CString text;
  for (int i = 0; i < 4; ++i) {
    if (i) text += '.';
    if (m.fields[i] >= 0) text.AppendFormat("%d", m.fields[i]);
  }
  return text;
}

void AddressChanged(HWND h, WindowState& s, IPAddressControl& m) {
  s.text = AddressText(m);
  WM().NotifyChanged(h, WindowChange::Text);
  ControlChanged(h, ControlChange::Value);
  NotifyParentCommand(h, EN_CHANGE);
}

void TypeAddress(HWND h, WindowState& s, IPAddressControl& m, char32_t ch) {
  int& field = m.fields[m.current];
  if (ch >= '0' && ch <= '9') {
    const int digit = static_cast<int>(ch - '0');
    const int value = field < 0 ? digit : field * 10 + digit;
    if (field >= 0 && field >= 100) {
      // A full field: the digit goes into the next one.
      if (m.current < 3) {
        ++m.current;
        TypeAddress(h, s, m, ch);
      }
      return;
    }
    if (value > 255) {
      MessageBeep(0);
      field = 255;
    } else {
      field = value;
    }
    AddressChanged(h, s, m);
    if (field >= 100 && m.current < 3) ++m.current;
    return;
  }
  if ((ch == '.' || ch == ' ') && m.current < 3 && field >= 0) {
    ++m.current;
    WM().Invalidate(h, nullptr, true);
    return;
  }
  if (ch == 8) {
    if (field < 0 && m.current > 0) --m.current;
    int& target = m.fields[m.current];
    if (target >= 0) {
      target = target >= 10 ? target / 10 : -1;
      AddressChanged(h, s, m);
    }
  }
}

// --- Hot key ---

void SetHotKey(HWND h, WindowState& s, HotKeyControl& m, UINT key, UINT modifiers) {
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
        {VK_TAB, "Tab"}};
    const auto it = std::find_if(std::begin(names), std::end(names),
                                 [key](const auto& n) { return n.first == key; });
    if (it != std::end(names)) {
      name += it->second;
    } else if (key) {
      name.AppendFormat("Key %u", key);
    } else if (name.GetLength() >= 3) {
      name = name.Left(name.GetLength() - 3);
    }
  }
  if ((modifiers & HOTKEYF_EXT) && key) name += " (Ext)";
  return name;
}

LRESULT ProgressControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowState* s = WM().Find(h);
  ProgressControl* m = EnsureControlModel<ProgressControl>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case PBM_SETRANGE: {
      const LRESULT old = MAKELONG(static_cast<unsigned>(m->low), static_cast<unsigned>(m->high));
      m->low = LOWORD(lParam);
      m->high = HIWORD(lParam);
      SetPos(h, *m, m->pos);
      ControlChanged(h, ControlChange::Value);
      return old;
    }
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELONG(static_cast<unsigned>(m->low), static_cast<unsigned>(m->high));
      m->low = static_cast<int>(static_cast<LPARAM>(wParam));
      m->high = static_cast<int>(lParam);
      SetPos(h, *m, m->pos);
      ControlChanged(h, ControlChange::Value);
      return old;
    }
    case PBM_GETRANGE:
      if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) *range = PBRANGE{m->low, m->high};
      return wParam ? m->low : m->high;
    case PBM_SETPOS:
      return SetPos(h, *m, static_cast<int>(static_cast<LPARAM>(wParam)));
    case PBM_DELTAPOS:
      return SetPos(h, *m, m->pos + static_cast<int>(static_cast<LPARAM>(wParam)));
    case PBM_GETPOS:
      return m->pos;
    case PBM_SETSTEP: {
      const int old = m->step;
      m->step = static_cast<int>(static_cast<LPARAM>(wParam));
      return old;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts again from the beginning.
      int next = m->pos + m->step;
      if (next > m->high) next = m->low + (next - m->high);
      return SetPos(h, *m, next);
    }
    case PBM_SETBARCOLOR: {
      const COLORREF old = m->barColor;
      m->barColor = static_cast<COLORREF>(lParam);
      WM().Invalidate(h, nullptr, true);
      return old;
    }
    case PBM_SETBKCOLOR: {
      const COLORREF old = m->bkColor;
      m->bkColor = static_cast<COLORREF>(lParam);
      WM().Invalidate(h, nullptr, true);
      return old;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintProgress(h, *s, *m);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

LRESULT IPAddressControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowState* s = WM().Find(h);
  IPAddressControl* m = EnsureControlModel<IPAddressControl>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      s->text = AddressText(*m);
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_CHAR:
      TypeAddress(h, *s, *m, static_cast<char32_t>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_LEFT && m->current > 0) --m->current;
      if (wParam == VK_RIGHT && m->current < 3) ++m->current;
      if (wParam == VK_HOME) m->current = 0;
      if (wParam == VK_END) m->current = 3;
      WM().Invalidate(h, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN: {
      if (WM().GetFocus() != h) WM().SetFocus(h);
      const int width = std::max(1, WM().GetClientRect(h).Width());
      if ((m = ControlModel<IPAddressControl>(h)))
        m->current = std::clamp(GET_X_LPARAM(lParam) * 4 / width, 0, 3);
      return 0;
    }
    case WM_SETTEXT:
      return FALSE;  // the address is set by IPM_SETADDRESS
    case IPM_CLEARADDRESS:
      std::fill(std::begin(m->fields), std::end(m->fields), -1);
      m->current = 0;
      s->text = AddressText(*m);
      WM().NotifyChanged(h, WindowChange::Text);
      ControlChanged(h, ControlChange::Value);
      return 0;
    case IPM_SETADDRESS: {
      const DWORD address = static_cast<DWORD>(lParam);
      m->fields[0] = FIRST_IPADDRESS(address);
      m->fields[1] = SECOND_IPADDRESS(address);
      m->fields[2] = THIRD_IPADDRESS(address);
      m->fields[3] = FOURTH_IPADDRESS(address);
      s->text = AddressText(*m);
      WM().NotifyChanged(h, WindowChange::Text);
      ControlChanged(h, ControlChange::Value);
      return TRUE;
    }
    case IPM_GETADDRESS: {
      DWORD address = 0;
      int filled = 0;
      for (int i = 0; i < 4; ++i) {
        address = (address << 8) | static_cast<DWORD>(std::max(0, m->fields[i]));
        if (m->fields[i] >= 0) ++filled;
      }
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = address;
      return filled;
    }
    case IPM_ISBLANK:
      return std::all_of(std::begin(m->fields), std::end(m->fields), [](int f) { return f < 0; })
                 ? TRUE
                 : FALSE;
    case IPM_SETFOCUS:
      m->current = std::clamp(static_cast<int>(wParam), 0, 3);
      WM().SetFocus(h);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintText(h, s->text, (s->style & WS_DISABLED) != 0);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

LRESULT HotKeyControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowState* s = WM().Find(h);
  HotKeyControl* m = EnsureControlModel<HotKeyControl>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      s->text = HotKeyName(0, 0);
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const UINT vk = static_cast<UINT>(wParam);
      if (IsModifier(vk)) return 0;
      UINT modifiers = 0;
      if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= HOTKEYF_SHIFT;
      if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= HOTKEYF_CONTROL;
      if (GetKeyState(VK_MENU) & 0x8000) modifiers |= HOTKEYF_ALT;
      if (lParam & KF_EXTENDED_BIT) modifiers |= HOTKEYF_EXT;
      // Backspace and Delete alone clear the key.
      if ((vk == VK_BACK || vk == VK_DELETE) && !(modifiers & ~HOTKEYF_EXT)) {
        SetHotKey(h, *s, *m, 0, 0);
      } else {
        SetHotKey(h, *s, *m, vk, modifiers);
      }
      return 0;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
      return 0;
    case WM_LBUTTONDOWN:
      if (WM().GetFocus() != h) WM().SetFocus(h);
      return 0;
    case WM_SETTEXT:
      return FALSE;
    case HKM_SETHOTKEY:
      m->key = LOBYTE(wParam);
      m->modifiers = HIBYTE(LOWORD(wParam));
      s->text = HotKeyName(m->key, m->modifiers);
      WM().NotifyChanged(h, WindowChange::Text);
      ControlChanged(h, ControlChange::Value);
      return 0;
    case HKM_GETHOTKEY:
      return static_cast<LRESULT>(MAKEWORD(m->key, m->modifiers));
    case HKM_SETRULES:
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintText(h, s->text, (s->style & WS_DISABLED) != 0);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}

// The level-1 ticket's keyboard and mouse: window switching with Ctrl+Tab, quick order entry (every
// key a quantity or price key, B and S the side), letters typed into the quantity or price going
// to the symbol box, keypad quantities, destination stepping, and the form dragged with the
// right button, which opens the ticket's menus when it was not moved.

#include "guilib/DragAndDropInfo.h"
#include "guilib/GuiHelpers.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "manager/windows/OrderFieldKeys.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/GlobalMemory.h"
#include "platform/ui/services/OleDataObject.h"
#include "utility/OrderText.h"

namespace {

constexpr UINT kMenuTicket = 376;

// GetKeyState reports a held key in the high bit and a toggle such as Caps Lock in the low bit, so
// only the high bit is tested. Its answer belongs to the message being handled, not to the key's
// physical state at this moment.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

// --- Keys ----------------------------------------------------------------------------------------

BOOL CLevelOneFrame::PreTranslateMessage(MSG* msg) {
  // Keys are offered in a fixed order: leaving link mode, hot keys, window switching, then the
  // entry keys. Returning TRUE swallows the message, so the focused control sees neither the key
  // nor the character made from it.
  if (!msg || !HasGlobal()) return CBaseFrame::PreTranslateMessage(msg);
  const bool keyDown = msg->message == WM_KEYDOWN;
  CMainFrame* main = StationWindows().GetMainWindow();
  // Escape is taken only while the main window is in link mode; at other times it goes on through
  // the steps below.
  if (keyDown && msg->wParam == VK_ESCAPE && main && main->IsLinkMode()) {
    CancelLinkMode();
    return TRUE;
  }
  if (TranslateHotKey(msg)) return TRUE;
  if (keyDown && Held(VK_CONTROL)) {
    // Going back is Ctrl+Shift+Tab or Ctrl+Left. It has to be decided before the forward test,
    // which accepts VK_TAB without looking at Shift.
    const bool back = (msg->wParam == VK_TAB && Held(VK_SHIFT)) || msg->wParam == VK_LEFT;
    if (back) {
      StationHub().ActivatePrevWindow(nullptr, this);
      return TRUE;
    }
    if (msg->wParam == VK_TAB || msg->wParam == VK_RIGHT) {
      StationHub().ActivateNextWindow(nullptr, this, 0, false);
      return TRUE;
    }
  }
  if (TranslateEntryKey(*msg)) return TRUE;
  // The hot keys were offered above, before the window keys.
  return CFrameWnd::PreTranslateMessage(msg);  // NOLINT(bugprone-parent-virtual-call)
}

bool CLevelOneFrame::TranslateEntryKey(const MSG& msg) {
  CLevelOneView* view = GetView();
  if (!view) return false;
  CQtyEdit& quantity = view->QuantityField();
  // In quick order mode each key press that gets here is consumed, Alt combinations included,
  // whether or not a field used it. Nothing typed can then land in the control that happens to
  // have the focus.
  if (m_quickOeMode && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
    // The virtual key code of a letter equals its capital letter, so B and S match with or without
    // Shift.
    if (msg.wParam == 'B' || msg.wParam == 'S') {
      ChooseSide(LoadResText(msg.wParam == 'B' ? 2709 : 2710));
    } else {
      StationWindows().HandleQtyFieldKey(msg, &quantity, &view->PriceBox().GetCombo().GetEdit(),
                                         this, &view->DestBox(), nullptr, m_position, nullptr);
    }
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    // Bit 30 of lParam says the key was already down. A held Enter repeats its key-down message,
    // and the repeats are turned away here so that one press acts once.
    if (msg.lParam & (1 << 30)) return false;
    // The keypad's Enter, Ctrl+Enter and, as the settings say, Enter transmit.
    const auto& misc = StationSettings().Misc;
    // The transmit key needs its own setting. Any other Enter passes at once with Ctrl held and
    // needs EnterXmit without it; for instance, with both settings off only Ctrl+Enter reaches
    // ApplySymbolEntry.
    if (IsTransmitKey(&msg)) {
      if (!misc.TransmitKey) return false;
    } else if (!Held(VK_CONTROL)) {
      if (!misc.EnterXmit) return false;
      CWnd* focus = GetFocus();
      CWnd& symbolBox = view->SymbolBox();
      // The focus may be on the combo box itself or on the edit control inside it, hence the
      // second test on the parent. In that case plain Enter only leaves the symbol box, and a
      // further Enter is needed to go on.
      if (misc.EnterXmitSymbol && focus &&
          (focus == &symbolBox || focus->GetParent() == &symbolBox)) {
        ReturnFromSymbolBox();
        return false;
      }
    }
    ApplySymbolEntry();
    return true;
  }
  SOrderFieldKeys fields;
  fields.quantity = &quantity;
  fields.price = &view->PriceBox();
  fields.priceEdit = &view->PriceBox().GetCombo().GetEdit();
  // Starts a new symbol with the typed letter, replacing what the box held. The caret is set
  // behind that one letter last, so the next letter is appended instead of overwriting a
  // selection.
  fields.typeSymbol = [view](const CString& letter) {
    view->SymbolBox().SetFocus();
    view->SymbolBox().SetWindowText(letter);
    view->SymbolBox().SetEditSel(1, 1);
  };
  // The address of m_focusTarget is handed over so that the call can note the field to which
  // ReturnFromSymbolBox goes back.
  return TranslateOrderFieldKey(msg, fields, &m_focusTarget);
}

void CLevelOneFrame::StepDestination(bool next) {
  CLevelOneView* view = GetView();
  if (!view || !HasGlobal()) return;
  StepDestinationBox(view->DestBox(), next);
}

// --- Quick order entry and the symbol box --------------------------------------------------------

void CLevelOneFrame::ReturnFromSymbolBox() {
  CLevelOneView* view = GetView();
  // With a remembered field whose window still exists, its whole text is selected and it gets the
  // focus. The symbol is not applied here, because taking the focus from the symbol box runs the
  // view's OnSymbolKillFocus, which does it. That handler also clears the target, so m_focusTarget
  // must not be used after SetFocus.
  if (m_focusTarget && view && m_focusTarget->GetSafeHwnd()) {
    m_focusTarget->SendMessage(EM_SETSEL, 0, -1);
    m_focusTarget->SetFocus();
    return;
  }
  ApplySymbolIfChanged("");
}

void CLevelOneFrame::ApplyTabOrder() {
  // Tab moves through sibling controls in their z-order, so the order is set by restacking them.
  // The old first stop is dropped at the start, leaving null when no entry names a usable stop.
  m_firstTabStop = nullptr;
  CLevelOneView* view = GetView();
  if (!view || !HasGlobal()) return;
  CWnd* previous = nullptr;
  for (const TabOrderEntry& entry : StationSettings().LevelOneTabOrder) {
    // Entries with a negative field or tab stop are skipped, as are fields this layout does not
    // have; the next usable control then follows the last one placed.
    if (entry.field < 0 || entry.tabStop < 0) continue;
    CWnd* control = view->GetOrderControl(entry.field);
    if (!control || !control->GetSafeHwnd()) continue;
    // The first control goes to the top and each later one directly behind its predecessor.
    // Entries for side, quantity and price therefore give exactly that Tab sequence.
    control->SetWindowPos(previous ? previous->GetSafeHwnd() : HWND_TOP, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool stop = entry.tabStop != 0;
    // The price field is built of nested windows, so a style change on the outer one alone would
    // not be enough.
    if (entry.field == CLevelOneView::kFieldPrice) {
      view->SetPriceTabStop(stop);
    } else {
      control->ModifyStyle(stop ? 0 : WS_TABSTOP, stop ? WS_TABSTOP : 0);
    }
    if (stop && !m_firstTabStop) m_firstTabStop = control;
    previous = control;
    // The instruction boxes stay together after the first of them.
    if (entry.field == CLevelOneView::kFieldInstructions) {
      if (CLevelOneViewEx* extended = GetViewEx()) previous = extended->PlaceCheckBoxGroup();
    }
  }
  if (m_firstTabStop) m_firstTabStop->SetFocus();
}

void CLevelOneFrame::AdjustFunariType(const CString& symbol) {
  // Only the extended form has the order type box, so the basic form leaves here. Calling this
  // again for the same kind of symbol changes nothing, as the entry is looked up before it is
  // added or removed.
  CLevelOneViewEx* view = GetViewEx();
  if (!view || !HasGlobal()) return;
  CComboBox& box = view->TypeBox();
  const int at = box.FindStringExact(-1, "FUNARI");
  if (!StationSymbols().IsJapanSymbol(symbol, true)) {
    if (at >= 0) box.DeleteString(static_cast<UINT>(at));
    return;
  }
  if (at >= 0) return;
  // The entry goes directly before the one with resource text 2681, or is added with AddString
  // when that text is not in the list.
  const int none = box.FindStringExact(-1, LoadResText(2681));
  if (none >= 0) {
    box.InsertString(none, "FUNARI");
  } else {
    box.AddString("FUNARI");
  }
}

void CLevelOneFrame::ToggleQuickOeMode() {
  m_quickOeMode = !m_quickOeMode;
  PaintSymbolBox();
  CLevelOneView* view = GetView();
  if (!view) return;
  // Entering the mode moves to the price and applies a symbol still waiting in the box. DropSymbol
  // relies on this and does not load the symbol itself in that case.
  if (m_quickOeMode) {
    view->PriceBox().GetCombo().GetEdit().SetFocus();
    ApplySymbolIfChanged("");
  } else {
    view->SymbolBox().SetFocus();
  }
}

void CLevelOneFrame::PaintSymbolBox() {
  CLevelOneView* view = GetView();
  COLORREF back = GetSysColor(COLOR_WINDOW);
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // Quick order mode wins over the colours of a pending symbol, and those win over the normal
  // window colours.
  if (m_quickOeMode) {
    back = RGB(0, 0, 0);
    text = RGB(255, 255, 255);
  } else if (view && view->GetSymbolText().Trim() != m_row.symbol) {
    // A typed symbol that is not loaded yet stands out.
    back = GetSysColor(COLOR_HIGHLIGHT);
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  // The view calls this on each idle pass and each edit, so the brush is rebuilt and the box
  // redrawn only when the background differs or there is no brush yet.
  const bool changed = back != m_symbolBoxBack || !m_symbolBrush;
  m_symbolBoxText = text;
  m_symbolBoxBack = back;
  if (!changed) return;
  if (!m_symbolBrush) m_symbolBrush = std::make_unique<CBrush>();
  // The old GDI brush has to be freed before a new one is created in the same object. Callers
  // should fetch the handle anew each time they paint, as OnCtlColor does.
  m_symbolBrush->DeleteObject();
  m_symbolBrush->CreateSolidBrush(back);
  if (view) view->SymbolBox().Invalidate();
}

HBRUSH CLevelOneFrame::GetSymbolBoxBrush() const {
  return m_symbolBrush ? static_cast<HBRUSH>(*m_symbolBrush) : nullptr;
}

// --- Dropped symbols -----------------------------------------------------------------------------

std::optional<CString> CLevelOneFrame::DroppedSymbol(COleDataObject* data) {
  // No value means that no text could be read and the drop is refused. An empty string means that
  // text came but held no symbol.
  if (!data) return std::nullopt;
  // The program's windows drag Unicode text; plain text from elsewhere is taken too.
  CString text;
  if (!data->ReadText(text, kMaxExternalDropBytes)) return std::nullopt;
  CDragAndDropInfo info;
  info.DecodeFixString(text);
  // The first of the second texts is preferred; the first listed symbol serves only when that one
  // is missing or blank.
  CString symbol = info.SecondTexts.IsEmpty() ? CString() : info.SecondTexts.GetHead();
  if (symbol.Trim().IsEmpty() && !info.Symbols.IsEmpty()) symbol = info.Symbols.GetHead();
  symbol.Trim();
  return symbol;
}

bool CLevelOneFrame::DropSymbol(COleDataObject* data) {
  const std::optional<CString> dropped = DroppedSymbol(data);
  if (!dropped) return false;
  const CString& symbol = *dropped;
  CLevelOneView* view = GetView();
  // A readable drop without a symbol still counts as handled, though the ticket stays as it is.
  if (symbol.IsEmpty() || !view) return true;
  view->SetSymbolText(symbol);
  if (HasGlobal() && StationSettings().QuickOE.AutoEnable && !m_quickOeMode) {
    ToggleQuickOeMode();
  } else {
    LoadSymbol("", false, true);
  }
  BringToFront();
  // The view is fetched again, as the pointer taken before the load and the activation may no
  // longer be the current one.
  if (CLevelOneView* now = GetView()) now->SideBox().SetFocus();
  return true;
}

// --- Dragging with the right button, and the menu ------------------------------------------------

void CLevelOneFrame::OnParentNotify(UINT message, LPARAM lParam) {
  CBaseFrame::OnParentNotify(message, lParam);
  if (LOWORD(message) != WM_RBUTTONDOWN) return;
  // The coordinates are signed 16-bit values: a low word of 0xFFFB is -5, not 65531. They are
  // relative to this frame even though a child control got the press.
  CPoint press(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  ClientToScreen(&press);
  m_rightDrag.Press(*this, press);
}

void CLevelOneFrame::OnMouseMove(UINT flags, CPoint point) {
  CPoint screen = point;
  // The drag works in screen coordinates, since client coordinates would shift along with the
  // window being moved.
  ClientToScreen(&screen);
  if (!m_rightDrag.Move(*this, screen)) CBaseFrame::OnMouseMove(flags, point);
}

void CLevelOneFrame::OnRButtonUp(UINT flags, CPoint point) {
  // Without a press noted by OnParentNotify the release is an ordinary one and belongs to the base
  // class.
  if (!m_rightDrag.IsDragging()) {
    CBaseFrame::OnRButtonUp(flags, point);
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  // A press that did not move the window away opens the menu.
  if (m_rightDrag.Release(*this, screen, -1)) ShowContextMenu(screen);
}

void CLevelOneFrame::ShowContextMenu(CPoint screen) {
  ShowOrderWindowMenu(*this, kMenuTicket, screen);
}

#pragma once
// The trader's keys into the level-1 ticket, as they reach it through the input path: a click
// into the quantity, Shift+Tab back to the side and its letter, on to the quantity, then field
// by field with Tab, each field taking its whole text on the way in, and a click on the send
// button.

#include <cstddef>
#include <iterator>

#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"

// The ticket on top and painted, as on screen (its boxes take over their edits when painted).
inline void ShowTicket(CLevelOneFrame& frame) {
  frame.ShowWindow(SW_SHOW);
  frame.BringWindowToTop();
  WindowManager::Get().PaintPending();
}

inline void TypeTicketOrder(CLevelOneFrame& frame, char side, const char* qty, const CString& price,
                            const char* account, const char* dest) {
  CLevelOneView& view = *frame.GetView();
  // Each key comes after what the windows posted before it.
  const auto settle = [] { CMsgLoop::Current()->PumpPending(); };
  ShowTicket(frame);
  ClickAt(&view.QuantityField(), CPoint(4, 4));
  PressKey(VK_TAB, HOTKEYF_SHIFT);
  PressKey(static_cast<UINT>(side));
  settle();
  if (CWnd::GetFocus() == &view.SideBox()) PressKey(VK_TAB);
  // The quantity, the symbol as it stands, the price, the account and the destination.
  const char* fields[] = {qty, nullptr, price.GetString(), account, dest};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i > 0) PressKey(VK_TAB);
    if (fields[i]) TypeText(fields[i]);
    settle();
  }
  CRect send;
  view.SendButton().GetClientRect(&send);
  ClickAt(&view.SendButton(), send.CenterPoint());
  settle();
}

// What the form shows of the order.
struct STicketShown {
  CString side;
  CString quantity;
  CString price;
};

inline STicketShown TicketShown(CLevelOneView& view) {
  STicketShown shown;
  view.SideBox().GetWindowText(shown.side);
  view.QuantityField().GetWindowText(shown.quantity);
  shown.price = view.GetPriceText();
  return shown;
}

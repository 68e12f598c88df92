#pragma once
// A logged-in session that opens the level-1 ticket as the trader does: the main window's
// command, a symbol typed in, its quote loaded from the test quote server.

#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"

class TicketSession : public LoggedInSession {
 protected:
  static constexpr UINT kCmdOpenTicket = 32892;

  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  CLevelOneView& OpenTicketOn(const char* symbol) {
    MainFrame().SendMessage(WM_COMMAND, kCmdOpenTicket);
    m_frame = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    CLevelOneView& view = *m_frame->GetView();
    view.SetSymbolText(symbol);
    m_frame->ApplySymbolIfChanged("");
    EXPECT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
    return view;
  }

  CLevelOneFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

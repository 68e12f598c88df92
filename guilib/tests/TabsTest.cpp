/*
 * Drives a tab control subclassed onto a ready-made SysTabControl32 window, and a tabbed frame
 * that switches between views. The fixture creates the window, fills it with four tabs and only
 * then subclasses it, so the overrides of CTradingTabs decide about tabs that already exist. The
 * tests change `enabled` and `canLeave` between steps, send keys, clicks, messages or direct
 * calls, and read the selection back. The frame test needs none of that fixture and destroys its
 * own window.
 */
#include "guilib/OrvTabCtrl.h"
#include "guilib/TabbedFrameWnd.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/View.h"

namespace {

constexpr UINT kTabId = 1700;

// Tabs Quotes, Orders, Trades, Positions; the enabled ones and leaving are the test's to say.
class CTradingTabs : public COrvTabCtrl {
 public:
  // One flag per tab index. Trades, index 2, starts disabled, so a step right from Orders has to
  // land on 3.
  std::vector<bool> enabled{true, true, false, true};
  bool canLeave = true;
  bool IsTabEnabled(int index) const override {
    // The range test comes first, so an index such as -1 or 4 counts as disabled and the vector is
    // not read outside its bounds.
    return index >= 0 && index < static_cast<int>(enabled.size()) &&
           enabled[static_cast<std::size_t>(index)];
  }
  bool CanLeaveTab(int) const override { return canLeave; }
};

class DisabledTabs : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    CREATESTRUCT cs;
    cs.lpszClass = "SysTabControl32";
    cs.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    cs.x = 10;
    cs.y = 10;
    cs.cx = 400;
    cs.cy = 200;
    cs.hwndParent = m_parent.GetSafeHwnd();
    cs.hMenuOrId = kTabId;
    ASSERT_TRUE(WindowManager::Get().Create(cs, nullptr));
    CTabCtrl* plain = static_cast<CTabCtrl*>(m_parent.GetDlgItem(kTabId));
    for (const char* text : {"Quotes", "Orders", "Trades", "Positions"})
      plain->InsertItem(plain->GetItemCount(), text);
    // Subclassing finds the window by its ID under m_parent, so the window has to exist by now.
    ASSERT_TRUE(m_tabs.SubclassDlgItem(kTabId, &m_parent));
    // Key sends its presses to whatever has the focus, so the tabs must hold it before a test
    // starts.
    m_tabs.SetFocus();
  }
  // GetItemRect answers in client coordinates while the injected clicks need screen coordinates,
  // hence the conversion of the centre.
  CPoint TabPoint(int index) {
    CRect r;
    m_tabs.GetItemRect(index, &r);
    return ClientToScreenPoint(&m_tabs, r.CenterPoint());
  }
  void Key(UINT vk, UINT modifiers = 0) {
    PressKey(vk, modifiers);
    Pump();
  }

  CTradingTabs m_tabs;
};

TEST_F(DisabledTabs, ArrowsSkipDisabledTabsWithoutWrappingAndCtrlTabWraps) {
  m_tabs.SetActiveTab(1);
  Key(VK_RIGHT);
  EXPECT_EQ(m_tabs.GetCurSel(), 3) << "over the disabled Trades";
  Key(VK_RIGHT);
  EXPECT_EQ(m_tabs.GetCurSel(), 3) << "no wrap";
  // The message goes straight to TranslatePropSheetMsg and carries only VK_TAB, so the Ctrl state
  // has to be set separately. From tab 3 the next one wraps to 0.
  MSG msg{m_tabs.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
  SetKeyState(VK_CONTROL, true, false);
  EXPECT_EQ(m_tabs.TranslatePropSheetMsg(&msg), 1);
  EXPECT_EQ(m_tabs.GetCurSel(), 0) << "Ctrl+Tab wraps";
  // With Ctrl still down, Page Up goes the other way: from 0 back round to 3.
  msg.wParam = VK_PRIOR;
  EXPECT_EQ(m_tabs.TranslatePropSheetMsg(&msg), 1);
  EXPECT_EQ(m_tabs.GetCurSel(), 3);
  // A key that does not switch tabs answers 0, even with Ctrl held.
  msg.wParam = 'A';
  EXPECT_EQ(m_tabs.TranslatePropSheetMsg(&msg), 0);
  // Ctrl is released first so that the next key is a plain arrow, which goes from 3 over the
  // disabled 2 to 1.
  SetKeyState(VK_CONTROL, false, false);
  Key(VK_LEFT);
  EXPECT_EQ(m_tabs.GetCurSel(), 1);

  // The second argument allows wrapping: nothing follows 3 without it, while going back from 0
  // with it reaches 3.
  EXPECT_EQ(m_tabs.NextEnabledTab(3, false), -1);
  EXPECT_EQ(m_tabs.PrevEnabledTab(0, true), 3);
  // Only index 2 is enabled now, so a full round from 2 meets no tab but the start itself.
  m_tabs.enabled = {false, false, true, false};
  EXPECT_EQ(m_tabs.NextEnabledTab(2, true), -1) << "never the start tab";
}

TEST_F(DisabledTabs, ClicksOnADisabledTabAndLeavingARefusingTabChangeNothing) {
  m_tabs.SetActiveTab(0);
  InjectClick(TabPoint(2));
  EXPECT_EQ(m_tabs.GetCurSel(), 0);
  InjectClick(TabPoint(3));
  EXPECT_EQ(m_tabs.GetCurSel(), 3);
  // The click and the arrow both aim at tab 1, which is enabled, so only the refusal to leave tab
  // 3 can hold the selection.
  m_tabs.canLeave = false;
  InjectClick(TabPoint(1));
  Key(VK_LEFT);
  EXPECT_EQ(m_tabs.GetCurSel(), 3) << "neither clicks nor keys leave it";
}

TEST_F(DisabledTabs, OnlyANegativeAnswerStopsSetActiveTab) {
  LRESULT answer = 1;
  // The handler claims TCN_SELCHANGING alone and returns false for other codes. It captures
  // `answer` by reference, so assigning to it later changes the reply.
  m_parent.notifyAnswer = [&](const NMHDR& nm, LRESULT& result) {
    if (nm.code != TCN_SELCHANGING) return false;
    result = answer;
    return true;
  };
  EXPECT_EQ(m_tabs.SetActiveTab(1), 1);
  EXPECT_EQ(m_tabs.GetCurSel(), 1);
  answer = -1;
  EXPECT_EQ(m_tabs.SetActiveTab(3), 0);
  EXPECT_EQ(m_tabs.GetCurSel(), 1);
  const std::vector<UINT> codes = m_parent.NotifyCodes(kTabId);
  // Two changes were asked for and one was refused: the refused one sends no TCN_SELCHANGE.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), TCN_SELCHANGE), 1);
}

TEST_F(DisabledTabs, DisabledTabsAreEmbossedInGrey) {
  m_tabs.Invalidate();
  const DisplayList picture = Picture(&m_tabs);
  std::vector<TextHit> trades;
  for (const TextHit& hit : picture.AllTexts())
    if (hit.text == "Trades") trades.push_back(hit);
  // The embossed look takes two drawings of the same text: the highlight first, then the grey text
  // one pixel further left on top of it. Swapping them would put the highlight over the grey.
  ASSERT_EQ(trades.size(), 2u);
  EXPECT_EQ(trades[0].textColor, GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(trades[1].textColor, GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(trades[1].rect.left, trades[0].rect.left - 1);
  const auto orders = picture.FindText("Orders");
  ASSERT_TRUE(orders);
  EXPECT_EQ(orders->textColor, GetSysColor(COLOR_BTNTEXT));
}

// A view that says which one it is.
class CNumberedView : public CView {
  // The frame makes its views from the runtime class in the create context, which needs dynamic
  // creation.
  DECLARE_DYNCREATE(CNumberedView)

 protected:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CNumberedView, CView)

using TabbedFrames = ControlWindowsTest;

TEST_F(TabbedFrames, ASecondViewIsShownAndTheFirstHidden) {
  auto* frame = new CTabbedFrameWnd;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CNumberedView);
  ASSERT_TRUE(frame->Create(nullptr, "Monitor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(50, 50, 650, 450), nullptr, nullptr, 0, &context));
  // Create has already made the first view from the context, before there is a tab for it.
  ASSERT_EQ(frame->GetViewCount(), 1);
  frame->GetTabCtrl().InsertItem(0, "Orders");
  frame->GetTabCtrl().InsertItem(1, "Trades");
  // On a frame that already has its window, LoadFrame adds another view of the context's class and
  // activates it.
  ASSERT_TRUE(frame->LoadFrame(0, 0, nullptr, &context));
  ASSERT_EQ(frame->GetViewCount(), 2);
  EXPECT_EQ(frame->GetActiveIndex(), 1);
  EXPECT_FALSE(frame->GetView(0)->IsWindowVisible());
  EXPECT_FALSE(frame->GetView(0)->IsWindowEnabled());
  EXPECT_TRUE(frame->GetView(1)->IsWindowVisible());
  EXPECT_EQ(frame->GetActiveView(), frame->GetView(1));
  EXPECT_EQ(frame->GetTabCtrl().GetCurSel(), 1);
  // The view fills the tab's display area less 2 pixels above the tabs along the bottom.
  CRect area;
  // Both rectangles are brought into the tab control's client coordinates before they are
  // compared; GetWindowRect alone would give screen coordinates.
  frame->GetTabCtrl().GetClientRect(&area);
  frame->GetTabCtrl().AdjustRect(FALSE, &area);
  CRect view;
  frame->GetView(1)->GetWindowRect(&view);
  frame->GetTabCtrl().ScreenToClient(&view);
  EXPECT_EQ(view, CRect(area.left, area.top, area.right, area.bottom - 2));
  frame->SetActiveView(5);
  EXPECT_EQ(frame->GetActiveIndex(), 1) << "an index outside the views does nothing";
  frame->SetActiveView(0);
  EXPECT_TRUE(frame->GetView(0)->IsWindowVisible());
  EXPECT_FALSE(frame->GetView(1)->IsWindowVisible());
  frame->DestroyWindow();
}

}  // namespace

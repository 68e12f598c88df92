/*
 * Opens real frame windows with bars, splitters and form views, then checks where they land, how
 * commands travel and what gets painted. The bars' fixture builds a frame whose OnCreate adds the
 * bars around a view made from the create context. Injected clicks go from a bar to the view,
 * whose handlers log into the list behind Commands(), while update handlers read s_canSend; both
 * are static, so the fixture resets them before it creates the frame. Update handlers take effect
 * here when IdleUpdate sends the idle message by hand. The splitter tests build their panes in
 * OnCreateClient instead, and each test destroys the frame it opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/loop/Messaging.h"
#include "platform/ui/bars/DialogBar.h"
#include "platform/ui/bars/SplitterWnd.h"
#include "platform/ui/bars/StatusBar.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FormView.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/tests/ControlsTest.h"

namespace {

constexpr UINT ID_MAIL = 32775;
constexpr UINT ID_SEND = 32776;
constexpr UINT ID_CANCEL_ALL = 32777;
constexpr UINT ID_REFRESH = 1101;
constexpr UINT kDialogBarTemplate = 139;
constexpr UINT kDialogBarId = 501;
constexpr UINT ID_INDICATOR_TIME = 59137;
constexpr UINT ID_INDICATOR_LINK = 59138;

// The log is shared by the view's handlers and the tests, because the framework creates the view
// from its runtime class and the fixture holds it as a plain CView. It outlives a test, so the
// fixture clears it first.
std::vector<std::string>& Commands() {
  static std::vector<std::string> commands;
  return commands;
}

// The view of a frame with bars: it handles the bars' commands and says which are enabled.
class CBarsView : public CView {
  DECLARE_DYNCREATE(CBarsView)

 public:
  // Static so that a test can change it without reaching the view object. The new value shows on
  // the bars after the next IdleUpdate, not at once.
  static inline bool s_canSend = true;

 protected:
  void OnMail() { Commands().push_back("mail"); }
  void OnSend() { Commands().push_back("send"); }
  void OnRefresh() { Commands().push_back("refresh"); }
  void OnUpdateSend(CCmdUI* ui) { ui->Enable(s_canSend); }
  void OnUpdateRefresh(CCmdUI* ui) { ui->Enable(s_canSend); }
  void OnUpdateTime(CCmdUI* ui) { ui->SetText("09:30:00"); }
  DECLARE_MESSAGE_MAP()
};

// The gaps in this map matter. ID_MAIL has a command handler but no update handler and must stay
// enabled, while ID_CANCEL_ALL has neither and must end up disabled.
IMPLEMENT_DYNCREATE(CBarsView, CView)
BEGIN_MESSAGE_MAP(CBarsView, CView)
ON_COMMAND(ID_MAIL, OnMail)
ON_COMMAND(ID_SEND, OnSend)
ON_BN_CLICKED(ID_REFRESH, OnRefresh)
ON_UPDATE_COMMAND_UI(ID_SEND, OnUpdateSend)
ON_UPDATE_COMMAND_UI(ID_REFRESH, OnUpdateRefresh)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_TIME, OnUpdateTime)
END_MESSAGE_MAP()

// A status bar with a pane it paints itself, as the station's coloured panes.
class CColourStatusBar : public CStatusBar {
 public:
  std::vector<UINT> drawn;
  // itemID is the pane's index, not its command id, so the test looks for 2. The solid green is
  // what it later finds at the pane's centre.
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    drawn.push_back(item->itemID);
    CDC::FromHandle(item->hDC)->FillSolidRect(item->rcItem, RGB(0, 160, 0));
  }
};

class CBarsFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CBarsFrame)

 public:
  CToolBar m_leftBar;
  CToolBar m_topBar;
  CDialogBar m_dialogBar;
  CColourStatusBar m_statusBar;

 protected:
  // The order of creation decides the order of layout: bars made earlier lie nearer to their edge.
  // The base class runs first, and -1 from any step makes the creation of the frame fail.
  int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (!m_leftBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS,
                            CRect(0, 0, 0, 0), IDW_TOOLBAR) ||
        !m_leftBar.LoadToolBar(110))
      return -1;
    // Without WS_VISIBLE this bar starts hidden and takes no room until ShowControlBar shows it.
    // It loads the same buttons as the left bar but has its own id.
    if (!m_topBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, CRect(0, 0, 0, 0),
                           kTopToolBarId) ||
        !m_topBar.LoadToolBar(110))
      return -1;
    if (!m_dialogBar.Create(this, kDialogBarTemplate, CBRS_TOP, kDialogBarId)) return -1;
    // ID_SEPARATOR makes pane 0 the plain text pane that stretches. The other two take their ids
    // from the array, which is how CommandToIndex finds ID_INDICATOR_LINK at 2.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_TIME, ID_INDICATOR_LINK};
    if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 3)) return -1;
    // Turns pane 2 into an owner-drawn one, 30 wide, so that its painting goes through DrawItem.
    // This has to follow SetIndicators, which creates the panes.
    m_statusBar.SetPaneInfo(2, ID_INDICATOR_LINK, SBPS_OWNERDRAW, 30);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// OnCreate is reached through the ON_WM_CREATE entry below; without it the frame would open with
// no bars.
IMPLEMENT_DYNCREATE(CBarsFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

class Bars : public ControlsTest {
 protected:
  // The statics are reset before the frame exists, as its view may use them from the start.
  // InitialUpdateFrame comes before GetActiveView so that the view is active and can be fetched.
  Bars() {
    Commands().clear();
    CBarsView::s_canSend = true;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CBarsView);
    m_frame = new CBarsFrame;
    EXPECT_TRUE(m_frame->Create(nullptr, "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(100, 100, 700, 500), nullptr, nullptr, 0, &context));
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    m_view = m_frame->GetActiveView();
  }
  ~Bars() override {
    if (IsWindow(m_frameHwnd())) m_frame->DestroyWindow();
  }
  HWND m_frameHwnd() const { return m_frame->GetSafeHwnd(); }
  // A window's rectangle in the frame's client coordinates.
  CRect Placement(CWnd* wnd) const {
    CRect r;
    wnd->GetWindowRect(&r);
    m_frame->ScreenToClient(&r);
    return r;
  }
  // Stands in for the idle pass of a running message loop. The frame gets the message itself and
  // then its descendants, because the bars are child windows. TRUE as the first parameter asks for
  // items without a handler to be disabled.
  void IdleUpdate() {
    m_frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }

  CBarsFrame* m_frame = nullptr;
  CView* m_view = nullptr;
};

TEST_F(Bars, BarsTakeTheirEdgesAndTheViewTheRest) {
  CRect client;
  m_frame->GetClientRect(&client);
  const CRect dialogBar = Placement(&m_frame->m_dialogBar);
  const CRect left = Placement(&m_frame->m_leftBar);
  const CRect status = Placement(&m_frame->m_statusBar);
  const CRect view = Placement(m_view);
  EXPECT_EQ(dialogBar.top, 0);
  EXPECT_EQ(dialogBar.Width(), client.Width());
  EXPECT_EQ(dialogBar.Height(), 28 + 2) << "the template's height and the bottom border";
  EXPECT_EQ(left.top, dialogBar.bottom);
  EXPECT_EQ(left.Width(), 31 + 2) << "a 24-pixel picture, the button's edges and the border";
  EXPECT_EQ(status.bottom, client.bottom);
  // The view gets exactly what is left: right of the left bar, below the dialog bar and above the
  // status bar. The hidden top toolbar must not take any of it.
  EXPECT_EQ(view, CRect(left.right, dialogBar.bottom, client.right, status.top));
  EXPECT_FALSE(m_frame->m_topBar.IsWindowVisible());

  // FALSE as the last argument means no delay, so the new layout can be measured on the next line.
  m_frame->ShowControlBar(&m_frame->m_topBar, TRUE, FALSE);
  EXPECT_EQ(Placement(&m_frame->m_topBar).top, 0) << "the top toolbar was made first";
  EXPECT_EQ(Placement(m_view).top, Placement(&m_frame->m_dialogBar).bottom);
  // Hidden again so that nothing is left at the top once the dialog bar moves down; the check that
  // the view starts at 0 depends on it.
  m_frame->ShowControlBar(&m_frame->m_topBar, FALSE, FALSE);

  // The banner moves to the bottom when its style says so.
  m_frame->m_dialogBar.SetBarStyle(CBRS_BOTTOM);
  // The new style is applied by this layout pass. The status bar keeps the lowest edge, so the
  // dialog bar ends where the status bar begins.
  m_frame->RecalcLayout();
  EXPECT_EQ(Placement(&m_frame->m_dialogBar).bottom, Placement(&m_frame->m_statusBar).top);
  EXPECT_EQ(Placement(m_view).top, 0);
  EXPECT_EQ(m_frame->GetControlBar(kDialogBarId), &m_frame->m_dialogBar);
}

TEST_F(Bars, BarCommandsReachTheViewAndFollowItsUpdates) {
  CRect mail;
  m_frame->m_leftBar.GetItemRect(m_frame->m_leftBar.CommandToIndex(ID_MAIL), &mail);
  ClickAt(&m_frame->m_leftBar, mail.CenterPoint());
  CWnd* refresh = m_frame->m_dialogBar.GetDlgItem(ID_REFRESH);
  // The button belongs to the dialog bar, yet its click is handled by the view's ON_BN_CLICKED
  // entry: the bar passes commands on to the frame's routing.
  ClickAt(refresh, CPoint(5, 5));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"mail", "refresh"}));

  CBarsView::s_canSend = false;
  IdleUpdate();
  CToolBarCtrl& buttons = m_frame->m_leftBar.GetToolBarCtrl();
  EXPECT_FALSE(buttons.IsButtonEnabled(ID_SEND));
  EXPECT_FALSE(buttons.IsButtonEnabled(ID_CANCEL_ALL)) << "no handler: disabled";
  EXPECT_TRUE(buttons.IsButtonEnabled(ID_MAIL));
  EXPECT_FALSE(refresh->IsWindowEnabled());
  CRect send;
  m_frame->m_leftBar.GetItemRect(m_frame->m_leftBar.CommandToIndex(ID_SEND), &send);
  // Lets enough time pass that the next press on the same bar is not taken for a double click.
  Advance(1000);
  ClickAt(&m_frame->m_leftBar, send.CenterPoint());
  EXPECT_EQ(Commands().size(), 2u) << "a disabled button sends nothing";
  EXPECT_EQ(m_frame->m_statusBar.GetPaneText(1), "09:30:00") << "panes take texts from updates";
}

TEST_F(Bars, ToolbarButtonsCanBeHiddenAndSeparatorsWidenedToHoldAControl) {
  CToolBar& bar = m_frame->m_leftBar;
  m_frame->ShowControlBar(&m_frame->m_topBar, TRUE, FALSE);
  CToolBar& top = m_frame->m_topBar;
  CRect cancel;
  top.GetItemRect(3, &cancel);
  // For a separator the last argument is a width in pixels, not a picture index. Index 2 is the
  // separator between Send at 1 and the button at 3, so that button must now start where the 77
  // pixels end.
  top.SetButtonInfo(2, ID_SEPARATOR, TBBS_SEPARATOR, 77);
  CRect separator, moved;
  top.GetItemRect(2, &separator);
  top.GetItemRect(3, &moved);
  EXPECT_EQ(separator.Width(), 77);
  EXPECT_EQ(moved.left, separator.right) << "the buttons after it move along";
  // A hidden button keeps its index, so CommandToIndex still finds it, but its rectangle is empty.
  top.GetToolBarCtrl().HideButton(ID_SEND, TRUE);
  CRect hidden;
  top.GetItemRect(top.CommandToIndex(ID_SEND), &hidden);
  EXPECT_TRUE(hidden.IsRectEmpty());
  UINT id = 0, style = 0;
  int image = 0;
  // Read from the left bar, which this test has not changed: index 1 still gives Send with picture
  // 1, enabled.
  bar.GetButtonInfo(1, id, style, image);
  EXPECT_EQ(id, ID_SEND);
  EXPECT_EQ(image, 1);
  EXPECT_EQ(style & TBBS_DISABLED, 0u);
}

TEST_F(Bars, StatusPanesShowTheirTextAtOnceAndOwnerDrawnOnesPaintThemselves) {
  CColourStatusBar& status = m_frame->m_statusBar;
  // Brings everything up to date first. There is no second Paint after SetPaneText, so the text
  // can be on the screen only if the bar repainted itself.
  m_screen->Paint();
  status.SetPaneText(0, "Connected");
  auto screen = WindowManager::Get().Screen(status.m_hWnd);
  EXPECT_TRUE(screen->FindText("Connected")) << "no paint had to be asked for";
  ASSERT_FALSE(status.drawn.empty());
  EXPECT_EQ(status.drawn.back(), 2u);
  CRect link;
  status.GetItemRect(2, &link);
  EXPECT_EQ(screen->ColorAt(link.CenterPoint()), RGB(0, 160, 0));
  CRect time, first;
  status.GetItemRect(1, &time);
  status.GetItemRect(0, &first);
  CRect bar;
  status.GetClientRect(&bar);
  EXPECT_EQ(link.right, bar.right) << "the first pane stretches, the others sit at the right";
  EXPECT_LT(first.right, time.left);
  EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_LINK), 2);
}

TEST_F(Bars, ToolbarButtonsShowTheTipOfTheirCommand) {
  CRect send;
  m_frame->m_leftBar.GetItemRect(1, &send);
  InjectMouseMove(ClientToScreenPoint(&m_frame->m_leftBar, send.CenterPoint()));
  // Ten milliseconds past the initial delay, with the mouse resting on the button.
  Advance(kToolTipInitialDelay + 10);
  CString tip;
  // The tip is a top-level window of its own, so it is looked for by class and visibility. If none
  // is shown, tip stays empty and the comparison fails.
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    WindowState* s = WindowManager::Get().Find(h);
    if (s && s->wndClass->name == "tooltips_class32" && (s->style & WS_VISIBLE)) tip = s->text;
  }
  EXPECT_EQ(tip, "Send");
}

// Two views one above the other, as the news and order monitor windows have.
class CPaneView : public CView {
  DECLARE_DYNCREATE(CPaneView)
};
IMPLEMENT_DYNCREATE(CPaneView, CView)

class CSplitFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CSplitFrame)

 public:
  CSplitterWnd m_rows;
  CSplitterWnd m_columns;
  // Must be set before Create, because OnCreateClient reads it while the window is being made.
  bool m_nested = false;

 protected:
  // CreateStatic has to come before the CreateView calls that fill its panes. The chain stops at
  // the first failure and its FALSE makes the creation of the frame fail.
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    if (!m_nested) {
      return m_rows.CreateStatic(this, 2, 1) &&
             m_rows.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(0, 150), context) &&
             m_rows.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(0, 100), context);
    }
    // The inner splitter takes the place of a view: it is a child of m_columns and carries the id
    // of cell (0, 1), by which GetPane(0, 1) finds it. The outer splitter must therefore exist
    // first.
    return m_columns.CreateStatic(this, 1, 2) &&
           m_columns.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(120, 0), context) &&
           m_rows.CreateStatic(&m_columns, 2, 1, WS_CHILD | WS_VISIBLE,
                               m_columns.IdFromRowCol(0, 1)) &&
           m_rows.CreateView(0, 0, RUNTIME_CLASS(CPaneView), CSize(0, 100), context) &&
           m_rows.CreateView(1, 0, RUNTIME_CLASS(CPaneView), CSize(0, 100), context);
  }
};
IMPLEMENT_DYNCREATE(CSplitFrame, CFrameWnd)

class Splitters : public ControlsTest {
 protected:
  CSplitFrame* Open(bool nested) {
    auto* frame = new CSplitFrame;
    frame->m_nested = nested;
    CCreateContext context;
    EXPECT_TRUE(frame->Create(nullptr, "News", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 500, 450), nullptr, nullptr, 0, &context));
    frame->InitialUpdateFrame(nullptr, TRUE);
    return frame;
  }
};

TEST_F(Splitters, PanesTakeTheirIdealSizesAndTheUserMovesTheBar) {
  CSplitFrame* frame = Open(false);
  CSplitterWnd& rows = frame->m_rows;
  EXPECT_EQ(frame->GetActiveView(), rows.GetPane(0, 0)) << "the first pane's view is active";
  int top = 0, bottom = 0, minimum = 0;
  rows.GetRowInfo(0, top, minimum);
  rows.GetRowInfo(1, bottom, minimum);
  CRect client;
  rows.GetClientRect(&client);
  EXPECT_EQ(top, 150);
  // The last row takes the remaining height, so its ideal of 100 from CreateView does not count
  // here.
  EXPECT_EQ(bottom, client.Height() - 150 - CSplitterWnd::kSplitterBar);

  const CPoint bar = ClientToScreenPoint(&rows, CPoint(50, 150 + CSplitterWnd::kSplitterBar / 2));
  InjectMouseDown(bar);
  InjectMouseMove(CPoint(bar.x, bar.y + 40));
  InjectMouseUp(CPoint(bar.x, bar.y + 40));
  rows.GetRowInfo(0, top, minimum);
  // The row's new height is the pointer's own position: pressed at 150 plus half the bar and moved
  // by 40. The offset at which the bar was grabbed is not taken off.
  EXPECT_EQ(top, 150 + 40 + CSplitterWnd::kSplitterBar / 2);
  CRect pane;
  rows.GetPane(1, 0)->GetWindowRect(&pane);
  rows.ScreenToClient(&pane);
  EXPECT_EQ(pane.top, top + CSplitterWnd::kSplitterBar);

  // The new ideal takes effect in RecalcLayout. As it exceeds the client height, nothing is left
  // for row 1, whose height becomes 0.
  rows.SetRowInfo(0, 99999, 10);
  rows.RecalcLayout();
  rows.GetRowInfo(1, bottom, minimum);
  EXPECT_EQ(bottom, 0);
  EXPECT_FALSE(rows.GetPane(1, 0)->IsWindowVisible()) << "an ideal of 99999 hides the other pane";
  frame->DestroyWindow();
}

TEST_F(Splitters, ASplitterNestsInAPaneOfAnother) {
  CSplitFrame* frame = Open(true);
  CWnd* inner = frame->m_columns.GetPane(0, 1);
  EXPECT_EQ(inner, &frame->m_rows);
  CRect r;
  frame->m_rows.GetPane(1, 0)->GetWindowRect(&r);
  frame->m_columns.ScreenToClient(&r);
  // The left column's 120 and one bar come before the inner splitter, measured in the outer one's
  // coordinates. The inner pane adds no offset of its own.
  EXPECT_EQ(r.left, 120 + CSplitterWnd::kSplitterBar);
  // The search for the frame must climb through both splitters.
  EXPECT_EQ(frame->m_rows.GetPane(0, 0)->GetParentFrame(), frame);
  frame->DestroyWindow();
}

class CTicketForm : public CFormView {
  DECLARE_DYNCREATE(CTicketForm)

 public:
  // 7 is the id of the dialog template that gives the form its size, expected below as 320 by 120.
  CTicketForm() : CFormView(7) {}
};
IMPLEMENT_DYNCREATE(CTicketForm, CFormView)

class CFormFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CFormFrame)

 public:
  CDialogBar m_bar;

 protected:
  // The bar sits at the bottom, so the frame's client height must be the form's height plus the
  // bar's.
  int OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    return m_bar.Create(this, kDialogBarTemplate, CBRS_BOTTOM, kDialogBarId) ? 0 : -1;
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFormFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CFormFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(Splitters, AFormViewSizesItsFrameAroundItselfAndItsBars) {
  auto* frame = new CFormFrame;
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CTicketForm);
  ASSERT_TRUE(frame->Create(nullptr, "Ticket", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(0, 0, 800, 600), nullptr, nullptr, 0, &context));
  frame->InitialUpdateFrame(nullptr, TRUE);
  auto* form = static_cast<CTicketForm*>(frame->GetActiveView());
  // The frame was opened at 800 by 600, far larger than the form, so the sizes below can only come
  // from this call. FALSE lets it grow as well as shrink.
  form->ResizeParentToFit(FALSE);
  CRect client;
  form->GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(320, 120));
  CRect frameClient, bar;
  frame->GetClientRect(&frameClient);
  frame->m_bar.GetWindowRect(&bar);
  EXPECT_EQ(frameClient.Height(), 120 + bar.Height());
  frame->DestroyWindow();
}

}  // namespace

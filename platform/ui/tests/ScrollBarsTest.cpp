/*
 * Checks scroll bars in two settings: a bare window that moves its own bars, and stock controls
 * that keep theirs in step with their content. Injected mouse events reach the bars, which send
 * scroll messages; CScroller logs them and sets the new position, and the tests compare the log,
 * the position and the layout of the bar. Time is advanced by hand, so the repeats of a held
 * button can be counted exactly. Further tests read the recorded drawing operations. The theme
 * look is a shared setting, and a test that changes it puts Classic back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"
#include "platform/ui/tests/ControlsTest.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/ScrollBar.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

// One logged scroll message. The bar is null for a window's own bar and set for a separate scroll
// bar control; the defaulted comparison covers all four fields.
struct Heard {
  UINT msg;
  UINT code;
  int pos;
  HWND bar;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// A window that scrolls the way views do: it logs every scroll message and moves its bar for
// steps, pages and the thumb.
class CScroller : public CWnd {
 public:
  std::vector<Heard> heard;
  std::vector<int> trackPositions;  // SIF_TRACKPOS read while the thumb moves
  std::vector<CSize> sizes;

  BOOL Make(CWnd* parent, const CRect& rect, DWORD extra) {
    return Create(nullptr, "", WS_CHILD | WS_VISIBLE | extra, rect, parent, 77);
  }
  std::vector<UINT> Codes(UINT msg) const {
    std::vector<UINT> codes;
    for (const Heard& h : heard)
      if (h.msg == msg) codes.push_back(h.code);
    return codes;
  }

 protected:
  // Shared by both directions. It works out the wanted position from the bar's current state and
  // leaves clamping to SetScrollPos, so a step up from 0 asks for -1 and stays at 0. Horizontal
  // codes need no cases of their own, since SB_LINELEFT and the like have the same values as
  // SB_LINEUP and its neighbours.
  void Follow(int bar, UINT code, UINT pos, CScrollBar* control) {
    heard.push_back(Heard{bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, code, static_cast<int>(pos),
                          control ? control->GetSafeHwnd() : nullptr});
    // Messages of a scroll bar control are logged but not followed, so the control's position
    // stays where the test put it.
    if (control) return;
    SCROLLINFO info;
    GetScrollInfo(bar, &info);
    int next = info.nPos;
    switch (code) {
      case SB_LINEUP:
        --next;
        break;
      case SB_LINEDOWN:
        ++next;
        break;
      case SB_PAGEUP:
        next -= static_cast<int>(info.nPage);
        break;
      case SB_PAGEDOWN:
        next += static_cast<int>(info.nPage);
        break;
      case SB_THUMBTRACK:
        // Read from the bar rather than from pos, which travels in 16 bits of the message and
        // would cut larger positions.
        trackPositions.push_back(info.nTrackPos);
        next = info.nTrackPos;
        break;
      // SB_THUMBPOSITION and SB_ENDSCROLL end here: the last SB_THUMBTRACK has already moved the
      // bar, so the current position is written back unchanged.
      default:
        break;
    }
    SetScrollPos(bar, next);
  }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { Follow(SB_VERT, code, pos, bar); }
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { Follow(SB_HORZ, code, pos, bar); }
  void OnSize(UINT, int cx, int cy) { sizes.emplace_back(cx, cy); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScroller, CWnd)
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

class Recorder : public ModelObserver {
 public:
  std::vector<std::pair<HWND, UINT>> changes;
  void OnWindowChanged(HWND h, UINT what) override { changes.emplace_back(h, what); }
};

class ScrollBars : public ControlsTest {
 protected:
  // A 200 by 150 window with both bars: its client area is 183 by 133.
  void SetUp() override {
    ASSERT_TRUE(m_view.Make(&m_parent, CRect(10, 10, 210, 160), WS_VSCROLL | WS_HSCROLL));
    SCROLLINFO info;
    // The bars take 17 pixels each, hence 200 - 17 = 183 and 150 - 17 = 133. With a page of 10 in
    // 0..99 the last position is 99 - 10 + 1 = 90, which several tests build on.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 99;
    info.nPage = 10;
    m_view.SetScrollInfo(SB_VERT, &info);
  }
  // A screen point of the window's area (window coordinates).
  CPoint At(int x, int y) const {
    // GetWindowRect gives screen coordinates, which the injected mouse events take; x and y count
    // from the window's corner, as the bar layout does.
    CRect r;
    m_view.GetWindowRect(&r);
    return CPoint(r.left + x, r.top + y);
  }
  ScrollBarLayout Layout(int bar) {
    ScrollBarLayout layout;
    EXPECT_TRUE(GetScrollBarLayout(m_view, bar, &layout));
    return layout;
  }
  CScroller m_view;
};

TEST_F(ScrollBars, InfoKeepsPageAndPositionInRange) {
  struct Case {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
  };
  // The highest position is the maximum less the page plus one, or the maximum itself without a
  // page. For 10..20 with a page of 50, the range holds 11 values, so the page becomes 11 and only
  // 20 - 11 + 1 = 10 is left. In the last row the mask is SIF_POS alone, so the other numbers are
  // ignored and the page stays 10.
  const Case cases[] = {
      {SIF_ALL, 0, 99, 10, 50, 10, 50},
      {SIF_ALL, 0, 99, 10, 95, 10, 90},  // the last page ends at the maximum
      {SIF_ALL, 0, 99, 0, 99, 0, 99},    // without a page the maximum itself
      {SIF_ALL, 10, 20, 50, 0, 11, 10},  // a page larger than the range is cut to it
      {SIF_ALL, 5, 1, 0, 3, 0, 5},       // a maximum below the minimum meets it
      {SIF_POS, 0, 0, 0, -7, 10, 0},     // only the position, below the range
  };
  for (const Case& c : cases) {
    SCROLLINFO in;
    in.fMask = SIF_ALL;
    in.nMax = 99;
    in.nPage = 10;
    // Puts the bar back to 0..99 with a page of 10, so that no case depends on the one before it.
    // The last row needs this, as it sets only the position.
    m_view.SetScrollInfo(SB_VERT, &in);
    in.fMask = c.mask;
    in.nMin = c.min;
    in.nMax = c.max;
    in.nPage = c.page;
    in.nPos = c.pos;
    EXPECT_EQ(::SetScrollInfo(m_view, SB_VERT, &in, TRUE), c.wantPos) << c.min << ".." << c.max;
    SCROLLINFO out;
    ASSERT_TRUE(m_view.GetScrollInfo(SB_VERT, &out));
    EXPECT_EQ(out.nPage, c.wantPage);
    EXPECT_EQ(out.nPos, c.wantPos);
    EXPECT_EQ(out.nTrackPos, c.wantPos) << "no drag: the track position is the position";
  }
  // Returns the position before the call, which the last case left at 0.
  EXPECT_EQ(m_view.SetScrollPos(SB_VERT, 30), 0);
  EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 30);
  EXPECT_EQ(m_view.GetScrollLimit(SB_VERT), 90);
  int lo = -1, hi = -1;
  m_view.GetScrollRange(SB_HORZ, &lo, &hi);
  EXPECT_EQ(std::make_pair(lo, hi), std::make_pair(0, 100)) << "a window bar starts at 0..100";
  SCROLLINFO none;
  none.fMask = 0;
  EXPECT_FALSE(::GetScrollInfo(m_view, SB_VERT, &none));
}

TEST_F(ScrollBars, ABarWithNothingToScrollGoesAwayOrStaysDisabled) {
  Recorder recorder;
  WindowManager::Get().AddObserver(&recorder);
  CRect client;
  m_view.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(183, 133));
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = 99;
  // A page of 100 covers all the values of 0..99, so nothing is left to scroll. The bar's style
  // goes, and its 17 pixels bring the client width from 183 to 200.
  info.nPage = 100;
  m_view.SetScrollInfo(SB_VERT, &info);
  EXPECT_FALSE(m_view.GetStyle() & WS_VSCROLL);
  m_view.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(200, 133)) << "the bar's room goes to the client area";
  ASSERT_FALSE(m_view.sizes.empty());
  EXPECT_EQ(m_view.sizes.back(), CSize(200, 133)) << "the window hears its new size";

  // The flag stays in the mask for the calls below. With the same full page the bar is kept, and
  // an empty thumb is how the layout shows it as disabled.
  info.fMask |= SIF_DISABLENOSCROLL;
  m_view.SetScrollInfo(SB_VERT, &info);
  EXPECT_TRUE(m_view.GetStyle() & WS_VSCROLL) << "asked to stay, the bar comes back disabled";
  EXPECT_TRUE(Layout(SB_VERT).thumb.IsRectEmpty());
  info.nPage = 10;
  m_view.SetScrollInfo(SB_VERT, &info);
  EXPECT_FALSE(Layout(SB_VERT).thumb.IsRectEmpty()) << "something to scroll enables it again";

  m_view.SetScrollRange(SB_HORZ, 0, 0);
  EXPECT_FALSE(m_view.GetStyle() & WS_HSCROLL);
  m_view.ShowScrollBar(SB_BOTH, TRUE);
  EXPECT_EQ(m_view.GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  // The return value tells whether the arrows changed, so the same request a second time gives
  // FALSE.
  EXPECT_TRUE(m_view.EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH));
  EXPECT_FALSE(m_view.EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH)) << "already so";
  WindowManager::Get().RemoveObserver(&recorder);
  const bool told = std::any_of(recorder.changes.begin(), recorder.changes.end(), [&](auto& c) {
    return c.first == m_view.GetSafeHwnd() && (c.second & WindowChange::ScrollBars);
  });
  EXPECT_TRUE(told) << "the presenter hears of bar changes";
}

TEST_F(ScrollBars, ArrowsAndPagesStepAndRepeatWhileHeld) {
  const ScrollBarLayout v = Layout(SB_VERT);
  EXPECT_EQ(v.bar, CRect(183, 0, 200, 133));
  // The two arrows take 17 pixels each, which leaves a track of 133 - 34 = 99. The thumb gets 99 *
  // 10 / 100 = 9 of them, and the other 90 pixels serve positions 0 to 90, one pixel for each
  // step.
  EXPECT_EQ(v.thumb, CRect(183, 17, 200, 26));
  const CPoint down = At(190, 125);
  EXPECT_EQ(m_view.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(down.x, down.y)), HTVSCROLL);
  InjectClick(down);
  EXPECT_EQ(m_view.Codes(WM_VSCROLL), (std::vector<UINT>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 1);

  // Held: the first repeat after 200 ms, then one every 50 ms.
  m_view.heard.clear();
  InjectMouseDown(down);
  Advance(199);
  EXPECT_EQ(m_view.heard.size(), 1u);
  // This makes 350 ms since the press, so repeats came at 200, 250, 300 and 350. With the press
  // itself that is five steps, from position 1 to 6.
  Advance(1 + 50 * 3);
  InjectMouseUp(down);
  EXPECT_EQ(m_view.Codes(WM_VSCROLL), (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN,
                                                         SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 6);
  EXPECT_EQ(WindowManager::Get().GetCapture(), nullptr);

  // A page area held repeats until the thumb reaches the mouse.
  m_view.heard.clear();
  // The thumb is at 23 to 32 here, above the mouse. Three pages bring the position from 6 to 36
  // and the thumb to 53 to 62, which covers 60, so the rest of the second brings no more.
  InjectMouseDown(At(190, 60));
  Advance(1000);
  InjectMouseUp(At(190, 60));
  const std::vector<UINT> codes = m_view.Codes(WM_VSCROLL);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.back(), SB_ENDSCROLL);
  EXPECT_TRUE(std::all_of(codes.begin(), codes.end() - 1, [](UINT c) { return c == SB_PAGEDOWN; }));
  const CRect thumb = Layout(SB_VERT).thumb;
  EXPECT_LE(thumb.top, 60);
  EXPECT_GE(thumb.bottom, 60 - 9) << "the thumb stopped at the mouse";

  // The horizontal bar sends WM_HSCROLL; its left arrow at the start does nothing to the position.
  InjectClick(At(5, 140));
  EXPECT_EQ(m_view.Codes(WM_HSCROLL), (std::vector<UINT>{SB_LINELEFT, SB_ENDSCROLL}));
  EXPECT_EQ(m_view.GetScrollPos(SB_HORZ), 0);
}

TEST_F(ScrollBars, DraggingTheThumbTracksThenSetsThePosition) {
  // A press on the thumb already sends one SB_THUMBTRACK, at 0. A pixel is worth one position on
  // this bar, so 45 pixels down means 45.
  InjectMouseDown(At(190, 20));
  InjectMouseMove(At(190, 20 + 45));  // half the thumb's room of 90 pixels
  SCROLLINFO info;
  m_view.GetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(info.nTrackPos, 45);
  // The drag goes on outside the bar, and the position stops at 90.
  InjectMouseMove(At(250, 300));  // far past the end, off the bar
  InjectMouseUp(At(250, 300));
  const std::vector<UINT> codes = m_view.Codes(WM_VSCROLL);
  EXPECT_EQ(codes, (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION,
                                      SB_ENDSCROLL}));
  EXPECT_EQ(m_view.trackPositions, (std::vector<int>{0, 45, 90}));
  EXPECT_EQ(m_view.heard[3].pos, 90) << "the final position rides in the high word";
  EXPECT_EQ(m_view.GetScrollPos(SB_VERT), 90);
  m_view.GetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(info.nTrackPos, 90);

  // A disabled window's bars take no presses.
  m_view.heard.clear();
  m_view.EnableWindow(FALSE);
  InjectClick(At(190, 20));
  EXPECT_TRUE(m_view.heard.empty());
}

// The frame's picture ops of one kind that lie inside a rectangle.
std::vector<DrawOp> OpsIn(HWND h, DrawOpKind kind, const CRect& rect) {
  std::vector<DrawOp> found;
  for (const DrawOp& op : WindowManager::Get().FrameScreen(h)->Ops()) {
    CRect inside;
    // An operation counts only when clipping it to the rectangle leaves it unchanged.
    // IntersectRect returns false without an overlap, so operations elsewhere are dropped.
    if (op.kind == kind && inside.IntersectRect(op.rect, rect) && inside == op.rect)
      found.push_back(op);
  }
  return found;
}

TEST_F(ScrollBars, BarsArePaintedInTheFrameClassicOrThemed) {
  m_screen->Paint();
  const ScrollBarLayout v = Layout(SB_VERT);
  const ScrollBarLayout h = Layout(SB_HORZ);
  auto arrows = OpsIn(m_view, DrawOpKind::FrameControl, v.bar);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[0].rect, v.arrowUp);
  EXPECT_EQ(arrows[0].part, static_cast<int>(DFC_SCROLL));
  EXPECT_EQ(arrows[0].state, static_cast<int>(DFCS_SCROLLUP));
  EXPECT_EQ(arrows[1].state, static_cast<int>(DFCS_SCROLLDOWN));
  auto thumb = OpsIn(m_view, DrawOpKind::Edge, v.bar);
  ASSERT_EQ(thumb.size(), 1u);
  EXPECT_EQ(thumb[0].rect, v.thumb);
  auto left = OpsIn(m_view, DrawOpKind::FrameControl, h.bar);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].state, static_cast<int>(DFCS_SCROLLLEFT)) << "live at the start too";

  // A held arrow shows pushed (drawn over the picture before).
  InjectMouseDown(At(190, 125));
  m_screen->Paint();
  arrows = OpsIn(m_view, DrawOpKind::FrameControl, v.bar);
  // New operations come after the old ones in the list, so the last arrow is the one now visible.
  ASSERT_GE(arrows.size(), 2u);
  EXPECT_TRUE(arrows.back().state & DFCS_PUSHED);
  InjectMouseUp(At(190, 125));

  SetThemeLook(ThemeLook::XP);
  WindowManager::Get().InvalidateFrame(m_view);
  m_screen->Paint();
  auto parts = OpsIn(m_view, DrawOpKind::ThemePart, v.bar);
  // Put back before the checks, because a failing ASSERT leaves the test at once and would pass
  // the look on to later tests.
  SetThemeLook(ThemeLook::Classic);
  ASSERT_GE(parts.size(), 4u);
  EXPECT_EQ(parts[0].themeClass, CString("SCROLLBAR"));
  EXPECT_EQ(parts[0].part, 1) << "the up arrow button";
  const CRect moved = Layout(SB_VERT).thumb;  // one line down since the press
  const bool thumbPart = std::any_of(parts.begin(), parts.end(), [&](const DrawOp& op) {
    return op.part == 3 && op.rect == moved;
  });
  EXPECT_TRUE(thumbPart) << "the vertical thumb";
}

TEST_F(ScrollBars, TheControlTellsItsParentAndNamesItself) {
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 120, 17), &m_view, 5));
  bar.SetScrollRange(0, 10);
  EXPECT_EQ(bar.SetScrollPos(4), 0);
  SCROLLINFO info;
  ASSERT_TRUE(bar.GetScrollInfo(&info));
  EXPECT_EQ(std::make_pair(info.nMax, info.nPos), std::make_pair(10, 4));
  m_view.heard.clear();
  // CScroller does not move a control's bar, so the position is still 4 after this click.
  ClickAt(&bar, CPoint(115, 8));
  ASSERT_EQ(m_view.heard.size(), 2u);
  EXPECT_EQ(m_view.heard[0], (Heard{WM_HSCROLL, SB_LINERIGHT, 0, bar.GetSafeHwnd()}));
  EXPECT_EQ(m_view.heard[1].code, SB_ENDSCROLL);
  // The thumb of a bar with range 0..10 and no page is 17 pixels wide in a track of 86.
  m_view.heard.clear();
  // The room for the thumb is 86 - 17 = 69 pixels. At position 4 it starts at 17 + 4 * 69 / 10 =
  // 17 + 27 = 44, and 3 more pixels put the press inside it.
  InjectMouseDown(ClientToScreenPoint(&bar, CPoint(17 + 4 * 69 / 10 + 3, 8)));
  InjectMouseMove(ClientToScreenPoint(&bar, CPoint(200, 8)));
  InjectMouseUp(ClientToScreenPoint(&bar, CPoint(200, 8)));
  ASSERT_FALSE(m_view.heard.empty());
  EXPECT_EQ(m_view.heard[m_view.heard.size() - 2], (Heard{WM_HSCROLL, SB_THUMBPOSITION, 10, bar}));
  EXPECT_TRUE(bar.EnableScrollBar(ESB_DISABLE_RTDN));
  m_view.heard.clear();
  ClickAt(&bar, CPoint(115, 8));
  EXPECT_TRUE(m_view.heard.empty()) << "a disabled arrow does nothing";
  auto picture = m_screen->Screen(&bar);
  int arrowsDrawn = 0;
  for (const DrawOp& op : picture->Ops())
    if (op.kind == DrawOpKind::FrameControl && op.part == static_cast<int>(DFC_SCROLL))
      ++arrowsDrawn;
  EXPECT_EQ(arrowsDrawn, 2);
}

// The down arrow of a control's vertical bar, on the screen.
CPoint DownArrowOf(CWnd* control) {
  ScrollBarLayout layout;
  EXPECT_TRUE(GetScrollBarLayout(*control, SB_VERT, &layout));
  CRect r;
  control->GetWindowRect(&r);
  // The layout counts from the window's corner, so the window's screen position is added.
  return CPoint(r.left + layout.arrowDown.CenterPoint().x,
                r.top + layout.arrowDown.CenterPoint().y);
}

class ControlBars : public ControlsTest {};

TEST_F(ControlBars, ListBoxShowsItsBarWhileItemsOverflowAndFollowsIt) {
  auto* list = static_cast<CListBox*>(
      MakeControl("LISTBOX", WS_VSCROLL | WS_BORDER | LBS_NOTIFY, CRect(10, 10, 110, 80), 1));
  list->AddString("one");
  EXPECT_FALSE(list->GetStyle() & WS_VSCROLL) << "one item fits";
  for (int i = 0; i < 19; ++i) list->AddString("more");
  ASSERT_TRUE(list->GetStyle() & WS_VSCROLL);
  SCROLLINFO info;
  list->GetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(info.nMax, 19);
  const int page = static_cast<int>(info.nPage);
  EXPECT_GT(page, 1);
  InjectClick(DownArrowOf(list));
  EXPECT_EQ(list->GetTopIndex(), 1);
  EXPECT_EQ(list->GetScrollPos(SB_VERT), 1);
  list->SetCurSel(19);  // the selection scrolls into view, and the bar follows
  // Item 19 becomes the bottom row, so the first visible one is 19 - (page - 1).
  EXPECT_EQ(list->GetScrollPos(SB_VERT), 20 - page);
  list->ResetContent();
  EXPECT_FALSE(list->GetStyle() & WS_VSCROLL);
}

TEST_F(ControlBars, ListViewAndTreeFollowWheelKeysAndThumb) {
  auto* view =
      static_cast<CListCtrl*>(MakeControl("SysListView32", LVS_REPORT, CRect(10, 10, 210, 110), 2));
  view->InsertColumn(0, "Symbol", LVCFMT_LEFT, 150);
  view->InsertColumn(1, "Price", LVCFMT_LEFT, 150);
  for (int i = 0; i < 40; ++i) view->InsertItem(i, "ABC");
  // 40 rows do not fit in 100 pixels, and columns of 150 + 150 are wider than 200, so both bars
  // must be there.
  EXPECT_EQ(view->GetStyle() & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
  view->SetFocus();
  InjectWheel(CenterOf(view), -120);
  EXPECT_EQ(view->GetTopIndex(), 3);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 3);
  // Dragging the thumb to the bottom shows the last page.
  ScrollBarLayout layout;
  ASSERT_TRUE(GetScrollBarLayout(*view, SB_VERT, &layout));
  CRect r;
  view->GetWindowRect(&r);
  const CPoint thumb(r.left + layout.thumb.CenterPoint().x, r.top + layout.thumb.CenterPoint().y);
  InjectMouseDown(thumb);
  // Well past the end of the track, so the exact height of the thumb does not matter.
  InjectMouseMove(CPoint(thumb.x, thumb.y + 500));
  InjectMouseUp(CPoint(thumb.x, thumb.y + 500));
  EXPECT_EQ(view->GetTopIndex() + view->GetCountPerPage(), 40);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), view->GetTopIndex());

  auto* tree = static_cast<CTreeCtrl*>(
      MakeControl("SysTreeView32", TVS_HASBUTTONS, CRect(220, 10, 320, 110), 3));
  HTREEITEM root = tree->InsertItem("Accounts");
  for (int i = 0; i < 30; ++i) tree->InsertItem("account", root);
  EXPECT_FALSE(tree->GetStyle() & WS_VSCROLL) << "closed, one row";
  tree->Expand(root, TVE_EXPAND);
  ASSERT_TRUE(tree->GetStyle() & WS_VSCROLL);
  InjectClick(DownArrowOf(tree));
  // One step down puts the root above the view, so its first child leads.
  EXPECT_EQ(tree->GetFirstVisibleItem(), tree->GetChildItem(root));
  EXPECT_EQ(tree->GetScrollPos(SB_VERT), 1);
}

TEST_F(ControlBars, MultiLineEditKeepsItsBarGreyedUntilLinesOverflow) {
  auto* edit = static_cast<CEdit*>(MakeControl("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
                                               CRect(10, 10, 160, 80), 4, "a\r\nb"));
  ASSERT_TRUE(edit->GetStyle() & WS_VSCROLL);
  ScrollBarLayout layout;
  ASSERT_TRUE(GetScrollBarLayout(*edit, SB_VERT, &layout));
  EXPECT_TRUE(layout.thumb.IsRectEmpty()) << "all lines fit: greyed";
  CString text;
  for (int i = 0; i < 30; ++i) text += "line\r\n";
  edit->SetWindowText(text);
  ASSERT_TRUE(GetScrollBarLayout(*edit, SB_VERT, &layout));
  EXPECT_FALSE(layout.thumb.IsRectEmpty());
  InjectClick(DownArrowOf(edit));
  InjectClick(DownArrowOf(edit));
  EXPECT_EQ(edit->GetFirstVisibleLine(), 2);
  EXPECT_EQ(edit->GetScrollPos(SB_VERT), 2);
}

// Controls whose bars show all there is: once painted, nothing asks for a paint again, however
// often they are asked something.
TEST_F(ControlBars, AControlThatChangesNothingIsNotPaintedAgain) {
  // What to create and how to fill it. The fill function casts the window to the wrapper that
  // belongs to className, so the two must match.
  struct Case {
    const char* className;
    DWORD style;
    std::function<void(CWnd*)> fill;
  };
  const Case cases[] = {
      {"SysListView32", LVS_REPORT,
       [](CWnd* w) {
         auto* view = static_cast<CListCtrl*>(w);
         view->InsertColumn(0, "Account", LVCFMT_LEFT, 80);
         for (int i = 0; i < 3; ++i) view->InsertItem(i, "DEMO");
       }},
      {"LISTBOX", WS_VSCROLL | LBS_NOTIFY,
       [](CWnd* w) {
         static_cast<CListBox*>(w)->AddString("one");
         static_cast<CListBox*>(w)->AddString("two");
       }},
      {"SysTreeView32", TVS_HASBUTTONS,
       [](CWnd* w) { static_cast<CTreeCtrl*>(w)->InsertItem("Accounts"); }},
      {"EDIT", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL,
       [](CWnd* w) { w->SetWindowText("a\r\nb"); }},
  };
  UINT id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    CWnd* control = MakeControl(c.className, c.style | WS_BORDER, CRect(10, 10, 210, 210), id++);
    c.fill(control);
    // Messages still waiting are handled before the first paint, so that they cannot cause a
    // repaint in the checks below.
    Pump();
    m_screen->Paint();
    EXPECT_EQ(m_screen->Paint(), 0);
    control->SendMessage(WM_GETFONT);
    control->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(m_screen->Paint(), 0);
    control->DestroyWindow();
  }
}

// However long a list lives, changing items and scrolling, its pictures hold what it shows and
// no more: no more than a list that has just been painted.
TEST_F(ControlBars, PicturesStayBoundedByWhatTheListShowsWhateverItsHistory) {
  for (ThemeLook look : {ThemeLook::Classic, ThemeLook::XP}) {
    SCOPED_TRACE(look == ThemeLook::Classic ? "classic" : "themed");
    SetThemeLook(look);
    auto* view = static_cast<CListCtrl*>(
        MakeControl("SysListView32", LVS_REPORT | WS_BORDER, CRect(10, 10, 210, 110), 20));
    view->InsertColumn(0, "Symbol", LVCFMT_LEFT, 150);
    view->InsertColumn(1, "Price", LVCFMT_LEFT, 150);
    for (int i = 0; i < 40; ++i) {
      view->InsertItem(i, "IBM");
      view->SetItemText(i, 1, "100");
    }
    m_screen->Paint();
    WindowManager& wm = WindowManager::Get();
    // Taken after one paint of a fresh list, as the measure for the same list with a long history.
    const std::size_t frameOps = wm.FrameScreen(*view)->Size();
    const std::size_t clientOps = wm.Screen(*view)->Size();
    for (int i = 0; i < 2000; ++i) {
      view->SetItemText(i % 40, 1, std::to_string(100 + i).c_str());
      m_screen->Paint();
      // Down a page and back, a step at a time.
      view->SendMessage(WM_VSCROLL, (i / 10) % 2 ? SB_LINEUP : SB_LINEDOWN);
      m_screen->Paint();
    }
    // Both sizes must be taken with the same rows in view, the first ones, or the counts would not
    // compare.
    view->SendMessage(WM_VSCROLL, SB_TOP);
    m_screen->Paint();
    EXPECT_LE(wm.FrameScreen(*view)->Size(), frameOps);
    EXPECT_LE(wm.Screen(*view)->Size(), clientOps);
    view->DestroyWindow();
  }
  SetThemeLook(ThemeLook::Classic);
}

}  // namespace

/*
 * Creates a price spin combo and several themed or owner-drawn buttons under a test parent, and
 * checks where they lie, what they draw and which commands they send. A test picks the look,
 * changes a control, has it painted and then reads the drawing operations recorded for that
 * window. The look is not tied to a window, so it is chosen before the paint, or before creation
 * where the borders depend on it, and put back after each test. The lightening of button colours
 * is also checked as plain arithmetic, without a window.
 */
#include "guilib/OrvButton.h"
#include "guilib/OrvDateTimeCtrl.h"
#include "guilib/PriceSpinCombo.h"
#include "guilib/ThemedButtons.h"
#include "guilib/tests/GuiControlsTest.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/Theme.h"

namespace {

class ThemedControls : public GuiControlsTest {
 protected:
  // SetThemeLook takes no window, so a look left at Vista or XP would carry over into the next
  // test's controls.
  void TearDown() override {
    SetThemeLook(ThemeLook::Classic);
    GuiControlsTest::TearDown();
  }
  std::vector<DrawOp> OpsOf(DrawOpKind kind, const CWnd& wnd) {
    std::vector<DrawOp> found;
    for (const DrawOp& op : m_screen->Screen(&wnd)->Ops()) {
      if (op.kind == kind) found.push_back(op);
    }
    return found;
  }
  // The pictures drawn (a memory bitmap is recorded as a copy of its picture).
  std::vector<DrawOp> ImagesOf(const CWnd& wnd) {
    std::vector<DrawOp> found = OpsOf(DrawOpKind::Bitmap, wnd);
    for (DrawOp& op : OpsOf(DrawOpKind::Blit, wnd)) found.push_back(std::move(op));
    return found;
  }
};

TEST_F(ThemedControls, SpinComboLosesItsBorderUnderATheme) {
  for (const bool themed : {false, true}) {
    // The look must be set before CreateEx, because the border styles and the placement are
    // already expected to differ right after creation.
    SetThemeLook(themed ? ThemeLook::Vista : ThemeLook::Classic);
    CPriceSpinCombo spin;
    const CRect given(20, 20, 140, 42);
    ASSERT_TRUE(spin.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                              given, &m_parent, 77));
    CRect placed;
    spin.GetWindowRect(&placed);
    m_parent.ScreenToClient(&placed);
    CRect expected = given;
    // Without its border the combo gives up one pixel on each side: (20, 20, 140, 42) becomes (21,
    // 21, 139, 41).
    if (themed) expected.DeflateRect(1, 1);
    EXPECT_EQ(placed, expected) << themed;
    EXPECT_EQ((spin.GetStyle() & WS_BORDER) != 0, !themed);
    EXPECT_EQ((spin.GetExStyle() & WS_EX_CLIENTEDGE) != 0, !themed);
    int lower = 0, upper = 0;
    spin.GetSpin().GetRange32(lower, upper);
    EXPECT_EQ(std::make_pair(lower, upper), std::make_pair(0, 32767));
    // The position rests at 32767 / 2 = 16383, rounded down, which leaves the arrows room in both
    // directions.
    EXPECT_EQ(spin.GetSpin().GetPos32(), 16383);
  }
}

TEST_F(ThemedControls, SpinArrowsStepThePriceAndTheOwnerHearsTheCombo) {
  CPriceSpinCombo spin;
  ASSERT_TRUE(
      spin.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(20, 20, 140, 42), &m_parent, 77));
  spin.GetCombo().Fill(false, true);
  Paint();
  spin.GetCombo().SetWindowText("10,00");
  // Deliver what SetWindowText caused before clearing the notes, so that the codes checked below
  // come from the arrows.
  Pump();
  m_parent.notes.clear();
  CRect arrows;
  spin.GetSpin().GetClientRect(&arrows);
  // One pixel below the top edge hits the upper arrow, and 10,00 goes up by 0,01.
  ClickAt(&spin.GetSpin(), CPoint(arrows.Width() / 2, 1));
  EXPECT_EQ(TextOf(spin.GetCombo()), "10,01");
  EXPECT_EQ(CWnd::GetFocus(), &spin.GetCombo().GetEdit());
  // The bottom of a rectangle lies just outside it, so bottom - 1 is the last row of the lower
  // arrow. Stepping back from 10,01 gives 10, shown without decimals.
  ClickAt(&spin.GetSpin(), CPoint(arrows.Width() / 2, arrows.bottom - 1));
  EXPECT_EQ(TextOf(spin.GetCombo()), "10");
  Pump();
  std::vector<UINT> own = m_parent.CodesFrom(77);
  EXPECT_NE(std::find(own.begin(), own.end(), EN_CHANGE), own.end());

  m_parent.notes.clear();
  // The key relies on the focus that the arrow click gave to the combo's edit; a single b is
  // enough to pick (Bid).
  Type("b");
  Pump();
  EXPECT_EQ(TextOf(spin.GetCombo()), "(Bid)");
  // The same selection is heard twice: as CBN_SELCHANGE under the control's own id 77, and as
  // CBN_SELENDOK under kPriceSpinComboId.
  own = m_parent.CodesFrom(77);
  const std::vector<UINT> combo = m_parent.CodesFrom(kPriceSpinComboId);
  EXPECT_NE(std::find(own.begin(), own.end(), CBN_SELCHANGE), own.end());
  EXPECT_NE(std::find(combo.begin(), combo.end(), CBN_SELENDOK), combo.end())
      << "the combo's own commands reach the owner unchanged";

  NMTTDISPINFO tip;
  tip.hdr.hwndFrom = nullptr;
  // With TTF_IDISHWND the idFrom field carries a window handle and not a control id, so the
  // request names the combo inside the spin.
  tip.hdr.idFrom = reinterpret_cast<UINT_PTR>(spin.GetCombo().m_hWnd);
  tip.hdr.code = TTN_NEEDTEXT;
  tip.uFlags = TTF_IDISHWND;
  spin.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  EXPECT_STREQ(tip.lpszText, "Price");
}

TEST(LighterFace, ShareOutOneHundredNinetyTwo) {
  // An amount of 192 is shared among the channels still below 255. Black gets 64 on each; red is
  // already full, so green and blue get 96 each; in (250, 250, 0) the first two can take only 5
  // each, and blue receives 192 - 5 - 5 = 182. What fits nowhere is dropped: 192 + 64 stops at
  // 255.
  const struct {
    COLORREF face, lighter;
  } cases[] = {{RGB(0, 128, 0), RGB(64, 192, 64)},       {RGB(192, 192, 192), RGB(255, 255, 255)},
               {RGB(255, 255, 255), RGB(255, 255, 255)}, {RGB(255, 0, 0), RGB(255, 96, 96)},
               {RGB(250, 250, 0), RGB(255, 255, 182)},   {RGB(0, 0, 0), RGB(64, 64, 64)}};
  for (const auto& c : cases) EXPECT_EQ(COrvButton::LighterColor(c.face), c.lighter) << c.face;
  EXPECT_EQ(COrvButton::ColorsAtMax(255, 254, 255), 2);
}

TEST_F(ThemedControls, ButtonLightensUnderTheMouseOnly) {
  COrvButton button;
  ASSERT_TRUE(button.Create("Buy", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 120, 50),
                            &m_parent, 81));
  Paint();
  EXPECT_TRUE(OpsOf(DrawOpKind::Gradient, button).empty()) << "a system face shows no band";
  auto text = m_screen->Screen(&button)->FindText("Buy");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->textColor, GetSysColor(COLOR_MENUTEXT));

  InjectMouseMove(ClientToScreenPoint(&button, CPoint(50, 15)));
  EXPECT_TRUE(button.IsHovered());
  Paint();
  auto bands = OpsOf(DrawOpKind::Gradient, button);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].color, COrvButton::LighterColor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(bands[0].vertical);

  InjectMouseMove(ClientToScreenPoint(&m_parent, CPoint(300, 200)));
  Pump();
  EXPECT_FALSE(button.IsHovered());
  Paint();
  EXPECT_TRUE(OpsOf(DrawOpKind::Gradient, button).empty());

  button.m_faceColor = RGB(255, 255, 255);
  button.m_textColor = RGB(0, 0, 255);
  button.Invalidate();
  Paint();
  bands = OpsOf(DrawOpKind::Gradient, button);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].color, RGB(255, 255, 255)) << "white cannot lighten: a flat face";
  EXPECT_EQ(bands[0].color2, RGB(255, 255, 255));
  EXPECT_EQ(m_screen->Screen(&button)->FindText("Buy")->textColor, RGB(0, 0, 255));

  // Under a theme the button is drawn as one theme part, even with its own colours still set.
  SetThemeLook(ThemeLook::Vista);
  button.Invalidate();
  Paint();
  const auto parts = OpsOf(DrawOpKind::ThemePart, button);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].themeClass, "BUTTON");
  EXPECT_EQ(parts[0].state, 1);
  COrvDateTimeCtrl date;
  EXPECT_TRUE(date.IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
}

// Kinds and places of what a window painted, for comparing two pictures.
std::vector<std::pair<DrawOpKind, CRect>> Picture(const DisplayList& list) {
  // Text and colours are left out, so pictures that differ only in these count as equal.
  // Rectangles are relative to each window, which lets buttons at different places match.
  std::vector<std::pair<DrawOpKind, CRect>> picture;
  for (const DrawOp& op : list.Ops()) picture.emplace_back(op.kind, op.rect);
  return picture;
}

TEST_F(ThemedControls, ImageButtonsDrawThroughTheTheme) {
  CBitmap picture;
  ASSERT_TRUE(picture.CreateBitmap(16, 12, 1, 32, nullptr));
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_BITMAP | BS_PUSHLIKE | BS_AUTOCHECKBOX;
  CThemedImageButton themed;
  CButton plain;
  ASSERT_TRUE(themed.Create("", style, CRect(10, 10, 50, 40), &m_parent, 82));
  ASSERT_TRUE(plain.Create("", style, CRect(60, 10, 100, 40), &m_parent, 83));
  themed.SetBitmap(picture);
  plain.SetBitmap(picture);
  Paint();
  EXPECT_EQ(Picture(*m_screen->Screen(&themed)), Picture(*m_screen->Screen(&plain)))
      << "without a theme it is a plain button";

  SetThemeLook(ThemeLook::Vista);
  themed.Invalidate();
  Paint();
  auto parts = OpsOf(DrawOpKind::ThemePart, themed);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].state, 1);
  auto images = ImagesOf(themed);
  ASSERT_EQ(images.size(), 1u);
  const CRect normal = images[0].rect;
  EXPECT_EQ(normal.Size(), CSize(16, 12));

  themed.SetCheck(BST_CHECKED);
  themed.Invalidate();
  Paint();
  parts = OpsOf(DrawOpKind::ThemePart, themed);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].state, 3) << "a set push-like button draws pressed";
  images = ImagesOf(themed);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].rect.TopLeft(), CPoint(normal.left + 1, normal.top + 1));

  themed.SetCheck(BST_UNCHECKED);
  themed.EnableWindow(FALSE);
  // Invalidate is not called here, so the change of state itself has to leave the button due for
  // painting.
  Paint();
  parts = OpsOf(DrawOpKind::ThemePart, themed);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].state, 4);
  images = ImagesOf(themed);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_TRUE(images[0].greyed);
}

TEST_F(ThemedControls, ComboArrowButtonDrawsTheComboParts) {
  CThemedCbButton arrow;
  CButton plain;
  ASSERT_TRUE(arrow.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 30, 30), &m_parent, 84));
  ASSERT_TRUE(plain.Create("", WS_CHILD | WS_VISIBLE, CRect(40, 10, 60, 30), &m_parent, 85));
  Paint();
  EXPECT_EQ(Picture(*m_screen->Screen(&arrow)), Picture(*m_screen->Screen(&plain)));

  SetThemeLook(ThemeLook::XP);
  arrow.Invalidate();
  Paint();
  const auto parts = OpsOf(DrawOpKind::ThemePart, arrow);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].themeClass, "COMBOBOX");
  // Part 4 fills the whole 20 by 20 client area first; part 1 is painted over it, one pixel inside
  // each edge, so the order of the two matters.
  EXPECT_EQ(parts[0].part, 4);
  EXPECT_EQ(parts[0].rect, CRect(0, 0, 20, 20));
  EXPECT_EQ(parts[1].part, 1);
  EXPECT_EQ(parts[1].rect, CRect(1, 1, 19, 19));
  EXPECT_EQ(parts[1].state, 1);
}

}  // namespace

/*
 * Checks a custom painted title bar installed on a real frame window. The fixture creates the
 * frame, installs the caption and gives it navy for the active state and maroon for the inactive
 * one before showing it. Tests then change the frame or the caption's attributes and compare
 * colours, text and button glyphs in the recorded non-client picture. A counting subclass shows
 * when the caption paints a bitmap anew and when it reuses one.
 */
#include "guilib/Caption.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"
#include "platform/ui/frames/FrameWnd.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kMaroon = RGB(128, 0, 0);

// Counts the bitmaps it paints.
class CCountingCaption : public CSingleLineCaption {
 public:
  // Counts paintings over the caption's whole life, those during SetUp included, so tests compare
  // against a starting value.
  int bitmapsPainted = 0;
  void PaintBitmap(CDC* dc) override {
    ++bitmapsPainted;
    CSingleLineCaption::PaintBitmap(dc);
  }
};

class Captions : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    // Made with new and ended through DestroyWindow: frame windows of this kind delete themselves
    // when their window goes, so the fixture does not delete it.
    m_frame = new CFrameWnd;
    ASSERT_TRUE(
        m_frame->Create(nullptr, "Single monitor", WS_OVERLAPPEDWINDOW, CRect(50, 50, 650, 450)));
    // Installed before the frame shows, as frames do when they are made.
    ASSERT_TRUE(m_caption.Install(m_frame));
    auto* background = new CCaptionBackground;
    background->SetCustomColors(kNavy, kMaroon);
    m_caption.SetBackground(background);
    m_frame->ShowWindow(SW_SHOW);
    m_frame->SetActiveWindow();
  }
  void TearDown() override {
    // Taken off while the frame still exists, since the caption is a member of the fixture and
    // outlives the frame's window.
    m_caption.Uninstall();
    if (m_frame->GetSafeHwnd()) m_frame->DestroyWindow();
    ControlWindowsTest::TearDown();
  }
  // The frame's non-client picture, in window coordinates.
  DisplayList Frame() {
    // Painting comes first so that pending changes are in the picture before it is flattened.
    m_screen->Paint();
    return WindowManager::Get().Find(m_frame->GetSafeHwnd())->frameScreen->Flatten();
  }
  // Three pixels below the caption's top, which keeps the sampled point clear of the border along
  // the bottom row.
  CPoint CaptionPoint(int x) {
    const CRect caption = m_caption.GetCaptionRect();
    return CPoint(caption.left + x, caption.top + 3);
  }
  // Keeps the last match, because text drawn later lies over what was drawn before it.
  std::optional<TextHit> Title(const DisplayList& picture) {
    std::optional<TextHit> last;
    for (const TextHit& hit : picture.AllTexts())
      if (hit.text == "Single monitor") last = hit;
    return last;
  }

  CFrameWnd* m_frame = nullptr;
  CCountingCaption m_caption;
};

TEST_F(Captions, TheTitleBarCarriesTheChosenColoursAndTheLowerBorder) {
  const DisplayList picture = Frame();
  EXPECT_EQ(picture.ColorAt(CaptionPoint(200)), kNavy);
  const CRect caption = m_caption.GetCaptionRect();
  // A rectangle's bottom is exclusive, so bottom - 1 is the caption's last row, where the border
  // runs.
  EXPECT_EQ(picture.ColorAt(CPoint(caption.left + 200, caption.bottom - 1)),
            GetSysColor(COLOR_BTNFACE));
  const auto title = Title(picture);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->textColor, GetSysColor(COLOR_CAPTIONTEXT));
  EXPECT_EQ(title->format, DT_END_ELLIPSIS);
}

TEST_F(Captions, LightYellowAndGreenBackgroundsTurnTheTextBlack) {
  struct Case {
    COLORREF background;
    int luminosity;
    bool black;
  };
  // The luminosities equal the largest plus the smallest channel, times 240 / 510, rounded: for
  // 200, 150, 100 that is 300 * 240 / 510 = 141. Brightness alone does not decide the text colour:
  // yellow, green and blue all have 120, yet blue keeps the system colour.
  const Case cases[] = {
      {RGB(192, 192, 192), 181, true},
      {RGB(255, 255, 0), 120, true},
      {RGB(0, 255, 0), 120, true},
      {RGB(0, 0, 255), 120, false},
      {RGB(200, 150, 100), 141, false},
      {RGB(220, 160, 140), 169, true},
      {kNavy, 60, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCaption::GetLuminosity(c.background), c.luminosity);
    auto* background = new CCaptionBackground;
    background->SetCustomColors(c.background, c.background);
    m_caption.SetBackground(background);
    // Black replaces the caption text colour on light backgrounds; on the others the system colour
    // stays, since no text colours are set yet.
    const COLORREF expected = c.black ? RGB(0, 0, 0) : GetSysColor(COLOR_CAPTIONTEXT);
    EXPECT_EQ(m_caption.GetTextColor(1), expected) << std::hex << c.background;
    const auto title = Title(Frame());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textColor, expected);
  }
  auto* text = new CCaptionTextAttributes;
  text->SetCustomColors(RGB(255, 128, 0), RGB(0, 128, 255));
  m_caption.SetTextAttributes(text);
  // Changes the installed background in place; the next GetTextColor already follows it, with no
  // second SetBackground.
  m_caption.GetBackground()->SetCustomColors(RGB(255, 255, 0), RGB(255, 255, 0));
  EXPECT_EQ(m_caption.GetTextColor(1), RGB(0, 0, 0)) << "whatever the text colours say";
  m_caption.GetBackground()->SetCustomColors(kNavy, kMaroon);
  // On a dark background the chosen text colours count again: the first is for the active state,
  // the second for the inactive one.
  EXPECT_EQ(m_caption.GetTextColor(1), RGB(255, 128, 0));
  EXPECT_EQ(m_caption.GetTextColor(0), RGB(0, 128, 255));
}

TEST_F(Captions, EachStateIsPaintedOncePerSize) {
  // Both states were painted once: inactive when the colours were set, active on showing.
  Frame();
  const int start = m_caption.bitmapsPainted;
  EXPECT_EQ(start, 2);
  m_frame->SendMessage(WM_NCACTIVATE, FALSE);
  EXPECT_EQ(m_caption.GetActiveState(), 0);
  EXPECT_EQ(Frame().ColorAt(CaptionPoint(200)), kMaroon);
  m_frame->SendMessage(WM_NCACTIVATE, TRUE);
  EXPECT_EQ(Frame().ColorAt(CaptionPoint(200)), kNavy);
  // A repeated activation changes neither state nor size, so it must not add to the count either.
  m_frame->SendMessage(WM_NCACTIVATE, TRUE);
  EXPECT_EQ(m_caption.bitmapsPainted, start) << "switching states reuses their bitmaps";

  // The width grows from 600 to 700, so the bitmaps of both states no longer fit. Only the state
  // on show is painted at once; the other waits until it is needed.
  m_frame->MoveWindow(50, 50, 700, 450);
  Frame();
  EXPECT_EQ(m_caption.bitmapsPainted, start + 1) << "a new size paints the state shown";
  m_frame->SendMessage(WM_NCACTIVATE, FALSE);
  EXPECT_EQ(m_caption.bitmapsPainted, start + 2) << "and the other one when it is shown";
  EXPECT_EQ(Frame().ColorAt(CaptionPoint(300)), kMaroon);
}

TEST_F(Captions, WithoutASystemMenuTheTextStartsAtTheLeftEdge) {
  EXPECT_EQ(m_caption.GetTextRect().left,
            m_caption.GetCaptionRect().left + GetSystemMetrics(SM_CXSMICON));
  // Dropping WS_SYSMENU removes the icon, and the text moves left by the icon width it had to
  // leave free before.
  m_frame->ModifyStyle(WS_SYSMENU, 0);
  EXPECT_EQ(m_caption.GetIconWidth(), 0);
  EXPECT_EQ(m_caption.GetTextRect().left, m_caption.GetCaptionRect().left);
}

TEST_F(Captions, AMaximisedWindowShowsTheRestoreGlyphAndAMinimisedOneTheSystemFont) {
  // Lists the caption buttons in the order they were drawn. The clip test leaves out frame
  // controls drawn below the caption, and the mask keeps the low byte, which holds the button
  // kind, without flags such as pushed or inactive.
  auto glyphs = [&] {
    std::vector<UINT> out;
    const DisplayList picture = Frame();
    for (const DrawOp& op : picture.Ops())
      if (op.kind == DrawOpKind::FrameControl && op.part == static_cast<int>(DFC_CAPTION) &&
          op.clip.Bounds().top < m_caption.GetCaptionRect().bottom)
        out.push_back(static_cast<UINT>(op.state) & 0xFF);
    return out;
  };
  m_caption.Refresh();
  std::vector<UINT> shown = glyphs();
  ASSERT_GE(shown.size(), 3u);
  // Only the last three are compared, as the picture may hold earlier drawings of the buttons.
  // Close, maximise, minimise is the order drawn, which puts maximise or restore second from the
  // end.
  EXPECT_EQ(std::vector<UINT>(shown.end() - 3, shown.end()),
            (std::vector<UINT>{DFCS_CAPTIONCLOSE, DFCS_CAPTIONMAX, DFCS_CAPTIONMIN}));
  m_frame->ShowWindow(SW_MAXIMIZE);
  m_caption.Refresh();
  shown = glyphs();
  EXPECT_EQ(shown[shown.size() - 2], DFCS_CAPTIONRESTORE);

  LOGFONT lf;
  lf.lfHeight = -20;
  auto* text = new CCaptionTextAttributes;
  text->SetActiveFont(lf);
  m_caption.SetTextAttributes(text);
  // Checked before minimising, so that the system font found afterwards is known to replace a
  // chosen one.
  EXPECT_NE(m_caption.GetFont(1), CCaptionTextAttributes::GetSystemFont());
  m_frame->ShowWindow(SW_MINIMIZE);
  EXPECT_EQ(m_caption.GetFont(1), CCaptionTextAttributes::GetSystemFont());
  EXPECT_EQ(m_caption.GetCaptionRect().top, GetSystemMetrics(SM_CYFRAME) - 1);
}

TEST_F(Captions, TextAttributesCopyTheirFontsAndColours) {
  CCaptionTextAttributes plain;
  // kSystem leaves the inactive colour tied to the system setting, so the copy has to answer with
  // the system's colour and not with the marker.
  plain.SetCustomColors(RGB(1, 2, 3), CCaptionTextAttributes::kSystem);
  CCaptionTextAttributes copy(plain);
  // With no font chosen, the copy hands out the shared system font; a chosen font, as below, is
  // duplicated with the same height.
  EXPECT_EQ(copy.GetActiveFont(), CCaptionTextAttributes::GetSystemFont());
  EXPECT_EQ(copy.GetActiveColor(), RGB(1, 2, 3));
  EXPECT_EQ(copy.GetInactiveColor(), GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  LOGFONT lf;
  lf.lfHeight = -17;
  plain.SetInactiveFont(lf);
  CCaptionTextAttributes second(plain);
  LOGFONT read;
  second.GetInactiveFont()->GetLogFont(&read);
  EXPECT_EQ(read.lfHeight, -17);
  EXPECT_NE(second.GetInactiveFont(), plain.GetInactiveFont()) << "a font of its own";
  LOGFONT system;
  CCaptionTextAttributes::GetSystemFont()->GetLogFont(&system);
  EXPECT_EQ(system.lfHeight, CNonClientMetrics().lfCaptionFont.lfHeight);
  EXPECT_EQ(CNonClientMetrics().cbSize, 340u);
}

TEST_F(Captions, ThemedLooksReserveTheirButtonWidths) {
  SetThemeLook(ThemeLook::Vista);
  EXPECT_EQ(m_caption.GetButtonsWidth(), 97);
  SetThemeLook(ThemeLook::XP);
  EXPECT_EQ(m_caption.GetButtonsWidth(), 75);
  // The frame was painted before the look changed, so the caption is refreshed before its close
  // button is sampled.
  m_caption.Refresh();
  const DisplayList picture = Frame();
  // The close button: a red square inside a white outline.
  const CRect caption = m_caption.GetCaptionRect();
  const int x0 = caption.right - 27, y0 = caption.top - 2;
  EXPECT_EQ(picture.ColorAt(CPoint(caption.left + x0 + 2, caption.top + y0 + 10)), RGB(255, 0, 0));
  m_screen->Pump();
  EXPECT_EQ(m_caption.GetTextRect().top, caption.top);
}

}  // namespace

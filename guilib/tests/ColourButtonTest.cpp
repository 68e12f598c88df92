/*
 * Checks a button that opens a colour palette and reports to its parent what the user did. Tests
 * open the popup with a click, choose or cancel by mouse or keyboard, and then compare the
 * button's colour with the messages the parent recorded, in order. The popup is reached through
 * the keyboard focus, so its absence there is how tests see that it has closed. The last test
 * looks at the drawing of the button itself.
 */
#include "guilib/ColourButton.h"
#include "guilib/ColourPopup.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"

namespace {

constexpr UINT kButtonId = 1900;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class ColourButtons : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    ASSERT_TRUE(m_button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(20, 20, 120, 44),
                                &m_parent, kButtonId));
  }
  // The popup open under the button.
  CColourPopup* Popup() {
    // The popup takes the focus when it opens, so a null result means it is not open or has lost
    // the focus. The class check guards the cast.
    CWnd* focus = CWnd::GetFocus();
    return focus && focus->IsKindOf(RUNTIME_CLASS(CColourPopup)) ? static_cast<CColourPopup*>(focus)
                                                                 : nullptr;
  }
  void Open() {
    Advance(1000);  // not a double click
    ClickAt(&m_button, CPoint(10, 10));
    Pump();
  }
  // Needs an open popup, as its cells and its screen position come from the window itself.
  CPoint CellPoint(int cell) {
    return ClientToScreenPoint(Popup(), Popup()->CellRect(cell).CenterPoint());
  }
  // A colour missing from the palette gives the palette's size, an index past the last colour.
  int CellOf(COLORREF colour) {
    const std::vector<COLORREF>& palette = CColourPopup::Palette();
    return static_cast<int>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
  }
  // The colour messages the parent heard, as (message, colour) pairs.
  std::vector<std::pair<UINT, COLORREF>> Reports() {
    std::vector<std::pair<UINT, COLORREF>> out;
    for (const Heard& h : m_parent.heard) {
      // The range test relies on the colour messages having consecutive numbers between changed
      // and cancelled.
      if (h.msg >= WM_ORV_COLOUR_CHANGED && h.msg <= WM_ORV_COLOUR_CANCELLED) {
        EXPECT_EQ(h.lParam, static_cast<LPARAM>(kButtonId));
        out.emplace_back(h.msg, static_cast<COLORREF>(h.wParam));
      }
    }
    // Emptied after reading, so a second call in the same test returns only what came since the
    // first.
    m_parent.heard.clear();
    return out;
  }
  using Reported = std::vector<std::pair<UINT, COLORREF>>;

  CColourButton m_button;
};

TEST_F(ColourButtons, ChoosingAutomaticShowsTheDefaultColour) {
  EXPECT_EQ(m_button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(m_button.GetColor(), CLR_DEFAULT);
  Open();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(m_button.IsPopupOpen());
  EXPECT_TRUE(Picture(Popup()).FindText("Automatic"));
  EXPECT_TRUE(Picture(Popup()).FindText("More Colors..."));
  // Taken before the click, since the popup object is gone afterwards and its pointer must not be
  // used; the guard can still be asked.
  const CWndGuard popup(Popup());
  InjectClick(CellPoint(CColourPopup::kAutomaticCell));
  Pump();
  EXPECT_FALSE(popup.ObjectAlive()) << "the popup deleted itself";
  EXPECT_FALSE(m_button.IsPopupOpen());
  EXPECT_EQ(m_button.GetColor(), GetSysColor(COLOR_BTNFACE));
  // Closing is reported before the outcome. Accepted still carries CLR_DEFAULT, the choice itself,
  // while changed carries the button face colour that the choice stands for.
  EXPECT_EQ(Reports(), (Reported{{WM_ORV_COLOUR_DROPDOWN, CLR_DEFAULT},
                                 {WM_ORV_COLOUR_CLOSEUP, CLR_DEFAULT},
                                 {WM_ORV_COLOUR_ACCEPTED, CLR_DEFAULT},
                                 {WM_ORV_COLOUR_CHANGED, GetSysColor(COLOR_BTNFACE)}}));
  EXPECT_TRUE(m_parent.CommandCodes(kButtonId).empty()) << "the click is the button's own";
}

TEST_F(ColourButtons, CancellingAfterPreviewingRestoresTheColour) {
  m_button.SetColor(kRed);
  // With tracking on, passing over a cell applies its colour at once and reports it as changed, so
  // cancelling has something to undo.
  m_button.SetTrackSelection(1);
  Open();
  ASSERT_TRUE(Popup());
  EXPECT_EQ(Popup()->GetSelectedCell(), CellOf(kRed));
  InjectMouseMove(CellPoint(CellOf(kBlue)));
  EXPECT_EQ(m_button.GetColor(), kBlue) << "previewed";
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Popup());
  EXPECT_EQ(m_button.GetColor(), kRed);
  // Going back to red sends no second changed message: the parent learns the restored colour from
  // the closeup and cancelled messages.
  EXPECT_EQ(Reports(), (Reported{{WM_ORV_COLOUR_DROPDOWN, kRed},
                                 {WM_ORV_COLOUR_CHANGED, kBlue},
                                 {WM_ORV_COLOUR_CLOSEUP, kRed},
                                 {WM_ORV_COLOUR_CANCELLED, kRed}}));
}

TEST_F(ColourButtons, AcceptingTheSameColourSendsNoChange) {
  m_button.SetColor(kBlue);
  Open();
  ASSERT_TRUE(Popup());
  // Return accepts the selected cell, which is the button's present colour, so accepted is
  // reported without changed.
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(Reports(), (Reported{{WM_ORV_COLOUR_DROPDOWN, kBlue},
                                 {WM_ORV_COLOUR_CLOSEUP, kBlue},
                                 {WM_ORV_COLOUR_ACCEPTED, kBlue}}));
  // The keys walk the palette; a click outside cancels.
  Open();
  ASSERT_TRUE(Popup());
  // Moves the selection one cell on from blue without accepting it, so the click outside must
  // leave the button blue.
  PressKey(VK_RIGHT);
  EXPECT_EQ(Popup()->GetSelectedCell(), CellOf(kBlue) + 1);
  InjectClick(ClientToScreenPoint(&m_parent, CPoint(400, 300)));
  Pump();
  EXPECT_FALSE(Popup());
  EXPECT_EQ(m_button.GetColor(), kBlue);
}

TEST_F(ColourButtons, MoreColoursAsksTheColourDialog) {
  Open();
  // Queued before the click, because the click opens the dialog, which needs its answer ready.
  m_screen->Dialogs().AnswerNextColorDialog(RGB(1, 2, 3));
  InjectClick(CellPoint(CColourPopup::kCustomCell));
  Pump();
  EXPECT_FALSE(Popup());
  EXPECT_EQ(m_button.GetColor(), RGB(1, 2, 3));
  EXPECT_TRUE(m_screen->Dialogs().Failures().empty());
}

TEST_F(ColourButtons, ADisabledButtonShowsNoSwatchAndAGreyArrowInEitherLook) {
  m_button.SetColor(kRed);
  // Keeps the colour of the last polygon drawn, the arrow; 0 would mean that no polygon was found.
  auto arrowColour = [&](const DisplayList& picture) {
    COLORREF colour = 0;
    for (const DrawOp& op : picture.Ops())
      if (op.kind == DrawOpKind::Polygon) colour = op.brush.color;
    return colour;
  };
  // Looks at both the operation's own colour and its brush, since a fill may carry the red in
  // either.
  auto hasSwatch = [&](const DisplayList& picture) {
    for (const DrawOp& op : picture.Ops())
      if (op.kind == DrawOpKind::FillRect && (op.color == kRed || op.brush.color == kRed))
        return true;
    return false;
  };
  for (ThemeLook look : {ThemeLook::Classic, ThemeLook::Vista}) {
    SetThemeLook(look);
    // The pass before left the button disabled, so the second look has to start by enabling it
    // again.
    m_button.EnableWindow(TRUE);
    m_button.Invalidate();
    DisplayList picture = Picture(&m_button);
    EXPECT_TRUE(hasSwatch(picture));
    EXPECT_EQ(arrowColour(picture), GetSysColor(COLOR_BTNTEXT));
    m_button.EnableWindow(FALSE);
    m_button.Invalidate();
    picture = Picture(&m_button);
    EXPECT_FALSE(hasSwatch(picture)) << static_cast<int>(look);
    EXPECT_EQ(arrowColour(picture), GetSysColor(COLOR_GRAYTEXT)) << static_cast<int>(look);
  }
}

}  // namespace

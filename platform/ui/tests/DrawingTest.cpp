/*
 * Checks what drawing leaves in the recorded picture of a window. A test gives the canvas a draw
 * function, lets the window manager run the pending paints, and then asks the resulting display
 * list for texts, colours and sizes; other tests draw through a client DC and read that DC's own
 * record. The remaining ones cover font measures, the invalid region, what observers are told, the
 * order of a paint pass, and a fast colour lookup against the plain one. Theme and system colours
 * are global and are put back after every canvas test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"
#include "platform/ui/tests/UiTest.h"

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 64);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A window that paints whatever the test gives it.
class CCanvas : public CWnd {
 public:
  std::function<void(CDC&)> m_draw;

 protected:
  void OnPaint() {
    // The paint DC is needed even with no draw function: constructing it is what marks the area as
    // painted. Without it the window would stay invalid and be asked to paint again.
    CPaintDC dc(this);
    if (m_draw) m_draw(dc);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvas, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

LOGFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  // Copies at most one byte less than the field holds, keeping the last one for the terminator.
  std::strncpy(lf.lfFaceName, face, sizeof(lf.lfFaceName) - 1);
  return lf;
}

class Drawing : public UiTest {
 protected:
  // The base class goes first because creating a window needs its setup. A failed ASSERT here
  // keeps the test body from running.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(m_canvas.CreateEx(0, nullptr, "Canvas", WS_OVERLAPPED | WS_VISIBLE,
                                  CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    m_canvas.DestroyWindow();
    // The theme look and the system colours outlive the window; left changed, they would leak into
    // the next test.
    SetThemeLook(ThemeLook::Classic);
    ResetSysColors();
    UiTest::TearDown();
  }
  // Only invalid windows paint. A test that changes what m_draw draws has to invalidate the canvas
  // before calling this, or it gets the old picture back.
  std::shared_ptr<const DisplayList> Paint() {
    WindowManager::Get().PaintPending();
    return WindowManager::Get().Screen(m_canvas.GetSafeHwnd());
  }
  CCanvas m_canvas;
};

}  // namespace

TEST(TextMetrics, AreFixedPerFaceClassAndSize) {
  const FontMetricsProvider& fm = GetFontMetrics();
  struct Case {
    const char* face;
    LONG height;
    LONG weight;
    const char* text;
    int width;
    int lineHeight;
  };
  // A negative height gives the size of the letters and a positive one the height of the whole
  // line: -11 makes lines of 13, while 16 makes lines of exactly 16. Courier New gives "IBM" and
  // "iii" the same 21, 7 for each character. An unknown face measures like the default one.
  const Case cases[] = {
      {"MS Shell Dlg", -11, FW_NORMAL, "IBM", 19, 13},
      {"Microsoft Sans Serif", -11, FW_NORMAL, "IBM", 19, 13},
      {"Arial", -11, FW_BOLD, "IBM", 21, 13},
      {"Courier New", -12, FW_NORMAL, "IBM", 21, 14},
      {"Courier New", -12, FW_NORMAL, "iii", 21, 14},
      {"Arial", 16, FW_NORMAL, "1,234.50", 56, 16},
      {"No Such Face", -11, FW_NORMAL, "IBM", 19, 13},
  };
  for (const Case& c : cases) {
    LOGFONT lf = Font(c.face, c.height, c.weight);
    EXPECT_EQ(fm.TextWidth(lf, c.text), c.width) << c.face << " " << c.text;
    EXPECT_EQ(fm.Metrics(lf).tmHeight, c.lineHeight) << c.face << " " << c.height;
  }
  EXPECT_EQ(fm.Metrics(Font("MS Shell Dlg", -11)).tmAveCharWidth, 5);
  // Two characters at an em of 11 make 22; counting the bytes of the string would give far more.
  EXPECT_EQ(fm.TextWidth(Font("Arial", -11), "日本"), 22) << "wide characters take a full em";
  // Faces are found without regard to case.
  EXPECT_STREQ(ResolveFace("ms shell dlg").screenFamily, "Liberation Sans");
}

// A handle keeps one temporary wrapper while its object lives; once the object is deleted the
// handle has none, and a later object has its own.
TEST(GdiWrappers, FollowTheirObjects) {
  const LOGFONT lf = Font("Arial", -12);
  const HFONT first = CreateFontIndirect(&lf);
  CFont* wrapper = CFont::FromHandle(first);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(CFont::FromHandle(first), wrapper);
  EXPECT_EQ(wrapper->GetSafeHandle(), first);
  ::DeleteObject(reinterpret_cast<HGDIOBJ>(first));
  // The wrapper went with its object, so the pointer taken above must not be used from here on.
  EXPECT_EQ(CFont::FromHandle(first), nullptr);
  const HFONT second = CreateFontIndirect(&lf);
  CFont* again = CFont::FromHandle(second);
  // Nothing compares this with the first wrapper, since new memory may well have the same address.
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetSafeHandle(), second);
  ::DeleteObject(reinterpret_cast<HGDIOBJ>(second));
}

TEST_F(Drawing, PaintedTextIsFoundWithItsPlaceFontAndColours) {
  m_canvas.m_draw = [](CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 400, 300), kNavy);
    CFont font;
    LOGFONT lf = Font("Arial", -11, FW_BOLD);
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(kYellow);
    dc.SetBkMode(TRANSPARENT);
    CRect cell(10, 10, 110, 30);
    dc.DrawText("IBM", &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The font is a local that dies with this function while the DC lives on, so the old one goes
    // back in first.
    dc.SelectObject(old);
  };
  auto screen = Paint();
  auto hit = screen->FindText("IBM");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rect, CRect(10, 13, 31, 26));
  EXPECT_EQ(hit->textColor, kYellow);
  EXPECT_EQ(hit->font.face, "Arial");
  EXPECT_EQ(hit->font.weight, FW_BOLD);
  // The point lies inside the text's rectangle; with an opaque background it would show the text's
  // background colour.
  EXPECT_EQ(screen->ColorAt(CPoint(15, 15)), kNavy) << "transparent text shows the fill behind it";
  EXPECT_EQ(screen->TextsIn(CRect(0, 0, 50, 50)).size(), 1u);
  EXPECT_TRUE(screen->TextsIn(CRect(200, 200, 300, 300)).empty());
  // Painting has used up the invalid area, so a further pass has nothing to do here.
  EXPECT_TRUE(WindowManager::Get().InvalidRegion(m_canvas.GetSafeHwnd()).IsEmpty());
}

TEST_F(Drawing, PartialRepaintReplacesOnlyTheInvalidArea) {
  CString price = "100.25";
  // Captures the price by reference, so the same function draws the new figure on the second
  // paint.
  m_canvas.m_draw = [&](CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 400, 300), kNavy);
    dc.SetBkColor(RGB(0, 128, 0));
    dc.TextOut(10, 10, "IBM");
    dc.TextOut(100, 10, price);
  };
  Paint();
  const HWND h = m_canvas.GetSafeHwnd();
  // Taken after the first paint, so RepaintedSince counts only what comes later.
  const std::uint64_t mark = WindowManager::Get().PaintSerial(h);
  price = "100.50";
  CRect cell(100, 10, 200, 30);
  // The draw function still draws the whole client area; clipping to this cell is what leaves the
  // rest of the picture alone.
  m_canvas.InvalidateRect(&cell, FALSE);
  EXPECT_EQ(WindowManager::Get().InvalidRegion(h), Region(cell));
  auto screen = Paint();
  EXPECT_TRUE(screen->FindText("100.50"));
  EXPECT_FALSE(screen->FindText("100.25")) << "the old price was painted over";
  EXPECT_TRUE(screen->FindText("IBM")) << "outside the area the picture stays";
  EXPECT_EQ(screen->ColorAt(CPoint(12, 12)), RGB(0, 128, 0)) << "opaque text paints its background";
  EXPECT_TRUE(WindowManager::Get().RepaintedSince(h, mark, cell));
  // The area of the untouched symbol has to report no repaint although the window as a whole did
  // paint.
  EXPECT_FALSE(WindowManager::Get().RepaintedSince(h, mark, CRect(10, 10, 40, 30)));
}

TEST_F(Drawing, ManyScatteredInvalidCellsRepaintAsTheirBounds) {
  m_canvas.m_draw = [](CDC& dc) { dc.FillSolidRect(CRect(0, 0, 400, 300), kNavy); };
  Paint();
  const HWND h = m_canvas.GetSafeHwnd();
  Region cells;
  for (int i = 0; i < 64; ++i) {
    // Cells 30 by 20, laid out at steps of 40 and 30, leave gaps of 10 so that no two can join
    // into one. The first is 10, 10 to 40, 30 and the last is 290, 220 to 320, 240.
    const CRect cell(10 + (i % 8) * 40, 10 + (i / 8) * 30, 40 + (i % 8) * 40, 30 + (i / 8) * 30);
    cells.Add(cell);
    m_canvas.InvalidateRect(&cell, FALSE);
  }
  EXPECT_EQ(WindowManager::Get().InvalidRegion(h), cells) << "up to 64 pieces are kept apart";
  // The 65th piece. The region gives up the separate cells and becomes the rectangle around them
  // all, from the first cell's corner at 10, 10 to this one's at 390, 280.
  const CRect last(370, 260, 390, 280);
  m_canvas.InvalidateRect(&last, FALSE);
  EXPECT_EQ(WindowManager::Get().InvalidRegion(h), Region(CRect(10, 10, 390, 280)));
  m_canvas.InvalidateRect(&last, FALSE);
  EXPECT_EQ(WindowManager::Get().InvalidRegion(h).Rects().size(), 1u)
      << "an area already inside adds nothing";
  Paint();
  EXPECT_TRUE(WindowManager::Get().InvalidRegion(h).IsEmpty());
}

TEST_F(Drawing, OffScreenDrawingBlittedIsFoundWhereItLanded) {
  m_canvas.m_draw = [](CDC& dc) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 200, 20);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 200, 20), RGB(255, 255, 255));
    memory.SetTextColor(RGB(200, 0, 0));
    memory.TextOut(150, 2, "SELL");
    // Copies the part starting at 100, 0 to 40, 100, a shift of 60 to the left and 100 down, so
    // the text at 150, 2 lands at 90, 102. "LATE" at 110, 2 would land at 50, 102, inside the
    // copied part, so only its late drawing keeps it out.
    dc.BitBlt(40, 100, 100, 20, &memory, 100, 0, SRCCOPY);
    // Drawing into the bitmap afterwards does not change what was copied.
    memory.TextOut(110, 2, "LATE");
    // The bitmap is destroyed before the memory DC, being declared after it, and must not be
    // selected at that moment.
    memory.SelectObject(old);
  };
  auto screen = Paint();
  auto hit = screen->FindText("SELL");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rect.TopLeft(), CPoint(90, 102));
  EXPECT_EQ(hit->textColor, RGB(200, 0, 0));
  EXPECT_FALSE(screen->FindText("LATE"));
  EXPECT_EQ(screen->ColorAt(CPoint(45, 105)), RGB(255, 255, 255));
  // The canvas draws no background of its own here, so a point left of the blit has no colour at
  // all, which differs from black.
  EXPECT_FALSE(screen->ColorAt(CPoint(30, 105))) << "outside the blit nothing was drawn";
}

TEST_F(Drawing, DrawTextPlacesWrapsAndCutsLines) {
  CClientDC dc(&m_canvas);
  CFont font;
  LOGFONT lf = Font("MS Shell Dlg", -11);
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  // Expected places are worked out from measured sizes, so the cases hold whatever the font's real
  // widths are.
  const CSize ibm = dc.GetTextExtent("IBM");
  const int line = ibm.cy;
  // Exactly as wide as the first two words, which forces "IBM" onto a second line.
  const int wrapWidth = dc.GetTextExtent("Buy 100").cx;
  struct Case {
    const char* text;
    UINT format;
    CRect rect;
    std::vector<std::pair<const char*, CPoint>> lines;
  };
  const Case cases[] = {
      {"IBM",
       DT_CENTER | DT_VCENTER | DT_SINGLELINE,
       CRect(0, 0, 100, 40),
       {{"IBM", CPoint((100 - ibm.cx) / 2, (40 - line) / 2)}}},
      {"IBM",
       DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
       CRect(0, 0, 100, 40),
       {{"IBM", CPoint(100 - ibm.cx, 40 - line)}}},
      {"&File", DT_LEFT | DT_SINGLELINE, CRect(0, 0, 100, 40), {{"File", CPoint(0, 0)}}},
      {"&File",
       DT_LEFT | DT_SINGLELINE | DT_NOPREFIX,
       CRect(0, 0, 100, 40),
       {{"&File", CPoint(0, 0)}}},
      {"Buy 100 IBM",
       DT_LEFT | DT_WORDBREAK,
       CRect(0, 0, wrapWidth, 80),
       {{"Buy 100", CPoint(0, 0)}, {"IBM", CPoint(0, line)}}},
      {"one\r\ntwo",
       DT_LEFT,
       CRect(0, 0, 100, 80),
       {{"one", CPoint(0, 0)}, {"two", CPoint(0, line)}}},
  };
  for (const Case& c : cases) {
    // The record grows with every call, so the operations after this mark are the ones this case
    // drew.
    const std::size_t mark = dc.GetRecord()->Size();
    CRect rect = c.rect;
    dc.DrawText(c.text, &rect, c.format);
    std::vector<DrawOp> drawn(dc.GetRecord()->Ops().begin() + static_cast<long>(mark),
                              dc.GetRecord()->Ops().end());
    // One operation for each line of text. The space or line break between two lines belongs to
    // neither.
    ASSERT_EQ(drawn.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].text, c.lines[i].first) << c.text;
      EXPECT_EQ(drawn[i].rect.TopLeft(), c.lines[i].second) << c.text;
    }
  }

  // An end ellipsis keeps the longest start that fits with "...".
  CRect narrow(0, 0, 60, 20);
  const std::size_t mark = dc.GetRecord()->Size();
  dc.DrawText("Microsoft Corporation", &narrow, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
  // One line makes one operation, so the entry at the mark is the shortened text.
  const CString cut = dc.GetRecord()->Ops()[mark].text;
  ASSERT_EQ(cut.Right(3), "...");
  const CString kept = cut.Left(cut.GetLength() - 3);
  EXPECT_LE(dc.GetTextExtent(cut).cx, 60);
  // One more character would go past 60, which proves that the cut is no shorter than it has to
  // be.
  EXPECT_GT(
      dc.GetTextExtent(CString("Microsoft Corporation").Left(kept.GetLength() + 1) + "...").cx, 60);

  CRect calc(0, 0, wrapWidth, 0);
  const std::size_t before = dc.GetRecord()->Size();
  // Returns the height and grows the rectangle from 0 to two lines. The width stays, because the
  // longest line fills it exactly.
  EXPECT_EQ(dc.DrawText("Buy 100 IBM", &calc, DT_WORDBREAK | DT_CALCRECT), 2 * line);
  EXPECT_EQ(calc, CRect(0, 0, wrapWidth, 2 * line));
  EXPECT_EQ(dc.GetRecord()->Size(), before) << "measuring draws nothing";
}

// The character after a single '&' is the text's access key, drawn underlined: the recorded
// line names it, unless the text keeps its '&' or hides the key.
TEST_F(Drawing, DrawTextMarksTheAccessKeyOfItsLine) {
  CClientDC dc(&m_canvas);
  const int wrapWidth = dc.GetTextExtent("Buy 100").cx;
  struct Case {
    const char* text;
    UINT format;
    std::vector<std::pair<const char*, int>> lines;  // each line and its access key's byte
  };
  // The number is the key's place in the line as drawn, after the '&' signs are resolved: "Q&&A
  // &Desk" becomes "Q&A Desk" with D at 4. Each wrapped line counts from its own start, and -1
  // means that the line has no key to underline.
  const Case cases[] = {
      {"&File", DT_SINGLELINE, {{"File", 0}}},
      {"Sell &Short", DT_SINGLELINE | DT_CENTER, {{"Sell Short", 5}}},
      {"Q&&A &Desk", DT_SINGLELINE, {{"Q&A Desk", 4}}},
      {"&File", DT_SINGLELINE | DT_NOPREFIX, {{"&File", -1}}},
      {"&File", DT_SINGLELINE | DT_HIDEPREFIX, {{"File", -1}}},
      {"Buy 100 &IBM", DT_WORDBREAK, {{"Buy 100", -1}, {"IBM", 0}}},
  };
  for (const Case& c : cases) {
    const std::size_t mark = dc.GetRecord()->Size();
    CRect rect(0, 0, wrapWidth, 80);
    dc.DrawText(c.text, &rect, c.format);
    const std::vector<DrawOp>& ops = dc.GetRecord()->Ops();
    ASSERT_EQ(ops.size() - mark, c.lines.size()) << c.text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ops[mark + i].text, c.lines[i].first) << c.text;
      EXPECT_EQ(ops[mark + i].mnemonic, c.lines[i].second) << c.text;
    }
  }
}

TEST_F(Drawing, ClippingMappingAndShapesRecordDeviceGeometry) {
  CClientDC dc(&m_canvas);
  dc.SaveDC();
  // Leaves a square of 50 with a corner of 20 cut out. Of the probes below, 30, 30 is inside, 10,
  // 10 is in the cut corner and 70, 70 is beyond the square.
  dc.IntersectClipRect(0, 0, 50, 50);
  dc.ExcludeClipRect(0, 0, 20, 20);
  dc.TextOut(60, 60, "HIDDEN");
  dc.FillSolidRect(CRect(0, 0, 100, 100), RGB(1, 2, 3));
  // Goes back to the latest SaveDC, so the drawing below is not clipped any more.
  dc.RestoreDC(-1);
  auto record = dc.GetRecord();
  EXPECT_FALSE(record->FindText("HIDDEN")) << "clipped away entirely";
  EXPECT_EQ(record->ColorAt(CPoint(30, 30)), RGB(1, 2, 3));
  EXPECT_FALSE(record->ColorAt(CPoint(10, 10))) << "excluded";
  EXPECT_FALSE(record->ColorAt(CPoint(70, 70))) << "outside the clip";

  // The mode comes first, as the extents are ignored in fixed modes such as MM_TEXT. Extents of 2
  // over 1 double each unit and the origin adds 100, so the logical corner 10, 10 becomes 100 + 10
  // * 2 = 120 on the device.
  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetWindowExt(1, 1);
  dc.SetViewportExt(2, 2);
  dc.SetViewportOrg(100, 100);
  CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
  dc.SelectObject(&pen);
  dc.SelectStockObject(NULL_BRUSH);
  dc.Rectangle(0, 0, 10, 10);
  dc.SetMapMode(MM_TEXT);
  // Changing the mode back does not move the origin, so it is reset by hand.
  dc.SetViewportOrg(0, 0);
  const DrawOp& rect = dc.GetRecord()->Ops().back();
  EXPECT_EQ(rect.rect, CRect(100, 100, 120, 120));
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(100, 110)), RGB(9, 9, 9));
  EXPECT_FALSE(dc.GetRecord()->ColorAt(CPoint(110, 110))) << "a null brush leaves the inside alone";

  // Vertex colours have 16 bits for each channel, so 0xFF00 is full strength. The fill runs from
  // red at the top to blue at y 100; halfway, at 50, it holds 128 red and 127 blue.
  TRIVERTEX v[2] = {{200, 0, 0xFF00, 0, 0, 0}, {210, 100, 0, 0, 0xFF00, 0}};
  GRADIENT_RECT r{0, 1};
  dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_V);
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(205, 0)), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(205, 50)), RGB(128, 0, 127));
  // Inverting twice gives back what was there (the insert mark of a drag list).
  dc.FillSolidRect(CRect(250, 0, 260, 10), RGB(255, 255, 255));
  // Covers only the left half of the white square, and the probe at 252, 5 lies in that half.
  CRect mark(250, 0, 255, 10);
  dc.InvertRect(&mark);
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(252, 5)), RGB(0, 0, 0));
  dc.InvertRect(&mark);
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(252, 5)), RGB(255, 255, 255));
  // Takes a width and a height, so the right edge is the column 300 + 10 - 1 = 309. The first
  // colour draws the left and top sides, the second the right and bottom.
  dc.Draw3dRect(300, 0, 10, 10, RGB(255, 255, 255), RGB(128, 128, 128));
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(300, 5)), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetRecord()->ColorAt(CPoint(309, 5)), RGB(128, 128, 128));
}

TEST_F(Drawing, ThemesAreOffHeadlessAndRecordedWhenOn) {
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(OpenThemeData(m_canvas.GetSafeHwnd(), "BUTTON"), nullptr)
      << "classic fallbacks draw instead";
  SetThemeLook(ThemeLook::XP);
  // The class list is tried in order: no theme data exists for "Foo", so "Tab" is the one opened.
  HTHEME theme = OpenThemeData(m_canvas.GetSafeHwnd(), "Foo;Tab");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(ThemeClassOf(theme), "Tab");
  CClientDC dc(&m_canvas);
  CRect pane(0, 0, 50, 20), content;
  DrawThemeBackground(theme, dc.GetSafeHdc(), 9, 1, &pane, nullptr);
  GetThemeBackgroundContentRect(theme, dc.GetSafeHdc(), 9, 1, &pane, &content);
  // The themed pane keeps a border of one pixel, which the content rectangle leaves out on all
  // four sides.
  EXPECT_EQ(content, CRect(1, 1, 49, 19));
  const DrawOp& op = dc.GetRecord()->Ops().back();
  EXPECT_EQ(op.kind, DrawOpKind::ThemePart);
  EXPECT_EQ(op.part, 9);
  EXPECT_TRUE(CloseThemeData(theme));
}

TEST_F(Drawing, SystemColourChangesReachWindowsAndSystemBrushes) {
  m_canvas.m_draw = [](CDC& dc) {
    CRect all(0, 0, 400, 300);
    // The system brush is looked up on every paint, so the second paint must pick up the changed
    // colour.
    dc.FillRect(&all, CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE)));
  };
  EXPECT_EQ(Paint()->ColorAt(CPoint(5, 5)), GetSysColor(COLOR_BTNFACE));
  const int index = COLOR_BTNFACE;
  const COLORREF grey = RGB(212, 208, 200);
  // Takes a count and two parallel arrays, here of one element each.
  SetSysColors(1, &index, &grey);
  // Makes the canvas due for a paint; the next line reads the picture that results.
  m_canvas.Invalidate();
  EXPECT_EQ(Paint()->ColorAt(CPoint(5, 5)), grey);
}

TEST_F(Drawing, FramePaintingShowsTheCaptionText) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, kFrameClassName, "Level 1 - IBM", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CRect(50, 50, 450, 350), nullptr, 0));
  WindowManager::Get().PaintPending();
  // The frame has a picture of its own, apart from the client area, and its points count from the
  // window's corner: 8, 8 is in the caption although the window stands at 50, 50.
  auto nonClient = WindowManager::Get().FrameScreen(frame.GetSafeHwnd());
  auto caption = nonClient->FindText("Level 1 - IBM");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->textColor, GetSysColor(COLOR_CAPTIONTEXT));
  EXPECT_EQ(nonClient->ColorAt(CPoint(8, 8)), GetSysColor(COLOR_ACTIVECAPTION));
  frame.DestroyWindow();
}

TEST_F(Drawing, AChildsThinBorderIsOneLineAllRound) {
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             CRect(10, 10, 110, 50), &m_canvas, 1));
  WindowManager::Get().PaintPending();
  auto border = WindowManager::Get().FrameScreen(child.GetSafeHwnd());
  // The child is 100 by 40, so its outermost columns are 0 and 99 and its outermost rows 0 and 39.
  // One point is tried on each side.
  const CPoint sides[] = {{50, 0}, {0, 20}, {99, 20}, {50, 39}};
  for (CPoint at : sides) {
    EXPECT_EQ(border->ColorAt(at), GetSysColor(COLOR_WINDOWFRAME)) << at.x << "," << at.y;
  }
  child.DestroyWindow();
}

TEST_F(Drawing, DrawingOverTheSamePlaceKeepsOnlyWhatShows) {
  for (int second = 0; second < 100; ++second) {
    // Drawing through a client DC reaches the picture without any invalidation or paint pass.
    CClientDC dc(&m_canvas);
    CString time;
    time.Format("10:00:%02d", second % 60);
    // The opaque background is what lets each text hide the one before it.
    dc.SetBkColor(RGB(255, 255, 255));
    dc.TextOut(10, 10, time);
    dc.FillSolidRect(CRect(10, 40, 80, 60), RGB(second, 0, 0));
  }
  auto screen = WindowManager::Get().Screen(m_canvas.GetSafeHwnd());
  // Two hundred drawings went in; without dropping the hidden ones the picture would grow with
  // every tick of such a clock.
  EXPECT_LE(screen->Size(), 4u) << "what was painted over is gone from the picture";
  // The last round is 99, and 99 % 60 gives 39.
  EXPECT_TRUE(screen->FindText("10:00:39"));
  EXPECT_FALSE(screen->FindText("10:00:38"));
  EXPECT_EQ(screen->ColorAt(CPoint(20, 50)), RGB(99, 0, 0));
}

// A row of a grid redrawn again and again, its cell lines over the old ones: the picture keeps
// one set of lines, and lines that only cross others leave those showing.
TEST_F(Drawing, LinesDrawnOverTheSameLinesReplaceThem) {
  constexpr COLORREF kGridLine = RGB(192, 192, 192);
  for (int round = 0; round < 50; ++round) {
    CClientDC dc(&m_canvas);
    dc.FillSolidRect(CRect(0, 20, 200, 40), RGB(round, 255, 255));
    CPen pen(PS_SOLID, 1, kGridLine);
    CPen* old = dc.SelectObject(&pen);
    for (int x = 49; x < 200; x += 50) {
      // A line leaves out its end point, so this one covers y 19 to 40, while the fill covers only
      // 20 to 39. The pixels at both ends are never hidden by the fill; only the next round's line
      // over the same place can replace them.
      dc.MoveTo(x, 19);
      dc.LineTo(x, 41);
    }
    dc.MoveTo(0, 40);
    dc.LineTo(200, 40);
    dc.SelectObject(old);
  }
  {
    // A dotted line and a slanted one hide nothing.
    CClientDC dc(&m_canvas);
    CPen dots(PS_DOT, 1, kNavy);
    CPen* old = dc.SelectObject(&dots);
    dc.MoveTo(0, 30);
    dc.LineTo(200, 30);
    dc.SelectObject(old);
    CPen slant(PS_SOLID, 1, kYellow);
    old = dc.SelectObject(&slant);
    dc.MoveTo(0, 21);
    dc.LineTo(20, 39);
    dc.SelectObject(old);
  }
  auto screen = WindowManager::Get().Screen(m_canvas.GetSafeHwnd());
  // The bound is what one round leaves plus the two extra lines: one fill, four upright lines at
  // 49, 99, 149 and 199, one line across, the dotted one and the slanted one make 8.
  EXPECT_LE(screen->Size(), 8u) << "lines drawn over are gone from the picture";
  EXPECT_EQ(screen->ColorAt(CPoint(49, 25)), kGridLine);
  EXPECT_EQ(screen->ColorAt(CPoint(49, 19)), kGridLine);
  EXPECT_EQ(screen->ColorAt(CPoint(120, 40)), kGridLine);
  // The fill of the last round, 49, shows here: at x 10 the slanted line is already down near y
  // 30.
  EXPECT_EQ(screen->ColorAt(CPoint(10, 25)), RGB(49, 255, 255));
}

// What observers hear of drawing: where the picture changed, by a paint or outside one.
TEST_F(Drawing, ObserversHearWherePicturesChanged) {
  struct Watcher : ModelObserver {
    std::vector<std::pair<Region, bool>> drawn;
    void OnDrawn(HWND, const Region& area, bool frame) override { drawn.emplace_back(area, frame); }
  } watcher;
  // Settles the first paint before the watcher listens, so that it does not show up among the
  // recorded areas.
  Paint();
  WindowManager::Get().AddObserver(&watcher);
  {
    CClientDC dc(&m_canvas);
    dc.FillSolidRect(CRect(10, 10, 30, 20), kYellow);
    dc.MoveTo(100, 50);
    dc.LineTo(150, 50);
  }
  // Two drawings through one DC are heard as a single change. The block above ends the DC's life
  // first, so the news is out by the time of this check.
  ASSERT_EQ(watcher.drawn.size(), 1u);
  EXPECT_FALSE(watcher.drawn[0].second);
  EXPECT_TRUE(watcher.drawn[0].first.Covers(CRect(10, 10, 30, 20)));
  // From x 100 up to but not including 150, one pixel high.
  EXPECT_TRUE(watcher.drawn[0].first.Covers(CRect(100, 50, 150, 51)))
      << "lines reach by their points";
  EXPECT_FALSE(watcher.drawn[0].first.Contains(CPoint(200, 200)));
  watcher.drawn.clear();
  m_canvas.Invalidate();
  Paint();
  // A repaint may be told in several pieces, so they are joined before the check. Frame pieces are
  // left out because the question is about the client area.
  Region painted;
  for (const auto& [area, frame] : watcher.drawn) {
    if (!frame) painted.Add(area);
  }
  CRect client;
  m_canvas.GetClientRect(&client);
  EXPECT_TRUE(painted.Covers(client)) << "a whole repaint changes the whole client area";
  // The watcher is a local of this test, so the manager must let go of it before it goes out of
  // scope.
  WindowManager::Get().RemoveObserver(&watcher);
}

// A repaint that draws just what the picture shows (a timer repainting figures that did not
// move) changes nothing and tells nobody; one that draws something else does. A drawing outside
// a paint that leaves marks of its own, an inverting focus rectangle, counts every time.
TEST_F(Drawing, DrawingWhatThePictureShowsAlreadyIsNoNews) {
  struct Watcher : ModelObserver {
    int drawn = 0;
    void OnDrawn(HWND, const Region&, bool) override { ++drawn; }
  } watcher;
  CString price = "142.50";
  m_canvas.m_draw = [&](CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(255, 255, 255));
    // The figure drawn off screen and copied in, as the self-drawn lists draw their rows.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    // A new bitmap is made on every paint, so the repaint can only be found unchanged by comparing
    // what was copied.
    bitmap.CreateCompatibleBitmap(&dc, 100, 20);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 100, 20), kYellow);
    memory.TextOut(2, 2, price);
    dc.BitBlt(10, 10, 100, 20, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  };
  const std::shared_ptr<const DisplayList> before = Paint();
  WindowManager::Get().AddObserver(&watcher);
  m_canvas.Invalidate();
  // Compares the pointers, not the contents: an unchanged repaint must leave the very same display
  // list in place.
  EXPECT_EQ(Paint(), before) << "the same picture, untouched";
  EXPECT_EQ(watcher.drawn, 0);
  price = "142.55";
  m_canvas.Invalidate();
  EXPECT_TRUE(Paint()->FindText("142.55"));
  EXPECT_EQ(watcher.drawn, 1);
  watcher.drawn = 0;
  const CRect focus(10, 10, 110, 30);
  for (int i = 0; i < 2; ++i) {
    CClientDC dc(&m_canvas);
    dc.DrawFocusRect(&focus);
  }
  // Drawing the focus rectangle twice restores the picture, yet both drawings are counted.
  EXPECT_EQ(watcher.drawn, 2) << "the second one takes the first away";
  WindowManager::Get().RemoveObserver(&watcher);
}

TEST_F(Drawing, BitmapsMadeFromPixelsShowThem) {
  // 3 x 2 pixels, 32 bits each (blue, green, red, unused), rows top first.
  const unsigned char bits32[] = {0,   0,   255, 0, 0, 255, 0, 0, 255, 0,  0,  0,
                                  255, 255, 255, 0, 0, 0,   0, 0, 10,  20, 30, 0};
  // 10 x 1 monochrome: set bits are white; rows are padded to 16 bits.
  const unsigned char bits1[] = {0xA0, 0x40};
  m_canvas.m_draw = [&](CDC& dc) {
    // Runs the same steps for both pixel formats: the colour bitmap lands at x 10 and the
    // monochrome one at x 50, both at y 20.
    for (auto [bits, bpp, cx, cy, x] :
         {std::tuple<const void*, UINT, int, int, int>{bits32, 32, 3, 2, 10},
          {bits1, 1, 10, 1, 50}}) {
      CBitmap bitmap;
      ASSERT_TRUE(bitmap.CreateBitmap(cx, cy, 1, bpp, bits));
      CDC memory;
      memory.CreateCompatibleDC(&dc);
      CBitmap* old = memory.SelectObject(&bitmap);
      dc.BitBlt(x, 20, cx, cy, &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
    }
  };
  m_canvas.Invalidate();
  auto screen = Paint();
  // The first row's bytes 0, 0, 255 are blue, green and red, so the pixel is pure red. Rows read
  // in the wrong order would show white here.
  EXPECT_EQ(screen->ColorAt(CPoint(10, 20)), RGB(255, 0, 0));
  EXPECT_EQ(screen->ColorAt(CPoint(11, 20)), RGB(0, 255, 0));
  EXPECT_EQ(screen->ColorAt(CPoint(12, 20)), RGB(0, 0, 255));
  EXPECT_EQ(screen->ColorAt(CPoint(10, 21)), RGB(255, 255, 255));
  // Three different values show that the channels are not swapped: the bytes 10, 20, 30 become
  // RGB(30, 20, 10).
  EXPECT_EQ(screen->ColorAt(CPoint(12, 21)), RGB(30, 20, 10));
  // 0xA0 is 1010 0000, so pixels 0 and 2 are white and 1 is black. The set bit of 0x40 is pixel 9,
  // found at 50 + 9 = 59.
  EXPECT_EQ(screen->ColorAt(CPoint(50, 20)), RGB(255, 255, 255));
  EXPECT_EQ(screen->ColorAt(CPoint(51, 20)), RGB(0, 0, 0));
  EXPECT_EQ(screen->ColorAt(CPoint(52, 20)), RGB(255, 255, 255));
  EXPECT_EQ(screen->ColorAt(CPoint(59, 20)), RGB(255, 255, 255)) << "the second byte's first bit";
}

namespace {

// Puts the same colour in the brush, pen, text and background fields, so a test need not care
// which of them a kind of operation reads. The clip reaches far past the probed points, leaving
// the rectangle to decide where the operation shows.
DrawOp ColourTestOp(DrawOpKind kind, CRect rect, COLORREF color) {
  DrawOp op;
  op.kind = kind;
  op.rect = rect;
  op.clip = Region(CRect(-1000, -1000, 1000, 1000));
  op.brush.color = color;
  op.pen.color = color;
  op.color = color;
  op.color2 = RGB(0, 0, 255);
  op.bkColor = color;
  return op;
}

DisplayList ColourTestList(std::vector<DrawOp> ops) {
  DisplayList list;
  for (DrawOp& op : ops) list.Add(std::move(op));
  return list;
}

}  // namespace

// Looking colours up through the cells of a picture answers what walking all of it does, at
// every point in and around it.
TEST(PictureColors, AgreeWithThePlainLookupEverywhere) {
  using K = DrawOpKind;
  // Visible only from 20 to 70 across and down to 80, with a hole of 10 by 10 in it, so the lookup
  // has to respect a clip made of several rectangles.
  DrawOp clipped = ColourTestOp(K::FillRect, CRect(10, 10, 90, 90), RGB(1, 2, 3));
  clipped.clip = Region(CRect(20, 0, 70, 80));
  clipped.clip.Subtract(CRect(30, 30, 40, 40));
  DrawOp dstInvert = ColourTestOp(K::PatBlt, CRect(5, 40, 60, 60), 0);
  // Depends on what lies below, so a lookup cannot stop at the topmost operation but must work out
  // the colour under it first.
  dstInvert.rop = DSTINVERT;
  DrawOp patInvert = ColourTestOp(K::PatBlt, CRect(30, 0, 50, 100), RGB(0, 255, 0));
  // Mixes the brush into the colour below by exclusive or. On the "inversions" background of 10,
  // 20, 30 it gives 10, 235, 30; where the other inversion has already made that 245, 235, 225,
  // the result is 245, 20, 225.
  patInvert.rop = PATINVERT;
  DrawOp opaque = ColourTestOp(K::Text, CRect(10, 10, 60, 24), RGB(255, 255, 224));
  DrawOp transparent = ColourTestOp(K::Text, CRect(40, 20, 90, 34), RGB(9, 9, 9));
  transparent.bkMode = TRANSPARENT;
  DrawOp pixels = ColourTestOp(K::Pixels, CRect(70, 70, 73, 72), 0);
  // A rectangle of 3 by 2 has six places but the list holds five colours, so the two lookups must
  // also agree about the last place, at 72, 71.
  pixels.pixels = std::make_shared<const std::vector<COLORREF>>(
      std::vector<COLORREF>{RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)});
  // The rectangle is empty: the reach of a line comes from its points and the width of its pen. At
  // a width of 7 it spreads beyond the box around the two points.
  DrawOp wideLine = ColourTestOp(K::Line, CRect(), RGB(200, 0, 0));
  wideLine.points = {CPoint(0, 0), CPoint(95, 60)};
  wideLine.pen.width = 7;
  DrawOp polygon = ColourTestOp(K::Polygon, CRect(), RGB(0, 90, 0));
  polygon.points = {CPoint(50, 5), CPoint(95, 95), CPoint(5, 80)};
  polygon.pen.width = 3;
  DrawOp hatched = ColourTestOp(K::FillRect, CRect(60, 0, 100, 30), 0);
  hatched.brush.kind = BrushDesc::Kind::Hatch;
  DrawOp outline = ColourTestOp(K::Rectangle, CRect(15, 50, 85, 95), RGB(7, 7, 7));
  outline.pen.width = 2;
  // With no brush only the 2 pixel outline has a colour, and whatever is below shows through the
  // middle.
  outline.brush.kind = BrushDesc::Kind::Null;
  // Far larger than the area probed, to show that the lookup copes with huge rectangles. The
  // helper's clip would cut it at 1000, so it gets one of its own.
  DrawOp beyond = ColourTestOp(K::FillRect, CRect(-50000, -50000, 50000, 50000), RGB(4, 4, 4));
  beyond.clip = Region(beyond.rect);

  auto source = std::make_shared<const DisplayList>(
      ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 60, 30), RGB(255, 255, 255)),
                      ColourTestOp(K::Text, CRect(20, 5, 50, 20), RGB(250, 0, 0)), dstInvert}));
  DrawOp blit = ColourTestOp(K::Blit, CRect(25, 45, 75, 65), 0);
  blit.source = source;
  // The blit's corner at 25, 45 shows the source point 5, 3. The point 40, 55 therefore reads 20,
  // 13, which is inside the source's red text. The clip below hides the first five rows, so those
  // must fall through to the background.
  blit.sourceOrigin = CPoint(5, 3);
  blit.clip = Region(CRect(0, 50, 100, 100));

  const struct {
    const char* name;
    DisplayList list;
  } pictures[] = {
      {"fills", ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 100, 100), RGB(9, 0, 0)),
                                ColourTestOp(K::FillRect, CRect(33, 33, 67, 67), RGB(0, 9, 0)),
                                ColourTestOp(K::FillRect, CRect(50, 60, 50, 90), RGB(0, 0, 9))})},
      {"clipped",
       ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 50, 50), RGB(9, 9, 0)), clipped})},
      {"inversions",
       ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 100, 100), RGB(10, 20, 30)), dstInvert,
                       patInvert})},
      {"blits", ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 100, 100), RGB(0, 0, 1)),
                                blit, patInvert})},
      {"texts", ColourTestList({ColourTestOp(K::FillRect, CRect(0, 0, 80, 80), RGB(3, 3, 3)),
                                opaque, transparent})},
      {"pixels",
       ColourTestList({pixels, ColourTestOp(K::Pixel, CRect(71, 71, 72, 72), RGB(6, 0, 0)),
                       ColourTestOp(K::Pixel, CRect(5, 5, 6, 6), RGB(7, 0, 0))})},
      {"lines and shapes",
       ColourTestList({ColourTestOp(K::Gradient, CRect(0, 0, 100, 100), RGB(255, 0, 0)),
                       ColourTestOp(K::Ellipse, CRect(10, 10, 70, 50), RGB(0, 50, 50)), polygon,
                       wideLine, outline, hatched,
                       ColourTestOp(K::Rect3d, CRect(40, 40, 60, 60), RGB(1, 1, 1)),
                       ColourTestOp(K::Icon, CRect(80, 80, 96, 96), 0)})},
      {"far beyond", ColourTestList({beyond, ColourTestOp(K::FillRect, CRect(10, 10, 20, 20), 0)})},
  };
  for (const auto& picture : pictures) {
    // The lookup is built once for each picture and then asked about every point.
    const PictureColors colours(picture.list);
    int coloured = 0;
    // Starts 10 before the usual 0 to 100 area and ends 10 after it, so edges and the empty
    // surroundings are tried as well: 14,400 points for each picture.
    for (int y = -10; y < 110; ++y) {
      for (int x = -10; x < 110; ++x) {
        const std::optional<COLORREF> plain = picture.list.ColorAt(CPoint(x, y));
        coloured += plain ? 1 : 0;
        ASSERT_EQ(colours.ColorAt(CPoint(x, y)), plain) << picture.name << " at " << x << "," << y;
      }
    }
    // Two lookups that both found nothing anywhere would agree too, so at least one point must
    // have a colour.
    EXPECT_GT(coloured, 0) << picture.name;
  }
}

// A pass paints parents before children and front windows before those behind, looking only at
// windows invalidated since; a window a paint invalidates paints in the same pass when its
// place comes later, in the pass's next round when it came before.
TEST_F(Drawing, APassPaintsParentsFirstThenFrontToBackAndWhatPaintsInvalidate) {
  WindowManager& wm = WindowManager::Get();
  std::vector<CString> order;
  CCanvas behind;
  ASSERT_TRUE(behind.CreateEx(0, nullptr, "Behind", WS_OVERLAPPED | WS_VISIBLE,
                              CRect(20, 20, 200, 200), nullptr, 0));
  // Places the new window directly after the canvas in the stacking order without moving, sizing
  // or activating it. The expected order below needs the canvas in front.
  behind.SetWindowPos(&m_canvas, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CCanvas first;
  CCanvas second;
  CCanvas grandchild;
  ASSERT_TRUE(
      first.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &m_canvas, 1));
  ASSERT_TRUE(
      second.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 50), &m_canvas, 2));
  ASSERT_TRUE(
      grandchild.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &first, 3));
  const std::pair<CCanvas*, const char*> named[] = {{&m_canvas, "top"},
                                                    {&behind, "behind"},
                                                    {&first, "first"},
                                                    {&second, "second"},
                                                    {&grandchild, "grandchild"}};
  for (const auto& [canvas, name] : named) {
    // The name is copied into each function, because the loop variable it comes from is gone by
    // the time the window paints.
    canvas->m_draw = [&order, name = CString(name)](CDC&) { order.push_back(name); };
  }
  wm.PaintPending();
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0], "top");
  EXPECT_EQ(order[1], "behind");
  // The grandchild belongs to the first child and still paints after the second one, so a pass
  // goes level by level and not down one branch at a time. The order of the two children is left
  // open.
  EXPECT_EQ(order.back(), "grandchild");

  // The second child's paint invalidates the grandchild (later: this round) and the top
  // window (earlier: the next round).
  second.m_draw = [&](CDC&) {
    order.push_back("second");
    // Only the first paint after the list is cleared invalidates others. Without this check a
    // repeated paint could keep the pass going round.
    if (order.size() == 1) {
      grandchild.Invalidate();
      m_canvas.Invalidate();
    }
  };
  order.clear();
  second.Invalidate();
  // Returns the number of windows painted. Invalidating the top window did not draw its children
  // in again, or there would be more than three.
  EXPECT_EQ(wm.PaintPending(), 3);
  EXPECT_EQ(order, (std::vector<CString>{"second", "grandchild", "top"}));
  EXPECT_EQ(wm.PaintPending(), 0) << "settled";
  behind.DestroyWindow();
}

// Painting settles, then a window left invalid while it could not paint becomes paintable with
// no new invalidation: the next pass still paints it.
TEST_F(Drawing, AWindowInvalidWhileItCouldNotPaintPaintsOnceItCan) {
  WindowManager& wm = WindowManager::Get();
  int paints = 0;
  m_canvas.m_draw = [&paints](CDC&) { ++paints; };
  CCanvas hidden;
  // Created without WS_VISIBLE, so it starts as a window that cannot paint.
  ASSERT_TRUE(hidden.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 50, 50), &m_canvas, 1));
  int hiddenPaints = 0;
  hidden.m_draw = [&hiddenPaints](CDC&) { ++hiddenPaints; };
  wm.PaintPending();
  paints = 0;

  struct Case {
    const char* what;
    std::function<void()> stop;
    std::function<void()> resume;
    // Tells which window a case is about: the canvas when it points to paints, the hidden child
    // otherwise.
    int* counter;
  };
  const Case cases[] = {
      {"drawing turned off, then on", [&] { m_canvas.SetRedraw(FALSE); },
       [&] { m_canvas.SetRedraw(TRUE); }, &paints},
      {"parent hidden, then shown", [&] { m_canvas.ShowWindow(SW_HIDE); },
       [&] {
         // Shows the window through SetWindowPos and not ShowWindow. The cast picks the overload
         // that takes a window pointer, as a bare nullptr might fit more than one.
         m_canvas.SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, 0, 0,
                               SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
       },
       &paints},
      {"child hidden, then shown", [] {}, [&] { hidden.ShowWindow(SW_SHOWNA); }, &hiddenPaints},
  };
  // The cases run in order on the same windows. The last one needs no stop because the child is
  // hidden from the start, but it relies on the earlier ones having made the canvas visible and
  // drawable again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.stop();
    // Settles everything first, so that the invalidation which follows is the only one
    // outstanding.
    wm.PaintPending();
    *c.counter = 0;
    (c.counter == &paints ? static_cast<CWnd&>(m_canvas) : hidden).Invalidate();
    // The pass finds the window invalid but unable to paint and must neither paint it nor count
    // it, while keeping it in mind for later.
    EXPECT_EQ(wm.PaintPending(), 0);
    EXPECT_EQ(*c.counter, 0);
    c.resume();
    wm.PaintPending();
    // At least one paint, since resuming may itself invalidate the window.
    EXPECT_GE(*c.counter, 1);
    EXPECT_EQ(wm.PaintPending(), 0) << "settled";
  }
  hidden.DestroyWindow();
}

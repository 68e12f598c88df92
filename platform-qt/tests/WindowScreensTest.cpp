// What the model records, replayed on screen: fills, shapes, line mixes, inversions, 3-D
// rectangles, gradients, opaque text and pictures blitted from memory, each colour where the
// model says it is.

#include <QWidget>
#include <cstring>
#include <functional>
#include <vector>

#include "platform-qt/tests/QtTestSupport.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

class CPictureWnd : public CWnd {
 public:
  std::function<void(CDC&)> draw;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg != WM_PAINT) return CWnd::WindowProc(msg, wParam, lParam);
    CPaintDC dc(this);
    if (draw) draw(dc);
    return 0;
  }
};

using Replay = PresenterTest;

TEST_F(Replay, EveryKindOfDrawingShowsTheColoursTheModelKnows) {
  CPictureWnd wnd;
  wnd.draw = [](CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 400, 300), RGB(240, 240, 240));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
    CBrush brush;
    brush.CreateSolidBrush(RGB(255, 255, 0));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(10, 10, 110, 60);
    // The model knows an ellipse's inside, not its outline: this one has none.
    dc.SelectStockObject(NULL_PEN);
    dc.Ellipse(120, 10, 220, 60);
    dc.Draw3dRect(230, 10, 100, 50, RGB(255, 255, 255), RGB(64, 64, 64));
    // A line mixed with what is below it, and an inverted block.
    dc.FillSolidRect(CRect(10, 70, 110, 120), RGB(0, 128, 0));
    dc.SetROP2(R2_XORPEN);
    CPen white;
    white.CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    dc.SelectObject(&white);
    dc.MoveTo(10, 95);
    dc.LineTo(110, 95);
    dc.SetROP2(R2_COPYPEN);
    dc.FillSolidRect(CRect(120, 70, 220, 120), RGB(200, 0, 0));
    dc.PatBlt(130, 80, 40, 20, DSTINVERT);
    TRIVERTEX v[2];
    v[0].x = 230;
    v[0].y = 70;
    v[0].Red = 0xFF00;
    v[1].x = 330;
    v[1].y = 120;
    v[1].Blue = 0xFF00;
    GRADIENT_RECT g;
    dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 200));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(10, 140, "Buy 100 IBM @ 142.50");
    // A picture drawn off screen and copied in.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 100, 50);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 100, 50), RGB(0, 0, 255));
    memory.FillSolidRect(CRect(20, 10, 80, 40), RGB(255, 128, 0));
    dc.BitBlt(230, 140, 100, 50, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    // A bitmap made of pixels: its left half red, its right half teal.
    std::vector<unsigned char> bits;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool left = x < 20;
        bits.insert(bits.end(), {static_cast<unsigned char>(left ? 0 : 128),
                                 static_cast<unsigned char>(left ? 0 : 128),
                                 static_cast<unsigned char>(left ? 255 : 0), 0});
      }
    }
    CBitmap pixels;
    pixels.CreateBitmap(40, 20, 1, 32, bits.data());
    CBitmap* before = memory.SelectObject(&pixels);
    dc.BitBlt(10, 200, 40, 20, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(before);
  };
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Picture", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                           nullptr, 0));
  const QImage shot = Shot(wnd.GetSafeHwnd());
  ASSERT_EQ(shot.size(), QSize(400, 300));
  EXPECT_TRUE(shot.save(QString::fromStdString((ShotFolder() / "replay.png").string())));
  int checked = 0;
  const std::vector<std::string> wrong = ColourMismatches(wnd.GetSafeHwnd(), shot, &checked);
  EXPECT_GT(checked, 1000);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " points differ, first " << wrong.front();
  EXPECT_EQ(shot.pixelColor(15, 210), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(45, 210), QColor(0, 128, 128));
  // The line mixed with green, the inverted red.
  EXPECT_EQ(shot.pixelColor(50, 95), QColor(255, 127, 255));
  EXPECT_EQ(shot.pixelColor(150, 90), QColor(55, 255, 255));
  wnd.DestroyWindow();
}

TEST_F(Replay, RowsRepaintedApartKeepTheRowsBetweenThem) {
  // A list of rows on a background, each drawn off screen and copied in, the way the self-drawn
  // lists paint: the background of a paint of two rows apart stays inside those two rows.
  constexpr int kRows = 8;
  constexpr int kHeight = 20;
  std::vector<COLORREF> colours(kRows, RGB(200, 200, 200));
  for (int i = 0; i < kRows; ++i) colours[i] = RGB(20 * i, 100, 250 - 20 * i);
  CPictureWnd wnd;
  wnd.draw = [&](CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, 200, kRows * kHeight), RGB(0, 0, 64));
    for (int i = 0; i < kRows; ++i) {
      const CRect row(0, i * kHeight, 200, (i + 1) * kHeight);
      if (!dc.RectVisible(&row)) continue;
      CDC memory;
      memory.CreateCompatibleDC(&dc);
      CBitmap bitmap;
      bitmap.CreateCompatibleBitmap(&dc, 200, kHeight);
      CBitmap* old = memory.SelectObject(&bitmap);
      memory.SetViewportOrg(-row.left, -row.top);
      memory.FillSolidRect(row, colours[static_cast<std::size_t>(i)]);
      memory.SetViewportOrg(0, 0);
      dc.BitBlt(row.left, row.top, row.Width(), row.Height(), &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
    }
  };
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Rows", WS_POPUP | WS_VISIBLE,
                           CRect(0, 0, 200, kRows * kHeight), nullptr, 0));
  Show();
  // Two rows apart change, each invalidated by itself.
  colours[1] = RGB(255, 0, 0);
  colours[5] = RGB(0, 255, 0);
  for (int i : {1, 5}) {
    const CRect row(0, i * kHeight, 200, (i + 1) * kHeight);
    wnd.InvalidateRect(&row, FALSE);
  }
  const QImage shot = Shot(wnd.GetSafeHwnd());
  for (int i = 0; i < kRows; ++i) {
    const COLORREF c = colours[static_cast<std::size_t>(i)];
    EXPECT_EQ(shot.pixelColor(100, i * kHeight + kHeight / 2),
              QColor(GetRValue(c), GetGValue(c), GetBValue(c)))
        << "row " << i;
  }
  wnd.DestroyWindow();
}

}  // namespace

/*
 * Checks region arithmetic and the clipping of display lists, the former against a slow but simple
 * model: a bitset with one bit for each pixel of a small board. Random regions are built together
 * with their pixels, an operation is applied to both, and the two results must agree. Banded
 * checks separately that the rectangles have the single layout an area may have, since a pixel
 * comparison cannot see how an area is cut up. The picture tests use the same random rectangles to
 * compare repeated clipping with clipping a fresh copy. Fixed seeds make a failing round
 * repeatable.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/Region.h"

namespace {

// Areas are checked pixel by pixel on a small board.
constexpr int kBoard = 24;
using Pixels = std::bitset<kBoard * kBoard>;

// Right and bottom are exclusive, and anything off the board is cut away, so an empty rectangle
// sets no bits. Bits run row by row: pixel x 2, y 1 is bit 1 * 24 + 2 = 26.
Pixels PixelsOf(const CRect& rect) {
  Pixels p;
  for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, kBoard); ++y) {
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, kBoard); ++x) {
      p.set(static_cast<std::size_t>(y * kBoard + x));
    }
  }
  return p;
}

Pixels PixelsOf(const Region& region) {
  Pixels p;
  // Overlapping rectangles would go unnoticed in this union. Banded and the comparison with Area()
  // are what catch them.
  for (const CRect& r : region.Rects()) p |= PixelsOf(r);
  return p;
}

// The one form an area has: bands top to bottom, spans left to right without touching, and no
// two touching bands with the same spans.
::testing::AssertionResult Banded(const Region& region) {
  const auto& rects = region.Rects();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const CRect& r = rects[i];
    if (r.IsRectEmpty()) return ::testing::AssertionFailure() << "empty rectangle " << i;
    if (i == 0) continue;
    const CRect& p = rects[i - 1];
    const bool sameBand = p.top == r.top;
    // Spans of one band must share their bottom and leave a gap. Touching spans, with p.right
    // equal to r.left, are refused because they should be one rectangle.
    if (sameBand && (p.bottom != r.bottom || p.right >= r.left))
      return ::testing::AssertionFailure() << "spans " << i - 1 << " and " << i;
    // Equal values are fine here: the bands touch, and the second pass decides whether they should
    // have been joined.
    if (!sameBand && p.bottom > r.top)
      return ::testing::AssertionFailure() << "bands overlap at " << i;
  }
  // Touching bands differ.
  std::size_t band = 0;
  while (band < rects.size()) {
    // The band at hand becomes [band, next) and the one below it [next, after). After the last
    // band next equals the size, and the bounds checks keep rects[next] from being read.
    std::size_t next = band;
    while (next < rects.size() && rects[next].top == rects[band].top) ++next;
    std::size_t after = next;
    while (after < rects.size() && rects[after].top == rects[next].top) ++after;
    // Only touching bands with equally many spans can be the same. For example (0,0,5,2) above
    // (0,2,5,4) must have been stored as (0,0,5,4).
    if (next < rects.size() && rects[band].bottom == rects[next].top &&
        after - next == next - band) {
      bool same = true;
      for (std::size_t k = 0; k < next - band; ++k) {
        same = same && rects[band + k].left == rects[next + k].left &&
               rects[band + k].right == rects[next + k].right;
      }
      if (same) return ::testing::AssertionFailure() << "bands at " << band << " should join";
    }
    band = next;
  }
  return ::testing::AssertionSuccess();
}

CRect RandomRect(std::mt19937& rng) {
  std::uniform_int_distribution<int> at(0, kBoard);
  // Starts run from 0 to 24 and sizes from 0 to 12, so empty rectangles occur, both from size 0
  // and from a start on the far edge. A left of 20 with a size of 9 is cut to a right of 24.
  std::uniform_int_distribution<int> size(0, kBoard / 2);
  const int left = at(rng);
  const int top = at(rng);
  return CRect(left, top, std::min(left + size(rng), kBoard), std::min(top + size(rng), kBoard));
}

Region RandomRegion(std::mt19937& rng, Pixels& pixels) {
  Region region;
  // pixels is an output: it is reset and then grows with the region, so both describe the same
  // area on return. A count of 0 gives an empty region.
  pixels.reset();
  const int count = std::uniform_int_distribution<int>(0, 6)(rng);
  for (int i = 0; i < count; ++i) {
    const CRect r = RandomRect(rng);
    region.Add(r);
    pixels |= PixelsOf(r);
  }
  return region;
}

TEST(RegionOps, EveryOperationGivesTheAreaItShouldInBands) {
  std::mt19937 rng(53);
  for (int round = 0; round < 3000; ++round) {
    Pixels a;
    Pixels b;
    Region ra = RandomRegion(rng, a);
    const Region rb = RandomRegion(rng, b);
    ASSERT_TRUE(Banded(ra)) << round;
    ASSERT_EQ(PixelsOf(ra), a) << round;
    const CRect rect = RandomRect(rng);
    const Pixels r = PixelsOf(rect);

    const struct {
      const char* name;
      // The lambdas capture nothing, so they convert to plain function pointers. All share one
      // signature and ignore the operand they do not need.
      void (*apply)(Region&, const Region&, const CRect&);
      Pixels expected;
    } cases[] = {
        {"add area", [](Region& x, const Region& y, const CRect&) { x.Add(y); }, a | b},
        {"subtract area", [](Region& x, const Region& y, const CRect&) { x.Subtract(y); }, a & ~b},
        {"intersect area", [](Region& x, const Region& y, const CRect&) { x.Intersect(y); }, a & b},
        {"add rect", [](Region& x, const Region&, const CRect& z) { x.Add(z); }, a | r},
        {"subtract rect", [](Region& x, const Region&, const CRect& z) { x.Subtract(z); }, a & ~r},
        {"intersect rect", [](Region& x, const Region&, const CRect& z) { x.Intersect(z); }, a & r},
    };
    for (const auto& c : cases) {
      // A copy, so that every case starts from the same region and ra is still unchanged for the
      // queries below.
      Region result = ra;
      c.apply(result, rb, rect);
      ASSERT_TRUE(Banded(result)) << c.name << " round " << round;
      ASSERT_EQ(PixelsOf(result), c.expected) << c.name << " round " << round;
      // The area must equal the number of pixels, which fails if any two rectangles overlap.
      ASSERT_EQ(result.Area(), static_cast<long long>(c.expected.count())) << c.name;
    }

    // Queries.
    const bool inside = (a & r) == r;
    ASSERT_EQ(ra.Covers(rect), inside || rect.IsRectEmpty()) << round;
    ASSERT_EQ(ra.Intersects(rect), (a & r).any()) << round;
    const CPoint pt(rect.left, rect.top);
    // RandomRect can return a left or top of 24, one past the last pixel, where the model has no
    // bit to compare with.
    const bool onBoard = pt.x >= 0 && pt.y >= 0 && pt.x < kBoard && pt.y < kBoard;
    if (onBoard) {
      ASSERT_EQ(ra.Contains(pt), a.test(static_cast<std::size_t>(pt.y * kBoard + pt.x)));
    }
    // Checked in both directions: equal areas must compare equal however they were built, and
    // different ones must not.
    ASSERT_EQ(ra == rb, a == b) << round;
    // The bounds have to contain every pixel of the region; whether they are as tight as possible
    // is not checked.
    ASSERT_EQ(PixelsOf(ra.Bounds()) & a, a) << round;
  }
}

TEST(RegionOps, OneAreaHasOneFormWhateverTheOrderItWasBuiltIn) {
  // Columns side by side: one rectangle however many were added.
  Region columns;
  // 150 columns of 60 make one rectangle 9000 wide, provided each new column joins the one it
  // touches.
  for (int i = 0; i < 150; ++i) columns.Add(CRect(i * 60, 0, i * 60 + 60, 20));
  EXPECT_EQ(columns.Rects().size(), 1u);
  EXPECT_EQ(columns, Region(CRect(0, 0, 9000, 20)));
  // Rows of a list, in any order, and a cross cut out and put back.
  Region rows;
  // Rows 3 and 0 start out apart, row 2 grows upwards from 3, and row 1 closes the gap. Four rows
  // of 16 make the height of 64.
  for (int i : {3, 0, 2, 1}) rows.Add(CRect(0, i * 16, 300, i * 16 + 16));
  EXPECT_EQ(rows.Rects(), std::vector<CRect>{CRect(0, 0, 300, 64)});
  // The two cuts leave four corner pieces, and adding both strips back must merge everything into
  // the single rectangle again.
  Region cross = rows;
  cross.Subtract(CRect(100, 0, 120, 64));
  cross.Subtract(CRect(0, 20, 300, 30));
  cross.Add(CRect(100, 0, 120, 64));
  cross.Add(CRect(0, 20, 300, 30));
  EXPECT_EQ(cross.Rects(), rows.Rects());
}

TEST(RegionOps, ManyRectanglesAddedAtOnceGiveWhatAddingEachGives) {
  std::mt19937 rng(31);
  for (int round = 0; round < 400; ++round) {
    Pixels pixels;
    Region start = RandomRegion(rng, pixels);
    Region each = start;
    std::vector<CRect> rects;
    const int count = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int i = 0; i < count; ++i) {
      // Rows of pieces sharing their top and bottom, as a row of cells and its lines make.
      CRect r = RandomRect(rng);
      // Two rectangles out of three copy the top and bottom of the one before, so 0 to 2 form one
      // row, 3 to 5 the next, and so on.
      if (i % 3 && !rects.empty()) {
        r.top = rects.back().top;
        r.bottom = rects.back().bottom;
      }
      rects.push_back(r);
      each.Add(r);
      pixels |= PixelsOf(r);
    }
    Region all = start;
    // AddAll starts from the same region as the one-by-one additions, which may already hold
    // rectangles.
    all.AddAll(rects);
    ASSERT_TRUE(Banded(all)) << round;
    EXPECT_EQ(all, each) << round;
    EXPECT_EQ(PixelsOf(all), pixels) << round;
  }
}

DrawOp FillOf(const CRect& rect, COLORREF color) {
  DrawOp op;
  op.kind = DrawOpKind::FillRect;
  op.rect = rect;
  // The clip starts as the whole rectangle, so its area later tells how much was taken away. The
  // colour serves as a label to recognise the operation by.
  op.clip = Region(rect);
  op.color = color;
  return op;
}

TEST(PictureClipping, DropsWhatEndsUpOutsideThePictureOrUnderLaterDrawing) {
  DisplayList picture;
  picture.Add(FillOf(CRect(0, 0, 10, 10), 1));
  picture.Add(FillOf(CRect(500, 500, 510, 510), 2));  // beyond the window
  picture.Add(FillOf(CRect(40, 40, 60, 60), 3));
  // The first fill is untouched, the second lies outside the bounds and is dropped, and the third
  // loses the 10 by 10 corner it shares with the area.
  picture.ClipAway(Region(CRect(50, 50, 70, 70)), CRect(0, 0, 100, 100));
  ASSERT_EQ(picture.Size(), 2u);
  EXPECT_EQ(picture.Ops()[0].color, 1u);
  EXPECT_EQ(picture.Ops()[1].clip.Area(), 400 - 100);
  // The area now covers the whole bounds, so nothing can remain of either fill.
  picture.ClipAway(Region(CRect(0, 0, 100, 100)), CRect(0, 0, 100, 100));
  EXPECT_TRUE(picture.IsEmpty());
}

// A picture clipped again and again, growing and shrinking, ends as one clipped once at each
// step from scratch: what the first clipping left is not trusted beyond the bounds it had.
TEST(PictureClipping, RepeatedClippingMatchesClippingAFreshCopy) {
  std::mt19937 rng(17);
  DisplayList picture;
  for (int step = 0; step < 400; ++step) {
    for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i) {
      picture.Add(FillOf(RandomRect(rng), static_cast<COLORREF>(step)));
    }
    // The width runs from 24 down to 18 and the height from 24 down to 20, each jumping back up at
    // its own pace. The bounds therefore grow as well as shrink between steps.
    const CRect bounds(0, 0, kBoard - step % 7, kBoard - step % 5);
    Region area(RandomRect(rng));
    area.Add(RandomRect(rng));
    DisplayList fresh;
    // Copied before the picture is clipped, into a new list that has itself never been clipped. It
    // has the same operations to start from, so the two results must match.
    fresh.Append(picture);
    picture.ClipAway(area, bounds);
    fresh.ClipAway(area, bounds);
    ASSERT_EQ(picture, fresh) << step;
    // Clipping away nothing leaves the picture as it is.
    if (area.IsEmpty()) continue;
    // An operation whose clip has become empty must be removed, not kept as one that draws
    // nothing.
    for (const DrawOp& op : picture.Ops()) ASSERT_FALSE(op.clip.IsEmpty()) << step;
  }
}

}  // namespace

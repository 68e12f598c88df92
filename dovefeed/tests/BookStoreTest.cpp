// The full-depth books kept by price level.

#include <gtest/gtest.h>

#include "dovefeed/BookStore.h"

namespace {

// Rows differ by participant (name), price and side, and all belong to the ARCA book; the side is
// the bid unless a test says otherwise.
BOOKRECORD Row(const char* name, double price, int size, int action, int side = BOOKRECORD::kBid) {
  BOOKRECORD row;
  row.FirstName = name;
  row.Price = price;
  row.Size = size;
  row.Action = action;
  row.Side = side;
  row.BookName = "ARCA";
  return row;
}

// Prices are compared exactly, so 10.25 and 10.2499999999 differ here although they share a level.
struct SUpdate {
  int action;
  double price;
  int size;
  bool operator==(const SUpdate&) const = default;
};

std::vector<SUpdate> Apply(CBookStore& books, const BOOKRECORD& row) {
  std::vector<SUpdate> got;
  for (const BOOKRECORD& u : books.Apply("IBM", row)) got.push_back({u.Action, u.Price, u.Size});
  return got;
}

}  // namespace

// A price a hair below a level counts as that level: 10.2499999999 scales to 102499.999999 and
// gives 102500, where plain truncation would give 102499. Half a step below, 10.24995, stays at
// 102499.
TEST(BookLevels, AreTheTenThousandthsOfAPrice) {
  EXPECT_EQ(CBookStore::PriceLevel(10.2499999999), 102500);
  EXPECT_EQ(CBookStore::PriceLevel(10.25), 102500);
  EXPECT_EQ(CBookStore::PriceLevel(10.24995), 102499);
  EXPECT_EQ(CBookStore::PriceLevel(1e300), 0) << "no overflow";
}

TEST(BookStore, ParticipantsAtOnePriceAreOneLevelOfTheirSummedSize) {
  CBookStore books;
  using B = BOOKRECORD;
  EXPECT_EQ(Apply(books, Row("MM1", 10.25, 100, B::kAdd)),
            (std::vector<SUpdate>{{B::kAdd, 10.25, 100}}));
  // The level is found by its rounded price, but the update carries the price of the row that
  // caused it.
  EXPECT_EQ(Apply(books, Row("MM2", 10.2499999999, 200, B::kAdd)),
            (std::vector<SUpdate>{{B::kChange, 10.2499999999, 300}}));
  EXPECT_EQ(Apply(books, Row("MM1", 10.25, 150, B::kChange)),
            (std::vector<SUpdate>{{B::kChange, 10.25, 350}}));
  EXPECT_EQ(Apply(books, Row("MM1", 10.25, 150, B::kDelete)),
            (std::vector<SUpdate>{{B::kChange, 10.25, 200}}));
  // The delete comes with price 0, so the row must be found by participant and its stored price
  // used.
  EXPECT_EQ(Apply(books, Row("MM2", 0, 200, B::kDelete)),
            (std::vector<SUpdate>{{B::kDelete, 10.2499999999, 200}}))
      << "the update carries the price of the level the row left";
  EXPECT_TRUE(Apply(books, Row("MM2", 10.25, 1, B::kDelete)).empty()) << "nothing stored";
  EXPECT_EQ(books.RowCount(), 0u);
}

TEST(BookStore, AChangeOfPriceLeavesOneLevelAndJoinsAnother) {
  CBookStore books;
  using B = BOOKRECORD;
  Apply(books, Row("MM1", 10.25, 100, B::kAdd));
  Apply(books, Row("MM2", 10.25, 100, B::kAdd));
  // The level left is reported first, with the 100 of MM2 that remains, then the level joined.
  EXPECT_EQ(Apply(books, Row("MM1", 10.26, 300, B::kChange)),
            (std::vector<SUpdate>{{B::kChange, 10.25, 100}, {B::kAdd, 10.26, 300}}));
  EXPECT_EQ(Apply(books, Row("MM3", 10.26, 50, B::kChange)),
            (std::vector<SUpdate>{{B::kChange, 10.26, 350}}))
      << "a change of nothing adds";
  EXPECT_EQ(Apply(books, Row("MM1", 10.26, 1, B::kAdd, 1)),
            (std::vector<SUpdate>{{B::kAdd, 10.26, 1}}))
      << "the ask is another side";
  // MM1 counts twice, once on each side, beside MM2 and MM3.
  EXPECT_EQ(books.RowCount(), 4u);
  books.RemoveBook("IBM", "ARCA");
  EXPECT_EQ(books.RowCount(), 0u);
  EXPECT_EQ(books.FindRow("IBM", "ARCA", 0, "MM2"), nullptr);
}

// The sum must be held in more than an int. After MM1 leaves it is 2147483647 + 7, still sent
// clamped; when MM2 falls to 5 it is 5 + 7 = 12, which a stored clamped value could not give.
TEST(BookStore, ALevelsSizeIsClampedAsSentButKeptWhole) {
  CBookStore books;
  using B = BOOKRECORD;
  constexpr int kMax = 2147483647;
  Apply(books, Row("MM1", 10.25, kMax, B::kAdd));
  EXPECT_EQ(Apply(books, Row("MM2", 10.25, kMax, B::kAdd)),
            (std::vector<SUpdate>{{B::kChange, 10.25, kMax}}));
  EXPECT_EQ(Apply(books, Row("MM3", 10.25, 7, B::kAdd)),
            (std::vector<SUpdate>{{B::kChange, 10.25, kMax}}));
  EXPECT_EQ(Apply(books, Row("MM1", 10.25, 0, B::kDelete)),
            (std::vector<SUpdate>{{B::kChange, 10.25, kMax}}));
  EXPECT_EQ(Apply(books, Row("MM2", 10.25, 5, B::kChange)),
            (std::vector<SUpdate>{{B::kChange, 10.25, 12}}))
      << "the sum under the clamp was never lost";
}

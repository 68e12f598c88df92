/*
 * Checks the rows of the destination page apart from any window: how their values turn into text
 * and back, which rows are shown and how a row is moved. The conversions are run in both
 * directions, since what the page shows is also what it reads back. Moving is checked on one fixed
 * list by comparing the place returned and the whole order afterwards, so a row disturbed on the
 * way is noticed too.
 */
#include <gtest/gtest.h>

#include "manager/trading/listoe/tests/LoePackTest.h"
#include "manager/trading/settings/DestPageRows.h"
#include "platform/res/ResourceModule.h"

namespace {

class DestPageRowsTest : public LoePackTest {};

CPropDestItemEx DestRecord(const char* dest, char instrument, bool enabled = true) {
  CPropDestItemEx record;
  record.Dest = dest;
  record.Instrument = instrument;
  record.Enabled = enabled;
  return record;
}

// Joins the destinations in row order with a comma after the last one too, as the expected strings
// have it.
CString DestRowNames(const CDestPageRows& rows) {
  CString names;
  for (const CPropDestItemEx& r : rows.Rows()) names += r.Dest + ",";
  return names;
}

TEST_F(DestPageRowsTest, QuantitiesShowTheirWordsAndComeBackAsTheSameNumbers) {
  struct Case {
    int minQty;
    UINT minText;  // 0: the number itself
    int maxFloor;
    UINT floorText;
  };
  // A text id of 0 means that no wording is checked and only the way there and back counts, as for
  // 300 and 200.
  const Case cases[] = {{0, 3572, -1, 4449}, {-1, 2913, 0, 0}, {300, 0, 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minQty);
    const CString minShown = MinQtyText(c.minQty);
    const CString floorShown = MaxFloorText(c.maxFloor);
    ASSERT_FALSE(minShown.IsEmpty());
    if (c.minText) {
      EXPECT_EQ(minShown, LoadResText(c.minText));
    }
    if (c.floorText) {
      EXPECT_EQ(floorShown, LoadResText(c.floorText));
    }
    EXPECT_EQ(MinQtyFromText(minShown), c.minQty);
    EXPECT_EQ(MaxFloorFromText(floorShown), c.maxFloor);
  }
  EXPECT_EQ(MaxFloorText(0), "0");
  // Leading digits are taken and the rest ignored; text without any gives 0.
  EXPECT_EQ(MinQtyFromText("150 shares"), 150);
  EXPECT_EQ(MaxFloorFromText("lots"), 0);
}

TEST_F(DestPageRowsTest, AnUnknownPegTypeShowsAsQuestionMarksAndIsStoredAsNone) {
  for (const char code : {'R', 'P', 'M', 'T'}) {
    EXPECT_EQ(PegTypeFromText(PegTypeText(code)), code) << code;
  }
  EXPECT_EQ(PegTypeText(0), "");
  EXPECT_EQ(PegTypeText('X'), "???");
  EXPECT_EQ(PegTypeFromText("???"), 0);
  EXPECT_EQ(PegTypeFromText(LoadResText(2886)), 0);
}

TEST_F(DestPageRowsTest, TimesInForceFollowTheStationAndTheDefaultRow) {
  using Tifs = std::vector<CString>;
  // With the first argument true "*" is not offered; the blank choice stays.
  EXPECT_EQ(DestTifChoices(false, 'L'), (Tifs{" ", "*", "DAY"}));
  EXPECT_EQ(DestTifChoices(true, 'L'), (Tifs{" ", "DAY"}));
  EXPECT_EQ(DestTifChoices(false, 'E'),
            (Tifs{" ", "*", "DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}));
}

TEST_F(DestPageRowsTest, BondRowsAreNeverSeenAndDisabledOnesOnlyWhenHidden) {
  // Shown's second argument hides disabled rows. The bond row stays out even when it is false.
  const CDestPageRows rows(
      {DestRecord("*", 'E'), DestRecord("ARCA", 'E', false), DestRecord("TRSY", 'B')});
  EXPECT_TRUE(rows.Shown(0, true));
  EXPECT_TRUE(rows.Shown(1, false));
  EXPECT_FALSE(rows.Shown(1, true));
  EXPECT_FALSE(rows.Shown(2, false));
}

TEST_F(DestPageRowsTest, RowsMovePastHiddenAndDefaultRowsAndDefaultsNeverMove) {
  // 0 *, 1 ARCA, 2 INET (disabled), 3 TRSY (bond), 4 * (options), 5 NSDQ
  const std::vector<CPropDestItemEx> start = {
      DestRecord("*", 'E'),    DestRecord("ARCA", 'E'), DestRecord("INET", 'E', false),
      DestRecord("TRSY", 'B'), DestRecord("*", 'O'),    DestRecord("NSDQ", 'E')};
  struct Case {
    const char* name;
    std::size_t row;
    bool up;
    bool hide;
    std::optional<std::size_t> place;
    const char* order;
  };
  // The place is the index after the move. ARCA going down from 1 with hiding on steps over INET,
  // TRSY and the options default and ends at 5, behind NSDQ. No place means the order is
  // unchanged.
  const Case cases[] = {
      {"down past hidden, bond and default", 1, false, true, 5, "*,INET,TRSY,*,NSDQ,ARCA,"},
      {"down onto a shown disabled row", 1, false, false, 2, "*,INET,ARCA,TRSY,*,NSDQ,"},
      {"up past hidden, bond and default", 5, true, true, 1, "*,NSDQ,ARCA,INET,TRSY,*,"},
      {"first real row up", 1, true, false, std::nullopt, "*,ARCA,INET,TRSY,*,NSDQ,"},
      {"last row down", 5, false, false, std::nullopt, "*,ARCA,INET,TRSY,*,NSDQ,"},
      {"default row", 4, true, false, std::nullopt, "*,ARCA,INET,TRSY,*,NSDQ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDestPageRows rows(start);
    // Asked before Move, which changes the rows the answer depends on.
    EXPECT_EQ(rows.MoveTarget(c.row, c.up, c.hide).has_value(), c.place.has_value());
    EXPECT_EQ(rows.Move(c.row, c.up, c.hide), c.place);
    EXPECT_EQ(DestRowNames(rows), c.order);
  }
}

}  // namespace

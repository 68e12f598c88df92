/*
 * Joins runs of field specs, some declared by base classes and one nested inside another run, into
 * a single table for the derived class. One object is then encoded with that table, its text
 * compared exactly, and the text decoded into a fresh object.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Two shared parts and a class whose own run has one of them inside it.
struct CIdPart {
  static auto Run() {
    return std::to_array<CFieldSpec<CIdPart>>({
        Field(MsgTags::Acct, &CIdPart::Acct),
        Field(MsgTags::SeqNo, &CIdPart::SeqNo),
    });
  }
  CString Acct;
  int SeqNo = 0;
};

struct CPricePart {
  static auto Run() {
    return std::to_array<CFieldSpec<CPricePart>>({
        Field(MsgTags::LmtPrice, &CPricePart::LmtPrice),
    });
  }
  double LmtPrice = 0;
};

// Two bases with data take separate storage, so at least one base's member pointers must be
// adjusted to reach the right place in the whole object.
struct COrderLike : CIdPart, CPricePart {
  static auto OrderRun() {
    using F = COrderLike;
    // A run may mix single fields, a base's run and arrays of its own.
    return std::tuple{
        Field(MsgTags::Station, &F::Station),
        CIdPart::Run(),
        std::to_array<CFieldSpec<F>>({Field(MsgTags::Side, &F::Side)}),
    };
  }
  CString Station;
  char Side = 0;
  int Qty = 0;
};

// Flattened, this is 1 + (1 + 2 + 1) + 1 = 6 fields, in the order written.
const CFieldTable<COrderLike> kOrderLikeFields = JoinFields<COrderLike>(std::tuple{
    Field(MsgTags::Qty, &COrderLike::Qty),
    COrderLike::OrderRun(),
    CPricePart::Run(),
});

std::string Text(int tag, const char* value) { return std::to_string(tag) + "=" + value + "~"; }

TEST(FieldRuns, NestedPartsTravelInTheirOrderAndReadBackIntoTheBases) {
  ASSERT_EQ(kOrderLikeFields.Fields().size(), 6u);
  COrderLike sent;
  // Each value differs from its default, so a field lost on the way shows up.
  sent.Qty = 300;
  sent.Station = "T1";
  sent.Acct = "A1";
  sent.SeqNo = 7;
  sent.Side = 'B';
  sent.LmtPrice = 25.5;
  CString text;
  ASSERT_TRUE(kOrderLikeFields.Encode(sent, text));
  EXPECT_EQ(text.Str(), Text(MsgTags::Qty, "300") + Text(MsgTags::Station, "T1") +
                            Text(MsgTags::Acct, "A1") + Text(MsgTags::SeqNo, "7") +
                            Text(MsgTags::Side, "B") + Text(MsgTags::LmtPrice, "25.5"));

  COrderLike got;
  CFieldReader reader(text.Str());
  while (reader.Next() > 0) kOrderLikeFields.Decode(got, reader.Tag(), reader.Value());
  EXPECT_EQ(got.Qty, 300);
  EXPECT_EQ(got.Station, "T1");
  EXPECT_EQ(got.Acct, "A1");
  EXPECT_EQ(got.SeqNo, 7);
  EXPECT_EQ(got.Side, 'B');
  EXPECT_EQ(got.LmtPrice, 25.5);
}

}  // namespace

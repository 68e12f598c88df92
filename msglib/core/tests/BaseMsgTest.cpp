/*
 * Checks what a base message holds from construction through reading, clearing, transfer and
 * copying, and how its reply address, reason lists and common tags behave. The text-frame tests
 * share one helper, so the parse positions they expect follow from the lengths in its literal. The
 * recurring question is which operations keep the raw frame, and where parsing resumes afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/MsgReason.h"

namespace {

// A received text frame: routing part decoded, ParsePos behind it.
void ReadText(CBaseMsg& m) {
  // The first two tags take 9 + 7 = 16 bytes, and tag 1 counts the 36 bytes behind them, 52 in
  // all. A change to any field must change that count too.
  const std::string frame = "1=000036~2=0032~3=X~4=h~5=10.0.0.5~6=7000~12=1~27=3~";
  ASSERT_TRUE(m.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
}

TEST(BaseMsg, NewMessageHasTheDefaults) {
  CBaseMsg m;
  EXPECT_EQ(m.MsgType, MsgTypes::Unknown);
  EXPECT_EQ(m.ParsePos, 16);
  EXPECT_EQ(m.Instrument, 'E');
  EXPECT_EQ(m.Encoding, '1');
  EXPECT_TRUE(m.Reasons.empty());
  EXPECT_TRUE(m.RejectReasons.empty());
  EXPECT_FALSE(m.HasRawMsg());
  EXPECT_EQ(CBaseMsg(MsgTypes::QuoteMsg).MsgType, MsgTypes::QuoteMsg);
}

TEST(BaseMsg, ClearKeepsTheFrameUnlessAskedToFreeIt) {
  CBaseMsg m;
  ReadText(m);
  // The routing tags 3, 4, 5, 6 and 12 take 4 + 4 + 11 + 7 + 5 = 31 bytes behind the first 16,
  // which leaves tag 27 as the first one unread.
  ASSERT_EQ(m.ParsePos, 47);
  m.Clear(false);
  EXPECT_TRUE(m.HasRawMsg());
  // Clearing puts the position back to its default even though the frame stays, so the kept frame
  // can be parsed again from its routing part.
  EXPECT_EQ(m.ParsePos, 16);
  EXPECT_EQ(m.MsgType, MsgTypes::Unknown);
  EXPECT_EQ(m.Object, "");
  m.Clear(true);
  EXPECT_FALSE(m.HasRawMsg());
}

TEST(BaseMsg, TransferDataMovesTheFrameAndCopiesTheRest) {
  CBaseMsg from;
  ReadText(from);
  from.AddReason(MsgReasons::Create);
  CBaseMsg to;
  to.TransferData(&from);
  // Only the frame changes owner; the source keeps its decoded fields and reasons.
  EXPECT_FALSE(from.HasRawMsg());
  EXPECT_EQ(from.Object, "X");
  EXPECT_EQ(from.Reasons.size(), 1u);
  EXPECT_TRUE(to.HasRawMsg());
  // The position travels with the frame, so the receiver goes on at tag 27 without reading the
  // routing part again.
  EXPECT_EQ(to.ParsePos, 47);
  EXPECT_EQ(to.MsgType, MsgTypes::GeneralMsg);
  EXPECT_EQ(to.SourcePort, 7000);
  EXPECT_EQ(to.Reasons, std::vector<MsgReasons>{MsgReasons::Create});
}

TEST(BaseMsg, CopyTakesTheWholeFrameNulBytesIncluded) {
  // A "2" frame holds NUL bytes; a copy must hold every byte of it.
  const char frame[] = {'2', 6, 13, 2, '\x80', 0x7F, 0x00, 0x00, 0x01};
  CBaseMsg m;
  // Body length 6 plus the 3 header bytes makes the 9 bytes of the array; the object part is the 2
  // bytes at offset 3, with no name in it.
  ASSERT_TRUE(m.OrvReadFrame(frame, sizeof frame));
  CBaseMsg copy(m);
  ASSERT_EQ(copy.GetRawLen(), static_cast<int>(sizeof frame));
  // Both strings are built with an explicit length, since a plain C string would end at the NUL at
  // offset 6 and hide a copy that lost the rest.
  EXPECT_EQ(std::string(copy.GetRawMsg(), sizeof frame), std::string(frame, sizeof frame));
  // The copy holds a terminator one byte behind the frame, outside the length it reports.
  EXPECT_EQ(copy.GetRawMsg()[sizeof frame], '\0');
  EXPECT_EQ(copy.ParsePos, 5);  // behind the object part, where the body begins
  EXPECT_EQ(copy.Encoding, '2');
}

TEST(BaseMsg, CopyOfAReceivedTextFrameStartsAtTheRoutingPart) {
  CBaseMsg m;
  ReadText(m);
  CBaseMsg copy;
  copy = m;
  // Unlike a transfer, which keeps 47, copying a text frame sets the position back to 16, although
  // the decoded Object is copied as well.
  EXPECT_EQ(copy.ParsePos, 16);
  EXPECT_EQ(std::string(copy.GetRawMsg()), std::string(m.GetRawMsg()));
  EXPECT_EQ(copy.Object, "X");
}

TEST(BaseMsg, ReplyAddressComesFromTheSource) {
  CBaseMsg m;
  m.SourceHostName = "h";
  m.SourceIp = "10.0.0.5";
  m.SourcePort = 7000;
  m.SourceThreadId = 12;
  CBaseMsg reply;
  reply.SourceHostName = "me";
  // With another message given, only the destination is filled from that message's source; the
  // reply's own source stays.
  reply.GetDestFromSource(&m);
  EXPECT_EQ(reply.DestIp, "10.0.0.5");
  EXPECT_EQ(reply.DestThreadId, 12);
  EXPECT_EQ(reply.SourceHostName, "me");

  // Without an argument the message turns itself around: its source becomes its destination and is
  // then emptied.
  m.GetDestFromSource();
  EXPECT_EQ(m.DestHostName, "h");
  EXPECT_EQ(m.DestIp, "10.0.0.5");
  EXPECT_EQ(m.DestPort, 7000);
  EXPECT_EQ(m.DestThreadId, 12);
  EXPECT_EQ(m.SourceHostName, "");
  EXPECT_EQ(m.SourceIp, "");
  EXPECT_EQ(m.SourcePort, 0);
  EXPECT_EQ(m.SourceThreadId, 0);
}

TEST(Reasons, ListKeepsOrderAndDuplicates) {
  CBaseMsg m;
  m.AddReason(MsgReasons::Create);
  m.AddReason(MsgReasons::Cancel);
  m.AddReason(MsgReasons::Create);
  // One call removes one entry, the first match: Create, Cancel, Create becomes Cancel, Create.
  m.RemoveReason(MsgReasons::Create);
  EXPECT_EQ(m.Reasons, (std::vector<MsgReasons>{MsgReasons::Cancel, MsgReasons::Create}));
  EXPECT_TRUE(m.IsReason(MsgReasons::Create));
  m.SetReason(MsgReasons::Replace);
  EXPECT_EQ(m.Reasons, std::vector<MsgReasons>{MsgReasons::Replace});
  // An ordinary reason, here Replace, does not make a message a reject; only an entry in the
  // reject list does.
  EXPECT_FALSE(m.IsReject());
  m.AddRejectReason(static_cast<MsgRejectReasons>(4));
  EXPECT_TRUE(m.IsReject());
  EXPECT_TRUE(m.IsRejectReason(static_cast<MsgRejectReasons>(4)));
  m.RemoveRejectReason(static_cast<MsgRejectReasons>(4));
  EXPECT_FALSE(m.IsReject());
}

TEST(Reasons, NamesAreStarSeparatedAndEmptyWithoutReasons) {
  CBaseMsg m;
  EXPECT_EQ(m.GetReasonString(), "");
  m.AddReason(MsgReasons::Create);
  m.AddReason(MsgReasons::Create);
  // Neighbouring names share one star, and a duplicate reason is written twice.
  EXPECT_EQ(m.GetReasonString(), "*Create*Create*");
  // A value without a name still yields an entry instead of vanishing from the text.
  m.SetReason(static_cast<MsgReasons>(9999));
  EXPECT_EQ(m.GetReasonString(), "*Unknown*");

  CMsgReason set;
  // An empty set gives a lone star, whereas a message without reasons gives an empty string.
  EXPECT_EQ(set.ToString(), "*");
  set.AddReason(MsgReasons::Create);
  set.AddReason(MsgReasons::Cancel);
  EXPECT_EQ(set.ToString(), "*Create*Cancel*");
  set.RemoveReason(MsgReasons::Create);
  EXPECT_FALSE(set.IsSet(MsgReasons::Create));
  EXPECT_TRUE(set.IsSet(MsgReasons::Cancel));
}

TEST(CommonInfo, TakesTheTagsAnyMessageCarriesAndNoOther) {
  CBaseMsg m;
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::MsgReason, "3"));
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::MsgRejectReason, "4"));
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::VezNo, "2"));
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::MsgVersion, "5"));
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::BaseFlags, "1"));
  // Only the first character of the value counts, so "2x" sets the encoding to '2'.
  EXPECT_TRUE(m.OrvDecodeCommonInfo(MsgTags::Encoding, "2x"));
  // A refused tag returns false and leaves its field alone, as the empty Object below confirms.
  EXPECT_FALSE(m.OrvDecodeCommonInfo(MsgTags::Object, "X"));
  EXPECT_EQ(m.Reasons, std::vector<MsgReasons>{MsgReasons::Create});
  EXPECT_EQ(m.RejectReasons.size(), 1u);
  EXPECT_EQ(m.VezNo, 2);
  EXPECT_EQ(m.MsgVersion, 5);
  EXPECT_EQ(m.BaseFlags, 1);
  EXPECT_EQ(m.Encoding, '2');
  EXPECT_EQ(m.Object, "");
}

}  // namespace

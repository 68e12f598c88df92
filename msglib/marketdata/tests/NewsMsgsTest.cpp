/*
 * Checks the pushed headline, the headline reply with its list of items, and the story reply.
 * Replies that are compared as text are encoded with Compressed switched off, since BodyOf looks
 * at plain fields. The failure tests pass a flag to Receive to see the decoder's verdict beside
 * the message it leaves behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TagsOf;
using msgtest::TextFrame;

TEST(NewsHeadlineMsg, OnlyWhatIsSetTravelsBesideTheEntitlement) {
  CNewsHeadlineMsg m;
  m.Service = "DJ";
  m.Text = "Headline";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=-NEWS-~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "261=127~254=DJ~94=Headline~");
}

TEST(NewsHeadlineMsg, EmptyKeysAreLeftOutByThePushAndTheStory) {
  // The empty key in the middle shows that the encoder skips it without ending the list.
  const std::vector<CString> keys = {"IBM", "", "MSFT"};
  CNewsHeadlineMsg push;
  push.Key = keys;
  CString out;
  ASSERT_TRUE(push.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "261=127~181=IBM~181=MSFT~");

  CNewsStoryRplyMsg story;
  story.Compressed = false;
  story.Key = keys;
  ASSERT_TRUE(story.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "181=IBM~181=MSFT~");
  auto back = Receive<CNewsStoryRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Key, (std::vector<CString>{"IBM", "MSFT"}));
}

TEST(NewsHeadlineMsg, HotIsSetByThePresenceOfItsTag) {
  // The value is 0, and the flag is still set.
  auto m = Receive<CNewsHeadlineMsg>(TextFrame(76, "12=1~255=0~"));
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->Hot);
}

TEST(NewsHeadlineRplyMsg, ItemsSitBetweenTheReplysOwnFieldsInOrder) {
  CNewsHeadlineRplyMsg m;
  m.Compressed = false;
  m.Service = "DJ";
  m.RqstRecordCnt = 2;
  for (const char* seq : {"1", "2"}) {
    auto item = std::make_unique<CNewsHeadlineItem>();
    item->SeqNo = seq;
    item->Key = {"IBM"};
    // The reply takes over ownership of the item, so the pointer must not be used afterwards.
    m.AddItem(std::move(item));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // The reply's own fields come first, then each item between 25=28 and 26=28, with an entitlement
  // of its own that is sent at its default.
  EXPECT_EQ(BodyOf(out),
            "254=DJ~130=2~25=28~261=127~55=1~181=IBM~26=28~25=28~261=127~55=2~181=IBM~26=28~");
  // The reply's own fields may also stand after the items.
  std::string frame = TextFrame(80, out.Str().substr(16) + "256=SRC~");
  // The frame was given a new header, because the added field makes it longer: substr(16) cuts off
  // the old one, nine characters of length and seven of type.
  auto back = Receive<CNewsHeadlineRplyMsg>(frame);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Service, "DJ");
  EXPECT_EQ(back->NewsSource, "SRC");
  ASSERT_EQ(back->GetItemCount(), 2);
  // GetFirstItem starts the walk that GetNextItem continues, so the order of these calls matters;
  // a null pointer marks the end.
  EXPECT_EQ(back->GetFirstItem()->SeqNo, "1");
  EXPECT_EQ(back->GetNextItem()->SeqNo, "2");
  EXPECT_EQ(back->GetNextItem(), nullptr);
}

TEST(NewsHeadlineRplyMsg, FailedItemIsDroppedAndTheOnesBeforeStay) {
  bool ok = true;
  // The second item holds an empty key, which the decoder refuses. The encoder leaves such keys
  // out, so the two sides agree.
  auto m = Receive<CNewsHeadlineRplyMsg>(
      TextFrame(80, "12=1~25=28~55=1~26=28~25=28~55=2~181=~26=28~"), &ok);
  ASSERT_TRUE(m);
  EXPECT_FALSE(ok);
  ASSERT_EQ(m->GetItemCount(), 1);
  EXPECT_EQ(m->GetFirstItem()->SeqNo, "1");
}

TEST(NewsStoryRplyMsg, StoryUpToItsLimitDecodesAndOneMoreCharacterDoesNot) {
  for (int length : {CNewsStoryRplyMsg::kMaxStoryLen, CNewsStoryRplyMsg::kMaxStoryLen + 1}) {
    std::string text(static_cast<std::size_t>(length), 's');
    // Starts as the opposite of what the first length must give, so a verdict that was never
    // written would show.
    bool ok = false;
    auto m = Receive<CNewsStoryRplyMsg>(TextFrame(78, "12=1~94=" + text + "~"), &ok);
    ASSERT_TRUE(m);
    EXPECT_EQ(ok, length == CNewsStoryRplyMsg::kMaxStoryLen);
  }
  // A headline's text has a limit too: 1025 characters are refused.
  bool ok = true;
  Receive<CNewsHeadlineMsg>(TextFrame(76, "12=1~94=" + std::string(1025, 'h') + "~"), &ok);
  EXPECT_FALSE(ok);
}

TEST(NewsStoryRplyMsg, StoryOverItsLimitIsNotSent) {
  CNewsStoryRplyMsg m;
  m.Text = std::string(CNewsStoryRplyMsg::kMaxStoryLen + 1, 's');
  CString out;
  // The limit holds on the sending side as well, so an overlong story is refused here and not
  // first by its receiver.
  EXPECT_FALSE(m.OrvEncode(out));
}

}  // namespace

/*
 * Checks the text form of symbol items and of the messages that carry them, against exact field
 * strings and by reading the text back. Single items are decoded directly from a string, while
 * whole messages are encoded into a frame that Receive turns into a new message. An explicit body
 * comparison pins what is sent, and the round trip pins what the receiver rebuilds from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/marketdata/tests/MsgTestUtil.h"

namespace {

using msgtest::BodyOf;
using msgtest::Receive;
using msgtest::TextFrame;

// Passes the range as begin and one past the end. A temporary string is fine as the argument,
// since it lives until the calling expression is finished.
int DecodeItem(CSymItem& item, const std::string& text) {
  return item.OrvDecode(text.data(), text.data() + text.size());
}

TEST(SymItem, AlternativeSymbolsEqualToTheSymbolAreNotSentButComeBack) {
  CSymItem item;
  item.Sym = item.HyperSym = item.ActivSym = "IBM";
  CString out;
  ASSERT_EQ(item.OrvEncode(out), 7);
  EXPECT_EQ(out.Str(), "29=IBM~");
  CSymItem back;
  // The count includes the closing field: 7 characters of "29=IBM~" and 6 of "26=29~" make 13.
  EXPECT_EQ(DecodeItem(back, out.Str() + "26=29~"), 13);
  EXPECT_EQ(back.HyperSym, "IBM");
  EXPECT_EQ(back.ActivSym, "IBM");

  item.HyperSym = "IBM.N";
  // Emptied so that the comparison below sees the second encoding alone.
  out.Empty();
  item.OrvEncode(out);
  EXPECT_EQ(out.Str(), "29=IBM~383=IBM.N~");
}

TEST(SymItem, LaterSymbolReplacesEarlierAlternatives) {
  CSymItem item;
  // 383 first stores X in HyperSym, then 29 overwrites it with Y, so an alternative must follow
  // its symbol to survive.
  ASSERT_GT(DecodeItem(item, "383=X~29=Y~26=29~"), 0);
  EXPECT_EQ(item.HyperSym, "Y");
}

TEST(SymItem, MarginsWriteTheirTenDigitForms) {
  CSymItem item;
  item.Margin = 0.5;
  item.MarginMulti = 0.5;
  CString out;
  item.OrvEncode(out);
  EXPECT_EQ(out.Str(), "389=0.5~591=0.5~");
}

TEST(SymInfoRqstMsg, AlwaysAddressesTheSymbolService) {
  CSymInfoRqstMsg m;
  m.Object = "X";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_NE(out.Str().find("~3=-SYMINFO-~"), std::string::npos);
  EXPECT_EQ(BodyOf(out), "");
}

TEST(SymInfoRplyMsg, EmptyReplyIsStillMarkedCompressedAndDecodesEmpty) {
  CSymInfoRplyMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  // The field is 15 characters long and starts at 16, so the 31 characters searched end exactly
  // with it.
  EXPECT_EQ(out.Str().substr(0, 31).find("267=0000000000~"), 16u);
  EXPECT_NE(out.Str().find("266=1~"), std::string::npos);
  // The body length counts everything from position 16 on, the 267 field included.
  EXPECT_EQ(out.GetLength() - 16, m.MsgBodyLen);
  auto back = Receive<CSymInfoRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->SymItems.empty());
}

TEST(SymLookupRplyMsg, TextTypeAndItemsComeBackInOrder) {
  CSymLookupRplyMsg m;
  m.Text = "AB";
  m.Type = 'S';
  for (const char* sym : {"ABC", "ABD"}) {
    auto item = std::make_unique<CSymItem>();
    item->Sym = sym;
    item->CompanyName = std::string("Company ") + sym;
    m.SymItems.push_back(std::move(item));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  auto back = Receive<CSymLookupRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text, "AB");
  EXPECT_EQ(back->Type, 'S');
  ASSERT_EQ(back->SymItems.size(), 2u);
  // Checked on the second item, because fields landing in the wrong item would show here.
  EXPECT_EQ(back->SymItems[1]->CompanyName, "Company ABD");
}

TEST(SymLookupRplyMsg, CorruptCompressedBodyFailsTheDecode) {
  CSymLookupRplyMsg m;
  m.Text = "AB";
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  std::string frame = out.Str();
  // XOR with a nonzero value is certain to change the byte, and the frame keeps its length.
  frame.back() = static_cast<char>(frame.back() ^ 0x55);
  bool ok = true;
  Receive<CSymLookupRplyMsg>(frame, &ok);
  EXPECT_FALSE(ok);
}

TEST(FuturesSymListRplyMsg, EmptySymbolsAreLeftOutSoTheFrameStaysReadable) {
  CFuturesSymListRplyMsg m;
  // Left uncompressed so the body can be compared as plain fields.
  m.Compressed = false;
  m.Symbols = {"ES", "", "NQ"};
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "29=ES~29=NQ~");
  auto back = Receive<CFuturesSymListRplyMsg>(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Symbols, (std::vector<CString>{"ES", "NQ"}));
}

}  // namespace

// Rules every administrative message keeps: typed text that cannot travel is refused, and a
// malformed body fails its decode without losing what was read before.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "msglib/admin/tests/AdminFill.h"
#include "msglib/admin/tests/AdminTestUtil.h"

namespace {

// One row of the table below: the name printed on failure, and a call that builds a message around
// one text and reports whether it encoded.
struct TypedTextCase {
  const char* what;
  std::function<bool(const char* text)> encode;  // true when the message was encoded
};

// Turns a setter for one member into the encode call of a table row. Msg is named explicitly at
// each use, which lets a lambda without captures convert to the plain function pointer taken here;
// it could not be deduced from the lambda.
template <class Msg>
std::function<bool(const char*)> Encoding(void (*put)(Msg&, const char*)) {
  // The message is built anew inside the call, so a refused text leaves nothing behind for the
  // next one.
  return [put](const char* text) {
    Msg m;
    put(m, text);
    CString frame;
    return m.OrvEncode(frame);
  };
}

// Rows whose setter first adds an item to a list show that a refusal inside an item reaches the
// whole message. A new member that takes typed text needs its own row here to be covered.
const TypedTextCase kTypedTexts[] = {
    {"account description",
     Encoding<CAcctMaintRqstMsg>([](CAcctMaintRqstMsg& m, const char* t) { m.Description = t; })},
    {"account notes",
     Encoding<CAcctMaintRqstMsg>([](CAcctMaintRqstMsg& m, const char* t) { m.Notes = t; })},
    {"account routing code", Encoding<CAcctMaintRqstMsg>([](CAcctMaintRqstMsg& m, const char* t) {
       m.RoutingItems.push_back(std::make_unique<CRoutingItem>("ARCA", t));
     })},
    {"risk product", Encoding<CAcctMaintRqstMsg>([](CAcctMaintRqstMsg& m, const char* t) {
       m.RiskItems.push_back(std::make_unique<CRiskItem>());
       m.RiskItems.back()->Product = t;
     })},
    {"station notes",
     Encoding<CStationMaintRqstMsg>([](CStationMaintRqstMsg& m, const char* t) { m.Notes = t; })},
    {"station routing", Encoding<CStationMaintRqstMsg>([](CStationMaintRqstMsg& m, const char* t) {
       m.RoutingItems.push_back(std::make_unique<CRoutingItem>(t));
     })},
    {"station account list",
     Encoding<CStationMaintRqstMsg>(
         [](CStationMaintRqstMsg& m, const char* t) { m.Accts.push_back(t); })},
    {"profile name",
     Encoding<CStationMaintRqstMsg>([](CStationMaintRqstMsg& m, const char* t) { m.Name = t; })},
    {"mail text", Encoding<CNewMailMsg>([](CNewMailMsg& m, const char* t) { m.Text = t; })},
    {"commission description",
     Encoding<CCommMaintRqstMsg>([](CCommMaintRqstMsg& m, const char* t) { m.Description = t; })},
    {"proprietary destination description",
     Encoding<CPropDestListMaintRqstMsg>([](CPropDestListMaintRqstMsg& m, const char* t) {
       m.PropDests.push_back(std::make_unique<CPropDestItem>());
       m.PropDests.back()->Description = t;
     })},
    {"locate broker", Encoding<CBulletMaintRqstMsg>(
                          [](CBulletMaintRqstMsg& m, const char* t) { m.LocateBroker = t; })},
    {"locate give-up",
     Encoding<CBulletRoutingMaintRqstMsg>([](CBulletRoutingMaintRqstMsg& m, const char* t) {
       m.Entries.push_back(std::make_unique<CBulletRoutingItem>());
       m.Entries.back()->Giveup = t;
     })},
    {"configuration value", Encoding<CStationConfigMsg>([](CStationConfigMsg& m, const char* t) {
       m.ConfigItems.push_back(std::make_unique<CStationConfigItem>());
       // The key is the same plain text in each call, so only the value decides the outcome.
       m.ConfigItems.back()->Key = "K";
       m.ConfigItems.back()->Value = t;
     })},
};

// A tilde ends a field on the wire, so a text holding one would be cut there. With a~99=x the rest
// would even read as a further field with tag 99.
TEST(TypedText, TildeIsRefusedWhereverAUserTypesText) {
  for (const TypedTextCase& c : kTypedTexts) {
    // The plain text must encode first; otherwise the two refusals could come from something else
    // in the message.
    EXPECT_TRUE(c.encode("plain text")) << c.what;
    EXPECT_FALSE(c.encode("a~b")) << c.what;
    EXPECT_FALSE(c.encode("a~99=x")) << c.what;
  }
}

// A refused message returns false, while a refused item returns -1 and leaves the output text as
// it was, so items encoded before it into the same text are not spoiled.
TEST(TypedText, RefusedMessageLeavesTheCallersTextAlone) {
  CAcctMaintRqstMsg m;
  m.Notes = "a~b";
  CString frame = "kept";
  EXPECT_FALSE(m.OrvEncode(frame));
  CString item = "kept";
  CMailItem mail;
  mail.Text = "a~b";
  EXPECT_EQ(mail.OrvEncode(item), -1);
  EXPECT_EQ(item, "kept");
}

// Field 54 is complete and sets Acct to A1. Field 105 reaches the end of the body without its
// tilde, so the decode fails and LogMsg stays empty instead of holding the cut text.
TEST(ReceivedBody, FieldWithoutItsTildeFailsAndKeepsWhatWasRead) {
  auto m = Receive<CLogMsg>(MakeFrame(MsgTypes::LogMsg, "54=A1~105=cut"));
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->OrvDecode());
  EXPECT_EQ(m->Acct, "A1");
  EXPECT_EQ(m->LogMsg, "");
}

// Tag 54 comes twice and the later A2 wins, while the unknown tag 99999 between them does not stop
// the fields that follow. Tag 27 adds to a list, so one occurrence gives one reason.
TEST(ReceivedBody, RepeatedTagKeepsItsLastValueAndUnknownTagsAreSkipped) {
  auto m = Receive<CConversionMaintRqstMsg>(
      MakeFrame(MsgTypes::ConversionMaintRqstMsg, "54=A1~99999=x~54=A2~310=5~27=3~"));
  ASSERT_TRUE(m && m->OrvDecode());
  EXPECT_EQ(m->Acct, "A2");
  EXPECT_EQ(m->Conversion, 5);
  EXPECT_EQ(m->Reasons.size(), 1u);
}

// Both messages are built directly and never receive a frame. Decoding must then report failure
// for a body of text fields as well as for a binary table.
TEST(ReceivedBody, DecoderWithoutAFrameFails) {
  CAcctRplyMsg reply;
  EXPECT_FALSE(reply.OrvDecode());
  CEpListRplyMsg table;
  EXPECT_FALSE(table.OrvDecode());
}

// Only bytes near the end of the frame are damaged, so the message is still received and the fault
// shows up in the decode.
TEST(ReceivedBody, CompressedBodyThatDoesNotInflateFailsTheDecode) {
  CLogListRplyMsg m;
  m.Compressed = true;
  m.AddLogItem(Filled<CLogItem>());
  CString frame;
  ASSERT_TRUE(m.OrvEncode(frame));
  std::string wire = frame.Str();
  wire[wire.size() - 3] ^= 0x55;  // damage the compressed bytes
  auto back = Receive<CLogListRplyMsg>(wire);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->OrvDecode());
}

}  // namespace

/*
 * Checks how messages are framed as text, by exact bytes and by round trip, and how zlib bodies
 * are inflated. A frame is a 16-byte header, a routing part that ends in 12=1~, and then the body,
 * plain or compressed. CActionMsg is a small typed message to send through this. Encoded turns it
 * into a frame, and Received takes a frame back through the generic decoder and then the typed
 * one. WithLength gives handwritten frames a matching length, so that a refusal has the cause
 * under test.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/BodyCompression.h"
#include "msglib/core/FieldTable.h"

namespace {

// An action and a value, with a compressed path: the shape of the general message.
class CActionMsg : public CBaseMsg {
 public:
  CActionMsg() : CBaseMsg(MsgTypes::GeneralMsg) {}
  // Takes over what the generic message has already decoded, so OrvDecode can go on with the body.
  explicit CActionMsg(CBaseMsg* received) { TransferData(received); }
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Action = 0;
  CString Value;
};

// Row order is wire order, 146 before 147. A member at its default is left out: Action 0 and an
// empty Value give an empty body.
const CFieldTable<CActionMsg> kActionFields = {
    Field(MsgTags::Action, &CActionMsg::Action),
    Field(MsgTags::Value, &CActionMsg::Value),
};

// The body is encoded apart from out so that OrvAppendBody can compress it as a whole.
// OrvFinalEncode comes last because the header length depends on the size after compression.
bool CActionMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  CString body;
  return kActionFields.Encode(*this, body) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CActionMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kActionFields, [](CFieldReader&) { return 0; });
}

CString Encoded(CBaseMsg& m) {
  CString out;
  EXPECT_TRUE(m.OrvEncode(out));
  return out;
}

// The frame as a connection hands it over: routing part decoded, typed decoder run.
std::unique_ptr<CActionMsg> Received(const std::string& frame) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size()))) return nullptr;
  auto typed = std::make_unique<CActionMsg>(&generic);
  if (!typed->OrvDecode()) return nullptr;
  return typed;
}

// Overwrites the six zeros of 1=000000~ from the right: a 56-byte frame has 40 body bytes and gets
// 1=000040~. The frame must hold at least its 16 header bytes, and the length must fit six digits.
std::string WithLength(std::string frame) {
  std::string digits = std::to_string(frame.size() - 16);
  frame.replace(8 - digits.size(), digits.size(), digits);
  return frame;
}

TEST(TextFrame, PingIsTheHeaderAloneWhateverItCarries) {
  CBaseMsg ping(MsgTypes::PingMsg);
  ping.Object = "X";
  ping.SourcePort = 7;
  ping.AddReason(MsgReasons::Create);
  ping.Compressed = true;
  CString out = Encoded(ping);
  ASSERT_TRUE(ping.OrvFinalEncode(out));
  EXPECT_EQ(out, "1=000000~2=0001~");
}

TEST(TextFrame, GeneralMessageIsWrittenByteForByte) {
  CActionMsg m;
  m.Object = "X";
  m.Action = 7;
  m.Value = "on";
  // The fields take 4, 6, 5, 6 and 7 bytes, together 28; the 16 header bytes bring MsgLen to 44.
  EXPECT_EQ(Encoded(m), "1=000028~2=0032~3=X~690=1~12=1~146=7~147=on~");
  EXPECT_EQ(m.MsgBodyLen, 28);
  EXPECT_EQ(m.MsgLen, 44);
}

TEST(TextFrame, CompressedBodyKeepsHeaderAndRoutingPlain) {
  CActionMsg m;
  m.Object = "X";
  m.Compressed = true;
  m.Action = 7;
  m.Value = CString(std::string(289, 'v'));  // 146=7~ and 147=<289>~ make 300 bytes
  CString out = Encoded(m);
  const std::string start = "2=0032~267=0000000300~266=1~3=X~690=1~12=1~";
  // Stops here if the frame is too short, because substr throws when its start lies past the end.
  ASSERT_GE(out.GetLength(), 9 + static_cast<int>(start.size()));
  EXPECT_EQ(out.Str().substr(9, start.size()), start);
  EXPECT_EQ(out.Str().substr(0, 9), FormatC("1=%06d~", out.GetLength() - 16));

  std::string packed = out.Str().substr(9 + start.size());
  // zlib is called directly, so the stream is checked without relying on OrvZlibInflate. A shorter
  // result would leave zeros in plain and fail the comparison.
  std::string plain(300, '\0');
  uLongf size = plain.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
            Z_OK);
  EXPECT_EQ(plain, "146=7~147=" + std::string(289, 'v') + "~");

  auto back = Received(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Value.GetLength(), 289);
  EXPECT_EQ(back->Action, 7);
}

TEST(TextFrame, CompressedMessageWithNothingToSendKeepsItsMarkers) {
  CActionMsg m;
  m.Object = "X";
  m.Compressed = true;
  CString out = Encoded(m);
  // An empty body is still announced: 15 bytes for 267=, 6 for 266=1~ and 15 of routing make 36,
  // with no stream behind 12=1~.
  EXPECT_EQ(out, "1=000036~2=0032~267=0000000000~266=1~3=X~690=1~12=1~");
  auto back = Received(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Compressed);
  EXPECT_EQ(back->Action, 0);
  EXPECT_EQ(back->Value, "");
}

TEST(TextFrame, ReasonsOfACompressedMessageTravelInsideTheBody) {
  CActionMsg m;
  m.Compressed = true;
  m.AddReason(MsgReasons::Create);
  m.Action = 3;
  auto back = Received(Encoded(m).Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Reasons, std::vector<MsgReasons>{MsgReasons::Create});
  EXPECT_EQ(back->Action, 3);
}

TEST(TextFrame, AnnouncedUncompressedLengthIsCheckedBeforeInflating) {
  CActionMsg m;
  m.Compressed = true;
  // Action stays 0 and is left out, so the body is 147=abc~, 8 bytes; announcing 9 or 7 must both
  // fail.
  m.Value = "abc";
  std::string frame = Encoded(m).Str();
  std::string huge = frame;
  // The ten digits of 267= start at offset 20, behind 16 header bytes and the four characters of
  // the tag.
  huge.replace(20, 10, "2000000000");
  EXPECT_EQ(Received(huge), nullptr);
  std::string longer = frame;
  longer.replace(20, 10, "0000000009");  // the body inflates to 8 bytes
  EXPECT_EQ(Received(longer), nullptr);
  std::string shorter = frame;
  shorter.replace(20, 10, "0000000007");
  EXPECT_EQ(Received(shorter), nullptr);
  std::string broken = frame;
  // The last byte belongs to the Adler-32 checksum that ends a zlib stream, so the damage shows
  // even if the data itself inflates.
  broken.back() ^= 0x55;
  EXPECT_EQ(Received(broken), nullptr);
  EXPECT_NE(Received(frame), nullptr);
}

TEST(ZlibBody, AnnouncementBeyondWhatDeflateCanProduceIsRefused) {
  std::string out;
  EXPECT_FALSE(OrvZlibInflate("xx", kMaxOrigBodyLen, out));
  EXPECT_FALSE(OrvZlibInflate("xx", -1, out));
  // A length of zero succeeds without a valid stream: this input is not zlib data.
  EXPECT_TRUE(OrvZlibInflate("anything", 0, out));
  EXPECT_TRUE(out.empty());
}

TEST(ZlibBody, LargeBodyInflatesToExactlyItsAnnouncedLength) {
  std::string body;
  for (int i = 0; body.size() < 300000; ++i) body += "25=29~29=SYM" + std::to_string(i) + "~26=29~";
  std::string packed;
  ASSERT_TRUE(OrvZlibCompress(body, 9, packed));
  std::string out;
  const int length = static_cast<int>(body.size());
  ASSERT_TRUE(OrvZlibInflate(packed, length, out));
  EXPECT_EQ(out, body);
  EXPECT_FALSE(OrvZlibInflate(packed, length - 1, out));
  EXPECT_FALSE(OrvZlibInflate(packed, length + 1, out));
  EXPECT_FALSE(OrvZlibInflate(std::string_view(packed).substr(0, packed.size() / 2), length, out));
  // out held the full body after the success above; a failure must not leave old or partial data
  // in it.
  EXPECT_TRUE(out.empty());
}

TEST(RoutingPart, ZeroPortsAndDefaultInstrumentAreNotWritten) {
  CActionMsg m;
  m.Object = "X";
  m.SourceHostName = "h";
  m.Instrument = 'E';
  EXPECT_EQ(Encoded(m), "1=000019~2=0032~3=X~4=h~690=1~12=1~");
  auto back = Received(Encoded(m).Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->SourcePort, 0);
  EXPECT_EQ(back->SourceThreadId, 0);
  EXPECT_EQ(back->Instrument, 'E');
}

TEST(RoutingPart, EveryMemberRoundTrips) {
  CActionMsg m;
  m.Binary = true;
  m.Object = "ABC@Q";
  m.SourceHostName = "src";
  m.SourceIp = "10.0.0.5";
  m.SourcePort = 7000;
  m.SourceThreadId = -12;
  m.DestHostName = "dst";
  m.DestIp = "10.0.0.6";
  m.DestPort = 7001;
  m.DestThreadId = 13;
  m.Instrument = 'O';
  m.Encoding = '2';
  m.MsgVersion = 4;
  m.BaseFlags = 8;
  m.VezNo = 5;
  CString out = Encoded(m);
  EXPECT_EQ(out.Str().substr(16),
            "273=1~3=ABC@Q~4=src~5=10.0.0.5~6=7000~7=-12~8=dst~9=10.0.0.6~10=7001~11=13~308=O~"
            "487=2~492=4~690=9~239=5~12=1~");
  auto back = Received(out.Str());
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Binary);
  EXPECT_EQ(back->Object, "ABC@Q");
  EXPECT_EQ(back->SourceHostName, "src");
  EXPECT_EQ(back->SourceIp, "10.0.0.5");
  EXPECT_EQ(back->DestHostName, "dst");
  EXPECT_EQ(back->DestIp, "10.0.0.6");
  EXPECT_EQ(back->SourceThreadId, -12);
  EXPECT_EQ(back->DestPort, 7001);
  EXPECT_EQ(back->Instrument, 'O');
  EXPECT_EQ(back->Encoding, '2');
  EXPECT_EQ(back->MsgVersion, 4);
  // 8 goes out as 690=9 and comes back as 9: the encoder sets the lowest bit, so this member does
  // not return as it was set.
  EXPECT_EQ(back->BaseFlags, 9);
  EXPECT_EQ(back->VezNo, 5);
}

TEST(RoutingPart, ReasonsFollowTheRoutingPartInListOrder) {
  CActionMsg m;
  m.AddReason(MsgReasons::Create);
  m.AddReason(MsgReasons::Replace);
  m.AddRejectReason(static_cast<MsgRejectReasons>(4));
  CString out = Encoded(m);
  EXPECT_EQ(out.Str().substr(16), "690=1~12=1~27=3~27=5~28=4~");
  auto back = Received(out.Str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Reasons, (std::vector<MsgReasons>{MsgReasons::Create, MsgReasons::Replace}));
  ASSERT_EQ(back->RejectReasons.size(), 1u);
  EXPECT_EQ(back->RejectReasons[0], 4);
}

TEST(RoutingPart, ValueThatWouldInjectFieldsFailsTheEncode) {
  CActionMsg m;
  m.Object = "X~27=4";
  // Starts filled, so that the check below proves a failed encode empties it.
  CString out = "stale";
  EXPECT_FALSE(m.OrvEncode(out));
  EXPECT_EQ(out, "");
  m.Object = "X";
  // This text goes through the field table and not the routing encoder, so the ~ must be caught
  // there as well.
  m.Value = "on~146=99";
  EXPECT_FALSE(m.OrvEncode(out));
  for (CCompactText CBaseMsg::*text : {&CBaseMsg::SourceHostName, &CBaseMsg::SourceIp,
                                       &CBaseMsg::DestHostName, &CBaseMsg::DestIp}) {
    // A fresh message for each member, so that a refusal can come only from the text under test.
    CActionMsg routed;
    routed.Object = "X";
    routed.*text = "h~27=4";
    EXPECT_FALSE(routed.OrvEncode(out));
    routed.*text = std::string(kDefaultMaxValueLen + 1, 'h');
    EXPECT_FALSE(routed.OrvEncode(out));
    routed.*text = std::string(kDefaultMaxValueLen, 'h');
    EXPECT_TRUE(routed.OrvEncode(out));
  }
}

TEST(RoutingPart, FrameWithoutEndOfRoutingFails) {
  CBaseMsg generic;
  std::string frame = WithLength("1=000000~2=0032~3=X~690=1~");
  EXPECT_FALSE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  // Cut off inside a tag, while the header length still matches the frame.
  frame = WithLength("1=000000~2=0032~3=X~69");
  EXPECT_FALSE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
}

TEST(TextHeader, BaseDecoderReadsTheHeaderFields) {
  CBaseMsg m;
  EXPECT_TRUE(m.OrvDecodeHeader("1=000028~2=0032~"));
  EXPECT_EQ(m.MsgBodyLen, 28);
  EXPECT_EQ(m.MsgLen, 44);
  EXPECT_EQ(m.MsgType, MsgTypes::GeneralMsg);
  EXPECT_EQ(m.ParsePos, 16);
  EXPECT_FALSE(m.OrvDecodeHeader("1=1000000~2=0001~"));
  EXPECT_FALSE(m.OrvDecodeHeader("1=-00001~2=0001~"));
  EXPECT_FALSE(m.OrvDecodeHeader("1=000028~"));
  EXPECT_FALSE(m.OrvDecodeHeader(""));
  EXPECT_FALSE(m.OrvDecodeHeader(nullptr));
}

TEST(FinalEncode, BodyBeyondSixDigitsCannotBeFramed) {
  CActionMsg m;
  m.Value = std::string(1000, 'x');
  CString out;
  // The qualified call skips the override, so out gets the header and routing part but not Value.
  // The filler then brings the body to exactly kMaxTextBodyLen, and one more byte must fail.
  ASSERT_TRUE(m.CBaseMsg::OrvEncode(out));
  out.Str().append(kMaxTextBodyLen - (out.GetLength() - 16), 'b');
  EXPECT_TRUE(m.OrvFinalEncode(out));
  out += 'b';
  EXPECT_FALSE(m.OrvFinalEncode(out));
}

TEST(AppendTagValue, RewritesTheBodyLengthOfAReceivedFrame) {
  std::string frame = WithLength("1=000000~2=0032~3=OBJECT~690=1~12=1~146=7~147=abcdefghi~");
  ASSERT_EQ(frame.size(), 56u);
  CBaseMsg m;
  ASSERT_TRUE(m.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  ASSERT_EQ(m.MsgBodyLen, 40);
  ASSERT_TRUE(m.AppendTagValue(MsgTags::Text, "x"));
  // 94=x~ adds 5 bytes: 40 becomes 45, or 61 with the header. The old frame ended at 56, so the
  // new field starts there.
  EXPECT_EQ(m.MsgBodyLen, 45);
  EXPECT_EQ(m.MsgLen, 61);
  EXPECT_EQ(std::string(m.GetRawMsg(), 9), "1=000045~");
  EXPECT_EQ(std::string(m.GetRawMsg() + 56), "94=x~");

  EXPECT_FALSE(m.AppendTagValue(MsgTags::Text, "y~27=4"));
  EXPECT_FALSE(m.AppendField("94=x"));
  EXPECT_TRUE(m.AppendTagValue(MsgTags::Action, 5));
  EXPECT_TRUE(m.AppendTagValue(MsgTags::LmtPrice, 12.5));
  // The two refused calls have left no bytes between the fields.
  EXPECT_EQ(std::string(m.GetRawMsg() + 56), "94=x~146=5~62=12.5~");

  CBaseMsg local;
  // Without a received frame there is nothing to append to, and the call must not create one.
  EXPECT_FALSE(local.AppendTagValue(MsgTags::Text, "x"));
  EXPECT_FALSE(local.HasRawMsg());
}

TEST(DecodeObject, FindsTheNameWithinTheLimitAndLeavesTheFrameAlone) {
  const std::string frame = "1=000028~2=0032~3=X~690=1~12=1~146=7~147=on~";
  CString name;
  EXPECT_TRUE(CBaseMsg::OrvDecodeObject(frame.c_str(), 0, name));
  EXPECT_EQ(name, "X");
  // 3=X~ fills offsets 16 to 19. A limit of 17 cuts it behind the 3 and empties name; 19 ends
  // behind the X, which is enough without the ~. The zero above sets no limit.
  EXPECT_FALSE(CBaseMsg::OrvDecodeObject(frame.c_str(), 17, name));
  EXPECT_EQ(name, "");
  EXPECT_TRUE(CBaseMsg::OrvDecodeObject(frame.c_str(), 19, name));
  EXPECT_EQ(name, "X");
  // The search must not write a terminator into the caller's buffer.
  EXPECT_EQ(frame, "1=000028~2=0032~3=X~690=1~12=1~146=7~147=on~");
  EXPECT_FALSE(CBaseMsg::OrvDecodeObject(nullptr, 0, name));
}

}  // namespace

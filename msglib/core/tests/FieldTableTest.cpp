/*
 * Exercises the tag=value text form through a message, an item and a group, each described by a
 * constant table that pairs tags with members. Encoding runs from the base part through the table
 * and the list items to a final step. Decoding reads a frame into a generic message, hands it to a
 * typed one and then walks the body. The tests compare exact wire text and also cover items that
 * nest, are malformed or simply end with the text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"
#include "utility/Price.h"

namespace {

// A list item and a message declared the way the message classes declare theirs.
class CServerItem {
 public:
  virtual ~CServerItem() = default;
  int OrvEncode(CString& out) const;
  int OrvDecode(const char* text, const char* end);

  CString Station;
  int Port = 0;
  int RecordId = 0;
};

const CFieldTable<CServerItem> kServerItemFields = {
    Field(MsgTags::Station, &CServerItem::Station),
    Field(MsgTags::Port, &CServerItem::Port),
    Field(MsgTags::RecordId, &CServerItem::RecordId).WriteOnly(),
};

// Returns the number of characters appended, taken as the growth of out, or -1 when the table
// refuses a value. The fields 34=S1~613=7000~70=9~ give 20; the 25= and 26= fields around an item
// come from the list encoder, not from here.
int CServerItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  return kServerItemFields.Encode(*this, out) ? out.GetLength() - before : -1;
}
int CServerItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kServerItemFields, text, end);
}

// An item holding items of its own, closed by the end field of an item inside an item.
class CGroupItem {
 public:
  int OrvDecode(const char* text, const char* end);

  CString Acct;
  std::vector<std::unique_ptr<CServerItem>> Servers;
};

const CFieldTable<CGroupItem> kGroupItemFields = {
    Field(MsgTags::Acct, &CGroupItem::Acct),
};

// The callback answers 0 for a tag it does not take, 1 for an item read and -1 for one that
// failed. A nested server ends at its own 26= field, so the group is closed by a different tag;
// otherwise the two ends could not be told apart.
int CGroupItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kGroupItemFields, text, end, kDefaultMaxValueLen,
                             kEndListItem2Tag, [this](CFieldReader& reader) {
                               if (reader.Tag() != MsgTags::BeginListItem) return 0;
                               return OrvDecodeListItem<CServerItem>(reader, Servers) ? 1 : -1;
                             });
}

class CSampleMsg : public CBaseMsg {
 public:
  // The numeric and flag members have no initialisers, so both constructors must run Clear before
  // anything reads them.
  CSampleMsg() : CBaseMsg(MsgTypes::GeneralMsg) { Clear(); }
  explicit CSampleMsg(CBaseMsg* received) {
    TransferData(received);
    Clear();
  }
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  int Qty;
  int Display;
  char Side;
  char TimeSalesType;
  bool PossDupe;
  bool Chart;
  bool CompressMsgs;
  bool Registering;
  double LmtPrice;
  double TargetPctVolume;
  double Tilt;
  int Flags;
  double BidPrice;
  // Sets the scale of BidPrice and therefore stands before it in the table: with 12 the price
  // 10.25 travels as 1025, and a reader has to know the 12 before it meets the 1025.
  int PriceDisplay;
  int VezNo;  // the class's own, besides the base member of the same tag
  std::vector<std::unique_ptr<CServerItem>> Servers;
};

// Returns true for an unset side, because writing nothing is no failure. Bit 0x20 is the case bit
// of ASCII letters: 'B' (0x42) goes out as 'b' (0x62), and ReadSide clears the bit again.
bool WriteSide(const CSampleMsg& m, CString& out) {
  // A rule of its own: the side travels in lower case.
  return m.Side == 0 || OrvAppendChar(out, MsgTags::Side, static_cast<char>(m.Side | 0x20));
}
void ReadSide(CSampleMsg& m, std::string_view value) {
  m.Side = value.empty() ? 0 : static_cast<char>(value[0] & ~0x20);
}

// Table order is wire order, and a field at its default is left out. A default of -1 therefore
// lets 0 travel as a real value for Display and TargetPctVolume. The flags are read by differing
// rules: exactly "1" for PossDupe, a leading '1' for CompressMsgs, mere presence for Chart.
const CFieldTable<CSampleMsg> kSampleFields = {
    Field(MsgTags::Acct, &CSampleMsg::Acct),
    Field(MsgTags::Qty, &CSampleMsg::Qty),
    Field(MsgTags::Display, &CSampleMsg::Display).Default(-1),
    CustomField<CSampleMsg>(MsgTags::Side, WriteSide, ReadSide),
    Field(MsgTags::TimeSalesType, &CSampleMsg::TimeSalesType).Default('N'),
    Field(MsgTags::PossDupe, &CSampleMsg::PossDupe).Read(FlagRead::EqualsOne),
    Field(MsgTags::Chart, &CSampleMsg::Chart),
    Field(MsgTags::CompressMsgs, &CSampleMsg::CompressMsgs).Read(FlagRead::StartsWithOne),
    Field(MsgTags::Registering, &CSampleMsg::Registering).Default(true),
    Field(MsgTags::LmtPrice, &CSampleMsg::LmtPrice),
    Field(MsgTags::TargetPctVolume, &CSampleMsg::TargetPctVolume)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::Tilt, &CSampleMsg::Tilt).As(RealForm::Digits10Plain),
    Field(MsgTags::Flags, &CSampleMsg::Flags).Unsigned(),
    Field(MsgTags::PriceDisplay, &CSampleMsg::PriceDisplay).Default(14),
    Field(MsgTags::BidPrice, &CSampleMsg::BidPrice).ScaledBy(&CSampleMsg::PriceDisplay),
    Field(MsgTags::VezNo, &CSampleMsg::VezNo),
    Field(MsgTags::Text, &CBaseMsg::Object).ReadOnly(),  // a base member read from the body
};

void CSampleMsg::Clear() {
  kSampleFields.Clear(*this);
  // The custom field gives only a writer and a reader and names no default, so the side is reset
  // by hand, as is the list, which no table entry covers.
  Side = 0;
  Servers.clear();
}

bool CSampleMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kSampleFields.Encode(*this, out) &&
         OrvEncodeListItems(out, Servers, MsgListTypes::LoginServerItem) && OrvFinalEncode(out);
}

bool CSampleMsg::OrvDecode() {
  return OrvDecodeBody(kSampleFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // A bad item returns -1 and so fails the whole decode, yet the items read before it stay in
    // Servers.
    return OrvDecodeListItem<CServerItem>(reader, Servers) ? 1 : -1;
  });
}

// Sends `m` and decodes the frame into a fresh message, as a receiver would.
std::unique_ptr<CSampleMsg> Received(const CString& frame) {
  CBaseMsg generic;
  if (!generic.OrvReadFrame(frame.GetString(), frame.GetLength())) return nullptr;
  auto typed = std::make_unique<CSampleMsg>(&generic);
  if (!typed->OrvDecode()) return nullptr;
  return typed;
}

// Skips the five characters of the 12=1~ field that ends the routing part; the frame must contain
// that field for the offset to mean anything.
std::string BodyOf(const CString& frame) {
  std::string s = frame.Str();
  return s.substr(s.find("12=1~") + 5);
}

TEST(FieldTable, FieldsAtTheirDefaultsAreNotWritten) {
  CSampleMsg m;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "");
}

TEST(FieldTable, EachFormIsWrittenInTableOrder) {
  CSampleMsg m;
  m.Acct = "A1";
  m.Qty = 300;
  m.Display = 0;
  m.Side = 'B';
  m.TimeSalesType = 'Y';
  m.PossDupe = true;
  m.Chart = true;
  m.Registering = false;
  m.LmtPrice = 12.5;
  m.TargetPctVolume = 0;
  m.Tilt = 0.1;
  // Unsigned() sends the 32-bit pattern, so -1 travels as 4294967295 and is read back as -1.
  m.Flags = -1;
  m.PriceDisplay = 12;
  m.BidPrice = 10.25;
  m.VezNo = 7;
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out),
            "54=A1~60=300~145=0~58=b~148=Y~97=1~240=1~19=0~62=12.5~457=0~452=0.1~299=4294967295~"
            "253=12~39=1025~239=7~");
}

TEST(FieldTable, DecodingFollowsEachFieldsReadRule) {
  CBaseMsg generic;
  const std::string body =
      "54=A1~60=300~145=0~58=b~148=Y~97=Y~240=0~543=10~19=0~62=12.5~457=0~299=4294967295~"
      "253=12~39=1025~239=7~94=OBJ~999=skipped~27=5~";
  // The first 16 characters are the header, and field 1 holds the length of what follows. Here
  // that is 15 of routing and 127 of body, so 142 is written over the zeros from index 8 - 3 = 5,
  // giving 1=000142~.
  std::string frame = "1=000000~2=0032~3=X~239=3~12=1~" + body;
  std::string len = std::to_string(frame.size() - 16);
  frame.replace(8 - len.size(), len.size(), len);
  ASSERT_TRUE(generic.OrvReadFrame(frame.data(), static_cast<int>(frame.size())));
  CSampleMsg m(&generic);
  ASSERT_TRUE(m.OrvDecode());
  EXPECT_EQ(m.Acct, "A1");
  EXPECT_EQ(m.Qty, 300);
  EXPECT_EQ(m.Display, 0);
  EXPECT_EQ(m.Side, 'B');
  EXPECT_EQ(m.TimeSalesType, 'Y');
  EXPECT_FALSE(m.PossDupe);     // must equal "1"
  EXPECT_TRUE(m.Chart);         // present is enough, even "0"
  EXPECT_TRUE(m.CompressMsgs);  // begins with '1'
  EXPECT_FALSE(m.Registering);
  EXPECT_EQ(m.LmtPrice, 12.5);
  EXPECT_EQ(m.TargetPctVolume, 0);
  EXPECT_EQ(m.Flags, -1);
  EXPECT_EQ(m.PriceDisplay, 12);
  EXPECT_DOUBLE_EQ(m.BidPrice, 10.25);
  EXPECT_EQ(m.VezNo, 7);            // the body's 239 is the class's own
  EXPECT_EQ(m.CBaseMsg::VezNo, 3);  // the routing part's belongs to the base
  EXPECT_EQ(m.Object, "OBJ");
  // Tag 27 has no entry in the table and ends up among the base's reasons, while the unknown tag
  // 999 is passed over.
  EXPECT_EQ(m.Reasons, std::vector<MsgReasons>{MsgReasons::Replace});
}

TEST(FieldTable, TextThatCannotTravelFailsTheEncode) {
  CSampleMsg m;
  // A '~' inside a value would end the field early and let 60=999999 pass for a quantity, so the
  // encode refuses the text.
  m.Acct = "A1~60=999999";
  CString out;
  EXPECT_FALSE(m.OrvEncode(out));
  m.Acct = std::string(1025, 'a');
  EXPECT_FALSE(m.OrvEncode(out));
}

TEST(FieldTable, ClearRestoresEveryDefault) {
  CSampleMsg m;
  m.Display = 5;
  m.TimeSalesType = 'Y';
  m.Registering = false;
  m.TargetPctVolume = 3;
  m.Acct = "x";
  m.Clear();
  EXPECT_EQ(m.Display, -1);
  EXPECT_EQ(m.TimeSalesType, 'N');
  EXPECT_TRUE(m.Registering);
  EXPECT_EQ(m.TargetPctVolume, -1);
  EXPECT_EQ(m.Acct, "");
}

TEST(FieldTable, ListItemsRoundTripInOrder) {
  CSampleMsg m;
  for (const char* station : {"S1", "S2"}) {
    auto item = std::make_unique<CServerItem>();
    item->Station = station;
    item->Port = 7000;
    item->RecordId = 9;
    m.Servers.push_back(std::move(item));
  }
  CString out;
  ASSERT_TRUE(m.OrvEncode(out));
  EXPECT_EQ(BodyOf(out), "25=39~34=S1~613=7000~70=9~26=39~25=39~34=S2~613=7000~70=9~26=39~");
  auto back = Received(out);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Servers.size(), 2u);
  EXPECT_EQ(back->Servers[1]->Station, "S2");
  EXPECT_EQ(back->Servers[1]->Port, 7000);
  EXPECT_EQ(back->Servers[1]->RecordId, 0);  // written, never read back
}

TEST(FieldTable, MalformedItemFailsTheMessageAndKeepsEarlierItems) {
  CString frame = "1=000000~2=0032~12=1~25=39~34=S1~26=39~25=39~34=S2~bad~";
  // The length field must be right, or the frame would be turned down before its items are looked
  // at: 55 - 16 = 39, written as 000039.
  frame.Str().replace(2, 6, FormatC("%06d", frame.GetLength() - 16));
  CBaseMsg generic;
  ASSERT_TRUE(generic.OrvReadFrame(frame.GetString(), frame.GetLength()));
  CSampleMsg m(&generic);
  EXPECT_FALSE(m.OrvDecode());
  ASSERT_EQ(m.Servers.size(), 1u);
  EXPECT_EQ(m.Servers[0]->Station, "S1");
}

TEST(FieldTable, ItemEndingWithTheTextReturnsWhatItConsumed) {
  const std::string text = "34=S1~613=1~";
  CServerItem item;
  // No end field is needed when the text itself stops: both fields are consumed, 6 + 6 = 12
  // characters.
  EXPECT_EQ(item.OrvDecode(text.data(), text.data() + text.size()), 12);
  EXPECT_EQ(item.Port, 1);
}

TEST(FieldTable, NestedItemsReadTheSameFromTerminatedAndBoundedText) {
  const std::string text = "54=G1~25=39~34=S1~613=1~26=39~25=39~34=S2~26=39~54=G2~657=1~54=next~";
  // The group spans 60 characters, its closing 657=1~ included. A decode that ran on would take
  // "next" as Acct.
  const int groupLength = static_cast<int>(text.find("54=next"));
  for (bool bounded : {true, false}) {
    SCOPED_TRACE(bounded ? "bounded" : "terminated");
    CGroupItem group;
    const char* end = bounded ? text.data() + text.size() : nullptr;
    EXPECT_EQ(group.OrvDecode(text.c_str(), end), groupLength);
    EXPECT_EQ(group.Acct, "G2");  // read behind the nested items
    ASSERT_EQ(group.Servers.size(), 2u);
    EXPECT_EQ(group.Servers[0]->Port, 1);
    EXPECT_EQ(group.Servers[1]->Station, "S2");
  }
}

TEST(FieldReader, AdvanceStopsAtTheEndOfTerminatedText) {
  const char text[] = "3=A~4=B~";
  CFieldReader reader(text, nullptr);
  reader.Advance(4);
  ASSERT_EQ(reader.Next(), 1);
  EXPECT_EQ(reader.Tag(), 4);
  // A step longer than the text stops at the NUL, index 8, where Next reports 0 for the end.
  reader.Advance(100);
  EXPECT_EQ(reader.Pos(), text + 8);
  EXPECT_EQ(reader.Next(), 0);

  CFieldReader empty;  // no text at all: nothing to step over
  empty.Advance(4);
  EXPECT_EQ(empty.Pos(), nullptr);
  EXPECT_EQ(empty.Next(), 0);
}

}  // namespace

/*
 * Encodes and decodes the request for named market status lists and the reply with their entries,
 * each as a one-byte mask followed by the members it announces. Simple members are plain table
 * rows, while the name list, the item list and the option flag have their own write and read
 * functions. On receipt the constructor takes over the frame and sets the defaults, and OrvDecode
 * then fills in what arrived.
 */
#include "msglib/marketdata/MdxListMsgs.h"

#include "msglib/marketdata/BinFieldTable.h"

namespace {

constexpr int kMdxListMsgsMaskBytes = 1;

bool HasListNames(const CMdxListRqst2Msg& m) { return !m.ListNames.empty(); }
bool WriteListNames(const CMdxListRqst2Msg& m, CBinWriter& out, int) {
  if (m.ListNames.size() > CMdxListRqst2Msg::kMaxListNames) {
    out.failed = true;
    return false;
  }
  if (!CBinCode::EncodeInt16(out, static_cast<int>(m.ListNames.size()))) return false;
  for (const CString& name : m.ListNames) {
    if (!CBinCode::EncodeShortString(out, name.Str())) return false;
  }
  return true;
}
bool ReadListNames(CMdxListRqst2Msg& m, CBinReader& in, int) {
  int count = 0;
  // Read as unsigned because the count may use all 16 bits: the pattern for 40000 would be -25536
  // as a signed number, and the loop would read no names.
  if (!CBinCode::DecodeUInt16(in, count)) return false;
  for (int i = 0; i < count; ++i) {
    CString name;
    if (!CBinCode::DecodeShortString(in, name)) return false;
    // Names are added to those already in the list, so ListNames must be empty before a decode;
    // the receiving constructor sees to that through Clear.
    m.ListNames.push_back(std::move(name));
  }
  return true;
}

bool WriteOptionFlag(const CMdxListRqst2Msg& m, CBinWriter& out, int) {
  // The flag travels as the character '1' or '0', not as a number; the reader takes any byte other
  // than '1' as false.
  return CBinCode::EncodeByte(out, m.OptionFlag ? '1' : '0');
}
bool ReadOptionFlag(CMdxListRqst2Msg& m, CBinReader& in, int) {
  BYTE b = 0;
  if (!CBinCode::DecodeByte(in, b)) return false;
  m.OptionFlag = b == '1';
  return true;
}

const CBinFieldTable<CMdxListRqst2Msg> kRqstBits = {
    BinCustom<CMdxListRqst2Msg>(0, WriteListNames, ReadListNames, HasListNames),
    CountedBytes<&CMdxListRqst2Msg::RequestFlags>(1),
    BinCustom<CMdxListRqst2Msg>(2, WriteOptionFlag, ReadOptionFlag),
    Bin(3, BinForm::Byte, &CMdxListRqst2Msg::Registering).Default(2).Send(BinSend::Always),
};

bool HasItems(const CMdxListRply2Msg& m) { return !m.Items.empty(); }
bool WriteItems(const CMdxListRply2Msg& m, CBinWriter& out, int) {
  if (!CBinCode::EncodeInt32(out, static_cast<int>(m.Items.size()))) return false;
  // Items encode into a CString and not into the writer, so their records are gathered here and
  // put behind the count in one go, once all have succeeded.
  CString records;
  for (const auto& item : m.Items) {
    if (item->OrvEncode(records) < 0) {
      out.failed = true;
      return false;
    }
  }
  return out.Put(records.GetString(), static_cast<std::size_t>(records.GetLength()));
}
bool ReadItems(CMdxListRply2Msg& m, CBinReader& in, int) {
  int count = 0;
  if (!CBinCode::DecodeInt32(in, count)) return false;
  // Without this test a negative count would skip the loop and pass for an empty list.
  if (count < 0) {
    in.failed = true;
    return false;
  }
  for (int i = 0; i < count; ++i) {
    auto item = std::make_unique<CMdx2Item>();
    const char* at = reinterpret_cast<const char*>(in.pos);
    int length = item->OrvDecode(at, reinterpret_cast<const char*>(in.end));
    // OrvDecode works on plain pointers and leaves the reader where it was, so the record is
    // skipped here. Records of 40 and 52 bytes move it by 92 in all. A length of 0 would make no
    // progress and counts as a failure.
    if (length <= 0 || !in.Skip(static_cast<std::size_t>(length))) {
      in.failed = true;
      return false;
    }
    m.Items.push_back(std::move(item));
  }
  return true;
}

const CBinFieldTable<CMdxListRply2Msg> kRplyBits = {
    CountedBytes<&CMdxListRply2Msg::ReplyCode>(0),
    BinCustom<CMdxListRply2Msg>(1, WriteItems, ReadItems, HasItems),
    Bin(2, BinForm::ShortText, &CMdxListRply2Msg::ListName),
    Bin(3, BinForm::Byte, &CMdxListRply2Msg::Entitlement).Default(127),
};

}  // namespace

CMdxListRqst2Msg::CMdxListRqst2Msg() : CBaseMsg(MsgTypes::MdxListRqst2Msg) {
  Binary = true;
  Clear();
  Object = "-ALERT-";
}

CMdxListRqst2Msg::CMdxListRqst2Msg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMdxListRqst2Msg::Clear() {
  // The table resets the members its rows name. The custom rows name only functions, so ListNames
  // and OptionFlag are reset by hand below.
  kRqstBits.Clear(*this);
  ListNames.clear();
  OptionFlag = false;
}

bool CMdxListRqst2Msg::OrvEncode(CString& out) {
  // The receiver reads the body right behind 12=1~, where reasons would stand.
  if (!Reasons.empty() || !RejectReasons.empty()) return false;
  if (Object.IsEmpty()) Object = "-ALERT-";
  if (!CBaseMsg::OrvEncode(out)) return false;
  if (!OrvAppendBitmapRecord(out, kRqstBits, *this, kMdxListMsgsMaskBytes, 0)) {
    // The header is already in out when the body fails, so out is emptied to leave no half-built
    // frame. Anything the caller had in it goes too.
    out.Empty();
    return false;
  }
  return OrvFinalEncode(out);
}

bool CMdxListRqst2Msg::OrvDecode() {
  return OrvDecodeBitmapBodyMsg(*this, kRqstBits, kMdxListMsgsMaskBytes);
}

CMdxListRply2Msg::CMdxListRply2Msg() : CBaseMsg(MsgTypes::MdxListRply2Msg) {
  Compressed = true;
  Clear();
}

CMdxListRply2Msg::CMdxListRply2Msg(CBaseMsg* received) {
  TransferData(received);
  Binary = true;
  Clear();
}

void CMdxListRply2Msg::Clear() {
  kRplyBits.Clear(*this);
  Items.clear();
}

bool CMdxListRply2Msg::OrvEncode(CString& out) {
  return OrvEncodeBitmapBodyMsg(*this, out, kRplyBits, kMdxListMsgsMaskBytes,
                                8 + 64 * Items.size());
}

bool CMdxListRply2Msg::OrvDecode() {
  // Compressed tells the decoder whether this frame's body has to be inflated first.
  return OrvDecodeBitmapBodyMsg(*this, kRplyBits, kMdxListMsgsMaskBytes, Compressed);
}

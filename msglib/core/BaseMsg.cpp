/*
 * Writes and reads what messages have in common: header, routing fields, reasons, and the raw
 * frame a received message owns. To encode, OrvEncode lays down placeholders and routing and
 * leaves ParsePos at the start of the body, OrvAppendBody adds the body and packs it if asked, and
 * OrvFinalEncode fills in the lengths. To decode, OrvDecodeHeader and then OrvDecodeRoutingInfo
 * each move ParsePos on for the next reader. The methods ending in 2 do the same work for binary
 * frames, which begin with '2'.
 */
#include "msglib/core/BaseMsg.h"

#include <algorithm>
#include <cstring>

#include "msglib/core/BodyCompression.h"
#include "msglib/core/FrameDetect.h"
#include "utility/EnumNames.h"

namespace {

// Sixteen blanks, the exact size of "1=nnnnnn~2=nnnn~", which OrvFinalEncode writes over them once
// the body length is known.
constexpr std::string_view kHeaderPlaceholder = "                ";
// Ten digits of fixed width, so the length can be filled in later without moving the text behind
// it. With the 16-byte header this makes 31 bytes.
constexpr std::string_view kOrigBodyLenPlaceholder = "267=0000000000~";
constexpr std::string_view kEndOfRouting = "12=1~";

// A routing text: written and read as a text field of the table would be (written when not
// empty, refused when it cannot travel), into its compact member.
template <CCompactText CBaseMsg::*Member, int Tag>
CFieldSpec<CBaseMsg> RoutingText() {
  return CustomField<CBaseMsg>(
      Tag,
      [](const CBaseMsg& msg, CString& out) {
        return OrvAppendText(out, Tag, (msg.*Member).Str(), kDefaultMaxValueLen);
      },
      [](CBaseMsg& msg, std::string_view value) { (msg.*Member).Assign(value); });
}

// The routing part in the order it is written; 267 is read here but written as the header's
// placeholder, and 12 closes the part.
const CFieldTable<CBaseMsg> kRoutingFields = {
    Field(MsgTags::Compressed, &CBaseMsg::Compressed),
    Field(MsgTags::Binary, &CBaseMsg::Binary),
    Field(MsgTags::Object, &CBaseMsg::Object),
    RoutingText<&CBaseMsg::SourceHostName, MsgTags::SourceHostName>(),
    RoutingText<&CBaseMsg::SourceIp, MsgTags::SourceIp>(),
    Field(MsgTags::SourcePort, &CBaseMsg::SourcePort),
    Field(MsgTags::SourceThreadId, &CBaseMsg::SourceThreadId),
    RoutingText<&CBaseMsg::DestHostName, MsgTags::DestHostName>(),
    RoutingText<&CBaseMsg::DestIp, MsgTags::DestIp>(),
    Field(MsgTags::DestPort, &CBaseMsg::DestPort),
    Field(MsgTags::DestThreadId, &CBaseMsg::DestThreadId),
    Field(MsgTags::Instrument, &CBaseMsg::Instrument).Default('E'),
    Field(MsgTags::Encoding, &CBaseMsg::Encoding).Default('1'),
    Field(MsgTags::MsgVersion, &CBaseMsg::MsgVersion),
    Field(MsgTags::BaseFlags, &CBaseMsg::BaseFlags),
    Field(MsgTags::VezNo, &CBaseMsg::VezNo),
    Field(MsgTags::OrigBodyLen, &CBaseMsg::OrigBodyLen).ReadOnly(),
};

// "%0*d" without printf: `value` must fit `width` digits.
void WriteDigits(char* at, int width, long long value) {
  // Fills from the right and pads with zeros: 1234 in six digits becomes 001234. No terminator is
  // written, so the bytes around the number stay as they are.
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Every received message is taken over once: most of what it copies is empty on both sides.
template <class Value>
void CopyUnlessBothEmpty(Value& to, const Value& from) {
  if (!to.empty() || !from.empty()) to = from;
}
// CString has IsEmpty where the containers have empty, so it needs this overload.
void CopyUnlessBothEmpty(CString& to, const CString& from) {
  if (!to.IsEmpty() || !from.IsEmpty()) to = from;
}

// Takes out one occurrence only; a reason that was added twice is still found afterwards.
template <class List, class Value>
void RemoveFirst(List& list, Value value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

template <class List>
CString NamesOf(const List& list) {
  CString out;
  if (list.empty()) return out;
  out += '*';
  for (auto value : list) {
    out += ToString(value);
    out += '*';
  }
  return out;
}

}  // namespace

// The members start at Clear's values by their declarations.
CBaseMsg::CBaseMsg(MsgTypes type) { MsgType = type; }

CBaseMsg::CBaseMsg(const CBaseMsg& other) { CopyBase(other); }

CBaseMsg& CBaseMsg::operator=(const CBaseMsg& other) {
  // Assigning a message to itself must change nothing, but CopyBase would put ParsePos back to the
  // start.
  if (this != &other) CopyBase(other);
  return *this;
}

CBaseMsg::~CBaseMsg() = default;

void CBaseMsg::CopyBase(const CBaseMsg& other) {
  MsgLen = other.MsgLen;
  MsgBodyLen = other.MsgBodyLen;
  MsgType = other.MsgType;
  Object = other.Object;
  SourceHostName = other.SourceHostName;
  SourceIp = other.SourceIp;
  SourcePort = other.SourcePort;
  SourceThreadId = other.SourceThreadId;
  DestHostName = other.DestHostName;
  DestIp = other.DestIp;
  DestPort = other.DestPort;
  DestThreadId = other.DestThreadId;
  // The whole frame by its length: binary and compressed frames hold NUL bytes.
  if (other.m_raw) {
    // StoreRaw also zeroes m_routingRead, so the copy does not claim a routing part it has yet to
    // read.
    StoreRaw(other.m_raw.get(), static_cast<std::size_t>(other.m_rawLen));
  } else {
    FreeRawMsg();
  }
  // A copy decodes from the start of its routing part; a "2" frame has none, so its copy starts
  // behind the object part, where its own frame reader left it.
  ParsePos = kTextHeaderLen;
  if (m_raw && m_rawLen > 0 && m_raw[0] == '2') {
    ParsePos = kBinHeaderLen + other.ObjectPartLen;
  }
  Compressed = other.Compressed;
  OrigBodyLen = other.OrigBodyLen;
  Binary = other.Binary;
  Instrument = other.Instrument;
  MsgVersion = other.MsgVersion;
  BaseFlags = other.BaseFlags;
  VezNo = other.VezNo;
  Reasons = other.Reasons;
  RejectReasons = other.RejectReasons;
  Encoding = other.Encoding;
  ObjectPartLen = other.ObjectPartLen;
  ObjectBitmap = other.ObjectBitmap;
  Early = EarlyDecode::None;
}

// The values here have to agree with the member declarations, on which the constructor relies, and
// with the defaults 'E' and '1' in kRoutingFields. With freeRaw false the stored frame stays, and
// ParsePos points behind its text header again.
void CBaseMsg::Clear(bool freeRaw) {
  MsgLen = 0;
  MsgBodyLen = 0;
  MsgType = MsgTypes::Unknown;
  Object.Empty();
  SourceHostName.Empty();
  SourceIp.Empty();
  SourcePort = 0;
  SourceThreadId = 0;
  DestHostName.Empty();
  DestIp.Empty();
  DestPort = 0;
  DestThreadId = 0;
  Reasons.clear();
  RejectReasons.clear();
  if (freeRaw) FreeRawMsg();
  ParsePos = kTextHeaderLen;
  Compressed = false;
  OrigBodyLen = 0;
  Binary = false;
  Instrument = 'E';
  MsgVersion = 0;
  BaseFlags = 0;
  VezNo = 0;
  Encoding = '1';
  ObjectPartLen = 0;
  ObjectBitmap = 0;
  Early = EarlyDecode::None;
}

// Moves the frame over without copying its bytes and copies the other members, so the source keeps
// its routing values but loses its frame. ParsePos and m_routingRead remain valid because they
// refer to the same buffer. A null source or the message itself is ignored.
void CBaseMsg::TransferData(CBaseMsg* from) {
  if (!from || from == this) return;
  MsgLen = from->MsgLen;
  MsgBodyLen = from->MsgBodyLen;
  MsgType = from->MsgType;
  CopyUnlessBothEmpty(Object, from->Object);
  SourceHostName = from->SourceHostName;
  SourceIp = from->SourceIp;
  SourcePort = from->SourcePort;
  SourceThreadId = from->SourceThreadId;
  DestHostName = from->DestHostName;
  DestIp = from->DestIp;
  DestPort = from->DestPort;
  DestThreadId = from->DestThreadId;
  CopyUnlessBothEmpty(Reasons, from->Reasons);
  CopyUnlessBothEmpty(RejectReasons, from->RejectReasons);
  m_raw = std::move(from->m_raw);
  m_rawLen = from->m_rawLen;
  m_routingRead = from->m_routingRead;
  // Comes last of the frame steps, after the source's length and routing mark have been taken.
  from->FreeRawMsg();
  ParsePos = from->ParsePos;
  Compressed = from->Compressed;
  OrigBodyLen = from->OrigBodyLen;
  Binary = from->Binary;
  Instrument = from->Instrument;
  MsgVersion = from->MsgVersion;
  BaseFlags = from->BaseFlags;
  VezNo = from->VezNo;
  Encoding = from->Encoding;
  ObjectPartLen = from->ObjectPartLen;
  ObjectBitmap = from->ObjectBitmap;
}

// Turns a received message round to answer its sender: the source becomes the destination, and the
// source is emptied so that the old sender is not named as the origin of the answer.
void CBaseMsg::GetDestFromSource() {
  DestHostName = SourceHostName;
  DestIp = SourceIp;
  DestPort = SourcePort;
  DestThreadId = SourceThreadId;
  SourceHostName.Empty();
  SourceIp.Empty();
  SourcePort = 0;
  SourceThreadId = 0;
}

// Addresses this message to the sender of another one. Its own source fields are left alone, and a
// null request leaves the destination unchanged.
void CBaseMsg::GetDestFromSource(const CBaseMsg* request) {
  if (!request) return;
  DestHostName = request->SourceHostName;
  DestIp = request->SourceIp;
  DestPort = request->SourcePort;
  DestThreadId = request->SourceThreadId;
}

// The new buffer is filled before the old one is released, so the bytes may lie inside the current
// frame. The extra NUL lets OrvDecode hand the frame on as a C string, though m_rawLen remains the
// true length because a frame may hold NUL bytes itself.
void CBaseMsg::StoreRaw(const char* bytes, std::size_t length) {
  CFrameStore copy(new char[length + 1], CFrameDeleter{});
  // An empty view may carry a null pointer, which memcpy must not be given.
  if (length) std::memcpy(copy.get(), bytes, length);
  copy[length] = '\0';
  m_raw = std::move(copy);
  m_rawLen = static_cast<int>(length);
  m_routingRead = 0;
}

// Stores the bytes only; the header members and ParsePos keep their values until something decodes
// the frame.
void CBaseMsg::SetRawMsg(std::string_view frame) { StoreRaw(frame.data(), frame.size()); }

bool CBaseMsg::OrvReadFrame(const char* frame, int length) {
  FrameInfo info;
  if (!frame || length <= 0) return false;
  // The buffer must hold exactly one frame. A complete frame with further bytes behind it is
  // refused just like a short one.
  if (OrvDetectFrame(frame, static_cast<std::size_t>(length), info) != FrameStatus::Complete ||
      info.msgLen != length) {
    return false;
  }
  return OrvReadFrame(frame, info, nullptr);
}

// Adds one field to the end of a stored text frame and corrects the body length in its header. The
// field must be complete with its closing '~'. The routing part does not move, so ParsePos and
// m_routingRead still fit the grown frame.
bool CBaseMsg::AppendField(std::string_view field) {
  if (!m_raw || m_rawLen < kTextHeaderLen || m_raw[0] != '1') return false;
  int tag = 0;
  std::string_view value;
  const char* end = field.data() + field.size();
  // The parse must use up the whole text: "34=T1~54=A~" stops after 6 of 11 characters and is
  // refused, since only one field may be added at a time.
  if (OrvParseField(field.data(), end, tag, value, static_cast<int>(field.size())) !=
      static_cast<int>(field.size())) {
    return false;
  }
  // A frame of 36 bytes and a field of 6 give 36 + 6 - 16 = 26. The subtraction cannot wrap,
  // because a frame shorter than the header was refused above.
  std::size_t body = static_cast<std::size_t>(m_rawLen) + field.size() - kTextHeaderLen;
  if (body > kMaxTextBodyLen) return false;
  // The frame grows into a new heap buffer: a pool's buffer has no room to spare.
  CFrameStore grown(new char[static_cast<std::size_t>(m_rawLen) + field.size() + 1],
                    CFrameDeleter{});
  std::memcpy(grown.get(), m_raw.get(), static_cast<std::size_t>(m_rawLen));
  std::memcpy(grown.get() + m_rawLen, field.data(), field.size());
  // Raised only after both copies, which need the old length as the place where the field goes.
  m_rawLen += static_cast<int>(field.size());
  grown[m_rawLen] = '\0';
  m_raw = std::move(grown);
  MsgBodyLen = static_cast<int>(body);
  MsgLen = MsgBodyLen + kTextHeaderLen;
  // Only the first nine bytes are rewritten; the message type behind them stays.
  std::memcpy(m_raw.get(), "1=", 2);
  WriteDigits(m_raw.get() + 2, 6, MsgBodyLen);
  m_raw[8] = '~';
  return true;
}

bool CBaseMsg::AppendTagValue(MsgTags tag, std::string_view value) {
  if (!m_raw) return false;
  CString field;
  // An empty value is refused here, whereas the number overloads below also append a zero.
  if (value.empty() || !OrvAppendText(field, tag, value, kMaxTextBodyLen)) return false;
  return AppendField(field.Str());
}

bool CBaseMsg::AppendTagValue(MsgTags tag, double value) {
  if (!m_raw) return false;
  CString field;
  OrvAppendReal(field, tag, value, RealForm::Digits10);
  return AppendField(field.Str());
}

bool CBaseMsg::AppendTagValue(MsgTags tag, int value) {
  if (!m_raw) return false;
  CString field;
  OrvAppendInt(field, tag, value);
  return AppendField(field.Str());
}

void CBaseMsg::SetReason(MsgReasons reason) {
  Reasons.clear();
  Reasons.push_back(reason);
}
void CBaseMsg::RemoveReason(MsgReasons reason) { RemoveFirst(Reasons, reason); }
bool CBaseMsg::IsReason(MsgReasons reason) const {
  return std::find(Reasons.begin(), Reasons.end(), reason) != Reasons.end();
}
void CBaseMsg::SetRejectReason(MsgRejectReasons reason) {
  RejectReasons.clear();
  RejectReasons.push_back(reason);
}
void CBaseMsg::RemoveRejectReason(MsgRejectReasons reason) { RemoveFirst(RejectReasons, reason); }
bool CBaseMsg::IsRejectReason(MsgRejectReasons reason) const {
  return std::find(RejectReasons.begin(), RejectReasons.end(), reason) != RejectReasons.end();
}
CString CBaseMsg::GetReasonString() const { return NamesOf(Reasons); }
CString CBaseMsg::GetRejectReasonString() const { return NamesOf(RejectReasons); }

// Takes the fields a message may carry outside its own table and returns true when the tag was one
// of them. Reasons are added to the lists, not replaced, so decoding the same text twice without
// Clear in between doubles them.
bool CBaseMsg::OrvDecodeCommonInfo(int tag, std::string_view value) {
  switch (tag) {
    case MsgTags::MsgReason:
      Reasons.push_back(static_cast<MsgReasons>(OrvFieldToInt(value)));
      return true;
    case MsgTags::MsgRejectReason:
      RejectReasons.push_back(static_cast<MsgRejectReasons>(OrvFieldToInt(value)));
      return true;
    case MsgTags::VezNo:
      VezNo = OrvFieldToInt(value);
      return true;
    case MsgTags::MsgVersion:
      MsgVersion = OrvFieldToInt(value);
      return true;
    case MsgTags::BaseFlags:
      BaseFlags = OrvFieldToInt(value);
      return true;
    case MsgTags::Encoding:
      // An empty value has no first character to read and gives NUL.
      Encoding = value.empty() ? '\0' : value[0];
      return true;
    default:
      return false;
  }
}

int CBaseMsg::OrvFieldParse(const char* text, MsgTags& tag, std::string_view& value, int maxLen) {
  int number = 0;
  int n = OrvParseField(text, nullptr, number, value, maxLen);
  tag = static_cast<MsgTags>(number);
  return n;
}

int CBaseMsg::OrvFieldParse(const char* text, MsgTags& tag, CString& value, int maxLen) {
  std::string_view view;
  int n = OrvFieldParse(text, tag, view, maxLen);
  // Copies the value, so unlike the view of the other overload it outlives the parsed text.
  value.Str().assign(view);
  return n;
}

// Finds the object name without decoding the message. "1=000020~2=0012~3=T1-S~" gives T1-S. A
// limit below 1 means that the text ends at its NUL. An empty name counts as not found.
bool CBaseMsg::OrvDecodeObject(const char* frame, int limit, CString& out) {
  out.Empty();
  if (!frame) return false;
  std::size_t length = limit >= 1 ? static_cast<std::size_t>(limit) : std::strlen(frame);
  // Nothing behind a NUL is searched, even when the limit reaches further.
  if (const void* nul = std::memchr(frame, '\0', length)) {
    length = static_cast<std::size_t>(static_cast<const char*>(nul) - frame);
  }
  std::string_view text(frame, length);
  // The leading '~' keeps tags such as 13 or 23 from matching.
  std::size_t at = text.find("~3=");
  if (at == std::string_view::npos) return false;
  std::string_view rest = text.substr(at + 3);
  // Without a closing '~' the name runs to the end of the text.
  out.Str().assign(rest.substr(0, rest.find('~')));
  return !out.IsEmpty();
}

bool CBaseMsg::OrvEncode(CString& out) {
  std::string& s = out.Str();
  s.clear();
  // A ping carries neither routing nor body, so the blank header is all it needs before
  // OrvFinalEncode.
  if (MsgType == MsgTypes::PingMsg) {
    s.assign(kHeaderPlaceholder);
    ParsePos = kTextHeaderLen;
    return true;
  }
  BaseFlags |= 1;
  s.reserve(256);
  s.assign(kHeaderPlaceholder);
  // Must directly follow the header, since OrvFinalEncode looks for it at byte 16.
  if (Compressed) s.append(kOrigBodyLenPlaceholder);
  if (!kRoutingFields.Encode(*this, out)) {
    // A routing field that cannot travel leaves no half-written text for the caller to send.
    s.clear();
    return false;
  }
  s.append(kEndOfRouting);
  // Set before the reasons are written, so that OrvAppendBody packs them together with the body.
  ParsePos = static_cast<int>(s.size());
  for (MsgReasons r : Reasons) OrvAppendInt(out, MsgTags::MsgReason, r);
  for (MsgRejectReasons r : RejectReasons) OrvAppendInt(out, MsgTags::MsgRejectReason, r);
  return true;
}

// Must run after the body is in place, as it measures the finished text. A text of 40 bytes gets
// the body length 000024, because the 16 header bytes are not counted while routing and the 267
// field are.
bool CBaseMsg::OrvFinalEncode(CString& frame) {
  std::string& s = frame.Str();
  // A ping is its bare 16-byte header whatever the routing members hold.
  const bool compressed = Compressed && MsgType != MsgTypes::PingMsg;
  std::size_t header = compressed ? kCompressedHeaderLen : kTextHeaderLen;
  if (s.size() < header) return false;
  // If Compressed was switched on after OrvEncode, no placeholder exists, and writing one here
  // would overwrite routing fields.
  if (compressed && s.compare(kTextHeaderLen, 4, "267=") != 0) return false;
  std::size_t body = s.size() - kTextHeaderLen;
  // WriteDigits does not check its value, so a type beyond four digits or a negative length has to
  // be stopped here.
  if (body > kMaxTextBodyLen || MsgType < 0 || MsgType > 9999 || OrigBodyLen < 0) return false;
  MsgBodyLen = static_cast<int>(body);
  MsgLen = MsgBodyLen + kTextHeaderLen;
  char* p = s.data();
  std::memcpy(p, "1=", 2);
  WriteDigits(p + 2, 6, MsgBodyLen);
  std::memcpy(p + 8, "~2=", 3);
  WriteDigits(p + 11, 4, MsgType);
  p[15] = '~';
  if (compressed) {
    std::memcpy(p + 16, "267=", 4);
    WriteDigits(p + 20, 10, OrigBodyLen);
    p[30] = '~';
  }
  return true;
}

bool CBaseMsg::OrvDecode() { return OrvDecodeHeader(GetRawMsg()); }

bool CBaseMsg::OrvDecodeHeader(const char* text) {
  if (!text || !*text) return false;
  int bodyLen = 0;
  int type = 0;
  int consumed = 0;
  bool ok = OrvParseTextHeader(text, nullptr, bodyLen, type, consumed);
  // Moved even when the header is refused, while the length and type members change only on
  // success.
  ParsePos = consumed;
  if (!ok) return false;
  MsgBodyLen = bodyLen;
  MsgLen = bodyLen + kTextHeaderLen;
  MsgType = static_cast<MsgTypes>(type);
  return true;
}

// Reads the fields behind the header up to tag 12 and leaves ParsePos just after it. Running out
// of fields before that tag is a failure; a message without a stored frame has nothing to read and
// succeeds.
bool CBaseMsg::OrvDecodeRoutingInfo() {
  if (!m_raw) return true;
  if (m_rawLen < kTextHeaderLen) return false;
  m_routingRead = 0;
  CFieldReader reader(m_raw.get() + kTextHeaderLen, m_raw.get() + m_rawLen);
  reader.ReadFor(&kRoutingFields.Keys());
  const auto decoder = kRoutingFields.Decoder();
  // One bit for each slot of kRoutingFields that was seen in the frame.
  std::uint32_t held = 0;
  bool routingOnly = true;
  for (;;) {
    if (reader.Next() <= 0) return false;
    int tag = reader.Tag();
    if (tag == MsgTags::EndOfRoutingInfo) {
      ParsePos = kTextHeaderLen + reader.Offset();
      if (routingOnly && static_cast<std::uint32_t>(ParsePos) <= kRoutingEndMask) {
        // Packs both results into one word: slots 0 and 2 with an end at 90 give 5 shifted up by
        // kRoutingEndBits, with 90 in the low bits. The word stays 0 if a foreign field was met or
        // the end does not fit the low bits.
        m_routingRead = held << kRoutingEndBits | static_cast<std::uint32_t>(ParsePos);
      }
      return true;
    }
    // A field of the routing table is found by its text; any other (or one written otherwise)
    // is a field a class decoder may read differently.
    if (reader.Slot() >= 0 && reader.Slot() < 32 - kRoutingEndBits) {
      held |= 1u << reader.Slot();
    } else {
      routingOnly = false;
    }
    // What the table does not take is offered to the common fields, which picks up reasons
    // standing before tag 12. Any other tag is skipped.
    if (!decoder.Decode(*this, reader)) OrvDecodeCommonInfo(tag, reader.Value());
  }
}

// Writes the three header bytes and the object part, and returns the offset where the body begins,
// or 0 on failure. The body length stays 0 until OrvFinalEncode2 knows it.
int CBaseMsg::OrvEncode2(CBinWriter& out) {
  out.pos = out.begin;
  // The type has to fit one byte, and the room is checked once for the bytes written directly
  // below.
  if (MsgType < 0 || MsgType > 255 || !out.Room(kBinHeaderLen + 2)) return 0;
  *out.pos++ = '2';
  *out.pos++ = 0;
  *out.pos++ = static_cast<BYTE>(MsgType);
  // Kept aside because the length of the part is known only after the name and instrument are
  // written.
  BYTE* lengthByte = out.pos++;
  ObjectBitmap = 0;
  if (!Object.IsEmpty()) ObjectBitmap |= 0x40;
  if (Instrument != 'E') ObjectBitmap |= 0x20;
  CBinCode::EncodeStopBitBytes(out, &ObjectBitmap, 1);
  if (ObjectBitmap & 0x40) CBinCode::EncodeStopBitString(out, Object.Str());
  if (ObjectBitmap & 0x20) CBinCode::EncodeByte(out, Instrument);
  // The length counts its own byte too, so adding it to the header length gives the start of the
  // body.
  std::size_t partLen = static_cast<std::size_t>(out.pos - lengthByte);
  if (!out.Ok() || partLen > 255) return 0;
  ObjectPartLen = static_cast<BYTE>(partLen);
  *lengthByte = ObjectPartLen;
  ParsePos = kBinHeaderLen + ObjectPartLen;
  return ParsePos;
}

// Total is the size of the whole frame with its header; the body length must fit the single byte
// it is given.
bool CBaseMsg::OrvFinalEncode2(BYTE* buffer, int total) {
  if (!buffer || total < kBinHeaderLen) return false;
  MsgBodyLen = total - kBinHeaderLen;
  if (MsgBodyLen > kMaxBinBodyLen) return false;
  MsgLen = total;
  buffer[1] = static_cast<BYTE>(MsgBodyLen);
  return true;
}

// Returns 0 when the header was read, 1 when more bytes are needed and 2 when this is no binary
// frame, so a caller can tell waiting from giving up.
int CBaseMsg::OrvDecodeHeader2(const char* bytes, int available) {
  if (!bytes) return 2;
  if (available < 1) return 1;
  if (bytes[0] != '2') return 2;
  Encoding = '2';
  if (available < kBinHeaderLen) return 1;
  // Without the cast a length of 200 would read as -56 where char is signed.
  MsgBodyLen = static_cast<unsigned char>(bytes[1]);
  MsgLen = MsgBodyLen + kBinHeaderLen;
  MsgType = static_cast<MsgTypes>(static_cast<unsigned char>(bytes[2]));
  ParsePos = kBinHeaderLen;
  return 0;
}

namespace {

// The object part: length byte, presence byte, then the name and the instrument when present.
// Every read stays within the part as its length byte gives it.
bool ReadObjectPart(const BYTE* part, std::size_t available, BYTE& partLen, BYTE& bitmap,
                    CString& object, char* instrument) {
  if (available < 2) return false;
  partLen = part[0];
  // The length covers itself and the presence byte, so less than 2 cannot be right, and more than
  // is available would read past the frame.
  if (partLen < 2 || partLen > available) return false;
  CBinReader in(part + 1, partLen - 1u);
  if (CBinCode::DecodeStopBitBytes(in, &bitmap, 1) < 0) return false;
  if (bitmap & 0x40) {
    if (!CBinCode::DecodeStopBitString(in, object)) return false;
  }
  // A caller that wants only the name passes null, and the instrument byte is then left unread.
  if (instrument && (bitmap & 0x20)) {
    BYTE b = 0;
    if (!CBinCode::DecodeByte(in, b)) return false;
    *instrument = static_cast<char>(b);
  }
  return true;
}

}  // namespace

// Needs ParsePos at the object part, where OrvDecodeHeader2 leaves it. A name or instrument marked
// absent leaves the member as it was.
bool CBaseMsg::OrvDecodeBase2() {
  if (!m_raw) return true;
  if (ParsePos < 0 || ParsePos >= m_rawLen) return false;
  const BYTE* part = reinterpret_cast<const BYTE*>(m_raw.get()) + ParsePos;
  if (!ReadObjectPart(part, static_cast<std::size_t>(m_rawLen - ParsePos), ObjectPartLen,
                      ObjectBitmap, Object, &Instrument)) {
    return false;
  }
  // Computed from the length byte and not from the bytes consumed, so anything unread in the part
  // is skipped.
  ParsePos = ObjectPartLen + kBinHeaderLen;
  return true;
}

// Reads only the name, but also sets ObjectPartLen and ObjectBitmap. False can mean a sound part
// that simply has no name.
bool CBaseMsg::OrvDecodeObject2(const char* objectPart, int available, CString& out) {
  out.Empty();
  if (!objectPart || available < 2) return false;
  if (!ReadObjectPart(reinterpret_cast<const BYTE*>(objectPart),
                      static_cast<std::size_t>(available), ObjectPartLen, ObjectBitmap, out,
                      nullptr)) {
    return false;
  }
  return (ObjectBitmap & 0x40) != 0;
}

// Turns a position in kRoutingFields into its tag, or -1 outside the table.
int CBaseMsg::RoutingTag(int field) {
  const auto& fields = kRoutingFields.Fields();
  if (field < 0 || static_cast<std::size_t>(field) >= fields.size()) return -1;
  return fields[static_cast<std::size_t>(field)].tag;
}

bool CBaseMsg::StartsWithWrittenHeader(int maxLen) const {
  return m_raw && m_rawLen >= kTextHeaderLen && maxLen >= 6 && OrvIsWrittenHeader(m_raw.get());
}

// Adds the body behind the text OrvEncode wrote. When compressing, everything from ParsePos on is
// packed as one piece: 20 bytes of reasons and a body of 300 give an OrigBodyLen of 320. On
// failure the text is left as it was.
bool CBaseMsg::OrvAppendBody(CString& out, std::string_view body, int level) {
  std::string& s = out.Str();
  if (!Compressed) {
    s.append(body);
    return true;
  }
  if (ParsePos < 0 || static_cast<std::size_t>(ParsePos) > s.size()) return false;
  std::string plain = s.substr(static_cast<std::size_t>(ParsePos));  // the reasons
  plain.append(body);
  if (plain.empty()) {
    // Nothing to pack, so OrvFinalEncode must treat this as a plain frame.
    Compressed = false;
    OrigBodyLen = 0;
    return true;
  }
  if (plain.size() > static_cast<std::size_t>(kMaxOrigBodyLen)) return false;
  std::string packed;
  if (!OrvZlibCompress(plain, level, packed)) return false;
  OrigBodyLen = static_cast<int>(plain.size());
  s.resize(static_cast<std::size_t>(ParsePos));
  s.append(packed);
  return true;
}

// Undoes OrvAppendBody, so the result begins with the reasons. The routing part must have been
// read first, as it supplies both ParsePos and OrigBodyLen.
bool CBaseMsg::OrvInflateBody(std::string& body) const {
  body.clear();
  if (!BodyInFrame()) return false;
  std::string_view packed = RawView().substr(static_cast<std::size_t>(ParsePos));
  return OrvZlibInflate(packed, OrigBodyLen, body);
}
